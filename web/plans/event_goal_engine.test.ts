import { describe, expect, it } from 'vitest';
import { defaultEventGoal, type EventGoal, type GoalFrequency, normalizeEventGoal } from './event_goal';
import {
  createEventGoalAmount, eventGoalMonthDays, eventGoalPeriodRange, eventGoalPeriods, eventGoalProgress,
  eventGoalStartDate, isEventGoalScheduled,
} from './event_goal_engine';

// The 2025 National Day run as the holiday table has it, with its two adjusted working weekend days.
const HOLIDAYS = new Set(['2025-10-01', '2025-10-02', '2025-10-03', '2025-10-04', '2025-10-05', '2025-10-06', '2025-10-07', '2025-10-08']);
const ADJUSTED = new Set(['2025-09-28', '2025-10-11']);
const workday = (key: string) => {
  if (ADJUSTED.has(key)) return true;
  if (HOLIDAYS.has(key)) return false;
  const weekday = new Date(`${key}T00:00:00Z`).getUTCDay();
  return weekday >= 1 && weekday <= 5;
};

function goalEvent(goal: Omit<Partial<EventGoal>, 'frequency'> & { frequency?: Partial<GoalFrequency> }, event: Record<string, unknown> = {}) {
  const base = defaultEventGoal();
  const full = { ...base, startDate: '2025-01-01', ...goal, frequency: { ...base.frequency, ...goal.frequency } };
  return { id: 'ev1', status: 'normal', created_at: 0, extra_info: JSON.stringify({ eventGoal: full }), ...event };
}

const due = (event: Record<string, unknown>, days: string[], live = true) =>
  days.filter((d) => isEventGoalScheduled(event, d, live, workday));

const at = (key: string, hh = 12, mm = 0) => {
  const [y, m, d] = key.split('-').map(Number);
  return new Date(y, m - 1, d, hh, mm).getTime();
};
const record = (id: string, day: string, extra: Record<string, unknown> = {}) => ({
  id, event_id: 'ev1', status: 'active', start_timestamp: at(day), end_timestamp: at(day), property_values: '{}', ...extra,
});
const session = (id: string, day: string, seconds: number, extra: Record<string, unknown> = {}) => ({
  id, focus_item_id: 'ev1', status: 'normal', start_time: at(day, 23, 30), duration: seconds, ...extra,
});

