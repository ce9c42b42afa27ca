import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { formData as form, rowById as find, startedKit, storeKit, USER } from './actions_kit';
import { DISPLAY_MODES_KEY, loadDisplayPreferences } from '../../core/display_modes';
import { createEmptySyncData, rowsOf, type SyncData, type SyncRow } from '../../core/sync_data';
import { dateKey } from '../../core/time';
import { UNDO_CONFLICT } from '../../core/undo';

const T0 = new Date(2026, 11, 17, 10, 0).getTime();
const TODAY = dateKey(T0);
const r = (id: string, fields: Record<string, unknown> = {}): SyncRow => ({ id, status: 'active', created_at: T0 - 1000, updated_at: T0 - 1000, ...fields });

function seed(): SyncData {
  return {
    ...createEmptySyncData(),
    task_lists: [
      r('L-todo', { name: '待办', type: 'TODO', sort_order: 0 }),
      r('L-normal', { name: '普通', type: 'NORMAL', sort_order: 1 }),
      r('L-goal', { name: '目标', type: 'GOAL', sort_order: 2 }),
    ],
    todos: [r('t1', { task_list_id: 'L-todo', name: 'a' }), r('t2', { task_list_id: 'L-todo', name: 'b', status: 'deleted' })],
    focus_items: [r('e1', { task_list_id: 'L-normal', status: 'normal', name: 'e' }), r('e2', { task_list_id: 'L-normal', status: 'archived' })],
    task_items: [
      r('s-e1', { task_list_id: 'L-normal', type: 'EVENT_ITEM', entity_id: 'e1', sort_order: 0 }),
      r('s-q', { task_list_id: 'L-todo', type: 'TODO_QUADRANT', entity_id: 'L-todo', sort_order: 0 }),
      r('s-g', { task_list_id: 'L-goal', type: 'GOAL', entity_id: 'g1', sort_order: 0 }),
    ],
    goals: [r('g1', { task_list_id: 'L-goal', title: '目标' })],
    plan_groups: [r('pg1', { task_list_id: 'L-goal', name: '默认计划组', sort_order: 0 })],
    plans: [
      r('p1', { plan_group_id: 'pg1', record_type: 'QUANTIFIED', target_amount: 10, today_completed_count: 1, total_completed_count: 4 }),
      r('p-dec', { plan_group_id: 'pg1', record_type: 'QUANTIFIED', extra_info: '{"allowDecimalCompletion":true}' }),
    ],
    plan_completion_records: [
      r('pc1', { plan_id: 'p1', date: TODAY, completed_amount: 1, total_amount_at_time: 4 }),
      r('pc0', { plan_id: 'p1', date: '2026-12-01', completed_amount: 3, total_amount_at_time: 3 }),
    ],
  };
}

const ready = (options: Parameters<typeof storeKit>[0] = {}) => startedKit({ snapshot: seed(), ...options });

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'Date'] });
  vi.setSystemTime(T0);
});
afterEach(() => vi.useRealTimers());

type Kit = Awaited<ReturnType<typeof ready>>;

