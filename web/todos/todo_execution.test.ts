import { describe, expect, test } from 'vitest';
import { normalizeTodoDate, todoDateTimestamp } from './todo_days';
import { todoExecutionStableId, type Todo, type TodoExecutionRecord } from './todo_model';
import {
  buildAbandonedTodoExecution, encodeTodoExecutionSnapshot, readTodoExecutionSnapshot, todoExecutionHistory, todoExecutionRecordId,
} from './todo_execution';

const day = (key: string) => todoDateTimestamp(key) as number;
const NOW = day('2025-03-12') + 10 * 3_600_000;
const ids = (() => { let n = 0; return () => `new-${(n += 1)}`; });

const master = (over: Partial<Todo> = {}): Todo => ({
  id: 'm', task_list_id: 'L', name: '跑步', repeat_type: 'DAILY', schedule_mode: 'DATE', execution_model_version: 2,
  repeat_series_id: 'm', due_date: day('2025-03-12'), status: 'active', is_completed: false, updated_at: 1, ...over,
});
const sub = (id: string, over: Partial<Todo> = {}): Todo => ({
  id, parent_id: 'm', task_list_id: 'L', name: `子${id}`, is_completed: true, completed_at: 5, status: 'active', ...over,
});
const record = (key: string, status: string, over: Partial<TodoExecutionRecord> = {}): TodoExecutionRecord => ({
  id: `r-${key}`, todo_id: 'm', scheduled_at: day(key), execution_status: status, status: 'active', updated_at: 7, ...over,
});

describe('execution snapshots', () => {
  test('a round trip keeps the todo and its sub-todos, without the occurrence day', () => {
    const todo = { ...master(), occurrence_scheduled_at: day('2025-03-12'), extra_info: '{"a":1}' };
    const text = encodeTodoExecutionSnapshot(todo, [sub('s1')]);
    expect(JSON.parse(text).todo).toMatchObject({ repeatSeriesId: 'm', executionModelVersion: 2, dueDate: day('2025-03-12') });
    expect(text).not.toContain('occurrence');
    const back = readTodoExecutionSnapshot(text);
    const { occurrence_scheduled_at: _dropped, ...withoutDay } = todo;
    expect(back.todo).toEqual(withoutDay);
    expect(back.subTodos).toEqual([sub('s1')]);
  });

  test.each([
    ['the default "[]"', '[]', null, []],
    ['the older bare array', JSON.stringify([{ id: 's', name: 'n', taskListId: 'L' }]), null, ['s']],
    ['invalid text', '{nope', null, []],
    ['missing text', undefined, null, []],
    ['sub-todos that are not whole rows', JSON.stringify({ todo: { id: 'm' }, subTodos: [[1], { id: 's', name: 'n' }, null, { id: 2, name: 'n', taskListId: 'L' }, { id: 'ok', name: '', taskListId: 'L' }] }), 'm', ['ok']],
  ])('%s', (_name, text, todoId, subIds) => {
    const snapshot = readTodoExecutionSnapshot(text);
    expect(snapshot.todo?.id ?? null).toBe(todoId);
    expect(snapshot.subTodos.map((s) => s.id)).toEqual(subIds);
  });

  test('history row ids lead to their record', () => {
    expect(todoExecutionRecordId('execution:abc')).toBe('abc');
    expect(todoExecutionRecordId('abc')).toBeNull();
  });
});

