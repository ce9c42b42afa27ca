import { describe, expect, test, vi } from 'vitest';
import { createEmptySyncData, type SyncData, type SyncRow } from '../core/sync_data';
import type { TodoActionContext } from './todo_actions';
import { TodoDialogController } from './todo_dialog_controller';
import { todoDateTimestamp } from './todo_days';
import type { TodoRepeatDateChoice } from './todo_execution';
import { todoExecutionStableId, type Todo, type TodoExecutionRecord } from './todo_model';
import {
  createSubTodo, deleteTodo, duplicateTodo, quickCreateTodo, reorderTodoGroups, reorderTodos, saveTodo, toggleTodo,
} from './todo_writers';

const day = (key: string) => todoDateTimestamp(key) as number;
const NOW = day('2025-03-12') + 10 * 3_600_000;

const todo = (id: string, fields: Partial<Todo> = {}): Todo => ({
  id, task_list_id: 'L', name: id, repeat_type: 'NONE', status: 'active', is_completed: false, updated_at: 1, ...fields,
});
const series = (fields: Partial<Todo> = {}) =>
  todo('s', { name: '跑步', repeat_type: 'DAILY', execution_model_version: 2, repeat_series_id: 's', due_date: day('2025-03-12'), ...fields });
const legacy = (fields: Partial<Todo> = {}) => todo('g', { name: '背单词', repeat_type: 'DAILY', execution_model_version: 1, due_date: day('2025-03-12'), ...fields });

const form = (fields: Record<string, string>) => {
  const f = new FormData();
  for (const [k, v] of Object.entries(fields)) f.append(k, v);
  return f;
};

function harness(options: {
  todos?: Todo[];
  records?: TodoExecutionRecord[];
  events?: SyncRow[];
  groups?: SyncRow[];
  selected?: string | null;
  uploadError?: Error;
  choice?: (todo: Todo, actionAt: number) => TodoRepeatDateChoice | null;
  beforeAnswer?: (h: { set(update: (d: SyncData) => SyncData): void }) => void;
} = {}) {
  let data: SyncData = {
    ...createEmptySyncData(),
    todos: options.todos ?? [],
    todo_execution_records: options.records ?? [],
    focus_items: options.events ?? [],
    todo_groups: options.groups ?? [],
  };
  let n = 0;
  const uploaded: Array<['uploadSync' | 'updateTodo', Partial<SyncData>]> = [];
  const ctx = {
    token: () => 'tok',
    accountEpoch: () => 1,
    data: () => data,
    setData: (update: (d: SyncData) => SyncData) => { data = update(data); },
    uploadSync: vi.fn(async (_t: string, patch: Partial<SyncData>) => { uploaded.push(['uploadSync', patch]); if (options.uploadError) throw options.uploadError; }),
    updateTodo: vi.fn(async (_t: string, patch: Partial<SyncData>) => { uploaded.push(['updateTodo', patch]); if (options.uploadError) throw options.uploadError; }),
    queueRows: vi.fn(async (_patch: Partial<SyncData>) => {}),
    setMessage: vi.fn(),
    chooseRepeatPolicy: vi.fn(async (t: Todo, actionAt: number) => {
      options.beforeAnswer?.({ set: (u) => { data = u(data); } });
      return options.choice ? options.choice(t, actionAt) : { policy: 'original' as const, remember: false, actionAt };
    }),
    chooseSeriesEditScope: vi.fn(async () => 'all' as const),
    offerUndo: vi.fn(),
    now: () => NOW,
    uuid: () => `n${(n += 1)}`,
    selectedTaskListId: () => (options.selected === undefined ? 'L' : options.selected),
    selectList: vi.fn(),
    closeDialog: vi.fn(),
    setLoading: vi.fn(),
    openRecordEditor: vi.fn(),
    showMainWindow: vi.fn(),
  } satisfies TodoActionContext;
  const find = (id: string) => (data.todos as Todo[]).find((t) => t.id === id);
  const record = (id: string) => (data.todo_execution_records as TodoExecutionRecord[]).find((r) => r.id === id);
  const message = () => ctx.setMessage.mock.calls.at(-1)?.[0];
  return { ctx, find, record, message, uploaded, data: () => data };
}

