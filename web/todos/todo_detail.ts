// The rules behind the todo detail pane and its schedule editor: the pill texts, the repeat
// choices, the month grid of the editor and each editor change as a pure step on a draft.
import { activeStatus } from '../core/model_status';
import { addDays, normalizeTodoDate, parseDayKey, todayKey, todoDateTimestamp, isoWeekday, type DayKey, type RepeatUnit } from './todo_days';
import {
  COUNTED_REPEAT_TYPES, formatTodoReminderLabel, isAbandonedTodo, isRangeTodo, parseTodoReminders, REMINDER_OPTIONS, serializeTodoReminders,
  TODO_REPEAT_OPTIONS, todoDateType, todoRepeatType, todoRepeatUnit, todoStartDay, wholeNumber, type Todo, type TodoRepeatType,
  withTodoSchedulePreferences,
} from './todo_model';
import { minimumSmartRepeatInterval, todoScheduleEndDate } from './todo_repeat';
import { formatTodoRepeat } from './todo_texts';

export type ScheduleTab = 'date' | 'time' | 'repeat' | 'repeatEnd' | 'reminder';

export const REPEAT_DESCRIPTIONS: Readonly<Record<TodoRepeatType, string>> = {
  NONE: '只安排这一次',
  DAILY: '每天自动生成',
  WEEKLY: '每周同一天',
  MONTHLY: '每月同一天',
  YEARLY: '每年同一天',
  WORKDAY: '跳过法定休息日',
  EBBINGHAUS: '按记忆曲线复习',
  CUSTOM: '自定义间隔与结束方式',
  CROSS_DAY_SMART: '下一次从本次结束后开始',
  CROSS_DAY_CUSTOM: '允许不同周期相互重叠',
};

const RANGE_REPEAT_OPTIONS: ReadonlyArray<{ value: TodoRepeatType; label: string }> = [
  { value: 'NONE', label: '不重复' },
  { value: 'CROSS_DAY_SMART', label: '顺延重复' },
  { value: 'CROSS_DAY_CUSTOM', label: '自定义重复' },
];

export function repeatOptions(todo: Partial<Todo>): ReadonlyArray<{ value: TodoRepeatType; label: string }> {
  return isRangeTodo(todo) ? RANGE_REPEAT_OPTIONS : TODO_REPEAT_OPTIONS;
}

/** Interval kinds: the editor asks for a count (and a unit for the cross-day kinds). */
export const INTERVAL_REPEAT_TYPES = COUNTED_REPEAT_TYPES;
export const HOLIDAY_SHIFT_REPEAT_TYPES: readonly TodoRepeatType[] = ['CUSTOM', 'CROSS_DAY_CUSTOM'];

/** "M月D日" without the year, which the pane never shows. */
export function monthDay(day: DayKey): string {
  const f = parseDayKey(day);
  return f ? `${f.month}月${f.day}日` : '';
}

function pillDay(day: DayKey, today: DayKey): string {
  if (day === today) return '今天';
  if (day === addDays(today, 1)) return '明天';
  return monthDay(day);
}

/** The end of the repeat: the earlier end day, else the remaining count, else "永不结束" when asked for. */
export function todoDetailRepeatEndDisplay(todo: Partial<Todo>, withDefault: boolean): string {
  const ends = [normalizeTodoDate(todo.repeat_end_date), normalizeTodoDate(todo.series_end_at)].filter(Boolean).sort();
  if (ends.length > 0) return `${monthDay(ends[0])}结束`;
  const count = wholeNumber(todo.repeat_end_count);
  if (count !== null) return `${count}次后结束`;
  return withDefault ? '永不结束' : '';
}

/** The repeat text without its stored end. */
function repeatTextAlone(todo: Partial<Todo>, now: number): string {
  return formatTodoRepeat({ ...todo, repeat_end_date: null, repeat_end_count: null }, now);
}

