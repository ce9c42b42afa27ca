// Schedule drafts of the schedule editor and the create dialog, their validation, and the
// normalisation of a new todo's 14 schedule fields.
import { addDays, inclusiveTodoDayCount, normalizeTodoDate, todayKey, todoDateTimestamp } from './todo_days';
import {
  COUNTED_REPEAT_TYPES, REPEAT_TYPES, isRangeTodo, normalizeTodoQuadrant, parseTodoReminders, serializeTodoReminders,
  todoDateType, todoRepeatType, todoRepeatUnit, todoStartDay, wholeNumber, type Todo, type TodoQuadrant,
  type TodoRepeatType, type TodoTimeMode,
} from './todo_model';
import { minimumSmartRepeatInterval, todoScheduleEndDate } from './todo_repeat';

export const SCHEDULE_FIELDS = [
  'date_type', 'due_date', 'due_time', 'schedule_mode', 'is_all_day', 'end_date', 'end_time', 'reminders',
  'repeat_type', 'repeat_days', 'repeat_interval_unit', 'repeat_end_date', 'repeat_end_count', 'extra_info',
] as const;

export interface TodoSchedule {
  date_type: string;
  due_date: number | null;
  due_time: string | null;
  schedule_mode: 'DATE' | 'RANGE';
  is_all_day: boolean;
  end_date: number | null;
  end_time: string | null;
  reminders: string;
  repeat_type: TodoRepeatType;
  repeat_days: number | null;
  repeat_interval_unit: string | null;
  repeat_end_date: number | null;
  repeat_end_count: number | null;
  extra_info: string;
}

export interface TodoTimeDraft {
  mode: TodoTimeMode;
  start: string;
  end: string;
  dayCount: number;
}

const TIME = /^([01]\d|2[0-3]):([0-5]\d)$/;
const pad = (n: number) => String(n).padStart(2, '0');

export function isValidTodoTime(value: unknown): value is string {
  return typeof value === 'string' && TIME.test(value);
}

const minutesOf = (time: string) => Number(time.slice(0, 2)) * 60 + Number(time.slice(3, 5));
const timeOf = (minutes: number) => `${pad(Math.floor(minutes / 60))}:${pad(minutes % 60)}`;
const orNull = (value: unknown): string | null => (typeof value === 'string' && value !== '' ? value : null);

export function switchTodoDateMode<T extends Partial<Todo>>(todo: T, mode: 'DATE' | 'RANGE', now: number): T {
  if ((isRangeTodo(todo) ? 'RANGE' : 'DATE') === mode) return todo;
  const start = todoStartDay(todo) || todayKey(now);
  const range = mode === 'RANGE';
  return {
    ...todo,
    schedule_mode: mode,
    due_date: todoDateTimestamp(start),
    date_type: todoDateType(start, now),
    is_all_day: range,
    due_time: range ? null : (todo.due_time ?? null),
    end_date: range ? todoDateTimestamp(addDays(start, 1)) : null,
    end_time: null,
    reminders: range ? '' : (todo.reminders ?? ''),
  };
}

export function createTodoTimeDraft(todo: Partial<Todo>, now: number): TodoTimeDraft {
  const clock = new Date(now);
  const start = isValidTodoTime(todo.due_time) ? todo.due_time : `${pad(clock.getHours())}:${pad(clock.getMinutes())}`;
  const end = isValidTodoTime(todo.end_time) ? todo.end_time : timeOf(Math.min(minutesOf(start) + 60, 23 * 60 + 59));
  const mode: TodoTimeMode = isRangeTodo(todo)
    ? todo.is_all_day === true ? 'DATE_ONLY' : 'POINT'
    : todo.end_time ? 'RANGE' : 'POINT';
  return { mode, start, end, dayCount: inclusiveTodoDayCount(todoStartDay(todo), todoScheduleEndDate(todo)) };
}

export function applyTodoTimeDraft<T extends Partial<Todo>>(todo: T, draft: TodoTimeDraft, now: number): T {
  const start = todoStartDay(todo) || todayKey(now);
  const range = isRangeTodo(todo);
  const allDay = range && draft.mode === 'DATE_ONLY';
  let endDate: number | null = null;
  if (range && allDay) {
    const days = Math.min(9_999, Math.max(1, Math.trunc(Number(draft.dayCount)) || 1));
    endDate = todoDateTimestamp(addDays(start, days - 1));
  } else if (range) {
    endDate = todoDateTimestamp(normalizeTodoDate(todo.end_date) || start);
  } else if (draft.mode === 'RANGE') {
    endDate = todoDateTimestamp(start);
  }
  return {
    ...todo,
    due_date: todoDateTimestamp(start),
    date_type: todoDateType(start, now),
    is_all_day: allDay,
    due_time: allDay ? null : draft.start,
    end_time: (range && !allDay) || (!range && draft.mode === 'RANGE') ? draft.end : null,
    end_date: endDate,
    reminders: allDay ? '' : (todo.reminders ?? ''),
  };
}

export function clearTodoTime<T extends Partial<Todo>>(todo: T): T {
  return { ...todo, is_all_day: false, due_time: null, end_time: null, end_date: null, reminders: '' };
}