describe('saveTodo', () => {
  test.each<[string, Record<string, string>, Partial<Todo>, string | null | undefined, string]>([
    ['no name and no list: the name is tested first', { name: ' ' }, {}, null, '请填写待办名称'],
    ['no list on the form and none selected', { name: '写周报' }, {}, null, '请选择待办清单'],
    ['a repeat without a start day', { name: '写周报' }, { repeat_type: 'DAILY' }, 'L', '重复待办必须设置开始日期'],
  ])('refuses %s and stores nothing', async (_name, fields, draft, selected, message) => {
    const h = harness({ selected });
    expect(await saveTodo(h.ctx, form(fields), draft)).toBeNull();
    expect(h.message()).toBe(message);
    expect(h.data().todos).toEqual([]);
    expect(h.uploaded).toEqual([]);
  });

  test('a repeating todo starts its series with a scheduled record for its first day', async () => {
    const h = harness({ todos: [todo('old')] });
    const created = await saveTodo(
      h.ctx,
      form({ name: ' 跑步 ', description: ' 5 公里 ', linked_event_id: 'E', quadrant: 'URGENT_IMPORTANT' }),
      { due_date: '2025-03-12', repeat_type: 'DAILY', extra_info: '{"keep":1}' },
    );
    expect(created).toMatchObject({
      id: 'n1', name: '跑步', description: '5 公里', task_list_id: 'L', parent_id: null, execution_model_version: 2, repeat_series_id: 'n1',
      series_start_at: day('2025-03-12'), series_end_at: null, quadrant: 'URGENT_IMPORTANT', group_id: null, linked_event_id: 'E',
      sort_order: 1, status: 'active', created_at: NOW,
    });
    expect(JSON.parse(created!.extra_info!)).toEqual({ keep: 1, linkedEventRecordMode: 'FORM' });
    expect(h.record(todoExecutionStableId('n1', day('2025-03-12')))).toMatchObject({ todo_id: 'n1', execution_status: 'scheduled', sub_todo_snapshot: '[]' });
    expect(h.ctx.selectList).toHaveBeenCalledWith('L');
    expect(h.ctx.closeDialog).toHaveBeenCalled();
    expect(h.message()).toBe('待办已创建');
    expect(h.uploaded[0][1].todo_execution_records).toHaveLength(1);
  });

  test('a one-off todo has version 1, no series, no record; without a link the link mode is removed; a failure queues', async () => {
    const h = harness({ uploadError: new Error('断网') });
    const created = await saveTodo(h.ctx, form({ name: '买菜', task_list_id: 'M', linked_event_record_mode: 'QUICK' }), { extra_info: '{"linkedEventRecordMode":"QUICK"}' });
    expect(created).toMatchObject({ execution_model_version: 1, repeat_series_id: null, series_start_at: null, task_list_id: 'M', quadrant: 'NOT_URGENT_NOT_IMPORTANT' });
    expect(JSON.parse(created!.extra_info!)).toEqual({});
    expect(h.data().todo_execution_records).toEqual([]);
    expect(h.ctx.queueRows).toHaveBeenCalledWith({ todos: [created] });
    expect(h.message()).toBe('已保存本地，稍后同步：断网');
  });
});

