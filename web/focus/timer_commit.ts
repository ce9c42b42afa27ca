// How a window turns an operation into a write, and which of two copies of the record wins.
// Pure: the caller supplies the clock readings and does the writing.
import { restoreClock } from './timer_engine';
import { isRunningStatus, isTimerStatus, type FocusTimerRecord } from './timer_ledger';

export interface CommitClock {
  /** Focus time. */
  now: number;
  wallNow: number;
  clockId: string | null;
}

/**
 * Re-bases the held record on the current boot, applies the operation and stamps the result.
 * Returns the held record itself when nothing changed: then nothing is to be written.
 */
export function commitLedger(
  held: FocusTimerRecord,
  operation: (record: FocusTimerRecord, clock: CommitClock) => FocusTimerRecord,
  clock: CommitClock,
): FocusTimerRecord {
  const next = operation(restoreClock(held, clock.now, clock.wallNow, clock.clockId), clock);
  if (next === held) return held;
  return {
    ...next,
    clockId: clock.clockId,
    runWallStartedAt: next.runStartedAt === null ? null : clock.wallNow - Math.max(0, clock.now - next.runStartedAt),
    revision: Math.max(Math.floor(clock.wallNow), held.revision + 1),
  };
}

// Record fields in byte order, so that the rank does not depend on the order a transport kept.
function canonicalText(record: FocusTimerRecord): string {
  return JSON.stringify(record, Object.keys(record).sort());
}

/**
 * Orders two copies of the record: the higher revision first; at an equal revision a stopped or
 * paused record (a user's act) before a running one, then by canonical text, so that every window
 * settles on the same copy. Positive when `a` wins.
 */
export function compareLedgers(a: FocusTimerRecord, b: FocusTimerRecord): number {
  if (a.revision !== b.revision) return a.revision - b.revision;
  const rank = (r: FocusTimerRecord) => (isRunningStatus(r.status) ? 0 : 1);
  if (rank(a) !== rank(b)) return rank(a) - rank(b);
  const ta = canonicalText(a);
  const tb = canonicalText(b);
  return ta === tb ? 0 : ta > tb ? 1 : -1;
}

/** Whether a window holding `held` takes over `candidate`. */
export function shouldAdoptLedger(candidate: FocusTimerRecord | null, held: FocusTimerRecord): boolean {
  return Boolean(candidate) && isTimerStatus(candidate?.status) && compareLedgers(candidate as FocusTimerRecord, held) > 0;
}
