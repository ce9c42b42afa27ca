import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ymdKey, type Ymd } from '../core/calendar_days';
import {
  activeDateBounds, buildMonthList, calculateActualCompleted, calculateDailyExecutionData, calculateDateRangeInfo,
  calculateExpectedUpToYesterday, calculatePlannedCompleted, calculatePlanProgress, calculateProgressComparisonDate,
  calculateProgressDifference, calculateTotalTarget, countScheduledOccurrences, currentPeriodRange, goalOverallProgress,
  goalRemainingDays, hasProgressBaseline, isCumulativeTargetPlan, isPlanCompleted, isScheduledDay, planDayProgress,
  planExecutionMonthDays, planProgress, planSectionLabel, previousScheduledDate,
} from './plan_engine';
import type { PlanLike } from './plan_model';

// What the code takes for today from the wall clock: held half a second before midnight.
beforeEach(() => void vi.useFakeTimers({ toFake: ['Date'], now: new Date(2025, 2, 5, 23, 59, 59, 500) }));
afterEach(() => void vi.useRealTimers());

const ymd = (key: string): Ymd => {
  const [y, m, d] = key.split('-').map(Number);
  return { y, m, d };
};
const midnight = (key: string) => {
  const { y, m, d } = ymd(key);
  return new Date(y, m - 1, d).getTime();
};
const addDays = (key: string, n: number) => {
  const { y, m, d } = ymd(key);
  return ymdKey(ymd(new Date(Date.UTC(y, m - 1, d + n)).toISOString().slice(0, 10)));
};
const plan = (over: Record<string, unknown>): PlanLike => ({
  id: 'p1', date_type: 'NO_DATE', repeat_type: 'DAILY', has_target_amount: true, target_amount: 1,
  total_completed_count: 0, created_at: midnight('2025-01-01'), status: 'active', ...over,
});
const range = (start: string, end: string, over: Record<string, unknown> = {}) =>
  plan({ date_type: 'DATE_RANGE', start_date: midnight(start), end_date: midnight(end), ...over });
const dueDays = (p: PlanLike, from: string, count: number, today = from) =>
  Array.from({ length: count }, (_, i) => addDays(from, i)).filter((k) => isScheduledDay(p, ymd(k), ymd(today)));
const rec = (date: string, amount: number, over: Record<string, unknown> = {}) => ({ id: `${date}-${amount}`, plan_id: 'p1', date, completed_amount: amount, status: 'active', ...over });

describe('due days', () => {
  it.each([
    ['interval 2 from day 0', { repeat_type: 'INTERVAL_DAYS', interval_days: 2 }, ['2025-03-01', '2025-03-04', '2025-03-07']],
    ['interval 0 behaves as 1', { repeat_type: 'INTERVAL_DAYS', interval_days: 0 }, ['2025-03-01', '2025-03-03', '2025-03-05', '2025-03-07']],
    ['weekly on Monday and Sunday', { repeat_type: 'weekly', week_days: [1, 7] }, ['2025-03-02', '2025-03-03']],
    ['monthly on the 5th', { repeat_type: 'MONTHLY_DATE', month_days: [5] }, ['2025-03-05']],
    ['unknown repeat is every day', { repeat_type: 'SOMETIMES' }, ['2025-03-01', '2025-03-02', '2025-03-03', '2025-03-04', '2025-03-05', '2025-03-06', '2025-03-07']],
  ])('%s', (_name, over, expected) => {
    const p = plan({ date_type: 'SINGLE_DAY', start_date: midnight('2025-03-01'), ...over });
    expect(dueDays(p, '2025-03-01', 7)).toEqual(expected);
  });

  it('has no due day for day 31 in April', () => {
    expect(dueDays(plan({ repeat_type: 'MONTHLY_DATE', month_days: [31] }), '2025-04-01', 30)).toEqual([]);
  });

  it('keeps a single day to its day, a range to its bounds and an undated plan from its creation day', () => {
    expect(dueDays(plan({ date_type: 'SINGLE_DAY', repeat_type: 'NONE', start_date: midnight('2025-03-02') }), '2025-03-01', 3)).toEqual(['2025-03-02']);
    expect(dueDays(range('2025-03-02', '2025-03-03'), '2025-03-01', 4)).toEqual(['2025-03-02', '2025-03-03']);
    expect(dueDays(range('2025-03-02', '2025-03-03', { end_date: null }), '2025-03-01', 4)).toEqual([]);
    // Created late in the evening: its day is still the creation day.
    const late = plan({ created_at: midnight('2025-03-02') + 23.5 * 3_600_000 });
    expect(dueDays(late, '2025-03-01', 3)).toEqual(['2025-03-02', '2025-03-03']);
    expect(activeDateBounds(plan({ created_at: 'garbage' }), ymd('2025-05-05'))).toEqual({ start: ymd('2025-05-05'), end: null });
  });

  it('uses Ebbinghaus offsets from the creation day of an undated plan', () => {
    const p = plan({ repeat_type: 'EBBINGHAUS', created_at: midnight('2025-01-01') + 20 * 3_600_000 });
    expect(dueDays(p, '2025-01-01', 60)).toEqual(['2025-01-01', '2025-01-02', '2025-01-03', '2025-01-05', '2025-01-08', '2025-01-17', '2025-01-22', '2025-02-16']);
  });
});

