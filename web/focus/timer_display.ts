// What a window shows of the timer: the clock texts and `FocusTimerSnapshot`, computed from the
// record and the window's current focus time. Pure.
import { liveMs, roundLiveMs } from './timer_engine';
import {
  COUNT_UP_RING_MS, isRunningStatus, MINUTE_MS, TICK_MS, type FocusTimerMode, type FocusTimerRecord, type FocusTimerStatus,
} from './timer_ledger';

/**
 * Ms until the shown clock next reaches a quarter of its second (the second turns exactly there),
 * or with `period` 1000 its next whole second. Every window that ticks at these instants of the
 * shared clock turns the second in the same frame as the others, whenever each started ticking.
 */
export function msToNextTick(record: FocusTimerRecord, now: number, period: number = TICK_MS): number {
  const shown = record.mode === 'timer' ? liveMs(record, 'focus', now) : roundLiveMs(record, record.phase, now);
  const into = ((shown % period) + period) % period;
  return period - into;
}

const two = (n: number) => String(n).padStart(2, '0');

export function formatClock(ms: number, mode: FocusTimerMode = 'pomodoro'): string {
  const s = Math.max(0, Math.floor(ms / 1000));
  const hours = Math.floor(s / 3600);
  const minutes = Math.floor(s / 60) % 60;
  const seconds = s % 60;
  if (mode === 'timer') return `${two(hours)}:${two(minutes)}:${two(seconds)}`;
  return hours > 0 ? `${hours}:${two(minutes)}:${two(seconds)}` : `${two(minutes)}:${two(seconds)}`;
}

/** Time left, rounded up to a whole second; past the end, the overtime rounded down. */
export function phaseClock(elapsed: number, total: number): string {
  const remaining = total - elapsed;
  return remaining >= 0 ? formatClock(Math.ceil(remaining / 1000) * 1000) : formatClock(-remaining);
}

export interface FocusTimerSnapshot
  extends Pick<
    FocusTimerRecord,
    'mode' | 'status' | 'focusMinutes' | 'restMinutes' | 'pomodoroCount' | 'autoNext' | 'completedRounds' |
    'sessionStartedAt' | 'owner' | 'completionTimestamp' | 'target'
  > {
  isResting: boolean;
  isRunning: boolean;
  focusSeconds: number;
  restSeconds: number;
  phaseSeconds: number;
  displayTime: string;
  progress: number;
}

export function isRestingStatus(status: FocusTimerStatus): boolean {
  return status === 'resting' || status === 'resting_paused' || status === 'awaiting_focus';
}

const clamp01 = (value: number) => (Number.isFinite(value) ? Math.min(1, Math.max(0, value)) : 0);

/**
 * `now` is the window's focus time; null before its first clock read, when the run's own start
 * stands in for it so that nothing accrues from a clock of another base.
 */
export function timerSnapshot(record: FocusTimerRecord, now: number | null, countUp = false): FocusTimerSnapshot {
  const at = now ?? record.runStartedAt ?? 0;
  const focusLength = record.focusMinutes * MINUTE_MS;
  const restLength = record.restMinutes * MINUTE_MS;
  const isResting = isRestingStatus(record.status);
  const target = record.mode === 'timer' && record.focusMinutes > 0 ? focusLength : null;
  const focusLive = liveMs(record, 'focus', at);
  const focusMs = target === null ? focusLive : Math.min(focusLive, target);
  const roundFocus = roundLiveMs(record, 'focus', at);
  const roundRest = roundLiveMs(record, 'rest', at);

  let displayTime: string;
  let progress: number;
  if (record.mode === 'timer') {
    displayTime = formatClock(focusMs, 'timer');
    progress = focusMs / (target ?? COUNT_UP_RING_MS);
  } else if (record.status === 'awaiting_rest') {
    displayTime = formatClock(roundFocus - focusLength);
    progress = 1;
  } else if (record.status === 'awaiting_focus') {
    displayTime = formatClock(roundRest - restLength);
    progress = 1;
  } else if (record.status === 'resting' || record.status === 'resting_paused') {
    displayTime = countUp ? formatClock(roundRest) : phaseClock(roundRest, restLength);
    progress = restLength === 0 ? 0 : roundRest / restLength;
  } else {
    displayTime = countUp ? formatClock(roundFocus) : phaseClock(roundFocus, focusLength);
    progress = focusLength === 0 ? 0 : roundFocus / focusLength;
  }

  return {
    mode: record.mode,
    status: record.status,
    focusMinutes: record.focusMinutes,
    restMinutes: record.restMinutes,
    pomodoroCount: record.pomodoroCount,
    autoNext: record.autoNext,
    completedRounds: record.completedRounds,
    sessionStartedAt: record.sessionStartedAt,
    owner: record.owner,
    completionTimestamp: record.completionTimestamp ?? null,
    target: record.target ?? null,
    isResting,
    isRunning: isRunningStatus(record.status),
    focusSeconds: Math.floor(focusMs / 1000),
    restSeconds: Math.floor(liveMs(record, 'rest', at) / 1000),
    phaseSeconds: Math.floor((isResting ? roundRest : roundFocus) / 1000),
    displayTime,
    progress: clamp01(progress),
  };
}

/** A change of the ring's progress below this is not drawn: a thousandth of the circle. */
export const PROGRESS_STEP = 0.001;

/**
 * Whether two snapshots show the same: every field equal and the progress within a step. A tick
 * that changes nothing shown wakes no view (three ticks in four, as the second turns on the fourth).
 */
export function showsSame(a: FocusTimerSnapshot, b: FocusTimerSnapshot): boolean {
  for (const key of Object.keys(a) as (keyof FocusTimerSnapshot)[]) {
    if (key === 'progress') {
      if (Math.abs(a.progress - b.progress) >= PROGRESS_STEP) return false;
    } else if (a[key] !== b[key]) {
      return false;
    }
  }
  return true;
}
