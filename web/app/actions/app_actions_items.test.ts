import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { todoDateTimestamp } from '../../todos';
import { formData as form, rowById as find, startedKit, storeKit } from './actions_kit';
import { createEmptySyncData, rowsOf, type SyncData, type SyncRow } from '../../core/sync_data';

const T0 = new Date(2026, 11, 17, 10, 0).getTime();
const r = (id: string, fields: Record<string, unknown> = {}): SyncRow => ({ id, status: 'active', created_at: T0 - 1000, updated_at: T0 - 1000, ...fields });

function seed(): SyncData {
  return {
    ...createEmptySyncData(),
    task_lists: [r('L-todo', { name: '待办', type: 'TODO', sort_order: 0 }), r('L-normal', { name: '普通', type: 'NORMAL', sort_order: 1 })],
    focus_items: [r('e1', { task_list_id: 'L-normal', status: 'normal', name: '跑步' }), r('e2', { task_list_id: 'L-normal', status: 'normal', name: '阅读' })],
    task_items: [
      r('s-e1', { task_list_id: 'L-normal', type: 'EVENT_ITEM', entity_id: 'e1', sort_order: 0 }),
      r('s-e2', { task_list_id: 'L-normal', type: 'EVENT_ITEM', entity_id: 'e2', sort_order: 1 }),
    ],
    event_records: [r('rec', { event_id: 'e1', start_timestamp: T0 - 5000 })],
    todos: [
      r('late', { task_list_id: 'L-todo', name: '周报', repeat_type: 'DAILY', execution_model_version: 1, due_date: todoDateTimestamp('2026-12-15'), is_completed: false }),
      r('plain', { task_list_id: 'L-todo', name: '买菜', is_completed: false }),
    ],
  };
}

const ready = () => startedKit({ snapshot: seed() });

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'Date'] });
  vi.setSystemTime(T0);
});
afterEach(() => vi.useRealTimers());

describe('event actions', () => {
  it('saveEvent creates the event with its slot, selects it and uploads both', async () => {
    const kit = await ready();
    kit.store.updateAppState((s) => ({ ...s, ui: { ...s.ui, selectedTaskListId: 'L-normal', modal: { type: 'event', eventId: null } } }));
    await kit.actions.saveEvent(form({ name: ' 冥想 ', icon: 'emoji:🧘' }), [{ id: 'p', type: 'TEXT' }]);
    const event = rowsOf(kit.store.state.data, 'focus_items')[0];
    expect(event).toMatchObject({ name: '冥想', icon: '🧘', task_list_id: 'L-normal', status: 'normal', sort_order: 2 });
    const slot = rowsOf(kit.store.state.data, 'task_items').find((i) => i.entity_id === event.id);
    expect(slot).toMatchObject({ type: 'EVENT_ITEM', task_list_id: 'L-normal', status: 'active' });
    expect(kit.store.state.ui).toMatchObject({ selectedEventId: event.id, modal: { type: null }, message: '事件已创建' });
    expect(kit.service.row('focus_items', String(event.id))?.name).toBe('冥想');
    // Only the synced fields travel.
    expect(kit.service.row('focus_items', String(event.id))).not.toHaveProperty('target_duration');
    expect(kit.service.row('task_items', String(slot!.id))?.entity_id).toBe(event.id);
  });

  it('a failed save queues the event and its slot and names the cause', async () => {
    const kit = await ready();
    kit.service.fail('api/event/sync-upload', 500, '服务器错误', 10);
    await kit.actions.saveEvent(form({ event_id: 'e1', name: '夜跑', task_list_id: 'L-normal' }), []);
    expect(kit.store.state.ui.message).toBe('已保存本地，稍后同步：服务器错误');
    expect(find(kit.store.state.data, 'focus_items', 'e1')?.name).toBe('夜跑');
    const queued = kit.outbox().map((e) => `${e.entity}:${e.entityId}`);
    expect(queued).toEqual(expect.arrayContaining(['focus_items:e1', 'task_items:s-e1']));
  });

  it('reorderEvents: a success says nothing, a failure says the order was kept locally; another list changes nothing', async () => {
    const kit = await ready();
    await kit.actions.reorderEvents({ taskListId: 'L-normal', eventIds: ['e2', 'e1'] });
    expect(find(kit.store.state.data, 'task_items', 's-e2')?.sort_order).toBe(0);
    expect(kit.service.row('task_items', 's-e1')?.sort_order).toBe(1);
    expect(kit.store.state.ui.message).toBe('');
    kit.service.fail('api/event/sync-upload', 500, '服务器错误', 10);
    await kit.actions.reorderEvents({ taskListId: 'L-normal', eventIds: ['e1', 'e2'] });
    expect(kit.store.state.ui.message).toBe('排序已保存本地，稍后同步：服务器错误');
    const before = kit.store.state.data;
    const requests = kit.service.requests.length;
    await kit.actions.reorderEvents({ taskListId: 'L-todo', eventIds: ['e1'] });
    expect(kit.store.state.data).toBe(before);
    expect(kit.service.requests.length).toBe(requests);
  });

  it('deleteFocusItem trashes the event and its slot and keeps its records', async () => {
    const kit = await ready();
    await kit.actions.deleteFocusItem(find(kit.store.state.data, 'focus_items', 'e1')!);
    expect(find(kit.store.state.data, 'focus_items', 'e1')?.status).toBe('deleted');
    expect(find(kit.store.state.data, 'task_items', 's-e1')?.status).toBe('deleted');
    expect(find(kit.store.state.data, 'event_records', 'rec')?.status).toBe('active');
    expect(kit.store.state.ui.message).toBe('事件已删除');
  });

  it('updateFocusItem moving an event to no list deletes its slot', async () => {
    const kit = await ready();
    await kit.actions.updateFocusItem({ ...find(kit.store.state.data, 'focus_items', 'e2')!, task_list_id: null });
    expect(find(kit.store.state.data, 'task_items', 's-e2')?.status).toBe('deleted');
    expect(kit.service.row('focus_items', 'e2')?.task_list_id).toBeNull();
  });

  it('saveRecord refuses a start that does not read as a time', async () => {
    const kit = await ready();
    await kit.actions.saveRecord(form({ event_id: 'e1', start_timestamp: 'soon' }));
    expect(kit.store.state.ui.message).toBe('请填写有效的开始时间');
    expect(rowsOf(kit.store.state.data, 'event_records')).toHaveLength(1);
  });
});

