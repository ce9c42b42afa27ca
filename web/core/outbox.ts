// The outbox of staged changes and the store record around it: checks, re-applying staged rows
// over a data set, staging, acknowledging and committing a download. Pure functions over values;
// `LocalStore` runs them inside its read-modify-write step.
import type { EffortAccount } from './effort_account';
import type { LocalStoreFile, OutboxEntry } from './ipc_commands';
import {
  type CollectionKey, type Domain, isCollectionKey, LOCAL_SNAPSHOT_SCHEMA_VERSION, mergeSyncData,
  normalizeSyncData, rowsOf, type SyncData, type SyncRow,
} from './sync_data';
import { timestampMillis } from './time';

export const STORE_VERSION = 2;
export const OUTBOX_CORRUPT = '本地同步队列损坏，已停止写入';
export const SNAPSHOT_CORRUPT = '本地快照损坏，已停止写入';

export type { OutboxEntry };

export const CURSOR_KEYS: Record<Domain, string> = {
  task: 'task@2', tag: 'tag', event: 'event', todo: 'todo', focus: 'focus', goal: 'goal', water: 'water',
  weight: 'weight', sleep: 'sleep@2', countdown: 'countdown', rewards: 'rewards', ledger: 'ledger',
  note: 'note', period: 'period',
};

export function cursorKey(domain: Domain): string {
  return CURSOR_KEYS[domain];
}

const isObject = (v: unknown): v is Record<string, unknown> => Boolean(v) && typeof v === 'object' && !Array.isArray(v);

/** Fails with the corrupt-outbox message unless every entry is well formed. */
export function checkOutbox(record: unknown): asserts record is { outbox: OutboxEntry[] } {
  if (!isObject(record) || !Array.isArray(record.outbox)) throw new Error(OUTBOX_CORRUPT);
  for (const entry of record.outbox as unknown[]) {
    const ok =
      isObject(entry) &&
      typeof entry.id === 'string' &&
      typeof entry.entity === 'string' &&
      typeof entry.entityId === 'string' &&
      (entry.op === 'delete' || (entry.op === 'upsert' && isObject(entry.payload)));
    if (!ok) throw new Error(OUTBOX_CORRUPT);
  }
}

/** The row an entry stands for: a "delete" is its payload marked deleted. */
export function entryRow(entry: OutboxEntry): SyncRow {
  if (entry.op === 'delete') return { ...(entry.payload ?? {}), id: entry.entityId, status: 'deleted' };
  return entry.payload as SyncRow;
}

function settledEffortIds(data: SyncData): Set<string> {
  return new Set(rowsOf(data, 'effort_records').filter((r) => r._pending !== true).map((r) => String(r.id)));
}

/** Lays every staged row over the data set: the outbox wins until the service accepts it. */
export function restorePending(data: SyncData, outbox: readonly OutboxEntry[]): SyncData {
  if (outbox.length === 0) return data;
  const settled = settledEffortIds(data);
  const byCollection = new Map<CollectionKey, OutboxEntry[]>();
  for (const entry of outbox) {
    if (!isCollectionKey(entry.entity)) continue;
    if (entry.entity === 'effort_records' && settled.has(entry.entityId)) continue;
    const list = byCollection.get(entry.entity) ?? [];
    list.push(entry);
    byCollection.set(entry.entity, list);
  }
  const out: SyncData = { ...data };
  for (const [collection, entries] of byCollection) out[collection] = overlayRows(rowsOf(data, collection), entries);
  return out;
}

/**
 * Same result as applying `replaceEntityInSyncData` entry by entry (replace by id, else add at
 * the front), in one pass: collections hold tens of thousands of rows.
 */
function overlayRows(stored: readonly SyncRow[], entries: readonly OutboxEntry[]): SyncRow[] {
  const rows = stored.slice();
  // Index only the rows that entries touch: the outbox is small, the collection is not.
  const wanted = new Set(entries.map((e) => String(entryRow(e).id)));
  const position = new Map<string, number>();
  for (let i = 0; i < rows.length; i += 1) {
    const id = String(rows[i].id);
    if (wanted.has(id) && !position.has(id)) position.set(id, i);
  }
  const added: SyncRow[] = [];
  const addedAt = new Map<string, number>();
  for (const entry of entries) {
    const row = entryRow(entry);
    const id = String(row.id);
    if (addedAt.has(id)) added[addedAt.get(id)!] = row;
    else if (position.has(id)) rows[position.get(id)!] = row;
    else {
      addedAt.set(id, added.length);
      added.push(row);
    }
  }
  return [...added.reverse(), ...rows];
}