describe('nominal due days of every day kind', () => {
  const cases: Array<[string, Partial<GoalFrequency>, string, string[], string[]]> = [
    ['DAILY', {}, '2025-03-01', ['2025-03-01', '2025-03-02'], ['2025-02-28']],
    ['WORKDAY', {}, '2025-09-01', ['2025-09-26', '2025-09-28', '2025-10-09', '2025-10-11'], ['2025-09-27', '2025-10-01', '2025-10-08', '2025-10-12']],
    ['WEEKLY', { weekDays: [1, 7] }, '2025-03-01', ['2025-03-02', '2025-03-03'], ['2025-03-04', '2025-03-08']],
    ['MONTHLY_DATE', { monthDays: [31] }, '2025-01-01', ['2025-03-31'], ['2025-04-30', '2025-05-01']],
    ['WEEKLY_FROM_START', {}, '2025-03-05', ['2025-03-05', '2025-03-12'], ['2025-03-06', '2025-03-11']],
    ['MONTHLY_FROM_START', {}, '2025-01-31', ['2025-02-28', '2025-04-30', '2025-05-31'], ['2025-04-29', '2025-05-30', '2025-03-30']],
    ['MONTHLY_FROM_START', {}, '2024-01-31', ['2024-02-29'], ['2024-02-28']],
    ['YEARLY_FROM_START', {}, '2024-02-29', ['2024-02-29', '2025-02-28', '2028-02-29'], ['2025-03-01', '2028-02-28']],
    ['EBBINGHAUS', {}, '2025-01-01', ['2025-01-01', '2025-01-02', '2025-01-03', '2025-01-05', '2025-01-08', '2025-01-17', '2025-01-22', '2025-02-16'], ['2025-01-04', '2025-01-09', '2025-02-17']],
    ['CUSTOM', { customRule: 'dates:v1:2025-03-08, 2025-12-25' }, '2025-01-01', ['2025-03-08', '2025-12-25'], ['2026-03-08']],
    ['CUSTOM', { customRule: '每年3月8日和12月25日' }, '2025-01-01', ['2025-03-08', '2026-03-08', '2026-12-25'], ['2025-03-09']],
    ['NONE', {}, '2025-01-01', ['2025-01-01', '2030-06-01'], ['2024-12-31']],
    ['SOMETHING_ELSE', {}, '2025-01-01', [], ['2025-01-01']],
  ];
  it.each(cases)('%s %j from %s', (type, frequency, startDate, yes, no) => {
    const event = goalEvent({ startDate, frequency: { type, ...frequency } });
    expect(due(event, yes)).toEqual(yes);
    expect(due(event, no)).toEqual([]);
  });

  it('makes every day of the window kinds due from the start', () => {
    for (const type of ['INTERVAL_DAYS', 'INTERVAL_WEEKS', 'INTERVAL_MONTHS', 'NATURAL_WEEK', 'NATURAL_MONTH', 'NATURAL_YEAR', 'WEEKLY_DAYS', 'MONTHLY_DAYS']) {
      const event = goalEvent({ startDate: '2025-03-05', frequency: { type, skipLegalHolidays: true } });
      expect(due(event, ['2025-03-04', '2025-03-05', '2025-03-08', '2025-10-01']), type).toEqual(['2025-03-05', '2025-03-08', '2025-10-01']);
    }
  });
});

describe('holiday skipping', () => {
  const october = Array.from({ length: 14 }, (_, i) => `2025-10-${String(i + 1).padStart(2, '0')}`);

  it('moves a daily goal off the National Day run onto the first working day', () => {
    const event = goalEvent({ startDate: '2025-09-01', frequency: { type: 'DAILY', skipLegalHolidays: true } });
    expect(due(event, october)).toEqual(['2025-10-09', '2025-10-10', '2025-10-11', '2025-10-13', '2025-10-14']);
    expect(due(event, ['2025-09-27', '2025-09-28', '2025-09-29'])).toEqual(['2025-09-28', '2025-09-29']);
  });

  it('moves Saturdays to the next Monday, except an adjusted working Saturday', () => {
    const event = goalEvent({ startDate: '2025-09-01', frequency: { type: 'WEEKLY', weekDays: [6], skipLegalHolidays: true } });
    expect(due(event, ['2025-09-20', '2025-09-22', '2025-10-04', '2025-10-06', '2025-10-09', ...october.slice(9), '2025-10-18', '2025-10-20'])).toEqual([
      '2025-09-22', '2025-10-09', '2025-10-11', '2025-10-20',
    ]);
  });

  it('does not look back before the start nor over more than 16 days off', () => {
    const startedOnHoliday = goalEvent({ startDate: '2025-10-05', frequency: { type: 'MONTHLY_DATE', monthDays: [3], skipLegalHolidays: true } });
    expect(due(startedOnHoliday, ['2025-10-09'])).toEqual([]);
    // Every day works except a run of days off starting on the due day 10-01.
    const offUntil = (last: string) => (key: string) => !(key >= '2025-10-01' && key <= last);
    const event = goalEvent({ startDate: '2025-09-01', frequency: { type: 'MONTHLY_DATE', monthDays: [1], skipLegalHolidays: true } });
    expect(isEventGoalScheduled(event, '2025-10-17', true, offUntil('2025-10-16'))).toBe(true);
    expect(isEventGoalScheduled(event, '2025-10-18', true, offUntil('2025-10-17'))).toBe(false);
  });

  it('never applies to NONE, WORKDAY and the skip flag off', () => {
    expect(due(goalEvent({ frequency: { type: 'NONE', skipLegalHolidays: true } }), ['2025-10-01'])).toEqual(['2025-10-01']);
    expect(due(goalEvent({ frequency: { type: 'DAILY', skipLegalHolidays: false } }), ['2025-10-01'])).toEqual(['2025-10-01']);
  });
});