describe('todo actions through the store', () => {
  it('a toggle that needs the repeat-date choice waits for the store dialog; a second one is refused; sign-out cancels', async () => {
    const kit = await ready();
    const first = kit.actions.toggleTodo('late');
    await vi.waitFor(() => expect(kit.todoDialogs.snapshot().repeatDate?.todo.id).toBe('late'));
    await kit.actions.toggleTodo('late');
    expect(find(kit.store.state.data, 'todos', 'late')?.is_completed).toBe(false);
    kit.todoDialogs.snapshot().repeatDate!.answer({ policy: 'today', remember: true, actionAt: T0 });
    await first;
    const todos = rowsOf(kit.store.state.data, 'todos');
    expect(find(kit.store.state.data, 'todos', 'late')).toMatchObject({ is_completed: true, completed_at: expect.any(Number) });
    expect(JSON.parse(String(find(kit.store.state.data, 'todos', 'late')?.extra_info)).todoRepeatExecutionPreferences.nextDatePolicy).toBe('today');
    expect(todos.filter((t) => t.name === '周报' && t.id !== 'late')).toEqual([expect.objectContaining({ due_date: todoDateTimestamp('2026-12-18') })]);
    expect(kit.store.state.ui.message).toBe('本期待办已完成');

    const again = storeKit({ snapshot: seed() });
    again.store.start();
    await again.store.settled();
    const pending = again.actions.toggleTodo('late');
    await vi.waitFor(() => expect(again.todoDialogs.snapshot().repeatDate).not.toBeNull());
    again.actions.logout();
    await pending;
    expect(again.todoDialogs.snapshot().repeatDate).toBeNull();
    expect(again.service.requests.filter((q) => q.includes('todo/sync-upload'))).toEqual([]);
  });

  it('completing a todo offers undo; undoing puts it back open', async () => {
    const kit = await ready();
    await kit.actions.toggleTodo('plain');
    expect(kit.service.row('todos', 'plain')?.is_completed).toBe(true);
    expect(kit.undo.current()?.message).toBe('待办已完成');
    await kit.undo.runUndo();
    expect(find(kit.store.state.data, 'todos', 'plain')?.is_completed).toBe(false);
  });

  it('saveTodo selects its list and closes the dialog; quickCreateTodo reaches the service', async () => {
    const kit = await ready();
    kit.store.updateAppState((s) => ({ ...s, ui: { ...s.ui, selectedTaskListId: 'L-normal', modal: { type: 'todo', quadrant: null } } }));
    await kit.actions.saveTodo(form({ name: '体检', task_list_id: 'L-todo' }), {});
    expect(kit.store.state.ui).toMatchObject({ selectedTaskListId: 'L-todo', modal: { type: null }, message: '待办已创建', loading: false });
    const quick = await kit.actions.quickCreateTodo({ taskListId: 'L-todo', name: '倒垃圾' });
    expect(kit.service.row('todos', String(quick!.id))?.name).toBe('倒垃圾');
  });

  it('without a sign-in the todo writers do nothing', async () => {
    const kit = storeKit({ auth: null });
    expect(await kit.actions.quickCreateTodo({ taskListId: 'L', name: 'x' })).toBeNull();
    await kit.actions.toggleTodo('plain');
    expect(kit.service.requests).toEqual([]);
  });
});

