// The presence loop behind `FocusGroupSync`: while the user is a member of any room it reports the
// focus timer to the service (a beat every 8 s while the timer is active, a full beat with an
// outbox flush at most once a minute), and re-checks membership otherwise. Runs are sequential;
// every failure is swallowed. Timers are the page's (fake timers in tests).
import { MEMBERSHIP_EVENT } from './room_helpers';
import { roomMethods, type RoomApi } from './room_rpc';
import type { FocusGroupPresence } from './room_types';

export const ACTIVE = new Set(['focusing', 'paused', 'resting', 'resting_paused', 'awaiting_rest', 'awaiting_focus']);
const PAUSED = new Set(['paused', 'resting_paused', 'awaiting_rest', 'awaiting_focus']);
const RESTING = new Set(['resting', 'resting_paused', 'awaiting_focus']);
export const MAX_ACCUMULATED_MS = 18_000_000;

export const UNKNOWN_DELAY_MS = 30_000;
export const ACTIVE_MEMBER_DELAY_MS = 8_000;
export const IDLE_MEMBER_DELAY_MS = 60_000;
export const NON_MEMBER_DELAY_MS = 300_000;
export const FULL_BEAT_MS = 60_000;

/** What the loop reads of the main window's shared timer. */
export interface PresenceTimer {
  status: string;
  totalFocusTime: number;
}

export function heartbeat(timer: PresenceTimer, now: number, syncedThrough?: number): FocusGroupPresence {
  const presence: FocusGroupPresence = {
    session: ACTIVE.has(timer.status)
      ? {
          status: PAUSED.has(timer.status) ? 'paused' : 'running',
          phase: RESTING.has(timer.status) ? 'rest' : 'focus',
          studyMode: false,
          accumulatedMs: Math.min(MAX_ACCUMULATED_MS, Math.max(0, Math.round(Number(timer.totalFocusTime) || 0)) * 1000),
          totalFocusMs: 0,
          segmentStartedAt: now,
          durationMs: null,
        }
      : null,
  };
  if (syncedThrough !== undefined) presence.syncedThrough = syncedThrough;
  return presence;
}

export interface PresenceLoopOptions {
  api: RoomApi;
  token: string;
  readTimer: () => PresenceTimer;
  /** The empty upload that flushes the outbox. */
  flushOutbox: () => Promise<unknown>;
  now?: () => number;
  events?: EventTarget;
}

export interface PresenceLoop {
  stop(): void;
  /** The shared timer's status changed: members report it at once. */
  timerStatusChanged(): void;
  /** Read-only view for tests and diagnostics. */
  readonly membership: boolean | null;
}

export function startPresenceLoop(options: PresenceLoopOptions): PresenceLoop {
  const { api, token, readTimer, flushOutbox } = options;
  const now = options.now ?? Date.now;
  const events = options.events ?? window;
  let member: boolean | null = null;
  let lastFullBeat: number | null = null;
  let handle: ReturnType<typeof setTimeout> | null = null;
  let stopped = false;
  let running = false;
  let recheck = false;

  const sync = (presence: FocusGroupPresence) => roomMethods.sync(api, token, presence).catch(() => undefined);

  async function run(): Promise<void> {
    try {
      if (member === null) {
        try {
          const joined = await roomMethods.listJoined(api, token);
          member = Array.isArray(joined?.groups) && joined.groups.length > 0;
        } catch {
          member = null;
        }
      }
      if (stopped || !member) return;
      if (lastFullBeat === null || now() - lastFullBeat >= FULL_BEAT_MS) {
        const through = now();
        let flushed = false;
        try {
          await flushOutbox();
          flushed = true;
        } catch {
          // The beat still goes out, only without the synced mark.
        }
        if (stopped) return;
        await sync(heartbeat(readTimer(), now(), flushed ? through : undefined));
        lastFullBeat = through;
      } else {
        await sync(heartbeat(readTimer(), now()));
      }
    } catch {
      // The loop never reports errors.
    }
  }

  function delay(): number {
    if (member === null) return UNKNOWN_DELAY_MS;
    if (!member) return NON_MEMBER_DELAY_MS;
    return ACTIVE.has(readTimer().status) ? ACTIVE_MEMBER_DELAY_MS : IDLE_MEMBER_DELAY_MS;
  }

  function schedule(): void {
    if (stopped) return;
    const soon = recheck;
    recheck = false;
    handle = setTimeout(() => {
      handle = null;
      if (member === false) member = null; // non-members are re-checked every 5 minutes
      void cycle();
    }, soon ? 0 : delay());
  }

  async function cycle(): Promise<void> {
    running = true;
    await run();
    running = false;
    schedule();
  }

  // A room was joined, left or changed: membership is checked again now rather than after the
  // pending wait (up to 5 minutes for a non-member), so a new member's timer is reported at once.
  const onMembership = () => {
    member = null;
    if (stopped) return;
    if (running) {
      recheck = true;
      return;
    }
    if (handle !== null) clearTimeout(handle);
    handle = null;
    void cycle();
  };
  events.addEventListener(MEMBERSHIP_EVENT, onMembership);
  void cycle();

  return {
    stop() {
      stopped = true;
      if (handle !== null) clearTimeout(handle);
      handle = null;
      events.removeEventListener(MEMBERSHIP_EVENT, onMembership);
    },
    timerStatusChanged() {
      if (!stopped && member) void sync(heartbeat(readTimer(), now()));
    },
    get membership() {
      return member;
    },
  };
}
