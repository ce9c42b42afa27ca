// The span of a todo and the repeat engine: the next occurrence of each repeat kind, the
// projection of a series into dated occurrences and the move to the next occurrence.
import { isRetiredTodoSeries } from '../core/model_status';
import { nextWorkdayOrSame } from './holidays';
import {
  addDate, addDays, datesBetween, daysFrom, inclusiveTodoDayCount, normalizeTodoDate, todayKey, todoDateTimestamp,
  type DayKey, type RepeatUnit,
} from './todo_days';
import {
  EBBINGHAUS_INTERVALS, MAX_PROJECTED_OCCURRENCES, isActiveRepeatSeriesMaster, isRangeTodo, todoRepeatType,
  todoRepeatUnit, todoSkipsLegalHolidays, todoStartDay, wholeNumber, type Todo, type TodoRepeatPolicy,
} from './todo_model';

export interface TodoOccurrence<T extends Todo = Todo> {
  todo: T;
  startDate: DayKey;
  endDate: DayKey;
  occurrenceIndex: number;
  occurrenceKey: string;
}

/** Last day of the todo's current span: "" without a start day. */
export function todoScheduleEndDate(todo: Partial<Todo>): DayKey {
  const start = todoStartDay(todo);
  if (!start || !isRangeTodo(todo)) return start;
  const end = normalizeTodoDate(todo.end_date);
  return end && end >= start ? end : start;
}

export function scheduledTodoDates(todo: Partial<Todo>): DayKey[] {
  const start = todoStartDay(todo);
  return start ? datesBetween(start, todoScheduleEndDate(todo)) : [];
}

export function todoOccursOnDate(todo: Partial<Todo>, day: DayKey): boolean {
  const start = todoStartDay(todo);
  return Boolean(start) && day >= start && day <= todoScheduleEndDate(todo);
}

/** Days of the span of a RANGE todo (1 for a one-day todo). */
function spanLength(todo: Partial<Todo>): number {
  return isRangeTodo(todo) ? inclusiveTodoDayCount(todoStartDay(todo), todoScheduleEndDate(todo)) : 1;
}

export function todoStartTime(todo: Partial<Todo>, day: DayKey): string {
  if (isRangeTodo(todo) && (todo.is_all_day === true || day > todoStartDay(todo))) return '00:00';
  return todo.due_time || '00:00';
}

export function todoEndTime(todo: Partial<Todo>, day: DayKey): string {
  if (isRangeTodo(todo)) {
    if (todo.is_all_day === true) return '00:00';
    if (day < todoScheduleEndDate(todo)) return '23:59';
  }
  return todo.end_time || todo.due_time || '00:00';
}

/** Start day of the occurrence after the one starting on `day`, or null. */
export function nextOccurrenceDate(todo: Partial<Todo>, day: DayKey, index = 0): DayKey | null {
  const kind = todoRepeatType(todo);
  let next: DayKey;
  switch (kind) {
    case 'DAILY':
      next = addDays(day, 1);
      break;
    case 'WEEKLY':
      next = addDate(day, 1, 'WEEK');
      break;
    case 'MONTHLY':
      next = addDate(day, 1, 'MONTH');
      break;
    case 'YEARLY':
      next = addDate(day, 1, 'YEAR');
      break;
    case 'WORKDAY':
      next = nextWorkdayOrSame(addDays(day, 1));
      break;
    case 'EBBINGHAUS': {
      const interval = EBBINGHAUS_INTERVALS[(wholeNumber(todo.repeat_days) ?? 0) + index];
      if (interval === undefined) return null;
      next = addDays(day, interval);
      break;
    }
    case 'CUSTOM':
    case 'CROSS_DAY_SMART':
    case 'CROSS_DAY_CUSTOM': {
      const n = Math.max(1, wholeNumber(todo.repeat_days) ?? 1);
      const unit: RepeatUnit = kind === 'CUSTOM' ? 'DAY' : todoRepeatUnit(todo.repeat_interval_unit);
      next = addDate(day, n, unit);
      if (kind !== 'CROSS_DAY_SMART' && todoSkipsLegalHolidays(todo)) next = nextWorkdayOrSame(next);
      break;
    }
    default:
      return null;
  }
  return next || null;
}

/** The smallest interval (1..999) at which the next occurrence starts after this one ends. */
export function minimumSmartRepeatInterval(start: unknown, end: unknown, unit: RepeatUnit | string = 'DAY'): number {
  const first = normalizeTodoDate(start);
  if (!first) return 1;
  const free = addDays(first, inclusiveTodoDayCount(first, end));
  for (let n = 1; n <= 999; n += 1) if (addDate(first, n, todoRepeatUnit(unit)) >= free) return n;
  return 999;
}

