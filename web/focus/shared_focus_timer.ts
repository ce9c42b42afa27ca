// One window's copy of the shared timer: holds the record, ticks it while it runs, commits every
// change with a new revision and takes over newer copies that other windows write. The React hook
// wraps one instance per window; tests drive it directly.
import { pageBridge, type Bridge } from '../core/bridge';
import { pageFocusClock, type FocusClock } from './focus_clock';
import { isPomodoroCountUp, SYNCED_SETTINGS_EVENT, SYNCED_SETTINGS_KEY } from '../core/synced_settings';
import { TRAY_PANEL_SHOWN_EVENT } from './tray_channel';
import { commitLedger, shouldAdoptLedger, type CommitClock } from './timer_commit';
import { msToNextTick, showsSame, timerSnapshot, type FocusTimerSnapshot } from './timer_display';
import {
  advancePhases, pauseTimer, resetTimer, restoreClock, resumeTimer, setTimerDurations, setTimerMode, setTimerPlan, settle,
  startTimer, stopTimer, switchPhase, type FocusTimerPlan,
} from './timer_engine';
import {
  isRunningStatus, normalizeLedger, persistLedger, readLedger, SETTLE_INTERVAL_MS, TIMER_LEDGER_KEY,
  TIMER_LEDGER_UPDATED_EVENT, type FocusRunTarget, type FocusTimerMode, type FocusTimerOwner, type FocusTimerRecord,
} from './timer_ledger';

export interface FocusTimerActions {
  /** Starts a run on `target`, which every window then shows. */
  start(target?: FocusRunTarget | null): Promise<void>;
  pause(): Promise<void>;
  resume(): Promise<void>;
  stop(): Promise<void>;
  switchToRest(): Promise<void>;
  skipRest(): Promise<void>;
  beginRest(): Promise<void>;
  beginNextFocus(): Promise<void>;
  setMode(mode: FocusTimerMode): void;
  setDurations(focusMinutes: number, restMinutes: number): void;
  setPlan(plan: FocusTimerPlan): void;
  reset(): void;
}

export interface SharedFocusTimerOptions {
  focusMinutes?: number;
  restMinutes?: number;
  owner?: FocusTimerOwner;
  bridge?: Bridge;
  clock?: FocusClock;
  wallNow?: () => number;
  /** Where the window's storage and focus events arrive; null for none. */
  events?: EventTarget | null;
  /** Whether the pomodoro clock counts up; by default the account's synced setting. */
  countUp?: () => boolean;
  /** Whose visibility slows the tick while hidden; null for always shown. */
  page?: (EventTarget & { visibilityState: DocumentVisibilityState }) | null;
}

/**
 * A hidden window shows no clock: it ticks only at the second's turn, enough to write a phase end
 * when no shown window holds the timer, and ticks at once when shown again.
 */
export const HIDDEN_TICK_MS = 1_000;

export interface SharedFocusTimerView {
  record: FocusTimerRecord;
  snapshot: FocusTimerSnapshot;
}

type Operation = (record: FocusTimerRecord, clock: CommitClock) => FocusTimerRecord;

export class SharedFocusTimer {
  readonly actions: FocusTimerActions;
  private record: FocusTimerRecord;
  private time: number;
  private ready: boolean;
  private mounted = false;
  private focusMinutes: number;
  private restMinutes: number;
  private owner: FocusTimerOwner;
  private nextTick: ReturnType<typeof setTimeout> | null = null;
  private view: SharedFocusTimerView | null = null;
  private readonly listeners = new Set<() => void>();
  private readonly cleanups: (() => void)[] = [];
  private readonly bridge: Bridge;
  private readonly clock: FocusClock;
  private readonly wallNow: () => number;
  private readonly events: EventTarget | null;
  private readonly countUp: () => boolean;
  private readonly page: (EventTarget & { visibilityState: DocumentVisibilityState }) | null;

