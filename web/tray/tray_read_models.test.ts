import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createFakeBridge } from '../core/bridge_fake';
import {
  parseSelectedFocusTarget, readSelectedFocusTarget, writeSelectedFocusTarget, emitCreateTodo, listenCreateTodo, listenToggleTodo,
  notifyDataUpdated, openMainWindow, quitApplication, readSelectedFocusItemId, readSelectedListId, SELECTED_FOCUS_TARGET_KEY, setTrayTitle,
  TRAY_CALENDAR_KEY, TRAY_FOCUS_ITEMS_KEY, TRAY_SELECTED_FOCUS_ITEM_KEY, TRAY_SYNC_STATUS_KEY, TRAY_TASKS_KEY, writeSelectedFocusItemId,
  writeSelectedListId,
} from '../focus';
import {
  buildTrayCalendar, buildTrayTasks, publishFocusItems, publishTasks, readCalendar, readFocusItems, readSyncStatus,
  readTasks, toTrayFocusItems, toTraySyncStatus, type ScheduleEntryFields,
} from './tray_read_models';
import { toTrayTodo } from './tray_todo';

// What the code takes for today from the wall clock: held half a second before midnight.
beforeEach(() => void vi.useFakeTimers({ toFake: ['Date'], now: new Date(2026, 2, 10, 23, 59, 59, 500) }));
afterEach(() => void vi.useRealTimers());

const day = (key: string) => new Date(`${key}T00:00:00`).getTime();
const TODAY = new Date('2026-03-10T09:30:00').getTime();

describe('the selected focus target', () => {
  it.each([
    ['{"entityType":"todo","entityId":"t1"}', { entityType: 'todo', entityId: 't1' }],
    ['{"entityType":"event_item","entityId":"e1"}', { entityType: 'event_item', entityId: 'e1' }],
    ['{"entityType":"plan","entityId":"p1","extra":1}', { entityType: 'plan', entityId: 'p1' }],
    ['{"entityType":"goal","entityId":"g1"}', null],
    ['{"entityType":"todo","entityId":7}', null],
    ['null', null],
    ['{broken', null],
    [null, null],
  ])('%s reads as %j', (text, expected) => {
    expect(parseSelectedFocusTarget(text)).toEqual(expected);
  });

  it('is written back as JSON, none as the text null', () => {
    const bridge = createFakeBridge();
    writeSelectedFocusTarget({ entityType: 'plan', entityId: 'p9' }, bridge);
    expect(readSelectedFocusTarget(bridge)).toEqual({ entityType: 'plan', entityId: 'p9' });
    writeSelectedFocusTarget(null, bridge);
    expect(bridge.storage!.getItem(SELECTED_FOCUS_TARGET_KEY)).toBe('null');
    expect(readSelectedFocusTarget(bridge)).toBeNull();
  });
});

describe('tray focus items', () => {
  const lists = [
    { id: 'L1', status: 'active' },
    { id: 'L2', status: 'archived' },
  ];
  it('keeps live, focusable items outside a list or in an active list, in collection order', () => {
    const items = [
      { id: 'a', name: '阅读', icon: '📚', target_duration: 45, rest_duration: 10, task_list_id: 'L1' },
      { id: 'b', name: '无列表', icon: 'mdi:run', status: 'normal' },
      { id: 'c', name: '已归档列表', task_list_id: 'L2' },
      { id: 'd', name: '不可专注', enable_focus: false },
      { id: 'e', name: '已删除', status: 'deleted' },
      { id: 'f', name: '列表不存在', task_list_id: 'L9' },
      { id: 'g', name: '归档事件', status: 'archived' },
      { id: 7, name: '数字编号', enable_focus: true, task_list_id: '' },
    ];
    expect(toTrayFocusItems(items, lists)).toEqual([
      { id: 'a', name: '阅读', icon: '📚', targetDuration: 45, restDuration: 10 },
      { id: 'b', name: '无列表', icon: 'mdi:run', targetDuration: 25, restDuration: 5 },
      { id: '7', name: '数字编号', icon: '', targetDuration: 25, restDuration: 5 },
    ]);
  });
});

