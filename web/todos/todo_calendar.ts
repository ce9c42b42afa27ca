// The execution calendar of a repeating todo: month grids of completed, abandoned, overdue and
// planned days across the todo's chain.
import { activeStatus, isRetiredTodoSeries, isVisibleTodo } from '../core/model_status';
import { addDays, datesBetween, isoWeekday, parseDayKey, type DayKey } from './todo_days';
import { executionRecordDay, executionStatus, isAbandonedTodo, todoStartDay, type Todo, type TodoExecutionRecord } from './todo_model';
import { projectTodoOccurrences, scheduledTodoDates } from './todo_repeat';

export type TodoCalendarState = 'completed' | 'abandoned' | 'overdue' | 'scheduled' | 'normal';

export interface TodoCalendarDay {
  date: DayKey;
  state: TodoCalendarState;
}

export interface TodoCalendarMonth {
  /** "YYYY-MM" */
  month: string;
  title: string;
  summary: string;
  /** Monday-first cells; null for the blanks before the first and after the last day. */
  cells: Array<TodoCalendarDay | null>;
  days: TodoCalendarDay[];
}

export interface TodoExecutionCalendar {
  currentMonthIndex: number;
  months: TodoCalendarMonth[];
  monthAt(month: string): TodoCalendarMonth;
}

/** The shared month calendar's entry for one day. */
export interface ExecutionCalendarDay {
  date: DayKey;
  period?: readonly [DayKey, DayKey] | null;
  achieved?: boolean;
  overdue?: boolean;
  abandoned?: boolean;
  hasRecord?: boolean;
  amount?: number;
}

const pad = (n: number) => String(n).padStart(2, '0');

/** The month key n months after the given one. */
export function shiftMonth(month: string, n: number): string {
  const [y, m] = month.split('-').map(Number);
  const total = y * 12 + (m - 1) + n;
  return `${Math.floor(total / 12)}-${pad((total % 12) + 1)}`;
}

function monthBounds(month: string): [DayKey, DayKey] {
  const first = `${month}-01`;
  return [first, addDays(shiftMonth(month, 1) + '-01', -1)];
}

export function buildTodoExecutionCalendar(
  todo: Todo,
  records: readonly TodoExecutionRecord[],
  today: DayKey,
  chain: readonly Todo[],
): TodoExecutionCalendar | null {
  const todos = chain.filter((t) => isVisibleTodo(t) && todoStartDay(t));
  if (todos.length === 0 || (!todoStartDay(todo) && !todoStartDay(todos[0]))) return null;

  const states = new Map<DayKey, 'completed' | 'abandoned'>();
  const mark = (day: DayKey, state: 'completed' | 'abandoned') => {
    if (states.get(day) !== 'completed') states.set(day, state);
  };
  const cancelled = new Map<string, Set<DayKey>>();
  for (const t of todos) {
    const own = records.filter((r) => String(r.todo_id) === t.id && activeStatus(r.status) && executionRecordDay(r));
    const done = own.filter((r) => ['completed', 'abandoned'].includes(executionStatus(r)));
    for (const r of done) mark(executionRecordDay(r), executionStatus(r) as 'completed' | 'abandoned');
    if (done.length === 0) {
      if (t.is_completed === true && !isRetiredTodoSeries(t)) mark(todoStartDay(t), 'completed');
      else if (isAbandonedTodo(t)) mark(todoStartDay(t), 'abandoned');
    }
    cancelled.set(t.id, new Set(own.filter((r) => executionStatus(r) === 'cancelled').map(executionRecordDay)));
  }

  const plannedIn = (month: string): Set<DayKey> => {
    const [first, last] = monthBounds(month);
    const planned = new Set<DayKey>(states.keys());
    for (const t of todos) {
      if (isRetiredTodoSeries(t)) continue;
      const skip = cancelled.get(t.id) ?? new Set<DayKey>();
      if (!skip.has(todoStartDay(t))) scheduledTodoDates(t).forEach((d) => planned.add(d));
      for (const o of projectTodoOccurrences(t, first, last)) {
        if (!skip.has(o.startDate)) datesBetween(o.startDate, o.endDate).forEach((d) => planned.add(d));
      }
    }
    return planned;
  };

  const buildMonth = (month: string): TodoCalendarMonth => {
    const [first, last] = monthBounds(month);
    const planned = plannedIn(month);
    const days = datesBetween(first, last).map((date): TodoCalendarDay => {
      const state: TodoCalendarState =
        states.get(date) ?? (planned.has(date) ? (date < today ? 'overdue' : 'scheduled') : 'normal');
      return { date, state };
    });
    const lead = isoWeekday(first) - 1;
    const cells: Array<TodoCalendarDay | null> = [...Array(lead).fill(null), ...days];
    while (cells.length % 7 !== 0) cells.push(null);
    const count = (s: TodoCalendarState) => days.filter((d) => d.state === s).length;
    const f = parseDayKey(first);
    return {
      month,
      title: `${f?.year}年${f?.month}月`,
      summary: `完成 ${count('completed')} · 放弃 ${count('abandoned')} · 逾期 ${count('overdue')} · 计划 ${count('scheduled')}`,
      cells,
      days,
    };
  };

  const cache = new Map<string, TodoCalendarMonth>();
  const monthAt = (month: string) => {
    let built = cache.get(month);
    if (!built) {
      built = buildMonth(month);
      cache.set(month, built);
    }
    return built;
  };
  const current = today.slice(0, 7);
  return {
    currentMonthIndex: 3,
    months: [-3, -2, -1, 0, 1, 2, 3].map((n) => monthAt(shiftMonth(current, n))),
    monthAt,
  };
}

export function todoExecutionMonthDays(month: TodoCalendarMonth): ExecutionCalendarDay[] {
  return month.days.map(({ date, state }) => ({
    date,
    period: state === 'normal' ? null : ([date, date] as const),
    achieved: state === 'completed',
    overdue: state === 'overdue',
    abandoned: state === 'abandoned',
    hasRecord: state === 'completed' || state === 'abandoned',
    amount: state === 'completed' ? 1 : 0,
  }));
}
