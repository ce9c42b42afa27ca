import { describe, expect, it } from 'vitest';
import type { SyncRow } from '../core/sync_data';
import { createEmptySyncData, type SyncData } from '../core/sync_data';
import {
  cardSlotUpdates, defaultTaskListIconKey, eventRelationUpdates, eventsForList, listSort, newTaskListRows, taskListDeleteConfirmText, taskListDeletion,
  taskListIconKey, todosForList, upsertTaskItems,
} from './task_lists';

describe('cardSlotUpdates', () => {
  const T = 1_800_000_000_000;
  const slot = (fields: Record<string, unknown>): SyncRow => ({ id: 's', status: 'active', updated_at: T - 10, ...fields }) as SyncRow;
  it.each<[string, SyncRow[], SyncRow, Record<string, unknown>[]]>([
    ['an equal slot writes nothing', [slot({ type: 'COUNTDOWN', entity_id: 'c', task_list_id: 'L' })], { id: 'c', task_list_id: 'L', status: 'active' }, []],
    ['a moved card moves its slot', [slot({ type: 'COUNTDOWN', entity_id: 'c', task_list_id: 'L' })], { id: 'c', task_list_id: 'M', status: 'active' }, [{ id: 's', task_list_id: 'M', updated_at: T }]],
    ['a slot of another type is retyped', [slot({ type: 'EVENT_ITEM', entity_id: 'c', task_list_id: 'L', updated_at: T + 5 })], { id: 'c', task_list_id: 'L', status: 'active' }, [{ id: 's', type: 'COUNTDOWN', updated_at: T + 5 }]],
    ['a new slot goes after the active slots of its list', [slot({ id: 'x', type: 'WATER_REMINDER', entity_id: 'w', task_list_id: 'L', sort_order: 4 }), slot({ id: 'y', type: 'COUNTDOWN', entity_id: 'z', task_list_id: 'L', sort_order: 9, status: 'deleted' })], { id: 'c', task_list_id: 'L', status: 'active' }, [{ id: 'countdown-c', type: 'COUNTDOWN', entity_id: 'c', sort_order: 5, is_visible: true, is_expanded: true, extra_params: '{}', created_at: T }]],
  ])('%s', (_name, items, entity, expected) => {
    const rows = cardSlotUpdates(items, 'COUNTDOWN', entity, T);
    expect(rows).toHaveLength(expected.length);
    rows.forEach((row, i) => expect(row).toMatchObject(expected[i]));
  });
});

const T = 1_800_000_000_000;
const row = (id: string, fields: Record<string, unknown> = {}) => ({ id, status: 'active', updated_at: T - 10, ...fields }) as SyncRow;

describe('the slot of a new todo list and of the first card', () => {
  it('a todo list gets its quadrant slot at 0 on itself; a card on an empty list starts at 0', () => {
    const data: SyncData = { ...createEmptySyncData(), task_lists: [row('a'), row('b')], task_items: [row('s', { task_list_id: 'L', sort_order: 7 })] };
    const { list, slots } = newTaskListRows(data, { name: '工作', type: 'TODO', icon: '' }, T, () => 'new');
    expect(list).toMatchObject({ id: 'new', sort_order: 2, status: 'active', created_at: T });
    expect(slots).toEqual([expect.objectContaining({ id: 'todo_quadrant-new', type: 'TODO_QUADRANT', task_list_id: 'new', entity_id: 'new', sort_order: 0 })]);
    expect(newTaskListRows(data, { name: 'n', type: 'NORMAL', icon: '' }, T, () => 'n').slots).toEqual([]);
    expect(cardSlotUpdates([], 'LEDGER', { id: 'b1', task_list_id: 'E', status: 'active' }, T)[0].sort_order).toBe(0);
  });
});

describe('upsertTaskItems', () => {
  it('puts new rows first and replaces known ones in place', () => {
    const out = upsertTaskItems([row('a'), row('b')], [row('b', { sort_order: 9 }), row('c')]);
    expect(out.map((r) => [r.id, r.sort_order])).toEqual([['c', undefined], ['a', undefined], ['b', 9]]);
  });
});

describe('eventRelationUpdates', () => {
  const slot = (id: string, fields: Record<string, unknown> = {}) =>
    row(id, { type: 'EVENT_ITEM', entity_id: 'e', task_list_id: 'L', sort_order: 3, is_visible: true, ...fields });
  it.each<[string, SyncRow[], Record<string, unknown>, Record<string, unknown>[]]>([
    ['(a) an event on no list deletes its live slots', [slot('s1'), slot('s2', { status: 'deleted' })], { task_list_id: null }, [{ id: 's1', status: 'deleted', updated_at: T }]],
    ['(a) an event on no list without slots writes nothing', [], { task_list_id: null }, []],
    ['(b) a first slot takes the event\'s list and order', [slot('hidden', { is_visible: false })], { task_list_id: 'M', sort_order: 4 }, [{ id: 'u1', task_list_id: 'M', type: 'EVENT_ITEM', entity_id: 'e', sort_order: 4, is_visible: true, is_expanded: true, status: 'active', created_at: T }]],
    ['(b) an event without an order gets 0', [], { task_list_id: 'M' }, [{ sort_order: 0 }]],
    ['(c) the first slot moves, the others are deleted', [slot('s1'), slot('s2')], { task_list_id: 'M' }, [{ id: 's1', task_list_id: 'M', sort_order: 3, status: 'active', updated_at: T }, { id: 's2', status: 'deleted' }]],
  ])('%s', (_name, items, event, expected) => {
    const rows = eventRelationUpdates(items, { id: 'e', ...event }, T, () => 'u1');
    expect(rows).toHaveLength(expected.length);
    rows.forEach((r, i) => expect(r).toMatchObject(expected[i]));
  });
});

