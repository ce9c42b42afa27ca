// Test entry for the browser-route end-to-end suite: exposes the web core's sync steps to
// Playwright as `window.kavroE2E`. The sign-in screens come later; this page signs in through
// the API client and keeps the result as the page's AuthRecord, as the app does.
import { readAuthRecord, userStorageId, writeAuthRecord } from '../../../web/core/account';
import { ApiError, KavroApi } from '../../../web/core/api_client';
import { createBridge, type Bridge } from '../../../web/core/bridge';
import { LocalStore } from '../../../web/core/local_store';
import { SyncCoordinator, type DownloadFailure } from '../../../web/core/sync_coordinator';
import type { SyncData } from '../../../web/core/sync_data';
import { lifeRecordRows } from './life_rows';
import { markGuidesSeen } from './guides_seen';

const requests: string[] = [];
const base = createBridge(window as never);
const bridge: Bridge = {
  ...base,
  fetch: (input, init) => {
    const url = new URL(input);
    requests.push(`${init?.method ?? 'GET'} ${url.pathname}${url.search}`);
    return base.fetch(input, init);
  },
};
const store = new LocalStore(bridge);
const coordinator = new SyncCoordinator(store, bridge.locks);

interface Outcome {
  ok: boolean;
  error?: { message: string; status: number | null };
  failures?: string[];
}

function describe(error: unknown): Outcome['error'] {
  return { message: error instanceof Error ? error.message : String(error), status: error instanceof ApiError ? error.status : null };
}

function session(apiBase: string) {
  const auth = readAuthRecord(bridge.storage);
  if (!auth) throw new Error('未登录');
  return { api: new KavroApi(apiBase, bridge), token: auth.token, userId: userStorageId(auth.user) };
}

const stopsRun = (e: unknown) => e instanceof ApiError && e.status === 401;

const kavroE2E = {
  requests: () => [...requests],
  async signIn(apiBase: string, email: string, code: string): Promise<string> {
    const reply = (await new KavroApi(apiBase, bridge).emailLogin(email, code)) as { token: string; user: Record<string, unknown> };
    writeAuthRecord(bridge.storage, { token: reply.token, user: reply.user });
    markGuidesSeen(bridge.storage, reply.user);
    return userStorageId(reply.user);
  },
  setToken(token: string) {
    const auth = readAuthRecord(bridge.storage);
    if (auth) writeAuthRecord(bridge.storage, { ...auth, token });
  },
  async stage(partial: Partial<SyncData>): Promise<void> {
    const auth = readAuthRecord(bridge.storage);
    if (!auth) throw new Error('未登录');
    await coordinator.stage(userStorageId(auth.user), partial);
  },
  async flush(apiBase: string): Promise<Outcome> {
    const { api, token, userId } = session(apiBase);
    try {
      await coordinator.run(() => coordinator.flush(api, token, userId, () => true));
      return { ok: true };
    } catch (error) {
      return { ok: false, error: describe(error) };
    }
  },
  /** One sync run: flush (a failure other than 401 is noted and the run goes on), then download. */
  async sync(apiBase: string, full = false): Promise<Outcome> {
    const { api, token, userId } = session(apiBase);
    try {
      return await coordinator.run(async () => {
        let flushError: unknown = null;
        try {
          await coordinator.flush(api, token, userId, () => true);
        } catch (error) {
          if (stopsRun(error)) throw error;
          flushError = error;
        }
        const failures: DownloadFailure[] = await coordinator.download(api, token, userId, full, () => true);
        const names = [...(flushError ? ['上传队列'] : []), ...failures.map((f) => f.domain)];
        return { ok: names.length === 0, failures: names, ...(flushError ? { error: describe(flushError) } : {}) };
      });
    } catch (error) {
      return { ok: false, error: describe(error) };
    }
  },
  /** Merges a data set into the account's store (bench seeding). */
  async saveSnapshot(data: SyncData): Promise<void> {
    const auth = readAuthRecord(bridge.storage);
    if (!auth) throw new Error('未登录');
    await store.saveSnapshot(userStorageId(auth.user), data);
  },
  /** Stages rows and answers how long it took in the page, in ms. */
  async stageTimed(partial: Partial<SyncData>): Promise<number> {
    const started = performance.now();
    await kavroE2E.stage(partial);
    return performance.now() - started;
  },
  lifeRecordRows,
  async outbox() {
    const auth = readAuthRecord(bridge.storage);
    return auth ? store.loadOutbox(userStorageId(auth.user)) : [];
  },
  async snapshot() {
    const auth = readAuthRecord(bridge.storage);
    return auth ? store.loadSnapshot(userStorageId(auth.user)) : null;
  },
};

(window as unknown as { kavroE2E: typeof kavroE2E }).kavroE2E = kavroE2E;