describe('windows and occurrences', () => {
  it.each([
    ['natural week', { repeat_type: 'NATURAL_WEEK' }, '2025-03-05', ['2025-03-03', '2025-03-09']],
    ['natural week cut to the start', { repeat_type: 'NATURAL_WEEK' }, '2025-03-01', ['2025-03-01', '2025-03-02']],
    ['natural month cut to the end', { repeat_type: 'NATURAL_MONTH' }, '2025-04-10', ['2025-04-01', '2025-04-15']],
    ['two-week windows from the anchor', { repeat_type: 'INTERVAL_WEEKS', interval_weeks: 2 }, '2025-03-16', ['2025-03-15', '2025-03-28']],
    ['month windows from the anchor, cut to the end', { repeat_type: 'INTERVAL_MONTHS', interval_months: 1 }, '2025-04-01', ['2025-04-01', '2025-04-15']],
    ['year', { repeat_type: 'NATURAL_YEAR' }, '2025-03-30', ['2025-03-01', '2025-04-15']],
  ])('%s', (_name, over, day, expected) => {
    const p = range('2025-03-01', '2025-04-15', over);
    const window = currentPeriodRange(p, ymd(day));
    expect(window && [ymdKey(window.start), ymdKey(window.end)]).toEqual(expected);
  });

  it('has no window outside the bounds or for day kinds', () => {
    expect(currentPeriodRange(range('2025-03-01', '2025-04-15', { repeat_type: 'NATURAL_WEEK' }), ymd('2025-04-16'))).toBeNull();
    expect(currentPeriodRange(range('2025-03-01', '2025-04-15', { repeat_type: 'DAILY' }), ymd('2025-03-16'))).toBeNull();
  });

  it.each([
    ['DAILY', {}, '2025-03-01', '2025-03-10', 10],
    ['WEEKLY Mon+Fri', { week_days: [1, 5] }, '2025-03-01', '2025-03-16', 4],
    ['INTERVAL_DAYS 2', { interval_days: 2 }, '2025-03-01', '2025-03-10', 4],
    ['INTERVAL_WEEKS 1', { interval_weeks: 1 }, '2025-03-01', '2025-03-15', 3],
    ['INTERVAL_MONTHS 2', { interval_months: 2 }, '2025-01-31', '2025-05-30', 2],
    ['NATURAL_WEEK', {}, '2025-03-01', '2025-03-16', 3],
    ['NATURAL_MONTH', {}, '2025-01-31', '2025-03-01', 3],
    ['NATURAL_YEAR', {}, '2024-12-31', '2025-01-01', 2],
    ['WEEKLY_DAYS 3 from a Saturday', { weekly_days: 3 }, '2025-03-01', '2025-03-16', 2 + 3 + 3],
    ['MONTHLY_DAYS 10', { monthly_days: 10 }, '2025-03-25', '2025-04-30', 7 + 10],
    ['NONE', {}, '2025-03-01', '2025-03-10', 1],
    ['EBBINGHAUS', {}, '2025-03-01', '2025-03-22', 7],
    ['CUSTOM', {}, '2025-03-01', '2025-03-10', 10],
    ['DAILY reversed', {}, '2025-03-10', '2025-03-01', 0],
  ])('%s %j over %s..%s', (name, over, a, b, expected) => {
    const p = plan({ repeat_type: name.split(' ')[0], ...over });
    expect(countScheduledOccurrences(p, ymd(a), ymd(b))).toBe(expected);
  });
});

