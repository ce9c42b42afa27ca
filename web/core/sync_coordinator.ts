// `SyncCoordinator`: stages changed rows in the outbox, uploads it domain by domain and downloads
// every domain since its cursor. Network jobs run one at a time (a promise chain in the page, the
// lock "kavro-clock:sync-network" across windows). Owned by the state store; never touches it.
import type { KavroApi } from './api_client';
import { ApiError } from './api_client';
import type { LockService } from './bridge';
import { diagnosticStep, logTaskSnapshot, startDiagnostic, type DiagnosticFields } from './diagnostics';
import { requireEffortAccount, type EffortAccount } from './effort_account';
import type { OutboxEntry } from './ipc_commands';
import type { LocalStore } from './local_store';
import { log } from './log';
import { cursorKey, entryRow } from './outbox';
import { DATA_DOMAINS, type Domain, DOMAIN_KEYS, isCollectionKey, type SyncData, type SyncRow } from './sync_data';
import { AUXILIARY_KINDS } from './sync_wire';
import { timestampMillis } from './time';
import { uuid } from './model_ids';
import { diagnosticId } from './redaction';
import { rowRefusal, wellFormedValue } from './row_rules';

export const SYNC_NETWORK_LOCK = 'kavro-clock:sync-network';
export const ACCOUNT_CHANGED = '账号已切换，本次同步已停止';
export const EFFORT_UNSETTLED = '服务器尚未确认努力值，已保留记录等待重试';
export const UNKNOWN_ENTITIES = '待上传队列包含未知数据类型，已保留原数据';
export const ROWS_REFUSED = '待上传队列包含服务器无法接受的记录，已另行保留，其余数据已上传';

/** The most one upload sends: the service takes bodies up to 32 MiB; the rest is room for the keys and row shaping. */
export const UPLOAD_BATCH_BYTES = 30 * 1024 * 1024;

export const DOMAIN_DEPENDENCIES: Partial<Record<Domain, readonly Domain[]>> = {
  event: ['task', 'tag'],
  todo: ['task', 'tag'],
  focus: ['event'],
  goal: ['task', 'tag', 'focus', 'todo'],
  water: ['task'],
  weight: ['task'],
  sleep: ['task'],
  countdown: ['task'],
  ledger: ['task'],
  note: ['task', 'tag'],
  period: ['task'],
};

export class AccountChangedError extends Error {
  constructor() {
    super(ACCOUNT_CHANGED);
    this.name = 'AccountChangedError';
  }
}

export interface DownloadFailure {
  domain: string;
  error: unknown;
}

export type IsCurrent = () => boolean;

function check(isCurrent: IsCurrent): void {
  if (!isCurrent()) throw new AccountChangedError();
}

function stopsSync(error: unknown): boolean {
  return error instanceof AccountChangedError || (error instanceof ApiError && error.status === 401);
}

/** The failed needs of a domain, in their order. */
export function blockedBy(domain: Domain, failed: ReadonlySet<string>): Domain[] {
  return (DOMAIN_DEPENDENCIES[domain] ?? []).filter((need) => failed.has(need));
}

const rowKey = (entry: OutboxEntry) => `${entry.entity}\u0000${entry.entityId}`;

/** The latest entry of each row (latest `updated_at`, later entry on a tie), in first-appearance order. */
function latestByRow(entries: readonly OutboxEntry[]): Map<string, OutboxEntry> {
  const kept = new Map<string, OutboxEntry>();
  for (const entry of entries) {
    const current = kept.get(rowKey(entry));
    if (!current || timestampMillis(entryRow(entry).updated_at) >= timestampMillis(entryRow(current).updated_at)) {
      kept.set(rowKey(entry), entry); // Map keeps the position of the first appearance
    }
  }
  return kept;
}

const utf8 = new TextEncoder();

export interface UploadBatch {
  data: Partial<SyncData>;
  /** Every outbox entry of the batch's rows, older versions included. */
  entryIds: string[];
}

/**
 * The domain's staged rows cut into uploads of at most `limit` bytes, in collection order (a
 * focus session before the effort records that settle from it). A row that alone exceeds the
 * limit can never be sent: it is returned apart, by its row key.
 */