describe('due-day gate', () => {
  it.each([
    ['archived event', goalEvent({}, { status: 'ARCHIVED' }), true, false],
    ['archived event without the live check', goalEvent({}, { status: 'archived' }), false, true],
    ['goal switched off', goalEvent({ enabled: false }), true, false],
    ['target 0', goalEvent({ targetAmount: 0 }), true, false],
    ['start in the future', goalEvent({ startDate: '2025-06-02' }), true, false],
    ['no goal key', { id: 'ev1', status: 'normal', extra_info: '{"x":1}' }, true, false],
    ['unreadable extra_info', { id: 'ev1', status: 'normal', extra_info: '{not json' }, true, false],
  ])('%s', (_name, event, live, expected) => {
    expect(isEventGoalScheduled(event, '2025-06-01', live as boolean, workday)).toBe(expected);
  });

  it('starts on the local creation day when no start is stored', () => {
    const event = goalEvent({ startDate: null }, { created_at: at('2025-04-10', 0, 30) });
    expect(eventGoalStartDate(event)).toBe('2025-04-10');
    expect(eventGoalStartDate(goalEvent({ startDate: '2025-05-06T10:00:00Z' }))).toBe('2025-05-06');
    expect(eventGoalStartDate({ extra_info: '{}' })).toBe('1970-01-01');
  });
});

describe('windows', () => {
  const goal = (frequency: Partial<GoalFrequency>) => ({ ...defaultEventGoal(), frequency: { ...defaultEventGoal().frequency, ...frequency } });
  it.each([
    [{ type: 'INTERVAL_DAYS', intervalDays: 3 }, '2025-01-01', '2025-01-05', ['2025-01-04', '2025-01-06']],
    [{ type: 'INTERVAL_DAYS', intervalDays: 3 }, '2025-01-01', '2025-02-01', ['2025-01-31', '2025-02-02']],
    [{ type: 'INTERVAL_WEEKS', intervalWeeks: 2 }, '2025-01-01', '2025-01-15', ['2025-01-15', '2025-01-28']],
    [{ type: 'INTERVAL_MONTHS', intervalMonths: 1 }, '2025-01-31', '2025-03-30', ['2025-03-28', '2025-04-27']],
    [{ type: 'INTERVAL_MONTHS', intervalMonths: 2 }, '2025-01-15', '2025-03-14', ['2025-01-15', '2025-03-14']],
    [{ type: 'NATURAL_WEEK' }, '2025-01-01', '2025-03-09', ['2025-03-03', '2025-03-09']],
    [{ type: 'WEEKLY_DAYS' }, '2025-03-06', '2025-03-07', ['2025-03-06', '2025-03-09']],
    [{ type: 'NATURAL_MONTH' }, '2024-01-01', '2024-02-10', ['2024-02-01', '2024-02-29']],
    [{ type: 'NATURAL_YEAR' }, '2025-05-01', '2025-06-01', ['2025-05-01', '2025-12-31']],
    [{ type: 'DAILY' }, '2025-01-01', '2025-06-01', ['2025-06-01', '2025-06-01']],
  ])('%j from %s on %s', (frequency, start, day, expected) => {
    expect(eventGoalPeriodRange(goal(frequency), start, day)).toEqual(expected);
  });

  it('lists a month view of an interval goal from the window holding its first day', () => {
    const event = goalEvent({ startDate: '2025-01-01', frequency: { type: 'INTERVAL_DAYS', intervalDays: 3 } });
    expect(eventGoalPeriods(event, '2025-01-01', '2025-01-06', workday)).toEqual([['2025-01-01', '2025-01-03'], ['2025-01-04', '2025-01-06']]);
    expect(eventGoalPeriods(event, '2025-02-01', '2025-02-28', workday)[0]).toEqual(['2025-01-31', '2025-02-02']);
  });

  it('stops at 200 windows and 2,000 steps', () => {
    const daily = goalEvent({ startDate: '2020-01-01', frequency: { type: 'DAILY' } });
    const list = eventGoalPeriods(daily, '2020-01-01', '2030-01-01', workday);
    expect(list).toHaveLength(200);
    expect(list[199]).toEqual(['2020-07-18', '2020-07-18']);
    const rare = goalEvent({ startDate: '2020-01-01', frequency: { type: 'MONTHLY_DATE', monthDays: [1] } });
    const months = eventGoalPeriods(rare, '2020-01-01', '2030-01-01', workday);
    // 2,000 days from 2020-01-01 end on 2025-06-22: the 1st of 66 months.
    expect(months).toHaveLength(66);
    expect(months.at(-1)).toEqual(['2025-06-01', '2025-06-01']);
  });

  it('gives one window from the start for NONE and nothing for an empty range', () => {
    const event = goalEvent({ startDate: '2025-03-01', frequency: { type: 'NONE' } });
    expect(eventGoalPeriods(event, '2025-01-01', '2025-04-01')).toEqual([['2025-03-01', '2025-04-01']]);
    expect(eventGoalPeriods(event, '2025-04-02', '2025-04-01')).toEqual([]);
    expect(eventGoalPeriods(event, '2025-01-01', '2025-02-01')).toEqual([]);
  });
});

