import { describe, expect, test, vi } from 'vitest';
import { createEmptySyncData, type SyncData } from '../core/sync_data';
import { normalizeTodoDate, todoDateTimestamp } from './todo_days';
import type { Todo, TodoExecutionRecord } from './todo_model';
import { abandonTodo, updateTodo, type TodoActionContext } from './todo_actions';
import { toggleTodo } from './todo_writers';
import type { TodoRepeatDateChoice } from './todo_execution';
import type { TodoSeriesEditScope } from './todo_series_edit';

const day = (key: string) => todoDateTimestamp(key) as number;
const NOW = day('2025-03-12') + 10 * 3_600_000;

const master: Todo = {
  id: 'm', task_list_id: 'L', name: '跑步', repeat_type: 'DAILY', schedule_mode: 'DATE', execution_model_version: 2,
  repeat_series_id: 'm', due_date: day('2025-03-12'), status: 'active', is_completed: false, updated_at: 1,
};
const plain: Todo = { id: 'p', task_list_id: 'L', name: '买菜', repeat_type: 'NONE', status: 'active', is_completed: false, updated_at: 1 };
const scheduled: TodoExecutionRecord = { id: 'r12', todo_id: 'm', scheduled_at: day('2025-03-12'), execution_status: 'scheduled', status: 'active', sub_todo_snapshot: '[]' };

function harness(options: {
  todos?: Todo[];
  records?: TodoExecutionRecord[];
  listStatus?: string;
  choice?: TodoRepeatDateChoice | null;
  scope?: TodoSeriesEditScope | null;
  uploadError?: Error;
  duringQuestion?: (h: { data: SyncData; set(data: SyncData): void }) => void;
} = {}) {
  let data: SyncData = {
    ...createEmptySyncData(),
    task_lists: [{ id: 'L', type: 'TODO', status: options.listStatus ?? 'active' }],
    todos: options.todos ?? [master, plain],
    todo_execution_records: options.records ?? [scheduled],
  };
  const set = (next: SyncData) => { data = next; };
  const asked = () => options.duringQuestion?.({ data, set });
  let n = 0;
  const ctx = {
    token: () => 'tok',
    accountEpoch: () => 1,
    data: () => data,
    setData: (update: (d: SyncData) => SyncData) => { data = update(data); },
    uploadSync: vi.fn(async () => { if (options.uploadError) throw options.uploadError; }),
    updateTodo: vi.fn(async () => { if (options.uploadError) throw options.uploadError; }),
    queueRows: vi.fn(async () => {}),
    setMessage: vi.fn(),
    chooseRepeatPolicy: vi.fn(async (_t: Todo, actionAt: number) => {
      asked();
      return options.choice === undefined ? { policy: 'original' as const, remember: false, actionAt } : options.choice;
    }),
    chooseSeriesEditScope: vi.fn(async () => { asked(); return options.scope === undefined ? 'all' : options.scope; }),
    offerUndo: vi.fn(),
    now: () => NOW,
    uuid: () => `new-${(n += 1)}`,
  } satisfies TodoActionContext;
  const todo = (id: string) => (data.todos as Todo[]).find((t) => t.id === id) as Todo;
  const record = (id: string) => (data.todo_execution_records as TodoExecutionRecord[]).find((r) => r.id === id);
  return { ctx, todo, record, data: () => data };
}

describe('abandoning', () => {
  test('a series occurrence: the state changes, the rows go up, undo is offered', async () => {
    const h = harness();
    const before = h.data();
    await abandonTodo(h.ctx, master);
    expect(normalizeTodoDate(h.todo('m').due_date)).toBe('2025-03-13');
    expect(h.record('r12')).toMatchObject({ execution_status: 'abandoned' });
    expect(h.ctx.uploadSync).toHaveBeenCalledWith('tok', {
      todos: [expect.objectContaining({ id: 'm' })],
      todo_execution_records: [expect.objectContaining({ id: 'r12', execution_status: 'abandoned' })],
    });
    expect(h.ctx.setMessage).toHaveBeenLastCalledWith('本期待办已放弃');
    expect(h.ctx.offerUndo).toHaveBeenCalledWith(before, '本期待办已放弃');
  });

  test('a remembered answer is written with the change', async () => {
    const h = harness({ choice: { policy: 'today', remember: true, actionAt: NOW } });
    await abandonTodo(h.ctx, master);
    expect(JSON.parse(h.todo('m').extra_info as string)).toEqual({ todoRepeatExecutionPreferences: { nextDatePolicy: 'today' } });
  });

  test('a failed upload keeps the change and queues the rows', async () => {
    const h = harness({ uploadError: new Error('网络错误') });
    await abandonTodo(h.ctx, plain);
    expect(h.todo('p').status).toBe('ABANDONED');
    expect(h.ctx.queueRows).toHaveBeenCalledWith({ todos: [expect.objectContaining({ id: 'p' })], todo_execution_records: [] });
    expect(h.ctx.setMessage).toHaveBeenLastCalledWith('已保存本地，稍后同步：网络错误');
    expect(h.ctx.offerUndo).toHaveBeenCalledWith(expect.anything(), '已保存本地，稍后同步：网络错误');
  });

  test.each([
    ['a history row', { ...master, id: 'execution:r12' }, {}],
    ['a completed todo', { ...plain, is_completed: true }, { todos: [{ ...plain, is_completed: true }] }],
    ['a sub-todo', { ...plain, parent_id: 'm' }, { todos: [{ ...plain, parent_id: 'm' }] }],
    ['an abandoned todo', { ...plain, status: 'ABANDONED' }, { todos: [{ ...plain, status: 'ABANDONED' }] }],
    ['a cancelled question', plain, { choice: null }],
    ['a todo changed while asking', plain, {
      duringQuestion: (x: { data: SyncData; set(d: SyncData): void }) => x.set({ ...x.data, todos: [{ ...plain, updated_at: 2 }] }),
    }],
  ])('nothing for %s', async (_name, todo, options) => {
    const h = harness(options as Parameters<typeof harness>[0]);
    const before = h.data();
    await abandonTodo(h.ctx, todo as Todo);
    expect(h.ctx.uploadSync).not.toHaveBeenCalled();
    expect(h.data().todos).toEqual(options && 'duringQuestion' in options ? [{ ...plain, updated_at: 2 }] : before.todos);
  });
});

