import { describe, expect, it } from 'vitest';
import type { SyncData, SyncRow } from '../core/sync_data';
import { checkInPlan, deletePlanCompletionRecord, updatePlanCompletionRecord, withPlanCompletionCounts, type GoalActionDeps } from './plan_actions';

const NOW = new Date(2025, 2, 5, 9, 30).getTime();

function harness(data: Partial<SyncData>, options: { token?: string | null; fail?: string; queueFails?: boolean } = {}) {
  let state = { plans: [], plan_completion_records: [], ...data } as SyncData;
  const uploads: Array<Partial<SyncData>> = [];
  const queued: Array<[string, SyncRow]> = [];
  const messages: string[] = [];
  const deps: GoalActionDeps = {
    token: () => (options.token === undefined ? 'tok' : options.token),
    getData: () => state,
    setData: (update) => {
      state = update(state);
    },
    uploadGoalData: async (_token, rows) => {
      uploads.push(rows);
      if (options.fail !== undefined) throw new Error(options.fail);
    },
    queueLocalMutation: async (collection, row) => {
      if (options.queueFails) throw new Error('disk full');
      queued.push([collection, row]);
    },
    showMessage: (text) => messages.push(text),
    now: () => NOW,
    uuid: () => 'new-record',
  };
  return { deps, state: () => state, uploads, queued, messages };
}

const plan = { id: 'p1', record_type: 'QUANTIFIED', target_amount: 5, today_completed_count: 2, total_completed_count: 10, extra_info: '{}', updated_at: 1 };
const records = [
  { id: 'r1', plan_id: 'p1', date: '2025-03-05', completed_amount: 2, status: 'active' },
  { id: 'r2', plan_id: 'p1', date: '2025-03-01', completed_amount: 8, status: 'active' },
  { id: 'r3', plan_id: 'p1', date: '2025-03-05', completed_amount: 50, status: 'deleted' },
  { id: 'r4', plan_id: 'other', date: '2025-03-05', completed_amount: 7, status: 'active' },
];

describe('plan counts', () => {
  it('sums the live records of the plan, today by day key', () => {
    expect(withPlanCompletionCounts(plan, records, NOW)).toMatchObject({ today_completed_count: 2, total_completed_count: 10, updated_at: NOW });
  });
});

