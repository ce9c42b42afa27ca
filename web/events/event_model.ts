// Events (`focus_items`, wire key "event_items") and their check-in records: the stored forms of
// colours, icons, view types, property values and images, and the rows every event and record
// writer builds. Pure functions; the state store's actions apply and upload what they return.
import { eventProperties } from '../core/model_properties';
import { isActiveEvent, isActiveTaskItem } from '../core/model_status';
import { parseJson, uuid as randomUuid } from '../core/model_ids';
import type { SyncData, SyncRow } from '../core/sync_data';
import { rowsOf } from '../core/sync_data';
import { EVENT_SYNC_FIELDS } from '../core/sync_wire';
import { timestamp } from '../core/time';
import { iconDisplayValue, mix, tokens } from '../ui';
import { md5 } from '../core/md5';
import { eventRelationUpdates } from '../core/card_slots';
import { propertyDefaultValue } from './property_editor_model';

export { EVENT_SYNC_FIELDS };

type Row = Record<string, unknown>;

export interface FocusItem extends Row {
  id: string;
  task_list_id?: string | null;
  name?: string;
  enable_focus?: boolean;
  color?: string;
  icon?: string;
  target_duration?: number;
  rest_duration?: number;
  sort_order?: number;
  mode?: string;
  repeatType?: string;
  focus_mode?: string;
  whitelist_apps?: string;
  view_type?: string;
  tags?: string;
  tag_ids?: string;
  reward_type?: string;
  reward_points?: number;
  reward_time_interval?: number;
  focus_item_mode?: string;
  is_quick_checkin?: boolean;
  quick_checkin_duration?: number;
  is_quick_record?: boolean;
  dynamic_properties?: string;
  action_mode?: string;
  extra_info?: string;
  status?: string;
  created_at?: number;
  updated_at?: number;
}

export interface EventRecord extends Row {
  id: string;
  event_id: string;
  start_timestamp: number;
  end_timestamp: number | null;
  property_values: string;
  focus_session_id?: string | null;
  status: string;
  created_at: number;
  updated_at: number;
}

/** What the actions read of a form: `FormData` fits, and so does a small test stand-in. */
export interface FormFields {
  get(name: string): unknown;
  getAll(name: string): unknown[];
}

export function formText(form: FormFields, name: string): string {
  const value = form.get(name);
  return value === null || value === undefined ? '' : String(value);
}

const present = (v: unknown) => v !== undefined && v !== null && String(v) !== '';
const isObject = (v: unknown): v is Row => Boolean(v) && typeof v === 'object' && !Array.isArray(v);

/**
 * JSON text written by other clients, read without ever touching a prototype: "__proto__" keys
 * are dropped at every level, and anything unreadable is the fallback.
 */
export function parseSyncedJson<T>(text: unknown, fallback: T): T {
  return typeof text === 'string' && text.trim() !== '' ? parseJson(text, fallback) : fallback;
}

/** A synced JSON object text as a plain object; a non-object or a parse failure is `{}`. */
export function parseSyncedObject(text: unknown): Row {
  const parsed = parseSyncedJson<unknown>(text, {});
  return isObject(parsed) ? { ...parsed } : {};
}

// ---- colours ----

/** The theme's light primary, the colour of a new event. */
export const DEFAULT_EVENT_COLOR = mix(tokens.colorPrimary, '#ffffff', 0.8);

function rgbOf(css: string): [number, number, number] | null {
  const m = /^#([0-9a-f]{6})$/i.exec(css.trim());
  if (!m) return null;
  const n = parseInt(m[1], 16);
  return [(n >> 16) & 255, (n >> 8) & 255, n & 255];
}

const byte = (n: number) => Math.round(Math.min(255, Math.max(0, n))).toString(16).padStart(2, '0');

/** The stored form: opaque colours as spelled, a kept transparent one as "#aarrggbb" in lower case. */
export function storedEventColor(cssColor: string, alpha = 255): string {
  const rgb = rgbOf(cssColor);
  if (!rgb || !(alpha < 255)) return cssColor;
  return `#${byte(alpha)}${rgb.map(byte).join('')}`;
}

/** The editor's swatch colour: rgba with the opacity rounded to three decimals below 255 alpha. */
export function themeColorCss(cssColor: string, alpha = 255): string {
  const rgb = rgbOf(cssColor);
  if (!rgb || !(alpha < 255)) return cssColor;
  return `rgba(${rgb.join(', ')}, ${Math.round((Math.max(0, alpha) / 255) * 1000) / 1000})`;
}