describe('tray todos', () => {
  const base = { id: 't', name: '写周报', task_list_id: 'L1', status: 'active', is_completed: false };
  it.each<[string, Record<string, unknown>, Record<string, unknown>]>([
    ['no due day', {}, { dueDate: null, endDate: null, dueLabel: null, isOverdue: false }],
    ['due today with a time', { due_date: day('2026-03-10'), due_time: '14:00' }, { dueDate: '2026-03-10', endDate: '2026-03-10', dueLabel: '今天 14:00', isOverdue: false }],
    ['due tomorrow', { due_date: day('2026-03-11') }, { dueLabel: '明天' }],
    ['a later day this year', { due_date: '2026-04-05' }, { dueDate: '2026-04-05', dueLabel: '4月5日' }],
    ['a day of another year, as eight digits', { due_date: '20270102' }, { dueDate: '2027-01-02', dueLabel: '2027年1月2日' }],
    ['a past day is overdue', { due_date: day('2026-03-09') }, { isOverdue: true, dueLabel: '3月9日' }],
    ['a past day of a completed todo is not', { due_date: day('2026-03-09'), is_completed: true }, { isOverdue: false }],
    ['an abandoned todo is not overdue', { due_date: day('2026-03-01'), status: 'ABANDONED' }, { isOverdue: false }],
    ['a due day in seconds', { due_date: day('2026-03-09') / 1000 }, { dueDate: '2026-03-09' }],
    ['a span still running is not overdue', { schedule_mode: 'RANGE', is_all_day: true, due_date: day('2026-03-08'), end_date: day('2026-03-12') },
      { isOverdue: false, endDate: '2026-03-12', dueLabel: '3月8日 - 3月12日' }],
    ['a span with times', { schedule_mode: 'range', due_date: day('2026-03-08'), end_date: day('2026-03-12'), due_time: '09:00', end_time: '18:00' },
      { dueLabel: '3月8日 09:00 - 3月12日 18:00' }],
    ['a span ending before it starts ends on its start', { schedule_mode: 'RANGE', is_all_day: true, due_date: day('2026-03-08'), end_date: day('2026-03-01') },
      { endDate: '2026-03-08', dueLabel: '3月8日', isOverdue: true }],
    ['a one-day span with a time range', { schedule_mode: 'RANGE', due_date: day('2026-03-08'), end_date: day('2026-03-08'), due_time: '09:00', end_time: '10:00' },
      { dueLabel: '3月8日 09:00 - 10:00' }],
    ['a one-day todo ignores its end day', { due_date: day('2026-03-08'), end_date: day('2026-03-20') }, { endDate: '2026-03-08', isOverdue: true }],
  ])('%s', (_, fields, expected) => {
    expect(toTrayTodo({ ...base, ...fields }, TODAY)).toMatchObject(expected);
  });

  it('flags, colour, completion label and order', () => {
    const todo = {
      ...base, group_id: 'G1', repeat_type: 'weekly', reminders: 'ON_TIME', description: '注意', linked_event_id: 'E1',
      quadrant: '1', is_completed: true, completed_at: new Date('2026-03-05T20:00:00').getTime(), sort_order: 3,
    };
    expect(toTrayTodo(todo, TODAY)).toEqual({
      id: 't', name: '写周报', listId: 'L1', groupId: 'G1', isCompleted: true, isOverdue: false, dueDate: null,
      endDate: null, dueLabel: null, hasRepeat: true, hasReminder: true, hasNote: true, hasLinkedEvent: true,
      color: '#e53935', completedLabel: '3月5日', sortOrder: 3,
    });
    expect(toTrayTodo({ ...base, repeat_type: 'NONE', reminders: ' ', description: '', quadrant: 'NOT_URGENT_IMPORTANT' }, TODAY))
      .toMatchObject({ groupId: null, hasRepeat: false, hasReminder: false, hasNote: false, hasLinkedEvent: false, color: '#ffa726', completedLabel: null, sortOrder: 0 });
    expect(toTrayTodo({ ...base, repeat_type: 'SOMETIMES', quadrant: 'odd' }, TODAY)).toMatchObject({ hasRepeat: false, color: '#9e9e9e' });
  });
});

