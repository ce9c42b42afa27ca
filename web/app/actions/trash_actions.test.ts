import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { startedKit } from './actions_kit';
import { lifecyclePatchSize, patchLifecycleData } from '../../core/lifecycle';
import { createEmptySyncData, rowsOf, type CollectionKey, type SyncData, type SyncRow } from '../../core/sync_data';

const T0 = new Date(2026, 11, 17, 10, 0).getTime();
const HOUR = 3_600_000;
const DELETED_AT = T0 - 5 * HOUR;
const r = (id: string, fields: Record<string, unknown> = {}): SyncRow => ({ id, status: 'active', created_at: T0 - 100 * HOUR, updated_at: T0 - 50 * HOUR, ...fields });
const gone = (id: string, fields: Record<string, unknown> = {}) => r(id, { status: 'deleted', updated_at: DELETED_AT, ...fields });

const ready = (snapshot: SyncData) => startedKit({ snapshot });

type Kit = Awaited<ReturnType<typeof ready>>;
const statuses = (kit: Kit, key: CollectionKey) => Object.fromEntries(rowsOf(kit.store.state.data, key).map((row) => [row.id, row.status]));
const stamp = (kit: Kit, key: CollectionKey, id: string) => rowsOf(kit.store.state.data, key).find((row) => row.id === id)?.updated_at;

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'Date'] });
  vi.setSystemTime(T0);
});
afterEach(() => vi.useRealTimers());

describe('patchLifecycleData', () => {
  it('replaces rows by id, adds none, and leaves untouched collections as they are', () => {
    const data = { ...createEmptySyncData(), todos: [r('a'), r('b')], plans: [r('p')] };
    const patch = { todos: [r('b', { status: 'deleted' }), r('new')] };
    const out = patchLifecycleData(data, patch);
    expect(rowsOf(out, 'todos').map((t) => [t.id, t.status])).toEqual([['a', 'active'], ['b', 'deleted']]);
    expect(out.plans).toBe(data.plans);
    expect(lifecyclePatchSize(patch)).toBe(2);
  });
});

describe('cleanupExpiredTrash', () => {
  const at = (hours: number) => T0 - hours * HOUR;
  const snapshot = (): SyncData => ({
    ...createEmptySyncData(),
    todos: [gone('old', { updated_at: at(721) }), gone('young', { updated_at: at(719) }), gone('unstamped', { updated_at: undefined }), gone('zero', { updated_at: 0 }), r('live', { updated_at: at(900) })],
    water_records: [gone('w-old', { updated_at: Math.floor(at(800) / 1000) })],
  });

  it('makes rows deleted more than 720 hours ago permanent and says so; younger and undated rows stay in the trash', async () => {
    const kit = await ready(snapshot());
    await kit.actions.cleanupExpiredTrash();
    expect(statuses(kit, 'todos')).toEqual({ old: 'permanently_deleted', young: 'deleted', unstamped: 'deleted', zero: 'deleted', live: 'active' });
    expect(statuses(kit, 'water_records')).toEqual({ 'w-old': 'permanently_deleted' });
    expect(stamp(kit, 'todos', 'old')).toBe(T0);
    expect(kit.store.state.ui.message).toBe('已自动清理超过30天的项目');
    expect(kit.service.row('todos', 'old')?.status).toBe('permanently_deleted');
    expect(kit.service.row('todos', 'young')).toBeUndefined();

    // Undated rows are never cleaned up behind the user's back: emptying the trash takes them.
    await kit.actions.emptyTrash();
    expect(statuses(kit, 'todos')).toMatchObject({ unstamped: 'permanently_deleted', zero: 'permanently_deleted', young: 'permanently_deleted' });
  });

  it('does nothing, says nothing and uploads nothing when no row is old enough', async () => {
    const data = snapshot();
    data.todos = rowsOf(data, 'todos').filter((t) => t.id !== 'old');
    data.water_records = [];
    const kit = await ready(data);
    const before = kit.store.state.data;
    const requests = kit.service.requests.length;
    await kit.actions.cleanupExpiredTrash();
    expect(kit.store.state.data).toBe(before);
    expect(kit.store.state.ui.message).toBe('');
    expect(kit.service.requests.length).toBe(requests);
  });
});

