// The row a new sleep record writes: a night holds one active record per type, and a record
// deleted earlier for the same occurrence gives its id and creation time back. The state store's
// `addSleepRecord` commits the row like every other change.
import { uuid as makeUuid } from '../core/model_ids';
import { occurrenceKey, type SleepRecord, type SleepRecordType } from './sleep_model';
import { systemTimeZone } from './sleep_time';

export interface NewSleepRecord {
  goalId: string;
  cycleDate: string;
  recordType: SleepRecordType;
  recordTime: number;
  source: string;
}

export type SleepRecordWrite = { row: SleepRecord; success: string } | { refused: string };

export function sleepRecordWrite(
  records: readonly SleepRecord[],
  input: NewSleepRecord,
  now: number,
  { uuid = makeUuid, zone = systemTimeZone() }: { uuid?: () => string; zone?: string } = {},
): SleepRecordWrite {
  const key = occurrenceKey(input.goalId, input.cycleDate, input.recordType);
  const same = records.filter((r) => r.occurrence_key === key);
  if (same.some((r) => r.status === 'active')) return { refused: input.recordType === 'WAKE' ? '本次起床已打卡' : '本次睡觉已打卡' };
  const reused = same.find((r) => r.status === 'deleted');
  const row: SleepRecord = {
    id: reused?.id ?? uuid(),
    sleep_goal_id: input.goalId,
    occurrence_key: key,
    cycle_date: input.cycleDate,
    record_type: input.recordType,
    record_time: input.recordTime,
    timezone_id: zone,
    source: input.source,
    status: 'active',
    created_at: reused?.created_at ?? now,
    updated_at: now,
  };
  const success = input.source === 'MANUAL' ? '补记成功' : input.recordType === 'WAKE' ? '起床打卡成功' : '睡觉打卡成功';
  return { row, success };
}
