import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { NOT_READY } from '../../core/app_store';
import { OUTBOX_CORRUPT } from '../../core/outbox';
import type { SyncRow } from '../../core/sync_data';
import { startKit as started, storeKit, USER } from './actions_kit';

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