describe('quickCreateTodo and sub-todos', () => {
  test('takes the next order in its list and group, whatever the status; carries no series', async () => {
    const h = harness({
      todos: [
        todo('a', { group_id: 'G', sort_order: 0 }), todo('b', { group_id: 'G', sort_order: 1 }), todo('c', { group_id: 'G', sort_order: 5, status: 'deleted' }),
        todo('d', { group_id: 'H', sort_order: 9 }), todo('e', { group_id: 'G', sort_order: 8, parent_id: 'a' }), todo('f', { task_list_id: 'M', group_id: 'G', sort_order: 7 }),
      ],
    });
    const created = await quickCreateTodo(h.ctx, { taskListId: 'L', name: ' 倒垃圾 ', groupId: 'G', dueDate: '2025-03-12', schedule: { repeat_type: 'WEEKLY' } });
    expect(created).toMatchObject({ sort_order: 6, group_id: 'G', name: '倒垃圾', description: '', repeat_type: 'WEEKLY', due_date: day('2025-03-12') });
    expect(created).not.toHaveProperty('execution_model_version');
    expect(created).not.toHaveProperty('repeat_series_id');
    expect(h.data().todo_execution_records).toEqual([]);
    expect(h.message()).toBe('待办已创建');
    expect(await quickCreateTodo(h.ctx, { taskListId: 'L', name: '  ' })).toBeNull();
    expect(await quickCreateTodo(h.ctx, { taskListId: '', name: 'x' })).toBeNull();
    expect(await quickCreateTodo(h.ctx, { taskListId: 'L', name: 'first', groupId: 'new' })).toMatchObject({ sort_order: 0 });
  });

  test('a sub-todo takes the parent list and the next order among the active children', async () => {
    const h = harness({ todos: [todo('p', { task_list_id: 'L' }), todo('c1', { parent_id: 'p', sort_order: 2 }), todo('c2', { parent_id: 'p', sort_order: 9, status: 'deleted' })] });
    expect(await createSubTodo(h.ctx, 'p', ' 子项 ')).toMatchObject({
      parent_id: 'p', task_list_id: 'L', name: '子项', date_type: 'NO_DATE', due_date: null, repeat_type: 'NONE', reminders: '', sort_order: 3,
    });
    expect(await createSubTodo(h.ctx, 'missing', 'x')).toBeNull();
    expect(await createSubTodo(h.ctx, 'p', ' ')).toBeNull();
  });
});

describe('duplicateTodo', () => {
  test.each<[string | undefined, string]>([['跑步', '跑步 副本'], [undefined, '副本'], ['  ', '副本']])('%s gives %s', async (name, copy) => {
    const h = harness({ todos: [todo('t', { name })] });
    expect((await duplicateTodo(h.ctx, h.find('t')!))?.name).toBe(copy);
    expect(h.message()).toBe('待办已复制');
  });

  test('a series copy is its own series and takes only the active sub-todos, numbered from 0', async () => {
    const h = harness({
      todos: [
        series({ is_completed: true, completed_at: 5, sort_order: 4 }), todo('other', { sort_order: 10 }),
        todo('c1', { parent_id: 's', sort_order: 7, is_completed: true }), todo('c2', { parent_id: 's', status: 'deleted' }), todo('c3', { parent_id: 's', sort_order: 1 }),
      ],
    });
    const copy = await duplicateTodo(h.ctx, h.find('s')!);
    expect(copy).toMatchObject({ id: 'n1', repeat_series_id: 'n1', series_start_at: day('2025-03-12'), series_end_at: null, is_completed: false, completed_at: null, sort_order: 11 });
    const subs = (h.data().todos as Todo[]).filter((t) => t.parent_id === 'n1');
    expect(subs.map((t) => [t.name, t.sort_order, t.is_completed])).toEqual([['c1', 0, false], ['c3', 1, false]]);
    const plain = await duplicateTodo(h.ctx, h.find('other')!);
    expect(plain?.repeat_series_id).toBeNull();
  });
});

