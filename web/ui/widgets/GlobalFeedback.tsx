// The transient feedback layer of the main window: the undo toast, the message
// toast and the sync bar. The state store fills `FeedbackSourceContext`.
import { Check } from 'lucide-react';
import { createContext, useContext, useEffect, useState } from 'react';

export interface FeedbackUi {
  message?: string | null;
  syncing?: boolean;
}

export interface UndoOfferView {
  id: number;
  message: string;
  undo: (() => Promise<unknown>) | null;
  state: 'idle' | 'undoing' | 'done';
}

/** The one-slot undo offer: the listener hears the current offer at once and on every change. */
export interface UndoFeed {
  subscribe(listener: (offer: UndoOfferView | null) => void): () => void;
  run(): unknown;
}

/** The feed of a window that offers no undo (the login view, a page outside the main frame). */
export const noUndoFeed: UndoFeed = {
  subscribe(listener) {
    listener(null);
    return () => undefined;
  },
  run: () => undefined,
};

export interface FeedbackSource {
  ui: FeedbackUi;
  undo: UndoFeed;
}

/** Outside a window that provides its store's `ui` record and undo offer, nothing shows. */
export const silentFeedbackSource: FeedbackSource = { ui: { message: '', syncing: false }, undo: noUndoFeed };

export const FeedbackSourceContext = createContext<FeedbackSource>(silentFeedbackSource);

export const LOGIN_PATH = '/login';

export interface GlobalFeedbackViewProps {
  ui: FeedbackUi;
  undo?: UndoFeed;
  /** The login view shows the message itself. */
  hideMessage?: boolean;
}

export function GlobalFeedbackView({ ui, undo = noUndoFeed, hideMessage = false }: GlobalFeedbackViewProps) {
  const [offer, setOffer] = useState<UndoOfferView | null>(null);
  useEffect(() => undo.subscribe(setOffer), [undo]);

  const undoText = offer ? (offer.state === 'undoing' ? '撤销中…' : offer.message) : null;
  const message = ui.message?.trim() ? ui.message : null;
  const showMessage = Boolean(message) && !hideMessage && message !== undoText;

  return (
    <>
      {offer ? (
        <div className="toast undo-toast" role="status" data-feedback="undo">
          <span className="undo-toast-check" aria-hidden="true">
            <Check size={16} strokeWidth={2.5} />
          </span>
          <span>{undoText}</span>
          {offer.state === 'idle' && offer.undo ? (
            <button type="button" onClick={() => void undo.run()}>
              撤销
            </button>
          ) : null}
        </div>
      ) : null}
      {showMessage ? (
        <div className="toast" role="status" data-feedback="message" style={offer ? { bottom: 80 } : undefined}>
          {message}
        </div>
      ) : null}
      {ui.syncing ? (
        <div className="sync-bar" role="status" data-feedback="sync">
          <span className="sync-bar-spinner" aria-hidden="true" />
          <span>同步中...</span>
        </div>
      ) : null}
    </>
  );
}

/** The main window's instance, outside the router: it reads the path itself. */
export function GlobalFeedback() {
  const source = useContext(FeedbackSourceContext);
  const onLogin = typeof window !== 'undefined' && window.location.pathname === LOGIN_PATH;
  return <GlobalFeedbackView ui={source.ui} undo={source.undo} hideMessage={onLogin} />;
}
