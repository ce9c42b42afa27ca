import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Ymd } from '../core/calendar_days';
import {
  calculatePlanDetailUiState, calculatePlanFocusSummary, formatFocusStatsDuration, planBindingFields, planFocusSessions,
  planFocusTarget, resolveLinkedFocusStatsScope, validatePlanDraft, type PlanDraft,
} from './plan_detail';
import { getLastCycleText } from './plan_engine';
import {
  allowsDecimalCompletion, formatCompletionAmount, generateExecutionMethodDesc, getRepeatSettingDescription,
  millisToYmd, recordTypeBadge,
} from './plan_model';

// What the code takes for today from the wall clock: held half a second before midnight.
beforeEach(() => void vi.useFakeTimers({ toFake: ['Date'], now: new Date(2025, 2, 5, 23, 59, 59, 500) }));
afterEach(() => void vi.useRealTimers());

const midnight = (key: string) => {
  const [y, m, d] = key.split('-').map(Number);
  return new Date(y, m - 1, d).getTime();
};
const ymd = (key: string): Ymd => {
  const [y, m, d] = key.split('-').map(Number);
  return { y, m, d };
};

describe('texts of plan settings', () => {
  it.each([
    [{ repeat_type: 'none' }, '不重复'],
    [{ repeat_type: 'DAILY' }, '每天'],
    [{ repeat_type: 'WEEKLY', week_days: [6, 1, 7] }, '每周一、六、日重复'],
    [{ repeat_type: 'WEEKLY', week_days: [] }, '每周重复'],
    [{ repeat_type: 'MONTHLY_DATE', month_days: [15, 1] }, '1号、15号'],
    [{ repeat_type: 'MONTHLY_DATE' }, '每月'],
    [{ repeat_type: 'INTERVAL_DAYS', interval_days: 0 }, '每隔1天'],
    [{ repeat_type: 'INTERVAL_WEEKS', interval_weeks: 2 }, '每2周'],
    [{ repeat_type: 'INTERVAL_MONTHS', interval_months: 3 }, '每3月'],
    [{ repeat_type: 'NATURAL_YEAR' }, '每个自然年'],
    [{ repeat_type: 'WEEKLY_DAYS', weekly_days: 3 }, '每周3天'],
    [{ repeat_type: 'MONTHLY_DAYS', monthly_days: 4 }, '每月4天'],
    [{ repeat_type: 'EBBINGHAUS' }, '艾宾浩斯'],
    [{ repeat_type: 'CUSTOM', custom_rule: ' 3月8日 ' }, '3月8日'],
    [{ repeat_type: 'CUSTOM' }, '自定义'],
    [{ repeat_type: 'ODD' }, '不重复'],
  ])('repeat %j reads %s', (plan, text) => {
    expect(getRepeatSettingDescription(plan)).toBe(text);
  });

  it.each([
    ['CHECK_IN', '打卡'], ['QUANTIFIED', '手动输入'], ['LINKED_EVENT_COUNT', '事件关联'], ['LINKED_EVENT_PROP', '事件关联'],
    ['LINKED_FOCUS_DURATION', '专注关联'], ['linked_focus_count', '专注关联'], ['LINKED_TODO', '待办关联'], [undefined, '打卡'],
  ])('badge of %s is %s', (type, badge) => {
    expect(recordTypeBadge(type)).toBe(badge);
  });

  it('describes the execution method', () => {
    const base = { linked_entity_name: '跑步', linked_property_name: '公里', has_target_amount: true, target_amount: 2.5, unit: '公里' };
    const cases: Array<[Record<string, unknown>, string]> = [
      [{ record_type: 'CHECK_IN' }, '打卡'],
      [{ record_type: 'QUANTIFIED' }, '量化记录'],
      [{ record_type: 'LINKED_EVENT_COUNT' }, '关联事件「跑步」记录次数'],
      [{ record_type: 'LINKED_EVENT_PROP' }, '关联事件「跑步」属性「公里」'],
      [{ record_type: 'LINKED_FOCUS_DURATION' }, '关联事件「跑步」专注时长'],
      [{ record_type: 'LINKED_FOCUS_COUNT' }, '关联事件「跑步」专注次数'],
      [{ record_type: 'LINKED_TODO' }, '关联待办「跑步」完成状态'],
    ];
    for (const [over, text] of cases) expect(generateExecutionMethodDesc({ ...base, ...over }).recordTypeDesc).toBe(text);
    expect(generateExecutionMethodDesc({ ...base, date_type: 'DATE_RANGE', start_date: midnight('2025-03-01'), end_date: midnight('2025-12-31') })).toMatchObject({
      targetDesc: '每次目标: 2.5公里',
      dateDesc: '2025年3月1日 — 2025年12月31日',
    });
    expect(generateExecutionMethodDesc({ date_type: 'SINGLE_DAY', start_date: midnight('2025-03-01') })).toMatchObject({ targetDesc: '无目标量', dateDesc: '指定日期: 2025年3月1日' });
    expect(generateExecutionMethodDesc({ date_type: 'SINGLE_DAY' }).dateDesc).toBe('指定日期');
    expect(generateExecutionMethodDesc({}).dateDesc).toBe('无日期限制');
  });

  it('formats amounts whole or to one decimal', () => {
    expect([formatCompletionAmount('x', true), formatCompletionAmount(2.5, false), formatCompletionAmount(2.46, true), formatCompletionAmount(3.04, true)]).toEqual(['0', '3', '2.5', '3']);
    expect(allowsDecimalCompletion({ record_type: 'LINKED_EVENT_PROP' })).toBe(true);
    expect(allowsDecimalCompletion({ record_type: 'QUANTIFIED', extra_info: '{"allowDecimalCompletion":true}' })).toBe(true);
    expect(allowsDecimalCompletion({ record_type: 'QUANTIFIED', extra_info: '{bad' })).toBe(false);
    expect(allowsDecimalCompletion({ record_type: 'CHECK_IN', extra_info: '{"allowDecimalCompletion":true}' })).toBe(false);
  });

  it('reads stored times as local days', () => {
    expect(millisToYmd(midnight('2025-03-09') + 22 * 3_600_000)).toEqual(ymd('2025-03-09'));
    expect(millisToYmd(midnight('2025-03-09') / 1000)).toEqual(ymd('2025-03-09'));
    expect(millisToYmd('2025-03-09')).toEqual(ymd('2025-03-09'));
    expect([millisToYmd(0), millisToYmd(''), millisToYmd('soon'), millisToYmd(null)]).toEqual([null, null, null, null]);
  });

  it('words the comparison day', () => {
    expect(getLastCycleText(ymd('2025-03-09'), ymd('2025-03-09'))).toBe('截至今日');
    expect(getLastCycleText(ymd('2025-03-07'), ymd('2025-03-09'))).toBe('截至上周期3月7日');
    expect(getLastCycleText(null)).toBe('');
    expect([formatFocusStatsDuration(59), formatFocusStatsDuration(60), formatFocusStatsDuration(135)]).toEqual(['59分钟', '1小时0分钟', '2小时15分钟']);
  });
});