/** The normalised record as a load returns it; a legacy record without the schema stamp loses its data. */
export function normalizeStoreRecord(raw: unknown, legacy: boolean): LocalStoreFile {
  checkOutbox(raw);
  const source = raw as unknown as Partial<LocalStoreFile>;
  const record: LocalStoreFile = {
    ...source,
    version: typeof source.version === 'number' ? source.version : STORE_VERSION,
    data: source.data ?? null,
    outbox: source.outbox as OutboxEntry[],
    revision: typeof source.revision === 'number' ? source.revision : 0,
    cursors: isObject(source.cursors) ? (source.cursors as Record<string, number>) : {},
  };
  if (legacy && (!isObject(record.data) || record.data.local_snapshot_schema_version !== LOCAL_SNAPSHOT_SCHEMA_VERSION)) {
    record.data = null;
    // Cursors describe the dropped data set: without them the next sync downloads everything again.
    record.cursors = {};
  }
  record.data = record.data === null ? null : normalizeSyncData(record.data);
  if (record.outbox.length > 0) record.data = restorePending(record.data ?? normalizeSyncData(null), record.outbox);
  return record;
}

/** Stages entries into the record (in place); returns how many were written. */
export function stageEntries(record: LocalStoreFile, entries: readonly OutboxEntry[], preferNewer: boolean): number {
  const settled = settledEffortIds(normalizeSyncData(record.data));
  let written = 0;
  for (const entry of entries) {
    if (entry.entity === 'effort_records' && settled.has(entry.entityId)) continue;
    const staged = record.outbox.find((e) => e.entity === entry.entity && e.entityId === entry.entityId);
    if (staged) {
      if (JSON.stringify(staged.payload) === JSON.stringify(entry.payload)) continue;
      if (preferNewer && timestampMillis(staged.payload?.updated_at) > timestampMillis(entry.payload?.updated_at)) continue;
    }
    record.outbox = record.outbox.filter((e) => !(e.entity === entry.entity && e.entityId === entry.entityId));
    record.outbox.push(entry);
    written += 1;
  }
  record.data = restorePending(normalizeSyncData(record.data), record.outbox);
  return written;
}

function receivedAt(value: unknown): number {
  const n = Number((value as { _received_at?: unknown } | null | undefined)?._received_at);
  return Number.isFinite(n) ? n : 0;
}

/** Strictly rising receipt time, so a later receipt always passes the merge's age test. */
export function effortReceiptAt(data: SyncData | null, now: number): number {
  let latest = receivedAt(data?.effort_account);
  for (const row of rowsOf(data, 'effort_records')) latest = Math.max(latest, receivedAt(row));
  return Math.max(now, latest + 1);
}

/** Removes accepted entries and settled effort entries; applies a received account. */
export function acknowledgeEntries(
  record: LocalStoreFile,
  entryIds: readonly string[],
  account: EffortAccount | null | undefined,
  now: number,
): void {
  const ids = new Set(entryIds);
  const settled = new Set((account?.focus_settlements ?? []).map((s) => String(s.id)));
  record.outbox = record.outbox.filter(
    (e) => !ids.has(e.id) && !(e.entity === 'effort_records' && settled.has(e.entityId)),
  );
  let data = normalizeSyncData(record.data);
  if (account) {
    data = mergeSyncData(data, { effort_account: { ...account, _received_at: effortReceiptAt(data, now) } });
  }
  record.data = restorePending(data, record.outbox);
}

/** Merges one domain's download (in place) and advances its cursor; returns the new data set. */
export function commitDownloadInto(
  record: LocalStoreFile,
  domain: Domain,
  download: Partial<SyncData>,
  now: number,
): SyncData {
  const at = effortReceiptAt(record.data, now);
  const incoming: Partial<SyncData> = { ...download };
  if (incoming.effort_account) incoming.effort_account = { ...incoming.effort_account, _received_at: at };
  if (Array.isArray(incoming.effort_records)) {
    incoming.effort_records = (incoming.effort_records as SyncRow[]).map((r) => ({ ...r, _pending: false, _received_at: at }));
  }
  const data = mergeSyncData(record.data, incoming);
  const covered = new Set([
    ...((incoming.effort_records as SyncRow[] | undefined) ?? []).map((r) => String(r.id)),
    ...(incoming.effort_account?.focus_settlements ?? []).map((s) => String(s.id)),
  ]);
  record.outbox = record.outbox.filter((e) => !(e.entity === 'effort_records' && covered.has(e.entityId)));
  record.data = restorePending(data, record.outbox);
  const serverCursor = download.last_sync_timestamp;
  if (typeof serverCursor === 'number' && serverCursor > 0) {
    const key = cursorKey(domain);
    record.cursors = { ...record.cursors, [key]: Math.max(Number(record.cursors[key] ?? 0) || 0, serverCursor) };
  }
  return record.data;
}