describe('the common shape of an action', () => {
  const cases: [string, (kit: Kit) => Promise<unknown>, string, [string, string][], string][] = [
    ['saveGoal', (k) => k.actions.saveGoal({ ...find(k.store.state.data, 'goals', 'g1')!, title: '新目标' }), 'api/goal/sync-upload', [['goals', 'g1']], '已保存本地，稍后同步：服务器错误'],
    ['setPlanCompleted', (k) => k.actions.setPlanCompleted(find(k.store.state.data, 'plans', 'p1')!, true), 'api/goal/sync-upload', [['plans', 'p1']], '已保存本地，稍后同步：服务器错误'],
    ['reorderTaskLists', (k) => k.actions.reorderTaskLists(['L-goal', 'L-todo']), 'api/task/sync-upload', [['task_lists', 'L-goal'], ['task_lists', 'L-todo']], '排序已保存本地，稍后同步：服务器错误'],
    ['addWaterRecord', (k) => k.actions.addWaterRecord('w1', 250), 'api/water/sync-upload', [['water_records', '*']], '已保存本地，稍后同步：服务器错误'],
  ];

  it.each(cases)('%s: a failed upload keeps the change, queues its rows and names the cause', async (_name, act, route, rows, message) => {
    const kit = await ready();
    kit.service.fail(route, 500, '服务器错误', 10);
    const before = kit.store.state.data;
    await act(kit);
    expect(kit.store.state.data).not.toBe(before);
    expect(kit.store.state.ui.message).toBe(message);
    const queued = kit.outbox().map((e) => [e.entity, e.entityId]);
    for (const [entity, id] of rows) expect(queued.some(([e, i]) => e === entity && (id === '*' || i === id))).toBe(true);
    expect(kit.store.state.ui.loading).toBe(false);
  });

  it('when the outbox cannot be written either, says the change was not kept and keeps it on screen', async () => {
    const kit = await ready();
    kit.service.fail('api/goal/sync-upload', 500, '服务器错误', 10);
    kit.bridge.handlers.storage_save_state = () => {
      throw '保存本地数据失败: No space left on device';
    };
    await kit.actions.setPlanCompleted(find(kit.store.state.data, 'plans', 'p1')!, true);
    expect(kit.store.state.ui.message).toBe('更改未能保存到本地：保存本地数据失败: No space left on device');
    expect(find(kit.store.state.data, 'plans', 'p1')?.status).toBe('completed');
  });

  it('a success uploads exactly the changed rows and shows the message; without a token nothing happens', async () => {
    const kit = await ready();
    await kit.actions.setPlanCompleted(find(kit.store.state.data, 'plans', 'p1')!, true);
    expect(kit.store.state.ui.message).toBe('计划已完成');
    expect(kit.service.row('plans', 'p1')).toMatchObject({ status: 'completed', updated_at: T0 });
    expect(kit.service.row('plans', 'p-dec')).toBeUndefined();
    expect(kit.outbox()).toEqual([]);

    const signedOut = storeKit({ auth: null });
    await signedOut.actions.saveGoal(r('g9'));
    expect(signedOut.store.state.data.goals).toEqual([]);
    expect(signedOut.service.requests).toEqual([]);
  });

  it('in work mode an action changes only what it names; hidden rows stay untouched', async () => {
    const kit = storeKit({ snapshot: seed() });
    kit.storage.setItem(DISPLAY_MODES_KEY, JSON.stringify({ [USER]: { mode: 'work', lists: { 'L-goal': { work: true } } } }));
    kit.store.start();
    await kit.store.settled();
    const before = kit.store.state.data;
    await kit.actions.reorderTaskLists(['L-goal']);
    const after = kit.store.state.data;
    expect(rowsOf(after, 'task_lists').map((l) => l.id)).toEqual(['L-todo', 'L-normal', 'L-goal']);
    for (const key of ['todos', 'focus_items', 'task_items', 'plans'] as const) expect(after[key]).toBe(before[key]);
    expect(find(after, 'task_lists', 'L-todo')).toBe(find(before, 'task_lists', 'L-todo'));
    expect([...(kit.service.rows.get('task_lists')?.keys() ?? [])]).toEqual(['L-goal']);
    expect(kit.store.state.ui.selectedTaskListId).toBe('L-goal');
  });
});

describe('saveEntities', () => {
  it.each<[string, Record<string, unknown>, boolean, string[]]>([
    ['an empty patch is true and uploads nothing', {}, true, []],
    ['unknown keys and empty arrays are ignored', { nonsense: [r('x')], todos: [] }, true, []],
    ['rows are replaced by id or added first', { todos: [r('t1', { name: 'a2', task_list_id: 'L-todo' }), r('t9', { task_list_id: 'L-todo' })] }, true, ['t9', 't1', 't2']],
  ])('%s', async (_name, patch, result, todoIds) => {
    const kit = await ready();
    const requests = kit.service.requests.length;
    expect(await kit.actions.saveEntities(patch, '已保存')).toBe(result);
    if (todoIds.length === 0) {
      expect(kit.service.requests.length).toBe(requests);
      return;
    }
    expect(rowsOf(kit.store.state.data, 'todos').map((t) => t.id)).toEqual(todoIds);
    expect(kit.store.state.ui.message).toBe('已保存');
    expect(kit.service.row('todos', 't1')?.name).toBe('a2');
  });

  it('is false without a token, and false with the queued message on failure', async () => {
    expect(await storeKit({ auth: null }).actions.saveEntities({ todos: [r('x')] })).toBe(false);
    const kit = await ready();
    kit.service.offline = true;
    expect(await kit.actions.saveEntities({ todos: [r('t9')] })).toBe(false);
    expect(kit.store.state.ui.message).toBe('已保存本地，稍后同步：网络请求失败');
    expect(kit.outbox().map((e) => e.entityId)).toContain('t9');
  });
});

