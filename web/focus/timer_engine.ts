// The timer's transitions: pure functions from a record, the focus time `now` and the wall time to
// the next record. A function that changes nothing returns the record it was given (the same
// object), which is how a commit knows there is nothing to write.
import {
  clampMinutes, clampPomodoroCount, createLedger, focusMinuteBounds, isRunningStatus, MINUTE_MS, REST_MINUTES_MAX,
  type FocusRunTarget, type FocusTimerMode, type FocusTimerOwner, type FocusTimerPhase, type FocusTimerRecord,
} from './timer_ledger';

// A pomodoro of 0-minute focus and rest would never leave the loop; records are clamped to at
// least a minute of focus, this only bounds a record built by hand.
const MAX_PHASE_STEPS = 100_000;

const phaseLength = (record: FocusTimerRecord, phase: FocusTimerPhase) =>
  (phase === 'focus' ? record.focusMinutes : record.restMinutes) * MINUTE_MS;

export function settle(record: FocusTimerRecord, at: number): FocusTimerRecord {
  if (record.runStartedAt === null || record.runStartedAt === undefined) return record;
  const stretch = Math.max(0, at - record.runStartedAt);
  return record.phase === 'focus'
    ? { ...record, focusMs: record.focusMs + stretch, roundFocusMs: record.roundFocusMs + stretch, runStartedAt: null }
    : { ...record, restMs: record.restMs + stretch, roundRestMs: record.roundRestMs + stretch, runStartedAt: null };
}

function unsettled(record: FocusTimerRecord, phase: FocusTimerPhase, now: number): number {
  if (!isRunningStatus(record.status) || record.runStartedAt === null || phase !== record.phase) return 0;
  return Math.max(0, now - record.runStartedAt);
}

export function liveMs(record: FocusTimerRecord, phase: FocusTimerPhase, now: number): number {
  return (phase === 'focus' ? record.focusMs : record.restMs) + unsettled(record, phase, now);
}

export function roundLiveMs(record: FocusTimerRecord, phase: FocusTimerPhase, now: number): number {
  return (phase === 'focus' ? record.roundFocusMs : record.roundRestMs) + unsettled(record, phase, now);
}

export function planFinished(record: FocusTimerRecord): boolean {
  return record.pomodoroCount > 0 && record.completedRounds >= record.pomodoroCount;
}

export function startNextFocus(record: FocusTimerRecord, at: number): FocusTimerRecord {
  return { ...settle(record, at), status: 'focusing', phase: 'focus', roundFocusMs: 0, roundRestMs: 0, runStartedAt: at };
}

function advanceCountUp(record: FocusTimerRecord, now: number, wallNow: number): FocusTimerRecord {
  if (record.status !== 'focusing' || record.focusMinutes <= 0 || record.runStartedAt === null) return record;
  const target = record.focusMinutes * MINUTE_MS;
  if (liveMs(record, 'focus', now) < target) return record;
  const end = record.runStartedAt + Math.max(0, target - record.focusMs);
  return { ...settle(record, end), status: 'completed', completionTimestamp: wallNow - (now - end) };
}

/** Whole focus-and-rest cycles that passed unseen (a sleeping machine), taken in one step. */
function catchUpCycles(record: FocusTimerRecord, now: number, wallNow: number): FocusTimerRecord {
  if (!record.autoNext || record.phase !== 'focus' || record.roundFocusMs !== 0 || record.runStartedAt === null) {
    return record;
  }
  const focusLength = phaseLength(record, 'focus');
  const restLength = phaseLength(record, 'rest');
  const cycle = focusLength + restLength;
  if (cycle <= 0) return record;
  let cycles = Math.floor(Math.max(0, now - record.runStartedAt) / cycle);
  if (record.pomodoroCount > 0) cycles = Math.min(cycles, Math.max(0, record.pomodoroCount - record.completedRounds));
  if (cycles <= 0) return record;
  const runStartedAt = record.runStartedAt + cycles * cycle;
  const next: FocusTimerRecord = {
    ...record,
    focusMs: record.focusMs + cycles * focusLength,
    restMs: record.restMs + cycles * restLength,
    completedRounds: record.completedRounds + cycles,
    runStartedAt,
    roundRestMs: 0,
  };
  if (!planFinished(next)) return next;
  return {
    ...next,
    status: 'completed',
    phase: 'rest',
    roundFocusMs: focusLength,
    roundRestMs: restLength,
    runStartedAt: null,
    completionTimestamp: wallNow - (now - runStartedAt),
  };
}

