// The focus timer's one persisted record (the timer ledger), shared by every window through local
// storage and the app-wide event: its shape, limits, the fresh record, and the reading that
// normalises whatever is stored (older schemas included). Pure apart from the storage calls.
import { pageBridge, type Bridge } from '../core/bridge';

export type FocusTimerMode = 'pomodoro' | 'timer';
export type FocusTimerStatus =
  | 'idle'
  | 'focusing'
  | 'paused'
  | 'resting'
  | 'resting_paused'
  | 'awaiting_rest'
  | 'awaiting_focus'
  | 'completed';
export type FocusTimerPhase = 'focus' | 'rest';
export type FocusTimerOwner = 'main' | 'tray';

/** What a run is on, as the window that started it showed it; every window shows the same. */
export interface FocusRunTarget {
  name: string;
  icon: string | null;
}

export interface FocusTimerRecord {
  schemaVersion: number;
  mode: FocusTimerMode;
  status: FocusTimerStatus;
  focusMinutes: number;
  restMinutes: number;
  pomodoroCount: number;
  autoNext: boolean;
  completedRounds: number;
  roundFocusMs: number;
  roundRestMs: number;
  focusMs: number;
  restMs: number;
  /** Focus time at which the unsettled stretch of the current phase began. */
  runStartedAt: number | null;
  /** The same instant in wall time, restamped on every write. */
  runWallStartedAt: number | null;
  clockId: string | null;
  phase: FocusTimerPhase;
  sessionStartedAt: number | null;
  completionTimestamp: number | null;
  revision: number;
  owner: FocusTimerOwner | null;
  /** Written when a run starts; null for a run without a target and while idle. */
  target: FocusRunTarget | null;
}

export const TIMER_LEDGER_KEY = 'ziruvivuvu_focus_timer_ledger_v1';
export const TIMER_LEDGER_UPDATED_EVENT = 'focus-timer-ledger-updated';
export const TIMER_SCHEMA_VERSION = 2;

export const FOCUS_MINUTES_MAX = 120;
export const TIMER_MINUTES_MAX = 240;
export const REST_MINUTES_MAX = 60;
export const TICK_MS = 250;
export const SETTLE_INTERVAL_MS = 10_000;
export const COUNT_UP_RING_MS = 3_600_000;
export const MINUTE_MS = 60_000;
/** A run shorter than this much focus is not recorded. */
export const MIN_SESSION_SECONDS = 60;

const STATUSES: readonly FocusTimerStatus[] = [
  'idle', 'focusing', 'paused', 'resting', 'resting_paused', 'awaiting_rest', 'awaiting_focus', 'completed',
];
const RUNNING: readonly FocusTimerStatus[] = ['focusing', 'resting', 'awaiting_rest', 'awaiting_focus'];

export function isTimerStatus(value: unknown): value is FocusTimerStatus {
  return typeof value === 'string' && (STATUSES as readonly string[]).includes(value);
}

/** Time accrues to the record only in these statuses. */
export function isRunningStatus(value: unknown): boolean {
  return typeof value === 'string' && (RUNNING as readonly string[]).includes(value);
}

export function clampMinutes(value: unknown, fallback: number, max: number, min = 0): number {
  const rounded = typeof value === 'number' ? Math.round(value) : NaN;
  if (!Number.isFinite(rounded)) return fallback;
  return Math.min(max, Math.max(min, rounded));
}

export function clampPomodoroCount(value: unknown): number {
  const rounded = typeof value === 'number' ? Math.round(value) : NaN;
  return Number.isFinite(rounded) && rounded > 0 ? rounded : 0;
}

/** Bounds of the focus minutes: a count-up target may be 0 (open), a pomodoro needs a minute. */
export function focusMinuteBounds(mode: FocusTimerMode): { min: number; max: number } {
  return mode === 'timer' ? { min: 0, max: TIMER_MINUTES_MAX } : { min: 1, max: FOCUS_MINUTES_MAX };
}

export function createLedger(focusMinutes = 25, restMinutes = 5): FocusTimerRecord {
  return {
    schemaVersion: TIMER_SCHEMA_VERSION,
    mode: 'pomodoro',
    status: 'idle',
    focusMinutes,
    restMinutes,
    pomodoroCount: 0,
    autoNext: true,
    completedRounds: 0,
    roundFocusMs: 0,
    roundRestMs: 0,
    focusMs: 0,
    restMs: 0,
    runStartedAt: null,
    runWallStartedAt: null,
    clockId: null,
    phase: 'focus',
    sessionStartedAt: null,
    completionTimestamp: null,
    revision: 0,
    owner: null,
    target: null,
  };
}

export function normalizeRunTarget(value: unknown): FocusRunTarget | null {
  if (!value || typeof value !== 'object' || Array.isArray(value)) return null;
  const { name, icon } = value as Record<string, unknown>;
  if (typeof name !== 'string' || name.trim() === '') return null;
  return { name, icon: typeof icon === 'string' && icon !== '' ? icon : null };
}

