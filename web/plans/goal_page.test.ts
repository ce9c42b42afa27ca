import { describe, expect, it } from 'vitest';
import { ymd } from '../core/calendar_days';
import {
  anchoredMenuPosition, buildPlanFromDraft, checkInAmount, formatCompact, goalDatesText, goalRemainingText, groupColumn, planDateText, planDraftOf,
  planPeriodHelp, planPeriodSummary, planTargetHint, planUnit,
} from './goal_page';

const at = (y: number, m: number, d: number, h = 0) => new Date(y, m - 1, d, h).getTime();
const NOW = at(2026, 6, 10, 15);
const TODAY = ymd(2026, 6, 10);

describe('goal overview texts', () => {
  it.each<[string, Record<string, unknown>, string, string]>([
    ['no end date', { start_date: at(2026, 6, 1), end_date: 0 }, '2026.06.01', '未设置结束日期'],
    ['days left, the end day counted', { start_date: at(2026, 6, 1), end_date: at(2026, 6, 20) }, '2026.06.01 — 2026.06.20', '还剩 10 天'],
    ['ends today', { start_date: at(2026, 6, 1), end_date: at(2026, 6, 10) }, '2026.06.01 — 2026.06.10', '还剩 0 天'],
    ['overdue', { start_date: at(2026, 5, 1), end_date: at(2026, 6, 7) }, '2026.05.01 — 2026.06.07', '已逾期 3 天'],
    ['end stored in seconds by another client', { start_date: at(2026, 6, 1) / 1000, end_date: at(2026, 6, 12) / 1000 }, '2026.06.01 — 2026.06.12', '还剩 2 天'],
  ])('%s', (_name, goal, dates, remaining) => {
    expect(goalDatesText(goal)).toBe(dates);
    expect(goalRemainingText(goal, NOW)).toBe(remaining);
  });
});

describe('plan row texts', () => {
  it.each<[unknown, string]>([
    [0, '0'], [3, '3'], [2.25, '2.3'], [9999, '9999'], [10_000, '1万'], [12_345, '1.2万'], [155_000, '15.5万'], ['x', '0'],
  ])('formatCompact(%s) = %s', (value, text) => expect(formatCompact(value)).toBe(text));

  it.each<[string, Record<string, unknown>, string]>([
    ['a range this year', { date_type: 'DATE_RANGE', start_date: at(2026, 6, 1), end_date: at(2026, 7, 31) }, '06.01 ~ 07.31'],
    ['a range into next year gets its year', { date_type: 'DATE_RANGE', start_date: at(2026, 12, 20), end_date: at(2027, 1, 5) }, '12.20 ~ 2027.01.05'],
    ['a single day', { date_type: 'SINGLE_DAY', start_date: at(2025, 3, 2), end_date: at(2025, 3, 2) }, '2025.03.02'],
    ['no date', { date_type: 'NO_DATE' }, '无日期'],
    ['a range missing its end shows the start', { date_type: 'DATE_RANGE', start_date: at(2026, 6, 3) }, '06.03'],
  ])('date text: %s', (_name, plan, text) => expect(planDateText(plan, TODAY)).toBe(text));

  it.each<[Record<string, unknown>, string]>([
    [{ record_type: 'CHECK_IN' }, '次'], [{ record_type: 'QUANTIFIED', unit: ' 页 ' }, '页'], [{ record_type: 'QUANTIFIED' }, ''], [{ record_type: 'LINKED_FOCUS_DURATION', unit: '分钟' }, '分钟'],
  ])('unit of %o is "%s"', (plan, unit) => expect(planUnit(plan)).toBe(unit));

  it('a check-in asks for an amount only for quantified or targeted plans, at least 0.1', () => {
    expect(checkInAmount({ record_type: 'CHECK_IN' })).toEqual({ asks: false, amount: 1, step: 1 });
    expect(checkInAmount({ record_type: 'QUANTIFIED', check_in_swipe_amount: 0.01, extra_info: '{"allowDecimalCompletion":true}' })).toEqual({ asks: true, amount: 0.1, step: 0.1 });
    expect(checkInAmount({ record_type: 'LINKED_EVENT_COUNT', has_target_amount: true, check_in_swipe_amount: 5 })).toMatchObject({ asks: true, amount: 5 });
  });
});

