// The floating focus card: in the floating window, and in the page when that window cannot open.
import { useEffect, useRef, type PointerEvent as ReactPointerEvent } from 'react';
import { EventIcon } from '../../ui';
import type { FocusTimerMode, FocusTimerStatus } from '../timer_ledger';
import { FlipFocusTimer } from './FocusFaces';
import styles from './float.module.css';

export const STATUS_TEXT: Record<FocusTimerStatus, string> = {
  idle: '准备开始',
  focusing: '专注中',
  paused: '已暂停',
  resting: '休息中',
  resting_paused: '休息已暂停',
  awaiting_rest: '专注结束',
  awaiting_focus: '休息结束',
  completed: '本次专注已结束',
};

export type FloatTone = 'focus' | 'rest' | 'paused' | 'waiting' | 'idle';

export function floatTone(status: FocusTimerStatus): FloatTone {
  if (status === 'focusing') return 'focus';
  if (status === 'resting') return 'rest';
  if (status === 'paused' || status === 'resting_paused') return 'paused';
  if (status === 'awaiting_rest' || status === 'awaiting_focus') return 'waiting';
  return 'idle';
}

export function floatStatusLine(mode: FocusTimerMode, status: FocusTimerStatus, completedRounds: number, pomodoroCount: number): string {
  if (status === 'idle') return `${mode === 'timer' ? '正计时' : '番茄钟'} · 准备开始`;
  if (mode !== 'pomodoro') return STATUS_TEXT[status];
  // A finished run counts its last round, not one after it ("第 1 / 1 轮", never "第 2 / 1 轮").
  const done = status === 'resting' || status === 'resting_paused' || status === 'awaiting_rest' || status === 'completed';
  const n = done ? Math.max(1, completedRounds) : completedRounds + 1;
  return `${STATUS_TEXT[status]} · 第 ${n}${pomodoroCount > 0 ? ` / ${pomodoroCount}` : ''} 轮`;
}

export interface FloatControls {
  start(): void;
  pause(): void;
  resume(): void;
  skipRest(): void;
  beginRest(): void;
  beginNextFocus(): void;
  stop(): void;
}

export function floatPrimary(status: FocusTimerStatus): { label: string; action: keyof FloatControls } | null {
  switch (status) {
    case 'idle': return { label: '开始专注', action: 'start' };
    case 'focusing':
    case 'resting': return { label: '暂停', action: 'pause' };
    case 'paused':
    case 'resting_paused': return { label: '继续', action: 'resume' };
    case 'awaiting_rest': return { label: '开始休息', action: 'beginRest' };
    case 'awaiting_focus': return { label: '开始下一轮', action: 'beginNextFocus' };
    default: return null;
  }
}

export function floatSecondary(status: FocusTimerStatus): { label: string; action: keyof FloatControls } | null {
  if (status === 'idle' || status === 'completed') return null;
  if (status === 'resting' || status === 'resting_paused') return { label: '跳过休息', action: 'skipRest' };
  return { label: '结束专注', action: 'stop' };
}

export interface FocusFloatCardProps {
  mode: FocusTimerMode;
  status: FocusTimerStatus;
  displayTime: string;
  progress: number;
  pomodoroCount: number;
  completedRounds: number;
  title: string | null;
  icon: string | null;
  timerStyle: 'ring' | 'flip';
  controls: FloatControls;
  windowDrag?: boolean;
  fill?: boolean;
  position?: { x: number; y: number };
  onDrag?(position: { x: number; y: number }): void;
  onClose?(): void;
  onOpenMain?(): void;
}

export function FocusFloatCard(props: FocusFloatCardProps) {
  const { mode, status, displayTime, progress, pomodoroCount, completedRounds, title, icon, timerStyle, controls, windowDrag, fill, position, onDrag, onClose, onOpenMain } = props;
  const primary = floatPrimary(status);
  const secondary = floatSecondary(status);
  const runPrimary = useRef<() => void>(() => undefined);
  runPrimary.current = () => primary && controls[primary.action]();

  useEffect(() => {
    if (!fill) return;
    const onKey = (e: KeyboardEvent) => {
      if (e.key === 'Escape') onClose?.();
      else if (e.key === ' ' && !(e.target instanceof HTMLButtonElement)) {
        e.preventDefault();
        runPrimary.current();
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [fill, onClose]);

  const drag = useRef<{ dx: number; dy: number } | null>(null);
  const onPointerDown = (e: ReactPointerEvent<HTMLDivElement>) => {
    if (windowDrag || !onDrag || !position || e.button !== 0) return;
    // Only what lies inside the card counts: the page around it is marked as no drag region.
    const stop = (e.target as Element).closest('button, [data-no-window-drag]');
    if (stop && e.currentTarget.contains(stop)) return;
    drag.current = { dx: e.clientX - position.x, dy: e.clientY - position.y };
    (e.currentTarget as HTMLElement).setPointerCapture?.(e.pointerId);
  };
  const onPointerMove = (e: ReactPointerEvent<HTMLDivElement>) => {
    if (!drag.current || !onDrag) return;
    const el = e.currentTarget as HTMLElement;
    const maxX = Math.max(0, window.innerWidth - el.offsetWidth);
    const maxY = Math.max(0, window.innerHeight - el.offsetHeight);
    onDrag({ x: Math.min(maxX, Math.max(0, e.clientX - drag.current.dx)), y: Math.min(maxY, Math.max(0, e.clientY - drag.current.dy)) });
  };
  const running = status !== 'idle' && status !== 'completed';
  const dragRegion = windowDrag ? { 'data-window-drag-region': '' } : {};
  return (
    <div
      className={`${styles.card} ${fill ? styles.fill : styles.floating}`}
      data-tone={floatTone(status)}
      style={!fill && position ? { left: position.x, top: position.y } : undefined}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={() => (drag.current = null)}
      role="region"
      aria-label="专注小窗"
      {...dragRegion}
    >
      <div className={styles.header} {...dragRegion}>
        <EventIcon icon={icon} fallback="🍅" className={styles.icon} />
        <span className={styles.title}>{title || '专注'}</span>
        {onOpenMain ? (
          <button type="button" className={styles.iconButton} onClick={onOpenMain} aria-label="回到主窗口" title="回到主窗口">⤢</button>
        ) : null}
        <button type="button" className={styles.iconButton} onClick={onClose} aria-label="关闭小窗" title="关闭小窗">×</button>
      </div>
      <div className={styles.body} {...dragRegion}>
        <div className={styles.timeBlock}>
          <span className={styles.status}>{floatStatusLine(mode, status, completedRounds, pomodoroCount)}</span>
          {timerStyle === 'flip' ? (
            <FlipFocusTimer displayTime={displayTime} isResting={status === 'resting' || status === 'resting_paused'} caption={null} compact />
          ) : (
            <span className={styles.time}>{displayTime}</span>
          )}
        </div>
        <div className={styles.buttons}>
          {primary ? (
            <button type="button" className={styles.primary} onClick={() => controls[primary.action]()}>{primary.label}</button>
          ) : status === 'completed' && onOpenMain ? (
            <button type="button" className={styles.textButton} onClick={onOpenMain}>查看记录</button>
          ) : null}
          {secondary ? (
            <button type="button" className={styles.secondary} onClick={() => controls[secondary.action]()}>{secondary.label}</button>
          ) : null}
        </div>
      </div>
      {running ? <div className={styles.progress} style={{ transform: `scaleX(${Math.min(1, Math.max(0, progress))})` }} /> : null}
    </div>
  );
}
