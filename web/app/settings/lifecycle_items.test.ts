import { describe, expect, it } from 'vitest';
import type { SyncData } from '../../core/sync_data';
import { createArchivedItems, createTrashItems, formatLifecycleTime } from './lifecycle_items';

const NOW = new Date(2026, 11, 18, 12, 0, 0).getTime();
const DAY = 86_400_000;
const r = (id: string, fields: Record<string, unknown> = {}) => ({ id, updated_at: NOW - 1000, ...fields });
const keys = (items: { key: string }[]) => items.map((i) => i.key);

describe('createArchivedItems', () => {
  const data: SyncData = {
    task_lists: [
      r('L-goal', { name: '目标', type: 'GOAL', status: 'abandoned', updated_at: NOW - 10 }),
      r('L-todo', { name: '待办', type: 'TODO', status: 'paused' }),
      r('L-normal', { name: '普通', type: 'NORMAL', status: 'completed', icon: 'emoji:📚' }),
      r('L-empty', { name: '空', type: 'NORMAL', status: 'completed', updated_at: NOW - 50 }),
      r('L-live', { name: '活动', type: 'NORMAL' }),
    ],
    goals: [r('goal', { task_list_id: 'L-goal', status: 'active' })],
    plan_groups: [
      r('g1', { task_list_id: 'L-goal', status: 'abandoned' }), r('g2', { task_list_id: 'L-goal' }),
      r('g-del', { task_list_id: 'L-goal', status: 'deleted' }),
      r('g-own', { name: '自己组', task_list_id: 'L-live', status: 'abandoned', updated_at: NOW - 5 }),
    ],
    plans: [
      r('p1', { plan_group_id: 'g1', status: 'abandoned' }), r('p2', { plan_group_id: 'g2' }),
      r('p-del', { plan_group_id: 'g2', status: 'deleted' }),
      r('p-own', { name: '单计划', plan_group_id: 'g2b', status: 'abandoned', updated_at: NOW - 1 }),
    ],
    focus_items: [
      r('e-arch', { name: '归档事件', status: 'archived', task_list_id: 'L-live', updated_at: NOW - 2 }),
      r('e-in-list', { status: 'abandoned', task_list_id: 'L-goal' }),
      r('e1', { task_list_id: 'L-normal' }), r('e2', { task_list_id: 'L-normal', status: 'deleted' }),
    ],
    water_goals: [r('w', { task_list_id: 'L-normal' }), r('w-gone', { task_list_id: 'L-normal', status: 'permanently_deleted' })],
  };

  it('the abandoned tab holds the list, a group and a plan of other lists, and archived events; nothing inside an abandoned list apart', () => {
    const items = createArchivedItems(data, 'abandoned');
    expect(keys(items)).toEqual(['plan-p-own', 'event-e-arch', 'group-g-own', 'list-L-goal']);
    expect(items.find((i) => i.key === 'list-L-goal')).toMatchObject({ kind: 'goal_task_list', typeLabel: '目标清单', subtitle: '2个分组，2个计划', icon: 'mdi:bullseye' });
    expect(items.find((i) => i.key === 'group-g-own')).toMatchObject({ kind: 'plan_group', typeLabel: '计划组', parentName: '活动', subtitle: '0个计划' });
    expect(items.find((i) => i.key === 'event-e-arch')).toMatchObject({ kind: 'event', parentName: '活动', icon: 'mdi:calendar-check-outline' });
  });

  it.each([
    ['paused', { 'list-L-todo': '待办清单' }],
    ['completed', { 'list-L-empty': '0个卡片', 'list-L-normal': '1个事件、1个喝水卡片' }],
  ] as const)('the %s tab lists its lists with what they hold', (tab, expected) => {
    const items = createArchivedItems(data, tab);
    expect(Object.fromEntries(items.map((i) => [i.key, i.subtitle]))).toEqual(expected);
    expect(keys(items)).toEqual(Object.keys(expected));
  });

  it('a goal list without an active goal counts no plans', () => {
    const items = createArchivedItems({ ...data, goals: [] }, 'abandoned');
    expect(items.find((i) => i.key === 'list-L-goal')?.subtitle).toBe('2个分组，0个计划');
  });
});

