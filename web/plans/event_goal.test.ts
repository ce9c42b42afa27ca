import { describe, expect, it } from 'vitest';
import {
  defaultEventGoal, eventGoalPeriodError, eventGoalPeriodMode, eventGoalPeriodSummary, eventGoalSummary,
  eventGoalTargetCaption, goalUnit, normalizeEventGoal, readEventGoal, validateEventGoal, writeEventGoal,
  type EventGoal, type GoalFrequency,
} from './event_goal';

const goal = (over: Partial<EventGoal> = {}, frequency: Partial<GoalFrequency> = {}): EventGoal => ({
  ...defaultEventGoal(),
  ...over,
  frequency: { ...defaultEventGoal().frequency, ...frequency },
});

const properties = [
  { id: 'n', name: '金额', type: 'number', unit: '元' },
  { id: 'r', name: '心情', type: 'RATING' },
  { id: 'c', name: '餐', type: 'SINGLE_CHOICE', optionsData: '[{"value":"v1","label":"早餐"},{"id":"o2","name":"午餐"}]' },
  { id: 't', name: '备注', type: 'TEXT' },
];

describe('reading and writing the goal in extra_info', () => {
  it('overlays the stored goal and frequency on the defaults', () => {
    const read = readEventGoal({ extra_info: JSON.stringify({ eventGoal: { targetAmount: 3, frequency: { type: 'WEEKLY', weekDays: [1] } } }) });
    expect(read).toEqual(goal({ targetAmount: 3 }, { type: 'WEEKLY', weekDays: [1] }));
  });

  it.each([
    ['invalid JSON', '{"eventGoal":'],
    ['an array', '[{"eventGoal":{}}]'],
    ['a goal that is an array', '{"eventGoal":[1]}'],
    ['no key', '{"other":1}'],
    ['empty text', ''],
  ])('reads %s as no goal', (_name, text) => {
    expect(readEventGoal({ extra_info: text })).toBeNull();
  });

  it('never merges a synced __proto__ key', () => {
    const read = readEventGoal({ extra_info: '{"eventGoal":{"__proto__":{"enabled":false,"polluted":1},"frequency":{"__proto__":{"type":"NONE"}}}}' });
    expect(read?.enabled).toBe(true);
    expect(read?.frequency.type).toBe('DAILY');
    expect(({} as Record<string, unknown>).polluted).toBeUndefined();
    expect(Object.getPrototypeOf(read)).toBe(Object.prototype);
  });

  it('sets an enabled goal, removes a disabled one and keeps other keys', () => {
    const written = writeEventGoal('{"focusPreference":{"timerMode":"x"}}', goal({ targetAmount: 2 }));
    expect(JSON.parse(written)).toEqual({ focusPreference: { timerMode: 'x' }, eventGoal: goal({ targetAmount: 2 }) });
    expect(JSON.parse(writeEventGoal(written, goal({ enabled: false })))).toEqual({ focusPreference: { timerMode: 'x' } });
    expect(writeEventGoal('not json', null)).toBe('{}');
  });
});

