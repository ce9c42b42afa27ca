import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createFakeBridge } from '../core/bridge_fake';
import { SYNCED_SETTINGS_EVENT, SYNCED_SETTINGS_KEY } from '../core/synced_settings';
import { FocusClock } from './focus_clock';
import { SharedFocusTimer } from './shared_focus_timer';
import {
  createLedger, readLedger, TIMER_LEDGER_KEY, TIMER_LEDGER_UPDATED_EVENT, type FocusTimerOwner, type FocusTimerRecord,
} from './timer_ledger';
import { createWindowHub, type FakeWindow, type WindowHub } from './window_hub_fake';

const BASE = 1_760_000_000_000;

beforeEach(() => {
  vi.useFakeTimers({ now: BASE });
});

afterEach(() => {
  vi.useRealTimers();
});

const timers: SharedFocusTimer[] = [];
afterEach(() => {
  for (const t of timers.splice(0)) t.unmount();
});

async function mounted(w: FakeWindow, owner: FocusTimerOwner, focus = 25, rest = 5) {
  const timer = new SharedFocusTimer({ bridge: w.bridge, clock: w.clock, events: w.events, owner, focusMinutes: focus, restMinutes: rest });
  timers.push(timer);
  timer.mount();
  await vi.advanceTimersByTimeAsync(0);
  return timer;
}

const status = (t: SharedFocusTimer) => t.getView().record.status;
const stored = (hub: WindowHub) => readLedger(25, 5, hub.storage);
const ledgerWrites = (w: FakeWindow) => w.bridge.emitted.filter((e) => e.event === TIMER_LEDGER_UPDATED_EVENT);

