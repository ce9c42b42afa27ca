import { describe, expect, it } from 'vitest';
import { createFakeBridge, MemoryStorage } from '../core/bridge_fake';
import { commitLedger, compareLedgers, shouldAdoptLedger } from './timer_commit';
import { timerSnapshot } from './timer_display';
import { pauseTimer, startTimer } from './timer_engine';
import {
  clampMinutes, clampPomodoroCount, createLedger, isRunningStatus, isTimerStatus, persistLedger, readLedger,
  TIMER_LEDGER_KEY, TIMER_LEDGER_UPDATED_EVENT, type FocusTimerRecord,
} from './timer_ledger';

const MIN = 60_000;

function stored(value: unknown): Storage {
  const storage = new MemoryStorage();
  storage.setItem(TIMER_LEDGER_KEY, typeof value === 'string' ? value : JSON.stringify(value));
  return storage;
}

describe('readLedger', () => {
  it.each([
    ['nothing stored', null],
    ['unreadable JSON', '{"status":'],
    ['an unknown status', { ...createLedger(), status: 'running' }],
    ['an unknown mode', { ...createLedger(), mode: 'stopwatch' }],
    ['a JSON array', '[1,2]'],
  ])('gives a fresh record with the caller durations for %s', (_, value) => {
    const storage = value === null ? new MemoryStorage() : stored(value);
    expect(readLedger(40, 10, storage)).toEqual(createLedger(40, 10));
  });

  it('holds seed durations to the bounds of a stored value', () => {
    expect(readLedger(0, 99, new MemoryStorage())).toMatchObject({ focusMinutes: 1, restMinutes: 60 });
  });

  it('a storage that throws reads as none', () => {
    const broken = { getItem: () => { throw new Error('denied'); } } as unknown as Storage;
    expect(readLedger(25, 5, broken)).toEqual(createLedger());
  });

  const base = { schemaVersion: 2, mode: 'pomodoro', status: 'focusing', phase: 'focus', pomodoroCount: 4 };
  it.each<[string, Record<string, unknown>, Partial<FocusTimerRecord>]>([
    ['an old record without a plan count reads as one round', { mode: 'pomodoro', status: 'idle' }, { pomodoroCount: 1, schemaVersion: 2, autoNext: true }],
    ['a null plan count reads as one round', { ...base, pomodoroCount: null }, { pomodoroCount: 1 }],
    ['a negative plan count reads as unlimited', { ...base, pomodoroCount: -2 }, { pomodoroCount: 0 }],
    ['focus minutes out of range are clamped', { ...base, focusMinutes: 500, restMinutes: -1 }, { focusMinutes: 120, restMinutes: 0 }],
    ['focus minutes of a pomodoro are at least 1', { ...base, focusMinutes: 0 }, { focusMinutes: 1 }],
    ['the timer mode allows 0 and up to 240', { ...base, mode: 'timer', focusMinutes: 300 }, { focusMinutes: 240 }],
    ['the timer mode keeps an open count-up', { ...base, mode: 'timer', focusMinutes: 0 }, { focusMinutes: 0 }],
    ['unreadable minutes fall back to 25 and 5', { ...base, focusMinutes: 'x', restMinutes: null }, { focusMinutes: 25, restMinutes: 5 }],
    ['an unknown phase reads as focus', { ...base, phase: 'nap' }, { phase: 'focus' }],
    ['a non-boolean autoNext reads as true', { ...base, autoNext: 'no' }, { autoNext: true }],
    ['negative and non-number times read as 0', { ...base, focusMs: -5, restMs: 'x', revision: -1 }, { focusMs: 0, restMs: 0, revision: 0 }],
    ['missing round times come from the totals of the current phase', { ...base, phase: 'rest', status: 'resting', focusMs: 50, restMs: 20, completedRounds: 2 }, { roundFocusMs: 0, roundRestMs: 20 }],
    ['a missing round count in rest reads as one round', { ...base, phase: 'rest', status: 'resting', completedRounds: 0 }, { completedRounds: 1 }],
    ['a missing round count in focus reads as none', { ...base }, { completedRounds: 0 }],
  ])('%s', (_, value, expected) => {
    expect(readLedger(25, 5, stored(value))).toMatchObject(expected);
  });

  it.each<[string, Record<string, unknown>, number]>([
    ['an old manual record waiting for rest', { status: 'awaiting_rest' }, 2],
    ['an old manual record paused after its focus', { status: 'paused' }, 2],
    ['a current record is not corrected', { status: 'awaiting_rest', schemaVersion: 2 }, 3],
    ['an old record with autoNext is not corrected', { status: 'awaiting_rest', autoNext: true }, 3],
    ['an old record paused before the end of focus', { status: 'paused', roundFocusMs: 24 * MIN }, 3],
  ])('the old-schema round correction: %s', (_, overrides, rounds) => {
    const old = {
      schemaVersion: 1, mode: 'pomodoro', phase: 'focus', autoNext: false, focusMinutes: 25, completedRounds: 3,
      roundFocusMs: 25 * MIN, ...overrides,
    };
    expect(readLedger(25, 5, stored(old)).completedRounds).toBe(rounds);
  });

  it('keeps fields it does not know', () => {
    expect(readLedger(25, 5, stored({ ...base, extra: 'kept' }))).toMatchObject({ extra: 'kept' });
  });
});