describe('plan editor checks', () => {
  const context = {
    groups: [{ id: 'g1' }],
    events: [
      { id: 'e1', dynamic_properties: JSON.stringify([{ id: 'num', type: 'NUMBER' }, { id: 'txt', type: 'TEXT' }]) },
      { id: 'gone', status: 'deleted' },
    ],
    todos: [{ id: 't1' }],
  };
  const draft = (over: Partial<PlanDraft>): PlanDraft => ({
    name: '读书', planGroupId: 'g1', dateType: 'DATE_RANGE', startDay: ymd('2025-03-01'), endDay: ymd('2025-03-10'),
    frequency: { type: 'DAILY' }, recordType: 'CHECK_IN', linkedEntityId: null, linkedPropertyId: null,
    targetEnabled: false, targetAmount: 0, statsMode: 'INCLUDE_HISTORY', ...over,
  });

  it.each([
    ['name first', { name: '  ', planGroupId: 'x', startDay: null }, '请输入计划名称'],
    ['group', { planGroupId: 'x', startDay: null }, '请选择所属计划组'],
    ['start', { startDay: null, endDay: null }, '请选择开始日期'],
    ['single day needs a start too', { dateType: 'SINGLE_DAY', startDay: null }, '请选择开始日期'],
    ['end', { endDay: null, frequency: { type: 'WEEKLY' } }, '请选择结束日期'],
    ['end before start', { endDay: ymd('2025-02-28'), frequency: { type: 'WEEKLY' } }, '结束日期不能早于开始日期'],
    ['weekly days', { frequency: { type: 'WEEKLY' }, recordType: 'LINKED_TODO' }, '请选择每周执行日期'],
    ['monthly days', { frequency: { type: 'MONTHLY_DATE' } }, '请选择每月执行日期'],
    ['custom rule', { frequency: { type: 'CUSTOM' } }, '请选择自定义执行日期'],
    ['interval', { frequency: { type: 'INTERVAL_WEEKS', intervalWeeks: 0 } }, '请填写有效的周期天数或间隔'],
    ['link to a deleted event', { recordType: 'LINKED_EVENT_COUNT', linkedEntityId: 'gone' }, '请选择有效的关联对象'],
    ['todo link', { recordType: 'LINKED_TODO', linkedEntityId: 'e1' }, '请选择有效的关联对象'],
    ['text property', { recordType: 'LINKED_EVENT_PROP', linkedEntityId: 'e1', linkedPropertyId: 'txt', targetAmount: -1, targetEnabled: true }, '请选择事件的数值属性'],
    ['target of a quantity', { recordType: 'QUANTIFIED', targetAmount: '0' }, '目标量必须大于 0'],
    ['target switched on', { recordType: 'LINKED_FOCUS_DURATION', linkedEntityId: 'e1', targetEnabled: true, targetAmount: Number.NaN }, '目标量必须大于 0'],
    ['target switched off', { recordType: 'LINKED_FOCUS_DURATION', linkedEntityId: 'e1', targetEnabled: false, targetAmount: 0 }, null],
    ['a todo link never has a target', { recordType: 'LINKED_TODO', linkedEntityId: 't1', targetEnabled: true, targetAmount: 0 }, null],
    ['undated needs no day', { dateType: 'NO_DATE', startDay: null, endDay: null, recordType: 'QUANTIFIED', targetAmount: '2.5' }, null],
  ])('%s', (_name, over, message) => {
    expect(validatePlanDraft(draft(over as Partial<PlanDraft>), context)).toBe(message);
  });

  it('writes the link fields and moves the binding start only when the binding changes', () => {
    const linked = { recordType: 'LINKED_EVENT_PROP', linkedEntityId: 'e1', linkedPropertyId: 'num', statsMode: 'FROM_BINDING_TIME', linkedEntityName: '跑步', linkedPropertyName: '公里' };
    const first = planBindingFields(linked, null, 1000);
    expect(first).toEqual({
      linked_entity_type: 'event', linked_entity_id: 'e1', linked_entity_name: '跑步', linked_property_id: 'num',
      linked_property_name: '公里', linked_stats_mode: 'FROM_BINDING_TIME', linked_stats_start_at: 1000,
    });
    const stored = { record_type: 'LINKED_EVENT_PROP', ...first };
    expect(planBindingFields(linked, stored, 2000).linked_stats_start_at).toBe(1000);
    expect(planBindingFields({ ...linked, linkedPropertyId: 'other' }, stored, 2000).linked_stats_start_at).toBe(2000);
    expect(planBindingFields(linked, { ...stored, linked_stats_start_at: null }, 3000).linked_stats_start_at).toBe(3000);
    expect(planBindingFields({ ...linked, statsMode: 'INCLUDE_HISTORY' }, stored, 2000).linked_stats_start_at).toBeNull();
    expect(planBindingFields({ ...linked, recordType: 'LINKED_FOCUS_COUNT' }, null, 1).linked_entity_type).toBe('focus');
    expect(planBindingFields({ ...linked, recordType: 'LINKED_TODO' }, null, 1)).toMatchObject({ linked_entity_type: 'todo', linked_property_id: null });
    expect(planBindingFields({ ...linked, recordType: 'QUANTIFIED' }, stored, 1)).toEqual({
      linked_entity_type: null, linked_entity_id: null, linked_entity_name: null, linked_property_id: null,
      linked_property_name: null, linked_stats_mode: 'INCLUDE_HISTORY', linked_stats_start_at: null,
    });
  });
});