function pastSeriesEnd(todo: Partial<Todo>, day: DayKey): boolean {
  const repeatEnd = normalizeTodoDate(todo.repeat_end_date);
  const seriesEnd = normalizeTodoDate(todo.series_end_at);
  return Boolean((repeatEnd && day > repeatEnd) || (seriesEnd && day > seriesEnd));
}

/** The occurrences of the todo that overlap the window [from, to] of day keys. */
export function projectTodoOccurrences<T extends Todo>(todo: T, from: DayKey, to: DayKey): TodoOccurrence<T>[] {
  const start = todoStartDay(todo);
  // A retired master's day belongs to an occurrence that was cancelled or handed to a new series.
  if (!start || from > to || isRetiredTodoSeries(todo)) return [];
  const range = isRangeTodo(todo);
  const length = spanLength(todo);
  const count = wholeNumber(todo.repeat_end_count);
  const master = isActiveRepeatSeriesMaster(todo);
  const out: TodoOccurrence<T>[] = [];
  let k = start;
  for (let i = 0; i < MAX_PROJECTED_OCCURRENCES; i += 1) {
    if (k > to) break;
    const end = addDays(k, length - 1);
    if (end >= from) {
      const copy: T = { ...todo, due_date: todoDateTimestamp(k), occurrence_scheduled_at: todoDateTimestamp(k) as number };
      if (range) copy.end_date = todoDateTimestamp(end);
      if (count !== null) copy.repeat_end_count = Math.max(1, count - i);
      out.push({ todo: copy, startDate: k, endDate: end, occurrenceIndex: i, occurrenceKey: `${todo.id}:${k}` });
    }
    if (!master) break;
    if (count !== null && i + 1 >= Math.max(1, count)) break;
    const next = nextOccurrenceDate(todo, k, i);
    if (!next || next <= k || pastSeriesEnd(todo, next)) break;
    k = next;
  }
  return out;
}

/** The todo moved to its next occurrence, or null when the series has none. */
export function advanceTodoOccurrence<T extends Partial<Todo>>(todo: T, now: number): T | null {
  const start = todoStartDay(todo);
  if (!start || todoRepeatType(todo) === 'NONE') return null;
  const count = wholeNumber(todo.repeat_end_count);
  if (count !== null && count <= 1) return null;
  const next = nextOccurrenceDate(todo, start, 0);
  if (!next || next <= start || pastSeriesEnd(todo, next)) return null;
  const moved: T = {
    ...todo,
    due_date: todoDateTimestamp(next),
    is_completed: false,
    completed_at: null,
    status: 'active',
    calendar_event_id: null,
    sort_order: 0,
    updated_at: now,
  };
  delete moved.occurrence_scheduled_at;
  if (isRangeTodo(todo)) moved.end_date = todoDateTimestamp(addDays(next, spanLength(todo) - 1));
  if (todoRepeatType(todo) === 'EBBINGHAUS') moved.repeat_days = (wholeNumber(todo.repeat_days) ?? 0) + 1;
  if (count !== null) moved.repeat_end_count = Math.max(0, count - 1);
  return moved;
}

/** The next occurrence after an action: from the planned day, or from the action's day. */
export function nextTodoAfterExecution<T extends Partial<Todo>>(todo: T, actionAt: number, policy: TodoRepeatPolicy): T | null {
  if (policy !== 'today') return advanceTodoOccurrence(todo, actionAt);
  const start = todoStartDay(todo);
  if (!start) return null;
  const day = todayKey(actionAt);
  const moved: T = { ...todo, due_date: todoDateTimestamp(day) };
  if (isRangeTodo(todo)) moved.end_date = todoDateTimestamp(addDays(day, Math.max(0, daysFrom(start, todoScheduleEndDate(todo)))));
  return advanceTodoOccurrence(moved, actionAt);
}

/** Whether completing or abandoning at this time has to ask which day the next one counts from. */
export function needsRepeatDateChoice(todo: Partial<Todo>, actionAt: number): boolean {
  const start = todoStartDay(todo);
  return (
    !todo.parent_id &&
    todoRepeatType(todo) !== 'NONE' &&
    Boolean(start) &&
    start < todayKey(actionAt) &&
    advanceTodoOccurrence(todo, actionAt) !== null
  );
}