describe('persistLedger', () => {
  it('stores the record and tells every window inside the host', async () => {
    const bridge = createFakeBridge();
    const record = { ...createLedger(), revision: 7 };
    persistLedger(record, bridge);
    expect(JSON.parse(bridge.storage!.getItem(TIMER_LEDGER_KEY)!)).toEqual(record);
    expect(bridge.emitted).toEqual([{ event: TIMER_LEDGER_UPDATED_EVENT, payload: record }]);
  });

  it('emits nothing in a plain browser and survives failing storage and events', () => {
    const browser = createFakeBridge({ desktop: false });
    persistLedger(createLedger(), browser);
    expect(browser.emitted).toEqual([]);
    const failing = createFakeBridge({
      storage: { setItem: () => { throw new Error('full'); } } as unknown as Storage,
    });
    failing.emit = () => Promise.reject(new Error('gone'));
    expect(() => persistLedger(createLedger(), failing)).not.toThrow();
  });
});

describe('the commit rule', () => {
  const held: FocusTimerRecord = { ...createLedger(), revision: 1_000 };
  const clock = { now: 50_000, wallNow: 1_760_000_000_000, clockId: 'linux-a' };

  it('an operation that changes nothing writes nothing', () => {
    expect(commitLedger(held, (r) => pauseTimer(r, clock.now, clock.wallNow), clock)).toBe(held);
  });

  it('stamps the boot id, the wall start of the run and a revision of the wall time', () => {
    const next = commitLedger(held, (r, c) => startTimer(r, c.now - 2_000, c.wallNow, 'main'), clock);
    expect(next).toMatchObject({
      status: 'focusing', clockId: 'linux-a', runStartedAt: 48_000, runWallStartedAt: clock.wallNow - 2_000,
      revision: clock.wallNow,
    });
  });

  it('a revision never goes back, even when the wall clock did', () => {
    const ahead = { ...held, revision: clock.wallNow + 60_000 };
    const next = commitLedger(ahead, (r, c) => startTimer(r, c.now, c.wallNow, 'main'), clock);
    expect(next.revision).toBe(clock.wallNow + 60_001);
    expect(next.runWallStartedAt).toBe(clock.wallNow);
  });

  it('a re-base alone is written; a stopped run carries no wall start', () => {
    const running = { ...held, status: 'focusing' as const, clockId: 'linux-old', runStartedAt: 1, runWallStartedAt: clock.wallNow - 5_000 };
    const rebased = commitLedger(running, (r) => r, clock);
    expect(rebased).toMatchObject({ clockId: 'linux-a', runStartedAt: clock.now - 5_000, runWallStartedAt: clock.wallNow - 5_000 });
    const paused = commitLedger(rebased, (r, c) => pauseTimer(r, c.now, c.wallNow), clock);
    expect(paused).toMatchObject({ status: 'paused', runWallStartedAt: null });
  });
});

describe('which copy wins', () => {
  // The running copy sorts after the paused one by its text (focusMs 9 > 3): only the rank puts the pause first.
  const running: FocusTimerRecord = { ...createLedger(), status: 'focusing', runStartedAt: 10, focusMs: 9, revision: 500 };
  const paused: FocusTimerRecord = { ...running, status: 'paused', runStartedAt: null, focusMs: 3 };

  it.each([
    ['a higher revision is adopted', { ...running, revision: 501 }, running, true],
    ['a lower revision is not', { ...paused, revision: 499 }, running, false],
    ['the same record is not', { ...running }, running, false],
    ['at an equal revision a pause wins over a running copy', paused, running, true],
    ['at an equal revision a running copy does not replace a pause', running, paused, false],
    ['a record with an invalid status is not', { ...running, revision: 900, status: 'nope' as never }, running, false],
    ['nothing is not', null, running, false],
  ])('%s', (_, candidate, held, adopted) => {
    expect(shouldAdoptLedger(candidate, held)).toBe(adopted);
  });

  it('equal revisions of the same rank are ordered the same way whatever the key order', () => {
    const a = { ...running, focusMs: 1 };
    const b = { ...running, focusMs: 2 };
    const reordered = Object.fromEntries(Object.entries(b).reverse()) as unknown as FocusTimerRecord;
    expect(Math.sign(compareLedgers(a, b))).toBe(-Math.sign(compareLedgers(b, a)));
    expect(compareLedgers(a, reordered)).toBe(compareLedgers(a, b));
    expect(compareLedgers(b, reordered)).toBe(0);
  });
});