describe('createTrashItems', () => {
  const at = NOW - 5 * DAY;
  const data: SyncData = {
    task_lists: [r('L', { name: '旅行', status: 'deleted', updated_at: at }), r('L-live', { name: '活动' })],
    focus_items: [
      ...['e1', 'e2', 'e3'].map((id) => r(id, { task_list_id: 'L', status: 'deleted', updated_at: at })),
      r('e-early', { name: '早删', task_list_id: 'L', status: 'deleted', updated_at: at - DAY }),
      r('e-live-list', { name: '单删', task_list_id: 'L-live', status: 'deleted', updated_at: NOW - 60_000 }),
      r('e-31', { task_list_id: 'L-live', status: 'deleted', updated_at: NOW - 31 * DAY }),
      r('e-29', { name: '快过期', status: 'deleted', updated_at: NOW - 29 * DAY }),
    ],
    todos: [
      r('t', { name: '订票', task_list_id: 'L', status: 'deleted', updated_at: at }),
      r('t-sub', { parent_id: 't', task_list_id: 'L', status: 'deleted', updated_at: at }),
    ],
    task_items: [r('s-water', { task_list_id: 'L', type: 'WATER_REMINDER', status: 'deleted', updated_at: at })],
    water_goals: [r('w', { task_list_id: 'L', status: 'deleted', updated_at: at })],
    weight_goals: [r('wg', { status: 'deleted', updated_at: NOW - 2 * DAY })],
  };

  it('folds the rows deleted with their list into its subtitle and lists the rest apart, newest first, for 30 days', () => {
    const items = createTrashItems(data, NOW);
    expect(keys(items)).toEqual(['event-e-live-list', 'weight-wg', 'list-L', 'todo-t', 'event-e-early', 'event-e-29']);
    expect(items.find((i) => i.key === 'list-L')).toMatchObject({ kind: 'task_list', subtitle: '3个事件、1个喝水、1个待办' });
    expect(items.find((i) => i.key === 'todo-t')).toMatchObject({ kind: 'todo', parentName: '旅行', parentDeleted: true, parentId: 'L' });
    expect(items.find((i) => i.key === 'event-e-early')).toMatchObject({ parentDeleted: true, name: '早删' });
    expect(items.find((i) => i.key === 'event-e-live-list')).toMatchObject({ parentDeleted: false, parentName: '活动' });
    expect(items.find((i) => i.key === 'weight-wg')).toMatchObject({ kind: 'weight_goal', name: '体重记录', typeLabel: '体重卡片' });
  });

  it('a list deleted alone reads 0个事项; a permanently deleted parent is not named', () => {
    const items = createTrashItems({
      task_lists: [r('A', { status: 'deleted' }), r('G', { name: '已清除', status: 'permanently_deleted' })],
      todos: [r('t', { task_list_id: 'G', status: 'deleted' })],
    }, NOW);
    expect(items.find((i) => i.key === 'list-A')?.subtitle).toBe('0个事项');
    expect(items.find((i) => i.key === 'todo-t')).toMatchObject({ parentName: undefined, parentDeleted: false });
  });
});

describe('formatLifecycleTime', () => {
  it.each([
    [59_000, '刚刚'], [60_000, '1分钟前'], [61 * 60_000, '1小时前'], [23 * 3_600_000, '23小时前'],
    [DAY, '1天前'], [6 * DAY + 1, '6天前'], [8 * DAY, '12月10日'], [-5000, '刚刚'],
  ])('%s ms ago reads %s', (ago, text) => {
    expect(formatLifecycleTime(NOW - ago, NOW)).toBe(text);
  });

  it('writes an old date with two-digit month and day', () => {
    expect(formatLifecycleTime(new Date(2026, 1, 3).getTime(), NOW)).toBe('02月03日');
  });
});
