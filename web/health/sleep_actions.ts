// The sleep card's actions. Each takes its dependencies (token, current data, the tracked
// setter, the two upload methods, the outbox queue and the message bar) so that the state store
// binds them in its common action shape: change the state at once, upload exactly the changed
// rows, queue them locally on failure and say what happened. Nothing is rolled back.
import { cardSlotUpdates } from '../core/card_slots';
import { uuid as makeUuid } from '../core/model_ids';
import { isDeletedEntityStatus } from '../core/model_status';
import type { EntityPatch } from '../core/patch_stamp';
import type { CollectionKey, SyncData, SyncRow } from '../core/sync_data';
import { queueAfterUploadFailure } from '../core/upload_failure';
import { occurrenceKey, type SleepGoal, type SleepRecord, type SleepRecordType } from './sleep_model';
import { systemTimeZone } from './sleep_time';

type Upload = (token: string, rows: Partial<SyncData>) => Promise<unknown>;

export interface SleepActionDeps {
  token: () => string | null | undefined;
  getData: () => SyncData;
  /** The state store's tracked setter. */
  setData: (update: (data: SyncData) => SyncData) => void;
  uploadSync: Upload;
  uploadSleepData: Upload;
  queueLocalMutation: (collection: CollectionKey, row: SyncRow) => Promise<unknown>;
  showMessage: (text: string) => void;
  now?: () => number;
  uuid?: () => string;
  timeZone?: () => string;
}

export interface NewSleepRecord {
  goalId: string;
  cycleDate: string;
  recordType: SleepRecordType;
  recordTime: number;
  source: string;
}

const rowsOf = (data: SyncData, key: CollectionKey) => (Array.isArray(data[key]) ? (data[key] as SyncRow[]) : []);

function upsertAll(data: SyncData, patch: EntityPatch): SyncData {
  const next: SyncData = { ...data };
  for (const [key, rows] of Object.entries(patch) as [CollectionKey, SyncRow[]][]) {
    let current = rowsOf(next, key);
    for (const row of rows) {
      const index = current.findIndex((r) => String(r.id) === String(row.id));
      current = index < 0 ? [row, ...current] : current.map((r, i) => (i === index ? row : r));
    }
    next[key] = current;
  }
  return next;
}

async function applyAndUpload(deps: SleepActionDeps, token: string, patch: EntityPatch, upload: Upload, success: string): Promise<void> {
  deps.setData((data) => upsertAll(data, patch));
  try {
    await upload(token, patch);
    deps.showMessage(success);
  } catch (error) {
    const report = await queueAfterUploadFailure(async () => {
      for (const [key, rows] of Object.entries(patch) as [CollectionKey, SyncRow[]][]) {
        for (const row of rows) await deps.queueLocalMutation(key, row);
      }
    }, error);
    deps.showMessage(report.message);
  }
}

const clock = (deps: SleepActionDeps) => (deps.now ?? Date.now)();

export async function saveSleepGoal(deps: SleepActionDeps, goal: SleepGoal): Promise<void> {
  const token = deps.token();
  if (!token) return;
  const now = clock(deps);
  const row = { ...goal, card_title: String(goal.card_title ?? '').trim(), updated_at: now } as SyncRow;
  const slots = cardSlotUpdates(rowsOf(deps.getData(), 'task_items'), 'SLEEP_CHECK_IN', row, now);
  await applyAndUpload(deps, token, { sleep_goals: [row], ...(slots.length ? { task_items: slots } : {}) }, deps.uploadSync, '起床睡觉卡片已保存');
}

export async function deleteSleepGoal(deps: SleepActionDeps, goal: SleepGoal): Promise<void> {
  const token = deps.token();
  if (!token) return;
  const now = clock(deps);
  const data = deps.getData();
  const gone = (row: SyncRow): SyncRow => ({ ...row, status: 'deleted', updated_at: now });
  const owned = (key: CollectionKey) =>
    rowsOf(data, key).filter((r) => String(r.sleep_goal_id) === String(goal.id) && !isDeletedEntityStatus(r.status)).map(gone);
  const row = gone(goal as SyncRow);
  const slots = cardSlotUpdates(rowsOf(data, 'task_items'), 'SLEEP_CHECK_IN', row, now);
  const patch: EntityPatch = { sleep_goals: [row], sleep_records: owned('sleep_records'), sleep_naps: owned('sleep_naps') };
  if (slots.length) patch.task_items = slots;
  await applyAndUpload(deps, token, patch, deps.uploadSync, '起床睡觉卡片已删除');
}

export async function addSleepRecord(deps: SleepActionDeps, input: NewSleepRecord): Promise<void> {
  const token = deps.token();
  if (!token) return;
  const key = occurrenceKey(input.goalId, input.cycleDate, input.recordType);
  const same = (rowsOf(deps.getData(), 'sleep_records') as SleepRecord[]).filter((r) => r.occurrence_key === key);
  if (same.some((r) => r.status === 'active')) {
    deps.showMessage(input.recordType === 'WAKE' ? '本次起床已打卡' : '本次睡觉已打卡');
    return;
  }
  const now = clock(deps);
  const reused = same.find((r) => r.status === 'deleted');
  const record: SleepRecord = {
    id: reused?.id ?? (deps.uuid ?? makeUuid)(),
    sleep_goal_id: input.goalId,
    occurrence_key: key,
    cycle_date: input.cycleDate,
    record_type: input.recordType,
    record_time: input.recordTime,
    timezone_id: (deps.timeZone ?? systemTimeZone)(),
    source: input.source,
    status: 'active',
    created_at: reused?.created_at ?? now,
    updated_at: now,
  };
  const success = input.source === 'MANUAL' ? '补记成功' : input.recordType === 'WAKE' ? '起床打卡成功' : '睡觉打卡成功';
  await applyAndUpload(deps, token, { sleep_records: [record as SyncRow] }, deps.uploadSleepData, success);
}

export async function deleteSleepRecord(deps: SleepActionDeps, record: SleepRecord): Promise<void> {
  const token = deps.token();
  if (!token) return;
  const row = { ...record, status: 'deleted', updated_at: clock(deps) } as SyncRow;
  await applyAndUpload(deps, token, { sleep_records: [row] }, deps.uploadSleepData, '打卡记录已删除');
}