describe('group columns', () => {
  it('splits the plans of a group by today\'s label, in sort order, and counts the done share', () => {
    const group = { id: 'g' };
    const plans = [
      { id: 'later', plan_group_id: 'g', sort_order: 2, record_type: 'CHECK_IN', date_type: 'NO_DATE', repeat_type: 'DAILY' },
      { id: 'closed', plan_group_id: 'g', sort_order: 1, status: 'completed' },
      { id: 'first', plan_group_id: 'g', sort_order: 0, record_type: 'CHECK_IN', date_type: 'NO_DATE', repeat_type: 'NONE' },
      { id: 'elsewhere', plan_group_id: 'h', sort_order: 0 },
    ];
    const column = groupColumn(group, 0, plans, [], TODAY);
    expect(column.inProgress.map((p) => p.id)).toEqual(['first', 'later']);
    expect(column.done.map((p) => p.id)).toEqual(['closed']);
    expect(column.labels.get('closed')).toBe('已完成');
    expect(column.doneShare).toBeCloseTo(1 / 3);
  });
});

describe('anchored menus', () => {
  const view = { width: 1080, height: 720 };
  const menu = { width: 160, height: 120 };
  it.each<[string, { left: number; right: number; top: number; bottom: number }, { left: number; top: number }]>([
    ['under the button, right-aligned, 4 px below', { left: 500, right: 530, top: 100, bottom: 130 }, { left: 370, top: 134 }],
    ['kept 8 px inside the left edge', { left: 10, right: 40, top: 100, bottom: 130 }, { left: 8, top: 134 }],
    ['above the button without room below', { left: 500, right: 530, top: 650, bottom: 680 }, { left: 370, top: 526 }],
  ])('%s', (_name, anchor, position) => expect(anchoredMenuPosition(anchor, menu, view)).toEqual(position));
});

describe('the plan editor', () => {
  it.each<[string, string]>([
    ['NONE', '不设周期，完成计划即可。'],
    ['INTERVAL_DAYS', '每次执行后间隔 3 天，再次执行。'],
    ['EBBINGHAUS', '从开始日起，在第 1、2、3、5、8、17、22、47 天执行。'],
    ['NATURAL_WEEK', '周期内累计完成目标量；下个周期重新计算。'],
    ['WEEKLY', '在执行日完成计划；每周几天和每月几天不限定具体日期。'],
  ])('period help of %s', (type, text) => expect(planPeriodHelp({ type, intervalDays: 3 })).toBe(text));

  it('names the target by the period kind and sums up no period', () => {
    expect([planTargetHint('NONE'), planTargetHint('INTERVAL_MONTHS'), planTargetHint('DAILY')]).toEqual(['累计完成量', '每个周期的完成量', '每个执行日的完成量']);
    expect(planPeriodSummary({ type: 'NONE' })).toBe('不设周期');
  });

  it('saves a new quantified date-range plan with the defaults of a new plan', () => {
    const draft = { ...planDraftOf(null, 'g1'), name: ' 读书 ', recordType: 'QUANTIFIED', dateType: 'DATE_RANGE', startDay: ymd(2026, 6, 1), endDay: ymd(2026, 6, 30), targetAmount: '20', unit: ' 页 ' };
    draft.frequency = { ...draft.frequency, type: 'DAILY', skipLegalHolidays: true };
    const plan = buildPlanFromDraft(draft, null, {}, NOW, () => 'new');
    expect(plan).toMatchObject({
      id: 'new', plan_group_id: 'g1', name: '读书', date_type: 'DATE_RANGE', start_date: at(2026, 6, 1), end_date: at(2026, 6, 30), repeat_type: 'DAILY',
      record_type: 'QUANTIFIED', has_target_amount: true, target_amount: 20, unit: '页', check_in_swipe_amount: 1, extra_info: '{}',
      total_completed_count: 0, status: 'active', created_at: NOW, linked_entity_id: null, linked_stats_mode: 'INCLUDE_HISTORY',
    });
    expect(plan).not.toHaveProperty('skipLegalHolidays');
  });

  it('a todo link never has a target; an edit keeps counts, order and creation', () => {
    const previous = { id: 'p', plan_group_id: 'g1', sort_order: 4, total_completed_count: 7, created_at: 5, check_in_swipe_amount: 2, status: 'completed' };
    const draft = { ...planDraftOf(previous, 'g1'), name: '交报告', recordType: 'LINKED_TODO', linkedEntityId: 't1', targetEnabled: true, targetAmount: '3' };
    const plan = buildPlanFromDraft(draft, previous, { entity: '写报告' }, NOW, () => 'unused');
    expect(plan).toMatchObject({
      id: 'p', has_target_amount: false, target_amount: 0, unit: '次', linked_entity_type: 'todo', linked_entity_id: 't1', linked_entity_name: '写报告',
      sort_order: 4, total_completed_count: 7, created_at: 5, check_in_swipe_amount: 2, status: 'completed', start_date: null, end_date: null,
    });
  });
});
