import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createInitialAppState } from '../core/app_state';
import type { AppState } from '../core/app_state';
import { createEmptySyncData, type SyncData, type SyncRow } from '../core/sync_data';
import { todoDateTimestamp } from './todo_days';
import { createTasksPageModel, planLinkTargets } from './tasks_page_model';

// What the code takes for today from the wall clock: held half a second before midnight.
beforeEach(() => void vi.useFakeTimers({ toFake: ['Date'], now: new Date(2026, 11, 17, 23, 59, 59, 500) }));
afterEach(() => void vi.useRealTimers());

const NOW = new Date(2026, 11, 17, 10).getTime();
const r = (id: string, fields: Record<string, unknown> = {}) => ({ id, status: 'active', ...fields }) as SyncRow;
const presentation = (event: SyncRow) => ({ icon: 'mdi:plus', className: 'record', title: `新建记录 ${String(event.name)}` });

function state(data: Partial<SyncData>, selected: string | null): AppState {
  const s = createInitialAppState({ auth: null, prefs: {}, now: NOW });
  return { ...s, data: { ...createEmptySyncData(), ...data }, ui: { ...s.ui, selectedTaskListId: selected } };
}

const lists = [
  r('N', { name: '生活', type: 'NORMAL', sort_order: 1 }),
  r('T', { name: '工作', type: 'todo', sort_order: 0 }),
  r('G', { name: '健身', type: 'GOAL', sort_order: 2 }),
  r('gone', { name: '旧', status: 'deleted' }),
];

