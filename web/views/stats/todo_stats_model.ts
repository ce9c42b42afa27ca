// The todo tab's figures for a week, month or year of day keys: planned todos (by deadline day),
// completed ones (by completion day), on-time completions and the overdue todos. A repeating
// todo counts once per occurrence, projected or recorded, never twice for one day. Pure.
import { rowsOf, type SyncData } from '../../core/sync_data';
import { dayStart, timestamp } from '../../core/time';
import {
  EXECUTION_ROW_PREFIX, addDate, addDays, daysFrom, isActiveRepeatSeriesMaster, isRangeTodo, isoWeekday, normalizeTodoDate,
  parseDayKey, projectTodoOccurrences, todayKey, todoExecutionHistory, type DayKey, type Todo, type TodoExecutionRecord,
} from '../../todos';
import { isRetiredTodoSeries } from '../../core/model_status';

export type TodoPeriodKind = 'WEEK' | 'MONTH' | 'YEAR';

export function periodRange(kind: TodoPeriodKind, anchor: DayKey): [DayKey, DayKey] {
  const f = parseDayKey(anchor);
  if (!f) return ['', ''];
  if (kind === 'WEEK') {
    const monday = addDays(anchor, 1 - isoWeekday(anchor));
    return [monday, addDays(monday, 6)];
  }
  if (kind === 'MONTH') {
    const first = `${anchor.slice(0, 7)}-01`;
    return [first, addDays(addDate(first, 1, 'MONTH'), -1)];
  }
  return [`${f.year}-01-01`, `${f.year}-12-31`];
}

export function shiftAnchor(kind: TodoPeriodKind, anchor: DayKey, n: number): DayKey {
  if (kind === 'WEEK') return addDays(anchor, 7 * n);
  if (kind === 'MONTH') return addDate(`${anchor.slice(0, 7)}-01`, n, 'MONTH');
  const f = parseDayKey(anchor);
  return f ? `${f.year + n}-01-01` : '';
}

/** The deadline day: the due day, or a cross-day todo's later end day; "" without a due day. */
export function deadlineDate(todo: Partial<Todo>): DayKey {
  const due = normalizeTodoDate(todo.due_date);
  if (!due) return '';
  const end = isRangeTodo(todo) ? normalizeTodoDate(todo.end_date) : '';
  return end > due ? end : due;
}

const CLOCK = /^(\d{1,2}):(\d{2})/;

/** The deadline moment: the todo's own end or due time on its deadline day, else the day's last millisecond. */
export function deadline(todo: Partial<Todo>): number | null {
  const day = parseDayKey(deadlineDate(todo));
  if (!day) return null;
  const text = String((todo.end_time || todo.due_time) ?? '');
  const clock = todo.is_all_day === true ? null : CLOCK.exec(text);
  if (clock) return new Date(day.year, day.month - 1, day.day, Number(clock[1]), Number(clock[2])).getTime();
  return new Date(day.year, day.month - 1, day.day, 23, 59, 59, 999).getTime();
}

export function overdueDays(todo: Partial<Todo>, nowMs: number): number {
  const day = parseDayKey(deadlineDate(todo));
  if (!day) return 0;
  return Math.max(1, Math.round((dayStart(nowMs) - new Date(day.year, day.month - 1, day.day).getTime()) / 86_400_000));
}

/** A rounded share in percent, or null against nothing. */
export function percent(a: number, b: number): number | null {
  return b === 0 ? null : Math.floor((100 * a + b / 2) / b);
}

export const percentText = (value: number | null) => (value === null ? '—' : `${value}%`);

export interface TodoStatsDay {
  date: DayKey;
  completed: Todo[];
  planned: Todo[];
}

export interface TodoStats {
  completed: Todo[];
  planned: Todo[];
  overdue: Todo[];
  days: TodoStatsDay[];
  onTimeCount: number;
  datedCompletedCount: number;
  elapsedDayCount: number;
}