const finiteOr = <T>(value: unknown, fallback: T): number | T =>
  typeof value === 'number' && Number.isFinite(value) ? value : fallback;
const nonNegative = (value: unknown) => Math.max(0, finiteOr(value, 0));

/**
 * A stored or received value as a schema-2 record, or null when it is not a record of a known
 * status and mode. Unknown fields are kept.
 */
export function normalizeLedger(value: unknown, focusMinutes = 25, restMinutes = 5): FocusTimerRecord | null {
  if (!value || typeof value !== 'object' || Array.isArray(value)) return null;
  const stored = value as Record<string, unknown>;
  if (!isTimerStatus(stored.status)) return null;
  if (stored.mode !== 'pomodoro' && stored.mode !== 'timer') return null;
  const mode = stored.mode;
  const phase: FocusTimerPhase = stored.phase === 'rest' ? 'rest' : 'focus';
  const bounds = focusMinuteBounds(mode);
  const focus = clampMinutes(stored.focusMinutes, 25, bounds.max, bounds.min);
  const autoNext = typeof stored.autoNext === 'boolean' ? stored.autoNext : true;
  const focusMs = nonNegative(stored.focusMs);
  const restMs = nonNegative(stored.restMs);
  const roundFocusMs = 'roundFocusMs' in stored ? nonNegative(stored.roundFocusMs) : phase === 'focus' ? focusMs : 0;
  const roundRestMs = 'roundRestMs' in stored ? nonNegative(stored.roundRestMs) : phase === 'rest' ? restMs : 0;
  // Older records counted the round already at the end of focus when they waited for a click.
  const storedRounds = finiteOr(stored.completedRounds, 0);
  const base = storedRounds === 0 ? (phase === 'rest' ? 1 : 0) : storedRounds;
  const countedEarly =
    stored.schemaVersion !== TIMER_SCHEMA_VERSION &&
    !autoNext &&
    phase === 'focus' &&
    (stored.status === 'awaiting_rest' || stored.status === 'paused') &&
    roundFocusMs >= focus * MINUTE_MS;
  const owner = stored.owner === 'main' || stored.owner === 'tray' ? stored.owner : null;
  return {
    ...createLedger(focusMinutes, restMinutes),
    ...stored,
    schemaVersion: TIMER_SCHEMA_VERSION,
    mode,
    status: stored.status,
    phase,
    focusMinutes: focus,
    restMinutes: clampMinutes(stored.restMinutes, 5, REST_MINUTES_MAX),
    pomodoroCount:
      stored.pomodoroCount === undefined || stored.pomodoroCount === null ? 1 : clampPomodoroCount(stored.pomodoroCount),
    autoNext,
    completedRounds: Math.max(0, base - (countedEarly ? 1 : 0)),
    focusMs,
    restMs,
    roundFocusMs,
    roundRestMs,
    revision: nonNegative(stored.revision),
    runStartedAt: finiteOr(stored.runStartedAt, null),
    runWallStartedAt: finiteOr(stored.runWallStartedAt, null),
    sessionStartedAt: finiteOr(stored.sessionStartedAt, null),
    completionTimestamp: finiteOr(stored.completionTimestamp, null),
    clockId: typeof stored.clockId === 'string' ? stored.clockId : null,
    owner,
    target: normalizeRunTarget(stored.target),
  };
}

/** The stored record, normalised; a fresh one when none is stored or it cannot be read. */
export function readLedger(
  focusMinutes = 25,
  restMinutes = 5,
  storage: Storage | null = pageBridge().storage,
): FocusTimerRecord {
  const fresh = () =>
    // Seeds come from callers (a focus item's durations): held to the same bounds as a stored value.
    normalizeLedger(createLedger(focusMinutes, restMinutes), focusMinutes, restMinutes) as FocusTimerRecord;
  let text: string | null = null;
  try {
    text = storage?.getItem(TIMER_LEDGER_KEY) ?? null;
  } catch {
    return fresh();
  }
  if (!text) return fresh();
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return fresh();
  }
  return normalizeLedger(parsed, focusMinutes, restMinutes) ?? fresh();
}

/** Stores the record and, inside the desktop host, tells every window. Failures are ignored. */
export function persistLedger(record: FocusTimerRecord, bridge: Bridge = pageBridge()): void {
  try {
    bridge.storage?.setItem(TIMER_LEDGER_KEY, JSON.stringify(record));
  } catch {
    // A full or blocked storage: the event below still carries the record.
  }
  if (!bridge.desktop) return;
  try {
    void bridge.emit(TIMER_LEDGER_UPDATED_EVENT, record).catch(() => undefined);
  } catch {
    // The next commit broadcasts again.
  }
}
