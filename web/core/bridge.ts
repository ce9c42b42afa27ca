// The page's only door to the desktop host: wraps the injected `window.__KAVRO_IPC__`
// and offers the browser fallbacks (fetch, local storage, the lock service, a broadcast
// channel for app-wide events) when it is absent. One bridge per page; tests build their own.
import type { IpcArgs, IpcCommand, IpcResult } from './ipc_commands';

/** The frozen object the host injects at document start. */
export interface KavroIpc {
  readonly label: string;
  invoke(command: string, args?: object): Promise<unknown>;
  /** Hosts that take the arguments as JSON text the page wrote itself (an object, as `invoke` sends it). */
  invokeText?(command: string, argsText: string): Promise<unknown>;
  listen(event: string, handler: (payload: unknown, event: string) => void): Promise<() => void>;
  emit(event: string, payload?: unknown): unknown;
}

/** An exclusive named lock (the browser's lock service, or a stand-in). */
export interface LockService {
  request<T>(name: string, task: () => Promise<T>): Promise<T>;
}

export interface Bridge {
  /** True inside the desktop host. */
  readonly desktop: boolean;
  readonly label: string;
  /**
   * `argsText`, when given, returns exactly `JSON.stringify(args)`, written more cheaply than
   * that (large store records from kept pieces); hosts that take text get it instead of `args`.
   */
  invoke<K extends IpcCommand>(command: K, args: IpcArgs<K>, argsText?: () => string): Promise<IpcResult<K>>;
  /** App-wide event: every window of the app, the sender included. */
  listen(event: string, handler: (payload: unknown) => void): Promise<() => void>;
  emit(event: string, payload?: unknown): Promise<void>;
  /** A window event of this page only. */
  dispatchPageEvent(name: string, detail: unknown): void;
  fetch(input: string, init?: RequestInit): Promise<Response>;
  readonly storage: Storage | null;
  readonly locks: LockService | null;
}

export const BROWSER_EVENT_CHANNEL = 'kavro-app-events';

type PageGlobals = {
  __KAVRO_IPC__?: KavroIpc;
  localStorage?: Storage;
  navigator?: { locks?: { request: (name: string, cb: () => Promise<unknown>) => Promise<unknown> } };
  fetch?: typeof fetch;
  dispatchEvent?: (event: Event) => boolean;
  BroadcastChannel?: typeof BroadcastChannel;
  CustomEvent?: typeof CustomEvent;
};

function browserLocks(globals: PageGlobals): LockService | null {
  const locks = globals.navigator?.locks;
  if (!locks || typeof locks.request !== 'function') return null;
  return {
    request: <T>(name: string, task: () => Promise<T>) =>
      locks.request(name, () => task()) as Promise<T>,
  };
}

function safeStorage(globals: PageGlobals): Storage | null {
  try {
    return globals.localStorage ?? null;
  } catch {
    // Access to storage can throw (privacy settings); the page then runs without it.
    return null;
  }
}

function pageEventDispatcher(globals: PageGlobals) {
  return (name: string, detail: unknown) => {
    const Ctor = globals.CustomEvent ?? (typeof CustomEvent === 'undefined' ? undefined : CustomEvent);
    if (!Ctor || !globals.dispatchEvent) return;
    globals.dispatchEvent(new Ctor(name, { detail }));
  };
}

function boundFetch(globals: PageGlobals) {
  return (input: string, init?: RequestInit) => {
    const f = globals.fetch;
    if (!f) return Promise.reject(new TypeError('fetch is not available'));
    return f.call(globals, input, init);
  };
}

/** Wraps the host's IPC object. */
export function desktopBridge(ipc: KavroIpc, globals: PageGlobals = {}): Bridge {
  return {
    desktop: true,
    label: ipc.label,
    invoke: (command, args, argsText) =>
      (argsText && typeof ipc.invokeText === 'function'
        ? ipc.invokeText(command, argsText())
        : ipc.invoke(command, args)) as Promise<never>,
    listen: (event, handler) => ipc.listen(event, (payload) => handler(payload)),
    emit: async (event, payload) => {
      await ipc.emit(event, payload);
    },
    dispatchPageEvent: pageEventDispatcher(globals),
    fetch: boundFetch(globals),
    storage: safeStorage(globals),
    locks: browserLocks(globals),
  };
}

/** Browser form: no commands; events travel over a broadcast channel and reach the sender too. */
export function browserBridge(globals: PageGlobals): Bridge {
  const local = new Map<string, Set<(payload: unknown) => void>>();
  const Channel = globals.BroadcastChannel;
  const channel = Channel ? new Channel(BROWSER_EVENT_CHANNEL) : null;
  const deliver = (event: string, payload: unknown) => {
    for (const handler of [...(local.get(event) ?? [])]) handler(payload);
  };
  channel?.addEventListener('message', (message: MessageEvent) => {
    const data = message.data as { event?: unknown; payload?: unknown } | null;
    if (data && typeof data.event === 'string') deliver(data.event, data.payload);
  });
  return {
    desktop: false,
    label: 'main',
    invoke: (command) =>
      Promise.reject(`Command ${command} not found`) as Promise<never>,
    listen: async (event, handler) => {
      const set = local.get(event) ?? new Set();
      set.add(handler);
      local.set(event, set);
      return () => {
        set.delete(handler);
      };
    },
    emit: async (event, payload) => {
      channel?.postMessage({ event, payload });
      deliver(event, payload);
    },
    dispatchPageEvent: pageEventDispatcher(globals),
    fetch: boundFetch(globals),
    storage: safeStorage(globals),
    locks: browserLocks(globals),
  };
}

/** Chooses the form: inside the host exactly when `__KAVRO_IPC__` exists. */
export function createBridge(globals: PageGlobals): Bridge {
  const ipc = globals.__KAVRO_IPC__;
  return ipc ? desktopBridge(ipc, globals) : browserBridge(globals);
}

let pageBridgeInstance: Bridge | null = null;

/** The bridge of this page, built on first use from `window`. */
export function pageBridge(): Bridge {
  if (!pageBridgeInstance) {
    pageBridgeInstance = createBridge(typeof window === 'undefined' ? {} : (window as unknown as PageGlobals));
  }
  return pageBridgeInstance;
}

/** Tests and start-up may install their own bridge; `null` rebuilds from `window` on next use. */
export function setPageBridge(bridge: Bridge | null): void {
  pageBridgeInstance = bridge;
}
