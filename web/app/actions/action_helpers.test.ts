import { describe, expect, it } from 'vitest';
import { allowsDecimalCompletion, withPlanCompletionCounts } from './action_helpers';

describe('plan helpers', () => {
  it('withPlanCompletionCounts sums live records of the plan, today apart', () => {
    const now = new Date(2026, 11, 17, 9).getTime();
    const records = [
      { id: 'a', plan_id: 'p', date: '2026-12-17', completed_amount: 2 },
      { id: 'b', plan_id: 'p', date: '2026-12-16', completed_amount: 1.5 },
      { id: 'c', plan_id: 'p', date: '2026-12-17', completed_amount: 5, status: 'deleted' },
      { id: 'd', plan_id: 'other', date: '2026-12-17', completed_amount: 9 },
    ];
    expect(withPlanCompletionCounts({ id: 'p' }, records, now)).toEqual({ id: 'p', today_completed_count: 2, total_completed_count: 3.5, updated_at: now });
  });

  it.each<[Record<string, unknown>, boolean]>([
    [{ record_type: 'LINKED_EVENT_PROP' }, true],
    [{ record_type: 'quantified', extra_info: '{"allowDecimalCompletion":true}' }, true],
    [{ record_type: 'QUANTIFIED', extra_info: '{}' }, false],
    [{ record_type: 'CHECK_IN', extra_info: '{"allowDecimalCompletion":true}' }, false],
    [{}, false],
  ])('allowsDecimalCompletion(%j) is %s', (plan, allowed) => {
    expect(allowsDecimalCompletion(plan)).toBe(allowed);
  });
});