describe('clamps and statuses', () => {
  it.each([
    [44.5, 25, 120, 1, 45],
    [Number.NaN, 25, 120, 1, 25],
    [Infinity, 25, 120, 1, 25],
    ['30', 25, 120, 1, 25],
    [-4, 5, 60, 0, 0],
    [0, 25, 120, 1, 1],
    [999, 25, 240, 0, 240],
  ])('clampMinutes(%s, %s, %s, %s) = %s', (value, fallback, max, min, expected) => {
    expect(clampMinutes(value, fallback, max, min)).toBe(expected);
  });

  it.each([[3.4, 3], [0, 0], [-1, 0], [Number.NaN, 0], ['2', 0], [2.5, 3]])('clampPomodoroCount(%s) = %s', (value, expected) => {
    expect(clampPomodoroCount(value)).toBe(expected);
  });

  it('knows the eight statuses and the four running ones', () => {
    const all = ['idle', 'focusing', 'paused', 'resting', 'resting_paused', 'awaiting_rest', 'awaiting_focus', 'completed'];
    expect(all.filter(isTimerStatus)).toEqual(all);
    expect(isTimerStatus('running')).toBe(false);
    expect(all.filter(isRunningStatus)).toEqual(['focusing', 'resting', 'awaiting_rest', 'awaiting_focus']);
  });
});

describe('the timer view', () => {
  const T = 1_000_000;
  const run = (overrides: Partial<FocusTimerRecord>): FocusTimerRecord => ({
    ...createLedger(25, 5), status: 'focusing', runStartedAt: T, ...overrides,
  });

  it.each<[string, FocusTimerRecord, number | null, boolean, Partial<ReturnType<typeof timerSnapshot>>]>([
    ['focus counts down', run({}), T + 61_000, false, { displayTime: '23:59', phaseSeconds: 61, isRunning: true, isResting: false }],
    ['focus counts up with the setting', run({}), T + 61_000, true, { displayTime: '01:01' }],
    ['rest counts down', run({ status: 'resting', phase: 'rest', restMs: 60_000, roundRestMs: 60_000 }), T + 30_000, false,
      { displayTime: '03:30', restSeconds: 90, phaseSeconds: 90, isResting: true, progress: 0.3 }],
    ['a paused rest shows its settled time', run({ status: 'resting_paused', phase: 'rest', roundRestMs: 150_000, runStartedAt: null }), T + 999_999, false,
      { displayTime: '02:30', progress: 0.5, isRunning: false, isResting: true }],
    ['a zero-minute rest has no progress', run({ status: 'resting', phase: 'rest', restMinutes: 0 }), T, false, { progress: 0 }],
    ['before the first clock read nothing accrues', run({ focusMs: 5_000, roundFocusMs: 5_000 }), null, false, { displayTime: '24:55', focusSeconds: 5 }],
    ['awaiting focus shows the rest overtime', run({ status: 'awaiting_focus', phase: 'rest', roundRestMs: 5 * MIN }), T + 12_000, false,
      { displayTime: '00:12', progress: 1, isResting: true }],
  ])('%s', (_, record, now, countUp, expected) => {
    expect(timerSnapshot(record, now, countUp)).toMatchObject(expected);
  });

  it('copies the plan and the run fields', () => {
    const record = run({ pomodoroCount: 3, completedRounds: 1, sessionStartedAt: 42, owner: 'tray', completionTimestamp: undefined as never });
    expect(timerSnapshot(record, T)).toMatchObject({
      mode: 'pomodoro', status: 'focusing', focusMinutes: 25, restMinutes: 5, pomodoroCount: 3, autoNext: true,
      completedRounds: 1, sessionStartedAt: 42, owner: 'tray', completionTimestamp: null,
    });
  });
});
