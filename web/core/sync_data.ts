// The synced data set (`SyncData`): its collections, domains and wire keys, and the three
// operations that build and combine data sets. Pure functions; values are never mutated.
import type { EffortAccount } from './effort_account';
import { timestampMillis } from './time';

export type SyncRow = Record<string, unknown> & { id: string | number };

export const SYNC_ARRAY_KEYS = [
  'tags', 'effort_records', 'reward_items', 'reward_redemptions', 'focus_items', 'focus_sessions',
  'focus_point_records', 'task_lists', 'task_items', 'event_records', 'todos', 'todo_groups',
  'todo_execution_records', 'goals', 'plan_groups', 'plans', 'plan_completion_records', 'countdowns',
  'water_goals', 'water_records', 'weight_goals', 'weight_records', 'sleep_goals', 'sleep_records',
  'sleep_naps', 'ledger_books', 'ledger_categories', 'ledger_records', 'ledger_attachments',
  'note_groups', 'notes', 'note_images', 'journal_reviews', 'period_settings', 'period_records',
] as const;

export type CollectionKey = (typeof SYNC_ARRAY_KEYS)[number];

export const DATA_DOMAINS = [
  'task', 'tag', 'event', 'todo', 'focus', 'goal', 'water', 'weight', 'sleep', 'countdown',
  'rewards', 'ledger', 'note', 'period',
] as const;

export type Domain = (typeof DATA_DOMAINS)[number];

export const DOMAIN_KEYS: Record<Domain, readonly CollectionKey[]> = {
  task: ['task_lists', 'task_items'],
  tag: ['tags'],
  event: ['focus_items', 'event_records'],
  todo: ['todos', 'todo_groups', 'todo_execution_records'],
  focus: ['focus_sessions', 'focus_point_records', 'effort_records'],
  goal: ['goals', 'plan_groups', 'plans', 'plan_completion_records'],
  water: ['water_goals', 'water_records'],
  weight: ['weight_goals', 'weight_records'],
  sleep: ['sleep_goals', 'sleep_records', 'sleep_naps'],
  countdown: ['countdowns'],
  rewards: ['reward_items', 'reward_redemptions'],
  ledger: ['ledger_books', 'ledger_categories', 'ledger_records', 'ledger_attachments'],
  note: ['note_groups', 'notes', 'note_images', 'journal_reviews'],
  period: ['period_settings', 'period_records'],
};

export const WIRE_KEYS: Partial<Record<CollectionKey, string>> = {
  focus_items: 'event_items',
  ledger_books: 'books',
  ledger_categories: 'categories',
  ledger_records: 'records',
  ledger_attachments: 'attachments',
  note_groups: 'groups',
  notes: 'notes',
  note_images: 'images',
  journal_reviews: 'reviews',
  period_settings: 'settings',
  period_records: 'records',
};

export const LOCAL_SNAPSHOT_SCHEMA_VERSION = 4;

export interface SyncData extends Record<string, unknown> {
  effort_account?: EffortAccount;
  sync_time?: string;
  last_sync_timestamp?: number | null;
  local_snapshot_schema_version?: number;
}

export function wireKey(collection: CollectionKey): string {
  return WIRE_KEYS[collection] ?? collection;
}

export function isCollectionKey(key: string): key is CollectionKey {
  return (SYNC_ARRAY_KEYS as readonly string[]).includes(key);
}

export function domainOfCollection(collection: string): Domain | null {
  for (const domain of DATA_DOMAINS) {
    if ((DOMAIN_KEYS[domain] as readonly string[]).includes(collection)) return domain;
  }
  return null;
}

const ADDED_BY_NORMALIZE: readonly CollectionKey[] = ['tags', 'effort_records', 'reward_items', 'reward_redemptions'];

/** 31 empty arrays: every collection except the four that normalising adds. */
export function createEmptySyncData(): SyncData {
  const data: SyncData = {};
  for (const key of SYNC_ARRAY_KEYS) if (!ADDED_BY_NORMALIZE.includes(key)) data[key] = [];
  return data;
}

function hasUsableId(row: unknown): row is SyncRow {
  if (!row || typeof row !== 'object' || Array.isArray(row)) return false;
  const id = (row as { id?: unknown }).id;
  return id !== undefined && id !== null && String(id) !== '';
}

export function rowsOf(data: SyncData | null | undefined, collection: CollectionKey): SyncRow[] {
  const rows = data?.[collection];
  return Array.isArray(rows) ? (rows as SyncRow[]) : [];
}

export function normalizeSyncData(data: unknown): SyncData {
  const source = data && typeof data === 'object' && !Array.isArray(data) ? (data as SyncData) : {};
  const out: SyncData = { ...createEmptySyncData(), ...source };
  for (const key of SYNC_ARRAY_KEYS) {
    const value = out[key];
    // A clean collection is kept as it is (values are never mutated): every domain's commit
    // normalises the whole data set, and copies of large collections made most of its garbage.
    out[key] = Array.isArray(value) ? (value.every(hasUsableId) ? value : value.filter(hasUsableId)) : [];
  }
  return out;
}

/** Collections that `mergeEntities` built: newest first, one row per id. */
const mergedCollections = new WeakSet<readonly SyncRow[]>();

