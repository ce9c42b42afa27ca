// Pure helpers of the state store actions: a plan's completion counts and its decimal rule.
import { isDeletedEntityStatus } from '../../core/model_status';
import { parseJson } from '../../core/model_ids';
import type { SyncRow } from '../../core/sync_data';
import { dateKey } from '../../core/time';

type Row = Record<string, unknown>;

/** The plan's counts from its live records: today's by day key, and all of them. */
export function withPlanCompletionCounts(plan: SyncRow, records: readonly SyncRow[], now: number = Date.now()): SyncRow {
  const today = dateKey(now);
  let todayCount = 0;
  let total = 0;
  for (const record of records) {
    if (String(record.plan_id) !== String(plan.id) || isDeletedEntityStatus(record.status)) continue;
    const amount = Number(record.completed_amount) || 0;
    total += amount;
    if (record.date === today) todayCount += amount;
  }
  return { ...plan, today_completed_count: todayCount, total_completed_count: total, updated_at: now };
}

/** Decimal amounts: always for an event-property plan, for a quantified plan when its extra info allows them. */
export function allowsDecimalCompletion(plan: Row): boolean {
  const kind = String(plan.record_type ?? 'CHECK_IN').toUpperCase();
  if (kind === 'LINKED_EVENT_PROP') return true;
  if (kind !== 'QUANTIFIED') return false;
  const extra = parseJson<unknown>(typeof plan.extra_info === 'string' ? plan.extra_info : '', {});
  return Boolean(extra && typeof extra === 'object' && (extra as Row).allowDecimalCompletion === true);
}