describe('task lists', () => {
  it.each<[string, Record<string, string>, string]>([
    ['an empty name', { name: '  ' }, '请填写清单名称'],
    ['an unknown id', { task_list_id: 'nope', name: 'x' }, '清单不存在'],
  ])('saveTaskList refuses %s', async (_name, fields, message) => {
    const kit = await ready();
    const before = kit.store.state.data;
    await kit.actions.saveTaskList(form(fields));
    expect(kit.store.state.ui.message).toBe(message);
    expect(kit.store.state.data).toBe(before);
  });

  it('a new todo list gets its quadrant slot, its display modes and the selection', async () => {
    const kit = await ready();
    await kit.actions.saveTaskList(form({ name: ' 工作 ', type: 'todo', icon: 'mdi:briefcase', display_work: 'on' }));
    const list = rowsOf(kit.store.state.data, 'task_lists')[0];
    expect(list).toMatchObject({ name: '工作', type: 'TODO', icon: 'mdi:briefcase', sort_order: 3, status: 'active', created_at: T0 });
    expect(find(kit.store.state.data, 'task_items', `todo_quadrant-${list.id}`)).toMatchObject({
      type: 'TODO_QUADRANT', task_list_id: list.id, entity_id: list.id, sort_order: 0,
    });
    expect(kit.store.state.ui).toMatchObject({ selectedTaskListId: list.id, selectedEventId: null, todoViewMode: 'list', todoFilterId: 'all', message: '待办清单已创建' });
    expect(loadDisplayPreferences(USER, kit.storage).lists[String(list.id)]).toEqual({ work: true, life: false });
    expect(kit.service.row('task_lists', String(list.id))?.name).toBe('工作');
  });

  it.each<[string, string, Record<string, [string, Record<string, unknown>][]>]>([
    ['L-normal', '普通清单已删除', {
      task_lists: [['L-normal', { status: 'deleted' }]],
      focus_items: [['e1', { task_list_id: null, status: 'normal' }], ['e2', { task_list_id: 'L-normal', status: 'archived' }]],
      task_items: [['s-e1', { task_list_id: null, status: 'active' }]],
    }],
    ['L-todo', '待办清单已删除', {
      todos: [['t1', { status: 'deleted' }], ['t2', { status: 'deleted', updated_at: T0 - 1000 }]],
      task_items: [['s-q', { status: 'deleted' }]],
    }],
    ['L-goal', '目标清单已删除', {
      goals: [['g1', { status: 'deleted' }]], plan_groups: [['pg1', { status: 'deleted' }]], plans: [['p1', { status: 'deleted' }]],
      task_items: [['s-g', { status: 'deleted' }]],
    }],
  ])('deleteTaskList %s cascades by type', async (id, message, expected) => {
    const kit = await ready();
    kit.store.updateAppState((s) => ({ ...s, ui: { ...s.ui, selectedTaskListId: id } }));
    await kit.actions.deleteTaskList(find(kit.store.state.data, 'task_lists', id)!);
    expect(kit.store.state.ui.message).toBe(message);
    for (const [key, rows] of Object.entries(expected)) {
      for (const [rowId, fields] of rows) expect(find(kit.store.state.data, key, rowId)).toMatchObject(fields);
    }
    expect(kit.store.state.ui.selectedTaskListId).not.toBe(id);
    expect(kit.service.row('task_lists', id)?.status).toBe('deleted');
  });
});