describe('editing', () => {
  test('an open series todo is edited by scope and the target id returned', async () => {
    const h = harness({ scope: 'onlyThis' });
    const target = await updateTodo(h.ctx, { ...master, name: '跑步5公里', occurrence_scheduled_at: day('2025-03-12') });
    expect(target).toBe('new-1');
    expect(h.ctx.chooseSeriesEditScope).toHaveBeenCalledWith(expect.objectContaining({ id: 'm', occurrence_scheduled_at: day('2025-03-12') }));
    expect(h.todo('new-1')).toMatchObject({ name: '跑步5公里', repeat_type: 'NONE' });
    expect(normalizeTodoDate(h.todo('m').due_date)).toBe('2025-03-13');
    expect(h.record('r12')).toMatchObject({ execution_status: 'cancelled' });
    expect(h.ctx.uploadSync).toHaveBeenCalledTimes(1);
  });

  test('a series todo changed while asking is not overwritten', async () => {
    const h = harness({
      duringQuestion: (x) => x.set({ ...x.data, todos: [{ ...master, updated_at: 2, name: '别处改过' }] }),
    });
    expect(await updateTodo(h.ctx, { ...master, name: '新名' })).toBeNull();
    expect(h.ctx.setMessage).toHaveBeenLastCalledWith('待办已发生变化，请重新编辑');
    expect(h.todo('m').name).toBe('别处改过');
  });

  test('a cancelled scope changes nothing', async () => {
    const h = harness({ scope: null });
    expect(await updateTodo(h.ctx, { ...master, name: '新名' })).toBeNull();
    expect(h.todo('m').name).toBe('跑步');
  });

  test('other todos are stored as edited, without the occurrence day', async () => {
    const h = harness();
    expect(await updateTodo(h.ctx, { ...plain, name: '买水果', occurrence_scheduled_at: 5 })).toBe('p');
    expect(h.ctx.chooseSeriesEditScope).not.toHaveBeenCalled();
    expect(h.todo('p')).toEqual({ ...plain, name: '买水果', updated_at: NOW });
    expect(h.ctx.updateTodo).toHaveBeenCalledWith('tok', { todos: [{ ...plain, name: '买水果', updated_at: NOW }] });
  });

  test('history rows and todos of a deleted list are refused', async () => {
    const h = harness();
    expect(await updateTodo(h.ctx, { ...master, id: 'execution:r12' })).toBeNull();
    expect(h.ctx.setMessage).toHaveBeenLastCalledWith('历史执行记录不可修改当前重复待办');
    const gone = harness({ listStatus: 'deleted' });
    expect(await updateTodo(gone.ctx, { ...plain, name: 'x' })).toBeNull();
    expect(gone.ctx.updateTodo).not.toHaveBeenCalled();
  });
});

describe('a day edited with "仅本次" when the series reaches it', () => {
  const run: Todo = { ...master, name: '晨跑' };
  test.each<[string, (h: ReturnType<typeof harness>) => Promise<void>]>([
    ['completed', (h) => toggleTodo(h.ctx, 'm')],
    ['abandoned', (h) => abandonTodo(h.ctx, h.todo('m'))],
  ])('the day before is %s: the series passes the edited day, which shows only its one-off copy', async (_name, finish) => {
    const h = harness({ todos: [run], scope: 'onlyThis' });
    const copy = await updateTodo(h.ctx, { ...run, name: '晨跑（改到公园）', due_date: day('2025-03-13'), occurrence_scheduled_at: day('2025-03-13') });
    expect(h.todo(copy!)).toMatchObject({ name: '晨跑（改到公园）', repeat_type: 'NONE' });
    await finish(h);
    const openOn13 = (h.data().todos as Todo[]).filter(
      (t) => t.status === 'active' && t.is_completed !== true && normalizeTodoDate(t.due_date) === '2025-03-13',
    );
    expect(openOn13.map((t) => t.name)).toEqual(['晨跑（改到公园）']);
    expect(normalizeTodoDate(h.todo('m').due_date)).toBe('2025-03-14');
  });
});
