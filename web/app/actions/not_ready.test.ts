import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { NOT_READY } from '../../core/app_store';
import { OUTBOX_CORRUPT } from '../../core/outbox';
import { createEmptySyncData, rowsOf, type SyncRow } from '../../core/sync_data';
import { formData as form, startKit as started, storeKit, USER } from './actions_kit';

const T0 = Date.UTC(2026, 11, 17, 2, 0, 0);
const todo = (id: string, name: string): SyncRow => ({
  id, name, task_list_id: 'L1', status: 'active', is_completed: false, created_at: T0, updated_at: T0,
});

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'Date'] });
  vi.setSystemTime(T0);
});
afterEach(() => {
  vi.useRealTimers();
});

describe('a store that could not load', () => {
  it('after a failed initial load stays not ready and actions say nothing was kept', async () => {
    const kit = storeKit();
    kit.host.files.set(USER, JSON.stringify({ version: 2, revision: 1, data: null, outbox: [{ broken: true }], cursors: {} }));
    const runSync = vi.spyOn(kit.store, 'runSync');
    await started(kit);
    expect(kit.store.ready).toBe(false);
    expect(kit.store.state.ui.message).toBe(OUTBOX_CORRUPT);
    expect(await kit.actions.saveEntities({ todos: [todo('t5', '新')] })).toBe(false);
    expect(kit.store.state.ui.message).toBe(`${NOT_READY}：${OUTBOX_CORRUPT}`);
    expect(kit.store.state.data.todos).toEqual([]);
    await vi.advanceTimersByTimeAsync(120_000);
    expect(runSync).not.toHaveBeenCalled();
  });
});

describe('an action taken while the store file is still being read', () => {
  type Kit = ReturnType<typeof storeKit>;
  const seed = {
    ...createEmptySyncData(),
    task_lists: [{ id: 'L1', name: '收件箱', type: 'TODO', sort_order: 0, status: 'active', created_at: T0, updated_at: T0 }],
    todos: [todo('t1', '旧')],
  };
  const cases: [string, (kit: Kit) => Promise<unknown>, string, string][] = [
    ['a quick add of a todo', (k) => k.actions.saveTodo(form({ name: '新待办', task_list_id: 'L1' }), {}), 'todos', '新待办'],
    ['a new list', (k) => k.actions.saveTaskList(form({ name: '新清单', type: 'todo' })), 'task_lists', '新清单'],
    ['a generic save', (k) => k.actions.saveEntities({ todos: [todo('t9', '新行')] }), 'todos', '新行'],
  ];

  it.each(cases)('%s waits for the load and keeps every stored row', async (_name, act, key, name) => {
    const kit = storeKit({ snapshot: seed });
    const read = kit.bridge.handlers.storage_load_state!;
    let release: () => void = () => undefined;
    const gate = new Promise<void>((resolve) => {
      release = resolve;
    });
    kit.bridge.handlers.storage_load_state = async (args) => {
      await gate;
      return read(args);
    };
    kit.store.start();
    const acted = act(kit);
    await vi.advanceTimersByTimeAsync(0);
    expect(rowsOf(kit.store.state.data, key as 'todos').some((r) => r.name === name)).toBe(false);
    release();
    await acted;
    await kit.store.settled();
    for (const data of [kit.store.state.data, kit.stored()!]) {
      expect(rowsOf(data, 'task_lists').map((r) => r.name)).toContain('收件箱');
      expect(rowsOf(data, 'todos').map((r) => r.name)).toContain('旧');
      expect(rowsOf(data, key as 'todos').map((r) => r.name)).toContain(name);
    }
  });

  it('one that is still waiting when the account signs out does nothing', async () => {
    const kit = storeKit({ snapshot: seed });
    let release: () => void = () => undefined;
    const read = kit.bridge.handlers.storage_load_state!;
    kit.bridge.handlers.storage_load_state = async (args) => {
      await new Promise<void>((resolve) => {
        release = resolve;
      });
      return read(args);
    };
    kit.store.start();
    const acted = kit.actions.saveEntities({ todos: [todo('t9', '新行')] });
    await vi.advanceTimersByTimeAsync(0);
    kit.store.logout();
    release();
    expect(await acted).toBe(false);
    expect(rowsOf(kit.stored()!, 'todos').map((r) => r.name)).toEqual(['旧']);
  });
});