describe('restoreDeletedItem', () => {
  // A NORMAL list deleted at DELETED_AT together with e1, its slot and its water card; e0 was
  // deleted earlier on its own; e-moved was moved off the list when it was deleted.
  const normalList = (): SyncData => ({
    ...createEmptySyncData(),
    task_lists: [gone('L', { type: 'NORMAL' })],
    focus_items: [gone('e1', { task_list_id: 'L' }), gone('e0', { task_list_id: 'L', updated_at: DELETED_AT - HOUR }), r('e-moved', { task_list_id: null, status: 'normal' })],
    task_items: [
      gone('s-e1', { task_list_id: 'L', type: 'EVENT_ITEM', entity_id: 'e1' }),
      gone('s-e0', { task_list_id: 'L', type: 'EVENT_ITEM', entity_id: 'e0', updated_at: DELETED_AT - HOUR }),
      gone('s-w', { task_list_id: 'L', type: 'WATER_REMINDER', entity_id: 'w' }),
    ],
    water_goals: [gone('w', { task_list_id: 'L' })],
    water_records: [gone('wr1', { water_goal_id: 'w' }), r('wr2', { water_goal_id: 'w' })],
    todos: [gone('t', { task_list_id: 'L' }), gone('t-sub', { parent_id: 't', task_list_id: 'L' }), r('t-sub-live', { parent_id: 't' })],
    todo_execution_records: [gone('x1', { todo_id: 't' }), gone('x2', { todo_id: 'other' })],
  });

  it('a NORMAL list brings back only what was deleted together with it', async () => {
    const kit = await ready(normalList());
    await kit.actions.restoreDeletedItem({ kind: 'task_list', id: 'L' });
    expect(statuses(kit, 'task_lists')).toEqual({ L: 'active' });
    expect(statuses(kit, 'focus_items')).toEqual({ e1: 'normal', e0: 'deleted', 'e-moved': 'normal' });
    expect(rowsOf(kit.store.state.data, 'focus_items').find((e) => e.id === 'e-moved')?.task_list_id).toBeNull();
    expect(statuses(kit, 'task_items')).toEqual({ 's-e1': 'active', 's-e0': 'deleted', 's-w': 'active' });
    expect(statuses(kit, 'water_goals')).toEqual({ w: 'active' });
    expect(statuses(kit, 'water_records')).toEqual({ wr1: 'active', wr2: 'active' });
    expect(stamp(kit, 'water_records', 'wr2')).toBe(T0 - 50 * HOUR);
    expect(statuses(kit, 'todos')).toMatchObject({ t: 'deleted' });
    expect(kit.store.state.ui.message).toBe('项目已恢复');
    expect(kit.service.row('focus_items', 'e1')?.status).toBe('normal');
  });

  it('a todo comes back with its deleted sub-todos and execution records, and with withList its list first', async () => {
    const kit = await ready(normalList());
    await kit.actions.restoreDeletedItem({ kind: 'todo', id: 't' }, true);
    expect(statuses(kit, 'todos')).toEqual({ t: 'active', 't-sub': 'active', 't-sub-live': 'active' });
    expect(statuses(kit, 'todo_execution_records')).toEqual({ x1: 'active', x2: 'deleted' });
    expect(statuses(kit, 'task_lists')).toEqual({ L: 'active' });
    expect(statuses(kit, 'focus_items')).toMatchObject({ e1: 'normal' });
  });

  it('a live item restores nothing', async () => {
    const kit = await ready(normalList());
    const before = kit.store.state.data;
    await kit.actions.restoreDeletedItem({ kind: 'event', id: 'e-moved' });
    await kit.actions.restoreDeletedItem({ kind: 'todo', id: 'missing' });
    expect(kit.store.state.data).toBe(before);
    expect(kit.store.state.ui.message).toBe('');
  });
});

