import { describe, expect, test } from 'vitest';
import { normalizeTodoDate, todoDateTimestamp } from './todo_days';
import { todoExecutionStableId, type Todo, type TodoExecutionRecord } from './todo_model';
import { encodeTodoExecutionSnapshot, readTodoExecutionSnapshot } from './todo_execution';
import { buildTodoSeriesEdit, seriesEditOccurrence, type TodoSeriesEditScope } from './todo_series_edit';

const day = (key: string) => todoDateTimestamp(key) as number;
const NOW = day('2025-03-12') + 10 * 3_600_000;
const ids = () => { let n = 0; return () => `new-${(n += 1)}`; };

const master = (over: Partial<Todo> = {}): Todo => ({
  id: 'm', task_list_id: 'L', name: '跑步', repeat_type: 'DAILY', schedule_mode: 'DATE', execution_model_version: 2,
  repeat_series_id: 'm', series_start_at: day('2025-03-10'), due_date: day('2025-03-12'), due_time: '07:00', status: 'active',
  is_completed: false, calendar_event_id: 'cal', updated_at: 1, ...over,
});
const subTodo: Todo = { id: 's1', parent_id: 'm', task_list_id: 'L', name: '热身', status: 'active', is_completed: true, completed_at: 4 };
const record = (key: string, status: string, over: Partial<TodoExecutionRecord> = {}): TodoExecutionRecord => ({
  id: `r-${key}`, todo_id: 'm', scheduled_at: day(key), execution_status: status, status: 'active', sub_todo_snapshot: '[]', updated_at: 7, ...over,
});
const history = [
  record('2025-03-10', 'completed'),
  record('2025-03-11', 'abandoned'),
  record('2025-03-12', 'scheduled', { sub_todo_snapshot: encodeTodoExecutionSnapshot(master(), [subTodo]), focus_session_id: 'f' }),
  record('2025-03-14', 'scheduled'),
];

function edit(scope: TodoSeriesEditScope, key: string, change: Partial<Todo>, m = master(), records = history) {
  const opened = seriesEditOccurrence(m, key, records) as Todo;
  expect(opened).not.toBeNull();
  const result = buildTodoSeriesEdit(m, opened, { ...opened, ...change }, scope, [m, subTodo], records, NOW, ids());
  expect(result).not.toBeNull();
  const rec = (id: string) => result?.records.find((r) => r.id === id);
  const todo = (id: string) => result?.todos.find((t) => t.id === id);
  return { ...result!, rec, todo };
}

describe('finding the occurrence of a day', () => {
  test('the occurrence carries the master id, its day and its frozen fields', () => {
    const frozen = encodeTodoExecutionSnapshot({ ...master(), name: '晨跑' }, []);
    const opened = seriesEditOccurrence(master(), '2025-03-14', [record('2025-03-14', 'scheduled', { sub_todo_snapshot: frozen })]);
    expect(opened).toMatchObject({ id: 'm', name: '晨跑', due_date: day('2025-03-14'), occurrence_scheduled_at: day('2025-03-14') });
  });

  test.each([
    ['no day', ''],
    ['a day before the current occurrence', '2025-03-11'],
    ['a cancelled day', '2025-03-13'],
  ])('none for %s', (_name, key) => {
    expect(seriesEditOccurrence(master(), key, [record('2025-03-13', 'cancelled')])).toBeNull();
  });
});

