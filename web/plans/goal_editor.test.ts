import { describe, expect, it } from 'vitest';
import { defaultEventGoal, defaultGoalFrequency, type GoalFrequency } from './event_goal';
import {
  chooseGoalMetric, chooseGoalProperty, choosePeriodMode, choosePeriodType, confirmGoal, goalChoiceOptions, periodDescription,
  periodTypeButtons, startingGoal, toggledDay,
} from './goal_editor';

const TODAY = '2026-12-17';
const freq = (patch: Partial<GoalFrequency>): GoalFrequency => ({ ...defaultGoalFrequency(), ...patch });

describe('periodDescription', () => {
  it.each<[Partial<GoalFrequency>, string | null, string]>([
    [{ type: 'NONE' }, '2026-03-05', '不设周期，从开始日起累计，达到目标量即可。'],
    [{ type: 'DAILY' }, '2026-03-05', '从3月5日开始，每一天单独计算目标进度。'],
    [{ type: 'DAILY' }, null, '从12月17日开始，每一天单独计算目标进度。'],
    [{ type: 'WORKDAY' }, null, '每个法定工作日单独计算，包含调休上班日。'],
    [{ type: 'WEEKLY_FROM_START' }, '2026-03-08', '从3月8日开始，每周日执行。'],
    [{ type: 'WEEKLY_FROM_START' }, '2026-03-05', '从3月5日开始，每周四执行。'],
    [{ type: 'MONTHLY_FROM_START' }, '2026-01-31', '每月31日执行；当月没有该日期时落在月末。'],
    [{ type: 'YEARLY_FROM_START' }, '2024-02-29', '每年2月29日执行。'],
    [{ type: 'WEEKLY' }, null, '在选定的星期执行，每个执行日单独计算目标进度。'],
    [{ type: 'MONTHLY_DATE' }, null, '在选定的日期执行，每个执行日单独计算目标进度。'],
    [{ type: 'WEEKLY_DAYS', weeklyDays: 3 }, null, '每个自然周内完成 3 天，不限定具体星期。'],
    [{ type: 'WEEKLY_DAYS', weeklyDays: Number.NaN }, null, '每个自然周内完成 1 天，不限定具体星期。'],
    [{ type: 'MONTHLY_DAYS', monthlyDays: 12 }, null, '每个自然月内完成 12 天，不限定具体日期。'],
    [{ type: 'EBBINGHAUS' }, '2026-03-05', '从3月5日起，在第 1、2、3、5、8、17、22、47 天执行。'],
    [{ type: 'CUSTOM' }, null, '在已设置的自定义日期执行。'],
    [{ type: 'INTERVAL_DAYS', intervalDays: 3 }, null, '每隔3天为一个目标周期，周期内累计达到目标量即可。'],
    [{ type: 'NATURAL_MONTH' }, null, '每个自然月为一个目标周期，周期内累计达到目标量即可。'],
  ])('%j from %s', (frequency, start, text) => {
    expect(periodDescription(frequency, start, TODAY)).toBe(text);
  });
});

describe('the period picker', () => {
  it('offers "自定义日期" only for a frequency that is custom already', () => {
    expect(periodTypeButtons('SINGLE', 'DAILY').map(([t]) => t)).not.toContain('CUSTOM');
    expect(periodTypeButtons('SINGLE', 'CUSTOM').map(([t]) => t).at(-1)).toBe('CUSTOM');
    expect(periodTypeButtons('MULTI', 'DAILY').map(([, label]) => label)).toEqual(['每几天', '每几个周', '每几个月', '每个自然周', '每个自然月', '每个自然年']);
    expect(periodTypeButtons('NONE', 'NONE')).toEqual([]);
  });

  it.each([
    ['a single-day mode keeps holiday skipping', 'SINGLE', 'DAILY', true],
    ['a multi-day mode drops it', 'MULTI', 'NATURAL_WEEK', false],
    ['no period drops it', 'NONE', 'NONE', false],
  ] as const)('%s', (_name, mode, type, skip) => {
    const next = choosePeriodMode(freq({ type: 'WEEKLY', skipLegalHolidays: true }), mode);
    expect(next.type).toBe(type);
    expect(next.skipLegalHolidays).toBe(skip);
  });

  it('a type of another mode drops holiday skipping; one of the same mode keeps it', () => {
    expect(choosePeriodType(freq({ type: 'DAILY', skipLegalHolidays: true }), 'EBBINGHAUS').skipLegalHolidays).toBe(true);
    expect(choosePeriodType(freq({ type: 'DAILY', skipLegalHolidays: true }), 'INTERVAL_DAYS').skipLegalHolidays).toBe(false);
  });

  it('toggles days and keeps them ascending', () => {
    expect(toggledDay([1, 5], 3)).toEqual([1, 3, 5]);
    expect(toggledDay([1, 3, 5], 3)).toEqual([1, 5]);
  });
});