describe('two windows share one timer', () => {
  it('a start in one window is taken over by the other on the event that carries it', async () => {
    const hub = createWindowHub();
    const main = await mounted(hub.open('main'), 'main');
    const tray = await mounted(hub.open('tray-panel'), 'tray');
    await tray.actions.start();
    expect(status(main)).toBe('focusing');
    expect(main.getView().record).toEqual(tray.getView().record);
    expect(stored(hub)).toEqual(tray.getView().record);
    expect(tray.getView().record.owner).toBe('tray');
  });

  it('the run\'s target travels in the record: every window shows what the starting one showed, until reset', async () => {
    const hub = createWindowHub();
    const main = await mounted(hub.open('main'), 'main');
    const float = await mounted(hub.open('focus-float'), 'main');
    await main.actions.start({ name: '整理笔记', icon: 'mdi:checkbox-marked-circle-outline' });
    expect(float.getView().snapshot.target).toEqual({ name: '整理笔记', icon: 'mdi:checkbox-marked-circle-outline' });
    expect(stored(hub).target).toEqual({ name: '整理笔记', icon: 'mdi:checkbox-marked-circle-outline' });
    await float.actions.stop();
    float.actions.reset();
    expect(main.getView().snapshot.target).toBeNull();
    hub.storage.setItem(TIMER_LEDGER_KEY, JSON.stringify({ ...createLedger(), status: 'focusing', target: { name: '', icon: 3 }, revision: Date.now() + 9 }));
    expect(readLedger(25, 5, hub.storage).target).toBeNull();
  });

  it('a received copy with an equal revision that does not outrank the held one, or an invalid one, is ignored', async () => {
    const hub = createWindowHub();
    const w = hub.open('main');
    const main = await mounted(w, 'main');
    await main.actions.start();
    await main.actions.pause();
    const held = main.getView().record;
    await w.bridge.emit(TIMER_LEDGER_UPDATED_EVENT, { ...held });
    await w.bridge.emit(TIMER_LEDGER_UPDATED_EVENT, { ...held, status: 'focusing', runStartedAt: Date.now() });
    await w.bridge.emit(TIMER_LEDGER_UPDATED_EVENT, { ...held, revision: held.revision + 5, status: 'bogus' });
    await w.bridge.emit(TIMER_LEDGER_UPDATED_EVENT, 'not a record');
    expect(main.getView().record).toBe(held);
  });

  it('a window that gains focus re-reads the stored record and takes it when newer', async () => {
    const hub = createWindowHub();
    const w = hub.open('main');
    const main = await mounted(w, 'main');
    const newer: FocusTimerRecord = { ...createLedger(50, 10), revision: Date.now() + 1 };
    hub.storage.setItem(TIMER_LEDGER_KEY, JSON.stringify(newer));
    // The hub sends no storage event for its own writes: only the focus brings it in.
    expect(main.getView().record.focusMinutes).toBe(25);
    w.events.dispatchEvent(new Event('focus'));
    await vi.advanceTimersByTimeAsync(0);
    expect(main.getView().record).toMatchObject({ focusMinutes: 50, revision: newer.revision });
    hub.storage.setItem(TIMER_LEDGER_KEY, JSON.stringify({ ...newer, focusMinutes: 90, revision: 1 }));
    w.events.dispatchEvent(new Event('focus'));
    await vi.advanceTimersByTimeAsync(0);
    expect(main.getView().record.focusMinutes).toBe(50);
  });

  it('the panel being shown, or a storage event for the timer key, also re-reads it', async () => {
    const hub = createWindowHub();
    const main = await mounted(hub.open('main'), 'main');
    const tray = hub.open('tray-panel');
    const write = (minutes: number) =>
      tray.bridge.storage!.setItem(TIMER_LEDGER_KEY, JSON.stringify({ ...createLedger(minutes, 5), revision: Date.now() + minutes }));
    write(40); // arrives in main as a storage event
    await vi.advanceTimersByTimeAsync(0);
    expect(main.getView().record.focusMinutes).toBe(40);
    hub.storage.setItem(TIMER_LEDGER_KEY, JSON.stringify({ ...createLedger(45, 5), revision: Date.now() + 100 }));
    await tray.bridge.emit('tray-panel-shown', null);
    await vi.advanceTimersByTimeAsync(0);
    expect(main.getView().record.focusMinutes).toBe(45);
  });

  it('with both windows running, the stored record is rewritten at least every 10 s with rising revisions', async () => {
    const hub = createWindowHub();
    const mainWindow = hub.open('main');
    const trayWindow = hub.open('tray-panel');
    const main = await mounted(mainWindow, 'main');
    const tray = await mounted(trayWindow, 'tray');
    await main.actions.start();
    const writes: { at: number; revision: number }[] = [];
    for (let i = 0; i < 4 * 35; i += 1) {
      await vi.advanceTimersByTimeAsync(250);
      const revision = stored(hub).revision;
      if (writes.length === 0 || writes[writes.length - 1].revision !== revision) writes.push({ at: Date.now(), revision });
    }
    const gaps = writes.slice(1).map((w, i) => w.at - writes[i].at);
    expect(writes.length).toBeGreaterThanOrEqual(3);
    expect(Math.max(...gaps)).toBeLessThanOrEqual(10_250);
    expect(writes.every((w, i) => i === 0 || w.revision > writes[i - 1].revision)).toBe(true);
    expect(ledgerWrites(mainWindow).length + ledgerWrites(trayWindow).length).toBe(writes.length);
    expect(main.getView().record).toEqual(tray.getView().record);
    expect(main.getView().snapshot.focusSeconds).toBe(35);
  });

  it('every window turns the second in the same instant, however far apart they started ticking', async () => {
    const hub = createWindowHub();
    const main = await mounted(hub.open('main'), 'main');
    await vi.advanceTimersByTimeAsync(130);
    const tray = await mounted(hub.open('tray-panel'), 'tray');
    await vi.advanceTimersByTimeAsync(77);
    await tray.actions.start();
    await vi.advanceTimersByTimeAsync(41);
    const float = await mounted(hub.open('focus-float'), 'main');
    let differing = 0;
    const seen = new Set<string>();
    for (let i = 0; i < 500; i += 1) {
      await vi.advanceTimersByTimeAsync(7);
      const shown = [main, tray, float].map((t) => t.getView().snapshot.displayTime);
      seen.add(shown[0]);
      if (new Set(shown).size > 1) differing += 1;
    }
    // 3.5 s of samples: the clock moved on, and no sample caught two windows on different seconds.
    expect(seen.size).toBeGreaterThanOrEqual(3);
    expect(differing).toBe(0);
  });

  it('a pause in one window survives the periodic settle another window makes 3 ms later', async () => {
    const hub = createWindowHub();
    const main = await mounted(hub.open('main'), 'main');
    const tray = await mounted(hub.open('tray-panel'), 'tray');
    await main.actions.start();
    const started = main.getView().record.runStartedAt as number;
    expect(tray.getView().record.status).toBe('focusing');

    // The host delivers events a little after the write; meanwhile main's tick comes due.
    hub.hold = true;
    await vi.advanceTimersByTimeAsync(10_000 - 3 - (Date.now() - started));
    await tray.actions.pause();
    expect(stored(hub).status).toBe('paused');
    await vi.advanceTimersByTimeAsync(3);
    hub.hold = false;
    hub.flush();

    for (const t of [main, tray]) expect(t.getView().record).toMatchObject({ status: 'paused', focusMs: 9_997 });
    expect(stored(hub).status).toBe('paused');
    await vi.advanceTimersByTimeAsync(30_000);
    for (const t of [main, tray]) expect(t.getView().record).toMatchObject({ status: 'paused', focusMs: 9_997 });
    expect(stored(hub)).toEqual(main.getView().record);
  });

  it('start, pause in the other window, stop in the first: every window agrees at each step', async () => {
    const hub = createWindowHub();
    const main = await mounted(hub.open('main'), 'main');
    const tray = await mounted(hub.open('tray-panel'), 'tray');
    const float = await mounted(hub.open('focus-float'), 'main');
    const all = [main, tray, float];
    const same = () => all.map((t) => t.getView().snapshot.status);
    await main.actions.start();
    await vi.advanceTimersByTimeAsync(5_000);
    expect(same()).toEqual(['focusing', 'focusing', 'focusing']);
    expect(all.map((t) => t.getView().snapshot.displayTime)).toEqual(['24:55', '24:55', '24:55']);
    await tray.actions.pause();
    expect(same()).toEqual(['paused', 'paused', 'paused']);
    await main.actions.stop();
    expect(same()).toEqual(['completed', 'completed', 'completed']);
    await vi.advanceTimersByTimeAsync(30_000);
    expect(same()).toEqual(['completed', 'completed', 'completed']);
    expect(main.getView().record.owner).toBe('main');
  });
});

