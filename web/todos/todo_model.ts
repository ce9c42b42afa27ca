// Records of the todo domain (`Todo`, `TodoGroup`, `Tag`, `TodoExecutionRecord`), their option
// tables and the readers that turn stored values into something the rules can trust. Unreadable
// values never fail: they read as the default.
import { parseJson } from '../core/model_ids';
import { activeStatus } from '../core/model_status';
import { md5 } from './md5';
import { normalizeTodoDate, todoDateTimestamp, todayKey, addDays, type DayKey, type RepeatUnit } from './todo_days';

export type TodoRepeatType =
  | 'NONE' | 'DAILY' | 'WEEKLY' | 'MONTHLY' | 'YEARLY' | 'WORKDAY' | 'EBBINGHAUS'
  | 'CUSTOM' | 'CROSS_DAY_SMART' | 'CROSS_DAY_CUSTOM';
export type TodoScheduleMode = 'DATE' | 'RANGE';
export type TodoDateType = 'NO_DATE' | 'TODAY' | 'TOMORROW' | 'CUSTOM';
export type TodoQuadrant = 'URGENT_IMPORTANT' | 'NOT_URGENT_IMPORTANT' | 'URGENT_NOT_IMPORTANT' | 'NOT_URGENT_NOT_IMPORTANT';
export type TodoRepeatPolicy = 'original' | 'today';
export type TodoExecutionStatus = 'scheduled' | 'completed' | 'abandoned' | 'cancelled';

export interface Todo extends Record<string, unknown> {
  id: string;
  task_list_id?: string | null;
  parent_id?: string | null;
  name?: string;
  description?: string;
  note?: string;
  images?: unknown;
  tag_ids?: string;
  date_type?: string;
  due_date?: number | string | null;
  due_time?: string | null;
  schedule_mode?: string;
  is_all_day?: boolean;
  end_date?: number | string | null;
  end_time?: string | null;
  reminders?: string;
  repeat_type?: string;
  repeat_days?: number | null;
  repeat_interval_unit?: string | null;
  repeat_end_date?: number | string | null;
  repeat_end_count?: number | null;
  extra_info?: string;
  execution_model_version?: number;
  repeat_series_id?: string | null;
  series_start_at?: number | null;
  series_end_at?: number | null;
  calendar_event_id?: string | null;
  quadrant?: string;
  group_id?: string | null;
  linked_event_id?: string | null;
  is_completed?: boolean;
  completed_at?: number | null;
  sort_order?: number;
  status?: string;
  created_at?: number;
  updated_at?: number;
  /** In memory only: the day (ms) of the occurrence this copy stands for. */
  occurrence_scheduled_at?: number;
}

export interface TodoGroup extends Record<string, unknown> {
  id: string;
  task_list_id: string;
  name: string;
  sort_order?: number;
  status?: string;
  created_at?: number;
  updated_at?: number;
}

export interface Tag extends Record<string, unknown> {
  id: string;
  name: string;
  color?: number | null;
  sort_order?: number;
  status?: string | null;
}

export interface TodoExecutionRecord extends Record<string, unknown> {
  id: string;
  todo_id: string;
  scheduled_at?: number | string | null;
  /** Older rows carry the day here. */
  cycle_date?: number | string | null;
  execution_status?: string;
  completed_at?: number | null;
  focus_session_id?: string | null;
  sub_todo_snapshot?: string;
  status?: string;
  created_at?: number;
  updated_at?: number;
}

export const REPEAT_TYPES: readonly TodoRepeatType[] = [
  'NONE', 'DAILY', 'WEEKLY', 'MONTHLY', 'YEARLY', 'WORKDAY', 'EBBINGHAUS', 'CUSTOM', 'CROSS_DAY_SMART', 'CROSS_DAY_CUSTOM',
];
/** Kinds whose interval count lives in `repeat_days`. */
export const COUNTED_REPEAT_TYPES: readonly TodoRepeatType[] = ['CUSTOM', 'CROSS_DAY_SMART', 'CROSS_DAY_CUSTOM'];
export const EBBINGHAUS_INTERVALS: readonly number[] = [1, 2, 4, 7, 15, 30];
export const MAX_PROJECTED_OCCURRENCES = 10_000;

