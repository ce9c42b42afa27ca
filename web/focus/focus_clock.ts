// The focus clock every window of the app shares: the host's continuous clock (it keeps counting
// through sleep and ignores wall-clock changes within a boot), mapped to wall time by one origin
// per boot that the first window stores and every later window reuses. One `FocusClock` per
// window; the functions below use this page's instance.
import { pageBridge, type Bridge } from '../core/bridge';

export const FOCUS_CLOCK_EPOCH_KEY = 'ziruvivuvu_focus_clock_epoch_v1';

/** Stored under `FOCUS_CLOCK_EPOCH_KEY`: the wall time of continuous-clock reading 0 in one boot. */
export interface FocusClockEpoch {
  clockId: string;
  origin: number;
}

export interface FocusClockOptions {
  bridge?: () => Bridge;
  wallNow?: () => number;
  /** The page's high-resolution monotonic timer. */
  monotonicNow?: () => number;
}

interface Sample {
  at: number;
  performanceAt: number;
}

function readEpoch(storage: Storage | null): FocusClockEpoch | null {
  try {
    const text = storage?.getItem(FOCUS_CLOCK_EPOCH_KEY);
    if (!text) return null;
    const value = JSON.parse(text) as Partial<FocusClockEpoch> | null;
    if (!value || typeof value !== 'object') return null;
    return value as FocusClockEpoch;
  } catch {
    return null;
  }
}

export class FocusClock {
  private sample: Sample | null = null;
  private bootId: string | null = null;
  private inFlight: Promise<void> | null = null;
  private readonly bridge: () => Bridge;
  private readonly wallNow: () => number;
  private readonly monotonicNow: () => number;

  constructor(options: FocusClockOptions = {}) {
    this.bridge = options.bridge ?? pageBridge;
    this.wallNow = options.wallNow ?? (() => Date.now());
    this.monotonicNow = options.monotonicNow ?? (() => performance.now());
  }

  /** Reads the host clock once; concurrent callers share the read in flight. */
  refresh(): Promise<void> {
    const bridge = this.bridge();
    if (!bridge.desktop) return Promise.resolve();
    if (this.inFlight) return this.inFlight;
    const read = (async () => {
      try {
        const reading = await bridge.invoke('focus_clock_read', {});
        const stored = readEpoch(bridge.storage);
        const epoch =
          stored && stored.clockId === reading.clockId && typeof stored.origin === 'number' && Number.isFinite(stored.origin)
            ? stored
            : { clockId: reading.clockId, origin: this.wallNow() - reading.elapsedMillis };
        try {
          bridge.storage?.setItem(FOCUS_CLOCK_EPOCH_KEY, JSON.stringify({ clockId: epoch.clockId, origin: epoch.origin }));
        } catch {
          // Another window stores the same epoch; this one still counts from its own copy.
        }
        this.bootId = reading.clockId;
        this.sample = { at: epoch.origin + reading.elapsedMillis, performanceAt: this.monotonicNow() };
      } catch {
        // Without a reading the last sample (or the wall clock) keeps the timer going.
      } finally {
        this.inFlight = null;
      }
    })();
    this.inFlight = read;
    return read;
  }

  now(): number {
    if (!this.sample) return this.wallNow();
    return this.sample.at + Math.max(0, this.monotonicNow() - this.sample.performanceAt);
  }

  clockId(): string | null {
    return this.bootId;
  }
}

let pageClock = new FocusClock();

/** This page's clock (tests install their own with `setPageFocusClock`). */
export function pageFocusClock(): FocusClock {
  return pageClock;
}

export function setPageFocusClock(clock: FocusClock | null): void {
  pageClock = clock ?? new FocusClock();
}

export function refreshFocusClock(): Promise<void> {
  return pageClock.refresh();
}

export function focusNow(): number {
  return pageClock.now();
}

export function focusClockId(): string | null {
  return pageClock.clockId();
}
