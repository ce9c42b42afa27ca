// Wire shaping of the sync endpoints: the upload body of a domain, the checks of an upload
// reply and of a domain or auxiliary download. Pure functions.
import { requireEffortAccount } from './effort_account';
import { DOMAIN_KEYS, type Domain, type SyncData, type SyncRow, wireKey } from './sync_data';
import { timestampMillis } from './time';

export const EVENT_SYNC_FIELDS = [
  'id', 'task_list_id', 'name', 'enable_focus', 'color', 'icon', 'tags', 'tag_ids', 'view_type',
  'is_quick_record', 'dynamic_properties', 'action_mode', 'extra_info', 'status', 'updated_at', 'created_at',
] as const;

export const EFFORT_UPLOAD_FIELDS = [
  'id', 'event_type', 'duration_seconds', 'strict_mode', 'delta', 'earned_date', 'created_at',
] as const;

export const AUXILIARY_KINDS = ['settings', 'quotes', 'reminders'] as const;
export type AuxiliaryKind = (typeof AUXILIARY_KINDS)[number];

function pick(row: SyncRow, fields: readonly string[]): SyncRow {
  const out: Record<string, unknown> = {};
  for (const field of fields) if (field in row) out[field] = row[field];
  return out as SyncRow;
}

function shapeRow(collection: string, row: SyncRow): SyncRow {
  switch (collection) {
    case 'plans': {
      const mode = typeof row.linked_stats_mode === 'string' ? row.linked_stats_mode.trim() : '';
      return { ...row, linked_stats_mode: mode || 'INCLUDE_HISTORY' };
    }
    case 'focus_items':
      return pick(row, EVENT_SYNC_FIELDS);
    case 'effort_records':
      return pick(row, EFFORT_UPLOAD_FIELDS);
    default:
      return row;
  }
}

/** One key per collection of the domain (its wire key), `[]` where the data set has none. */
export function uploadBody(domain: Domain, data: Partial<SyncData>): Record<string, SyncRow[]> {
  const body: Record<string, SyncRow[]> = {};
  for (const collection of DOMAIN_KEYS[domain]) {
    const rows = Array.isArray(data[collection]) ? (data[collection] as SyncRow[]) : [];
    body[wireKey(collection)] = rows.map((row) => shapeRow(collection, row));
  }
  return body;
}

export function assertUploadAccepted(reply: unknown, strict: boolean): void {
  if (!reply || typeof reply !== 'object' || Array.isArray(reply)) {
    if (strict) throw new Error('上传接口返回格式错误，待上传数据已保留');
    return;
  }
  const errors = (reply as { errors?: unknown }).errors;
  if (errors === undefined) return;
  if (Array.isArray(errors) && errors.length === 0) return;
  const text = Array.isArray(errors)
    ? errors.slice(0, 3).map((e) => (typeof e === 'string' ? e : JSON.stringify(e))).join('；')
    : String(errors);
  throw new Error(`服务器未接受全部数据：${text}`);
}

function convertTime(domain: string, field: string, value: unknown): number {
  const ms = timestampMillis(value);
  if (ms > 0) return ms;
  if (value === 0 || (typeof value === 'string' && value.trim() !== '' && Number(value) === 0)) return 0;
  throw new Error(`${domain} 的 ${field} 时间格式错误`);
}

/** Checks one domain's download and returns it keyed by collection, times in milliseconds. */
export function validateDownload(domain: Domain, reply: unknown, now: number = Date.now()): Partial<SyncData> {
  if (!reply || typeof reply !== 'object' || Array.isArray(reply)) throw new Error(`${domain} 下载接口返回格式错误`);
  const source = reply as Record<string, unknown>;
  const out: Partial<SyncData> = {};
  let present = 0;
  for (const collection of DOMAIN_KEYS[domain]) {
    const key = wireKey(collection);
    if (!(key in source) || source[key] === undefined) continue;
    present += 1;
    const rows = source[key];
    const valid =
      Array.isArray(rows) &&
      rows.every((r) => r && typeof r === 'object' && !Array.isArray(r) && r.id !== undefined && r.id !== null && String(r.id) !== '');
    if (!valid) throw new Error(`${domain} 的 ${collection} 数据格式错误`);
    out[collection] = (rows as SyncRow[]).map((row) => {
      const copy: SyncRow = { ...row };
      if (collection === 'effort_records') {
        copy._pending = false;
        copy._received_at = now;
      }
      for (const field of ['updated_at', 'created_at']) {
        if (field in copy && copy[field] !== undefined) copy[field] = convertTime(domain, field, copy[field]);
      }
      return copy;
    });
  }
  if (present === 0) throw new Error(`${domain} 下载响应缺少数据集合`);
  if (domain === 'focus' && source.effort_account !== undefined && source.effort_account !== null) {
    out.effort_account = { ...requireEffortAccount(source.effort_account), _received_at: now };
  }
  const cursor = timestampMillis(source.last_sync_timestamp);
  if (cursor > 0) out.last_sync_timestamp = cursor;
  if (typeof source.sync_time === 'string') out.sync_time = source.sync_time;
  return out;
}

export function validateAuxiliary(kind: AuxiliaryKind, list: unknown): unknown[] {
  const ok =
    Array.isArray(list) &&
    list.every((entry) => {
      if (!entry || typeof entry !== 'object' || Array.isArray(entry)) return false;
      const e = entry as Record<string, unknown>;
      return kind === 'settings' ? typeof e.key === 'string' : e.id !== undefined && e.id !== null;
    });
  if (!ok) throw new Error(`${kind} 下载接口返回格式错误`);
  return list as unknown[];
}