describe('the tasks model', () => {
  it('takes the active TODO lists by order with their active groups and top-level todos', () => {
    const snapshot = buildTrayTasks(
      {
        taskLists: [
          { id: 'L2', name: '生活', type: 'TODO', sort_order: 2, icon: '' },
          { id: 'L1', name: '工作', type: 'TODO', sort_order: 1, icon: 'emoji:💼' },
          { id: 'L3', name: '目标', type: 'GOAL', sort_order: 0 },
          { id: 'L4', name: '旧', type: 'TODO', status: 'archived' },
        ],
        todoGroups: [
          { id: 'G2', task_list_id: 'L1', name: '下午', sort_order: 2 },
          { id: 'G1', task_list_id: 'L1', name: '上午', sort_order: 1 },
          { id: 'G3', task_list_id: 'L3', name: '别处' },
          { id: 'G4', task_list_id: 'L1', name: '删了', status: 'deleted' },
        ],
        todos: [
          { id: 'a', name: 'A', task_list_id: 'L1' },
          { id: 'b', name: 'B', task_list_id: 'L1', parent_id: 'a' },
          { id: 'c', name: 'C', task_list_id: 'L3' },
          { id: 'd', name: 'D', task_list_id: 'L2', status: 'deleted' },
          { id: 'e', name: 'E', task_list_id: 'L2' },
        ],
      },
      TODAY,
    );
    expect(snapshot.lists).toEqual([
      { id: 'L1', name: '工作', icon: 'emoji:💼' },
      { id: 'L2', name: '生活', icon: 'mdi:clipboard-check-outline' },
    ]);
    expect(snapshot.groups).toEqual([
      { id: 'G1', listId: 'L1', name: '上午', sortOrder: 1 },
      { id: 'G2', listId: 'L1', name: '下午', sortOrder: 2 },
    ]);
    expect(snapshot.todos.map((t) => t.id)).toEqual(['a', 'e']);
    expect(snapshot.defaultListId).toBe('L1');
    expect(buildTrayTasks({ taskLists: [], todoGroups: [], todos: [] }).defaultListId).toBeNull();
  });
});

describe('the calendar model', () => {
  const at = (text: string) => new Date(text).getTime();
  const entry = (type: string, allDay: boolean): ScheduleEntryFields => ({
    id: `${type}-1`, date: '2026-03-10', name: type, color: '#123456', icon: '📌', allDay, type,
    startAt: at('2026-03-10T08:05:00'), endAt: at('2026-03-10T09:40:00'),
  });
  it.each([
    ['event', false, '事件', '08:05–09:40'],
    ['focus', false, '专注', '08:05–09:40'],
    ['todo', false, '待办', '08:05'],
    ['plan', false, '计划', '08:05'],
    ['nap', false, '午休', '08:05–09:40'],
    ['todo', true, '待办', '全天'],
    ['meeting', false, '事项', '08:05–09:40'],
  ])('a %s entry (all-day %s) reads %s at %s', (type, allDay, typeLabel, timeLabel) => {
    const [reduced] = buildTrayCalendar([{ ...entry(type, allDay), extra: 'dropped' } as ScheduleEntryFields]).entries;
    expect(reduced).toEqual({ ...entry(type, allDay), typeLabel, timeLabel });
  });
});