describe('amount measures', () => {
  const props = JSON.stringify([
    { id: 'n', name: '金额', type: 'NUMBER', unit: '元' },
    { id: 'c', name: '餐', type: 'MULTIPLE_CHOICE', options: [{ id: 'o1', name: '早餐' }, { id: 'o2', name: '午餐' }] },
  ]);
  const records = [
    record('r1', '2025-05-01', { focus_session_id: 's1', end_timestamp: at('2025-05-01', 12, 30), property_values: '{"n":"5","c":"o1,o2"}' }),
    record('r2', '2025-05-02', { start_timestamp: at('2025-05-02', 9), end_timestamp: at('2025-05-02', 8), property_values: '{"n":" 2.5 ","c":"午餐"}' }),
    record('r3', '2025-05-02', { start_timestamp: at('2025-05-02', 20), property_values: '{"n":"abc"}' }),
    record('r4', '2025-05-02', { status: 'deleted', property_values: '{"n":"100"}' }),
    record('r5', '2025-05-02', { event_id: 'other', property_values: '{"n":"100"}' }),
  ];
  const sessions = [
    session('s1', '2025-05-01', 1500),
    session('s2', '2025-05-02', 89, { entity_type: 'event', entity_id: 'ev1', focus_item_id: 'x' }),
    session('s3', '2025-05-02', 600, { entity_type: 'todo', entity_id: 'ev1' }),
    session('s4', '2025-05-02', 59),
  ];
  const amount = (goal: Partial<EventGoal>, from: string, to: string) =>
    createEventGoalAmount(goalEvent(goal, { dynamic_properties: props }), records, sessions)(from, to);

  it.each([
    ['RECORD_COUNT counts a linked session once', { metricType: 'RECORD_COUNT' }, '2025-05-01', '2025-05-01', 1],
    ['RECORD_COUNT adds unlinked sessions', { metricType: 'RECORD_COUNT' }, '2025-05-01', '2025-05-02', 4],
    ['RECORD_DURATION in minutes, a backwards end as 0', { metricType: 'RECORD_DURATION' }, '2025-05-01', '2025-05-02', 30],
    ['FOCUS_COUNT', { metricType: 'FOCUS_COUNT' }, '2025-05-01', '2025-05-02', 2],
    ['FOCUS_DURATION rounds each session', { metricType: 'FOCUS_DURATION' }, '2025-05-01', '2025-05-02', 25 + 1],
    ['sum', { metricType: 'PROPERTY_VALUE', propertyId: 'n', aggregation: 'sum' }, '2025-05-01', '2025-05-02', 7.5],
    ['avg', { metricType: 'PROPERTY_VALUE', propertyId: 'n', aggregation: 'avg' }, '2025-05-01', '2025-05-02', 3.75],
    ['max', { metricType: 'PROPERTY_VALUE', propertyId: 'n', aggregation: 'max' }, '2025-05-01', '2025-05-02', 5],
    ['min', { metricType: 'PROPERTY_VALUE', propertyId: 'n', aggregation: 'min' }, '2025-05-01', '2025-05-02', 2.5],
    ['earliest', { metricType: 'PROPERTY_VALUE', propertyId: 'n', aggregation: 'earliest' }, '2025-05-01', '2025-05-02', 5],
    ['latest without a number gives 0', { metricType: 'PROPERTY_VALUE', propertyId: 'n', aggregation: 'latest' }, '2025-05-01', '2025-05-02', 0],
    ['unknown aggregation sums', { metricType: 'PROPERTY_VALUE', propertyId: 'n', aggregation: 'median' }, '2025-05-02', '2025-05-02', 2.5],
    ['no numbers in range', { metricType: 'PROPERTY_VALUE', propertyId: 'n', aggregation: 'avg' }, '2025-05-03', '2025-05-09', 0],
    ['choice by id or name', { metricType: 'PROPERTY_VALUE', propertyId: 'c', choiceId: 'o2', choiceName: '午餐' }, '2025-05-01', '2025-05-02', 2],
    ['choice without a choice: any value', { metricType: 'PROPERTY_VALUE', propertyId: 'c' }, '2025-05-01', '2025-05-02', 2],
    [
      'a goal moved from a choice to a number property, as saved, sums the numbers',
      normalizeEventGoal({ ...defaultEventGoal(), metricType: 'PROPERTY_VALUE', propertyId: 'n', choiceId: 'o2', choiceName: '午餐' }, JSON.parse(props)),
      '2025-05-01', '2025-05-02', 7.5,
    ],
  ])('%s', (_name, goal, from, to, expected) => {
    expect(amount(goal as Partial<EventGoal>, from, to)).toBeCloseTo(expected as number, 9);
  });

  it('is 0 without an enabled goal with a positive target', () => {
    expect(amount({ enabled: false }, '2025-05-01', '2025-05-02')).toBe(0);
    expect(amount({ targetAmount: -1 }, '2025-05-01', '2025-05-02')).toBe(0);
  });
});