describe('plans', () => {
  it.each([0, -1, Number.NaN, Number.POSITIVE_INFINITY])('checkInPlan ignores the amount %s', async (amount) => {
    const kit = await ready();
    const before = kit.store.state.data;
    await kit.actions.checkInPlan(find(before, 'plans', 'p1')!, amount);
    expect(kit.store.state.data).toBe(before);
    expect(kit.undo.current()).toBeNull();
  });

  it('checkInPlan writes the record and the counts, offers an undo that puts both back', async () => {
    const kit = await ready();
    await kit.actions.checkInPlan(find(kit.store.state.data, 'plans', 'p1')!, 2, 'fs-1');
    const record = rowsOf(kit.store.state.data, 'plan_completion_records')[0];
    expect(record).toMatchObject({
      plan_id: 'p1', date: TODAY, completed_amount: 2, total_amount_at_time: 6, target_amount: 10, record_type: 'QUANTIFIED',
      note: '', focus_session_id: 'fs-1', event_record_id: null, status: 'active',
    });
    expect(find(kit.store.state.data, 'plans', 'p1')).toMatchObject({ today_completed_count: 3, total_completed_count: 6 });
    expect(kit.undo.current()).toMatchObject({ message: '记录成功', state: 'idle' });

    await kit.undo.runUndo();
    expect(kit.undo.current()?.message).toBe('已撤销');
    expect(find(kit.store.state.data, 'plans', 'p1')).toMatchObject({ today_completed_count: 1, total_completed_count: 4 });
    expect(find(kit.store.state.data, 'plans', 'p1')!.updated_at).toBeGreaterThan(T0);
    expect(find(kit.store.state.data, 'plan_completion_records', String(record.id))?.status).toBe('deleted');
    expect(kit.service.row('plan_completion_records', String(record.id))?.status).toBe('deleted');
    expect(kit.store.state.ui.message).toBe('');
  });

  it('checkInPlan on a new day starts the day at the new check-in, whatever count an earlier day left', async () => {
    const kit = await ready();
    // Yesterday's count still stored on the plan, and no record of today.
    await kit.actions.saveEntities({ plan_completion_records: [{ ...find(kit.store.state.data, 'plan_completion_records', 'pc1')!, date: '2026-12-01' }] });
    await kit.actions.checkInPlan({ ...find(kit.store.state.data, 'plans', 'p1')!, today_completed_count: 5 }, 2);
    expect(find(kit.store.state.data, 'plans', 'p1')).toMatchObject({ today_completed_count: 2, total_completed_count: 6 });
  });

  it('the undo is refused once the row changed again', async () => {
    const kit = await ready();
    await kit.actions.checkInPlan(find(kit.store.state.data, 'plans', 'p1')!, 1);
    await kit.actions.savePlan({ ...find(kit.store.state.data, 'plans', 'p1')!, name: '改过' });
    await kit.undo.runUndo();
    expect(kit.undo.current()?.message).toBe(UNDO_CONFLICT);
    expect(find(kit.store.state.data, 'plans', 'p1')?.name).toBe('改过');
  });

  it.each<[string, number, number, number]>([
    ['p1', 2.6, 3, 4],
    ['p-dec', 2.66, 2.7, 2.7],
  ])('updatePlanCompletionRecord on %s rounds %s to %s and recomputes the counts', async (planId, amount, stored, total) => {
    const kit = await ready();
    const record = r('pc-x', { plan_id: planId, date: '2026-12-02', completed_amount: 1 });
    if (planId === 'p-dec') await kit.actions.saveEntities({ plan_completion_records: [record] });
    const edited = planId === 'p1' ? find(kit.store.state.data, 'plan_completion_records', 'pc0')! : record;
    await kit.actions.updatePlanCompletionRecord(edited, amount, T0);
    const after = find(kit.store.state.data, 'plan_completion_records', String(edited.id));
    expect(after).toMatchObject({ completed_amount: stored, date: TODAY, total_amount_at_time: total });
    expect(find(kit.store.state.data, 'plans', planId)).toMatchObject({ total_completed_count: total });
    expect(kit.undo.current()?.message).toBe('记录已更新');
  });
});

describe('cards', () => {
  it('deleting a water card deletes its live records and its slot follows', async () => {
    const kit = await ready();
    await kit.actions.saveWaterGoal(r('w1', { task_list_id: 'L-normal', daily_goal: 2000 }));
    expect(find(kit.store.state.data, 'task_items', 'water_reminder-w1')).toMatchObject({ task_list_id: 'L-normal', status: 'active', sort_order: 1 });
    await kit.actions.addWaterRecord('w1', 300);
    expect(kit.store.state.ui.message).toBe('已记录 300ml');
    await kit.actions.deleteWaterGoal(find(kit.store.state.data, 'water_goals', 'w1')!);
    expect(kit.store.state.ui.message).toBe('喝水卡片已删除');
    expect(rowsOf(kit.store.state.data, 'water_records').map((w) => w.status)).toEqual(['deleted']);
    expect(find(kit.store.state.data, 'task_items', 'water_reminder-w1')?.status).toBe('deleted');
  });
});

