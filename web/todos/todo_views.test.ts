import { describe, expect, test } from 'vitest';
import { todoDateTimestamp } from './todo_days';
import type { Todo, TodoGroup } from './todo_model';
import {
  UNGROUPED_ID, boardColumns, groupedQuadrantTodos, openTodoCounts, readTodoDragPayload, sortTodoHistory, subTodoSummary,
  todoAnimationOccurrenceKey, todoDropOrder, todoListSections,
} from './todo_views';

const day = (key: string) => todoDateTimestamp(key) as number;
const NOW = day('2025-03-12') + 10 * 3_600_000;
const TODAY = '2025-03-12';
const todo = (id: string, extra: Partial<Todo> = {}): Todo => ({ id, task_list_id: 'L', status: 'active', is_completed: false, ...extra });

describe('quadrant date buckets', () => {
  test.each([
    ['cross-day todo from yesterday to tomorrow', { due_date: day('2025-03-11'), schedule_mode: 'RANGE', end_date: day('2025-03-13') }, 'week'],
    ['ended yesterday', { due_date: day('2025-03-11') }, 'overdue'],
    ['due today', { due_date: day('2025-03-12') }, 'week'],
    ['exactly 7 days ahead', { due_date: day('2025-03-19') }, 'week'],
    ['8 days ahead', { due_date: day('2025-03-20') }, 'later'],
    ['no start day', {}, 'none'],
  ])('%s goes to %s', (_name, extra, bucket) => {
    const groups = groupedQuadrantTodos([todo('a', extra)], NOW);
    expect(groups.map((g) => g.key)).toEqual([bucket]);
  });

  test('buckets keep their order and leave empty ones out', () => {
    const groups = groupedQuadrantTodos([todo('n'), todo('o', { due_date: day('2025-01-01') }), todo('l', { due_date: day('2025-06-01') })], NOW);
    expect(groups.map((g) => [g.title, g.todos.map((t) => t.id)])).toEqual([
      ['已过期', ['o']],
      ['更远', ['l']],
      ['无日期', ['n']],
    ]);
  });
});

describe('drop order', () => {
  test.each([
    ['before the target', ['a', 'b', 'c'], 'x', 'b', 'before', ['a', 'x', 'b', 'c']],
    ['after the target', ['a', 'b', 'c'], 'x', 'b', 'after', ['a', 'b', 'x', 'c']],
    ['within the group, downwards', ['a', 'b', 'c'], 'a', 'c', 'after', ['b', 'c', 'a']],
    ['within the group, upwards', ['a', 'b', 'c'], 'c', 'a', 'before', ['c', 'a', 'b']],
    ['on a section: at the end', ['a', 'b'], 'x', null, 'before', ['a', 'b', 'x']],
    ['moving inside to the end', ['a', 'b', 'c'], 'a', null, 'before', ['b', 'c', 'a']],
  ] as const)('%s', (_name, ids, dragged, target, placement, expected) => {
    expect(todoDropOrder(ids, dragged, target, placement)).toEqual(expected);
  });

  test('a drop carries only ids of open todos or real groups of this list', () => {
    const open = new Set(['t1']);
    const groups = new Set(['g1']);
    expect(readTodoDragPayload('todo:t1', open, groups)).toEqual({ kind: 'todo', id: 't1' });
    expect(readTodoDragPayload('group:g1', open, groups)).toEqual({ kind: 'group', id: 'g1' });
    for (const text of ['todo:done-1', 'group:elsewhere', `group:${UNGROUPED_ID}`, 'hello from an editor', 't1', '']) {
      expect(readTodoDragPayload(text, open, groups)).toBeNull();
    }
  });
});