function advancePomodoro(record: FocusTimerRecord, now: number, wallNow: number): FocusTimerRecord {
  if (!isRunningStatus(record.status) || record.status === 'awaiting_rest' || record.status === 'awaiting_focus') {
    return record;
  }
  let current = record;
  for (let step = 0; current.runStartedAt !== null && step < MAX_PHASE_STEPS; step += 1) {
    current = catchUpCycles(current, now, wallNow);
    if (current.status === 'completed' || current.runStartedAt === null) return current;
    const phase = current.phase;
    const length = phaseLength(current, phase);
    if (roundLiveMs(current, phase, now) < length) return current;
    const roundTime = phase === 'focus' ? current.roundFocusMs : current.roundRestMs;
    const end = current.runStartedAt + Math.max(0, length - roundTime);
    current = settle(current, end);
    if (phase === 'focus') {
      if (!current.autoNext) return { ...current, status: 'awaiting_rest', runStartedAt: end };
      current = {
        ...current,
        completedRounds: current.completedRounds + 1,
        status: 'resting',
        phase: 'rest',
        roundRestMs: 0,
        runStartedAt: end,
      };
    } else {
      if (!current.autoNext) return { ...current, status: 'awaiting_focus', runStartedAt: end };
      if (planFinished(current)) return { ...current, status: 'completed', completionTimestamp: wallNow - (now - end) };
      current = startNextFocus(current, end);
    }
  }
  return current;
}

/** The record after every phase end that lies before `now`, each dated when it really ended. */
export function advancePhases(record: FocusTimerRecord, now: number, wallNow: number = Date.now()): FocusTimerRecord {
  return record.mode === 'timer' ? advanceCountUp(record, now, wallNow) : advancePomodoro(record, now, wallNow);
}

const isSessionOpen = (record: FocusTimerRecord) => record.status !== 'idle' && record.status !== 'completed';

export function startTimer(
  record: FocusTimerRecord,
  now: number,
  wallNow: number,
  owner: FocusTimerOwner,
  target: FocusRunTarget | null = null,
): FocusTimerRecord {
  if (record.status !== 'idle') return record;
  return {
    ...createLedger(record.focusMinutes, record.restMinutes),
    mode: record.mode,
    pomodoroCount: record.pomodoroCount,
    autoNext: record.autoNext,
    revision: record.revision,
    status: 'focusing',
    phase: 'focus',
    runStartedAt: now,
    sessionStartedAt: wallNow,
    owner,
    target,
  };
}

export function pauseTimer(record: FocusTimerRecord, now: number, wallNow: number = Date.now()): FocusTimerRecord {
  if (!isRunningStatus(record.status)) return record;
  const advanced = advancePhases(record, now, wallNow);
  if (advanced.status === 'completed') return advanced;
  const settled = settle(advanced, now);
  return { ...settled, status: settled.phase === 'focus' ? 'paused' : 'resting_paused' };
}

export function resumeTimer(record: FocusTimerRecord, now: number): FocusTimerRecord {
  if (record.status === 'paused') {
    const overdue =
      record.mode === 'pomodoro' && !record.autoNext && record.roundFocusMs >= phaseLength(record, 'focus');
    return { ...record, status: overdue ? 'awaiting_rest' : 'focusing', runStartedAt: now };
  }
  if (record.status === 'resting_paused') {
    const overdue = !record.autoNext && record.roundRestMs >= phaseLength(record, 'rest');
    return { ...record, status: overdue ? 'awaiting_focus' : 'resting', runStartedAt: now };
  }
  return record;
}

export function stopTimer(record: FocusTimerRecord, now: number, wallNow: number = Date.now()): FocusTimerRecord {
  if (!isSessionOpen(record)) return record;
  const advanced = advancePhases(record, now, wallNow);
  const completionTimestamp = advanced.status === 'completed' ? advanced.completionTimestamp : wallNow;
  return { ...settle(advanced, now), status: 'completed', completionTimestamp };
}

