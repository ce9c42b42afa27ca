// `LocalStore`: one `LocalStoreFile` per account, read and written in one read-modify-write step
// that is chained per user within the page and protected by the host's revision compare-and-set
// (desktop) or the lock "kavro-clock:sync-state:" + user id (browser). One instance per page.
// A browser page writes its record synchronously into local storage, the whole record each
// time: it waits until the page is idle and has drawn what changed, and takes every write queued
// by then in one step; `flushQueued` writes them at once when the page is being hidden or closed.
import { afterIdlePaint } from './after_paint';
import type { Bridge } from './bridge';
import { diagnosticStep, logTaskSnapshot, type DiagnosticFields } from './diagnostics';
import type { EffortAccount } from './effort_account';
import type { LocalStoreFile, OutboxEntry } from './ipc_commands';
import { log } from './log';
import {
  acknowledgeEntries, commitDownloadInto, cursorKey, normalizeStoreRecord, OUTBOX_CORRUPT, restorePending,
  SNAPSHOT_CORRUPT, stageEntries, STORE_VERSION,
} from './outbox';
import { diagnosticId } from './redaction';
import { saveStateArgsText, storeRecordText } from './store_text';
import { type Domain, mergeSyncData, normalizeSyncData, rowsOf, type SyncData, type SyncRow } from './sync_data';
import { timestampMillis } from './time';

export const SYNC_STATE_PREFIX = 'kavro-clock:sync-state:';
export const LEGACY_DATA_PREFIX = 'kavro-clock:sync-data:';
export const LEGACY_OUTBOX_PREFIX = 'kavro-clock:sync-outbox:';
export const SYNC_PENDING_EVENT = 'kavro-sync-pending';
export const WRITE_ATTEMPTS = 20;
export const WRITE_CONTENDED = '本地数据正在被其他窗口修改，请重试';
export const STORAGE_UNAVAILABLE = '浏览器本地存储不可用，无法保存';

export interface LocalStoreOptions {
  now?: () => number;
  attempts?: number;
  /** Browser form: runs the queued writes once what changed is on screen. */
  afterPaint?: (write: () => void) => void;
}

/**
 * In a page, once it is idle and then painted (a change rendered over several tasks is drawn
 * before the write); elsewhere (no frames) in the next task.
 */
function defaultAfterPaint(write: () => void): void {
  if (typeof window !== 'undefined' && typeof window.requestAnimationFrame === 'function') afterIdlePaint(write);
  else setTimeout(write, 0);
}

/** A browser write waiting for the paint: its mutation and the caller's promise. */
interface QueuedWrite {
  mutation: (record: LocalStoreFile) => unknown;
  resolve(value: unknown): void;
  reject(reason: unknown): void;
}

export class LocalStore {
  private readonly chains = new Map<string, Promise<unknown>>();
  /**
   * Desktop only: per user, the record as this page last loaded it (a copy) or as its last
   * successful write left it, revision included. Every write re-read the whole record
   * otherwise, which for a large data set costs more than the write. Only `update` uses it and
   * nothing outside this class holds it, except the data set `commitDownload` returns, which
   * callers must not change.
   */
  private readonly written = new Map<string, LocalStoreFile>();
  /** Desktop only: per user, how many writes of this page have succeeded. */
  private readonly writes = new Map<string, number>();
  /** Browser only: per user, the writes waiting for the next paint, in call order. */
  private readonly queued = new Map<string, QueuedWrite[]>();
  private readonly now: () => number;
  private readonly attempts: number;
  private readonly afterPaint: (write: () => void) => void;

  constructor(private readonly bridge: Bridge, options: LocalStoreOptions = {}) {
    this.now = options.now ?? Date.now;
    this.attempts = options.attempts ?? WRITE_ATTEMPTS;
    this.afterPaint = options.afterPaint ?? defaultAfterPaint;
  }

  /**
   * One read-modify-write; the mutation changes the loaded record in place and may run again.
   * Resolves once the record is stored (browser: after the next paint, or at `flushQueued`).
   */
  update<T>(userId: string, mutation: (record: LocalStoreFile) => T): Promise<T> {
    if (!this.bridge.desktop) return this.queueBrowserWrite(userId, mutation);
    const previous = this.chains.get(userId) ?? Promise.resolve();
    const run = previous
      .catch(() => undefined)
      .then(() => this.attempt(userId, mutation));
    this.chains.set(userId, run);
    const forget = () => {
      if (this.chains.get(userId) === run) this.chains.delete(userId);
    };
    run.then(forget, forget);
    return run;
  }