describe('progress of a day', () => {
  const records = ['2025-03-03', '2025-03-03', '2025-03-04', '2025-03-06', '2025-03-06'].map((d, i) => record(`r${i}`, d));

  it('counts the days of a week that reach the target for WEEKLY_DAYS', () => {
    const event = goalEvent({ targetAmount: 2, frequency: { type: 'WEEKLY_DAYS', weeklyDays: 3 } });
    expect(eventGoalProgress(event, '2025-03-04', records, [], workday)).toEqual({ current: 2, target: 3, complete: false, todayComplete: false, unit: '天' });
    expect(eventGoalProgress(event, '2025-03-06', records, [], workday)?.todayComplete).toBe(true);
  });

  it('measures the span from the start for NONE, the window for window kinds and the day otherwise', () => {
    const cases: Array<[Partial<GoalFrequency>, number]> = [[{ type: 'NONE' }, 3], [{ type: 'NATURAL_WEEK' }, 5], [{ type: 'DAILY' }, 1]];
    for (const [frequency, current] of cases) {
      const event = goalEvent({ targetAmount: 4, startDate: '2025-03-03', frequency });
      const progress = eventGoalProgress(event, '2025-03-04', [...records, record('x', '2025-03-02')], [], workday);
      expect(progress, frequency.type).toEqual({ current, target: 4, complete: current >= 4, todayComplete: current >= 4, unit: '次' });
    }
  });

  it('gives nothing on a day that is not due', () => {
    const event = goalEvent({ frequency: { type: 'WEEKLY', weekDays: [1] } });
    expect(eventGoalProgress(event, '2025-03-04', records, [], workday)).toBeNull();
    expect(eventGoalProgress(goalEvent({}, { status: 'archived' }), '2025-03-04', records, [], workday)).toBeNull();
  });
});