describe('health records', () => {
  it.each([
    ['water above a glass', (k: Kit) => k.actions.addWaterRecord('w1', 5001), '单次水量不能超过 5000 ml', 'water_records'],
    ['water of nothing', (k: Kit) => k.actions.addWaterRecord('w1', 0.4), '请输入大于 0 的水量', 'water_records'],
    ['an impossible weight', (k: Kit) => k.actions.addWeightRecord('k1', 900), '体重应在 2–500 kg 之间', 'weight_records'],
    ['a weight that is no number', (k: Kit) => k.actions.addWeightRecord('k1', Number.NaN), '请输入大于 0 的体重', 'weight_records'],
  ] as const)('%s is refused with a message and writes nothing', async (_n, act, message, key) => {
    const kit = await ready();
    await act(kit);
    expect([kit.store.state.ui.message, rowsOf(kit.store.state.data, key)]).toEqual([message, []]);
  });

  it('a weight is stored to one decimal', async () => {
    const kit = await ready();
    await kit.actions.addWeightRecord('k1', 65.44);
    expect(rowsOf(kit.store.state.data, 'weight_records').map((w) => [w.weight_goal_id, w.weight, w.status])).toEqual([['k1', 65.4, 'active']]);
    expect(kit.store.state.ui.message).toBe('已记录 65.4kg');
  });

  it('addSleepRecord writes a night once and reuses a deleted record of the same occurrence', async () => {
    const kit = await ready();
    const input = { goalId: 'sg', cycleDate: '2026-12-01', recordType: 'SLEEP' as const, recordTime: T0 - 3_600_000, source: 'MANUAL' };
    await kit.actions.addSleepRecord(input);
    const first = rowsOf(kit.store.state.data, 'sleep_records')[0];
    expect([first.occurrence_key, first.status, kit.store.state.ui.message]).toEqual(['sg:2026-12-01:SLEEP', 'active', '补记成功']);
    await kit.actions.addSleepRecord(input);
    expect([rowsOf(kit.store.state.data, 'sleep_records').length, kit.store.state.ui.message]).toEqual([1, '本次睡觉已打卡']);
    await kit.actions.deleteSleepRecord(first);
    await kit.actions.addSleepRecord({ ...input, recordTime: T0 - 1_800_000 });
    expect(rowsOf(kit.store.state.data, 'sleep_records').map((r) => [r.id, r.status, r.record_time])).toEqual([[first.id, 'active', T0 - 1_800_000]]);
  });
});

describe('effort account', () => {
  it('a failed redemption retried sends the same event id; after a success the next gets a new one', async () => {
    const kit = await ready();
    kit.service.fail('api/effort-assets/redeem', 500, '兑换失败');
    await expect(kit.actions.redeemSkin('fruit', 'pearl')).rejects.toThrow('兑换失败');
    await kit.actions.redeemSkin('fruit', 'pearl');
    await kit.actions.redeemSkin('fruit', 'pearl');
    const ids = kit.service.inputs.filter((i) => i.path === 'api/effort-assets/redeem').map((i) => i.form?.event_uuid);
    expect(ids).toHaveLength(3);
    expect(ids[0]).toBe(ids[1]);
    expect(ids[2]).not.toBe(ids[1]);
    expect(kit.store.state.data.effort_account).toMatchObject({ balance: 7 });
  });

  it('a redemption flushes pending changes first; without a sign-in it fails', async () => {
    const kit = await ready();
    kit.store.updateAppState((s) => ({ ...s, data: { ...s.data, goals: [r('g1', { task_list_id: 'L-goal', title: '未上传', updated_at: T0 })] } }));
    await kit.actions.redeemSkin('jar', 'STARLIGHT_BLUE');
    const order = kit.service.requests.filter((q) => q.includes('goal/sync-upload') || q.includes('redeem'));
    expect(order).toEqual(['POST api/goal/sync-upload', 'POST api/effort-assets/redeem']);
    expect(kit.service.row('goals', 'g1')?.title).toBe('未上传');
    await expect(storeKit({ auth: null }).actions.refreshEffortAssets()).rejects.toThrow('请先登录后再操作');
  });
});