describe('units and normalisation', () => {
  it.each([
    ['PROPERTY_VALUE', properties[0], '元'],
    ['PROPERTY_VALUE', { type: 'NUMBER' }, ''],
    ['PROPERTY_VALUE', properties[1], '分'],
    ['PROPERTY_VALUE', properties[2], '次'],
    ['RECORD_DURATION', undefined, '分钟'],
    ['FOCUS_DURATION', undefined, '分钟'],
    ['FOCUS_COUNT', undefined, '次'],
  ])('%s of %j is in %s', (metric, property, unit) => {
    expect(goalUnit(metric, property)).toBe(unit);
  });

  it('clears the property fields of other metrics', () => {
    const stale = goal({ metricType: 'FOCUS_DURATION', propertyId: 'n', propertyName: 'x', choiceId: 'a', choiceName: 'b', aggregation: 'avg', unit: '元' });
    expect(normalizeEventGoal(stale, properties)).toEqual(goal({ metricType: 'FOCUS_DURATION', unit: '分钟' }));
  });

  it.each([
    ['number keeps avg', { propertyId: 'n', aggregation: 'avg' }, { propertyName: '金额', unit: '元', aggregation: 'avg' }],
    ['choice never averages', { propertyId: 'c', aggregation: 'avg', choiceId: 'v1' }, { propertyName: '餐', unit: '次', aggregation: 'sum', choiceId: 'v1', choiceName: '早餐' }],
    ['choice by option id', { propertyId: 'c', choiceId: 'o2' }, { choiceId: 'o2', choiceName: '午餐' }],
    ['unknown choice clears both', { propertyId: 'c', choiceId: 'zzz', choiceName: 'old' }, { choiceId: null, choiceName: null }],
    ['a number property drops the choice of the earlier one', { propertyId: 'n', choiceId: 'v1', choiceName: '早餐' }, { choiceId: null, choiceName: null, unit: '元' }],
    ['a rating property drops it too', { propertyId: 'r', choiceId: 'o2', choiceName: '午餐' }, { choiceId: null, choiceName: null, unit: '分' }],
    ['missing property keeps the stored name', { propertyId: 'gone', propertyName: '旧', aggregation: 'avg' }, { propertyName: '旧', unit: '', aggregation: 'sum' }],
  ])('PROPERTY_VALUE: %s', (_name, over, expected) => {
    expect(normalizeEventGoal(goal({ metricType: 'PROPERTY_VALUE', ...over }), properties)).toMatchObject(expected);
  });
});

describe('validation', () => {
  it.each([
    ['disabled goals pass', goal({ enabled: false, targetAmount: -1 }), null],
    ['target 0', goal({ targetAmount: 0, metricType: 'PROPERTY_VALUE' }, { type: 'WEEKLY' }), '请填写大于 0 的目标量'],
    ['target not a number', goal({ targetAmount: Number.NaN }), '请填写大于 0 的目标量'],
    ['fraction of a count', goal({ targetAmount: 1.5 }, { type: 'WEEKLY' }), '此目标类别的目标量需为整数'],
    ['fraction of a property', goal({ targetAmount: 1.5, metricType: 'PROPERTY_VALUE', propertyId: 'n' }), null],
    ['text property', goal({ metricType: 'PROPERTY_VALUE', propertyId: 't' }, { type: 'WEEKLY' }), '请选择有效的统计属性'],
    ['weekly without days', goal({}, { type: 'WEEKLY' }), '请选择每周执行日期'],
    ['monthly without days', goal({}, { type: 'MONTHLY_DATE' }), '请选择每月执行日期'],
    ['custom without rule', goal({}, { type: 'CUSTOM', customRule: '  ' }), '请选择自定义执行日期'],
    ['interval 0', goal({}, { type: 'INTERVAL_DAYS', intervalDays: 0 }), '请填写有效的周期天数或间隔'],
    ['interval 1.5 weeks', goal({}, { type: 'INTERVAL_WEEKS', intervalWeeks: 1.5 }), '请填写有效的周期天数或间隔'],
    ['8 days a week', goal({}, { type: 'WEEKLY_DAYS', weeklyDays: 8 }), '请填写有效的周期天数或间隔'],
    ['32 days a month', goal({}, { type: 'MONTHLY_DAYS', monthlyDays: 32 }), '请填写有效的周期天数或间隔'],
    ['31 days a month', goal({}, { type: 'MONTHLY_DAYS', monthlyDays: 31 }), null],
  ])('%s', (_name, g, message) => {
    expect(validateEventGoal(g, properties)).toBe(message);
  });

  it('groups the period types by mode', () => {
    expect(['NONE', 'DAILY', 'INTERVAL_DAYS', 'NATURAL_YEAR', 'WEEKLY_DAYS', 'CUSTOM'].map(eventGoalPeriodMode)).toEqual(['NONE', 'SINGLE', 'MULTI', 'MULTI', 'SINGLE', 'SINGLE']);
    expect(eventGoalPeriodError({ type: 'DAILY' })).toBeNull();
  });
});