describe('focus on a plan', () => {
  const session = (id: string, over: Record<string, unknown>) => ({ id, status: 'normal', duration: 1500, start_time: midnight('2025-03-05') + 3_600_000, ...over });

  it('counts sessions of a linked event inside the plan span', () => {
    const plan = {
      id: 'p1', record_type: 'LINKED_FOCUS_DURATION', linked_entity_id: 'e1', date_type: 'DATE_RANGE',
      start_date: midnight('2025-03-01'), end_date: midnight('2025-03-05'), repeat_type: 'DAILY',
    };
    expect(resolveLinkedFocusStatsScope(plan)).toEqual({ entityType: 'event_item', entityId: 'e1', startMs: midnight('2025-03-01'), endMs: midnight('2025-03-06') });
    const sessions = [
      session('in', { focus_item_id: 'e1' }),
      session('typed', { entity_type: 'event', entity_id: 'e1' }),
      session('late', { focus_item_id: 'e1', start_time: midnight('2025-03-06') }),
      session('early', { focus_item_id: 'e1', start_time: midnight('2025-03-01') - 1 }),
      session('todo', { entity_type: 'todo', entity_id: 'e1' }),
      session('short', { focus_item_id: 'e1', duration: 59 }),
      session('other target', { entity_type: 'todo', entity_id: 't9', focus_item_id: 'e1' }),
    ];
    const counted = planFocusSessions(plan, sessions);
    expect(counted.map((s) => s.id)).toEqual(['in', 'typed']);
    expect(calculatePlanFocusSummary(counted)).toEqual({ totalFocusCount: 2, totalFocusMinutes: 50, totalAbandonCount: 0 });
  });

  it('counts from the binding time and targets the plan itself when not linked', () => {
    const bound = { id: 'p1', record_type: 'LINKED_TODO', linked_entity_id: 't1', linked_stats_mode: 'FROM_BINDING_TIME', linked_stats_start_at: 1_741_000_000_000, created_at: 10 };
    expect(resolveLinkedFocusStatsScope(bound)).toEqual({ entityType: 'todo', entityId: 't1', startMs: 1_741_000_000_000, endMs: null });
    expect(resolveLinkedFocusStatsScope({ ...bound, linked_stats_start_at: null })?.startMs).toBe(10_000);
    const own = { id: 'p1', record_type: 'CHECK_IN' };
    expect(planFocusTarget(own)).toEqual({ entityType: 'plan', entityId: 'p1' });
    const sessions = [session('a', { entity_type: 'plan', entity_id: 'p1' }), session('b', { focus_item_id: 'p1' }), session('c', { entity_type: 'plan', entity_id: 'p2' })];
    expect(planFocusSessions(own, sessions).map((s) => s.id)).toEqual(['a', 'b']);
  });
});