describe('navigation and view state', () => {
  it.each<[string, string, number, string]>([
    ['list', '2026-12-17', -1, '2026-12-16'],
    ['week', '2026-12-17', 1, '2026-12-24'],
    ['month', '2026-12-31', 2, '2027-02-28'],
    ['month', '2026-03-31', -1, '2026-02-28'],
  ])('navigateViewDate in %s mode from %s by %s gives %s', async (mode, from, step, to) => {
    const kit = await ready();
    kit.actions.setViewMode(mode);
    kit.actions.setViewDate(from);
    kit.actions.navigateViewDate(step);
    expect(kit.store.state.ui.viewDate).toBe(to);
    kit.actions.goToToday();
    expect(kit.store.state.ui.viewDate).toBe(TODAY);
  });

  it('setNav resets what each page starts with; the view mode and the per-list todo view are remembered', async () => {
    const kit = await ready();
    kit.actions.setViewMode('week');
    expect(JSON.parse(kit.storage.getItem('ziruvivuvu_ui_prefs')!).viewMode).toBe('week');
    kit.actions.selectList('L-todo');
    kit.actions.setTodoViewMode('board');
    kit.actions.setTodoFilterId('today');
    kit.actions.selectList('L-normal');
    expect(kit.store.state.ui).toMatchObject({ selectedTaskListId: 'L-normal', selectedEventId: 'e1', todoViewMode: 'list', todoFilterId: 'all' });
    kit.actions.selectList('L-todo');
    expect(kit.store.state.ui.todoViewMode).toBe('board');
    kit.actions.setEventStatsDate('2026-01-01');
    kit.actions.setNav('stats');
    expect(kit.store.state.ui).toMatchObject({ nav: 'stats', statsTab: 'events', eventStatsDimension: 'month', eventStatsDate: TODAY, selectedEventId: null });
    kit.store.updateAppState((s) => ({ ...s, data: { ...s.data, task_lists: rowsOf(s.data, 'task_lists').map((l) => (l.id === 'L-todo' ? { ...l, status: 'archived' } : l)) } }));
    kit.actions.setNav('tasks');
    expect(kit.store.state.ui).toMatchObject({ nav: 'tasks', selectedTaskListId: 'L-normal', selectedEventId: 'e1', todoFilterId: 'all' });
  });

  it('the dialogs open with their fields and close with the draft properties cleared', async () => {
    const kit = await ready();
    kit.store.updateAppState((s) => ({
      ...s,
      data: { ...s.data, focus_items: rowsOf(s.data, 'focus_items').map((e) => (e.id === 'e1' ? { ...e, dynamic_properties: '[{"id":"p1","type":"TEXT"}]' } : e)) },
    }));
    kit.actions.openEventModal('e1');
    expect(kit.store.state.ui.modal).toEqual({ type: 'event', eventId: 'e1' });
    expect(kit.store.state.draftProperties).toEqual([{ id: 'p1', type: 'TEXT', sortOrder: 0 }]);
    kit.actions.closeModal();
    expect([kit.store.state.ui.modal, kit.store.state.draftProperties]).toEqual([{ type: null }, []]);
    kit.actions.selectList('L-normal');
    kit.actions.openRecordModal();
    expect(kit.store.state.ui.modal).toEqual({ type: 'record', eventId: 'e1', recordDate: null, recordId: null });
    kit.actions.openTaskListModal('L-todo', 'TODO');
    expect(kit.store.state.ui.modal).toEqual({ type: 'task-list', taskListId: 'L-todo', taskListType: 'TODO' });
  });
});

describe('event records and focus sessions', () => {
  const withEvent = async (fields: Record<string, unknown>) => {
    const kit = await ready();
    await kit.actions.saveEntities({ focus_items: [{ ...find(kit.store.state.data, 'focus_items', 'e1')!, ...fields }] });
    return kit;
  };

  it('quickRecord records with the default values and offers an undo with its message; without quick record it opens the editor', async () => {
    const kit = await withEvent({ is_quick_record: true, dynamic_properties: JSON.stringify([{ id: 'a', defaultValue: 3 }, { id: 'b', defaultValue: '' }]) });
    await kit.actions.quickRecord('e1');
    const record = rowsOf(kit.store.state.data, 'event_records')[0];
    expect(record).toMatchObject({ event_id: 'e1', start_timestamp: T0, end_timestamp: null, property_values: '{"a":"3"}', status: 'active' });
    expect(kit.undo.current()?.message).toBe('快速记录成功');
    await kit.undo.runUndo();
    expect(find(kit.store.state.data, 'event_records', String(record.id))?.status).toBe('deleted');

    const other = await withEvent({ is_quick_record: false });
    await other.actions.quickRecord('e1');
    expect(other.store.state.ui.modal).toMatchObject({ type: 'record', eventId: 'e1' });
    expect(other.store.state.data.event_records).toEqual([]);
  });

  it('saveRecord: an unknown record is refused, a new one offers undo, an edit does not', async () => {
    const kit = await withEvent({});
    await kit.actions.saveRecord(form({ event_id: 'e1', record_id: 'nope', start_timestamp: '2026-12-17T08:00' }));
    expect(kit.store.state.ui.message).toBe('事件记录不存在');
    await kit.actions.saveRecord(form({ event_id: 'e1', start_timestamp: '2026-12-17T08:00', has_end: 'on', end_timestamp: '2026-12-17T09:30', focus_session_id: ' ' }));
    const record = rowsOf(kit.store.state.data, 'event_records')[0];
    expect(record).toMatchObject({
      start_timestamp: new Date(2026, 11, 17, 8).getTime(), end_timestamp: new Date(2026, 11, 17, 9, 30).getTime(), focus_session_id: null, property_values: '{}',
    });
    expect(kit.store.state.ui.message).toBe('事件记录已保存');
    expect(kit.undo.current()?.message).toBe('事件记录已保存');
    kit.undo.offerUndo('别的', null);
    await kit.actions.saveRecord(form({ event_id: 'e1', record_id: String(record.id), start_timestamp: '2026-12-17T10:00' }));
    expect(find(kit.store.state.data, 'event_records', String(record.id))).toMatchObject({ end_timestamp: new Date(2026, 11, 17, 10).getTime(), created_at: record.created_at });
    expect(kit.store.state.ui.message).toBe('事件记录已更新');
    expect(kit.undo.current()?.message).toBe('别的');
  });

  it.each<[string, Record<string, unknown>, boolean, string | null, Record<string, unknown> | null]>([
    ['a session under 60 s is ignored', { id: 'f1', duration: 59 }, true, null, null],
    ['a new completed session', { id: 'f1', duration: 1500 }, true, '专注记录已保存', { focus_mode: 'relaxed', created_at: T0 }],
    ['a new session keeps its own mode', { id: 'f1', duration: 1500, focus_mode: 'strict' }, false, '专注记录已保存', { focus_mode: 'strict' }],
  ])('saveFocusSession: %s', async (_name, session, completed, message, fields) => {
    const kit = await ready();
    await kit.actions.saveFocusSession(session as SyncRow, completed);
    const saved = find(kit.store.state.data, 'focus_sessions', 'f1');
    if (!fields) {
      expect(saved).toBeUndefined();
      return;
    }
    expect(saved).toMatchObject(fields);
    expect(kit.store.state.ui.message).toBe(message);
  });

  it('saveFocusSession over a stored session keeps its creation and says it was updated', async () => {
    const kit = await ready();
    await kit.actions.saveEntities({ focus_sessions: [r('f1', { duration: 600, focus_mode: 'strict', note: '旧' })] });
    await kit.actions.saveFocusSession({ id: 'f1', duration: 900 });
    expect(find(kit.store.state.data, 'focus_sessions', 'f1')).toMatchObject({ duration: 900, focus_mode: 'strict', note: '旧', created_at: T0 - 1000, updated_at: T0 });
    expect(kit.store.state.ui.message).toBe('专注记录已更新');
    await kit.actions.deleteFocusSession(find(kit.store.state.data, 'focus_sessions', 'f1')!);
    expect(kit.store.state.ui.message).toBe('专注记录已删除');
    expect(kit.service.row('focus_sessions', 'f1')?.status).toBe('deleted');
  });
});