describe('list view sections', () => {
  const groups: TodoGroup[] = [
    { id: 'g2', task_list_id: 'L', name: '二', sort_order: 2, status: 'active' },
    { id: 'g1', task_list_id: 'L', name: '一', sort_order: 1, status: 'active' },
    { id: 'gx', task_list_id: 'L', name: '删', sort_order: 0, status: 'deleted' },
  ];
  const base = { groups, filterIds: ['all', 'today', 'unscheduled', 'overdue', 'g1', 'g2'], listId: 'L', today: TODAY, showCompleted: true };

  test('ungrouped only with open todos, then every live group; open todos only', () => {
    const todos = [
      todo('a', { group_id: 'g1', sort_order: 1 }),
      todo('b', { group_id: 'g1', sort_order: 0 }),
      todo('done', { is_completed: true, completed_at: NOW }),
      todo('sub', { parent_id: 'a' }),
    ];
    const view = todoListSections({ ...base, todos, filterId: 'all' });
    expect(view.sections.map((s) => [s.id, s.todos.map((t) => t.id)])).toEqual([
      ['g1', ['b', 'a']],
      ['g2', []],
    ]);
    expect(view.history.map((t) => t.id)).toEqual(['done']);
  });

  test('a group filter shows its section even when it is empty; an unknown filter reads as all', () => {
    const todos = [todo('a')];
    expect(todoListSections({ ...base, todos, filterId: 'g2' }).sections.map((s) => s.id)).toEqual(['g2']);
    const unknown = todoListSections({ ...base, todos, filterId: 'gone' });
    expect(unknown.filterId).toBe('all');
    expect(unknown.sections.map((s) => s.id)).toEqual([UNGROUPED_ID, 'g1', 'g2']);
  });

  test('bottom section: abandoned always, completed only while shown, newest first', () => {
    const todos = [
      todo('c-old', { is_completed: true, completed_at: 100 }),
      todo('ab', { status: 'ABANDONED', updated_at: 150 }),
      todo('c-new', { is_completed: true, completed_at: 200 }),
      todo('execution:r1', { is_completed: true, completed_at: 120, repeat_series_id: 's' }),
    ];
    expect(todoListSections({ ...base, todos, filterId: 'all' }).history.map((t) => t.id)).toEqual(['c-new', 'ab', 'execution:r1', 'c-old']);
    expect(todoListSections({ ...base, todos, filterId: 'all', showCompleted: false }).history.map((t) => t.id)).toEqual(['ab']);
  });

  test('history order falls back to the update and creation times', () => {
    const rows = [todo('x', { is_completed: true, updated_at: 50 }), todo('y', { status: 'abandoned', created_at: 70 }), todo('z', { is_completed: true, created_at: 60 })];
    expect(sortTodoHistory(rows).map((t) => t.id)).toEqual(['y', 'z', 'x']);
  });
});

describe('counts, summaries and row identity', () => {
  test('header counts: open top-level todos and those occurring today or overdue-running', () => {
    const todos = [
      todo('today', { due_date: day(TODAY) }),
      todo('span', { due_date: day('2025-03-10'), schedule_mode: 'RANGE', end_date: day('2025-03-14') }),
      todo('later', { due_date: day('2025-03-20') }),
      todo('done', { is_completed: true, due_date: day(TODAY) }),
      todo('sub', { parent_id: 'today', due_date: day(TODAY) }),
      todo('execution:h', { due_date: day(TODAY) }),
    ];
    expect(openTodoCounts(todos, TODAY)).toEqual({ open: 3, dueToday: 2 });
  });

  test('sub-todo summary: the first three active ones, completed included, in order', () => {
    const todos = [
      todo('p'),
      todo('s3', { parent_id: 'p', sort_order: 3, name: '丙' }),
      todo('s1', { parent_id: 'p', sort_order: 1, name: '甲', is_completed: true }),
      todo('s2', { parent_id: 'p', sort_order: 2, name: '乙' }),
      todo('s4', { parent_id: 'p', sort_order: 4, name: '丁' }),
      todo('s0', { parent_id: 'p', sort_order: 0, name: '删', status: 'deleted' }),
    ];
    expect(subTodoSummary(todos[0], todos)).toBe('- 甲 / 乙 / 丙');
    expect(subTodoSummary(todo('execution:p'), todos)).toBe('');
  });

  test('occurrence key: series (else id), start day, start time', () => {
    expect(todoAnimationOccurrenceKey(todo('a', { repeat_series_id: 's', due_date: day(TODAY), due_time: '08:30' }))).toBe('s:2025-03-12:08:30');
    expect(todoAnimationOccurrenceKey(todo('a'))).toBe('a::');
  });

  test('board columns: ungrouped then live groups; completed and abandoned below, newest first', () => {
    const groups: TodoGroup[] = [{ id: 'g', task_list_id: 'L', name: '组', status: 'active' }];
    const cols = boardColumns(
      [todo('o1', { group_id: 'g' }), todo('d1', { group_id: 'g', is_completed: true, completed_at: 5 }), todo('a1', { group_id: 'g', status: 'ABANDONED', updated_at: 9 }), todo('x', { status: 'deleted' })],
      groups,
      'L',
    );
    expect(cols.map((c) => [c.id, c.open.map((t) => t.id), c.done.map((t) => t.id)])).toEqual([
      [UNGROUPED_ID, [], []],
      ['g', ['o1'], ['a1', 'd1']],
    ]);
  });
});
