// Test kit of the state store: a store on a fake host (store file) and a fake service, with its
// own window events, storage and online switch. Fresh per test. The main window's kit adds its
// action set (web/app/actions/actions_kit.ts).
import { AUTH_STORAGE_KEY, type AuthRecord } from './account';
import { AppStore, type FruitSync } from './app_store';
import { createFakeBridge, MemoryStorage } from './bridge_fake';
import { createHostStoreFake } from './host_store_fake';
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
}

export function storeKit(options: KitOptions = {}) {
  const host = createHostStoreFake();
  const service = createServiceFake();
  const storage = new MemoryStorage();
  const events = new EventTarget();
  const auth = options.auth === undefined ? AUTH : options.auth;
  if (auth) storage.setItem(AUTH_STORAGE_KEY, JSON.stringify(auth));
  if (options.snapshot) host.write(USER, { data: options.snapshot });
  const bridge = createFakeBridge({ handlers: { ...host.handlers, ...service.handlers }, storage });
  bridge.dispatchPageEvent = (name, detail) => {
    bridge.pageEvents.push({ name, detail });
    events.dispatchEvent(new CustomEvent(name, { detail }));
  };
  const net = { online: true };
  const store = new AppStore({ bridge, events, online: () => net.online, path: options.path ?? '/app/tasks', fruit: options.fruit, confirm: options.confirm });
  const outbox = () => host.read(USER).outbox;
  const stored = () => host.read(USER).data as SyncData | null;
  return { host, service, storage, events, bridge, net, store, outbox, stored };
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