describe('what a list shows', () => {
  const list = { id: 'L' };
  it('eventsForList: only live events with a live slot, by slot order, else the event\'s, ties by name', () => {
    const items = [
      row('s-b', { type: 'EVENT_ITEM', entity_id: 'b', task_list_id: 'L', sort_order: 1 }),
      row('s-a', { type: 'EVENT_ITEM', entity_id: 'a', task_list_id: 'L', sort_order: 1 }),
      row('s-c', { type: 'EVENT_ITEM', entity_id: 'c', task_list_id: 'L' }),
      row('s-d', { type: 'EVENT_ITEM', entity_id: 'd', task_list_id: 'L', sort_order: 0, is_visible: false }),
      row('s-x', { type: 'EVENT_ITEM', entity_id: 'x', task_list_id: 'L', sort_order: 0 }),
    ];
    const events = [
      row('b', { task_list_id: 'L', name: '跑步', status: 'normal' }),
      row('a', { task_list_id: 'L', name: '阅读', status: 'normal' }),
      row('c', { task_list_id: 'L', name: '冥想', status: 'normal', sort_order: 5 }),
      row('d', { task_list_id: 'L', name: '隐藏', status: 'normal' }),
      row('x', { task_list_id: 'L', name: '归档', status: 'archived' }),
      row('nos', { task_list_id: 'L', name: '无卡位', status: 'normal' }),
    ];
    // 跑步 (pao) before 阅读 (yue) in Chinese collation.
    expect(eventsForList(list, items, events).map((e) => e.id)).toEqual(['b', 'a', 'c']);
  });

  it('todosForList: active top-level todos that are not retired, by order then name', () => {
    const todos = [
      row('t2', { task_list_id: 'L', name: 'b', sort_order: 1 }),
      row('t1', { task_list_id: 'L', name: 'a', sort_order: 1 }),
      row('sub', { task_list_id: 'L', parent_id: 't1' }),
      row('gone', { task_list_id: 'L', status: 'deleted' }),
      row('retired', { task_list_id: 'L', execution_model_version: 2, is_completed: true, completed_at: null }),
      row('other', { task_list_id: 'M' }),
    ];
    expect(todosForList(list, todos).map((t) => t.id)).toEqual(['t1', 't2']);
  });

  it('lists with the same order sort by name in Chinese collation', () => {
    expect(listSort([row('1', { name: '生活', sort_order: 0 }), row('2', { name: '工作', sort_order: 0 }), row('3', { name: '啊', sortOrder: -1 })]).map((l) => l.name)).toEqual(['啊', '工作', '生活']);
  });

  it.each<[{ type?: string; icon?: string }, string]>([
    [{ type: 'todo', icon: '' }, 'mdi:clipboard-check-outline'],
    [{ type: 'GOAL' }, 'mdi:target'],
    [{}, 'mdi:briefcase-outline'],
    [{ type: 'TODO', icon: ' emoji:📚 ' }, 'emoji:📚'],
  ])('the icon of %j is %s', (list, icon) => {
    expect(taskListIconKey(list)).toBe(icon);
    if (!list.icon) expect(defaultTaskListIconKey(list.type)).toBe(icon);
  });
});

describe('deleting a list', () => {
  const data: SyncData = {
    ...createEmptySyncData(),
    task_items: [row('s-e', { task_list_id: 'N', type: 'EVENT_ITEM', entity_id: 'e' }), row('s-old', { task_list_id: 'N', status: 'deleted' })],
    focus_items: [row('e', { task_list_id: 'N', status: 'normal' }), row('arch', { task_list_id: 'N', status: 'archived' })],
    countdowns: [row('c', { task_list_id: 'N' }), row('c-gone', { task_list_id: 'N', status: 'deleted' })],
    water_goals: [row('w', { task_list_id: 'N' })],
    sleep_goals: [row('sl', { task_list_id: 'N' })],
    ledger_books: [row('lb', { task_list_id: 'N' })],
    note_groups: [row('ng', { task_list_id: 'N' })],
    period_settings: [row('ps', { task_list_id: 'N' })],
    todos: [row('t', { task_list_id: 'N' })],
  };

  it('a normal list leaves everything it held on no list, alive; the dialog says so', () => {
    const { rows, goalRows, message } = taskListDeletion(data, row('N', { name: '生活', type: 'normal' }), T);
    expect(message).toBe('普通清单已删除');
    expect(goalRows).toEqual({});
    expect(rows.task_lists).toEqual([expect.objectContaining({ id: 'N', status: 'deleted', updated_at: T })]);
    const unfiled = Object.entries(rows).filter(([key]) => key !== 'task_lists').flatMap(([key, list]) => list!.map((r) => `${key}:${r.id}:${r.task_list_id}:${r.status}`));
    expect(unfiled.sort()).toEqual([
      'countdowns:c:null:active', 'focus_items:e:null:normal', 'ledger_books:lb:null:active', 'note_groups:ng:null:active',
      'period_settings:ps:null:active', 'sleep_goals:sl:null:active', 'task_items:s-e:null:active', 'water_goals:w:null:active',
    ]);
    expect(taskListDeleteConfirmText({ name: '生活' })).toBe('确定删除「生活」吗？清单内的事件和卡片会移动到未分类。');
    expect(taskListDeleteConfirmText({ name: '学习', type: 'TODO' })).toBe('确定删除「学习」吗？清单内的待办会移入最近删除。');
    expect(taskListDeleteConfirmText({ name: '健身', type: 'GOAL' })).toBe('确定删除「健身」吗？清单内的目标与计划会一并删除。');
  });
});