describe('permanentlyDeleteItem', () => {
  it('a task list reaches the records and naps of its deleted health cards whatever their status', async () => {
    const kit = await ready({
      ...createEmptySyncData(),
      task_lists: [gone('L', { type: 'TODO' })],
      task_items: [gone('s1', { task_list_id: 'L' }), r('s-live', { task_list_id: 'L' })],
      todos: [gone('t', { task_list_id: 'L' }), r('t-live', { task_list_id: 'L' })],
      todo_execution_records: [r('x-active', { todo_id: 't' })],
      todo_groups: [gone('g', { task_list_id: 'L' })],
      water_goals: [gone('w', { task_list_id: 'L' })],
      water_records: [r('wr', { water_goal_id: 'w' })],
      weight_goals: [gone('wg', { task_list_id: 'L' })],
      weight_records: [gone('wgr', { weight_goal_id: 'wg' })],
      sleep_goals: [gone('sg', { task_list_id: 'L' }), r('sg-live', { task_list_id: 'L' })],
      sleep_records: [r('sr', { sleep_goal_id: 'sg' }), r('sr-live', { sleep_goal_id: 'sg-live' })],
      sleep_naps: [r('nap', { sleep_goal_id: 'sg' })],
    });
    await kit.actions.permanentlyDeleteItem({ kind: 'task_list', id: 'L' });
    const P = 'permanently_deleted';
    expect(statuses(kit, 'task_lists')).toEqual({ L: P });
    expect(statuses(kit, 'task_items')).toEqual({ s1: P, 's-live': 'active' });
    expect(statuses(kit, 'todos')).toEqual({ t: P, 't-live': 'active' });
    expect(statuses(kit, 'todo_execution_records')).toEqual({ 'x-active': P });
    expect(statuses(kit, 'todo_groups')).toEqual({ g: P });
    expect(statuses(kit, 'water_records')).toEqual({ wr: P });
    expect(statuses(kit, 'weight_records')).toEqual({ wgr: P });
    expect(statuses(kit, 'sleep_goals')).toEqual({ sg: P, 'sg-live': 'active' });
    expect(statuses(kit, 'sleep_records')).toEqual({ sr: P, 'sr-live': 'active' });
    expect(statuses(kit, 'sleep_naps')).toEqual({ nap: P });
    expect(kit.store.state.ui.message).toBe('项目已永久删除');
    expect(kit.service.row('sleep_naps', 'nap')?.status).toBe(P);
  });
});

describe('emptyTrash and the upload order', () => {
  const everything = (): SyncData => ({
    ...createEmptySyncData(),
    task_lists: [gone('L')],
    goals: [gone('g')],
    countdowns: [gone('c')],
    water_goals: [gone('w')],
    weight_goals: [gone('wg')],
    sleep_naps: [gone('n'), r('n-live')],
  });
  const order = (kit: Kit) => {
    const calls: string[] = [];
    for (const method of ['uploadSync', 'uploadGoalData', 'uploadCountdowns', 'uploadWaterData', 'uploadWeightData', 'uploadSleepData'] as const) {
      const original = kit.store.api[method].bind(kit.store.api) as (...args: unknown[]) => Promise<unknown>;
      vi.spyOn(kit.store.api, method).mockImplementation(((...args: unknown[]) => {
        calls.push(method);
        return original(...args);
      }) as never);
    }
    return calls;
  };

  it('makes every deleted row permanent, uploading task, goal, countdown, water, weight and sleep rows in that order', async () => {
    const kit = await ready(everything());
    const calls = order(kit);
    await kit.actions.emptyTrash();
    expect(calls).toEqual(['uploadSync', 'uploadGoalData', 'uploadCountdowns', 'uploadWaterData', 'uploadWeightData', 'uploadSleepData']);
    expect(statuses(kit, 'sleep_naps')).toEqual({ n: 'permanently_deleted', 'n-live': 'active' });
    expect(kit.service.row('countdowns', 'c')?.status).toBe('permanently_deleted');
    expect(kit.store.state.ui.message).toBe('最近删除已清空');
  });

  it('an empty trash uploads nothing and still says it is empty', async () => {
    const kit = await ready({ ...createEmptySyncData(), todos: [r('t')] });
    const calls = order(kit);
    await kit.actions.emptyTrash();
    expect(calls).toEqual([]);
    expect(kit.store.state.ui.message).toBe('最近删除已清空');
  });

  it('a failed upload stops the later ones, queues every row of the patch and names the cause', async () => {
    const kit = await ready(everything());
    const calls = order(kit);
    kit.service.fail('api/task/sync-upload', 500, '服务器错误', 10);
    await kit.actions.emptyTrash();
    expect(calls).toEqual(['uploadSync']);
    expect(kit.store.state.ui.message).toBe('已保存本地，稍后同步：服务器错误');
    const queued = kit.outbox().map((e) => `${e.entity}:${e.entityId}`);
    for (const row of ['goals:g', 'countdowns:c', 'water_goals:w', 'weight_goals:wg', 'sleep_naps:n']) expect(queued).toContain(row);
    expect(statuses(kit, 'countdowns')).toEqual({ c: 'permanently_deleted' });
  });
});

