// The plan check-in and completion-record actions. Each takes its dependencies (the current
// data, the tracked setter, the goal upload, the outbox queue and the message bar) so that the
// state store can bind them in its common action shape: change the state at once, upload the
// changed rows, queue them locally on failure and say what happened.
import { uuid as makeUuid } from '../core/model_ids';
import { isDeletedEntityStatus } from '../core/model_status';
import { dateKey } from '../core/time';
import type { CollectionKey, SyncData, SyncRow } from '../core/sync_data';
import { queueAfterUploadFailure } from '../core/upload_failure';
import { allowsDecimalCompletion, planRecordType, type PlanLike, type RecordLike } from './plan_model';

export interface GoalActionDeps {
  token: () => string | null | undefined;
  getData: () => SyncData;
  /** The state store's tracked setter. */
  setData: (update: (data: SyncData) => SyncData) => void;
  uploadGoalData: (token: string, rows: Partial<SyncData>) => Promise<unknown>;
  queueLocalMutation: (collection: CollectionKey, row: SyncRow) => Promise<unknown>;
  showMessage: (text: string) => void;
  now?: () => number;
  uuid?: () => string;
}

const num = (value: unknown) => {
  const n = Number(value);
  return Number.isFinite(n) ? n : 0;
};

/** The plan's two counts recomputed from its records that are not deleted. */
export function withPlanCompletionCounts<T extends PlanLike>(plan: T, records: readonly RecordLike[], nowMs: number): T {
  const today = dateKey(nowMs);
  let todayCount = 0;
  let total = 0;
  for (const r of records) {
    if (String(r.plan_id ?? '') !== String(plan.id ?? '') || isDeletedEntityStatus(r.status)) continue;
    const amount = num(r.completed_amount);
    total += amount;
    if (String(r.date ?? '').slice(0, 10) === today) todayCount += amount;
  }
  return { ...plan, today_completed_count: todayCount, total_completed_count: total, updated_at: nowMs };
}

const rowsOf = (data: SyncData, key: CollectionKey) => (Array.isArray(data[key]) ? (data[key] as SyncRow[]) : []);

function upsert(rows: SyncRow[], row: SyncRow): SyncRow[] {
  const index = rows.findIndex((r) => String(r.id) === String(row.id));
  if (index < 0) return [row, ...rows];
  const copy = [...rows];
  copy[index] = row;
  return copy;
}

async function applyAndUpload(deps: GoalActionDeps, token: string, plan: SyncRow | null, record: SyncRow, success: string) {
  deps.setData((data) => ({
    ...data,
    ...(plan ? { plans: upsert(rowsOf(data, 'plans'), plan) } : {}),
    plan_completion_records: upsert(rowsOf(data, 'plan_completion_records'), record),
  }));
  try {
    await deps.uploadGoalData(token, { ...(plan ? { plans: [plan] } : {}), plan_completion_records: [record] });
    deps.showMessage(success);
  } catch (error) {
    const report = await queueAfterUploadFailure(async () => {
      if (plan) await deps.queueLocalMutation('plans', plan);
      await deps.queueLocalMutation('plan_completion_records', record);
    }, error);
    deps.showMessage(report.message);
  }
}

function storedPlan(deps: GoalActionDeps, id: unknown): SyncRow | undefined {
  return rowsOf(deps.getData(), 'plans').find((p) => String(p.id) === String(id ?? ''));
}

export async function checkInPlan(deps: GoalActionDeps, plan: PlanLike, amount: number, focusSessionId?: string | null): Promise<void> {
  const token = deps.token();
  if (!token || typeof amount !== 'number' || !Number.isFinite(amount) || amount <= 0) return;
  const now = (deps.now ?? Date.now)();
  const base = (storedPlan(deps, plan.id) ?? plan) as SyncRow;
  const total = num(base.total_completed_count) + amount;
  const record: SyncRow = {
    id: (deps.uuid ?? makeUuid)(),
    plan_id: String(base.id),
    date: dateKey(now),
    completed_amount: amount,
    total_amount_at_time: total,
    target_amount: num(base.target_amount),
    record_type: planRecordType(base),
    note: '',
    focus_session_id: focusSessionId || null,
    event_record_id: null,
    status: 'active',
    created_at: now,
    updated_at: now,
  };
  // The day's count is what today's records hold, not a count left from an earlier day.
  const todaySoFar = rowsOf(deps.getData(), 'plan_completion_records')
    .filter((r) => String(r.plan_id ?? '') === String(base.id) && !isDeletedEntityStatus(r.status) && String(r.date ?? '').slice(0, 10) === record.date)
    .reduce((sum, r) => sum + num(r.completed_amount), 0);
  const updated: SyncRow = { ...base, today_completed_count: todaySoFar + amount, total_completed_count: total, updated_at: now };
  await applyAndUpload(deps, token, updated, record, '记录成功');
}

export async function updatePlanCompletionRecord(
  deps: GoalActionDeps,
  record: RecordLike,
  amount: number,
  time: number,
  focusSessionId?: string | null,
): Promise<void> {
  const token = deps.token();
  const plan = storedPlan(deps, record.plan_id);
  if (!token || !plan) return;
  const rounded = allowsDecimalCompletion(plan) ? Math.round(num(amount) * 10) / 10 : Math.round(num(amount));
  if (!(rounded > 0)) return;
  const now = (deps.now ?? Date.now)();
  const edited: SyncRow = {
    ...(record as SyncRow),
    completed_amount: rounded,
    date: dateKey(time),
    focus_session_id: focusSessionId === undefined ? (record.focus_session_id ?? null) : focusSessionId || null,
    updated_at: now,
  };
  const records = upsert(rowsOf(deps.getData(), 'plan_completion_records'), edited);
  const counted = withPlanCompletionCounts(plan, records, now);
  await applyAndUpload(deps, token, counted, { ...edited, total_amount_at_time: counted.total_completed_count }, '记录已更新');
}

export async function deletePlanCompletionRecord(deps: GoalActionDeps, record: RecordLike): Promise<void> {
  const token = deps.token();
  if (!token) return;
  const now = (deps.now ?? Date.now)();
  const deleted: SyncRow = { ...(record as SyncRow), status: 'deleted', updated_at: now };
  const plan = storedPlan(deps, record.plan_id);
  const records = upsert(rowsOf(deps.getData(), 'plan_completion_records'), deleted);
  // A record whose plan is gone is still deleted, alone.
  const counted = plan ? withPlanCompletionCounts(plan, records, now) : null;
  await applyAndUpload(deps, token, counted, deleted, '记录已删除');
}