describe('a ten-day daily range with target 10', () => {
  const p = range('2025-03-01', '2025-03-10', { target_amount: 10, repeat_type: 'DAILY' });
  const fourth = ymd('2025-03-04');

  it('has a whole target of 100 and plans 40 by the fourth day', () => {
    expect(calculateTotalTarget(p)).toBe(100);
    expect(calculatePlannedCompleted(p, fourth)).toBe(40);
    expect(calculateExpectedUpToYesterday(p, fourth)).toBe(30);
    expect(calculatePlannedCompleted(p, ymd('2025-02-28'))).toBe(0);
    expect(calculatePlannedCompleted(p, ymd('2025-03-11'))).toBe(100);
  });

  it.each([[35, 0, '2025-03-03'], [25, -5, '2025-03-03'], [45, 5, '2025-03-04'], [40, 0, '2025-03-04']])(
    '%d done differs by %d, compared on %s',
    (done, difference, comparison) => {
      expect(calculateProgressDifference(p, done, fourth)).toBe(difference);
      expect(ymdKey(calculateProgressComparisonDate(p, done, fourth) as Ymd)).toBe(comparison);
    },
  );

  it('reports the time passed in the range', () => {
    expect(calculateDateRangeInfo(p, fourth)).toEqual({ hasDateRange: true, totalDays: 10, daysPassed: 4, daysRemaining: 6, timeProgressPercent: 0.4 });
    expect(calculateDateRangeInfo(p, ymd('2025-04-01'))).toMatchObject({ daysPassed: 10, daysRemaining: 0 });
    expect(calculateDateRangeInfo(plan({}), fourth)).toMatchObject({ hasDateRange: false, totalDays: 0 });
  });

  it('is finished only after its end day', () => {
    const done = { ...p, total_completed_count: 100 };
    expect(isPlanCompleted(done, ymd('2025-03-10'))).toBe(false);
    expect(isPlanCompleted(done, ymd('2025-03-11'))).toBe(true);
    expect(isPlanCompleted({ ...p, total_completed_count: 99 }, ymd('2025-03-11'))).toBe(false);
    expect(planSectionLabel(p, ymd('2025-03-12'), [], ymd('2025-03-12'))).toBe('已到期');
  });
});

describe('cumulative plans', () => {
  const p = range('2025-03-01', '2025-03-10', { repeat_type: 'NONE', target_amount: 100, total_completed_count: 30 });

  it('measures against the whole target and finishes when reached', () => {
    expect(isCumulativeTargetPlan(p)).toBe(true);
    expect(planProgress(p, null)).toEqual({ completed: 30, target: 100, ratio: 0.3 });
    expect(calculatePlannedCompleted(p, ymd('2025-03-04'))).toBe(40);
    expect(isPlanCompleted({ ...p, total_completed_count: 100 }, ymd('2025-03-02'))).toBe(true);
    expect(planSectionLabel(p, ymd('2025-03-02'), [], ymd('2025-03-02'))).toBeNull();
  });

  it('has no baseline when undated or linked', () => {
    expect(hasProgressBaseline(plan({ repeat_type: 'NONE' }))).toBe(false);
    expect(hasProgressBaseline(range('2025-03-01', '2025-03-10', { repeat_type: 'NONE', record_type: 'LINKED_EVENT_COUNT' }))).toBe(false);
    expect(hasProgressBaseline(plan({ has_target_amount: false }))).toBe(false);
    expect(calculateProgressDifference(plan({ repeat_type: 'NONE', target_amount: 5 }), 0, ymd('2025-03-04'))).toBe(0);
  });
});