describe('check-in', () => {
  it('writes a record, grows both counts and uploads the two rows', async () => {
    // Today's live records hold 2: the day's count grows from there.
    const h = harness({ plans: [plan], plan_completion_records: records });
    await checkInPlan(h.deps, plan, 3, 'focus-1');
    const record = {
      id: 'new-record', plan_id: 'p1', date: '2025-03-05', completed_amount: 3, total_amount_at_time: 13, target_amount: 5,
      record_type: 'QUANTIFIED', note: '', focus_session_id: 'focus-1', event_record_id: null, status: 'active', created_at: NOW, updated_at: NOW,
    };
    expect(h.state().plan_completion_records).toEqual([record, ...records]);
    expect(h.state().plans).toEqual([{ ...plan, today_completed_count: 5, total_completed_count: 13, updated_at: NOW }]);
    expect(h.uploads).toEqual([{ plans: [h.state().plans && (h.state().plans as SyncRow[])[0]], plan_completion_records: [record] }]);
    expect(h.messages).toEqual(['记录成功']);
  });

  // The stored day count says 6, but only today's records count: another device's check-in today,
  // or none at all, whatever the row's own last change.
  const YESTERDAY = new Date(2025, 2, 4, 22).getTime();
  it.each([
    ['stored yesterday, today holds 2', YESTERDAY, records, 5],
    ['stored yesterday, nothing today', YESTERDAY, [records[1]], 3],
    ['stored today, today holds 2', NOW - 60_000, records, 5],
  ])('the day count after checking in 3, %s', async (_case, updatedAt, rows, today) => {
    const stale = { ...plan, today_completed_count: 6, updated_at: updatedAt };
    const h = harness({ plans: [stale], plan_completion_records: rows });
    await checkInPlan(h.deps, stale, 3);
    expect((h.state().plans as SyncRow[])[0]).toMatchObject({ today_completed_count: today, total_completed_count: 13 });
  });

  it.each([[0], [-1], [Number.NaN], [Number.POSITIVE_INFINITY]])('ignores the amount %d', async (amount) => {
    const h = harness({ plans: [plan] });
    await checkInPlan(h.deps, plan, amount);
    expect(h.uploads).toEqual([]);
    expect(h.state().plans).toEqual([plan]);
  });

  it('does nothing without a sign-in', async () => {
    const h = harness({ plans: [plan] }, { token: null });
    await checkInPlan(h.deps, plan, 1);
    expect(h.state().plan_completion_records).toEqual([]);
  });

  it('keeps the change and queues both rows when the upload fails', async () => {
    const h = harness({ plans: [plan] }, { fail: '网络错误' });
    await checkInPlan(h.deps, { ...plan, record_type: undefined }, 1);
    expect((h.state().plans as SyncRow[])[0].total_completed_count).toBe(11);
    expect(h.queued.map(([c, r]) => [c, r.id])).toEqual([['plans', 'p1'], ['plan_completion_records', 'new-record']]);
    expect(h.queued[1][1].record_type).toBe('QUANTIFIED');
    expect(h.messages).toEqual(['已保存本地，稍后同步：网络错误']);
  });

  it('does not claim a local save that failed', async () => {
    const h = harness({ plans: [plan] }, { fail: '', queueFails: true });
    await checkInPlan(h.deps, plan, 1);
    expect(h.messages).toEqual(['更改未能保存到本地：disk full']);
  });
});

describe('editing and deleting records', () => {
  it('rounds to whole amounts, moves the day and recomputes the counts', async () => {
    const h = harness({ plans: [plan], plan_completion_records: records });
    await updatePlanCompletionRecord(h.deps, records[1], 4.6, new Date(2025, 2, 5, 23, 59).getTime());
    const edited = (h.state().plan_completion_records as SyncRow[]).find((r) => r.id === 'r2');
    expect(edited).toMatchObject({ completed_amount: 5, date: '2025-03-05', total_amount_at_time: 7, focus_session_id: null, updated_at: NOW });
    expect((h.state().plans as SyncRow[])[0]).toMatchObject({ today_completed_count: 7, total_completed_count: 7 });
    expect(h.messages).toEqual(['记录已更新']);
  });

  it('keeps one decimal when the plan allows it and ignores amounts that round to 0', async () => {
    const decimal = { ...plan, extra_info: '{"allowDecimalCompletion":true}' };
    const h = harness({ plans: [decimal], plan_completion_records: records });
    await updatePlanCompletionRecord(h.deps, records[0], 0.04, NOW);
    expect(h.uploads).toEqual([]);
    await updatePlanCompletionRecord(h.deps, { ...records[0], focus_session_id: 'kept' }, 1.26, NOW);
    expect((h.state().plan_completion_records as SyncRow[])[0]).toMatchObject({ completed_amount: 1.3, focus_session_id: 'kept' });
    expect((h.state().plans as SyncRow[])[0]).toMatchObject({ total_completed_count: 9.3 });
  });

  it('deletes a record and takes it out of the counts', async () => {
    const h = harness({ plans: [plan], plan_completion_records: records });
    await deletePlanCompletionRecord(h.deps, records[0]);
    expect((h.state().plan_completion_records as SyncRow[])[0]).toMatchObject({ id: 'r1', status: 'deleted', updated_at: NOW });
    expect((h.state().plans as SyncRow[])[0]).toMatchObject({ today_completed_count: 0, total_completed_count: 8 });
    expect(h.uploads[0].plans).toHaveLength(1);
    expect(h.messages).toEqual(['记录已删除']);
  });
});
