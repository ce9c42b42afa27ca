// The floating focus window's root view: the card, or the tab while docked at a screen edge.
import { useEffect, useMemo, useRef, useState, useSyncExternalStore, type KeyboardEvent, type PointerEvent } from 'react';
import { pageBridge } from '../core/bridge';
import { loadUiPrefs } from '../core/ui_prefs';
import { shellCommand, useSharedLockHeld } from '../ui';
import {
  DRAG_THRESHOLD_PX, dockedSizeFor, FLOAT_DOCKED_SIZE, FocusFloatDock, parseDockClock, type DockClock, type DockLayout, type DockSide,
  type DockWindow, type Rect, type Size, readFocusFloatDockPrefs, type FocusFloatDockPrefs, MIN_SESSION_SECONDS, listenDataUpdated,
  openMainWindow, readSelectedFocusItemId, useTrayTimer, FocusFloatCard, floatTone, emitFloatState,
} from '../focus';
import { readFocusItems, type TrayFocusItem } from '../tray';
import type { FocusTimerStatus } from '../focus';
import styles from './dock_tab.module.css';

export interface FloatContext {
  item: TrayFocusItem | null;
  timerStyle: 'ring' | 'flip';
  dock: FocusFloatDockPrefs;
}

export function readFloatContext(): FloatContext {
  const id = readSelectedFocusItemId();
  const prefs = loadUiPrefs();
  return {
    item: (id && readFocusItems().find((i) => i.id === id)) || null,
    timerStyle: prefs.focusTimerStyle === 'flip' ? 'flip' : 'ring',
    dock: readFocusFloatDockPrefs(prefs),
  };
}

type Xy = { x: number; y: number };
type Wh = { width: number; height: number };
interface Monitor {
  scaleFactor: number;
  workArea: { position: Xy; size: Wh };
}

/** The window operations of the desktop shell; the host speaks logical units, the dock physical. */
export const shellDockWindow: DockWindow = {
  async geometry() {
    const [position, size, scale, monitor] = (await Promise.all([
      shellCommand('plugin:window|outer_position'),
      shellCommand('plugin:window|outer_size'),
      shellCommand('plugin:window|scale_factor'),
      shellCommand('plugin:window|current_monitor'),
    ])) as [Xy | null, Wh | null, number | null, Monitor | null];
    if (!position || !size || !monitor) return null;
    const s = typeof scale === 'number' && scale > 0 ? scale : 1;
    const area = monitor.workArea;
    return {
      scale: s,
      win: { x: position.x * s, y: position.y * s, width: size.width * s, height: size.height * s },
      area: { x: area.position.x * s, y: area.position.y * s, width: area.size.width * s, height: area.size.height * s },
    };
  },
  async setRect(rect: Rect, scale: number) {
    await shellCommand('plugin:window|set_size', { value: { width: rect.width / scale, height: rect.height / scale } });
    await shellCommand('plugin:window|set_position', { value: { x: Math.round(rect.x / scale), y: Math.round(rect.y / scale) } });
  },
};

/** Edge docking of this window; inert outside the desktop shell. */
export function useFocusFloatDock(dockedSize: Size, win: DockWindow = shellDockWindow): { side: DockSide | null; expand(): void } {
  const desktop = pageBridge().desktop;
  const [dock] = useState(() => new FocusFloatDock(win, dockedSize));
  const side = useSyncExternalStore(
    (l) => dock.subscribe(l),
    () => dock.side,
  );
  useEffect(() => {
    if (!desktop) return;
    void dock.start();
    let off: (() => void) | null = null;
    let gone = false;
    void pageBridge()
      .listen('kavro://moved', () => dock.onMoved())
      .then((u) => (gone ? u() : (off = u)))
      .catch(() => undefined);
    const input = () => dock.onInput();
    const enter = () => dock.setPointerInside(true);
    const leave = () => dock.setPointerInside(false);
    const events = ['pointermove', 'pointerdown', 'keydown', 'wheel'] as const;
    for (const e of events) window.addEventListener(e, input, true);
    document.documentElement.addEventListener('pointerenter', enter);
    document.documentElement.addEventListener('pointerleave', leave);
    return () => {
      gone = true;
      off?.();
      for (const e of events) window.removeEventListener(e, input, true);
      document.documentElement.removeEventListener('pointerenter', enter);
      document.documentElement.removeEventListener('pointerleave', leave);
      dock.dispose();
    };
  }, [dock, desktop]);
  useEffect(() => {
    if (desktop) void dock.setDockedSize(dockedSize);
  }, [dock, desktop, dockedSize]);
  return useMemo(() => ({ side, expand: () => void dock.expand() }), [side, dock]);
}

export interface FocusFloatDockTabProps {
  side: DockSide;
  layout: DockLayout;
  showSeconds: boolean;
  status: FocusTimerStatus;
  clock: DockClock;
  progress: number;
  onExpand(): void;
}