  constructor(options: SharedFocusTimerOptions = {}) {
    this.focusMinutes = options.focusMinutes ?? 25;
    this.restMinutes = options.restMinutes ?? 5;
    this.owner = options.owner ?? 'tray';
    this.bridge = options.bridge ?? pageBridge();
    this.clock = options.clock ?? pageFocusClock();
    this.wallNow = options.wallNow ?? (() => Date.now());
    this.events = options.events === undefined ? (typeof window === 'undefined' ? null : window) : options.events;
    this.page = options.page === undefined ? (typeof document === 'undefined' ? null : document) : options.page;
    this.countUp =
      options.countUp ??
      (() =>
        isPomodoroCountUp({
          storage: this.bridge.storage,
          dispatch: () => undefined,
          listen: () => () => undefined,
          now: this.wallNow,
        }));
    this.record = readLedger(this.focusMinutes, this.restMinutes, this.bridge.storage);
    this.time = this.clock.now();
    this.ready = !this.bridge.desktop;
    const timed = (operation: Operation) => () => this.act(operation, true);
    const atOnce = (operation: Operation) => {
      void this.act(operation, false);
    };
    this.actions = {
      start: (target = null) => this.act((r, c) => startTimer(r, c.now, c.wallNow, this.owner, target), true),
      pause: timed((r, c) => pauseTimer(r, c.now, c.wallNow)),
      resume: timed((r, c) => resumeTimer(r, c.now)),
      stop: timed((r, c) => stopTimer(r, c.now, c.wallNow)),
      switchToRest: timed((r, c) => switchPhase(r, 'focus', c.now, c.wallNow)),
      skipRest: timed((r, c) => switchPhase(r, 'rest', c.now, c.wallNow)),
      beginRest: timed((r, c) => (r.status === 'awaiting_rest' ? switchPhase(r, 'focus', c.now, c.wallNow) : r)),
      beginNextFocus: timed((r, c) => (r.status === 'awaiting_focus' ? switchPhase(r, 'rest', c.now, c.wallNow) : r)),
      setMode: (mode) => atOnce((r) => setTimerMode(r, mode)),
      setDurations: (focus, rest) => atOnce((r) => setTimerDurations(r, focus, rest)),
      setPlan: (plan) => atOnce((r) => setTimerPlan(r, plan)),
      reset: () => atOnce((r) => resetTimer(r)),
    };
  }

  /** The durations that seed a record when none is stored, and the owner `start` writes. */
  configure(focusMinutes: number, restMinutes: number, owner: FocusTimerOwner): void {
    this.focusMinutes = focusMinutes;
    this.restMinutes = restMinutes;
    this.owner = owner;
  }

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  getView = (): SharedFocusTimerView => {
    if (!this.view) {
      this.view = {
        record: this.record,
        snapshot: this.snapshot(),
      };
    }
    return this.view;
  };

  mount(): void {
    if (this.mounted) return;
    this.mounted = true;
    const reread = () => {
      void this.clock.refresh().then(() => {
        if (this.mounted) this.adopt(readLedger(this.focusMinutes, this.restMinutes, this.bridge.storage));
      });
    };
    if (this.events) {
      // A changed synced setting (here or in another window) may turn the clock's direction.
      const settingsChanged = () => this.changed();
      const onStorage = (event: Event) => {
        const key = (event as StorageEvent).key;
        if (key === TIMER_LEDGER_KEY) reread();
        else if (key === SYNCED_SETTINGS_KEY) settingsChanged();
      };
      this.events.addEventListener('storage', onStorage);
      this.events.addEventListener('focus', reread);
      this.events.addEventListener(SYNCED_SETTINGS_EVENT, settingsChanged);
      this.cleanups.push(() => {
        this.events?.removeEventListener('storage', onStorage);
        this.events?.removeEventListener('focus', reread);
        this.events?.removeEventListener(SYNCED_SETTINGS_EVENT, settingsChanged);
      });
    }
    if (this.page) {
      const page = this.page;
      const onVisibility = () => {
        this.stopTick();
        if (page.visibilityState === 'hidden') this.syncTick();
        else if (isRunningStatus(this.record.status)) this.tick();
      };
      page.addEventListener('visibilitychange', onVisibility);
      this.cleanups.push(() => page.removeEventListener('visibilitychange', onVisibility));
    }
    if (this.bridge.desktop) {
      this.listenShell(TIMER_LEDGER_UPDATED_EVENT, (payload) =>
        this.adopt(normalizeLedger(payload, this.focusMinutes, this.restMinutes)),
      );
      this.listenShell(TRAY_PANEL_SHOWN_EVENT, reread);
      void this.clock.refresh().then(() => {
        if (!this.mounted) return;
        this.ready = true;
        this.setTime(this.clock.now());
      });
    } else {
      this.ready = true;
    }
    this.syncTick();
    this.changed();
  }

  unmount(): void {
    this.mounted = false;
    for (const cleanup of this.cleanups.splice(0)) cleanup();
    this.stopTick();
  }

