import { describe, expect, it } from 'vitest';
import { formatClock, phaseClock, timerSnapshot } from './timer_display';
import {
  advancePhases, liveMs, pauseTimer, resetTimer, restoreClock, resumeTimer, setTimerDurations, setTimerMode,
  setTimerPlan, startTimer, stopTimer, switchPhase,
} from './timer_engine';
import { createLedger, type FocusTimerRecord } from './timer_ledger';

const MIN = 60_000;
const T0 = 5_000_000; // focus time of the start
const WALL0 = 1_760_000_000_000; // wall time of the start
const wallAt = (now: number) => WALL0 + (now - T0);

function started(overrides: Partial<FocusTimerRecord> = {}): FocusTimerRecord {
  const idle = { ...createLedger(25, 5), ...overrides };
  return startTimer(idle, T0, WALL0, 'main');
}

/** Advances tick by tick (every `step` ms of focus time) up to `until`, as a window left open would. */
function tickUntil(record: FocusTimerRecord, until: number, step: number): FocusTimerRecord {
  let current = record;
  for (let now = T0 + step; now <= until; now += step) current = advancePhases(current, now, wallAt(now));
  return current;
}

describe('the fresh record', () => {
  it('has every field in order with the fresh values', () => {
    const fresh = createLedger();
    expect(Object.entries(fresh)).toEqual([
      ['schemaVersion', 2], ['mode', 'pomodoro'], ['status', 'idle'], ['focusMinutes', 25], ['restMinutes', 5],
      ['pomodoroCount', 0], ['autoNext', true], ['completedRounds', 0], ['roundFocusMs', 0], ['roundRestMs', 0],
      ['focusMs', 0], ['restMs', 0], ['runStartedAt', null], ['runWallStartedAt', null], ['clockId', null],
      ['phase', 'focus'], ['sessionStartedAt', null], ['completionTimestamp', null], ['revision', 0], ['owner', null], ['target', null],
    ]);
    expect(createLedger(50, 10)).toMatchObject({ focusMinutes: 50, restMinutes: 10 });
  });

  it('start keeps the plan, clears the run and records the owner; only from idle', () => {
    const idle: FocusTimerRecord = {
      ...createLedger(40, 8), mode: 'pomodoro', pomodoroCount: 3, autoNext: false, focusMs: 123, completedRounds: 2,
    };
    const run = startTimer(idle, T0, WALL0, 'tray');
    expect(run).toMatchObject({
      status: 'focusing', phase: 'focus', focusMinutes: 40, restMinutes: 8, pomodoroCount: 3, autoNext: false,
      focusMs: 0, completedRounds: 0, runStartedAt: T0, sessionStartedAt: WALL0, owner: 'tray',
    });
    expect(startTimer(run, T0 + 5, WALL0 + 5, 'main')).toBe(run);
  });
});