  private queueBrowserWrite<T>(userId: string, mutation: (record: LocalStoreFile) => T): Promise<T> {
    return new Promise<T>((resolve, reject) => {
      const write: QueuedWrite = { mutation, resolve: resolve as (value: unknown) => void, reject };
      const queue = this.queued.get(userId);
      if (queue) {
        queue.push(write);
        return;
      }
      this.queued.set(userId, [write]);
      this.afterPaint(() => {
        const locks = this.bridge.locks;
        // Failures reach each caller through its own promise.
        if (locks) void locks.request(SYNC_STATE_PREFIX + userId, async () => this.writeQueued(userId)).catch(() => undefined);
        else this.writeQueued(userId);
      });
    });
  }

  /**
   * Browser: writes every queued write now, without waiting for the paint or the lock. For the
   * page being hidden or closed, when no later task may run: what was queued is then stored
   * before the page goes. Does nothing in the desktop host, whose writes never wait.
   */
  flushQueued(): void {
    for (const userId of [...this.queued.keys()]) this.writeQueued(userId);
  }

  /** The user's queued writes in one read-modify-write, in call order, synchronously. */
  private writeQueued(userId: string): void {
    let writes = this.queued.get(userId);
    // Already written (the page was hidden meanwhile).
    if (!writes) return;
    this.queued.delete(userId);
    const fail = (list: readonly QueuedWrite[], error: unknown) => list.forEach((w) => w.reject(error));
    const storage = this.bridge.storage;
    // Without local storage nothing can be kept: say so instead of pretending it was saved.
    if (!storage) return fail(writes, new Error(STORAGE_UNAVAILABLE));
    for (;;) {
      let record: LocalStoreFile;
      try {
        record = this.readBrowserRecord(userId);
      } catch (error) {
        return fail(writes, error);
      }
      const revision = record.revision;
      const results: unknown[] = [];
      const failed = writes.findIndex((write) => {
        try {
          results.push(write.mutation(record));
          return false;
        } catch (error) {
          write.reject(error);
          return true;
        }
      });
      if (failed >= 0) {
        // The failed mutation may have changed the record half-way: the others run again on a
        // fresh read, as a retried write would.
        writes = writes.filter((_, i) => i !== failed);
        if (writes.length === 0) return;
        continue;
      }
      // One revision per write, as when each was stored on its own.
      record.revision = revision + writes.length;
      record.version = STORE_VERSION;
      try {
        storage.setItem(SYNC_STATE_PREFIX + userId, storeRecordText(record));
      } catch (error) {
        return fail(writes, error);
      }
      writes.forEach((write, i) => write.resolve(results[i]));
      return;
    }
  }

  private async attempt<T>(userId: string, mutation: (record: LocalStoreFile) => T): Promise<T> {
    for (let attempt = 1; attempt <= this.attempts; attempt += 1) {
      // Start from the record this page wrote last when it has one. The compare-and-set refuses
      // it if any other writer came since, and the next attempt loads afresh.
      const cached = this.written.get(userId);
      this.written.delete(userId);
      const record = cached ?? (await this.readRecord(userId));
      const expectedRevision = record.revision;
      const result = mutation(record);
      record.revision = expectedRevision + 1;
      record.version = STORE_VERSION;
      const written = await this.bridge.invoke(
        'storage_save_state',
        { input: { userId, state: record, expectedRevision } },
        () => saveStateArgsText(userId, record, expectedRevision),
      );
      if (written) {
        // The host stamps its own time; ours is close enough for a record nothing reads it from.
        record.updatedAt = this.now();
        this.written.set(userId, record);
        this.writes.set(userId, (this.writes.get(userId) ?? 0) + 1);
        return result;
      }
      log('WARN', '本地写入竞争', { accountRef: diagnosticId(userId), revision: expectedRevision, attempt });
    }
    throw new Error(WRITE_CONTENDED);
  }

  /** Always read from the host or local storage: what it returns belongs to the caller. */
  async loadState(userId: string): Promise<LocalStoreFile> {
    const writesBefore = this.writes.get(userId) ?? 0;
    const record = await this.readRecord(userId);
    // The page's next write starts from what the file held last seen, whatever its revision: a
    // file reset while the program runs goes back to a lower one, and a record cached before
    // must never be written over what others wrote since. Only a write of this page that
    // finished during the load is newer than the load. A copy: what a load returns belongs to
    // the caller, who may change it.
    if (this.bridge.desktop && (this.writes.get(userId) ?? 0) === writesBefore) {
      this.written.set(userId, structuredClone(record));
    }
    return record;
  }

  private async readRecord(userId: string): Promise<LocalStoreFile> {
    if (this.bridge.desktop) {
      const raw = await this.bridge.invoke('storage_load_state', { input: { userId } });
      const version = (raw as { version?: unknown } | null)?.version;
      return normalizeStoreRecord(raw, typeof version === 'number' && version < STORE_VERSION);
    }
    return this.readBrowserRecord(userId);
  }

  private readBrowserRecord(userId: string): LocalStoreFile {
    const text = this.bridge.storage?.getItem(SYNC_STATE_PREFIX + userId) ?? null;
    if (text !== null) return normalizeStoreRecord(JSON.parse(text), false);
    return normalizeStoreRecord(this.legacyBrowserRecord(userId), true);
  }