describe('toggleTodo', () => {
  test('a series todo completes its day, moves on and schedules the next day', async () => {
    const h = harness({ todos: [series()], records: [{ id: 'r12', todo_id: 's', scheduled_at: day('2025-03-12'), execution_status: 'scheduled', focus_session_id: 'F', status: 'active' }] });
    await toggleTodo(h.ctx, 's');
    expect(h.record('r12')).toMatchObject({ execution_status: 'completed', completed_at: NOW, focus_session_id: 'F' });
    expect(h.find('s')).toMatchObject({ due_date: day('2025-03-13'), is_completed: false, updated_at: NOW });
    expect(h.record(todoExecutionStableId('s', day('2025-03-13')))).toMatchObject({ execution_status: 'scheduled', sub_todo_snapshot: '[]', focus_session_id: null });
    expect(h.message()).toBe('本期待办已完成');
    expect(h.ctx.offerUndo).toHaveBeenCalledWith(expect.anything(), '本期待办已完成');
  });

  test('the next day keeps the record it has: a cancelled day stays cancelled and the series passes it, a planned one keeps its id', async () => {
    const cancelled = { id: 'other-zone-13', todo_id: 's', scheduled_at: day('2025-03-13'), execution_status: 'cancelled', status: 'active' };
    const h = harness({ todos: [series()], records: [cancelled] });
    await toggleTodo(h.ctx, 's');
    expect(h.record('other-zone-13')).toEqual(cancelled);
    expect(h.record(todoExecutionStableId('s', day('2025-03-13')))).toBeUndefined();
    expect(h.find('s')?.due_date).toBe(day('2025-03-14'));
    expect(h.record(todoExecutionStableId('s', day('2025-03-14')))?.execution_status).toBe('scheduled');
    const planned = { id: 'other-zone-13', todo_id: 's', scheduled_at: day('2025-03-13'), execution_status: 'scheduled', status: 'active', created_at: 3 };
    const k = harness({ todos: [series()], records: [planned] });
    await toggleTodo(k.ctx, 's');
    expect(k.record('other-zone-13')).toMatchObject({ execution_status: 'scheduled', created_at: 3, updated_at: NOW });
    expect(k.record(todoExecutionStableId('s', day('2025-03-13')))).toBeUndefined();
  });

  test('a series at its last day completes the todo itself; reopening opens it on the same day', async () => {
    const h = harness({ todos: [series({ repeat_end_date: day('2025-03-12') })] });
    await toggleTodo(h.ctx, 's');
    expect(h.find('s')).toMatchObject({ is_completed: true, completed_at: NOW, due_date: day('2025-03-12') });
    const id = todoExecutionStableId('s', day('2025-03-12'));
    expect(h.record(id)?.execution_status).toBe('completed');
    await toggleTodo(h.ctx, 's');
    expect(h.find('s')).toMatchObject({ is_completed: false, completed_at: null, due_date: day('2025-03-12') });
    expect(h.record(id)).toMatchObject({ execution_status: 'scheduled', completed_at: null });
    expect(h.message()).toBe('待办已恢复');
    expect(h.ctx.offerUndo).toHaveBeenCalledTimes(1);
  });

  test('a legacy repeating todo flips and adds the next copy once; reopening leaves the copy', async () => {
    const h = harness({ todos: [legacy({ sort_order: 3 }), todo('sub', { parent_id: 'g' })] });
    await toggleTodo(h.ctx, 'g');
    expect(h.find('g')).toMatchObject({ is_completed: true, completed_at: NOW });
    const copies = () => (h.data().todos as Todo[]).filter((t) => t.id !== 'g' && t.name === '背单词');
    expect(copies()).toEqual([expect.objectContaining({ id: 'n1', due_date: day('2025-03-13'), is_completed: false, created_at: NOW })]);
    expect((h.data().todos as Todo[]).filter((t) => t.parent_id === 'n1')).toEqual([]);
    expect(h.message()).toBe('本期待办已完成');
    await toggleTodo(h.ctx, 'g');
    expect(h.find('g')).toMatchObject({ is_completed: false, completed_at: null });
    expect(h.message()).toBe('待办已恢复');
    await toggleTodo(h.ctx, 'g');
    expect(copies()).toHaveLength(1);
  });

  test('any other todo flips through the one-todo upload', async () => {
    const h = harness({ todos: [todo('p')] });
    await toggleTodo(h.ctx, 'p');
    expect(h.find('p')).toMatchObject({ is_completed: true, completed_at: NOW });
    expect(h.uploaded.map(([m]) => m)).toEqual(['updateTodo']);
    expect(h.message()).toBe('待办已完成');
    await toggleTodo(h.ctx, 'p');
    expect(h.find('p')).toMatchObject({ is_completed: false, completed_at: null });
  });

  test.each<[string, Partial<Todo>]>([
    ['its updated_at', { updated_at: 99 }],
    ['its completion', { is_completed: true }],
    ['its status', { status: 'deleted' }],
  ])('does nothing when %s changed while the dialog was open', async (_name, change) => {
    const h = harness({
      todos: [legacy()],
      beforeAnswer: ({ set }) => set((d) => ({ ...d, todos: (d.todos as Todo[]).map((t) => ({ ...t, ...change })) })),
    });
    await toggleTodo(h.ctx, 'g');
    expect(h.data().todos).toHaveLength(1);
    expect(h.uploaded).toEqual([]);
  });

  test('a cancelled dialog, a missing or inactive todo do nothing', async () => {
    const h = harness({ todos: [legacy(), todo('gone', { status: 'deleted' }), todo('ab', { status: 'ABANDONED' })], choice: () => null });
    for (const id of ['g', 'gone', 'ab', 'missing']) await toggleTodo(h.ctx, id);
    expect(h.uploaded).toEqual([]);
    expect(h.find('g')?.is_completed).toBe(false);
  });

  test('a linked live event is recorded: at once in QUICK mode, through the editor in FORM mode', async () => {
    const events = [{ id: 'E', status: 'normal' }, { id: 'A', status: 'archived' }] as SyncRow[];
    const quick = todo('q', { linked_event_id: 'E', extra_info: '{"linkedEventRecordMode":"QUICK","linkedEventRecordPrefill":{"p1":"3"}}' });
    const h = harness({ todos: [quick, todo('f', { linked_event_id: 'E' }), todo('dead', { linked_event_id: 'A' })], events });
    await toggleTodo(h.ctx, 'q');
    expect(h.data().event_records).toEqual([
      { id: 'n1', event_id: 'E', start_timestamp: NOW, end_timestamp: null, property_values: '{"p1":"3"}', status: 'active', created_at: NOW, updated_at: NOW },
    ]);
    expect(h.uploaded[0]).toEqual(['uploadSync', { event_records: h.data().event_records }]);
    await toggleTodo(h.ctx, 'f');
    expect(h.ctx.openRecordEditor).toHaveBeenCalledWith('E');
    expect(h.ctx.showMainWindow).not.toHaveBeenCalled();
    await toggleTodo(h.ctx, 'dead');
    await toggleTodo(h.ctx, 'q');
    expect(h.data().event_records).toHaveLength(1);
    expect(h.ctx.openRecordEditor).toHaveBeenCalledTimes(1);
  });

  test('from the tray, a todo whose event record needs the editor brings the main window forward first', async () => {
    const h = harness({ todos: [todo('f', { linked_event_id: 'E' })], events: [{ id: 'E', status: 'normal' }] as SyncRow[] });
    await toggleTodo(h.ctx, 'f', { fromTray: true });
    expect(h.ctx.openRecordEditor).toHaveBeenCalledWith('E');
    expect(h.ctx.showMainWindow.mock.invocationCallOrder[0]).toBeLessThan(h.ctx.openRecordEditor.mock.invocationCallOrder[0]);
  });

  test('from the tray, a toggle that has to ask brings the main window forward first', async () => {
    const late = legacy({ due_date: day('2025-03-10') });
    const h = harness({ todos: [late, todo('p')] });
    await toggleTodo(h.ctx, 'p', { fromTray: true });
    expect(h.ctx.showMainWindow).not.toHaveBeenCalled();
    await toggleTodo(h.ctx, 'g', { fromTray: true });
    expect(h.ctx.showMainWindow).toHaveBeenCalledTimes(1);
    expect(h.ctx.showMainWindow.mock.invocationCallOrder[0]).toBeLessThan(h.ctx.chooseRepeatPolicy.mock.invocationCallOrder.at(-1)!);
  });

  test('a remembered "today" answers only where the choice would be asked', async () => {
    const controller = new TodoDialogController();
    const remembered = '{"todoRepeatExecutionPreferences":{"nextDatePolicy":"today"}}';
    const onTime = legacy({ extra_info: remembered });
    const late = legacy({ due_date: day('2025-03-10'), extra_info: remembered });
    await expect(controller.chooseRepeatPolicy(onTime, NOW)).resolves.toMatchObject({ policy: 'original' });
    await expect(controller.chooseRepeatPolicy(late, NOW)).resolves.toMatchObject({ policy: 'today' });
  });
});