describe('restoreArchivedItem', () => {
  const archive = (): SyncData => ({
    ...createEmptySyncData(),
    task_lists: [r('L', { type: 'GOAL', status: 'paused' }), gone('L-del')],
    focus_items: [r('e', { status: 'archived', task_list_id: 'L' })],
    task_items: [
      r('s-e', { type: 'EVENT_ITEM', entity_id: 'e', status: 'archived' }),
      gone('s-e-old', { type: 'EVENT_ITEM', entity_id: 'e' }),
      r('s-other', { type: 'EVENT_ITEM', entity_id: 'x', status: 'archived' }),
    ],
    goals: [r('g', { task_list_id: 'L', status: 'paused' })],
    plan_groups: [r('pg', { task_list_id: 'L', status: 'completed' })],
    plans: [r('p', { plan_group_id: 'pg', status: 'completed' }), gone('p-del', { plan_group_id: 'pg' })],
  });

  it('an event goes back to "normal" with its archived slots, not its deleted ones', async () => {
    const kit = await ready(archive());
    await kit.actions.restoreArchivedItem({ kind: 'event', id: 'e' });
    expect(statuses(kit, 'focus_items')).toEqual({ e: 'normal' });
    expect(statuses(kit, 'task_items')).toEqual({ 's-e': 'active', 's-e-old': 'deleted', 's-other': 'archived' });
    expect(stamp(kit, 'task_items', 's-e')).toBe(T0);
    expect(kit.store.state.ui.message).toBe('项目已恢复');
    expect(kit.service.row('task_items', 's-e')?.status).toBe('active');
  });

  it('a goal list brings back its goals, plan groups and their live plans; a failure says it is restored locally', async () => {
    const kit = await ready(archive());
    kit.service.fail('api/goal/sync-upload', 500, '服务器错误', 10);
    await kit.actions.restoreArchivedItem({ kind: 'goal_task_list', id: 'L' });
    expect(statuses(kit, 'task_lists')).toEqual({ L: 'active', 'L-del': 'deleted' });
    expect(statuses(kit, 'goals')).toEqual({ g: 'active' });
    expect(statuses(kit, 'plan_groups')).toEqual({ pg: 'active' });
    expect(statuses(kit, 'plans')).toEqual({ p: 'active', 'p-del': 'deleted' });
    expect(kit.store.state.ui.message).toBe('已恢复到本地，稍后同步：服务器错误');
    expect(kit.outbox().map((e) => e.entityId)).toEqual(expect.arrayContaining(['g', 'pg', 'p']));
  });

  it('a deleted or missing item restores nothing', async () => {
    const kit = await ready(archive());
    const before = kit.store.state.data;
    await kit.actions.restoreArchivedItem({ kind: 'normal_task_list', id: 'L-del' });
    await kit.actions.restoreArchivedItem({ kind: 'plan', id: 'nope' });
    expect(kit.store.state.data).toBe(before);
  });
});