  private listenShell(event: string, handler: (payload: unknown) => void): void {
    let unlisten: (() => void) | null = null;
    let removed = false;
    this.cleanups.push(() => {
      removed = true;
      unlisten?.();
    });
    this.bridge.listen(event, handler).then(
      (off) => {
        // Registered after the window's view went away: remove at once.
        if (removed) off();
        else unlisten = off;
      },
      () => undefined,
    );
  }

  private readClock(): CommitClock {
    return { now: this.clock.now(), wallNow: this.wallNow(), clockId: this.clock.clockId() };
  }

  private changed(): void {
    this.view = null;
    for (const listener of [...this.listeners]) listener();
  }

  private setRecord(record: FocusTimerRecord, previous: FocusTimerRecord = this.record): void {
    const restarted = record.runStartedAt !== previous.runStartedAt || record.status !== previous.status;
    this.record = record;
    // A new run start moves the instants at which the shown second turns.
    if (restarted) this.stopTick();
    this.syncTick();
    this.changed();
  }

  private write(record: FocusTimerRecord): void {
    const previous = this.record;
    // Held before it is sent: a transport that echoes the event at once finds it already held.
    this.record = record;
    persistLedger(record, this.bridge);
    this.setRecord(record, previous);
  }

  private adopt(candidate: FocusTimerRecord | null): boolean {
    if (!shouldAdoptLedger(candidate, this.record)) return false;
    this.record = candidate as FocusTimerRecord;
    this.stopTick();
    this.setTime(this.clock.now());
    return true;
  }

  private async act(operation: Operation, timed: boolean): Promise<void> {
    if (timed) await this.clock.refresh();
    const clock = this.readClock();
    if (timed) this.time = clock.now;
    const next = commitLedger(this.record, operation, clock);
    if (next !== this.record) this.write(next);
    else if (timed) this.changed();
  }

  /** A new focus time: phase ends and the periodic settle are written by whichever window sees them. */
  private setTime(now: number): void {
    this.time = now;
    if (this.ready) {
      // Judged on the record as the commit will see it: re-based on this boot's clock.
      const wallNow = this.wallNow();
      const held = restoreClock(this.record, now, wallNow, this.clock.clockId());
      if (advancePhases(held, now, wallNow) !== held) {
        this.commitPeriodic((r, c) => advancePhases(r, c.now, c.wallNow), now);
      } else if (
        isRunningStatus(held.status) &&
        held.runStartedAt !== null &&
        now - held.runStartedAt >= SETTLE_INTERVAL_MS
      ) {
        this.commitPeriodic((r, c) => ({ ...settle(r, c.now), runStartedAt: c.now }), now);
      }
    }
    this.syncTick();
    const shown = this.view;
    if (shown && shown.record === this.record && showsSame(shown.snapshot, this.snapshot())) return;
    this.changed();
  }

  private snapshot(): FocusTimerSnapshot {
    return timerSnapshot(this.record, this.ready ? this.time : null, this.countUp());
  }

  /**
   * A write nobody asked for must never overwrite what a user did in another window: the stored
   * record is read first and taken over instead when it is newer than the one held.
   */
  private commitPeriodic(operation: Operation, now: number): void {
    const held = this.record;
    const next = commitLedger(held, operation, { ...this.readClock(), now });
    if (next === held) return;
    const stored = readLedger(this.focusMinutes, this.restMinutes, this.bridge.storage);
    if (shouldAdoptLedger(stored, held)) {
      this.record = stored;
      return;
    }
    this.record = next;
    persistLedger(next, this.bridge);
  }

  /** While running, one tick is always scheduled, at the next quarter second of the shown clock. */
  private syncTick(): void {
    if (this.mounted && isRunningStatus(this.record.status)) {
      if (this.nextTick === null) {
        const period = this.page?.visibilityState === 'hidden' ? HIDDEN_TICK_MS : undefined;
        this.nextTick = setTimeout(() => {
          this.nextTick = null;
          this.tick();
        }, msToNextTick(this.record, this.clock.now(), period));
      }
    } else {
      this.stopTick();
    }
  }

  private stopTick(): void {
    if (this.nextTick !== null) clearTimeout(this.nextTick);
    this.nextTick = null;
  }

  private tick(): void {
    void this.clock.refresh().then(() => {
      if (this.mounted) this.setTime(this.clock.now());
    });
  }
}