describe('month of achievements', () => {
  const today = '2025-03-12';
  const byKey = (days: ReturnType<typeof eventGoalMonthDays>) => Object.fromEntries(days.map((d) => [d.date, d]));

  it('marks achieved, overdue and pending natural weeks', () => {
    const event = goalEvent({ targetAmount: 2, startDate: '2025-02-26', frequency: { type: 'NATURAL_WEEK' } });
    const records = [record('a', '2025-03-03'), record('b', '2025-03-09'), record('c', '2025-03-10')];
    const days = byKey(eventGoalMonthDays(event, '2025-03', records, [], today, workday));
    expect(Object.keys(days)).toHaveLength(31);
    expect(days['2025-03-01']).toMatchObject({ period: ['2025-02-26', '2025-03-02'], achieved: false, overdue: true, hasRecord: false, amount: 0 });
    expect(days['2025-03-05']).toMatchObject({ period: ['2025-03-03', '2025-03-09'], achieved: true, overdue: false });
    expect(days['2025-03-03']).toMatchObject({ hasRecord: true, amount: 1 });
    expect(days['2025-03-12']).toMatchObject({ achieved: false, overdue: false, hasRecord: false });
  });

  it('shows no achieved days before a future start', () => {
    const event = goalEvent({ startDate: '2025-03-20' });
    const days = eventGoalMonthDays(event, '2025-03', [record('a', '2025-03-05')], [], today, workday);
    expect(days.filter((d) => d.date < '2025-03-20' && (d.period || d.achieved))).toEqual([]);
    expect(days.find((d) => d.date === '2025-03-20')?.period).toEqual(['2025-03-20', '2025-03-20']);
    expect(days.find((d) => d.date === '2025-03-05')?.hasRecord).toBe(true);
  });

  it('lists the windows of an archived event and runs NONE only up to today', () => {
    const archived = goalEvent({ frequency: { type: 'DAILY' } }, { status: 'archived' });
    expect(eventGoalMonthDays(archived, '2025-03', [], [], today, workday).filter((d) => d.period)).toHaveLength(31);
    const none = goalEvent({ startDate: '2025-03-01', targetAmount: 1, frequency: { type: 'NONE' } });
    const days = byKey(eventGoalMonthDays(none, '2025-03', [record('a', '2025-03-02')], [], today, workday));
    expect(days['2025-03-12']).toMatchObject({ period: ['2025-03-01', '2025-03-12'], achieved: true, overdue: false });
    expect(days['2025-03-13']).toMatchObject({ period: null, achieved: false });
  });

  it('marks days with records, and with the sessions the metric counts', () => {
    const sessions = [session('s1', '2025-03-04', 600), session('s2', '2025-03-05', 600)];
    const linked = [record('a', '2025-03-03', { focus_session_id: 's1' })];
    const marked = (metricType: string) =>
      eventGoalMonthDays(goalEvent({ metricType, startDate: '2025-03-01' }), '2025-03', linked, sessions, today, workday)
        .filter((d) => d.hasRecord)
        .map((d) => d.date);
    expect(marked('RECORD_COUNT')).toEqual(['2025-03-03', '2025-03-05']);
    expect(marked('FOCUS_COUNT')).toEqual(['2025-03-03', '2025-03-04', '2025-03-05']);
    expect(marked('RECORD_DURATION')).toEqual(['2025-03-03']);
  });

  it('needs the day count for WEEKLY_DAYS windows', () => {
    const event = goalEvent({ startDate: '2025-03-03', frequency: { type: 'WEEKLY_DAYS', weeklyDays: 2 } });
    const days = byKey(eventGoalMonthDays(event, '2025-03', [record('a', '2025-03-03'), record('b', '2025-03-03')], [], today, workday));
    expect(days['2025-03-04']).toMatchObject({ achieved: false, overdue: true });
  });
});