describe('detail state', () => {
  it('gathers a cumulative plan without lead or lag', () => {
    const plan = {
      id: 'p1', date_type: 'DATE_RANGE', start_date: midnight('2025-03-01'), end_date: midnight('2025-03-10'), repeat_type: 'NONE',
      has_target_amount: true, target_amount: 100, unit: '页', total_completed_count: 0, record_type: 'QUANTIFIED',
    };
    const records = [
      { id: 'a', plan_id: 'p1', date: '2025-03-02', completed_amount: 20, status: 'active' },
      { id: 'b', plan_id: 'p1', date: '2025-03-04', completed_amount: 5, status: 'deleted' },
    ];
    const state = calculatePlanDetailUiState(plan, records, { start_date: midnight('2025-01-01'), end_date: midnight('2025-06-01') }, ymd('2025-03-04'));
    expect(state).toMatchObject({
      actualCompleted: 20, totalTarget: 100, progressPercent: 0.2, progressDifference: 0, progressComparisonDate: null,
      hasProgressBaseline: false, showCalendarPeriods: false, currentMonthIndex: 2, latestRecordDate: '2025-03-02', unit: '页',
    });
    expect(state.monthList).toEqual(['2025-01', '2025-02', '2025-03', '2025-04', '2025-05', '2025-06']);
    expect(state.monthCalendarMap['2025-03-01']).toHaveLength(31);
    expect([...state.recordDateSet]).toEqual(['2025-03-02']);
  });
});