describe('createTasksPageModel', () => {
  it('groups the live lists by kind with their counts and selects the first when none is chosen', () => {
    const model = createTasksPageModel(
      state({
        task_lists: lists,
        todos: [
          r('t1', { task_list_id: 'T' }), r('t2', { task_list_id: 'T', parent_id: 't1' }), r('t3', { task_list_id: 'T', status: 'deleted' }),
          r('t4', { task_list_id: 'T', is_completed: true }),
        ],
        plan_groups: [r('pg', { task_list_id: 'G' }), r('pg2', { task_list_id: 'G', status: 'deleted' })],
        focus_items: [r('e', { task_list_id: 'N', status: 'normal' }), r('e-noslot', { task_list_id: 'N', status: 'normal' })],
        task_items: [r('s', { type: 'EVENT_ITEM', entity_id: 'e', task_list_id: 'N' })],
        countdowns: [r('c', { task_list_id: 'N' }), r('c2', { task_list_id: 'N', status: 'deleted' })],
      }, null),
      presentation,
      NOW,
    );
    expect(model.lists.map((l) => l.id)).toEqual(['T', 'N', 'G']);
    expect(model.selectedList?.id).toBe('T');
    const summary = (items: typeof model.sidebar.normal) => items.map((i) => [i.list.id, i.count, i.selected, i.type]);
    expect(summary(model.sidebar.todo)).toEqual([['T', 1, true, 'TODO']]);
    expect(summary(model.sidebar.normal)).toEqual([['N', 2, false, 'NORMAL']]);
    expect(summary(model.sidebar.goal)).toEqual([['G', 1, false, 'GOAL']]);
  });

  it('a todo list shows its visible todos, then the history rows of its series, its groups and filters', () => {
    const day = (key: string) => todoDateTimestamp(key);
    const model = createTasksPageModel(
      state({
        task_lists: lists,
        todos: [
          r('s', { task_list_id: 'T', name: '跑步', repeat_type: 'DAILY', execution_model_version: 2, due_date: day('2026-12-17') }),
          r('ab', { task_list_id: 'T', status: 'ABANDONED' }),
          r('retired', { task_list_id: 'T', execution_model_version: 2, is_completed: true, completed_at: null }),
        ],
        todo_execution_records: [r('x', { todo_id: 's', scheduled_at: day('2026-12-16'), execution_status: 'completed' })],
        todo_groups: [r('g2', { task_list_id: 'T', name: '下午', sort_order: 1 }), r('g1', { task_list_id: 'T', name: '上午', sort_order: 0 })],
      }, 'T'),
      presentation,
      NOW,
    );
    expect(model.todo?.todos.map((t) => t.id)).toEqual(['s', 'ab', 'execution:x']);
    expect(model.todo?.filters).toEqual([
      { id: 'all', label: '全部' }, { id: 'today', label: '今天' }, { id: 'unscheduled', label: '未排期' }, { id: 'overdue', label: '已逾期' },
      { id: 'g1', label: '上午' }, { id: 'g2', label: '下午' },
    ]);
    expect(model.normal).toBeNull();
    expect(model.goal).toBeNull();
  });

  it('a normal list shows its event cards, countdowns by target, one card of each health kind and the week\'s records', () => {
    const records = Array.from({ length: 8 }, (_, i) => r(`rec${i}`, { event_id: 'e', start_timestamp: NOW - i * 86_400_000 }));
    const model = createTasksPageModel(
      state({
        task_lists: lists,
        focus_items: [r('e', { task_list_id: 'N', status: 'normal', name: '跑步' }), r('f', { task_list_id: 'N', status: 'normal', name: '冥想' })],
        task_items: [r('s1', { type: 'EVENT_ITEM', entity_id: 'e', task_list_id: 'N', sort_order: 0 }), r('s2', { type: 'EVENT_ITEM', entity_id: 'f', task_list_id: 'N', sort_order: 1 })],
        event_records: records,
        focus_sessions: [r('fs', { focus_item_id: 'f', duration: 600, start_time: NOW - 1000, status: 'normal' })],
        countdowns: [r('late', { task_list_id: 'N', target_at: NOW + 9e6 }), r('soon', { task_list_id: 'N', target_at: NOW + 1e6 })],
        water_goals: [r('w1', { task_list_id: 'N' }), r('w2', { task_list_id: 'N' })],
        water_records: [r('wr', { water_goal_id: 'w1' }), r('wr2', { water_goal_id: 'w1', status: 'deleted' })],
      }, 'N'),
      presentation,
      NOW,
    );
    const cards = model.normal!.eventCards;
    expect(cards.map((c) => [c.event.id, c.records.length, c.actionValue, c.action.title])).toEqual([
      ['e', 8, 42, '新建记录 跑步'],
      ['f', 1, 42, '新建记录 冥想'],
    ]);
    expect(cards[1].records[0]).toMatchObject({ id: 'session-fallback', start_timestamp: NOW - 1000 });
    expect(model.normal!.countdowns.map((c) => c.id)).toEqual(['soon', 'late']);
    expect(model.normal!.waterGoal).toMatchObject({ goal: { id: 'w1' }, records: [{ id: 'wr' }] });
    expect(model.normal!.weightGoal).toBeNull();
    expect(model.normal!.weekRecordCount).toBe(8);
  });

  it('a goal list shows its active goal, groups by order, their live or completed plans and the records', () => {
    const model = createTasksPageModel(
      state({
        task_lists: lists,
        goals: [r('old', { task_list_id: 'G', status: 'deleted' }), r('goal', { task_list_id: 'G' })],
        plan_groups: [r('b', { task_list_id: 'G', sort_order: 2 }), r('a', { task_list_id: 'G', sort_order: 1 })],
        plans: [r('p1', { plan_group_id: 'a' }), r('p2', { plan_group_id: 'b', status: 'completed' }), r('p3', { plan_group_id: 'a', status: 'deleted' })],
        plan_completion_records: [r('pc', { plan_id: 'p1' })],
      }, 'G'),
      presentation,
      NOW,
    );
    expect(model.goal?.goal?.id).toBe('goal');
    expect(model.goal?.planGroups.map((g) => g.id)).toEqual(['a', 'b']);
    expect(model.goal?.plans.map((p) => p.id)).toEqual(['p1', 'p2']);
    expect(model.goal?.completionRecords).toHaveLength(1);
  });
});

describe('plan link targets', () => {
  it('offers live events on no list or an active list, and active todos of active lists that are top-level or under one of those', () => {
    const linkLists = [r('A', { sort_order: 0 }), r('X', { status: 'archived' })];
    const events = [
      r('e-free', { status: 'normal', sort_order: 2 }), r('e-on', { status: 'normal', task_list_id: 'A', sort_order: 1 }),
      r('e-archived-list', { status: 'normal', task_list_id: 'X' }), r('e-archived', { status: 'archived', task_list_id: 'A' }),
    ];
    const todos = [
      r('t-top', { task_list_id: 'A', sort_order: 1 }), r('t-child', { task_list_id: 'A', parent_id: 't-top', sort_order: 2 }),
      r('t-orphan', { task_list_id: 'A', parent_id: 't-done' }), r('t-done', { task_list_id: 'A', status: 'completed' }),
      r('t-away', { task_list_id: 'X' }),
    ];
    const targets = planLinkTargets(linkLists, events, todos);
    expect(targets.events.map((e) => e.id)).toEqual(['e-on', 'e-free']);
    expect(targets.todos.map((t) => t.id)).toEqual(['t-top', 't-child']);
  });
});