describe('focus sessions and target plans', () => {
  const effort = { settleCompletedEffort: (_d: SyncData, session: SyncRow) => ({ id: `fx-${String(session.id)}`, delta: 5 }) };

  it('a completed session with earned effort names the points and uploads the effort record with it', async () => {
    const kit = await ready({ actionsOptions: { effort } });
    await kit.actions.saveFocusSession({ id: 'f1', duration: 1500 }, true);
    expect(kit.store.state.ui.message).toBe('专注记录已保存，努力值 +5');
    expect(kit.service.row('effort_records', 'fx-f1')).toBeTruthy();
    await kit.actions.saveFocusSession({ id: 'f2', duration: 1500 }, false);
    expect(kit.service.row('effort_records', 'fx-f2')).toBeUndefined();
  });

  it('a failed upload keeps the session in the outbox and names the cause; signed out nothing happens', async () => {
    const kit = await ready();
    kit.service.fail('api/focus/sync-upload', 500, '服务器错误', 10);
    await kit.actions.saveFocusSession({ id: 'f1', duration: 600 }, true);
    expect(find(kit.store.state.data, 'focus_sessions', 'f1')).toBeTruthy();
    expect(kit.store.state.ui.message).toBe('已保存本地，稍后同步：服务器错误');
    expect(kit.outbox().some((e) => e.entity === 'focus_sessions' && e.entityId === 'f1')).toBe(true);

    const out = await ready({ auth: null });
    await out.actions.saveFocusSession({ id: 'f1', duration: 600 }, true);
    out.actions.saveFocusPreference({ entityType: 'todo', entityId: 't1' }, { mode: 'timer', focusMinutes: 30, restMinutes: 0, pomodoroCount: 0, autoNext: true });
    expect(find(out.store.state.data, 'focus_sessions', 'f1')).toBeUndefined();
    expect(find(out.store.state.data, 'todos', 't1')?.extra_info).toBeUndefined();
  });

  it('saveFocusPreference writes the plan into the row as a tracked change that the next sync uploads', async () => {
    const kit = await ready();
    const plan = { mode: 'timer' as const, focusMinutes: 30, restMinutes: 0, pomodoroCount: 0, autoNext: true };
    await kit.actions.saveFocusPreference({ entityType: 'todo', entityId: 't1' }, plan);
    const todo = find(kit.store.state.data, 'todos', 't1')!;
    expect(JSON.parse(String(todo.extra_info)).focusPreference).toEqual({ timerMode: 'timer', focusDuration: 30, restDuration: 0, repeatType: '无限' });
    expect(todo.updated_at).toBe(T0);
    await kit.store.snapshotSaved();
    expect(kit.outbox().some((e) => e.entity === 'todos' && e.entityId === 't1')).toBe(true);
    await kit.store.syncNow('incremental');
    expect(JSON.parse(String(kit.service.row('todos', 't1')?.extra_info)).focusPreference.focusDuration).toBe(30);
  });
});