describe('one window', () => {
  it('seeds a missing record with its own durations and keeps a stored one', async () => {
    const hub = createWindowHub();
    const tray = await mounted(hub.open('tray-panel'), 'tray', 50, 10);
    expect(tray.getView().snapshot).toMatchObject({ focusMinutes: 50, restMinutes: 10 });
    const float = await mounted(hub.open('focus-float'), 'main');
    expect(float.getView().snapshot).toMatchObject({ focusMinutes: 25, restMinutes: 5 });
    await tray.actions.setDurations(30, 5);
    const later = await mounted(hub.open('focus-float'), 'main');
    expect(later.getView().snapshot.focusMinutes).toBe(30);
  });

  it('ticks only while running and reads the host clock on each tick', async () => {
    const hub = createWindowHub();
    const w = hub.open('main');
    const main = await mounted(w, 'main');
    const reads = () => w.bridge.calls.filter((c) => c.command === 'focus_clock_read').length;
    const idleReads = reads();
    await vi.advanceTimersByTimeAsync(5_000);
    expect(reads()).toBe(idleReads);
    await main.actions.start();
    const before = reads();
    await vi.advanceTimersByTimeAsync(1_000);
    expect(reads() - before).toBe(4);
    await main.actions.pause();
    const paused = reads();
    await vi.advanceTimersByTimeAsync(5_000);
    expect(reads()).toBe(paused);
  });

  it('while hidden reads the clock only at each second and still writes the phase end; shown again it reads at once', async () => {
    const hub = createWindowHub();
    const w = hub.open('main');
    const page = Object.assign(new EventTarget(), { visibilityState: 'visible' as DocumentVisibilityState });
    const main = new SharedFocusTimer({ bridge: w.bridge, clock: w.clock, events: w.events, owner: 'main', focusMinutes: 1, restMinutes: 1, page });
    timers.push(main);
    main.mount();
    await vi.advanceTimersByTimeAsync(0);
    const reads = () => w.bridge.calls.filter((c) => c.command === 'focus_clock_read').length;
    await main.actions.start();
    const started = Date.now();
    await vi.advanceTimersByTimeAsync(10_000);
    page.visibilityState = 'hidden';
    page.dispatchEvent(new Event('visibilitychange'));
    let before = reads();
    await vi.advanceTimersByTimeAsync(10_000);
    expect(reads() - before).toBe(10);
    await vi.advanceTimersByTimeAsync(41_000);
    expect(stored(hub)).toMatchObject({ status: 'resting', completedRounds: 1, phase: 'rest' });
    expect(stored(hub).runWallStartedAt).toBe(started + 60_000);
    page.visibilityState = 'visible';
    before = reads();
    page.dispatchEvent(new Event('visibilitychange'));
    await vi.advanceTimersByTimeAsync(0);
    expect(reads() - before).toBe(1);
    before = reads();
    await vi.advanceTimersByTimeAsync(1_000);
    expect(reads() - before).toBe(4);
  });

  it('wakes its views when the shown second turns, not on every tick, and each wake shows the time then', async () => {
    const hub = createWindowHub();
    const main = await mounted(hub.open('main'), 'main');
    await main.actions.start();
    await vi.advanceTimersByTimeAsync(100);
    // As a view does: read, then hear of changes.
    const shown: string[] = [main.getView().snapshot.displayTime];
    main.subscribe(() => shown.push(main.getView().snapshot.displayTime));
    await vi.advanceTimersByTimeAsync(3_000);
    expect(shown).toEqual(['25:00', '24:59', '24:58', '24:57']);
    await main.actions.pause();
    expect(shown).toHaveLength(5);
    expect(main.getView().snapshot.status).toBe('paused');
  });

  it('writes a phase end when it sees it, dated at the real end', async () => {
    const hub = createWindowHub();
    const w = hub.open('main');
    const main = await mounted(w, 'main', 1, 1);
    await main.actions.start();
    const started = Date.now();
    await vi.advanceTimersByTimeAsync(61_000);
    expect(stored(hub)).toMatchObject({ status: 'resting', completedRounds: 1, focusMs: 60_000, phase: 'rest' });
    expect(stored(hub).runWallStartedAt).toBe(started + 60_000);
  });

  it('after a reboot a running phase keeps the wall time that passed and is written under the new boot', async () => {
    const hub = createWindowHub({ bootId: 'linux-boot-b', bootWall: Date.now() - 20_000 });
    const before: FocusTimerRecord = {
      ...createLedger(), status: 'focusing', owner: 'main', clockId: 'linux-boot-a', runStartedAt: 123_456,
      runWallStartedAt: Date.now() - 7 * 60_000, focusMs: 60_000, roundFocusMs: 60_000, revision: 5,
    };
    hub.storage.setItem(TIMER_LEDGER_KEY, JSON.stringify(before));
    const main = await mounted(hub.open('main'), 'main');
    expect(main.getView().snapshot).toMatchObject({ status: 'focusing', focusSeconds: 8 * 60, displayTime: '17:00' });
    expect(stored(hub)).toMatchObject({ clockId: 'linux-boot-b', focusMs: 8 * 60_000, runStartedAt: Date.now() });
    expect(JSON.parse(hub.storage.getItem('ziruvivuvu_focus_clock_epoch_v1')!)).toEqual({ clockId: 'linux-boot-b', origin: hub.bootWall });
  });

  it('shows nothing accrued until the first clock read inside the host', async () => {
    const hub = createWindowHub();
    const first = await mounted(hub.open('main'), 'main');
    await first.actions.start();
    await vi.advanceTimersByTimeAsync(3_000);
    let answer: (() => void) | null = null;
    const w = hub.open('tray-panel');
    const read = w.bridge.handlers.focus_clock_read!;
    w.bridge.handlers.focus_clock_read = (args) =>
      new Promise((resolve) => {
        answer = () => resolve(read(args) as never);
      });
    const tray = new SharedFocusTimer({ bridge: w.bridge, clock: w.clock, events: w.events });
    timers.push(tray);
    tray.mount();
    expect(tray.getView().snapshot.focusSeconds).toBe(0);
    answer!();
    await vi.advanceTimersByTimeAsync(0);
    expect(tray.getView().snapshot.focusSeconds).toBe(3);
  });

  it('a shell listener that registers after the view went away is removed at once', async () => {
    const bridge = createFakeBridge();
    const offs: string[] = [];
    let release: () => void = () => undefined;
    const gate = new Promise<void>((resolve) => {
      release = resolve;
    });
    bridge.listen = async (event) => {
      await gate;
      return () => {
        offs.push(event);
      };
    };
    bridge.handlers.focus_clock_read = () => ({ elapsedMillis: 1, clockId: 'linux-x' });
    const timer = new SharedFocusTimer({ bridge, clock: new FocusClock({ bridge: () => bridge }), events: null });
    timer.mount();
    timer.unmount();
    release();
    await vi.advanceTimersByTimeAsync(0);
    expect(offs.sort()).toEqual([TIMER_LEDGER_UPDATED_EVENT, 'tray-panel-shown']);
  });

  it('in a plain browser it runs on the wall clock and broadcasts nothing', async () => {
    const bridge = createFakeBridge({ desktop: false });
    const timer = new SharedFocusTimer({ bridge, clock: new FocusClock({ bridge: () => bridge }), events: null, owner: 'main' });
    timers.push(timer);
    timer.mount();
    await timer.actions.start();
    await vi.advanceTimersByTimeAsync(12_000);
    expect(timer.getView().snapshot).toMatchObject({ status: 'focusing', focusSeconds: 12, displayTime: '24:48' });
    expect(bridge.calls).toEqual([]);
    expect(bridge.emitted).toEqual([]);
    expect(readLedger(25, 5, bridge.storage).focusMs).toBe(10_000);
  });
});