/** The colour to draw: alpha dropped; a colour too light to see on white, or no colour, is the theme's. */
export function displayColor(stored: unknown, primary: string = tokens.colorPrimary): string {
  const text = typeof stored === 'string' ? stored.trim() : '';
  if (/^#[0-9a-f]{8}$/i.test(text)) return `#${text.slice(3)}`;
  const rgb = rgbOf(text);
  if (!rgb) return primary;
  return rgb.every((c) => c > 242) ? primary : text;
}

// ---- icons and view types ----

export const DEFAULT_EVENT_ICON = '📝';
const KEY_PREFIXES = ['emoji:', 'mdi:', 'iconify:'];

/** The icon key of a stored icon: keys stay, a bare emoji becomes "emoji:" and the text. */
export function eventIconKey(icon: unknown): string {
  const text = typeof icon === 'string' ? icon.trim() : '';
  if (!text) return `emoji:${DEFAULT_EVENT_ICON}`;
  return KEY_PREFIXES.some((p) => text.startsWith(p)) ? text : `emoji:${text}`;
}

export { iconDisplayValue };

export const EVENT_VIEW_TYPE_OPTIONS = [
  { label: '月视图', value: 'monthly' },
  { label: '周视图', value: 'weekly' },
  { label: '紧凑视图', value: 'tiny' },
] as const;

export function normalizeEventViewType(value: unknown): string {
  const text = typeof value === 'string' ? value.trim() : '';
  if (!text) return 'monthly';
  const lower = text.toLowerCase();
  return lower === 'tiny' || lower === 'compact' ? 'tiny' : text;
}

/** What the card's action button does. An event whose focus is off cannot start one: it records. */
export function eventActionMode(event: Row | null | undefined): 'focus' | 'record' {
  if (!event || event.enable_focus === false) return 'record';
  return String(event.action_mode ?? '').toLowerCase() === 'focus' ? 'focus' : 'record';
}

// ---- images ----

/** The image references of a stored image value. */
export function recordImageSources(value: unknown): string[] {
  let list: unknown[];
  if (Array.isArray(value)) list = value;
  else if (typeof value === 'string') {
    if (value.trimStart().startsWith('[')) {
      const parsed = parseSyncedJson<unknown>(value, null);
      list = Array.isArray(parsed) ? parsed : [];
    } else list = value.split(/[,\r\n]/);
  } else list = [];
  return list.filter((v): v is string => typeof v === 'string').map((v) => v.trim()).filter((v) => v !== '');
}

export type RecordImageReference = { src: string } | { id: string };

/** What the attachment image loads for one reference: a web address, an attachment id, or a legacy id. */
export function recordImageReference(kind: string, ownerId: string, value: string): RecordImageReference {
  const trimmed = value.trim();
  if (/^https?:\/\//i.test(trimmed)) return { src: trimmed };
  if (value.startsWith('attachment://')) return { id: value.slice('attachment://'.length) };
  const digest = md5(new TextEncoder().encode(`${kind}|${ownerId}|${value}`));
  digest[6] = (digest[6] & 0x0f) | 0x30;
  digest[8] = (digest[8] & 0x3f) | 0x80;
  const h = Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
  return { id: `${h.slice(0, 8)}-${h.slice(8, 12)}-${h.slice(12, 16)}-${h.slice(16, 20)}-${h.slice(20)}` };
}

// ---- property values of a record form ----

/** The `property_values` map of a record form: one entry per property of the event that has a value. */
export function collectPropertyValues(event: Row, form: FormFields): Record<string, string> {
  const values: Record<string, string> = {};
  for (const property of eventProperties(event)) {
    const id = String(property.id);
    if (id === '__proto__') continue;
    const field = `prop_${id}`;
    const type = String(property.type ?? '').toUpperCase();
    const custom = formText(form, `${field}_custom`).trim();
    if (type === 'MULTIPLE_CHOICE' || type === 'MULTIPLE') {
      const list = form.getAll(field).map((v) => String(v)).filter((v) => v !== '');
      if (custom) list.push(custom);
      if (list.length > 0) values[id] = list.join(',');
    } else if (type === 'SWITCH') {
      values[id] = formText(form, field) === 'on' ? 'true' : 'false';
    } else if (type === 'IMAGE') {
      const text = formText(form, field);
      if (text) values[id] = text;
    } else {
      const text = (formText(form, field) || custom).trim();
      if (text) values[id] = text;
    }
  }
  return values;
}

interface AddedOption {
  id?: unknown;
  label?: unknown;
  name?: unknown;
  value?: unknown;
  color?: unknown;
}

function existingOptions(property: Row): Row[] {
  const data = parseSyncedJson<unknown>(property.optionsData, null);
  const source = Array.isArray(data) && data.length > 0 ? data : Array.isArray(property.options) ? property.options : [];
  return (source as unknown[]).map((option, index) =>
    typeof option === 'string' ? { id: `${String(property.id)}_${index}`, name: option } : { ...(option as Row) },
  );
}

/** The property with the options it does not know yet appended, or the property itself. */
export function appendPropertyOptions(property: Row, options: readonly AddedOption[]): Row {
  const existing = existingOptions(property);
  const known = new Set<string>();
  for (const option of existing) for (const key of ['id', 'name', 'label', 'value']) if (present(option[key])) known.add(String(option[key]));
  const added: Row[] = [];
  for (const option of options) {
    if (!isObject(option) || !present(option.id) || !(present(option.label) || present(option.name))) continue;
    if ([option.id, option.label, option.name].some((v) => present(v) && known.has(String(v)))) continue;
    const name = present(option.name) ? option.name : option.label;
    const label = present(option.label) ? option.label : option.name;
    added.push({ id: option.id, name, label, value: option.id ?? option.value ?? option.label, color: option.color });
    for (const v of [option.id, option.label, option.name]) if (present(v)) known.add(String(v));
  }
  if (added.length === 0) return property;
  const merged = [...existing, ...added];
  return {
    ...property,
    options: merged,
    optionsData: JSON.stringify(merged.map((o) => ({ id: o.id, name: o.name, color: o.color }))),
  };
}

/** The event with the options added while recording, or `null` when the form added none. */
export function eventWithAddedOptions(event: Row, form: FormFields, now: number = Date.now()): Row | null {
  const entries = new Map<string, AddedOption[]>();
  for (const value of form.getAll('added_property_options')) {
    const parsed = parseSyncedJson<unknown>(String(value ?? '').trim(), null);
    if (!isObject(parsed)) continue;
    const propertyId = String(parsed.propertyId ?? '').trim();
    const options = Array.isArray(parsed.options) ? (parsed.options as AddedOption[]) : [];
    const usable = options.some((o) => isObject(o) && present(o.id) && (present(o.label) || present(o.name)));
    if (!propertyId || !usable || entries.has(propertyId)) continue;
    entries.set(propertyId, options.filter(isObject));
  }
  if (entries.size === 0) return null;
  const raw = parseSyncedJson<unknown>(event.dynamic_properties, []);
  const properties = Array.isArray(raw) ? (raw as Row[]) : [];
  let changed = false;
  const next = properties.map((p) => {
    const added = isObject(p) ? entries.get(String(p.id)) : undefined;
    if (!added) return p;
    const merged = appendPropertyOptions(p, added);
    if (merged !== p) changed = true;
    return merged;
  });
  if (!changed) return null;
  return { ...event, dynamic_properties: JSON.stringify(next), updated_at: now };
}

// ---- the event writer ----

/** Fields of other clients that the desktop keeps: the stored value, or these defaults for a new event. */
export const KEPT_EVENT_DEFAULTS: Readonly<Row> = {
  target_duration: 25,
  rest_duration: 5,
  mode: '番茄钟',
  repeatType: '无限',
  focus_mode: 'relaxed',
  whitelist_apps: '',
  reward_type: 'fixed',
  reward_points: 10,
  reward_time_interval: 25,
  focus_item_mode: 'timer',
  is_quick_checkin: false,
  quick_checkin_duration: 25,
};

/** Form fields that replace a kept field where a form carries them. */
const KEPT_FORM_FIELDS: ReadonlyArray<[string, string, 'number' | 'text']> = [
  ['target_duration', 'target_duration', 'number'],
  ['rest_duration', 'rest_duration', 'number'],
  ['focus_mode', 'focus_mode', 'text'],
  ['whitelist_apps', 'whitelist_apps', 'text'],
  ['reward_type', 'reward_type', 'text'],
  ['reward_points', 'reward_points', 'number'],
  ['reward_time_interval', 'reward_time_interval', 'number'],
  ['timer_mode', 'focus_item_mode', 'text'],
  ['target_duration', 'quick_checkin_duration', 'number'],
];

export interface SaveEventInput {
  events: readonly Row[];
  taskItems: readonly Row[];
  selectedTaskListId: string | null;
  now: number;
  uuid?: () => string;
}

export interface SavedEvent {
  event: FocusItem;
  slots: SyncRow[];
  isNew: boolean;
}

/** The event a saved event form describes, over the stored one, and its card slot rows. */
export function buildSavedEvent(form: FormFields, properties: readonly Row[], input: SaveEventInput): SavedEvent {
  const id = formText(form, 'event_id').trim();
  const base = id ? input.events.find((e) => String(e.id) === id) : undefined;
  const at = input.now;
  const kept: Row = {};
  for (const [field, value] of Object.entries(KEPT_EVENT_DEFAULTS)) kept[field] = base && field in base ? base[field] : value;
  for (const [formField, field, kind] of KEPT_FORM_FIELDS) {
    const value = form.get(formField);
    if (value === null || value === undefined || String(value) === '') continue;
    if (kind === 'text') kept[field] = String(value);
    else if (Number.isFinite(Number(value))) kept[field] = Number(value);
  }
  let extraInfo: string;
  if (form.get('event_goal_json') !== null && form.get('event_goal_json') !== undefined) {
    const info = parseSyncedObject(base?.extra_info);
    const goal = parseSyncedJson<unknown>(formText(form, 'event_goal_json'), null);
    if (isObject(goal) && goal.enabled === true) info.eventGoal = goal;
    else delete info.eventGoal;
    extraInfo = JSON.stringify(info);
  } else {
    extraInfo = typeof base?.extra_info === 'string' && base.extra_info !== '' ? base.extra_info : '{}';
  }
  const listId = formText(form, 'task_list_id').trim() || input.selectedTaskListId || null;
  const icon = iconDisplayValue(formText(form, 'icon') || `emoji:${DEFAULT_EVENT_ICON}`) || DEFAULT_EVENT_ICON;
  const event: FocusItem = {
    ...(base ?? {}),
    id: base ? String(base.id) : (input.uuid ?? randomUuid)(),
    task_list_id: listId,
    name: formText(form, 'name').trim() || '新事件',
    enable_focus: formText(form, 'enable_focus') === 'on',
    color: formText(form, 'color').trim() || DEFAULT_EVENT_COLOR,
    icon,
    ...kept,
    sort_order: base ? (base.sort_order as number | undefined) : input.events.length,
    view_type: formText(form, 'view_type').trim() || 'monthly',
    tags: formText(form, 'tags'),
    is_quick_record: formText(form, 'is_quick_record') === 'on',
    dynamic_properties: JSON.stringify(properties.map((p, index) => ({ ...p, sortOrder: index }))),
    action_mode: formText(form, 'action_mode').trim() || 'record',
    extra_info: extraInfo,
    status: typeof base?.status === 'string' && base.status ? base.status : 'normal',
    created_at: (base?.created_at as number | undefined) ?? at,
    updated_at: at,
  };
  if (event.sort_order === undefined) delete event.sort_order;
  return { event, slots: eventRelationUpdates(input.taskItems, event, at, input.uuid), isNew: !base };
}

/** A deleted event and its slots that are not deleted yet. The records stay as they are. */
export function deletedEventRows(taskItems: readonly Row[], event: Row, now: number): { event: SyncRow; slots: SyncRow[] } {
  const slots = taskItems
    .filter((i) => String(i.entity_id) === String(event.id))
    .filter((i) => {
      const s = String(i.status ?? 'active').toLowerCase();
      return s !== 'deleted' && s !== 'permanently_deleted';
    })
    .map((i) => ({ ...i, status: 'deleted', updated_at: now }) as unknown as SyncRow);
  return { event: { ...event, status: 'deleted', updated_at: now } as unknown as SyncRow, slots };
}

/** The rows of a new card order on one list: the named events and their live slots; none when no event is on it. */
export function reorderedEventRows(data: SyncData, taskListId: string, eventIds: readonly string[], now: number): { events: SyncRow[]; slots: SyncRow[] } {
  const position = new Map<string, number>();
  eventIds.forEach((id, index) => {
    if (!position.has(String(id))) position.set(String(id), index);
  });
  const events = rowsOf(data, 'focus_items')
    .filter((e) => String(e.task_list_id) === String(taskListId) && position.has(String(e.id)))
    .map((e) => ({ ...e, sort_order: position.get(String(e.id)), updated_at: now }) as unknown as SyncRow);
  if (events.length === 0) return { events: [], slots: [] };
  const slots = rowsOf(data, 'task_items')
    .filter((i) => isActiveTaskItem(i) && i.type === 'EVENT_ITEM' && String(i.task_list_id) === String(taskListId) && position.has(String(i.entity_id)))
    .map((i) => ({ ...i, sort_order: position.get(String(i.entity_id)), updated_at: now }) as unknown as SyncRow);
  return { events, slots };
}

// ---- records ----

export const RECORD_NOT_FOUND = '事件记录不存在';
export const RECORD_START_INVALID = '请填写有效的开始时间';

export type BuiltRecord =
  | { ok: true; record: EventRecord; changedEvent: FocusItem | null; isNew: boolean }
  | { ok: false; message: string | null };

/** The record a saved record form describes, over the stored one; refused when it cannot be stored. */
export function buildSavedRecord(data: SyncData, form: FormFields, now: number, uuid: () => string = randomUuid): BuiltRecord {
  const eventId = formText(form, 'event_id');
  const event = rowsOf(data, 'focus_items').find((e) => present(eventId) && String(e.id) === eventId);
  if (!event) return { ok: false, message: null };
  const recordId = formText(form, 'record_id').trim();
  const base = recordId ? rowsOf(data, 'event_records').find((r) => String(r.id) === recordId) : undefined;
  if (recordId && (!base || String(base.event_id) !== String(event.id))) return { ok: false, message: RECORD_NOT_FOUND };
  // A start that does not read as a time would store 0: 1970 with a duration of decades.
  const start = timestamp(formText(form, 'start_timestamp').trim());
  if (!(start > 0)) return { ok: false, message: RECORD_START_INVALID };
  const end = formText(form, 'has_end') === 'on' ? timestamp(formText(form, 'end_timestamp').trim()) : start;
  const record: EventRecord = {
    ...(base ?? {}),
    id: base ? String(base.id) : uuid(),
    event_id: String(event.id),
    start_timestamp: start,
    end_timestamp: end > 0 ? end : start,
    property_values: JSON.stringify(collectPropertyValues(event, form)),
    focus_session_id: formText(form, 'focus_session_id').trim() || null,
    status: typeof base?.status === 'string' && base.status ? base.status : 'active',
    created_at: (base?.created_at as number | undefined) ?? now,
    updated_at: now,
  };
  const changedEvent = eventWithAddedOptions(event, form, now) as FocusItem | null;
  return { ok: true, record, changedEvent, isNew: !base };
}

/** A record's length in ms: never negative, whatever another client stored. */
export function recordDuration(record: Row): number {
  const start = timestamp(record.start_timestamp);
  const end = timestamp(record.end_timestamp);
  return end > start ? end - start : 0;
}

/** A record made now without the editor: every non-empty property default. */
export function quickRecordRow(event: Row, now: number, uuid: () => string = randomUuid): EventRecord {
  const values: Record<string, string> = {};
  for (const property of eventProperties(event)) {
    const value = propertyDefaultValue(property);
    if (present(value) && String(property.id) !== '__proto__') values[String(property.id)] = String(value);
  }
  return {
    id: uuid(), event_id: String(event.id), start_timestamp: now, end_timestamp: null, property_values: JSON.stringify(values),
    status: 'active', created_at: now, updated_at: now,
  };
}

/** The record written when a todo linked to a live event is completed in "QUICK" mode. */
export function linkedTodoRecord(event: Row, prefill: Record<string, unknown>, actionAt: number, uuid: () => string = randomUuid): EventRecord {
  const values: Record<string, string> = {};
  for (const [key, value] of Object.entries(prefill)) if (key !== '__proto__' && present(value)) values[key] = String(value);
  return {
    id: uuid(), event_id: String(event.id), start_timestamp: actionAt, end_timestamp: null, property_values: JSON.stringify(values),
    status: 'active', created_at: actionAt, updated_at: actionAt,
  };
}

export { isActiveEvent };