/** Leaves `phase` by hand; a click that a phase end already answered changes nothing more. */
export function switchPhase(
  record: FocusTimerRecord,
  phase: FocusTimerPhase,
  now: number,
  wallNow: number = Date.now(),
): FocusTimerRecord {
  if (record.mode !== 'pomodoro' || record.phase !== phase || !isSessionOpen(record)) return record;
  const advanced = advancePhases(record, now, wallNow);
  if (
    advanced.phase !== record.phase ||
    advanced.completedRounds !== record.completedRounds ||
    advanced.status === 'completed'
  ) {
    return advanced;
  }
  const settled = settle(advanced, now);
  if (phase === 'focus') {
    const resting: FocusTimerRecord = {
      ...settled,
      status: 'resting',
      phase: 'rest',
      completedRounds: settled.completedRounds + 1,
      roundRestMs: 0,
      runStartedAt: now,
    };
    return advancePhases(resting, now, wallNow);
  }
  if (planFinished(settled)) return { ...settled, status: 'completed', completionTimestamp: wallNow };
  return startNextFocus(settled, now);
}

/** After a reboot the continuous clock restarts: the run is re-based on the wall time that passed. */
export function restoreClock(
  record: FocusTimerRecord,
  now: number,
  wallNow: number,
  clockId: string | null,
): FocusTimerRecord {
  if (!record.clockId || !clockId || record.clockId === clockId || record.runStartedAt === null) return record;
  const wallStart = record.runWallStartedAt ?? record.runStartedAt;
  return { ...record, clockId, runStartedAt: now - Math.max(0, wallNow - wallStart) };
}

export function resetTimer(record: FocusTimerRecord): FocusTimerRecord {
  const fresh: FocusTimerRecord = {
    ...createLedger(record.focusMinutes, record.restMinutes),
    mode: record.mode,
    pomodoroCount: record.pomodoroCount,
    autoNext: record.autoNext,
  };
  const unchanged = (Object.keys(fresh) as (keyof FocusTimerRecord)[]).every(
    (key) => key === 'revision' || key === 'clockId' || fresh[key] === record[key],
  );
  return unchanged ? record : { ...fresh, revision: record.revision, clockId: record.clockId };
}

export function setTimerMode(record: FocusTimerRecord, mode: FocusTimerMode): FocusTimerRecord {
  if (record.status !== 'idle' || (mode !== 'pomodoro' && mode !== 'timer') || mode === record.mode) return record;
  return mode === 'timer'
    ? { ...record, mode, focusMinutes: 0, restMinutes: 0 }
    : { ...record, mode, focusMinutes: 25, restMinutes: 5 };
}

function withDurations(record: FocusTimerRecord, mode: FocusTimerMode, focus: unknown, rest: unknown) {
  const bounds = focusMinuteBounds(mode);
  return {
    focusMinutes: clampMinutes(focus, record.focusMinutes, bounds.max, bounds.min),
    restMinutes: clampMinutes(rest, record.restMinutes, REST_MINUTES_MAX),
  };
}

export function setTimerDurations(record: FocusTimerRecord, focus: unknown, rest: unknown): FocusTimerRecord {
  if (record.status !== 'idle') return record;
  const next = withDurations(record, record.mode, focus, rest);
  if (next.focusMinutes === record.focusMinutes && next.restMinutes === record.restMinutes) return record;
  return { ...record, ...next };
}

export interface FocusTimerPlan {
  mode: FocusTimerMode;
  focusMinutes: number;
  restMinutes: number;
  pomodoroCount: number;
  autoNext: boolean;
}

export function setTimerPlan(record: FocusTimerRecord, plan: FocusTimerPlan): FocusTimerRecord {
  if (record.status !== 'idle') return record;
  const mode = plan.mode === 'timer' || plan.mode === 'pomodoro' ? plan.mode : record.mode;
  const next = {
    mode,
    ...withDurations(record, mode, plan.focusMinutes, plan.restMinutes),
    pomodoroCount: clampPomodoroCount(plan.pomodoroCount),
    autoNext: typeof plan.autoNext === 'boolean' ? plan.autoNext : record.autoNext,
  };
  const same = (Object.keys(next) as (keyof typeof next)[]).every((key) => next[key] === record[key]);
  return same ? record : { ...record, ...next };
}
