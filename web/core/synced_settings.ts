// Per-user settings kept by the service across devices, cached in local storage. The newest
// `updatedAt` wins; a tie goes to the service. Cache failures are ignored, the event still goes out.
import type { KavroApi } from './api_client';
import { pageBridge } from './bridge';

export const SYNCED_SETTINGS_KEY = 'ziruvivuvu.synced-settings';
export const SYNCED_SETTINGS_EVENT = 'ziruvivuvu-synced-settings';
export const POMODORO_COUNT_UP_KEY = 'pomodoroCountUp';

export interface SyncedSetting {
  key: string;
  value: string;
  updatedAt: number;
}

type Cache = Record<string, { value: string; updatedAt: number }>;

export interface SyncedSettingsEnv {
  storage: Storage | null;
  dispatch: (name: string) => void;
  listen: (name: string, handler: () => void) => () => void;
  now: () => number;
}

function pageEnv(): SyncedSettingsEnv {
  return {
    storage: pageBridge().storage,
    dispatch: (name) => pageBridge().dispatchPageEvent(name, null),
    listen: (name, handler) => {
      if (typeof window === 'undefined') return () => undefined;
      window.addEventListener(name, handler);
      return () => window.removeEventListener(name, handler);
    },
    now: Date.now,
  };
}

function readCache(storage: Storage | null): Cache {
  try {
    const parsed: unknown = JSON.parse(storage?.getItem(SYNCED_SETTINGS_KEY) ?? 'null');
    return parsed && typeof parsed === 'object' && !Array.isArray(parsed) ? (parsed as Cache) : {};
  } catch {
    return {};
  }
}

function writeCache(env: SyncedSettingsEnv, cache: Cache): void {
  try {
    env.storage?.setItem(SYNCED_SETTINGS_KEY, JSON.stringify(cache));
  } catch {
    // The service still has it; the event below tells the screens anyway.
  }
  env.dispatch(SYNCED_SETTINGS_EVENT);
}

export function syncedSetting(key: string, env: SyncedSettingsEnv = pageEnv()): string | null {
  const entry = readCache(env.storage)[key];
  return entry && typeof entry.value === 'string' ? entry.value : null;
}

export function onSyncedSettingsChange(listener: () => void, env: SyncedSettingsEnv = pageEnv()): () => void {
  return env.listen(SYNCED_SETTINGS_EVENT, listener);
}

export function isPomodoroCountUp(env: SyncedSettingsEnv = pageEnv()): boolean {
  return syncedSetting(POMODORO_COUNT_UP_KEY, env) === 'true';
}

const stamp = (value: unknown) => {
  const n = Number(value);
  return Number.isFinite(n) ? n : 0;
};

export async function refreshSyncedSettings(api: KavroApi, token: string, env: SyncedSettingsEnv = pageEnv()): Promise<void> {
  const reply = await api.request('api/settings', { token });
  const list = Array.isArray(reply) ? reply : [];
  const cache = readCache(env.storage);
  for (const item of list as Partial<SyncedSetting>[]) {
    if (!item || typeof item.key !== 'string' || typeof item.value !== 'string') continue;
    const cached = cache[item.key];
    const at = stamp(item.updatedAt);
    if (!cached || at >= stamp(cached.updatedAt)) cache[item.key] = { value: item.value, updatedAt: at };
  }
  writeCache(env, cache);
}

/** Cached at once; the service write may fail, and the caller reports it. */
export async function saveSyncedSetting(
  api: KavroApi,
  token: string,
  key: string,
  value: string,
  env: SyncedSettingsEnv = pageEnv(),
): Promise<void> {
  const updatedAt = env.now();
  writeCache(env, { ...readCache(env.storage), [key]: { value, updatedAt } });
  await api.request('api/settings/sync', { method: 'POST', token, body: { key, value, updatedAt } });
}