describe('a browser page ticking a todo', () => {
  const ticked = (data: SyncData | null) => (data ? find(data, 'todos', 'plain')?.is_completed : undefined);
  type Kit = ReturnType<typeof storeKit>;

  it('draws the tick before its store write, and says it is done only once local storage holds it', async () => {
    const kit = await startedKit({ snapshot: seed(), browser: true });
    kit.paints.hold();
    const tick = kit.actions.toggleTodo('plain');
    await vi.waitFor(() => expect(kit.paints.waiting).toBe(1));
    expect(ticked(kit.store.state.data)).toBe(true);
    expect(ticked(kit.stored())).toBe(false);
    expect(kit.store.state.ui.message).toBe('');
    kit.paints.release();
    await tick;
    expect(ticked(kit.stored())).toBe(true);
    expect(kit.store.state.ui.message).toBe('待办已完成');
    expect(kit.service.row('todos', 'plain')?.is_completed).toBe(true);
    expect(kit.outbox()).toEqual([]);
  });

  it.each<[string, (kit: Kit) => void, boolean]>([
    ['hidden', (kit) => ((kit.page.hidden = true), kit.events.dispatchEvent(new Event('visibilitychange'))), true],
    ['closed', (kit) => kit.events.dispatchEvent(new Event('pagehide')), true],
    ['about to unload', (kit) => kit.events.dispatchEvent(new Event('beforeunload')), true],
    ['shown again (nothing to hurry)', (kit) => kit.events.dispatchEvent(new Event('visibilitychange')), false],
  ])('a page %s right after the tick stores it and its outbox entry at once: %s', async (_name, leave, atOnce) => {
    const kit = await startedKit({ snapshot: seed(), browser: true });
    kit.paints.hold();
    const tick = kit.actions.toggleTodo('plain');
    await vi.waitFor(() => expect(kit.paints.waiting).toBe(1));
    leave(kit);
    // No frame, no lock, no later task: what the page stores now is all that is left of it.
    expect(ticked(kit.stored())).toBe(atOnce);
    expect(kit.outbox().map((e) => [e.entity, e.entityId])).toEqual(atOnce ? [['todos', 'plain']] : []);
    kit.paints.release();
    await tick;
    expect(ticked(kit.stored())).toBe(true);
    expect(kit.store.state.ui.message).toBe('待办已完成');
  });
});

describe('list writers', () => {
  it('reorderTaskLists without a sign-in changes the order on screen and queues nothing', async () => {
    const kit = storeKit({ auth: null });
    kit.store.updateAppState((s) => ({ ...s, data: { ...s.data, task_lists: seed().task_lists } }), false);
    await kit.actions.reorderTaskLists(['L-normal', 'L-todo']);
    expect(rowsOf(kit.store.state.data, 'task_lists').map((l) => [l.id, l.sort_order])).toEqual([['L-todo', 1], ['L-normal', 0]]);
    expect(kit.service.requests).toEqual([]);
    expect(kit.bridge.calls.filter((c) => c.command !== 'storage_load_state').map((c) => c.command)).toEqual([]);
  });

  it('deleting a normal list leaves its cards on no list and says so', async () => {
    const kit = storeKit({ snapshot: { ...seed(), countdowns: [r('cd', { task_list_id: 'L-normal' })] } });
    kit.store.start();
    await kit.store.settled();
    await kit.actions.deleteTaskList(find(kit.store.state.data, 'task_lists', 'L-normal')!);
    expect(kit.store.state.ui.message).toBe('普通清单已删除');
    expect(find(kit.store.state.data, 'countdowns', 'cd')).toMatchObject({ task_list_id: null, status: 'active' });
    expect(kit.service.row('countdowns', 'cd')?.task_list_id).toBeNull();
    expect(find(kit.store.state.data, 'focus_items', 'e1')).toMatchObject({ task_list_id: null, status: 'normal' });
  });
});

describe('the list a todo is added to', () => {
  it('comes into view; when it already is, its view mode and filter stay', async () => {
    const kit = await ready();
    kit.store.updateAppState((s) => ({ ...s, ui: { ...s.ui, selectedTaskListId: 'L-todo' } }), false);
    kit.actions.setTodoViewMode('board');
    kit.actions.setTodoFilterId('today');
    await kit.actions.quickCreateTodo({ taskListId: 'L-todo', name: '草稿卡片' });
    expect(kit.store.state.ui).toMatchObject({ selectedTaskListId: 'L-todo', todoViewMode: 'board', todoFilterId: 'today' });
    kit.actions.selectList('L-normal');
    await kit.actions.quickCreateTodo({ taskListId: 'L-todo', name: '托盘添加' });
    expect(kit.store.state.ui).toMatchObject({ selectedTaskListId: 'L-todo', todoFilterId: 'all' });
  });
});