describe('the goal editor', () => {
  const properties = [
    { id: 'km', name: '距离', type: 'NUMBER', unit: '公里' },
    { id: 'mood', name: '心情', type: 'SINGLE_CHOICE', options: [{ id: 'o1', name: '开心' }, { value: 'v2', label: '一般' }, {}] },
    { id: 'note', name: '备注', type: 'TEXT' },
  ];

  it('starts from the event goal, else from the default switched off and starting today', () => {
    expect(startingGoal(null, TODAY)).toEqual({ ...defaultEventGoal(), enabled: false, startDate: TODAY });
    const stored = { ...defaultEventGoal(), targetAmount: 3 };
    expect(startingGoal(stored, TODAY)).toEqual(stored);
    expect(startingGoal(stored, TODAY).frequency).not.toBe(stored.frequency);
  });

  it('choosing a metric or a property sets the unit; a new property clears the chosen option', () => {
    const goal = { ...defaultEventGoal(), propertyId: 'km' };
    expect(chooseGoalMetric(goal, 'PROPERTY_VALUE', properties).unit).toBe('公里');
    expect(chooseGoalMetric(goal, 'FOCUS_DURATION', properties).unit).toBe('分钟');
    const onMood = chooseGoalProperty({ ...goal, metricType: 'PROPERTY_VALUE', choiceId: 'o1', choiceName: '开心' }, 'mood', properties);
    expect(onMood).toMatchObject({ propertyId: 'mood', propertyName: '心情', choiceId: null, choiceName: null, unit: '次' });
  });

  it('lists choice options by id, value or index, named by name, label or number', () => {
    expect(goalChoiceOptions(properties[1])).toEqual([
      { value: 'o1', label: '开心' },
      { value: 'v2', label: '一般' },
      { value: '2', label: '选项 3' },
    ]);
    expect(goalChoiceOptions(properties[0])).toEqual([]);
  });

  it.each([
    ['switched off gives no goal', { enabled: false, targetAmount: 0 }, { ok: true, goal: null }],
    ['a target of 0', { targetAmount: 0 }, { ok: false, message: '请填写大于 0 的目标量' }],
    ['an empty target', { targetAmount: Number.NaN }, { ok: false, message: '请填写大于 0 的目标量' }],
    ['a fraction of a count', { targetAmount: 1.5 }, { ok: false, message: '此目标类别的目标量需为整数' }],
    ['a property that is not measurable', { metricType: 'PROPERTY_VALUE', propertyId: 'note' }, { ok: false, message: '请选择有效的统计属性' }],
    ['weekly without days', { frequency: freq({ type: 'WEEKLY' }) }, { ok: false, message: '请选择每周执行日期' }],
  ])('confirming: %s', (_name, patch, result) => {
    expect(confirmGoal({ ...defaultEventGoal(), ...patch }, properties, TODAY)).toEqual(result);
  });

  it('confirming a valid goal normalises it and starts it today when no start is set', () => {
    const result = confirmGoal({ ...defaultEventGoal(), metricType: 'PROPERTY_VALUE', propertyId: 'km', aggregation: 'avg', targetAmount: 5.5 }, properties, TODAY);
    expect(result).toEqual({
      ok: true,
      goal: { ...defaultEventGoal(), metricType: 'PROPERTY_VALUE', propertyId: 'km', propertyName: '距离', aggregation: 'avg', targetAmount: 5.5, unit: '公里', startDate: TODAY },
    });
  });
});