  /** The record built once from the two older per-user keys (read, never written). */
  private legacyBrowserRecord(userId: string): LocalStoreFile {
    const storage = this.bridge.storage;
    let data: SyncData | null;
    let outbox: unknown;
    try {
      const text = storage?.getItem(LEGACY_DATA_PREFIX + userId) ?? null;
      data = text === null ? null : normalizeSyncData(JSON.parse(text));
    } catch {
      throw new Error(SNAPSHOT_CORRUPT);
    }
    try {
      const text = storage?.getItem(LEGACY_OUTBOX_PREFIX + userId) ?? null;
      outbox = text === null ? [] : JSON.parse(text);
    } catch {
      throw new Error(OUTBOX_CORRUPT);
    }
    if (!Array.isArray(outbox)) throw new Error(OUTBOX_CORRUPT);
    return { version: STORE_VERSION, revision: 0, data, outbox: outbox as OutboxEntry[], cursors: {} };
  }

  async loadSnapshot(userId: string): Promise<SyncData | null> {
    return (await this.loadState(userId)).data as SyncData | null;
  }

  async loadOutbox(userId: string): Promise<OutboxEntry[]> {
    return (await this.loadState(userId)).outbox;
  }

  /** Saves the data set; `staged` rows enter the outbox in the same write. */
  async saveSnapshot(userId: string, data: SyncData, staged: readonly OutboxEntry[] = []): Promise<void> {
    await this.update(userId, (record) => {
      if (staged.length > 0) stageEntries(record, staged, false);
      const merged = mergeSyncData(normalizeSyncData(record.data), data);
      if (data.local_snapshot_schema_version === undefined) delete merged.local_snapshot_schema_version;
      else merged.local_snapshot_schema_version = data.local_snapshot_schema_version;
      record.data = restorePending(merged, record.outbox);
    });
    if (staged.length > 0) this.bridge.dispatchPageEvent(SYNC_PENDING_EVENT, userId);
  }

  async stage(userId: string, entries: readonly OutboxEntry[], preferNewer = false): Promise<number> {
    const written = await this.update(userId, (record) => stageEntries(record, entries, preferNewer));
    this.bridge.dispatchPageEvent(SYNC_PENDING_EVENT, userId);
    return written;
  }

  queueMutation(userId: string, entry: OutboxEntry): Promise<number> {
    return this.stage(userId, [entry], true);
  }

  acknowledge(userId: string, entryIds: readonly string[], account?: EffortAccount | null): Promise<void> {
    return this.update(userId, (record) => acknowledgeEntries(record, entryIds, account, this.now()));
  }

  saveAuxiliary(userId: string, kind: string, list: unknown[]): Promise<void> {
    return this.update(userId, (record) => {
      record.auxiliary = { ...(record.auxiliary ?? {}), [kind]: list };
    });
  }

  commitDownload(
    userId: string,
    domain: Domain,
    download: Partial<SyncData>,
    diagnostics: DiagnosticFields = {},
  ): Promise<SyncData> {
    return diagnosticStep('合并保存数据域', { ...diagnostics, domain }, () =>
      this.update(userId, (record) => {
        if (domain === 'task') logTaskDifferences(record, download, diagnostics);
        const data = commitDownloadInto(record, domain, download, this.now());
        if (domain === 'task') {
          logTaskSnapshot('合并后本地', data, {
            ...diagnostics,
            savedCursor: record.cursors[cursorKey(domain)] ?? null,
            outboxCount: record.outbox.length,
          });
        }
        return data;
      }),
    );
  }
}

function logTaskDifferences(record: LocalStoreFile, download: Partial<SyncData>, diagnostics: DiagnosticFields): void {
  const stored = normalizeSyncData(record.data);
  logTaskSnapshot('合并前本地', record.data ? stored : null, diagnostics);
  for (const entity of ['task_lists', 'task_items'] as const) {
    const local = new Map(rowsOf(stored, entity).map((r) => [String(r.id), r]));
    for (const remote of (download[entity] as SyncRow[] | undefined) ?? []) {
      const id = String(remote.id);
      const row = local.get(id);
      const pendingOverride = record.outbox.some((e) => e.entity === entity && e.entityId === id);
      const remoteAccepted = !row || timestampMillis(remote.updated_at) > timestampMillis(row.updated_at);
      if (!pendingOverride && (remoteAccepted || row?.status === remote.status)) continue;
      log('WARN', '同步合并差异', {
        ...diagnostics,
        entity,
        entityRef: diagnosticId(id),
        localStatus: row?.status ?? null,
        remoteStatus: remote.status ?? null,
        localUpdatedAt: row?.updated_at ?? null,
        remoteUpdatedAt: remote.updated_at ?? null,
        pendingOverride,
        remoteAccepted,
      });
    }
  }
}
