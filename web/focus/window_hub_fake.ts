// Test double of several windows of one app: one shared local storage (with storage events to
// the other windows), app-wide events that reach every window (held back until `flush` when
// `hold` is set, as the host delivers them later than the write), and the host's continuous
// clock on the (fake) wall clock. Each window gets its own bridge, clock and event target.
import { createFakeBridge, MemoryStorage, type FakeBridge } from '../core/bridge_fake';
import { FocusClock } from './focus_clock';

export interface FakeWindow {
  label: string;
  bridge: FakeBridge;
  clock: FocusClock;
  events: EventTarget;
}

export interface WindowHub {
  storage: Storage;
  windows: FakeWindow[];
  /** While true, app-wide and storage events wait until `flush`. */
  hold: boolean;
  queue: { event: string; payload: unknown }[];
  open(label: string): FakeWindow;
  flush(): void;
  bootId: string;
  /** Wall time at which the host's continuous clock read 0. */
  bootWall: number;
}

class SharedStorage extends MemoryStorage {
  constructor(private readonly onWrite: (key: string, value: string | null) => void) {
    super();
  }
  override setItem(key: string, value: string) {
    super.setItem(key, value);
    this.onWrite(key, String(value));
  }
  override removeItem(key: string) {
    super.removeItem(key);
    this.onWrite(key, null);
  }
}

export function createWindowHub(options: { bootId?: string; bootWall?: number } = {}): WindowHub {
  const listeners = new Map<FakeWindow, Map<string, Set<(payload: unknown) => void>>>();
  let writer: FakeWindow | null = null;
  const hub: WindowHub = {
    storage: null as unknown as Storage,
    windows: [],
    hold: false,
    queue: [],
    bootId: options.bootId ?? 'linux-boot-a',
    bootWall: options.bootWall ?? Date.now() - 3_600_000,
    open,
    flush,
  };
  const heldStorageEvents: (() => void)[] = [];
  hub.storage = new SharedStorage((key, newValue) => {
    // A storage event reaches every window but the one that wrote.
    const from = writer;
    const send = () => {
      for (const w of hub.windows) {
        if (w === from) continue;
        w.events.dispatchEvent(Object.assign(new Event('storage'), { key, newValue }));
      }
    };
    if (hub.hold) heldStorageEvents.push(send);
    else send();
  });

  function deliver(event: string, payload: unknown) {
    for (const w of hub.windows) {
      for (const handler of [...(listeners.get(w)?.get(event) ?? [])]) handler(structuredClone(payload));
    }
  }

  function flush() {
    for (const send of heldStorageEvents.splice(0)) send();
    for (const { event, payload } of hub.queue.splice(0)) deliver(event, payload);
  }

  function open(label: string): FakeWindow {
    const own = new Map<string, Set<(payload: unknown) => void>>();
    const bridge = createFakeBridge({
      handlers: {
        focus_clock_read: () => ({ elapsedMillis: Date.now() - hub.bootWall, clockId: hub.bootId }),
        tray_set_title: () => null,
      },
    });
    const storage = new Proxy(hub.storage, {
      get(target, prop) {
        const value = Reflect.get(target, prop, target);
        if (typeof value !== 'function') return value;
        return (...args: unknown[]) => {
          writer = w;
          try {
            return value.apply(target, args);
          } finally {
            writer = null;
          }
        };
      },
    });
    const w: FakeWindow = {
      label,
      bridge: Object.assign(bridge, {
        label,
        storage,
        async listen(event: string, handler: (payload: unknown) => void) {
          const set = own.get(event) ?? new Set();
          set.add(handler);
          own.set(event, set);
          return () => set.delete(handler);
        },
        async emit(event: string, payload: unknown) {
          bridge.emitted.push({ event, payload });
          const copy = structuredClone(payload);
          if (hub.hold) hub.queue.push({ event, payload: copy });
          else deliver(event, copy);
        },
      }),
      clock: null as unknown as FocusClock,
      events: new EventTarget(),
    };
    w.clock = new FocusClock({ bridge: () => w.bridge, monotonicNow: () => Date.now() });
    listeners.set(w, own);
    hub.windows.push(w);
    return w;
  }

  return hub;
}
