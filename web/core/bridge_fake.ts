// Test double of the bridge: commands answered by handlers typed with the same command map,
// an in-memory local storage and an in-memory lock service. Each call builds a fresh fake.
import type { Bridge, LockService } from './bridge';
import type { IpcArgs, IpcCommand, IpcHandlers, IpcResult } from './ipc_commands';

export class MemoryStorage implements Storage {
  private readonly map = new Map<string, string>();
  get length() {
    return this.map.size;
  }
  clear() {
    this.map.clear();
  }
  getItem(key: string) {
    return this.map.has(key) ? (this.map.get(key) as string) : null;
  }
  key(index: number) {
    return [...this.map.keys()][index] ?? null;
  }
  removeItem(key: string) {
    this.map.delete(key);
  }
  setItem(key: string, value: string) {
    this.map.set(key, String(value));
  }
}

/** Exclusive named locks: tasks of one name run one after another. */
export function memoryLocks(): LockService & { held: Set<string> } {
  const tails = new Map<string, Promise<unknown>>();
  const held = new Set<string>();
  return {
    held,
    request<T>(name: string, task: () => Promise<T>): Promise<T> {
      const previous = tails.get(name) ?? Promise.resolve();
      const run = previous.then(async () => {
        held.add(name);
        try {
          return await task();
        } finally {
          held.delete(name);
        }
      });
      tails.set(name, run.catch(() => undefined));
      return run;
    },
  };
}

export interface FakeBridge extends Bridge {
  calls: { command: IpcCommand; args: unknown }[];
  pageEvents: { name: string; detail: unknown }[];
  emitted: { event: string; payload: unknown }[];
  handlers: IpcHandlers;
}

export interface FakeBridgeOptions {
  desktop?: boolean;
  handlers?: IpcHandlers;
  storage?: Storage | null;
  locks?: LockService | null;
  fetch?: (input: string, init?: RequestInit) => Promise<Response>;
}

export function createFakeBridge(options: FakeBridgeOptions = {}): FakeBridge {
  const calls: FakeBridge['calls'] = [];
  const pageEvents: FakeBridge['pageEvents'] = [];
  const emitted: FakeBridge['emitted'] = [];
  const handlers: IpcHandlers = options.handlers ?? {};
  const listeners = new Map<string, Set<(payload: unknown) => void>>();
  return {
    desktop: options.desktop ?? true,
    label: 'main',
    calls,
    pageEvents,
    emitted,
    handlers,
    async invoke<K extends IpcCommand>(command: K, args: IpcArgs<K>): Promise<IpcResult<K>> {
      calls.push({ command, args: structuredClone(args) });
      const handler = handlers[command] as ((a: IpcArgs<K>) => IpcResult<K> | Promise<IpcResult<K>>) | undefined;
      if (!handler) throw `Command ${command} not found`;
      // The host answers with JSON: hand back a copy so callers never share objects with it.
      const result = await handler(structuredClone(args));
      return result === undefined ? result : structuredClone(result);
    },
    async listen(event, handler) {
      const set = listeners.get(event) ?? new Set();
      set.add(handler);
      listeners.set(event, set);
      return () => set.delete(handler);
    },
    async emit(event, payload) {
      emitted.push({ event, payload });
      for (const handler of listeners.get(event) ?? []) handler(payload);
    },
    dispatchPageEvent(name, detail) {
      pageEvents.push({ name, detail });
    },
    fetch: options.fetch ?? (() => Promise.reject(new TypeError('Failed to fetch'))),
    storage: options.storage === undefined ? new MemoryStorage() : options.storage,
    locks: options.locks === undefined ? (options.desktop === false ? memoryLocks() : null) : options.locks,
  };
}