export const TODO_REPEAT_OPTIONS: ReadonlyArray<{ value: TodoRepeatType; label: string }> = [
  { value: 'NONE', label: '不重复' },
  { value: 'DAILY', label: '每天' },
  { value: 'WEEKLY', label: '每周' },
  { value: 'MONTHLY', label: '每月' },
  { value: 'YEARLY', label: '每年' },
  { value: 'WORKDAY', label: '法定工作日' },
  { value: 'EBBINGHAUS', label: '艾宾浩斯记忆' },
  { value: 'CUSTOM', label: '自定义' },
];

export const QUADRANT_OPTIONS: ReadonlyArray<{ value: TodoQuadrant; label: string; aliases: readonly string[] }> = [
  { value: 'URGENT_IMPORTANT', label: '重要且紧急', aliases: ['1'] },
  { value: 'NOT_URGENT_IMPORTANT', label: '重要不紧急', aliases: ['2'] },
  { value: 'URGENT_NOT_IMPORTANT', label: '不重要但紧急', aliases: ['3'] },
  { value: 'NOT_URGENT_NOT_IMPORTANT', label: '不重要不紧急', aliases: ['4'] },
];

export const TODO_QUADRANT_COLORS: Readonly<Record<TodoQuadrant, string>> = {
  URGENT_IMPORTANT: '#e53935',
  NOT_URGENT_IMPORTANT: '#ffa726',
  URGENT_NOT_IMPORTANT: '#42a5f5',
  NOT_URGENT_NOT_IMPORTANT: '#9e9e9e',
};

export const REMINDER_OPTIONS: ReadonlyArray<{ code: string; minutes: number; label: string }> = [
  { code: 'ON_TIME', minutes: 0, label: '准时' },
  { code: 'FIVE_MINUTES', minutes: 5, label: '提前5分钟' },
  { code: 'TEN_MINUTES', minutes: 10, label: '提前10分钟' },
  { code: 'FIFTEEN_MINUTES', minutes: 15, label: '提前15分钟' },
  { code: 'THIRTY_MINUTES', minutes: 30, label: '提前30分钟' },
  { code: 'ONE_HOUR', minutes: 60, label: '提前1小时' },
  { code: 'TWO_HOURS', minutes: 120, label: '提前2小时' },
  { code: 'ONE_DAY', minutes: 1440, label: '提前1天' },
];

export type TodoTimeMode = 'POINT' | 'RANGE' | 'DATE_ONLY';

/** The time modes the schedule editor offers for the todo's schedule mode. */
export function todoTimeOptions(todo: Partial<Todo>): ReadonlyArray<{ value: TodoTimeMode; label: string }> {
  return isRangeTodo(todo)
    ? [{ value: 'POINT', label: '时间点' }, { value: 'DATE_ONLY', label: '仅日期' }]
    : [{ value: 'POINT', label: '时间点' }, { value: 'RANGE', label: '时间段' }];
}

// ---- field readers ----

export function todoRepeatType(todo: Partial<Todo> | null | undefined): TodoRepeatType {
  const kind = String(todo?.repeat_type ?? 'NONE').trim().toUpperCase() as TodoRepeatType;
  return REPEAT_TYPES.includes(kind) ? kind : 'NONE';
}

export function todoRepeatUnit(value: unknown): RepeatUnit {
  const unit = String(value ?? 'DAY').trim().toUpperCase();
  return unit === 'WEEK' || unit === 'MONTH' || unit === 'YEAR' ? unit : 'DAY';
}

export function isRangeTodo(todo: Partial<Todo> | null | undefined): boolean {
  return String(todo?.schedule_mode ?? '').trim().toUpperCase() === 'RANGE';
}

/** The whole number stored in a numeric field, or null when it holds none. */
export function wholeNumber(value: unknown): number | null {
  if (value === null || value === undefined || value === '') return null;
  const n = Math.trunc(Number(value));
  return Number.isFinite(n) ? n : null;
}