describe('abandoning an occurrence', () => {
  test('a series moves on, its day is recorded abandoned and its sub-todos reopen', () => {
    const todos = [master(), sub('s1'), sub('s2', { status: 'deleted' }), sub('x', { parent_id: 'other' })];
    const existing = record('2025-03-12', 'scheduled', { focus_session_id: 'f1', sub_todo_snapshot: '{"todo":null}', created_at: 3 });
    const result = buildAbandonedTodoExecution(master(), todos, [existing], NOW, 'original', ids(), NOW);
    const [moved, ...subs] = result.changed;
    expect(normalizeTodoDate(moved.due_date)).toBe('2025-03-13');
    expect(moved).toMatchObject({ status: 'active', is_completed: false, updated_at: NOW });
    expect(subs).toEqual([expect.objectContaining({ id: 's1', is_completed: false, completed_at: null, status: 'active' })]);
    expect(result.added).toEqual([]);
    expect(result.record).toMatchObject({
      id: 'r-2025-03-12', execution_status: 'abandoned', completed_at: null, focus_session_id: 'f1',
      sub_todo_snapshot: '{"todo":null}', status: 'active', created_at: 3, updated_at: NOW,
    });
  });

  test('the last occurrence of a series stays on its day, abandoned, with a stable-id record', () => {
    const last = master({ repeat_end_count: 1 });
    const result = buildAbandonedTodoExecution(last, [last, sub('s1')], [], NOW, 'original', ids(), NOW);
    expect(result.changed[0]).toMatchObject({ status: 'ABANDONED', is_completed: false, due_date: day('2025-03-12') });
    expect(result.changed[1]).toMatchObject({ id: 's1', status: 'ABANDONED', is_completed: false });
    expect(result.record).toMatchObject({
      id: todoExecutionStableId('m', day('2025-03-12')), todo_id: 'm', scheduled_at: day('2025-03-12'), execution_status: 'abandoned',
      sub_todo_snapshot: '[]', created_at: NOW,
    });
  });

  test('a todo without repeat is abandoned with its sub-todos and writes no record', () => {
    const todo = master({ repeat_type: 'NONE', execution_model_version: 1 });
    const result = buildAbandonedTodoExecution(todo, [todo, sub('s1')], [], NOW, 'original', ids(), NOW);
    expect(result.changed.map((t) => [t.id, t.status])).toEqual([['m', 'ABANDONED'], ['s1', 'ABANDONED']]);
    expect(result.record).toBeNull();
  });

  test('a legacy repeating todo is abandoned and leaves a copy for the next day, with open sub-todos', () => {
    const todo = master({ execution_model_version: 1, repeat_series_id: null, due_date: day('2025-03-05') });
    const result = buildAbandonedTodoExecution(todo, [todo, sub('s1')], [], NOW, 'today', ids(), NOW);
    expect(result.added.map((t) => [t.id, t.parent_id ?? null, t.status, t.is_completed])).toEqual([
      ['new-1', null, 'active', false], ['new-2', 'new-1', 'active', false],
    ]);
    expect(normalizeTodoDate(result.added[0].due_date)).toBe('2025-03-13');
    expect(result.added[0].created_at).toBe(NOW);
    expect(result.changed.map((t) => t.id)).toEqual(['m', 's1', 'new-1', 'new-2']);
    expect(result.changed[0].status).toBe('ABANDONED');
    expect(result.record).toBeNull();
  });
});

describe('history rows', () => {
  test('a row carries the count the series had then', () => {
    // Three occurrences left now; two settled records from the 10th up to the current day.
    const m = master({ repeat_end_count: 3 });
    const records = [record('2025-03-09', 'completed'), record('2025-03-10', 'completed', { completed_at: 99 }), record('2025-03-11', 'abandoned')];
    const rows = todoExecutionHistory([m], records);
    expect(rows.map((r) => [r.id, r.repeat_end_count, r.is_completed, r.status])).toEqual([
      ['execution:r-2025-03-09', 6, true, 'active'],
      ['execution:r-2025-03-10', 5, true, 'active'],
      ['execution:r-2025-03-11', 4, false, 'ABANDONED'],
    ]);
    expect(rows[1]).toMatchObject({ due_date: day('2025-03-10'), completed_at: 99, updated_at: 7, repeat_series_id: 'm' });
  });

  test('a row shows the occurrence as frozen, with its span', () => {
    const m = master({ schedule_mode: 'RANGE', due_date: day('2025-03-12'), end_date: day('2025-03-13') });
    const frozen = encodeTodoExecutionSnapshot({ ...m, name: '旧名', due_date: day('2025-03-01'), end_date: day('2025-03-03'), repeat_end_count: 8 }, []);
    const rows = todoExecutionHistory([m], [record('2025-03-01', 'completed', { sub_todo_snapshot: frozen })]);
    expect(rows[0]).toMatchObject({ name: '旧名', repeat_end_count: 8, due_date: day('2025-03-01') });
    expect(normalizeTodoDate(rows[0].end_date)).toBe('2025-03-03');
  });

  test('rows are skipped where the master row already stands for the day, and for other records', () => {
    const done = master({ is_completed: true, completed_at: 50 });
    const records = [
      record('2025-03-12', 'completed'),
      record('2025-03-11', 'scheduled'),
      record('2025-03-10', 'cancelled'),
      record('2025-03-09', 'completed', { status: 'deleted' }),
      record('2025-03-08', 'completed', { todo_id: 'other' }),
    ];
    expect(todoExecutionHistory([done], records)).toEqual([]);
    const retired = master({ is_completed: true, completed_at: null });
    expect(todoExecutionHistory([retired], records).map((r) => r.id)).toEqual(['execution:r-2025-03-12']);
    const legacy = master({ execution_model_version: 1 });
    expect(todoExecutionHistory([legacy], records)).toEqual([]);
  });
});