describe('texts', () => {
  it.each([
    [{ type: 'INTERVAL_DAYS', intervalDays: 3 }, '每隔3天'],
    [{ type: 'INTERVAL_WEEKS', intervalWeeks: 0 }, '每隔1周'],
    [{ type: 'INTERVAL_MONTHS', intervalMonths: 2 }, '每隔2个月'],
    [{ type: 'WEEKLY_DAYS', weeklyDays: 3 }, '每周3天'],
    [{ type: 'MONTHLY_DAYS', monthlyDays: 10 }, '每月10天'],
    [{ type: 'WEEKLY', weekDays: [7, 1, 3] }, '每周一、三、日'],
    [{ type: 'MONTHLY_DATE', monthDays: [15, 1] }, '每月1、15日'],
    [{ type: 'WORKDAY' }, '法定工作日'],
    [{ type: 'NATURAL_WEEK' }, '每个自然周'],
    [{ type: 'BOGUS' }, '自定义周期'],
  ])('period summary of %j', (frequency, text) => {
    expect(eventGoalPeriodSummary(frequency)).toBe(text);
  });

  it('summarises a goal', () => {
    expect(eventGoalSummary(goal({ enabled: false }))).toBe('未开启');
    expect(eventGoalSummary(goal({ targetAmount: 3 }))).toBe('每天 · 记录次数 3次');
    expect(eventGoalSummary(goal({ metricType: 'PROPERTY_VALUE', propertyName: '', targetAmount: 4, unit: '分' }, { type: 'NATURAL_WEEK' }))).toBe('每个自然周 · 属性值 4分');
    expect(eventGoalSummary(goal({ metricType: 'PROPERTY_VALUE', propertyName: '金额', targetAmount: 9.5, unit: '元' }))).toBe('每天 · 金额 9.5元');
    expect(eventGoalSummary(goal({ metricType: 'ODD' }))).toBe('每天 · 记录次数 1次');
  });

  it.each([
    [{ type: 'NONE' }, null, '2.3次'],
    [{ type: 'DAILY' }, null, '每天2.3次'],
    [{ type: 'WEEKLY', weekDays: [5, 1] }, null, '每周一、五，每天2.3次'],
    [{ type: 'WEEKLY' }, null, '每周2.3次'],
    [{ type: 'MONTHLY_DATE', monthDays: [20, 5] }, null, '每月5号、20号，每天2.3次'],
    [{ type: 'MONTHLY_DATE' }, null, '每月2.3次'],
    [{ type: 'INTERVAL_DAYS', intervalDays: 3 }, null, '每3天2.3次'],
    [{ type: 'INTERVAL_WEEKS', intervalWeeks: 2 }, null, '每2周2.3次'],
    [{ type: 'INTERVAL_MONTHS', intervalMonths: 2 }, null, '每2月2.3次'],
    [{ type: 'NATURAL_WEEK' }, null, '每周2.3次'],
    [{ type: 'NATURAL_MONTH' }, null, '每月2.3次'],
    [{ type: 'NATURAL_YEAR' }, null, '每年2.3次'],
    [{ type: 'WEEKLY_DAYS', weeklyDays: 3 }, null, '每周任意3天，每天2.3次'],
    [{ type: 'MONTHLY_DAYS', monthlyDays: 8 }, null, '每月任意8天，每天2.3次'],
    [{ type: 'EBBINGHAUS' }, null, '艾宾浩斯，2.3次'],
    [{ type: 'WORKDAY' }, null, '每个工作日2.3次'],
    [{ type: 'WEEKLY_FROM_START' }, '2025-03-09', '每周日，2.3次'],
    [{ type: 'WEEKLY_FROM_START' }, null, '每周2.3次'],
    [{ type: 'MONTHLY_FROM_START' }, '2025-03-09', '每月9号，2.3次'],
    [{ type: 'YEARLY_FROM_START' }, '2024-02-29', '每年2月29日，2.3次'],
    [{ type: 'CUSTOM', customRule: 'dates:v1:2025-03-08,2026-01-02' }, null, '2025年3月8日、2026年1月2日，2.3次'],
    [{ type: 'CUSTOM', customRule: '3月8日' }, null, '3月8日，2.3次'],
    [{ type: 'CUSTOM' }, null, '自定义，2.3次'],
  ])('caption of %j starting %s', (frequency, startDate, text) => {
    expect(eventGoalTargetCaption(goal({ targetAmount: 2.26, startDate }, frequency))).toBe(text);
  });
});
