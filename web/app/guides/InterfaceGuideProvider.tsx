// Runs the interface guides of the main window: starts a page's first unseen guide once the page
// is quiet, shows its steps over a mask as their targets appear, and stores how each one ended.
import { Button, Tour } from 'antd';
import { X } from 'lucide-react';
import { createContext, type ReactNode, useCallback, useContext, useEffect, useMemo, useRef, useState } from 'react';
import { closeGuideMenus, openGuideMenu } from '../../ui';
import { dialogVisible, findGuideTarget, GUIDE_OVERLAY_CLASS } from './guide_target';
import { createQuietTrigger, createStepWatch, type StepWatchEnv, windowTimers } from './guide_watch';
import {
  cardPlacement, guideById, guideCandidates, type GuideProgressStore, type GuideResult, type InterfaceGuide, primaryLabel,
  resetGuideScope,
} from './interface_guides';
import styles from './InterfaceGuide.module.css';

export interface InterfaceGuideApi {
  /** Forgets the progress of the guide's page and runs it again (on its page). */
  replay(id: string): void;
}

const GuideContext = createContext<InterfaceGuideApi>({ replay: () => undefined });
export const useInterfaceGuide = () => useContext(GuideContext);

interface Active {
  guide: InterfaceGuide;
  step: number;
  /** Replayed where its entry is not on screen: one step without a target. */
  fallback: boolean;
}

const FALLBACK_STEP = {
  title: '当前页面暂时没有可引导的内容',
  description: '可以切换到标准模式后重新查看引导。事项详情的提示会在打开对应内容时出现。',
};

const SWALLOWED = /^[1-9k,]$/i;
const DOCUMENT_WATCH: MutationObserverInit = { childList: true, subtree: true, attributes: true, attributeFilter: ['hidden', 'aria-hidden', 'data-guide'] };
const STEP_WATCH: MutationObserverInit = {
  childList: true,
  subtree: true,
  attributes: true,
  attributeFilter: ['hidden', 'aria-hidden', 'data-guide', 'data-immersive', 'class', 'style'],
};

const pageStepEnv: StepWatchEnv = {
  find: (anchor) => findGuideTarget(anchor),
  dialogVisible: () => dialogVisible(),
  measure: (element) => element.getBoundingClientRect(),
  timers: windowTimers,
};

const found = (anchor: string) => findGuideTarget(anchor) !== null;

export interface InterfaceGuideProviderProps {
  accountKey: string | null;
  page: string | null;
  ready: boolean;
  onNavigate(page: string): void;
  store: GuideProgressStore;
  children?: ReactNode;
}