describe('the pomodoro clock follows the synced "pomodoroCountUp" setting', () => {
  const countUp = (value: string) => JSON.stringify({ pomodoroCountUp: { value, updatedAt: 1 } });

  it('counts up when the account has it on, and turns at once when another window or a refresh changes it', async () => {
    const hub = createWindowHub();
    hub.storage.setItem(SYNCED_SETTINGS_KEY, countUp('true'));
    const main = await mounted(hub.open('main'), 'main');
    const tray = await mounted(hub.open('tray-panel'), 'tray');
    await main.actions.start();
    await vi.advanceTimersByTimeAsync(61_000);
    await main.actions.pause();
    expect(main.getView().snapshot.displayTime).toBe('01:01');
    expect(tray.getView().snapshot.displayTime).toBe('01:01');

    // Written by the main window: the tray hears of it through the storage event.
    hub.windows[0].bridge.storage!.setItem(SYNCED_SETTINGS_KEY, countUp('false'));
    expect(tray.getView().snapshot.displayTime).toBe('23:59');

    // Refreshed in the main window itself: it hears its own settings event.
    hub.windows[0].events.dispatchEvent(new Event(SYNCED_SETTINGS_EVENT));
    expect(main.getView().snapshot.displayTime).toBe('23:59');
  });
});