export function todoStartDay(todo: Partial<Todo> | null | undefined): DayKey {
  return normalizeTodoDate(todo?.due_date);
}

export function isSeriesTodo(todo: Partial<Todo> | null | undefined): boolean {
  return Number(todo?.execution_model_version ?? 1) >= 2;
}

export function isAbandonedTodo(todo: Partial<Todo> | null | undefined): boolean {
  return String(todo?.status ?? '').toLowerCase() === 'abandoned';
}

export function todoNote(todo: Partial<Todo> | null | undefined): string {
  return String(todo?.note || todo?.description || '');
}

/**
 * A top-level, open series todo that still walks from occurrence to occurrence. A completed
 * master (its last occurrence done, or retired by a series edit) has nothing left to project.
 */
export function isActiveRepeatSeriesMaster(todo: Partial<Todo> | null | undefined): boolean {
  return (
    Boolean(todo) &&
    !todo?.parent_id &&
    activeStatus(todo?.status) &&
    isSeriesTodo(todo) &&
    todo?.is_completed !== true &&
    todoRepeatType(todo) !== 'NONE' &&
    todoStartDay(todo) !== ''
  );
}

export function normalizeTodoQuadrant(value: unknown): TodoQuadrant {
  const text = String(value ?? '').trim();
  return QUADRANT_OPTIONS.find((o) => o.value === text || o.aliases.includes(text))?.value ?? 'NOT_URGENT_NOT_IMPORTANT';
}

/** "TODAY", "TOMORROW" or "CUSTOM" for a day relative to now; "NO_DATE" without one. */
export function todoDateType(day: unknown, now: number = Date.now()): TodoDateType {
  const key = normalizeTodoDate(day);
  if (!key) return 'NO_DATE';
  const today = todayKey(now);
  if (key === today) return 'TODAY';
  return key === addDays(today, 1) ? 'TOMORROW' : 'CUSTOM';
}

// ---- reminders ----

/** Stored codes as minute strings; unknown non-empty entries are kept as they are. */
export function parseTodoReminders(text: unknown): string[] {
  return String(text ?? '')
    .split(',')
    .map((s) => s.trim())
    .filter(Boolean)
    .map((entry) => {
      const option = REMINDER_OPTIONS.find((o) => o.code === entry);
      return option ? String(option.minutes) : entry;
    });
}

/** Minute strings back to codes; values without a code are dropped. */
export function serializeTodoReminders(values: readonly string[]): string {
  return values
    .map((v) => REMINDER_OPTIONS.find((o) => String(o.minutes) === String(v).trim())?.code)
    .filter((code): code is string => Boolean(code))
    .join(',');
}

export function formatTodoReminderLabel(value: string): string {
  return REMINDER_OPTIONS.find((o) => String(o.minutes) === value || o.code === value)?.label ?? value;
}

// ---- extra_info ----

export function todoExtraInfo(todo: Partial<Todo> | null | undefined): Record<string, unknown> {
  const parsed = parseJson<unknown>(typeof todo?.extra_info === 'string' ? todo.extra_info : '', {});
  return parsed && typeof parsed === 'object' && !Array.isArray(parsed) ? (parsed as Record<string, unknown>) : {};
}

function objectAt(info: Record<string, unknown>, key: string): Record<string, unknown> {
  const value = info[key];
  return value && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
}

export function todoSkipsLegalHolidays(todo: Partial<Todo> | null | undefined): boolean {
  return objectAt(todoExtraInfo(todo), 'todoSchedulePreferences').skipLegalHolidays === true;
}

/** `extra_info` with the schedule preferences written whole; invalid JSON keeps only them. */
export function withTodoSchedulePreferences(extraInfo: unknown, prefs: { skipLegalHolidays: boolean }): string {
  const info = todoExtraInfo({ id: '', extra_info: typeof extraInfo === 'string' ? extraInfo : '' });
  return JSON.stringify({
    ...info,
    todoSchedulePreferences: { skipLegalHolidays: prefs.skipLegalHolidays, repeatSemanticsVersion: 2 },
  });
}