describe('an automatic pomodoro of 4 × 25/5', () => {
  const plan = { pomodoroCount: 4, autoNext: true };
  const end = T0 + 4 * 30 * MIN;

  it.each([
    ['left alone and seen hours later', (r: FocusTimerRecord) => advancePhases(r, end + 3 * 60 * MIN, wallAt(end + 3 * 60 * MIN))],
    ['seen once just after its end', (r: FocusTimerRecord) => advancePhases(r, end + 1, wallAt(end + 1))],
    ['ticked every 250 ms', (r: FocusTimerRecord) => tickUntil(r, end + 1_000, 250)],
    ['ticked every 7 minutes', (r: FocusTimerRecord) => tickUntil(r, end + 30 * MIN, 7 * MIN)],
  ])('completes at its real end when %s', (_, run) => {
    const done = run(started(plan));
    expect(done).toMatchObject({
      status: 'completed', phase: 'rest', completedRounds: 4, focusMs: 100 * MIN, restMs: 20 * MIN,
      runStartedAt: null, completionTimestamp: wallAt(end),
    });
  });

  it('is in the right phase in between, counting a round when focus is left for rest', () => {
    const r = started(plan);
    expect(advancePhases(r, T0 + 25 * MIN - 1, 0)).toBe(r);
    expect(advancePhases(r, T0 + 26 * MIN, 0)).toMatchObject({
      status: 'resting', phase: 'rest', completedRounds: 1, focusMs: 25 * MIN, runStartedAt: T0 + 25 * MIN,
    });
    expect(advancePhases(r, T0 + 95 * MIN, 0)).toMatchObject({
      status: 'focusing', completedRounds: 3, focusMs: 75 * MIN, restMs: 15 * MIN, runStartedAt: T0 + 90 * MIN,
    });
    expect(advancePhases(r, T0 + 118 * MIN, 0)).toMatchObject({
      status: 'resting', completedRounds: 4, focusMs: 100 * MIN, restMs: 15 * MIN, runStartedAt: T0 + 115 * MIN,
    });
  });

  it('an unlimited plan keeps cycling', () => {
    const r = advancePhases(started({ pomodoroCount: 0 }), T0 + 10 * 30 * MIN + 3 * MIN, 0);
    expect(r).toMatchObject({ status: 'focusing', completedRounds: 10, focusMs: 250 * MIN, restMs: 50 * MIN });
    expect(liveMs(r, 'focus', T0 + 10 * 30 * MIN + 3 * MIN)).toBe(253 * MIN);
  });
});

describe('a manual pomodoro waits for the next phase', () => {
  const manual = () => started({ autoNext: false, pomodoroCount: 2 });

  it('ends focus in awaiting_rest and keeps counting the overtime as focus', () => {
    const waiting = advancePhases(manual(), T0 + 27 * MIN, 0);
    expect(waiting).toMatchObject({ status: 'awaiting_rest', completedRounds: 0, roundFocusMs: 25 * MIN, runStartedAt: T0 + 25 * MIN });
    expect(advancePhases(waiting, T0 + 90 * MIN, 0)).toBe(waiting);
    const shown = timerSnapshot(waiting, T0 + 27 * MIN + 400);
    expect([shown.displayTime, shown.progress, shown.focusSeconds]).toEqual(['02:00', 1, 27 * 60]);
    expect(timerSnapshot(waiting, T0 + 25 * MIN).displayTime).toBe('00:00');

    const resting = switchPhase(waiting, 'focus', T0 + 27 * MIN, WALL0);
    expect(resting).toMatchObject({
      status: 'resting', phase: 'rest', completedRounds: 1, focusMs: 27 * MIN, roundFocusMs: 27 * MIN, roundRestMs: 0,
      runStartedAt: T0 + 27 * MIN,
    });
  });

  it('ends rest in awaiting_focus with the overtime as rest, then the next focus on a click', () => {
    const resting = switchPhase(advancePhases(manual(), T0 + 25 * MIN, 0), 'focus', T0 + 25 * MIN, 0);
    const waiting = advancePhases(resting, T0 + 33 * MIN, 0);
    expect(waiting).toMatchObject({ status: 'awaiting_focus', phase: 'rest', roundRestMs: 5 * MIN, runStartedAt: T0 + 30 * MIN });
    expect(timerSnapshot(waiting, T0 + 33 * MIN).displayTime).toBe('03:00');
    const next = switchPhase(waiting, 'rest', T0 + 33 * MIN, 0);
    expect(next).toMatchObject({ status: 'focusing', phase: 'focus', restMs: 8 * MIN, roundFocusMs: 0, roundRestMs: 0, runStartedAt: T0 + 33 * MIN });
  });

  it('the last rest left by hand completes the plan at the click', () => {
    const last: FocusTimerRecord = { ...manual(), status: 'awaiting_focus', phase: 'rest', completedRounds: 2, runStartedAt: T0 };
    expect(switchPhase(last, 'rest', T0 + MIN, WALL0 + 42)).toMatchObject({
      status: 'completed', completionTimestamp: WALL0 + 42, restMs: MIN, runStartedAt: null,
    });
  });
});