export function uploadBatches(domain: Domain, entries: readonly OutboxEntry[], limit: number): { batches: UploadBatch[]; oversized: Set<string> } {
  const ids = new Map<string, string[]>();
  // Appended in place: copying the lists at each row made a large outbox quadratic (16,000 rows
  // held the page for 45 s).
  for (const entry of entries) {
    const known = ids.get(rowKey(entry));
    if (known) known.push(entry.id);
    else ids.set(rowKey(entry), [entry.id]);
  }
  const kept = [...latestByRow(entries).entries()];
  const batches: UploadBatch[] = [];
  const oversized = new Set<string>();
  let current: UploadBatch = { data: {}, entryIds: [] };
  let size = 0;
  for (const collection of DOMAIN_KEYS[domain]) {
    for (const [key, entry] of kept) {
      if (entry.entity !== collection) continue;
      const row = entryRow(entry);
      const bytes = utf8.encode(JSON.stringify(row)).length + 1;
      if (bytes > limit) {
        oversized.add(key);
        log('WARN', '同步跳过记录', { domain, entity: collection, entityRef: diagnosticId(entry.entityId), reason: 'too-large', bytes });
        continue;
      }
      if (size + bytes > limit && current.entryIds.length > 0) {
        batches.push(current);
        current = { data: {}, entryIds: [] };
        size = 0;
      }
      const rows = (current.data[collection] as SyncRow[] | undefined) ?? [];
      rows.push(row);
      current.data[collection] = rows;
      for (const id of ids.get(key) ?? []) current.entryIds.push(id);
      size += bytes;
    }
  }
  if (current.entryIds.length > 0) batches.push(current);
  return { batches, oversized };
}

/** The rows (by `rowKey`) whose latest staged version the service would refuse; each is logged. */
function refusedRows(domain: Domain, entries: readonly OutboxEntry[]): Set<string> {
  const apart = new Set<string>();
  for (const [key, entry] of latestByRow(entries)) {
    const reason = rowRefusal(entryRow(entry));
    if (!reason) continue;
    apart.add(key);
    log('WARN', '同步跳过记录', { domain, entity: entry.entity, entityRef: diagnosticId(entry.entityId), reason });
  }
  return apart;
}

function countBy<T>(items: readonly T[], key: (item: T) => string): Record<string, number> {
  const out: Record<string, number> = {};
  for (const item of items) out[key(item)] = (out[key(item)] ?? 0) + 1;
  return out;
}

export class SyncCoordinator {
  private tail: Promise<unknown> = Promise.resolve();

  constructor(
    private readonly store: LocalStore,
    private readonly locks: LockService | null,
    private readonly uploadBatchBytes: number = UPLOAD_BATCH_BYTES,
  ) {}

  run<T>(job: () => Promise<T>, diagnostics: DiagnosticFields = {}): Promise<T> {
    const endQueue = startDiagnostic('等待同步队列', diagnostics);
    const next = this.tail
      .catch(() => undefined)
      .then(async () => {
        endQueue();
        if (!this.locks) return job();
        const endLock = startDiagnostic('等待跨窗口同步锁', diagnostics);
        try {
          return await this.locks.request(SYNC_NETWORK_LOCK, () => {
            endLock();
            return job();
          });
        } finally {
          endLock('锁等待结束');
        }
      });
    this.tail = next;
    return next;
  }

  async stage(userId: string, partial: Partial<SyncData>, now: number = Date.now()): Promise<void> {
    const entries: OutboxEntry[] = [];
    for (const domain of DATA_DOMAINS) {
      for (const collection of DOMAIN_KEYS[domain]) {
        const rows = partial[collection];
        if (!Array.isArray(rows)) continue;
        for (const row of rows as SyncRow[]) {
          const payload = wellFormedValue(row);
          entries.push({ id: uuid(), entity: collection, entityId: String(payload.id), op: 'upsert', payload, createdAt: now });
        }
      }
    }
    if (entries.length > 0) await this.store.stage(userId, entries);
  }

  /**
   * Uploads the outbox domain by domain, each in batches under the service's body limit. A domain
   * that fails keeps its entries, and so do the domains that need it; the others go on. The first
   * failure is thrown at the end; the account changing or a 401 stops at once.
   */
  async flush(api: KavroApi, token: string, userId: string, isCurrent: IsCurrent, diagnostics: DiagnosticFields = {}): Promise<void> {
    const outbox = await diagnosticStep('读取待上传队列', diagnostics, () => this.store.loadOutbox(userId));
    log('INFO', '同步队列', { ...diagnostics, count: outbox.length, entities: countBy(outbox, (e) => e.entity) });
    let refused = 0;
    const failed = new Set<Domain>();
    let firstFailure: unknown = null;
    for (const domain of DATA_DOMAINS) {
      check(isCurrent);
      const collections = DOMAIN_KEYS[domain] as readonly string[];
      const queued = outbox.filter((e) => collections.includes(e.entity));
      if (queued.length === 0) continue;
      const needs = blockedBy(domain, failed);
      if (needs.length > 0) {
        failed.add(domain);
        log('WARN', '同步上传跳过', { ...diagnostics, domain, needs });
        continue;
      }
      // A row the service would refuse stays in the outbox, apart, and does not hold back the rest.
      const apart = refusedRows(domain, queued);
      const taken = apart.size === 0 ? queued : queued.filter((e) => !apart.has(rowKey(e)));
      const { batches, oversized } = uploadBatches(domain, taken, this.uploadBatchBytes);
      refused += apart.size + oversized.size;
      try {
        for (const [index, batch] of batches.entries()) await this.uploadBatch(api, token, userId, isCurrent, domain, batch, index, diagnostics);
      } catch (error) {
        if (stopsSync(error)) throw error;
        failed.add(domain);
        firstFailure ??= error;
        log('WARN', '同步上传失败', { ...diagnostics, domain, error: error instanceof Error ? error.message : String(error) });
      }
    }
    if (firstFailure !== null) throw firstFailure;
    if (outbox.some((e) => !isCollectionKey(e.entity))) throw new Error(UNKNOWN_ENTITIES);
    if (refused > 0) throw new Error(ROWS_REFUSED);
  }