function sortedNewestFirst(rows: readonly SyncRow[]): boolean {
  if (mergedCollections.has(rows)) return true;
  const ids = new Set<string>();
  let previous = Infinity;
  for (const row of rows) {
    const at = timestampMillis(row.updated_at);
    const id = String(row.id);
    if (at > previous || ids.has(id)) return false;
    ids.add(id);
    previous = at;
  }
  return true;
}

/** Union by id; an incoming row wins only when strictly newer; newest first, ties in map order. */
export function mergeEntities(stored: SyncRow[], incoming: SyncRow[]): SyncRow[] {
  if (incoming.length === 0 && sortedNewestFirst(stored)) {
    mergedCollections.add(stored);
    return stored;
  }
  // Times are read once per row: data sets hold tens of thousands of rows.
  const byId = new Map<string, { row: SyncRow; at: number }>();
  for (const row of stored) byId.set(String(row.id), { row, at: timestampMillis(row.updated_at) });
  let taken = false;
  for (const row of incoming) {
    const id = String(row.id);
    const current = byId.get(id);
    const at = timestampMillis(row.updated_at);
    if (!current || at > current.at) {
      byId.set(id, { row, at });
      taken = true;
    }
  }
  // Nothing incoming won: the stored array itself, so that whatever is derived from it (and
  // published from it to the other windows) is not built again after every sync.
  if (!taken && sortedNewestFirst(stored)) {
    mergedCollections.add(stored);
    return stored;
  }
  // Array.prototype.sort is stable: equal times keep the map order.
  const merged = [...byId.values()].sort((a, b) => b.at - a.at).map((entry) => entry.row);
  mergedCollections.add(merged);
  return merged;
}

function receivedAt(value: unknown): number {
  const n = Number((value as { _received_at?: unknown } | null | undefined)?._received_at);
  return Number.isFinite(n) ? n : 0;
}

/** Effort records ignore time: a settled record beats a pending one; a pending incoming never wins. */
export function mergeEffortRecords(stored: SyncRow[], incoming: SyncRow[]): SyncRow[] {
  const byId = new Map<string, SyncRow>();
  for (const row of stored) byId.set(String(row.id), row);
  for (const row of incoming) {
    const id = String(row.id);
    const current = byId.get(id);
    if (
      !current ||
      (row._pending !== true && (current._pending === true || receivedAt(row) >= receivedAt(current)))
    ) {
      byId.set(id, row);
    }
  }
  return [...byId.values()];
}

export function mergeSyncData(base: unknown, incoming: Partial<SyncData> | null | undefined): SyncData {
  const next = normalizeSyncData(base);
  const inc = incoming ?? {};
  for (const key of SYNC_ARRAY_KEYS) {
    const rows = Array.isArray(inc[key]) ? (inc[key] as SyncRow[]) : [];
    next[key] =
      key === 'effort_records'
        ? mergeEffortRecords(next[key] as SyncRow[], rows)
        : mergeEntities(next[key] as SyncRow[], rows);
  }
  let out: SyncData = next;
  const account = inc.effort_account;
  if (account && typeof account === 'object' && receivedAt(account) >= receivedAt(next.effort_account)) {
    out = applyEffortAccount(out, account);
  }
  if (inc.sync_time !== undefined) out.sync_time = inc.sync_time;
  out.last_sync_timestamp =
    inc.last_sync_timestamp !== undefined ? inc.last_sync_timestamp : (next.last_sync_timestamp ?? null);
  return out;
}

/** The collection holds `row` in place of the record with its id, or adds it at the front. */
export function replaceEntityInSyncData(data: SyncData, collection: CollectionKey, row: SyncRow): SyncData {
  const rows = rowsOf(data, collection);
  const index = rows.findIndex((r) => String(r.id) === String(row.id));
  const nextRows = index >= 0 ? rows.map((r, i) => (i === index ? row : r)) : [row, ...rows];
  return { ...data, [collection]: nextRows };
}

/** True when a live cross-day repeating todo lacks a range end: the snapshot is then incomplete. */
export function hasIncompleteCrossDayTodos(data: SyncData | null | undefined): boolean {
  return rowsOf(data, 'todos').some((todo) => {
    const status = String(todo.status ?? '').toLowerCase();
    if (status === 'deleted' || status === 'permanently_deleted') return false;
    const repeat = String(todo.repeat_type ?? 'NONE').toUpperCase();
    if (repeat !== 'CROSS_DAY_SMART' && repeat !== 'CROSS_DAY_CUSTOM') return false;
    const mode = String(todo.schedule_mode ?? 'DATE').toUpperCase();
    return mode !== 'RANGE' || !todo.end_date;
  });
}

/** Stores the account and settles the effort records it lists. */
export function applyEffortAccount(data: SyncData, account: EffortAccount, now: number = Date.now()): SyncData {
  const settled = new Map((account.focus_settlements ?? []).map((s) => [String(s.id), s.delta]));
  const at = typeof account._received_at === 'number' ? account._received_at : now;
  const records = Array.isArray(data.effort_records) ? (data.effort_records as SyncRow[]) : [];
  return {
    ...data,
    effort_account: account,
    effort_records: records.map((row) =>
      settled.has(String(row.id))
        ? { ...row, delta: settled.get(String(row.id)), _pending: false, _received_at: at }
        : row,
    ),
  };
}