describe('open-ended plans in a goal', () => {
  it('fall back to the goal span for their whole target', () => {
    const p = plan({ repeat_type: 'INTERVAL_DAYS', interval_days: 1, target_amount: 2, created_at: midnight('2025-03-03') });
    expect(calculateTotalTarget(p)).toBe(0);
    const goal = { start_date: midnight('2025-03-01'), end_date: midnight('2025-03-10') + 3_600_000 };
    // 03-03..03-10 every other day: 03, 05, 07, 09.
    expect(calculatePlanProgress(p, 3, goal.start_date, goal.end_date)).toEqual({ total: 8, ratio: 3 / 8 });
    expect(calculatePlanProgress(p, 3, goal.start_date, 0)).toEqual({ total: 0, ratio: 0 });
    expect(calculatePlanProgress(p, 3, goal.end_date, goal.start_date)).toEqual({ total: 0, ratio: 0 });
  });

  it('add up to the goal progress of plans with a target', () => {
    const goal = { start_date: midnight('2025-03-01'), end_date: 0 };
    const plans = [
      range('2025-03-01', '2025-03-02', { target_amount: 5, total_completed_count: 20 }),
      plan({ repeat_type: 'NONE', target_amount: 10, total_completed_count: 5 }),
      plan({ has_target_amount: false, total_completed_count: 50 }),
    ];
    expect(goalOverallProgress(goal, plans)).toBeCloseTo(15 / 20, 9);
    expect(goalOverallProgress(goal, [])).toBe(0);
  });

  it('count the remaining days on calendar days, a part day counting whole', () => {
    const now = midnight('2025-03-05') + 20 * 3_600_000;
    expect(goalRemainingDays({ end_date: midnight('2025-03-10') }, now)).toBe(5);
    expect(goalRemainingDays({ end_date: midnight('2025-03-10') + 60_000 }, now)).toBe(6);
    // Across the spring clock change of the US and the autumn one.
    expect(goalRemainingDays({ end_date: midnight('2025-03-12') }, midnight('2025-03-08'))).toBe(4);
    expect(goalRemainingDays({ end_date: midnight('2025-11-04') }, midnight('2025-11-01'))).toBe(3);
    expect(goalRemainingDays({ end_date: 0 }, now)).toBeNull();
  });
});

describe('Ebbinghaus plans', () => {
  it('has eight targets and never finishes by amounts when undated', () => {
    const p = plan({ repeat_type: 'EBBINGHAUS', target_amount: 3, total_completed_count: 99 });
    expect(calculateTotalTarget(p)).toBe(24);
    expect(isPlanCompleted(p, ymd('2026-01-01'))).toBe(false);
  });

  it('finishes a single-day plan from day 47 on', () => {
    const p = plan({ date_type: 'SINGLE_DAY', start_date: midnight('2025-01-01'), repeat_type: 'EBBINGHAUS', target_amount: 1, total_completed_count: 8 });
    expect(isPlanCompleted(p, ymd('2025-02-16'))).toBe(false);
    expect(isPlanCompleted(p, ymd('2025-02-17'))).toBe(true);
    expect(ymdKey(previousScheduledDate(p, ymd('2025-03-01')) as Ymd)).toBe('2025-02-16');
    expect(calculateDailyExecutionData(p, [], ymd('2025-03-01'))).toHaveLength(47);
  });
});

describe('finishing and section labels', () => {
  it('finishes a single-day plan on its day once the total reaches the target', () => {
    const p = plan({ date_type: 'SINGLE_DAY', start_date: midnight('2025-03-05'), repeat_type: 'NONE', target_amount: 3 });
    expect(isPlanCompleted({ ...p, total_completed_count: 3 }, ymd('2025-03-05'))).toBe(true);
    expect(isPlanCompleted({ ...p, total_completed_count: 2 }, ymd('2025-03-05'))).toBe(false);
    expect(isPlanCompleted({ ...p, total_completed_count: 3 }, ymd('2025-03-04'))).toBe(false);
  });

  it('treats a plan closed by hand as finished whatever its amounts', () => {
    expect(isPlanCompleted(plan({ status: 'Completed', has_target_amount: false }))).toBe(true);
    expect(planSectionLabel(plan({ status: 'completed' }), ymd('2025-03-05'), [])).toBe('已完成');
  });

  it.each([
    ['not due', plan({ repeat_type: 'WEEKLY', week_days: [1] }), '2025-03-05', [], '今日无需执行'],
    ['day met', plan({ target_amount: 2 }), '2025-03-05', [rec('2025-03-05', 2)], '今日已达标'],
    ['day open', plan({ target_amount: 2 }), '2025-03-05', [rec('2025-03-05', 1)], null],
    ['window met', plan({ repeat_type: 'NATURAL_WEEK', target_amount: 3 }), '2025-03-05', [rec('2025-03-03', 2), rec('2025-03-05', 1)], '本期已达标'],
    ['days of the week met', plan({ repeat_type: 'WEEKLY_DAYS', weekly_days: 2, target_amount: 1 }), '2025-03-05', [rec('2025-03-03', 1), rec('2025-03-04', 1)], '本期已达标'],
  ])('%s', (_name, p, day, records, label) => {
    expect(planSectionLabel(p, ymd(day), records, ymd(day))).toBe(label);
  });

  it('gives the day progress of a counted-days week', () => {
    const p = plan({ repeat_type: 'WEEKLY_DAYS', weekly_days: 3, target_amount: 2 });
    const records = [rec('2025-03-03', 2), rec('2025-03-04', 1), rec('2025-03-05', 3), rec('2025-03-05', 1, { status: 'deleted' })];
    expect(planDayProgress(p, ymd('2025-03-05'), records)).toEqual({ completed: 3, target: 2, complete: true, todayAmount: 3, periodComplete: false });
  });
});

