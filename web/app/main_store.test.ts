import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { startedKit } from './actions/actions_kit';
import { DEFAULT_EFFORT_ACCOUNT } from '../core/effort_account';
import { createEmptySyncData, rowsOf, type SyncRow } from '../core/sync_data';
import { fruitRewardsSync, mainActionsOptions } from './main_store';

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'Date'] });
  vi.setSystemTime(new Date(2026, 11, 17, 10));
});
afterEach(() => vi.useRealTimers());

const ready = () =>
  startedKit({ snapshot: { ...createEmptySyncData(), effort_account: { ...DEFAULT_EFFORT_ACCOUNT } }, actionsOptions: mainActionsOptions, fruit: fruitRewardsSync });

describe('the main window store', () => {
  it('a completed focus session also records its effort, uploaded with it; a manual one does not', async () => {
    const kit = await ready();
    const start = Date.now() - 1_500_000;
    await kit.actions.saveFocusSession({ id: 'f1', duration: 1500, start_time: start, end_time: Date.now() } as SyncRow, true);
    const effort = rowsOf(kit.store.state.data, 'effort_records');
    expect(effort).toHaveLength(1);
    expect(effort[0]).toMatchObject({ id: 'f1', event_type: 'focus_completed', duration_seconds: 1500 });
    // The page claims 5 points; the service settles the record and has the last word on them.
    expect(kit.store.state.ui.message).toBe('专注记录已保存，努力值 +5');
    expect(kit.service.row('effort_records', 'f1')).toBeDefined();

    await kit.actions.saveFocusSession({ id: 'f2', duration: 1500, is_manual_entry: true, start_time: start, end_time: Date.now() } as SyncRow, true);
    expect(rowsOf(kit.store.state.data, 'effort_records').map((r) => r.id)).toEqual(['f1']);
  });

  it('each sync run asks the service for the fruit collections and the craft catalogue', async () => {
    const kit = await ready();
    await kit.actions.syncNow('incremental');
    await kit.store.settled();
    expect(kit.service.requests.some((r) => r.includes('fruit') && r.includes('download'))).toBe(true);
    expect(kit.service.requests.some((r) => r.includes('craft'))).toBe(true);
  });
});