describe('goal lists and plan groups', () => {
  it('a new goal list brings its goal, default plan group and two slots, shown in the current mode', async () => {
    const kit = storeKit({ snapshot: seed() });
    kit.storage.setItem(DISPLAY_MODES_KEY, JSON.stringify({ [USER]: { mode: 'life', lists: { 'L-todo': { life: true } } } }));
    kit.store.start();
    await kit.store.settled();
    await kit.actions.createGoalTaskList({ name: ' 跑马拉松 ' });
    const list = rowsOf(kit.store.state.data, 'task_lists')[0];
    expect(list).toMatchObject({ name: '跑马拉松', type: 'GOAL', sort_order: 3 });
    const goal = rowsOf(kit.store.state.data, 'goals')[0];
    expect(goal).toMatchObject({ title: '跑马拉松', task_list_id: list.id, start_date: T0, end_date: 0, background_type: 'DEFAULT', encouragement: '' });
    const group = rowsOf(kit.store.state.data, 'plan_groups')[0];
    expect(group).toMatchObject({ name: '默认计划组', sort_order: 0, task_list_id: list.id });
    const slots = rowsOf(kit.store.state.data, 'task_items').filter((i) => i.task_list_id === list.id);
    expect(slots.map((s) => [s.type, s.entity_id, s.sort_order])).toEqual(
      expect.arrayContaining([['GOAL', goal.id, 0], ['GOAL_PLAN_GROUP', group.id, 1]]),
    );
    expect(loadDisplayPreferences(USER, kit.storage).lists[String(list.id)]).toEqual({ work: false, life: true });
    expect(kit.store.state.ui).toMatchObject({ selectedTaskListId: list.id, message: '目标清单已创建' });
    expect(kit.service.row('goals', String(goal.id))?.title).toBe('跑马拉松');
  });

  it('plan groups: created after the live ones, renamed, deleted with their plans and slot', async () => {
    const kit = await ready();
    await kit.actions.createPlanGroup('L-goal', '  ');
    expect(rowsOf(kit.store.state.data, 'plan_groups')).toHaveLength(1);
    await kit.actions.createPlanGroup('L-goal', ' 第二组 ');
    const group = rowsOf(kit.store.state.data, 'plan_groups')[0];
    expect(group).toMatchObject({ name: '第二组', sort_order: 1 });
    expect(rowsOf(kit.store.state.data, 'task_items').find((i) => i.entity_id === group.id)).toMatchObject({ type: 'GOAL_PLAN_GROUP', sort_order: 1 });
    expect(kit.store.state.ui.message).toBe('计划组已创建');
    await kit.actions.renamePlanGroup(group, ' 改名 ');
    expect(find(kit.store.state.data, 'plan_groups', String(group.id))?.name).toBe('改名');
    await kit.actions.deletePlanGroup(find(kit.store.state.data, 'plan_groups', 'pg1')!);
    expect(['pg1', 'p1', 'p-dec'].map((id) => find(kit.store.state.data, id === 'pg1' ? 'plan_groups' : 'plans', id)?.status)).toEqual(['deleted', 'deleted', 'deleted']);
    expect(kit.store.state.ui.message).toBe('计划组已删除');
  });
});

describe('sleep cards', () => {
  it('saving trims the title; deleting takes the records and naps along', async () => {
    const kit = await ready();
    await kit.actions.saveSleepGoal(r('sg', { task_list_id: 'L-normal', card_title: ' 早睡 ' }));
    expect(find(kit.store.state.data, 'sleep_goals', 'sg')?.card_title).toBe('早睡');
    expect(kit.store.state.ui.message).toBe('起床睡觉卡片已保存');
    await kit.actions.saveEntities({ sleep_records: [r('sr', { sleep_goal_id: 'sg' })], sleep_naps: [r('nap', { sleep_goal_id: 'sg' })] });
    await kit.actions.deleteSleepGoal(find(kit.store.state.data, 'sleep_goals', 'sg')!);
    expect([find(kit.store.state.data, 'sleep_records', 'sr')?.status, find(kit.store.state.data, 'sleep_naps', 'nap')?.status]).toEqual(['deleted', 'deleted']);
    expect(find(kit.store.state.data, 'task_items', 'sleep_check_in-sg')?.status).toBe('deleted');
    expect(kit.store.state.ui.message).toBe('起床睡觉卡片已删除');
  });
});