describe('pause and resume around a phase end', () => {
  it.each([
    ['auto, focus ran out', { autoNext: true, pomodoroCount: 0 }, 26 * MIN, { status: 'resting_paused', phase: 'rest', completedRounds: 1, restMs: MIN }],
    ['auto, the last rest ran out', { autoNext: true, pomodoroCount: 1 }, 31 * MIN, { status: 'completed', completionTimestamp: wallAt(T0 + 30 * MIN) }],
    ['manual, focus ran out', { autoNext: false, pomodoroCount: 0 }, 26 * MIN, { status: 'paused', phase: 'focus', completedRounds: 0, focusMs: 26 * MIN }],
    ['mid-focus', { autoNext: true, pomodoroCount: 0 }, 10 * MIN, { status: 'paused', phase: 'focus', focusMs: 10 * MIN, runStartedAt: null }],
  ])('%s', (_, plan, at, expected) => {
    expect(pauseTimer(started(plan), T0 + at, wallAt(T0 + at))).toMatchObject(expected);
  });

  it.each([
    ['manual focus past its length goes back to waiting for rest', { autoNext: false }, 'paused', 26 * MIN, 0, 'awaiting_rest'],
    ['focus within its length resumes focusing', { autoNext: false }, 'paused', 10 * MIN, 0, 'focusing'],
    ['auto focus past its length resumes focusing (the next tick ends it)', { autoNext: true }, 'paused', 26 * MIN, 0, 'focusing'],
    ['manual rest past its length goes back to waiting for focus', { autoNext: false }, 'resting_paused', 0, 6 * MIN, 'awaiting_focus'],
    ['rest within its length resumes resting', { autoNext: false }, 'resting_paused', 0, 2 * MIN, 'resting'],
  ] as const)('%s', (_, plan, status, roundFocusMs, roundRestMs, expected) => {
    const paused: FocusTimerRecord = {
      ...createLedger(25, 5), ...plan, status, phase: status === 'paused' ? 'focus' : 'rest', roundFocusMs, roundRestMs,
    };
    expect(resumeTimer(paused, T0)).toMatchObject({ status: expected, runStartedAt: T0 });
  });

  it('pause and resume leave running and idle records alone where they do not apply', () => {
    const idle = createLedger();
    const running = started();
    expect(pauseTimer(idle, T0, WALL0)).toBe(idle);
    expect(resumeTimer(running, T0)).toBe(running);
  });

  it('a paused stretch adds nothing to the focus time', () => {
    const paused = pauseTimer(started(), T0 + 10 * MIN, 0);
    const resumed = resumeTimer(paused, T0 + 60 * MIN);
    expect(advancePhases(resumed, T0 + 70 * MIN, 0)).toBe(resumed);
    expect(liveMs(resumed, 'focus', T0 + 70 * MIN)).toBe(20 * MIN);
  });
});

describe('the timer mode', () => {
  const timer = (minutes: number) => started({ mode: 'timer', focusMinutes: minutes, restMinutes: 0 });

  it('a 30-minute target completes by itself at the target instant and never shows more', () => {
    const run = timer(30);
    expect(timerSnapshot(run, T0 + 29 * MIN)).toMatchObject({ displayTime: '00:29:00', focusSeconds: 1740 });
    // A window that did not tick yet still shows the target, not beyond it.
    expect(timerSnapshot(run, T0 + 40 * MIN)).toMatchObject({ displayTime: '00:30:00', focusSeconds: 1800, progress: 1 });
    expect(advancePhases(run, T0 + 40 * MIN, wallAt(T0 + 40 * MIN))).toMatchObject({
      status: 'completed', focusMs: 30 * MIN, completionTimestamp: wallAt(T0 + 30 * MIN),
    });
  });

  it('an open count-up never ends; the ring is full after an hour', () => {
    const run = timer(0);
    expect(advancePhases(run, T0 + 10 * 60 * MIN, 0)).toBe(run);
    expect(timerSnapshot(run, T0 + 30 * MIN)).toMatchObject({ displayTime: '00:30:00', progress: 0.5 });
    expect(timerSnapshot(run, T0 + 125 * MIN)).toMatchObject({ displayTime: '02:05:00', progress: 1 });
  });

  it('has no phases to switch', () => {
    const run = timer(30);
    expect(switchPhase(run, 'focus', T0 + MIN, 0)).toBe(run);
  });
});