describe('deleteTodo', () => {
  test('a todo goes to the trash with its sub-todos that are not deleted yet', async () => {
    const h = harness({ todos: [todo('t'), todo('c1', { parent_id: 't' }), todo('c2', { parent_id: 't', status: 'deleted', updated_at: 7 })] });
    await deleteTodo(h.ctx, h.find('t')!);
    expect(['t', 'c1', 'c2'].map((id) => [h.find(id)?.status, h.find(id)?.updated_at])).toEqual([['deleted', NOW], ['deleted', NOW], ['deleted', 7]]);
    expect(h.message()).toBe('待办已删除');
  });

  test('a history row deletes its execution record; a failure says saved locally without a cause', async () => {
    const h = harness({ todos: [series()], records: [{ id: 'r1', todo_id: 's', status: 'active' }], uploadError: new Error('断网') });
    await deleteTodo(h.ctx, { id: 'execution:r1' });
    expect(h.record('r1')).toMatchObject({ status: 'deleted', updated_at: NOW });
    expect(h.find('s')?.status).toBe('active');
    expect(h.message()).toBe('已保存本地，稍后同步');
    expect(h.ctx.queueRows).toHaveBeenCalledWith({ todo_execution_records: [h.record('r1')] });
  });
});

describe('reorders', () => {
  test('todos of the list take the group and their position; a failure says the order was saved locally', async () => {
    const h = harness({ todos: [todo('a', { group_id: 'X' }), todo('b'), todo('m', { task_list_id: 'M' })], uploadError: new Error('超时') });
    await reorderTodos(h.ctx, { taskListId: 'L', groupId: 'G', todoIds: ['b', 'm', 'a'] });
    expect(['a', 'b', 'm'].map((id) => [h.find(id)?.group_id, h.find(id)?.sort_order])).toEqual([['G', 2], ['G', 0], [undefined, undefined]]);
    expect(h.message()).toBe('排序已保存本地，稍后同步：超时');
  });

  test('groups of the list take their position; a success says nothing', async () => {
    const groups = [{ id: 'g1', task_list_id: 'L', sort_order: 0 }, { id: 'g2', task_list_id: 'L', sort_order: 1 }, { id: 'g3', task_list_id: 'M' }] as SyncRow[];
    const h = harness({ groups });
    await reorderTodoGroups(h.ctx, 'L', ['g2', 'g1', 'g3']);
    expect((h.data().todo_groups as SyncRow[]).map((g) => [g.id, g.sort_order])).toEqual([['g1', 1], ['g2', 0], ['g3', undefined]]);
    expect(h.ctx.setMessage).not.toHaveBeenCalled();
  });
});