export function InterfaceGuideProvider({ accountKey, page, ready, onNavigate, store, children }: InterfaceGuideProviderProps) {
  const [active, setActive] = useState<Active | null>(null);
  const [shown, setShown] = useState<{ active: Active; target: HTMLElement | null } | null>(null);
  const [replayTick, setReplayTick] = useState(0);
  const dismissed = useRef(new Set<string>());
  const replayRequest = useRef<string | null>(null);
  const focusBefore = useRef<Element | null>(null);
  const live = useRef({ active, page, ready, accountKey });
  live.current = { active, page, ready, accountKey };

  const finish = useCallback(
    (result: GuideResult | null) => {
      const { active: current, page: at, accountKey: account } = live.current;
      if (!current) return;
      if (result && !current.fallback && account) store.save(account, { ...store.load(account), [current.guide.id]: result });
      if (result !== 'completed' && !current.fallback) {
        dismissed.current.add(current.guide.id);
        if (at) for (const g of guideCandidates(at, found)) dismissed.current.add(g.id);
      }
      closeGuideMenus();
      replayRequest.current = null;
      setActive(null);
      setShown(null);
      const before = focusBefore.current;
      requestAnimationFrame(() => {
        if (before instanceof HTMLElement && before.isConnected) before.focus({ preventScroll: true });
      });
    },
    [store],
  );

  // A new page: the guide of the old one counts as skipped and this page's guides may start again.
  const lastPage = useRef(page);
  useEffect(() => {
    if (lastPage.current === page) return;
    lastPage.current = page;
    const current = live.current.active;
    const account = live.current.accountKey;
    if (current && !current.fallback && account) store.save(account, { ...store.load(account), [current.guide.id]: 'skipped' });
    closeGuideMenus();
    setActive(null);
    setShown(null);
    dismissed.current = new Set();
    const pending = replayRequest.current ? guideById(replayRequest.current) : null;
    if (pending?.page) dismissed.current.add('global');
  }, [page, store]);

  // The automatic start, once the page has been quiet for a moment.
  useEffect(() => {
    if (active || !accountKey || !page || !ready) return undefined;
    const evaluate = () => {
      if (dialogVisible()) return;
      const start = (guide: InterfaceGuide, fallback: boolean) => {
        focusBefore.current = document.activeElement;
        replayRequest.current = null;
        setActive({ guide, step: 0, fallback });
      };
      const requested = replayRequest.current ? guideById(replayRequest.current) : null;
      if (requested) {
        if (requested.page === null || requested.page === page) start(requested, !found(requested.entry));
        return;
      }
      const progress = store.load(accountKey);
      const next = guideCandidates(page, found).find((g) => !progress[g.id] && !dismissed.current.has(g.id));
      if (next) start(next, false);
    };
    const trigger = createQuietTrigger(evaluate);
    const observer = new MutationObserver(() => trigger.poke());
    observer.observe(document.body, DOCUMENT_WATCH);
    trigger.poke();
    return () => {
      observer.disconnect();
      trigger.dispose();
    };
  }, [active, accountKey, page, ready, replayTick, store]);

  // Showing the active step: its menu opened, its target watched.
  useEffect(() => {
    if (!active) return undefined;
    closeGuideMenus();
    if (!live.current.ready || dialogVisible()) {
      finish(null);
      return undefined;
    }
    if (active.fallback) {
      setShown({ active, target: null });
      return undefined;
    }
    const step = active.guide.steps[active.step];
    if (step.menu) {
      const button = findGuideTarget(step.menu);
      if (!button) {
        finish(null);
        return undefined;
      }
      openGuideMenu(button);
    }
    setShown(null);
    const watch = createStepWatch(step, pageStepEnv, { show: (target) => setShown({ active, target }), end: () => finish(null) });
    // Frames only after a change and while the step asks for them: a loop on every frame kept
    // the window drawing for as long as a card stood open.
    let frame: number | null = null;
    const loop = () => {
      frame = watch.frame() ? requestAnimationFrame(loop) : null;
    };
    const changed = () => {
      watch.changed();
      if (frame === null) frame = requestAnimationFrame(loop);
    };
    const observer = new MutationObserver(changed);
    observer.observe(document.body, STEP_WATCH);
    // A target that moves in or out by a style transition changes no attribute at its end.
    const moved = ['transitionend', 'animationend'] as const;
    for (const e of moved) document.addEventListener(e, changed, true);
    changed();
    return () => {
      observer.disconnect();
      for (const e of moved) document.removeEventListener(e, changed, true);
      if (frame !== null) cancelAnimationFrame(frame);
      watch.dispose();
    };
  }, [active, finish]);

  const replay = useCallback(
    (id: string) => {
      const guide = guideById(id);
      const account = live.current.accountKey;
      if (!guide || !account) return;
      closeGuideMenus();
      store.save(account, resetGuideScope(store.load(account), id));
      dismissed.current = new Set(id === 'global' ? [] : ['global']);
      replayRequest.current = id;
      setActive(null);
      setShown(null);
      setReplayTick((n) => n + 1);
      if (guide.page) onNavigate(guide.page);
    },
    [store, onNavigate],
  );

  const api = useMemo(() => ({ replay }), [replay]);
  return (
    <GuideContext.Provider value={api}>
      {children}
      {shown && shown.active === active ? (
        <GuideOverlay
          active={shown.active}
          target={shown.target}
          onNext={() => setActive({ ...shown.active, step: shown.active.step + 1 })}
          onPrev={() => setActive({ ...shown.active, step: shown.active.step - 1 })}
          onFinish={finish}
        />
      ) : null}
    </GuideContext.Provider>
  );
}