export function todoDetailScheduleDisplay(todo: Partial<Todo>, today: DayKey): { date: string; repeat: string } {
  const start = todoStartDay(todo);
  const repeat = (() => {
    if (todoRepeatType(todo) === 'NONE') return '';
    const f = parseDayKey(today);
    const text = repeatTextAlone(todo, f ? new Date(f.year, f.month - 1, f.day).getTime() : Date.now());
    const end = todoDetailRepeatEndDisplay(todo, false);
    return end ? `${text}，${end}` : text;
  })();
  if (!start) return { date: '日期', repeat };
  const a = pillDay(start, today);
  const t1 = todo.due_time || '';
  const t2 = todo.end_time || '';
  if (isRangeTodo(todo)) {
    const endDay = todoScheduleEndDate(todo);
    const b = pillDay(endDay, today);
    if (todo.is_all_day === true || !t1) return { date: endDay > start ? `${a} - ${b}` : a, repeat };
    if (t2 && endDay > start) return { date: `${a} ${t1} - ${b} ${t2}`, repeat };
    if (t2) return { date: `${a} ${t1}-${t2}`, repeat };
    return { date: `${a} ${t1}`, repeat };
  }
  if (!t1) return { date: a, repeat };
  return { date: t2 ? `${a} ${t1}-${t2}` : `${a} ${t1}`, repeat };
}

/** The pill's whole text: schedule and repeat joined by " · ". */
export function todoDetailPillText(todo: Partial<Todo>, today: DayKey): string {
  const { date, repeat } = todoDetailScheduleDisplay(todo, today);
  return repeat ? `${date} · ${repeat}` : date;
}

export function todoReminderLabels(todo: Partial<Todo>): string[] {
  return parseTodoReminders(todo.reminders).map(formatTodoReminderLabel);
}

export function todoDetailPillLabel(todo: Partial<Todo>, today: DayKey): string {
  const labels = todoReminderLabels(todo);
  const text = `设置日期、时间、重复与提醒：${todoDetailPillText(todo, today)}`;
  return labels.length > 0 ? `${text}，提醒：${labels.join('、')}` : text;
}

export function isTodoDetailDateOverdue(todo: Partial<Todo>, today: DayKey): boolean {
  const start = todoStartDay(todo);
  return Boolean(start) && start < today && todo.is_completed !== true && !isAbandonedTodo(todo);
}

/** Repeat NONE with every repeat field empty. */
export function withoutRepeat<T extends Partial<Todo>>(todo: T): T {
  return { ...todo, repeat_type: 'NONE', repeat_days: null, repeat_interval_unit: null, repeat_end_date: null, repeat_end_count: null };
}

/** The todo without any schedule, as "清除" writes it. */
export function clearedTodoSchedule<T extends Partial<Todo>>(todo: T): T {
  return {
    ...withoutRepeat(todo),
    due_date: null,
    due_time: null,
    end_date: null,
    end_time: null,
    date_type: 'NO_DATE',
    schedule_mode: 'DATE',
    is_all_day: false,
    reminders: '',
  };
}

/** The date tab's "完成" checks the times first when the draft has any. */
export function scheduleNeedsTimeCheck(todo: Partial<Todo>): boolean {
  return Boolean(todo.due_time) || Boolean(todo.end_time) || (isRangeTodo(todo) && todo.is_all_day !== true);
}

export interface EditorCalendarCell {
  day: DayKey;
  inMonth: boolean;
  today: boolean;
  selected: boolean;
  between: boolean;
}

/** 42 days from the Monday on or before the first of the month ("YYYY-MM"). */
export function scheduleCalendarCells(month: string, today: DayKey, start: DayKey, end: DayKey): EditorCalendarCell[] {
  const first = `${month}-01`;
  const from = addDays(first, 1 - isoWeekday(first));
  const last = end && end > start ? end : start;
  return Array.from({ length: 42 }, (_, i) => {
    const day = addDays(from, i);
    return {
      day,
      inMonth: day.slice(0, 7) === month,
      today: day === today,
      selected: Boolean(start) && (day === start || day === last),
      between: Boolean(start) && day > start && day < last,
    };
  });
}

export function monthTitle(month: string): string {
  const [y, m] = month.split('-').map(Number);
  return `${y}年 ${m}月`;
}

