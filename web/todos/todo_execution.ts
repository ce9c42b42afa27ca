// Execution history of series todos: the frozen snapshot of an occurrence, abandoning an
// occurrence, and the read-only history rows of past occurrences.
import { activeStatus, isRetiredTodoSeries, isVisibleTodo } from '../core/model_status';
import { uuid } from '../core/model_ids';
import { addDays, daysFrom, todoDateTimestamp, type DayKey } from './todo_days';
import {
  executionRecordDay, executionStatus, isAbandonedTodo, isRangeTodo, isSeriesTodo, todoExecutionStableId,
  todoStartDay, wholeNumber, type Todo, type TodoExecutionRecord, type TodoRepeatPolicy,
} from './todo_model';
import { advanceTodoOccurrence, nextTodoAfterExecution, todoScheduleEndDate } from './todo_repeat';

export const EXECUTION_ROW_PREFIX = 'execution:';

export interface TodoRepeatDateChoice {
  policy: TodoRepeatPolicy;
  remember: boolean;
  actionAt: number;
}

export interface TodoExecutionSnapshot {
  todo: Todo | null;
  subTodos: Todo[];
}

// ---- snapshot ----

const toCamel = (key: string) => key.replace(/_([a-z0-9])/g, (_, c: string) => c.toUpperCase());
const toSnake = (key: string) => key.replace(/[A-Z]/g, (c) => `_${c.toLowerCase()}`);

function renameKeys(row: Record<string, unknown>, rename: (key: string) => string): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(row)) if (key !== 'occurrence_scheduled_at') out[rename(key)] = value;
  return out;
}

const isPlainObject = (v: unknown): v is Record<string, unknown> =>
  Boolean(v) && typeof v === 'object' && !Array.isArray(v);

export function encodeTodoExecutionSnapshot(todo: Partial<Todo>, subTodos: readonly Partial<Todo>[]): string {
  return JSON.stringify({ todo: renameKeys(todo, toCamel), subTodos: subTodos.map((s) => renameKeys(s, toCamel)) });
}

export function readTodoExecutionSnapshot(text: unknown): TodoExecutionSnapshot {
  let parsed: unknown;
  try {
    parsed = typeof text === 'string' && text !== '' ? JSON.parse(text) : null;
  } catch {
    parsed = null;
  }
  const subsOf = (list: unknown): Todo[] =>
    (Array.isArray(list) ? list : [])
      .filter(isPlainObject)
      .map((row) => renameKeys(row, toSnake))
      .filter((row) => typeof row.id === 'string' && typeof row.name === 'string' && typeof row.task_list_id === 'string') as Todo[];
  if (Array.isArray(parsed)) return { todo: null, subTodos: subsOf(parsed) };
  if (!isPlainObject(parsed)) return { todo: null, subTodos: [] };
  return {
    todo: isPlainObject(parsed.todo) ? (renameKeys(parsed.todo, toSnake) as Todo) : null,
    subTodos: subsOf(parsed.subTodos),
  };
}

// ---- records ----

/** The record id behind a history row's id, else null. */
export function todoExecutionRecordId(id: unknown): string | null {
  const text = String(id ?? '');
  return text.startsWith(EXECUTION_ROW_PREFIX) ? text.slice(EXECUTION_ROW_PREFIX.length) : null;
}

export function activeSubTodos<T extends Todo>(parentId: string, todos: readonly T[]): T[] {
  return todos.filter((t) => t.parent_id === parentId && activeStatus(t.status));
}

/** The record of a series todo for one day: an active one first, else any. */
export function findExecutionRecord<R extends TodoExecutionRecord>(records: readonly R[], todoId: string, day: DayKey): R | undefined {
  const same = records.filter((r) => String(r.todo_id) === todoId && executionRecordDay(r) === day);
  return same.find((r) => activeStatus(r.status)) ?? same[0];
}

/**
 * The series' next occurrence moved past the days already cancelled by an edit of one occurrence:
 * such a day belongs to its one-off copy, and the series landing on it would show the day twice.
 */
export function pastCancelledDays<T extends Todo>(next: T | null, records: readonly TodoExecutionRecord[], now: number): T | null {
  let current = next;
  // Bounded: a series whose every later day was cancelled ends like one that has no more days.
  for (let i = 0; current && i < 1_000; i += 1) {
    const record = findExecutionRecord(records, current.id, todoStartDay(current));
    if (!record || !activeStatus(record.status) || executionStatus(record) !== 'cancelled') return current;
    current = advanceTodoOccurrence(current, now);
  }
  return null;
}

/** Days of a todo's span after its first (0 for a one-day todo). */
export function todoSpanDays(todo: Partial<Todo>): number {
  const start = todoStartDay(todo);
  return start && isRangeTodo(todo) ? Math.max(0, daysFrom(start, todoScheduleEndDate(todo))) : 0;
}

