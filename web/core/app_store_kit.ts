// Test kit of the state store: a store on a fake host (store file) and a fake service, with its
// own window events, storage and online switch. Fresh per test. The main window's kit adds its
// action set (web/app/actions/actions_kit.ts).
import { AUTH_STORAGE_KEY, type AuthRecord } from './account';
import { AppStore, type FruitSync } from './app_store';
import { createFakeBridge, MemoryStorage } from './bridge_fake';
import { createHostStoreFake } from './host_store_fake';
import type { LocalStoreFile } from './ipc_commands';
import { LocalStore, SYNC_STATE_PREFIX } from './local_store';
import { STORE_VERSION } from './outbox';
import { createServiceFake } from './service_fake';
import type { ConfirmAsk } from './sign_in';
import { rowsOf, type SyncData, type SyncRow } from './sync_data';

export const USER = 'u1';
export const AUTH: AuthRecord = { token: 'token-1', user: { id: USER, email: 'a@kavro.test' } };

export interface KitOptions {
  auth?: AuthRecord | null;
  snapshot?: SyncData | null;
  path?: string;
  fruit?: FruitSync;
  confirm?: ConfirmAsk;
  /** The browser form: the record in local storage, the service through fetch. */
  browser?: boolean;
}

/**
 * The frames of a browser page, for the writes that wait for one. A frame comes as soon as it
 * is asked for (in a microtask: no timer, fake or real), except between `hold` and `release`.
 */
export function pagePaints() {
  const waiting: (() => void)[] = [];
  let held = false;
  return {
    afterPaint(run: () => void) {
      if (held) waiting.push(run);
      else queueMicrotask(run);
    },
    hold() {
      held = true;
    },
    get waiting() {
      return waiting.length;
    },
    release() {
      held = false;
      for (const run of waiting.splice(0)) run();
    },
  };
}

export function storeKit(options: KitOptions = {}) {
  const host = createHostStoreFake();
  const service = createServiceFake();
  const storage = new MemoryStorage();
  const events = new EventTarget();
  const page = { hidden: false };
  const paints = pagePaints();
  const browser = options.browser === true;
  const auth = options.auth === undefined ? AUTH : options.auth;
  if (auth) storage.setItem(AUTH_STORAGE_KEY, JSON.stringify(auth));
  if (options.snapshot && browser) {
    storage.setItem(SYNC_STATE_PREFIX + USER, JSON.stringify({ version: STORE_VERSION, revision: 0, data: options.snapshot, outbox: [], cursors: {} }));
  } else if (options.snapshot) {
    host.write(USER, { data: options.snapshot });
  }
  const bridge = browser
    ? createFakeBridge({ desktop: false, storage, fetch: service.fetch })
    : createFakeBridge({ handlers: { ...host.handlers, ...service.handlers }, storage });
  bridge.dispatchPageEvent = (name, detail) => {
    bridge.pageEvents.push({ name, detail });
    events.dispatchEvent(new CustomEvent(name, { detail }));
  };
  const net = { online: true };
  const store = new AppStore({
    bridge,
    localStore: new LocalStore(bridge, { afterPaint: paints.afterPaint }),
    events,
    online: () => net.online,
    hidden: () => page.hidden,
    path: options.path ?? '/app/tasks',
    fruit: options.fruit,
    confirm: options.confirm,
  });
  const record = (): LocalStoreFile => (browser ? JSON.parse(storage.getItem(SYNC_STATE_PREFIX + USER) ?? 'null') : host.read(USER)) ?? { outbox: [], data: null };
  const outbox = () => record().outbox;
  const stored = () => record().data as SyncData | null;
  return { host, service, storage, events, page, paints, bridge, net, store, outbox, stored };
}

/** Starts the kit's store and waits until it has finished loading the store file. */
export async function startKit<K extends { store: AppStore }>(kit: K): Promise<K> {
  kit.store.start();
  await kit.store.settled();
  return kit;
}

/** A kit whose store has started and finished loading the store file. */
export const startedKit = (options: KitOptions = {}) => startKit(storeKit(options));

/** A form's data as an action gets it; a list gives a field several values. */
export function formData(fields: Record<string, string | readonly string[]>) {
  const f = new FormData();
  for (const [k, v] of Object.entries(fields)) for (const value of typeof v === 'string' ? [v] : v) f.append(k, value);
  return f;
}

/** The row `id` of the collection `key`. */
export const rowById = (data: SyncData, key: string, id: string): SyncRow | undefined => rowsOf(data, key as never).find((row) => row.id === id);