export function shiftEditorMonth(month: string, n: number): string {
  const [y, m] = month.split('-').map(Number);
  const d = new Date(y, m - 1 + n, 1);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}`;
}

export function editorMonthOf(todo: Partial<Todo>, now: number): string {
  return (todoStartDay(todo) || todayKey(now)).slice(0, 7);
}

export type RangeField = 'start' | 'end';

/** A click on a day of the editor's calendar. */
export function pickScheduleDay<T extends Partial<Todo>>(
  todo: T, day: DayKey, editing: RangeField, now: number,
): { todo: T; editing: RangeField } {
  if (!isRangeTodo(todo)) {
    return {
      todo: { ...todo, due_date: todoDateTimestamp(day), end_date: todo.end_time ? todoDateTimestamp(day) : null, date_type: todoDateType(day, now) },
      editing,
    };
  }
  const start = todoStartDay(todo);
  if (editing === 'start' || !start) {
    const end = normalizeTodoDate(todo.end_date);
    return {
      todo: {
        ...todo,
        due_date: todoDateTimestamp(day),
        date_type: todoDateType(day, now),
        end_date: !end || end < day ? todoDateTimestamp(day) : todo.end_date,
      },
      editing: 'end',
    };
  }
  return { todo: { ...todo, end_date: todoDateTimestamp(day > start ? day : start) }, editing: 'end' };
}

/** Choosing a repeat kind; `stored` is the todo as the editor opened it. */
export function chooseRepeatType<T extends Partial<Todo>>(todo: T, type: TodoRepeatType, stored: Partial<Todo>): T {
  const none = type === 'NONE';
  const counted = INTERVAL_REPEAT_TYPES.includes(type);
  const storedDays = wholeNumber(stored.repeat_days);
  let repeatDays: number | null = counted ? (storedDays !== null && storedDays >= 1 ? storedDays : 1) : null;
  const unit = !none && isRangeTodo(todo) ? todoRepeatUnit(stored.repeat_interval_unit) : null;
  if (type === 'CROSS_DAY_SMART' && repeatDays !== null) {
    repeatDays = Math.max(repeatDays, minimumSmartRepeatInterval(todoStartDay(todo), todoScheduleEndDate(todo), unit ?? 'DAY'));
  }
  return {
    ...todo,
    repeat_type: type,
    repeat_days: repeatDays,
    repeat_interval_unit: unit,
    repeat_end_date: none ? null : todo.repeat_end_date ?? null,
    repeat_end_count: none ? null : todo.repeat_end_count ?? null,
    execution_model_version: none ? 1 : 2,
    repeat_series_id: none ? null : stored.repeat_series_id || todo.id || null,
    series_start_at: none ? null : stored.series_start_at ?? todoDateTimestamp(todoStartDay(todo)),
  };
}

/** The interval as typed: 1..999, anything else 1; a non-overlapping series at least its span. */
export function repeatIntervalValue(todo: Partial<Todo>, typed: unknown): number {
  const n = Number(typed);
  let value = Number.isInteger(n) && n >= 1 && n <= 999 ? n : 1;
  if (todoRepeatType(todo) === 'CROSS_DAY_SMART') {
    value = Math.max(value, minimumSmartRepeatInterval(todoStartDay(todo), todoScheduleEndDate(todo), todoRepeatUnit(todo.repeat_interval_unit)));
  }
  return value;
}

export function setRepeatInterval<T extends Partial<Todo>>(todo: T, typed: unknown): T {
  return { ...todo, repeat_days: repeatIntervalValue(todo, typed) };
}

export function setRepeatUnit<T extends Partial<Todo>>(todo: T, unit: RepeatUnit): T {
  const next = { ...todo, repeat_interval_unit: unit };
  return { ...next, repeat_days: repeatIntervalValue(next, next.repeat_days) };
}

export function setHolidayShift<T extends Partial<Todo>>(todo: T, on: boolean): T {
  return { ...todo, extra_info: withTodoSchedulePreferences(todo.extra_info, { skipLegalHolidays: on }) };
}

export type RepeatEndMode = 'never' | 'date' | 'count';

export function repeatEndMode(todo: Partial<Todo>): RepeatEndMode {
  if (normalizeTodoDate(todo.repeat_end_date)) return 'date';
  return wholeNumber(todo.repeat_end_count) !== null ? 'count' : 'never';
}

export function setRepeatEndMode<T extends Partial<Todo>>(todo: T, mode: RepeatEndMode, stored: Partial<Todo>): T {
  if (mode === 'never') return { ...todo, repeat_end_date: null, repeat_end_count: null };
  if (mode === 'date') {
    const day = normalizeTodoDate(stored.repeat_end_date) || todoStartDay(todo);
    return { ...todo, repeat_end_date: todoDateTimestamp(day), repeat_end_count: null };
  }
  const count = wholeNumber(stored.repeat_end_count);
  return { ...todo, repeat_end_count: count !== null && count >= 1 ? count : 10, repeat_end_date: null };
}

/** The end day as typed, never before the start day. */
export function setRepeatEndDate<T extends Partial<Todo>>(todo: T, day: DayKey): T {
  const start = todoStartDay(todo);
  const valid = parseDayKey(day) ? day : start;
  return { ...todo, repeat_end_date: todoDateTimestamp(start && valid < start ? start : valid) };
}

export function setRepeatEndCount<T extends Partial<Todo>>(todo: T, typed: unknown): T {
  const n = Math.trunc(Number(typed));
  return { ...todo, repeat_end_count: Number.isFinite(n) && n >= 1 ? n : 1 };
}

/** Toggles one reminder (minutes as text); the stored list stays sorted by minutes. */
export function toggleReminder<T extends Partial<Todo>>(todo: T, minutes: string): T {
  const current = new Set(parseTodoReminders(todo.reminders));
  if (current.has(minutes)) current.delete(minutes);
  else current.add(minutes);
  const sorted = [...current].sort((a, b) => Number(a) - Number(b));
  return { ...todo, reminders: serializeTodoReminders(sorted) };
}

export const REMINDER_CHOICES = REMINDER_OPTIONS.map((o) => ({ value: String(o.minutes), label: o.label }));

export interface ScheduleSummaryRow {
  tab: ScheduleTab;
  label: string;
  value: string;
}

export function scheduleSummaryRows(todo: Partial<Todo>): ScheduleSummaryRow[] {
  const range = isRangeTodo(todo);
  let time = '未设置';
  if (range && todo.is_all_day === true) {
    const start = todoStartDay(todo);
    const end = todoScheduleEndDate(todo);
    const days = start && end ? Math.round(((todoDateTimestamp(end) ?? 0) - (todoDateTimestamp(start) ?? 0)) / 86_400_000) + 1 : 1;
    time = `仅日期 · 跨${Math.max(1, days)}天`;
  } else if (todo.due_time) {
    time = todo.end_time ? `${todo.due_time} – ${todo.end_time}` : todo.due_time;
  }
  const kind = todoRepeatType(todo);
  const rows: ScheduleSummaryRow[] = [
    { tab: 'time', label: '时间', value: time },
    { tab: 'repeat', label: '重复', value: kind === 'NONE' ? '不重复' : repeatTextAlone(todo, Date.now()) },
  ];
  if (kind !== 'NONE') rows.push({ tab: 'repeatEnd', label: '结束重复', value: todoDetailRepeatEndDisplay(todo, true) });
  if (todo.due_time && todo.is_all_day !== true) {
    const labels = todoReminderLabels(todo);
    rows.push({ tab: 'reminder', label: '提醒', value: labels.length > 0 ? labels.join('、') : '不提醒' });
  }
  return rows;
}

/** "N分钟" under an hour, else "H小时M分钟". */
export function formatFocusStatsDuration(minutes: number): string {
  const m = Math.max(0, Math.round(minutes));
  return m < 60 ? `${m}分钟` : `${Math.floor(m / 60)}小时${m % 60}分钟`;
}

/** "Y年M月D日 HH:MM", "-" without a time. */
export function formatTodoDetailTime(value: unknown): string {
  const ms = typeof value === 'number' ? value : Number(value);
  if (!Number.isFinite(ms) || ms <= 0) return '-';
  const d = new Date(ms);
  const pad = (n: number) => String(n).padStart(2, '0');
  return `${d.getFullYear()}年${d.getMonth() + 1}月${d.getDate()}日 ${pad(d.getHours())}:${pad(d.getMinutes())}`;
}

/** Sub-todos by `sort_order`, live ones only. */
export function orderedSubTodos<T extends Partial<Todo>>(subTodos: readonly T[]): T[] {
  return subTodos.filter((t) => activeStatus(t.status) || isAbandonedTodo(t)).sort((a, b) => (Number(a.sort_order) || 0) - (Number(b.sort_order) || 0));
}

/** The ids after dropping `dragged` on `target`: taken out and put at the target's index. */
export function reorderedIds(ids: readonly string[], dragged: string, target: string): string[] {
  const from = ids.indexOf(dragged);
  const to = ids.indexOf(target);
  if (from < 0 || to < 0 || from === to) return [...ids];
  const next = ids.filter((id) => id !== dragged);
  next.splice(to, 0, dragged);
  return next;
}