const ELIGIBLE = new Set(['active', 'normal', 'completed', 'abandoned']);
const statusOf = (todo: Partial<Todo>) => String(todo.status ?? 'active').toLowerCase();
const isEligible = (todo: Partial<Todo>) => !todo.parent_id && ELIGIBLE.has(statusOf(todo));
/** A completed row: its flag or its status says so. */
export const isDoneRow = (todo: Partial<Todo>) => todo.is_completed === true || statusOf(todo) === 'completed';
const isDone = isDoneRow;
/** Planned rows still to do: neither completed nor abandoned. */
export const openPlannedRows = (planned: readonly Todo[]) => planned.filter((t) => !isDoneRow(t) && statusOf(t) !== 'abandoned');
const rowKey = (todo: Todo) => {
  const series = todo.id.startsWith(EXECUTION_ROW_PREFIX) ? String(todo.repeat_series_id ?? todo.id) : todo.id;
  return `${series}:${normalizeTodoDate(todo.due_date)}`;
};
const completedAt = (todo: Partial<Todo>) => timestamp(todo.completed_at);

export function calculateTodoStats(data: SyncData, from: DayKey, to: DayKey, nowMs: number, listIds: readonly string[] = []): TodoStats {
  const today = todayKey(nowMs);
  const projectionEnd = to > today ? to : today;
  const todos = rowsOf(data, 'todos') as Todo[];
  const history = todoExecutionHistory(todos, rowsOf(data, 'todo_execution_records') as TodoExecutionRecord[]).filter((t) => !t.parent_id);
  const historyKeys = new Set(history.map(rowKey));
  const candidates: Todo[] = [];
  for (const todo of todos) {
    // A retired series master stands for an occurrence that was cancelled or handed on.
    if (!isEligible(todo) || isRetiredTodoSeries(todo)) continue;
    if (isActiveRepeatSeriesMaster(todo)) {
      const start = normalizeTodoDate(todo.due_date) || from;
      for (const o of projectTodoOccurrences(todo, start, projectionEnd)) candidates.push({ ...o.todo, id: todo.id, repeat_series_id: todo.id });
    } else {
      candidates.push(todo);
    }
  }
  const lists = new Set(listIds.map(String));
  const seen = new Set<string>();
  const rows: Todo[] = [];
  for (const row of [...candidates.filter((c) => !historyKeys.has(rowKey(c))), ...history]) {
    if (!isEligible(row) || (lists.size > 0 && !lists.has(String(row.task_list_id)))) continue;
    const key = rowKey(row);
    if (seen.has(key)) continue;
    seen.add(key);
    rows.push(row);
  }

  const inPeriod = (day: DayKey) => day !== '' && day >= from && day <= to;
  const completionDay = (todo: Todo) => todayKey(completedAt(todo));
  const completed = rows
    .filter((t) => isDone(t) && completedAt(t) > 0 && completedAt(t) <= nowMs && inPeriod(completionDay(t)))
    .sort((a, b) => completedAt(b) - completedAt(a));
  const planned = rows.filter((t) => inPeriod(deadlineDate(t)));
  const deadlines = new Map(rows.map((t) => [t, deadline(t)]));
  const overdue = rows
    .filter((t) => !isDone(t) && statusOf(t) === 'active' && (deadlines.get(t) ?? Infinity) < nowMs)
    .sort((a, b) => (deadlines.get(a) ?? 0) - (deadlines.get(b) ?? 0));

  const byDay = new Map<DayKey, TodoStatsDay>();
  const days: TodoStatsDay[] = [];
  for (let day = from; day !== '' && day <= to; day = addDays(day, 1)) {
    const entry = { date: day, completed: [], planned: [] };
    byDay.set(day, entry);
    days.push(entry);
  }
  for (const t of completed) byDay.get(completionDay(t))?.completed.push(t);
  for (const t of planned) byDay.get(deadlineDate(t))?.planned.push(t);

  const dated = completed.filter((t) => deadlines.get(t) !== null);
  const lastElapsed = to < today ? to : today;
  return {
    completed,
    planned,
    overdue,
    days,
    onTimeCount: dated.filter((t) => completedAt(t) <= (deadlines.get(t) as number)).length,
    datedCompletedCount: dated.length,
    elapsedDayCount: from && lastElapsed >= from ? daysFrom(from, lastElapsed) + 1 : 0,
  };
}