describe('amounts done', () => {
  it('shows the service count for linked plans even with local records', () => {
    const records = [rec('2025-03-01', 4)];
    expect(calculateActualCompleted(plan({ record_type: 'LINKED_EVENT_COUNT', total_completed_count: 9 }), records)).toBe(9);
    expect(calculateActualCompleted(plan({ total_completed_count: 9 }), records)).toBe(4);
    expect(calculateActualCompleted(plan({ total_completed_count: 9 }), [])).toBe(9);
  });
});

describe('month calendar', () => {
  const today = ymd('2025-03-19');

  it('marks a natural week with target 5 completed, a short past week overdue and the current week scheduled', () => {
    const p = plan({ repeat_type: 'NATURAL_WEEK', target_amount: 5, created_at: midnight('2025-03-01') });
    const records = [rec('2025-03-04', 3), rec('2025-03-06', 2), rec('2025-03-11', 3), rec('2025-03-18', 1)];
    const days = Object.fromEntries(planExecutionMonthDays(p, '2025-03', today, records).map((d) => [d.date, d]));
    expect(days['2025-03-05']).toMatchObject({ state: 'COMPLETED', period: ['2025-03-03', '2025-03-09'] });
    expect(days['2025-03-04']).toMatchObject({ hasRecord: true, amount: 3 });
    expect(days['2025-03-12'].state).toBe('OVERDUE');
    expect(days['2025-03-19']).toMatchObject({ state: 'TODAY_SCHEDULED', isToday: true, day: 19 });
    expect(days['2025-03-20'].state).toBe('SCHEDULED');
    expect(days['2025-03-01'].period).toEqual(['2025-03-01', '2025-03-02']);
  });

  it('leaves days before an undated plan normal and reads a missing target as any record', () => {
    const p = plan({ repeat_type: 'DAILY', target_amount: 0, has_target_amount: false, created_at: midnight('2025-03-10') });
    const days = planExecutionMonthDays(p, '2025-03', today, [rec('2025-03-11', 1)]);
    expect(days).toHaveLength(31);
    expect(days[8]).toMatchObject({ date: '2025-03-09', state: 'NORMAL', period: null });
    expect(days[9].state).toBe('OVERDUE');
    expect(days[10].state).toBe('COMPLETED');
  });

  it('gives a cumulative plan without a last day no overdue days', () => {
    const p = plan({ repeat_type: 'NONE', target_amount: 5, created_at: midnight('2025-03-01') });
    const days = planExecutionMonthDays(p, '2025-03', today, []);
    expect(days.filter((d) => d.overdue)).toEqual([]);
    expect(days[0].period).toEqual(['2025-03-01', '2025-03-19']);
    expect(days[25].period).toBeNull();
  });

  // A non-repeating plan with a last day is one period: every day of it is overdue once it ended short.
  it.each<[string, Record<string, unknown>, number, string[], string]>([
    ['a range that ended short', { date_type: 'DATE_RANGE', start_date: midnight('2025-03-03'), end_date: midnight('2025-03-05') }, 4,
      ['2025-03-03', '2025-03-04', '2025-03-05'], 'OVERDUE'],
    ['a range that reached its target', { date_type: 'DATE_RANGE', start_date: midnight('2025-03-03'), end_date: midnight('2025-03-05') }, 5,
      [], 'COMPLETED'],
    ['a past single day', { date_type: 'SINGLE_DAY', start_date: midnight('2025-03-04') }, 0, ['2025-03-04'], 'OVERDUE'],
  ])('non-repeating plan, %s', (_name, over, amount, overdue, stateOfFourth) => {
    const p = plan({ repeat_type: 'NONE', target_amount: 5, ...over });
    const days = planExecutionMonthDays(p, '2025-03', today, amount ? [rec('2025-03-04', amount)] : []);
    expect(days.filter((d) => d.overdue).map((d) => d.date)).toEqual(overdue);
    expect(days[3].state).toBe(stateOfFourth);
  });

  it('needs n met days of each week for a weekly-days plan, fewer in a week cut short by the start', () => {
    // Started on Saturday 03-01: that week has two days, so two met days are enough although n is 3.
    const p = plan({ repeat_type: 'WEEKLY_DAYS', weekly_days: 3, target_amount: 2, created_at: midnight('2025-03-01') });
    const records = [
      rec('2025-03-01', 2), rec('2025-03-02', 2),
      rec('2025-03-03', 2), rec('2025-03-05', 2), rec('2025-03-07', 1),
      rec('2025-03-10', 2), rec('2025-03-11', 2), rec('2025-03-12', 2),
      rec('2025-03-17', 2),
    ];
    const days = planExecutionMonthDays(p, '2025-03', today, records);
    const week = (from: number) => days.slice(from - 1, from + 6).map((d) => d.state);
    expect(days.slice(0, 2).map((d) => d.state)).toEqual(['COMPLETED', 'COMPLETED']);
    // Two met days and one short of the target: not enough.
    expect(new Set(week(3))).toEqual(new Set(['OVERDUE']));
    expect(new Set(week(10))).toEqual(new Set(['COMPLETED']));
    expect(week(17)).toEqual(['SCHEDULED', 'SCHEDULED', 'TODAY_SCHEDULED', 'SCHEDULED', 'SCHEDULED', 'SCHEDULED', 'SCHEDULED']);
    expect(days[16].period).toEqual(['2025-03-17', '2025-03-23']);
  });

  it('lists the months of the goal, at least the current one', () => {
    const p = plan({});
    expect(buildMonthList({ start_date: midnight('2025-01-15'), end_date: midnight('2025-04-01') }, p, today)).toEqual(['2025-01', '2025-02', '2025-03', '2025-04']);
    expect(buildMonthList({ start_date: midnight('2024-11-15'), end_date: midnight('2024-12-01') }, p, today)).toEqual(['2024-11', '2024-12', '2025-01', '2025-02', '2025-03']);
    expect(buildMonthList(null, plan({ created_at: midnight('2025-03-02') }), today)).toEqual(['2025-03']);
  });

  it('walks daily history from the range start to today', () => {
    const p = range('2025-03-17', '2025-03-25');
    expect(calculateDailyExecutionData(p, [rec('2025-03-18', 2), rec('2025-03-18', 1)], today)).toEqual([
      { date: '2025-03-17', completedAmount: 0 },
      { date: '2025-03-18', completedAmount: 3 },
      { date: '2025-03-19', completedAmount: 0 },
    ]);
    expect(calculateDailyExecutionData(range('2025-04-01', '2025-04-05'), [], today)).toEqual([]);
  });
});

describe('days across clock changes', () => {
  it('counts a range over the spring and autumn changes by calendar days', () => {
    const spring = range('2025-03-01', '2025-03-31', { target_amount: 1 });
    expect(calculateTotalTarget(spring)).toBe(31);
    expect(calculatePlannedCompleted(spring, ymd('2025-03-10'))).toBe(10);
    const autumn = range('2025-10-30', '2025-11-05', { repeat_type: 'INTERVAL_DAYS', interval_days: 2 });
    expect(dueDays(autumn, '2025-10-30', 7)).toEqual(['2025-10-30', '2025-11-02', '2025-11-05']);
  });
});