  private async uploadBatch(
    api: KavroApi,
    token: string,
    userId: string,
    isCurrent: IsCurrent,
    domain: Domain,
    batch: UploadBatch,
    index: number,
    diagnostics: DiagnosticFields,
  ): Promise<void> {
    const { data } = batch;
    const unique = Object.values(data).reduce<number>((n, rows) => n + (rows as unknown[]).length, 0);
    log('INFO', '同步上传', { ...diagnostics, domain, batch: index, queued: batch.entryIds.length, unique });
    if (domain === 'task') logTaskSnapshot('待上传', data as SyncData, diagnostics);
    const reply = await diagnosticStep('上传数据域', { ...diagnostics, domain }, () => api.uploadDomainDirect(token, domain, data));
    check(isCurrent);
    let account: EffortAccount | null = null;
    if (domain === 'focus') {
      const raw = (reply as { effort_account?: unknown } | null)?.effort_account;
      if (raw !== undefined && raw !== null) account = { ...requireEffortAccount(raw), _received_at: Date.now() };
      const sent = ((data.effort_records as SyncRow[] | undefined) ?? []).map((r) => String(r.id));
      const settled = new Set((account?.focus_settlements ?? []).map((s) => String(s.id)));
      if (sent.some((id) => !settled.has(id))) throw new Error(EFFORT_UNSETTLED);
    }
    await diagnosticStep('确认上传队列', { ...diagnostics, domain }, () => this.store.acknowledge(userId, batch.entryIds, account));
  }

  async download(
    api: KavroApi,
    token: string,
    userId: string,
    full: boolean,
    isCurrent: IsCurrent,
    diagnostics: DiagnosticFields = {},
  ): Promise<DownloadFailure[]> {
    const failed = new Set<string>();
    const failures: DownloadFailure[] = [];
    // Cursors are read once per download: only this job's own commits change them (network
    // jobs are exclusive), and each domain's commit touches only its own cursor.
    let cursors: Record<string, number> | null = null;
    for (const domain of DATA_DOMAINS) {
      check(isCurrent);
      const blocked = blockedBy(domain, failed);
      if (blocked.length > 0) {
        failed.add(domain);
        log('WARN', '同步依赖', { ...diagnostics, domain, blocked });
        failures.push({ domain, error: new Error(`依赖域 ${blocked.join('/')} 未完成，本次保留原数据和游标`) });
        continue;
      }
      try {
        cursors ??= (await diagnosticStep('读取同步游标', { ...diagnostics, domain }, () => this.store.loadState(userId))).cursors;
        const stored = cursors[cursorKey(domain)];
        const storedCursor = typeof stored === 'number' && stored > 0 ? stored : null;
        const requestCursor = full ? null : storedCursor;
        log('INFO', '同步下载', { ...diagnostics, domain, full, storedCursor, requestCursor });
        const reply = await diagnosticStep('下载数据域', { ...diagnostics, domain }, () =>
          api.downloadDomain(token, domain, requestCursor),
        );
        for (const entity of DOMAIN_KEYS[domain]) {
          const rows = (reply[entity] as SyncRow[] | undefined) ?? [];
          log('INFO', '下载结果', {
            ...diagnostics,
            entity,
            count: rows.length,
            statuses: countBy(rows, (r) => String(r.status ?? 'active')),
            serverCursor: reply.last_sync_timestamp ?? null,
          });
        }
        if (domain === 'task') logTaskSnapshot('服务器返回', reply as SyncData, diagnostics);
        check(isCurrent);
        await this.store.commitDownload(userId, domain, reply, diagnostics);
      } catch (error) {
        if (stopsSync(error)) throw error;
        failed.add(domain);
        log('ERROR', '同步数据域失败', { ...diagnostics, domain }, error);
        failures.push({ domain, error });
      }
    }
    for (const kind of AUXILIARY_KINDS) {
      try {
        check(isCurrent);
        const list = await diagnosticStep('下载附加数据域', { ...diagnostics, kind }, () => api.downloadAuxiliary(token, kind));
        check(isCurrent);
        await diagnosticStep('保存附加数据域', { ...diagnostics, kind }, () => this.store.saveAuxiliary(userId, kind, list));
      } catch (error) {
        if (stopsSync(error)) throw error;
        log('ERROR', '同步附加数据域失败', { ...diagnostics, kind }, error);
        failures.push({ domain: kind, error });
      }
    }
    log('INFO', '同步下载结束', { ...diagnostics, failedDomains: failures.map((f) => f.domain) });
    return failures;
  }
}