describe('editing one occurrence of a series', () => {
  test('only this, on the current occurrence: the master moves on and a one-off carries the edit', () => {
    const out = edit('onlyThis', '2025-03-12', { name: '跑步5公里' });
    const moved = out.todo('m') as Todo;
    expect(normalizeTodoDate(moved.due_date)).toBe('2025-03-13');
    expect(moved).toMatchObject({ name: '跑步', calendar_event_id: null, is_completed: false });
    const cancelled = out.rec('r-2025-03-12');
    expect(cancelled).toMatchObject({ execution_status: 'cancelled', focus_session_id: 'f', status: 'active' });
    expect(readTodoExecutionSnapshot(cancelled?.sub_todo_snapshot).subTodos.map((s) => s.id)).toEqual(['s1']);
    expect(out.rec(todoExecutionStableId('m', day('2025-03-13')))).toMatchObject({ execution_status: 'scheduled', todo_id: 'm' });
    expect(out.todo('s1')).toMatchObject({ is_completed: false, completed_at: null });
    const oneOff = out.todo(out.target) as Todo;
    expect(oneOff).toMatchObject({
      name: '跑步5公里', due_date: day('2025-03-12'), due_time: '07:00', repeat_type: 'NONE', repeat_series_id: null, series_start_at: null,
      execution_model_version: 1, calendar_event_id: null, status: 'active', is_completed: false, parent_id: null,
    });
    expect(oneOff).not.toHaveProperty('occurrence_scheduled_at');
    expect(out.todos.filter((t) => t.parent_id === out.target).map((t) => t.name)).toEqual(['热身']);
  });

  test('only this, on a future day: the master stays and the day is no longer offered', () => {
    const out = edit('onlyThis', '2025-03-15', { due_time: '08:00' });
    expect(out.todo('m')).toBeUndefined();
    const id = todoExecutionStableId('m', day('2025-03-15'));
    expect(out.rec(id)).toMatchObject({ execution_status: 'cancelled', scheduled_at: day('2025-03-15') });
    expect(out.todo(out.target)).toMatchObject({ due_date: day('2025-03-15'), due_time: '08:00' });
    expect(seriesEditOccurrence(master(), '2025-03-15', [...history, ...out.records])).toBeNull();
  });

  test('only this, on a completed last occurrence: the master retires and the one-off is completed', () => {
    const last = master({ repeat_end_count: 1, is_completed: true, completed_at: 88 });
    const records = [record('2025-03-12', 'completed', { completed_at: 88 })];
    const out = edit('onlyThis', '2025-03-12', { name: '最后一次' }, last, records);
    expect(out.todo('m')).toMatchObject({ is_completed: true, completed_at: null, calendar_event_id: null });
    expect(out.todo(out.target)).toMatchObject({ is_completed: true, completed_at: 88, name: '最后一次' });
  });

  test('only this on the current day moves the series past the next day already cancelled, and leaves that day alone', () => {
    const withCancelled = [...history, record('2025-03-13', 'cancelled', { sub_todo_snapshot: encodeTodoExecutionSnapshot(master(), []) })];
    const out = edit('onlyThis', '2025-03-12', { name: '改' }, master(), withCancelled);
    expect(normalizeTodoDate(out.todo('m')?.due_date)).toBe('2025-03-14');
    expect(out.rec('r-2025-03-13')).toBeUndefined();
    expect(out.records.map((r) => [r.id, r.execution_status])).toEqual([['r-2025-03-12', 'cancelled'], ['r-2025-03-14', 'scheduled']]);
  });

  test('this and following, from a future day: the old series ends the day before', () => {
    const out = edit('following', '2025-03-14', { repeat_type: 'WEEKLY', name: '周跑' });
    expect(out.todo('m')).toMatchObject({ series_end_at: day('2025-03-13'), is_completed: false, completed_at: null, due_date: day('2025-03-12') });
    expect(out.rec('r-2025-03-14')).toMatchObject({ status: 'deleted' });
    expect(out.rec('r-2025-03-12')).toBeUndefined();
    expect(out.rec('r-2025-03-10')).toBeUndefined();
    const next = out.todo(out.target) as Todo;
    expect(next).toMatchObject({
      repeat_type: 'WEEKLY', name: '周跑', repeat_series_id: 'm', series_start_at: day('2025-03-14'), due_date: day('2025-03-14'),
      calendar_event_id: null, is_completed: false, status: 'active', execution_model_version: 2,
    });
    const first = out.rec(todoExecutionStableId(out.target, day('2025-03-14')));
    expect(first).toMatchObject({ todo_id: out.target, execution_status: 'scheduled' });
    expect(readTodoExecutionSnapshot(first?.sub_todo_snapshot).todo?.name).toBe('周跑');
  });

  test('this and following, from the current day: the master retires', () => {
    const out = edit('following', '2025-03-12', { due_time: '06:00' });
    expect(out.todo('m')).toMatchObject({ is_completed: true, completed_at: null, series_end_at: day('2025-03-11') });
    expect(out.rec('r-2025-03-12')).toMatchObject({ status: 'deleted' });
    const copiedSub = out.todos.find((t) => t.parent_id === out.target);
    expect(copiedSub).toMatchObject({ name: '热身', is_completed: false, status: 'active' });
  });

  test('all, changing only the name: the master keeps its day, other planned days are dropped', () => {
    const out = edit('all', '2025-03-14', { name: '夜跑' });
    expect(out.target).toBe('m');
    expect(out.todo('m')).toMatchObject({ name: '夜跑', due_date: day('2025-03-12'), due_time: '07:00', repeat_type: 'DAILY' });
    expect(out.rec('r-2025-03-14')).toMatchObject({ status: 'deleted' });
    const today = out.rec('r-2025-03-12');
    expect(today).toMatchObject({ status: 'active', execution_status: 'scheduled', focus_session_id: 'f' });
    expect(readTodoExecutionSnapshot(today?.sub_todo_snapshot).todo?.name).toBe('夜跑');
  });

  test('all never rewrites a settled day', () => {
    const records = [record('2025-03-12', 'abandoned')];
    const m = master({ status: 'active' });
    const out = edit('all', '2025-03-12', { name: '夜跑' }, m, records);
    expect(out.records).toEqual([]);
  });

  test.each([
    ['a legacy todo', { execution_model_version: 1 }],
    ['a sub-todo', { parent_id: 'p' }],
    ['an abandoned master', { status: 'ABANDONED' }],
  ])('nothing for %s', (_name, over) => {
    const m = master(over);
    const opened = { ...master(), occurrence_scheduled_at: day('2025-03-12') };
    expect(buildTodoSeriesEdit(m, opened, { ...opened, name: 'x' }, 'all', [m], [], NOW, 'n')).toBeNull();
  });
});