interface GuideOverlayProps {
  active: Active;
  target: HTMLElement | null;
  onNext(): void;
  onPrev(): void;
  onFinish(result: GuideResult): void;
}

function overlayColor(): string {
  return getComputedStyle(document.body).getPropertyValue('--color-overlay').trim() || 'rgba(15, 20, 30, 0.28)';
}

/** The mask with its gap around the target, and the card beside it; the keys stay with the card. */
function GuideOverlay({ active, target, onNext, onPrev, onFinish }: GuideOverlayProps) {
  const { guide, step, fallback } = active;
  // Every step is a card of the tour, so its progress reads "step / count"; only the shown one has a target.
  const cards = fallback ? [{ ...FALLBACK_STEP, anchor: null }] : guide.steps.map((s) => ({ ...s, anchor: s.target }));
  const at = fallback ? 0 : step;
  const last = fallback || step >= guide.steps.length - 1;
  const primary = fallback ? '知道了' : primaryLabel(guide, step);
  const onPrimary = () => (last ? onFinish('completed') : onNext());

  const latest = useRef({ onFinish });
  latest.current = { onFinish };
  useEffect(() => {
    const card = () => document.querySelector(`.${GUIDE_OVERLAY_CLASS} .ant-tour-panel, .${GUIDE_OVERLAY_CLASS}.ant-tour`);
    const buttons = () =>
      [...(card()?.querySelectorAll<HTMLButtonElement>('button:not([disabled])') ?? [])].filter((b) => b.getClientRects().length > 0);
    card()?.querySelector<HTMLButtonElement>('[data-guide-primary]')?.focus({ preventScroll: true });
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') {
        event.preventDefault();
        event.stopPropagation();
        latest.current.onFinish('skipped');
      } else if (event.key === 'Tab') {
        const all = buttons();
        if (all.length === 0) return;
        event.preventDefault();
        event.stopPropagation();
        const at = all.indexOf(document.activeElement as HTMLButtonElement);
        const next = at < 0 ? 0 : (at + (event.shiftKey ? all.length - 1 : 1)) % all.length;
        all[next].focus();
      } else if ((event.metaKey || event.ctrlKey) && SWALLOWED.test(event.key)) {
        event.preventDefault();
        event.stopPropagation();
      }
    };
    window.addEventListener('keydown', onKey, true);
    document.body.setAttribute('data-interface-guide-active', '');
    return () => {
      window.removeEventListener('keydown', onKey, true);
      document.body.removeAttribute('data-interface-guide-active');
    };
  }, [active]);

  return (
    <Tour
      open
      current={at}
      rootClassName={GUIDE_OVERLAY_CLASS}
      zIndex={1400}
      keyboard={false}
      animated={false}
      arrow={false}
      gap={{ offset: 6, radius: 8 }}
      mask={{ color: overlayColor() }}
      scrollIntoViewOptions={{ block: 'nearest', inline: 'nearest', behavior: 'instant' }}
      closable={{ closeIcon: <X size={16} />, 'aria-label': '关闭界面引导' }}
      steps={cards.map((card, i) => ({
        target: i === at ? (target ?? null) : null,
        placement: card.anchor ? cardPlacement(card.anchor) : undefined,
        title: (
          <span className={styles.heading} data-interface-guide={guide.id} data-guide-step={i}>
            <span className={styles.eyebrow}>{`${guide.title} · 界面引导`}</span>
            <span className={styles.title}>{card.title}</span>
          </span>
        ),
        description: card.description,
      }))}
      indicatorsRender={(current, total) => <span className={styles.progress}>{`${current + 1} / ${total}`}</span>}
      actionsRender={() => (
        <span className={styles.buttons}>
          <Button size="small" type="text" onClick={() => onFinish('skipped')}>跳过</Button>
          {!fallback && step > 0 ? <Button size="small" onClick={onPrev}>上一步</Button> : null}
          <Button size="small" type="primary" data-guide-primary="" onClick={onPrimary}>{primary}</Button>
        </span>
      )}
      onClose={() => onFinish('skipped')}
    />
  );
}