export function rememberedTodoRepeatPolicy(todo: Partial<Todo> | null | undefined): TodoRepeatPolicy | null {
  const policy = objectAt(todoExtraInfo(todo), 'todoRepeatExecutionPreferences').nextDatePolicy;
  return policy === 'original' || policy === 'today' ? policy : null;
}

/** The todo with the chosen policy remembered, when the answer asks for it. */
export function withRememberedTodoRepeatPolicy<T extends Partial<Todo>>(
  todo: T,
  choice: { policy: TodoRepeatPolicy; remember: boolean },
): T {
  if (!choice.remember) return todo;
  const info = todoExtraInfo(todo);
  const prefs = objectAt(info, 'todoRepeatExecutionPreferences');
  return {
    ...todo,
    extra_info: JSON.stringify({ ...info, todoRepeatExecutionPreferences: { ...prefs, nextDatePolicy: choice.policy } }),
  };
}

export function linkedEventRecordMode(todo: Partial<Todo> | null | undefined): 'FORM' | 'QUICK' {
  return todoExtraInfo(todo).linkedEventRecordMode === 'QUICK' ? 'QUICK' : 'FORM';
}

// ---- tags and groups ----

export const DEFAULT_TAG_COLOR = 4281562867;

export function activeTags<T extends Tag>(tags: readonly T[]): T[] {
  return tags
    .filter((t) => t.status === null || t.status === undefined || t.status === 'active')
    .sort((a, b) => (Number(a.sort_order ?? 0) || 0) - (Number(b.sort_order ?? 0) || 0));
}

/** A 32-bit ARGB tag colour as a CSS rgba colour (alpha with three decimals). */
export function tagColorCss(color: unknown): string {
  const n = Number(color);
  const argb = Number.isFinite(n) && n !== 0 ? n >>> 0 : DEFAULT_TAG_COLOR;
  const a = (argb >>> 24) & 0xff;
  const r = (argb >>> 16) & 0xff;
  const g = (argb >>> 8) & 0xff;
  const b = argb & 0xff;
  return `rgba(${r}, ${g}, ${b}, ${(a / 255).toFixed(3)})`;
}

/** The live tags a todo names, in tag order, as "#name" with their colour. */
export function todoTagChips(todo: Partial<Todo>, tags: readonly Tag[]): Array<{ id: string; text: string; color: string }> {
  const ids = new Set(String(todo.tag_ids ?? '').split(',').map((s) => s.trim()).filter(Boolean));
  return activeTags(tags)
    .filter((t) => ids.has(String(t.id)))
    .map((t) => ({ id: String(t.id), text: `#${t.name}`, color: tagColorCss(t.color) }));
}

// ---- execution records ----

/** The record's day as a key; older rows carry it in `cycle_date`. */
export function executionRecordDay(record: Partial<TodoExecutionRecord> | null | undefined): DayKey {
  return normalizeTodoDate(record?.scheduled_at ?? record?.cycle_date);
}

export function executionStatus(record: Partial<TodoExecutionRecord> | null | undefined): TodoExecutionStatus | string {
  const s = String(record?.execution_status ?? '').trim().toLowerCase();
  return s === '' || s === 'pending' ? 'scheduled' : s;
}

const hex = (bytes: Uint8Array) => Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');

/**
 * The id every client derives for one occurrence of a series: MD5 of "<todo id>:<local-midnight
 * ms>" shaped as a version-3 UUID. The milliseconds depend on the zone the day was read in.
 */
export function todoExecutionStableId(todoId: string, day: unknown): string {
  const ms = typeof day === 'number' ? day : todoDateTimestamp(day);
  const digest = md5(new TextEncoder().encode(`${todoId}:${ms ?? ''}`));
  digest[6] = (digest[6] & 0x0f) | 0x30;
  digest[8] = (digest[8] & 0x3f) | 0x80;
  const h = hex(digest);
  return `${h.slice(0, 8)}-${h.slice(8, 12)}-${h.slice(12, 16)}-${h.slice(16, 20)}-${h.slice(20)}`;
}