export function FocusFloatDockTab({ side, layout, showSeconds, status, clock, progress, onExpand }: FocusFloatDockTabProps) {
  const press = useRef<{ x: number; y: number; dragged: boolean } | null>(null);
  const size = layout === 'vertical' ? 26 : 22;
  const r = (size - 2.5) / 2;
  const circ = 2 * Math.PI * r;
  const live = status !== 'idle' && status !== 'completed';
  const text =
    layout === 'vertical' ? (
      <>
        {clock.hours > 0 ? <span>{clock.hours}小时</span> : null}
        <span>{clock.minutes}分</span>
        {showSeconds && clock.seconds !== null ? <span>{clock.seconds}秒</span> : null}
      </>
    ) : (
      <span>
        {clock.hours > 0 ? `${clock.hours}:${clock.minutes}` : clock.minutes}
        {showSeconds && clock.seconds !== null ? `:${clock.seconds}` : '分'}
      </span>
    );
  const onDown = (e: PointerEvent) => {
    if (e.button !== 0) return;
    press.current = { x: e.clientX, y: e.clientY, dragged: false };
  };
  const onMove = (e: PointerEvent) => {
    const p = press.current;
    if (!p || p.dragged) return;
    if (Math.hypot(e.clientX - p.x, e.clientY - p.y) >= DRAG_THRESHOLD_PX) {
      p.dragged = true;
      void shellCommand('plugin:window|start_dragging').catch(() => undefined);
    }
  };
  const onUp = () => {
    const p = press.current;
    press.current = null;
    if (p && !p.dragged) onExpand();
  };
  const onKey = (e: KeyboardEvent) => {
    if (e.key === 'Enter' || e.key === ' ') {
      e.preventDefault();
      onExpand();
    }
  };
  return (
    <div className={styles.tab} role="button" tabIndex={0} aria-label="展开专注小窗" title="点击展开，按住拖动调整位置"
      data-side={side} data-layout={layout} data-tone={floatTone(status)} data-no-window-drag=""
      onPointerDown={onDown} onPointerMove={onMove} onPointerUp={onUp} onKeyDown={onKey}>
      <svg className={styles.tabRing} width={size} height={size} viewBox={`0 0 ${size} ${size}`} aria-hidden="true">
        <circle cx={size / 2} cy={size / 2} r={r} fill="none" stroke="rgba(0,0,0,.1)" strokeWidth={2.5} />
        {live ? (
          <circle cx={size / 2} cy={size / 2} r={r} fill="none" strokeWidth={2.5} strokeLinecap="round" strokeDasharray={circ}
            strokeDashoffset={circ * (1 - Math.min(1, Math.max(0, progress)))} transform={`rotate(-90 ${size / 2} ${size / 2})`} />
        ) : null}
      </svg>
      <span className={styles.tabText}>{text}</span>
    </div>
  );
}

/** The main window's toggle follows this window: it is told before the window goes. */
const closeThisWindow = () => {
  emitFloatState(false);
  void shellCommand('plugin:window|close').catch(() => undefined);
};

export function FocusFloatApp({ dockWindow }: { dockWindow?: DockWindow }) {
  const { snapshot, actions } = useTrayTimer(undefined, undefined, 'main');
  // The timer stays in view while the lock holds; what it runs for does not.
  const lockHeld = useSharedLockHeld();
  const [context, setContext] = useState<FloatContext>(() => readFloatContext());
  useEffect(() => emitFloatState(true), []);
  useEffect(() => {
    // Any storage write of any window lands here: an unchanged context keeps its object, so the
    // window is not drawn again for writes that do not concern it.
    const reread = () => {
      const next = readFloatContext();
      setContext((previous) => (JSON.stringify(previous) === JSON.stringify(next) ? previous : next));
    };
    window.addEventListener('storage', reread);
    window.addEventListener('focus', reread);
    const off = listenDataUpdated(reread);
    return () => {
      off();
      window.removeEventListener('storage', reread);
      window.removeEventListener('focus', reread);
    };
  }, []);
  const clock = parseDockClock(snapshot.displayTime);
  const dockedSize = dockedSizeFor(context.dock.layout, clock, context.dock.showSeconds);
  const stableSize = useMemo(() => dockedSize, [dockedSize.width, dockedSize.height]); // eslint-disable-line react-hooks/exhaustive-deps
  const { side, expand } = useFocusFloatDock(stableSize, dockWindow);

  // The run's own target, written by the window that started it; the selected item while idle.
  const running = snapshot.status !== 'idle' && snapshot.target !== null;
  const shown = running ? snapshot.target : context.item ? { name: context.item.name, icon: context.item.icon ?? null } : null;

  const stop = async () => {
    await actions.stop();
    if (snapshot.owner === 'tray') return;
    if (snapshot.focusSeconds < MIN_SESSION_SECONDS) actions.reset();
    else void openMainWindow('focus');
  };

  if (side) {
    return (
      <FocusFloatDockTab side={side} layout={context.dock.layout} showSeconds={context.dock.showSeconds} status={snapshot.status}
        clock={clock} progress={snapshot.progress} onExpand={expand} />
    );
  }
  return (
    <FocusFloatCard
      mode={snapshot.mode}
      status={snapshot.status}
      displayTime={snapshot.displayTime}
      progress={snapshot.progress}
      pomodoroCount={snapshot.pomodoroCount}
      completedRounds={snapshot.completedRounds}
      title={lockHeld ? null : (shown?.name ?? null)}
      icon={lockHeld ? null : (shown?.icon ?? null)}
      timerStyle={context.timerStyle}
      controls={{
        start: () => void actions.start(context.item ? { name: context.item.name, icon: context.item.icon ?? null } : null),
        pause: () => void actions.pause(),
        resume: () => void actions.resume(),
        skipRest: () => void actions.skipRest(),
        beginRest: () => void actions.beginRest(),
        beginNextFocus: () => void actions.beginNextFocus(),
        stop: () => void stop(),
      }}
      windowDrag
      fill
      onClose={closeThisWindow}
      onOpenMain={() => void openMainWindow('focus')}
    />
  );
}

export { FLOAT_DOCKED_SIZE };