describe('switching phase by hand', () => {
  it('focus to rest counts the round and starts the rest now', () => {
    expect(switchPhase(started(), 'focus', T0 + 10 * MIN, 0)).toMatchObject({
      status: 'resting', phase: 'rest', completedRounds: 1, focusMs: 10 * MIN, roundRestMs: 0, runStartedAt: T0 + 10 * MIN,
    });
  });

  it('a rest of 0 minutes passes at once into the next focus', () => {
    expect(switchPhase(started({ restMinutes: 0 }), 'focus', T0 + 10 * MIN, 0)).toMatchObject({
      status: 'focusing', phase: 'focus', completedRounds: 1, roundFocusMs: 0, runStartedAt: T0 + 10 * MIN,
    });
  });

  it('a click that comes after the phase already ended is absorbed by that end', () => {
    const late = switchPhase(started(), 'focus', T0 + 27 * MIN, 0);
    expect(late).toMatchObject({ status: 'resting', completedRounds: 1, focusMs: 25 * MIN, runStartedAt: T0 + 25 * MIN });
  });

  it('rest to focus starts a new round; past the plan it completes', () => {
    const resting = switchPhase(started({ pomodoroCount: 2 }), 'focus', T0 + 10 * MIN, 0);
    expect(switchPhase(resting, 'rest', T0 + 12 * MIN, 0)).toMatchObject({
      status: 'focusing', completedRounds: 1, restMs: 2 * MIN, runStartedAt: T0 + 12 * MIN,
    });
    const lastRest = { ...resting, completedRounds: 2 };
    expect(switchPhase(lastRest, 'rest', T0 + 12 * MIN, WALL0 + 7)).toMatchObject({ status: 'completed', completionTimestamp: WALL0 + 7 });
  });

  it.each([
    ['the other phase', started(), 'rest'],
    ['an idle record', createLedger(), 'focus'],
    ['a completed run', { ...started(), status: 'completed' as const, runStartedAt: null }, 'focus'],
  ] as const)('changes nothing for %s', (_, record, phase) => {
    expect(switchPhase(record, phase, T0 + MIN, 0)).toBe(record);
  });
});

describe('stop', () => {
  it.each([
    ['while focusing', started(), 10 * MIN, { focusMs: 10 * MIN, completionTimestamp: WALL0 + 10 * MIN }],
    ['while paused', pauseTimer(started(), T0 + 3 * MIN, 0), 10 * MIN, { focusMs: 3 * MIN, completionTimestamp: WALL0 + 10 * MIN }],
    ['in a rest', advancePhases(started(), T0 + 27 * MIN, 0), 28 * MIN, { focusMs: 25 * MIN, restMs: 3 * MIN, phase: 'rest' }],
    ['after the plan already ended unseen', started({ pomodoroCount: 1 }), 50 * MIN, { focusMs: 25 * MIN, restMs: 5 * MIN, completionTimestamp: WALL0 + 30 * MIN }],
  ])('%s settles and completes', (_, record, at, expected) => {
    expect(stopTimer(record, T0 + at, WALL0 + at)).toMatchObject({ status: 'completed', runStartedAt: null, ...expected });
  });

  it('does nothing when no session is open', () => {
    const idle = createLedger();
    expect(stopTimer(idle, T0, WALL0)).toBe(idle);
  });
});