export interface AbandonedTodoExecution {
  changed: Todo[];
  added: Todo[];
  record: TodoExecutionRecord | null;
}

/** The rows that abandoning the todo's current occurrence writes. */
export function buildAbandonedTodoExecution(
  todo: Todo,
  todos: readonly Todo[],
  records: readonly TodoExecutionRecord[],
  now: number,
  policy: TodoRepeatPolicy,
  newId: string | (() => string) = uuid,
  actionAt: number = now,
): AbandonedTodoExecution {
  const nextId = typeof newId === 'function' ? newId : (() => { let first = true; return () => (first ? ((first = false), newId) : uuid()); })();
  const series = isSeriesTodo(todo);
  const following = nextTodoAfterExecution(todo, actionAt, policy);
  const next = series ? pastCancelledDays(following, records, now) : following;
  const movedOn = series && next !== null;
  const updated: Todo = movedOn
    ? { ...next, updated_at: now }
    : { ...todo, is_completed: false, completed_at: null, status: 'ABANDONED', updated_at: now };
  delete updated.occurrence_scheduled_at;

  const subs = activeSubTodos(todo.id, todos).map((s) => ({
    ...s, is_completed: false, completed_at: null, status: movedOn ? 'active' : 'ABANDONED', updated_at: now,
  }));
  const added: Todo[] = [];
  if (!series && next) {
    const copy: Todo = { ...next, id: nextId(), created_at: now, updated_at: now };
    added.push(copy);
    for (const sub of activeSubTodos(todo.id, todos)) {
      added.push({ ...sub, id: nextId(), parent_id: copy.id, status: 'active', is_completed: false, completed_at: null, created_at: now, updated_at: now });
    }
  }

  let record: TodoExecutionRecord | null = null;
  const day = todoStartDay(todo);
  if (series && day) {
    const existing = findExecutionRecord(records, todo.id, day);
    record = {
      ...(existing ?? {}),
      id: existing?.id ?? todoExecutionStableId(todo.id, todoDateTimestamp(day)),
      todo_id: todo.id,
      scheduled_at: todoDateTimestamp(day),
      execution_status: 'abandoned',
      completed_at: null,
      focus_session_id: existing?.focus_session_id ?? null,
      sub_todo_snapshot: existing?.sub_todo_snapshot || '[]',
      status: 'active',
      created_at: existing?.created_at ?? now,
      updated_at: now,
    };
  }
  return { changed: [updated, ...subs, ...added], added, record };
}

// ---- history rows ----

const DONE = new Set(['completed', 'abandoned']);

/** Read-only rows for the past occurrences of the list's series todos. */
export function todoExecutionHistory(todos: readonly Todo[], records: readonly TodoExecutionRecord[]): Todo[] {
  const masters = todos.filter((t) => isVisibleTodo(t) && !t.parent_id && isSeriesTodo(t));
  const rows: Todo[] = [];
  for (const master of masters) {
    const retired = isRetiredTodoSeries(master);
    const current = todoStartDay(master);
    const shownByMaster = master.is_completed === true || isAbandonedTodo(master);
    const own = records.filter(
      (r) => String(r.todo_id) === master.id && activeStatus(r.status) && executionRecordDay(r) && DONE.has(executionStatus(r)),
    );
    for (const record of own) {
      const day = executionRecordDay(record);
      if (!retired && day === current && shownByMaster) continue;
      const snapshot = readTodoExecutionSnapshot(record.sub_todo_snapshot).todo;
      const base: Todo = { ...master, ...(snapshot ?? {}) };
      const status = executionStatus(record);
      const row: Todo = {
        ...base,
        id: `${EXECUTION_ROW_PREFIX}${record.id}`,
        repeat_series_id: master.repeat_series_id || master.id,
        due_date: todoDateTimestamp(day),
        is_completed: status === 'completed',
        completed_at: record.completed_at ?? null,
        status: status === 'abandoned' ? 'ABANDONED' : 'active',
        updated_at: record.updated_at,
      };
      delete row.occurrence_scheduled_at;
      if (isRangeTodo(base)) row.end_date = todoDateTimestamp(addDays(day, todoSpanDays(base)));
      if (snapshot && 'repeat_end_count' in snapshot) {
        row.repeat_end_count = snapshot.repeat_end_count ?? null;
      } else {
        const left = wholeNumber(master.repeat_end_count);
        const since = own.filter((r) => {
          const d = executionRecordDay(r);
          return d >= day && (!current || d < current);
        }).length;
        row.repeat_end_count = left === null ? null : left + since;
      }
      rows.push(row);
    }
  }
  return rows;
}