/** The first problem of the todo's times, or null when they are fine. */
export function todoTimeValidation(todo: Partial<Todo>): string | null {
  if (todo.is_all_day === true) return null;
  if (!isValidTodoTime(todo.due_time)) return '请选择开始时间';
  if (!isRangeTodo(todo) && !todo.end_time) return null;
  if (!isValidTodoTime(todo.end_time)) return '请选择结束时间';
  const startDay = todoStartDay(todo);
  const endDay = (isRangeTodo(todo) && normalizeTodoDate(todo.end_date)) || startDay;
  if (`${endDay} ${todo.end_time}` <= `${startDay} ${todo.due_time}`) return '结束时间需要晚于开始时间';
  return null;
}

/** A new todo's 14 schedule fields in their stored form. */
export function prepareTodoCreateSchedule(input: Partial<Todo>, now: number = Date.now()): TodoSchedule {
  const dueDate = todoDateTimestamp(input.due_date);
  const range = input.schedule_mode === 'RANGE';
  const allDay = Boolean(input.is_all_day);
  const dueTime = allDay ? null : orNull(input.due_time);
  const endTime = allDay ? null : orNull(input.end_time);
  const endDate = range ? todoDateTimestamp(input.end_date) : endTime ? dueDate : null;
  const raw = String(input.repeat_type ?? 'NONE').trim().toUpperCase() as TodoRepeatType;
  const repeatType: TodoRepeatType = REPEAT_TYPES.includes(raw) ? raw : 'NONE';
  const repeating = repeatType !== 'NONE';
  const counted = COUNTED_REPEAT_TYPES.includes(repeatType);
  const unit = range && counted ? todoRepeatUnit(input.repeat_interval_unit) : null;
  let repeatDays: number | null = null;
  if (counted) {
    // Truncated before clamping, so 2.7 stores 2, as every reader would take it.
    repeatDays = Math.min(999, Math.max(1, wholeNumber(input.repeat_days) ?? 1));
    if (repeatType === 'CROSS_DAY_SMART') {
      repeatDays = Math.max(repeatDays, minimumSmartRepeatInterval(dueDate, endDate ?? dueDate, unit ?? 'DAY'));
    }
  }
  const repeatEndDate = repeating ? todoDateTimestamp(input.repeat_end_date) : null;
  const count = wholeNumber(input.repeat_end_count);
  return {
    date_type: todoDateType(dueDate, now),
    due_date: dueDate,
    due_time: dueTime,
    schedule_mode: range ? 'RANGE' : 'DATE',
    is_all_day: allDay,
    end_date: endDate,
    end_time: endTime,
    reminders: dueDate !== null && dueTime ? serializeTodoReminders(parseTodoReminders(input.reminders)) : '',
    repeat_type: repeatType,
    repeat_days: repeatDays,
    repeat_interval_unit: unit,
    repeat_end_date: repeatEndDate,
    repeat_end_count: repeating && repeatEndDate === null && count !== null && count > 0 ? count : null,
    extra_info: typeof input.extra_info === 'string' && input.extra_info !== '' ? input.extra_info : '{}',
  };
}

/** The first failing rule of a new todo's schedule, or null. */
export function todoCreateScheduleError(schedule: Partial<Todo>): string | null {
  const start = todoStartDay(schedule);
  const range = isRangeTodo(schedule);
  if (range) {
    const end = normalizeTodoDate(schedule.end_date);
    if (!start || !end || end < start) return '跨天待办的结束日期不能早于开始日期';
  }
  const repeating = todoRepeatType(schedule) !== 'NONE';
  if (repeating && !start) return '重复待办必须设置开始日期';
  const repeatEnd = normalizeTodoDate(schedule.repeat_end_date);
  if (repeating && repeatEnd && repeatEnd < start) return '结束重复的日期不能早于开始日期';
  if (schedule.due_time || schedule.end_time || (range && schedule.is_all_day !== true)) return todoTimeValidation(schedule);
  return null;
}

/** The schedule of a quickly added todo: one all-day date, or the schedule passed in. */
export function quickTodoSchedule(
  input: { dueDate?: unknown; quadrant?: unknown; schedule?: Partial<TodoSchedule> | null },
  now: number = Date.now(),
): TodoSchedule & { quadrant: TodoQuadrant } {
  const dueDate = todoDateTimestamp(input.dueDate);
  const base: TodoSchedule = {
    date_type: todoDateType(dueDate, now),
    due_date: dueDate,
    due_time: null,
    schedule_mode: 'DATE',
    is_all_day: true,
    end_date: null,
    end_time: null,
    reminders: '',
    repeat_type: 'NONE',
    repeat_days: null,
    repeat_interval_unit: null,
    repeat_end_date: null,
    repeat_end_count: null,
    extra_info: '{}',
  };
  const schedule = input.schedule ? pickSchedule(input.schedule) : {};
  return { ...base, ...schedule, quadrant: normalizeTodoQuadrant(input.quadrant) };
}

function pickSchedule(source: Partial<TodoSchedule>): Partial<TodoSchedule> {
  const out: Record<string, unknown> = {};
  for (const field of SCHEDULE_FIELDS) if (field in source) out[field] = source[field];
  return out as Partial<TodoSchedule>;
}