describe('re-basing after a reboot', () => {
  const running = { ...started(), clockId: 'linux-old', runStartedAt: 9_000, runWallStartedAt: WALL0 };

  it('a new boot id keeps the wall time that passed since the run started', () => {
    const rebased = restoreClock(running, 2_000, WALL0 + 7 * MIN, 'linux-new');
    expect(rebased).toMatchObject({ clockId: 'linux-new', runStartedAt: 2_000 - 7 * MIN });
    expect(liveMs(rebased, 'focus', 2_000)).toBe(7 * MIN);
  });

  it('falls back to the run start when no wall start was written', () => {
    const old = { ...running, runWallStartedAt: null, runStartedAt: WALL0 };
    expect(restoreClock(old, 100, WALL0 + MIN, 'linux-new').runStartedAt).toBe(100 - MIN);
  });

  it.each([
    ['the same boot', running, 'linux-old'],
    ['no known boot id', running, null],
    ['a record without a boot id', { ...running, clockId: null }, 'linux-new'],
    ['nothing running', { ...running, runStartedAt: null }, 'linux-new'],
  ] as const)('changes nothing for %s', (_, record, clockId) => {
    expect(restoreClock(record, 1, WALL0, clockId)).toBe(record);
  });
});

describe('settings of an idle timer', () => {
  const idle = createLedger(25, 5);

  it.each([
    ['non-numbers keep the current values', 'x', null, 25, 5],
    ['pomodoro clamps to 1..120 and 0..60', 0, 90, 1, 60],
    ['values are rounded', 44.6, 4.4, 45, 4],
  ] as const)('setDurations: %s', (_, focus, rest, f, r) => {
    expect(setTimerDurations(idle, focus, rest)).toMatchObject({ focusMinutes: f, restMinutes: r });
  });

  it('the timer mode allows 0..240 minutes', () => {
    const timer = setTimerMode(idle, 'timer');
    expect(timer).toMatchObject({ mode: 'timer', focusMinutes: 0, restMinutes: 0 });
    expect(setTimerDurations(timer, 500, 0)).toMatchObject({ focusMinutes: 240 });
    expect(setTimerMode(timer, 'pomodoro')).toMatchObject({ mode: 'pomodoro', focusMinutes: 25, restMinutes: 5 });
  });

  it('setPlan clamps and takes the plan whole', () => {
    expect(setTimerPlan(idle, { mode: 'pomodoro', focusMinutes: 200, restMinutes: -3, pomodoroCount: 2.6, autoNext: false })).toMatchObject({
      focusMinutes: 120, restMinutes: 0, pomodoroCount: 3, autoNext: false,
    });
  });

  it('nothing changes while a session runs, or when the value is the same', () => {
    const run = started();
    expect(setTimerDurations(run, 50, 10)).toBe(run);
    expect(setTimerMode(run, 'timer')).toBe(run);
    expect(setTimerDurations(idle, 25, 5)).toBe(idle);
  });

  it('reset keeps the plan and clears the run', () => {
    const done = stopTimer(started({ pomodoroCount: 3, autoNext: false }), T0 + 5 * MIN, WALL0);
    const fresh = resetTimer(done);
    expect(fresh).toMatchObject({ status: 'idle', owner: null, focusMs: 0, pomodoroCount: 3, autoNext: false, sessionStartedAt: null });
    expect(resetTimer(fresh)).toBe(fresh);
  });
});

describe('clock texts', () => {
  it.each([
    [0, 'pomodoro', '00:00'],
    [59_999, 'pomodoro', '00:59'],
    [25 * MIN, 'pomodoro', '25:00'],
    [3_600_000 + 62_000, 'pomodoro', '1:01:02'],
    [-5_000, 'pomodoro', '00:00'],
    [62_000, 'timer', '00:01:02'],
    [36_000_000, 'timer', '10:00:00'],
  ] as const)('formatClock(%d, %s) = %s', (ms, mode, text) => {
    expect(formatClock(ms, mode)).toBe(text);
  });

  it.each([
    [25 * MIN - 1_500, 25 * MIN, '00:02'],
    [25 * MIN + 1_500, 25 * MIN, '00:01'],
    [0, 25 * MIN, '25:00'],
    [25 * MIN, 25 * MIN, '00:00'],
  ])('phaseClock(%d, %d) = %s', (elapsed, total, text) => {
    expect(phaseClock(elapsed, total)).toBe(text);
  });
});
