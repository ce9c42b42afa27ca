// Editing one occurrence of a series todo, in its three scopes: only this occurrence, this and
// the following ones, or the whole current series.
import { activeStatus } from '../core/model_status';
import { uuid } from '../core/model_ids';
import { addDays, normalizeTodoDate, todoDateTimestamp, type DayKey } from './todo_days';
import {
  executionRecordDay, executionStatus, isSeriesTodo, todoExecutionStableId, todoStartDay,
  type Todo, type TodoExecutionRecord,
} from './todo_model';
import { advanceTodoOccurrence, projectTodoOccurrences } from './todo_repeat';
import { activeSubTodos, encodeTodoExecutionSnapshot, findExecutionRecord, pastCancelledDays, readTodoExecutionSnapshot } from './todo_execution';

export type TodoSeriesEditScope = 'onlyThis' | 'following' | 'all';

export const TODO_SERIES_EDIT_SCOPES: ReadonlyArray<{ value: TodoSeriesEditScope; label: string; description: string }> = [
  { value: 'onlyThis', label: '仅本次', description: '只修改这一次，其他日期仍按原规则执行' },
  { value: 'following', label: '本次及后续', description: '此前的排期不变，从本次开始使用新规则' },
  { value: 'all', label: '全部', description: '修改当前重复规则段，保留已完成和已放弃记录' },
];

/** The schedule fields of a todo, in the order the series edit treats them. */
export const scheduleFields = [
  'due_date', 'due_time', 'end_date', 'end_time', 'schedule_mode', 'is_all_day', 'reminders', 'repeat_type',
  'repeat_days', 'repeat_interval_unit', 'repeat_end_date', 'repeat_end_count', 'extra_info', 'date_type',
] as const;

const SCHEDULED = new Set(['scheduled']);
const SETTLED = new Set(['completed', 'abandoned', 'cancelled']);

/** The series' occurrence starting on the day, as the editor opens it; null when it has none. */
export function seriesEditOccurrence(master: Todo, day: unknown, records: readonly TodoExecutionRecord[]): Todo | null {
  const key = normalizeTodoDate(day);
  if (!key) return null;
  const record = findExecutionRecord(records, master.id, key);
  if (record && activeStatus(record.status) && executionStatus(record) === 'cancelled') return null;
  const occurrence = projectTodoOccurrences(master, key, key).find((o) => o.startDate === key);
  if (!occurrence) return null;
  const snapshot = record && activeStatus(record.status) ? readTodoExecutionSnapshot(record.sub_todo_snapshot).todo : null;
  const ms = todoDateTimestamp(key) as number;
  return { ...occurrence.todo, ...(snapshot ?? {}), id: master.id, due_date: ms, occurrence_scheduled_at: ms };
}

export interface TodoSeriesEdit {
  target: string;
  todos: Todo[];
  records: TodoExecutionRecord[];
}

const same = (a: unknown, b: unknown) => JSON.stringify(a ?? null) === JSON.stringify(b ?? null);

function withoutOccurrence(todo: Todo): Todo {
  const copy = { ...todo };
  delete copy.occurrence_scheduled_at;
  return copy;
}