describe('reading and publishing the models', () => {
  it.each([
    ['missing', undefined],
    ['unreadable', '{oops'],
    ['of another shape', '"text"'],
  ])('a %s value reads as the defaults', (_, text) => {
    const bridge = createFakeBridge();
    if (text !== undefined) {
      for (const key of [TRAY_FOCUS_ITEMS_KEY, TRAY_TASKS_KEY, TRAY_CALENDAR_KEY, TRAY_SYNC_STATUS_KEY]) bridge.storage!.setItem(key, text);
    }
    expect(readFocusItems(bridge)).toEqual([]);
    expect(readTasks(bridge)).toEqual({ lists: [], groups: [], todos: [], defaultListId: null });
    expect(readCalendar(bridge)).toEqual({ entries: [] });
    expect(readSyncStatus(bridge)).toEqual({ signedIn: false, syncing: false, lastSyncAt: null });
  });

  it('publishes inside the host and reads back what was published', () => {
    const bridge = createFakeBridge();
    const items = [{ id: 'a', name: 'A', icon: '', targetDuration: 30, restDuration: 5 }];
    publishFocusItems(items, bridge);
    const tasks = buildTrayTasks({ taskLists: [{ id: 'L', type: 'TODO' }], todoGroups: [], todos: [{ id: 't', task_list_id: 'L' }] }, TODAY);
    publishTasks(tasks, bridge);
    expect(readFocusItems(bridge)).toEqual(items);
    expect(readTasks(bridge)).toEqual(tasks);
    const browser = createFakeBridge({ desktop: false });
    publishFocusItems(items, browser);
    expect(browser.storage!.getItem(TRAY_FOCUS_ITEMS_KEY)).toBeNull();
  });

  it('the sync status: signed in with a token, the last sync time or null', () => {
    expect(toTraySyncStatus({ token: 'abc', syncing: true, lastSyncTimestamp: 1700 })).toEqual({ signedIn: true, syncing: true, lastSyncAt: 1700 });
    expect(toTraySyncStatus({ token: '', syncing: false, lastSyncTimestamp: undefined })).toEqual({ signedIn: false, syncing: false, lastSyncAt: null });
  });

  it('the selected item and list are plain text, removed for none', () => {
    const bridge = createFakeBridge();
    writeSelectedFocusItemId('E1', bridge);
    writeSelectedListId('L1', bridge);
    expect([readSelectedFocusItemId(bridge), readSelectedListId(bridge)]).toEqual(['E1', 'L1']);
    expect(bridge.storage!.getItem(TRAY_SELECTED_FOCUS_ITEM_KEY)).toBe('E1');
    writeSelectedFocusItemId(null, bridge);
    expect(bridge.storage!.getItem(TRAY_SELECTED_FOCUS_ITEM_KEY)).toBeNull();
  });
});

describe('the tray channel', () => {
  it('host commands are skipped outside the host and their failures ignored inside, except quitting', async () => {
    const browser = createFakeBridge({ desktop: false });
    await setTrayTitle('12:00', browser);
    await quitApplication(browser);
    expect(browser.calls).toEqual([]);
    const bridge = createFakeBridge({ handlers: { tray_quit: () => { throw '退出失败'; } } });
    await setTrayTitle('12:00', bridge);
    await openMainWindow('focus', bridge);
    expect(bridge.calls).toEqual([
      { command: 'tray_set_title', args: { title: '12:00' } },
      { command: 'tray_open_main', args: { page: 'focus' } },
    ]);
    await expect(quitApplication(bridge)).rejects.toBe('退出失败');
  });

  it('listeners get checked payloads and can be removed', async () => {
    const bridge = createFakeBridge();
    const created: unknown[] = [];
    const toggled: string[] = [];
    const off = listenCreateTodo((r) => created.push(r), bridge);
    listenToggleTodo((id) => toggled.push(id), bridge);
    await Promise.resolve();
    emitCreateTodo({ taskListId: 'L1', name: '买菜', dueDate: null, quadrant: 'URGENT_IMPORTANT' }, bridge);
    await bridge.emit('tray-create-todo', { name: '缺少清单' });
    await bridge.emit('tray-toggle-todo', 42);
    await bridge.emit('tray-toggle-todo', 't1');
    off();
    emitCreateTodo({ taskListId: 'L1', name: '再来', dueDate: '2026-03-10', quadrant: 'x' }, bridge);
    expect(created).toEqual([{ taskListId: 'L1', name: '买菜', dueDate: null, quadrant: 'URGENT_IMPORTANT', groupId: null }]);
    expect(toggled).toEqual(['t1']);
    notifyDataUpdated(bridge, 99);
    expect(bridge.emitted.at(-1)).toEqual({ event: 'tray-data-updated', payload: 99 });
  });
});
