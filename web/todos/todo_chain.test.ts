import { describe, expect, test } from 'vitest';
import { todoDateTimestamp } from './todo_days';
import type { Todo } from './todo_model';
import { summarizeTodoFocus, todoDetailExecutionRecords, todoDetailFocusSessions, todoDetailHistoryTodos } from './todo_chain';

const day = (key: string) => todoDateTimestamp(key) as number;
const at = (key: string, hour: number) => day(key) + hour * 3_600_000;
const legacy = (id: string, due: string, over: Partial<Todo> = {}): Todo => ({
  id, task_list_id: 'L', name: '周报', repeat_type: 'WEEKLY', schedule_mode: 'DATE', due_date: day(due), status: 'active',
  is_completed: false, execution_model_version: 1, created_at: at('2025-03-01', 9), ...over,
});

describe('the chain of a repeating todo', () => {
  // c1 was completed on time, c2 (made then) was completed late with the "today" policy, c3 was made then.
  const c1 = legacy('c1', '2025-03-03', { is_completed: true, completed_at: at('2025-03-03', 18) });
  const c2 = legacy('c2', '2025-03-10', { created_at: at('2025-03-03', 18) + 400, is_completed: true, completed_at: at('2025-03-19', 8) });
  const c3 = legacy('c3', '2025-03-26', { created_at: at('2025-03-19', 8) });
  const stranger = legacy('x', '2025-03-17', { created_at: at('2025-03-02', 9) });
  const otherList = legacy('y', '2025-03-10', { task_list_id: 'M', created_at: at('2025-03-03', 18) });

  test('legacy copies are linked by the moment each was made', () => {
    const all = [c3, stranger, c1, otherList, c2];
    for (const todo of [c1, c2, c3]) expect(todoDetailHistoryTodos(todo, all).map((t) => t.id)).toEqual(['c1', 'c2', 'c3']);
    expect(todoDetailHistoryTodos(stranger, all).map((t) => t.id)).toEqual(['x']);
  });

  test('an abandoned copy links to the copy made when it was abandoned', () => {
    const a1 = legacy('a1', '2025-03-03', { status: 'ABANDONED', updated_at: at('2025-03-05', 12) });
    const a2 = legacy('a2', '2025-03-10', { created_at: at('2025-03-05', 12) });
    expect(todoDetailHistoryTodos(a2, [a1, a2]).map((t) => t.id)).toEqual(['a1', 'a2']);
  });

  test('two identical copies made in the same second are both left alone', () => {
    const twin = { ...c2, id: 'c2b', is_completed: false, completed_at: null };
    const all = [c1, c2, twin];
    expect(todoDetailHistoryTodos(c1, all).map((t) => t.id)).toEqual(['c1']);
    expect(todoDetailHistoryTodos(twin, all).map((t) => t.id)).toEqual(['c2b']);
  });

  test('a series is gathered by its series id, in day order', () => {
    const master = legacy('m', '2025-03-20', { execution_model_version: 2, repeat_series_id: 'm' });
    const split = legacy('n', '2025-03-14', { execution_model_version: 2, repeat_series_id: 'm' });
    const gone = legacy('g', '2025-03-01', { execution_model_version: 2, repeat_series_id: 'm', status: 'deleted' });
    expect(todoDetailHistoryTodos(split, [master, split, gone, c1]).map((t) => t.id)).toEqual(['n', 'm']);
    // An old master without the field is still found through the todos that name it.
    const oldMaster = { ...master, execution_model_version: 1, repeat_series_id: null };
    expect(todoDetailHistoryTodos(oldMaster, [oldMaster, split]).map((t) => t.id)).toEqual(['n', 'm']);
  });

  test.each([
    ['a deleted todo has none', legacy('d', '2025-03-01', { status: 'deleted' }), []],
    ['a sub-todo is its own', legacy('s', '2025-03-01', { parent_id: 'c1' }), ['s']],
    ['a plain todo stands alone', legacy('p', '2025-03-01', { repeat_type: 'NONE' }), ['p']],
  ])('%s', (_name, todo, expected) => {
    expect(todoDetailHistoryTodos(todo, [todo, c1, c2]).map((t) => t.id)).toEqual(expected);
  });

  test('records, focus sessions and their summary follow the chain', () => {
    const chain = [c1, c2];
    const records = [
      { id: 'r1', todo_id: 'c1', status: 'active' },
      { id: 'r2', todo_id: 'c2', status: 'deleted' },
      { id: 'r3', todo_id: 'zz', status: 'active' },
    ];
    expect(todoDetailExecutionRecords(chain, records).map((r) => r.id)).toEqual(['r1']);
    const sessions = [
      { id: 'f1', entity_type: 'TODO', entity_id: 'c1', duration: 1500 },
      { id: 'f2', entity_type: 'todo', focus_item_id: 'c2', duration: 100, status: 'active' },
      { id: 'f3', entity_type: 'todo', entity_id: 'c2', duration: 59 },
      { id: 'f4', entity_type: 'event_item', entity_id: 'c1', duration: 600 },
      { id: 'f5', entity_type: 'todo', entity_id: 'c1', duration: 600, status: 'deleted' },
    ];
    const valid = todoDetailFocusSessions(chain, sessions);
    expect(valid.map((s) => s.id)).toEqual(['f1', 'f2']);
    expect(summarizeTodoFocus(valid)).toEqual({ totalFocusCount: 2, totalFocusMinutes: 27, totalAbandonCount: 0 });
  });
});