/** The rows that editing one occurrence of a series writes, or null when it cannot be edited. */
export function buildTodoSeriesEdit(
  master: Todo,
  occurrence: Todo,
  edited: Todo,
  scope: TodoSeriesEditScope,
  todos: readonly Todo[],
  records: readonly TodoExecutionRecord[],
  now: number,
  newId: string | (() => string) = uuid,
): TodoSeriesEdit | null {
  const nextId = typeof newId === 'function' ? newId : (() => { let first = true; return () => (first ? ((first = false), newId) : uuid()); })();
  const d = normalizeTodoDate(occurrence.occurrence_scheduled_at ?? occurrence.due_date);
  if (!d || !isSeriesTodo(master) || master.parent_id || !activeStatus(master.status)) return null;
  if (!seriesEditOccurrence(master, d, records)) return null;

  const own = records.filter((r) => String(r.todo_id) === master.id);
  const R = own.find((r) => activeStatus(r.status) && executionRecordDay(r) === d);
  const masterSubs = activeSubTodos(master.id, todos);
  const S = (R && R.sub_todo_snapshot ? readTodoExecutionSnapshot(R.sub_todo_snapshot).subTodos : masterSubs)
    .filter((s) => activeStatus(s.status));
  const changes: Partial<Todo> = {};
  for (const [key, value] of Object.entries(edited)) {
    if (key !== 'occurrence_scheduled_at' && !same(value, occurrence[key])) changes[key] = value;
  }
  const W = withoutOccurrence(occurrence);

  const written = new Map<string, TodoExecutionRecord>();
  const outTodos = new Map<string, Todo>();
  const put = (todo: Todo) => outTodos.set(todo.id, todo);
  const recordFor = (todoId: string, day: DayKey) =>
    findExecutionRecord([...written.values()], todoId, day) ?? findExecutionRecord(records, todoId, day);

  // Writes a "scheduled" record for the todo's start day. A day that was already completed,
  // abandoned or cancelled is left alone: rewriting it would show the day a second time.
  const schedule = (todo: Todo, subs: readonly Todo[]) => {
    const day = todoStartDay(todo);
    if (!day) return;
    const existing = recordFor(todo.id, day);
    if (existing && activeStatus(existing.status) && SETTLED.has(executionStatus(existing))) return;
    const ms = todoDateTimestamp(day);
    written.set(existing?.id ?? todoExecutionStableId(todo.id, ms), {
      ...(existing ?? {}),
      id: existing?.id ?? todoExecutionStableId(todo.id, ms),
      todo_id: todo.id,
      scheduled_at: ms,
      execution_status: 'scheduled',
      completed_at: null,
      focus_session_id: existing?.focus_session_id ?? null,
      sub_todo_snapshot: encodeTodoExecutionSnapshot(withoutOccurrence(todo), subs),
      status: 'active',
      created_at: existing?.created_at ?? now,
      updated_at: now,
    });
  };
  const copySubs = (parent: Todo, open: boolean) =>
    S.map((s, index) => {
      const copy: Todo = {
        ...s, id: nextId(), parent_id: parent.id, task_list_id: parent.task_list_id ?? null,
        sort_order: s.sort_order ?? index, created_at: now, updated_at: now,
      };
      if (open) Object.assign(copy, { is_completed: false, completed_at: null, status: 'active' });
      put(copy);
      return copy;
    });

  const masterStart = todoStartDay(master);
  let target: string;

  if (scope === 'onlyThis') {
    const ms = todoDateTimestamp(d);
    const id = R?.id ?? todoExecutionStableId(master.id, ms);
    written.set(id, {
      ...(R ?? {}),
      id,
      todo_id: master.id,
      scheduled_at: ms,
      execution_status: 'cancelled',
      completed_at: null,
      focus_session_id: R?.focus_session_id ?? null,
      sub_todo_snapshot: encodeTodoExecutionSnapshot(W, S),
      status: 'active',
      created_at: R?.created_at ?? now,
      updated_at: now,
    });
    if (masterStart === d) {
      const advanced = pastCancelledDays(advanceTodoOccurrence(master, now), records, now);
      if (!advanced) {
        put({ ...master, is_completed: true, completed_at: null, calendar_event_id: null, updated_at: now });
      } else {
        put(advanced);
        const opened = masterSubs.map((s) => ({ ...s, is_completed: false, completed_at: null, updated_at: now }));
        opened.forEach(put);
        schedule(advanced, opened);
      }
    }
    const completed = R !== undefined && executionStatus(R) === 'completed';
    const oneOff: Todo = {
      ...W,
      ...changes,
      id: nextId(),
      parent_id: null,
      repeat_type: 'NONE',
      repeat_days: null,
      repeat_interval_unit: null,
      repeat_end_date: null,
      repeat_end_count: null,
      repeat_series_id: null,
      series_start_at: null,
      series_end_at: null,
      execution_model_version: 1,
      calendar_event_id: null,
      status: 'active',
      is_completed: completed,
      completed_at: completed ? (R?.completed_at ?? null) : null,
      created_at: now,
      updated_at: now,
    };
    put(oneOff);
    copySubs(oneOff, false);
    target = oneOff.id;
  } else {
    for (const r of own) {
      if (!activeStatus(r.status) || !SCHEDULED.has(executionStatus(r))) continue;
      if (scope === 'following' && executionRecordDay(r) < d) continue;
      written.set(r.id, { ...r, status: 'deleted', updated_at: now });
    }
    if (scope === 'following') {
      const retired = masterStart >= d;
      put({
        ...master,
        series_end_at: todoDateTimestamp(addDays(d, -1)),
        completed_at: null,
        is_completed: retired ? true : master.is_completed,
        updated_at: now,
      });
      const series: Todo = {
        ...W,
        ...changes,
        id: nextId(),
        parent_id: null,
        repeat_series_id: master.repeat_series_id || master.id,
        series_start_at: todoDateTimestamp(d),
        series_end_at: master.series_end_at ?? null,
        calendar_event_id: null,
        is_completed: false,
        completed_at: null,
        status: 'active',
        created_at: now,
        updated_at: now,
      };
      put(series);
      schedule(series, copySubs(series, true));
      target = series.id;
    } else {
      const updated: Todo = { ...master, ...changes, id: master.id, updated_at: now };
      delete updated.occurrence_scheduled_at;
      put(updated);
      schedule(updated, S);
      target = master.id;
    }
  }
  return { target, todos: [...outTodos.values()], records: [...written.values()] };
}
