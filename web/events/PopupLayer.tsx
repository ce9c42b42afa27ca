// The layer the record popups and focus dialogs open in: above the page (above drawers when
// elevated), focus taken on opening and given back on closing, Escape consumed by the top
// layer only, Tab kept inside, and a press outside closes.
import { useEffect, useRef, type KeyboardEvent as ReactKeyboardEvent, type ReactNode, type RefObject } from 'react';
import { createPortal } from 'react-dom';
import styles from './RecordPopups.module.css';

const layers: symbol[] = [];
const isTop = (token: symbol) => layers[layers.length - 1] === token;

export const POPUP_LAYER = 100;
export const ELEVATED_POPUP_LAYER = 110;

/** What Tab moves between: the popup's buttons and its elements with tab index 0. */
export const POPUP_TAB_STOPS = 'button:not([disabled]):not([role="menuitem"]), [tabindex="0"]';
export const FORM_TAB_STOPS = 'button:not([disabled]), input:not([disabled]), textarea:not([disabled]), select:not([disabled]), [tabindex="0"]';

export interface PopupLayerProps {
  label: string;
  elevated?: boolean;
  onClose: () => void;
  /** Receives the focus on opening. */
  initialFocus: RefObject<HTMLElement | null>;
  /** Runs first on Escape; returning true means it was handled (a menu closed). */
  onEscape?: () => boolean;
  tabStops?: string;
  className?: string;
  children: ReactNode;
  as?: 'section' | 'form';
  onSubmit?: (event: React.FormEvent) => void;
}

export function PopupLayer({
  label, elevated = false, onClose, initialFocus, onEscape, tabStops = POPUP_TAB_STOPS, className, children, as = 'section', onSubmit,
}: PopupLayerProps) {
  const token = useRef(Symbol('popup')).current;
  const box = useRef<HTMLElement | null>(null);
  const close = useRef(onClose);
  close.current = onClose;
  const escape = useRef(onEscape);
  escape.current = onEscape;

  useEffect(() => {
    const before = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    layers.push(token);
    initialFocus.current?.focus();
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || !isTop(token)) return;
      event.preventDefault();
      event.stopPropagation();
      if (escape.current?.()) return;
      close.current();
    };
    window.addEventListener('keydown', onKey, true);
    return () => {
      window.removeEventListener('keydown', onKey, true);
      const at = layers.indexOf(token);
      if (at >= 0) layers.splice(at, 1);
      if (before && before.isConnected) before.focus();
    };
  }, [token, initialFocus]);

  const onKeyDown = (event: ReactKeyboardEvent) => {
    if (event.key !== 'Tab' || !box.current) return;
    const stops = Array.from(box.current.querySelectorAll<HTMLElement>(tabStops));
    if (stops.length === 0) return;
    event.preventDefault();
    const at = stops.indexOf(document.activeElement as HTMLElement);
    const next = event.shiftKey ? (at <= 0 ? stops.length - 1 : at - 1) : at < 0 || at === stops.length - 1 ? 0 : at + 1;
    stops[next].focus();
  };

  const Box = as;
  return createPortal(
    <div
      className={styles.backdrop}
      style={{ zIndex: elevated ? ELEVATED_POPUP_LAYER : POPUP_LAYER }}
      data-elevated={elevated}
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <Box
        ref={box as never}
        role="dialog"
        aria-modal="true"
        aria-label={label}
        className={`${styles.popup} ${className ?? ''}`}
        onKeyDown={onKeyDown}
        onSubmit={onSubmit}
        noValidate={as === 'form' ? true : undefined}
      >
        {children}
      </Box>
    </div>,
    document.body,
  );
}
