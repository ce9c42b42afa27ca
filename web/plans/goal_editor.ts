// The event goal editor's rules: the goal it starts from, what choosing a metric, a property or
// a period does, the period picker's groups and texts, and the goal handed back. Pure functions.
import { propertyOptions } from '../core/model_properties';
import {
  defaultEventGoal, eventGoalPeriodMode, eventGoalPeriodSummary, goalUnit, isChoiceProperty, isEventGoalProperty, normalizeEventGoal,
  validateEventGoal, type EventGoal, type GoalFrequency,
} from './event_goal';

type Plain = Record<string, unknown>;

export type PeriodMode = 'NONE' | 'SINGLE' | 'MULTI';

export const PERIOD_MODES: ReadonlyArray<{ mode: PeriodMode; label: string }> = [
  { mode: 'NONE', label: '不设周期' },
  { mode: 'SINGLE', label: '单日周期' },
  { mode: 'MULTI', label: '多日周期' },
];

/** The type a mode switches to. */
const MODE_FIRST_TYPE: Readonly<Record<PeriodMode, string>> = { NONE: 'NONE', SINGLE: 'DAILY', MULTI: 'NATURAL_WEEK' };

export const SINGLE_PERIOD_TYPES: ReadonlyArray<readonly [string, string]> = [
  ['DAILY', '每天'],
  ['WORKDAY', '法定工作日'],
  ['WEEKLY_FROM_START', '每周（开始日）'],
  ['MONTHLY_FROM_START', '每月（开始日）'],
  ['YEARLY_FROM_START', '每年（开始日）'],
  ['WEEKLY', '每周几'],
  ['MONTHLY_DATE', '每月几号'],
  ['WEEKLY_DAYS', '每周几天'],
  ['MONTHLY_DAYS', '每月几天'],
  ['EBBINGHAUS', '艾宾浩斯'],
  ['CUSTOM', '自定义日期'],
];

export const MULTI_PERIOD_TYPES: ReadonlyArray<readonly [string, string]> = [
  ['INTERVAL_DAYS', '每几天'],
  ['INTERVAL_WEEKS', '每几个周'],
  ['INTERVAL_MONTHS', '每几个月'],
  ['NATURAL_WEEK', '每个自然周'],
  ['NATURAL_MONTH', '每个自然月'],
  ['NATURAL_YEAR', '每个自然年'],
];

/** The number fields of the period types that take one. */
export const PERIOD_COUNT_FIELDS: Readonly<Record<string, { key: keyof GoalFrequency; label: string; unit: string; max?: number }>> = {
  INTERVAL_DAYS: { key: 'intervalDays', label: '每个周期', unit: '天' },
  INTERVAL_WEEKS: { key: 'intervalWeeks', label: '每个周期', unit: '周' },
  INTERVAL_MONTHS: { key: 'intervalMonths', label: '每个周期', unit: '个月' },
  WEEKLY_DAYS: { key: 'weeklyDays', label: '每周完成', unit: '天', max: 7 },
  MONTHLY_DAYS: { key: 'monthlyDays', label: '每月完成', unit: '天', max: 31 },
};

export function periodModeOf(type: string): PeriodMode {
  return eventGoalPeriodMode(type);
}

/** The type buttons of a mode; "自定义日期" only for a frequency that already is custom. */
export function periodTypeButtons(mode: PeriodMode, editedType: string): ReadonlyArray<readonly [string, string]> {
  if (mode === 'MULTI') return MULTI_PERIOD_TYPES;
  if (mode === 'SINGLE') return SINGLE_PERIOD_TYPES.filter(([type]) => type !== 'CUSTOM' || editedType === 'CUSTOM');
  return [];
}

/** Another type: holiday skipping survives only into a single-day type. */
export function choosePeriodType(frequency: GoalFrequency, type: string): GoalFrequency {
  return { ...frequency, type, skipLegalHolidays: periodModeOf(type) === 'SINGLE' ? frequency.skipLegalHolidays : false };
}

export function choosePeriodMode(frequency: GoalFrequency, mode: PeriodMode): GoalFrequency {
  return choosePeriodType(frequency, MODE_FIRST_TYPE[mode]);
}

/** A weekday or month day toggled, the list kept ascending. */
export function toggledDay(days: readonly number[], day: number): number[] {
  return days.includes(day) ? days.filter((d) => d !== day) : [...days, day].sort((a, b) => a - b);
}

const WEEKDAY_CHARS = ['日', '一', '二', '三', '四', '五', '六'];

function startParts(startDate: string | null | undefined, today: string): { month: number; day: number; weekday: string } {
  const key = /^\d{4}-\d{2}-\d{2}/.test(String(startDate ?? '')) ? String(startDate).slice(0, 10) : today;
  const [y, m, d] = key.split('-').map(Number);
  return { month: m, day: d, weekday: WEEKDAY_CHARS[new Date(Date.UTC(y, m - 1, d)).getUTCDay()] };
}

const countOf = (value: unknown) => {
  const n = Math.floor(Number(value));
  return Number.isFinite(n) && n >= 1 ? n : 1;
};

/** The line under the period types: what the chosen frequency means, from the start date (today when none). */
export function periodDescription(frequency: Partial<GoalFrequency>, startDate: string | null | undefined, today: string): string {
  const { month, day, weekday } = startParts(startDate, today);
  const date = `${month}月${day}日`;
  switch (String(frequency.type ?? '')) {
    case 'NONE': return '不设周期，从开始日起累计，达到目标量即可。';
    case 'DAILY': return `从${date}开始，每一天单独计算目标进度。`;
    case 'WORKDAY': return '每个法定工作日单独计算，包含调休上班日。';
    case 'WEEKLY_FROM_START': return `从${date}开始，每周${weekday}执行。`;
    case 'MONTHLY_FROM_START': return `每月${day}日执行；当月没有该日期时落在月末。`;
    case 'YEARLY_FROM_START': return `每年${date}执行。`;
    case 'WEEKLY': return '在选定的星期执行，每个执行日单独计算目标进度。';
    case 'MONTHLY_DATE': return '在选定的日期执行，每个执行日单独计算目标进度。';
    case 'WEEKLY_DAYS': return `每个自然周内完成 ${countOf(frequency.weeklyDays)} 天，不限定具体星期。`;
    case 'MONTHLY_DAYS': return `每个自然月内完成 ${countOf(frequency.monthlyDays)} 天，不限定具体日期。`;
    case 'EBBINGHAUS': return `从${date}起，在第 1、2、3、5、8、17、22、47 天执行。`;
    case 'CUSTOM': return '在已设置的自定义日期执行。';
    default: return `${eventGoalPeriodSummary(frequency)}为一个目标周期，周期内累计达到目标量即可。`;
  }
}

// ---- the goal editor ----

/** The event's goal, else the default switched off and starting today. */
export function startingGoal(goal: EventGoal | null | undefined, today: string): EventGoal {
  return goal ? { ...goal, frequency: { ...goal.frequency } } : { ...defaultEventGoal(), enabled: false, startDate: today };
}

const findProperty = (properties: readonly Plain[], id: unknown) => properties.find((p) => String(p.id ?? '') === String(id ?? ''));

/** The properties a goal may measure. */
export function goalProperties(properties: readonly Plain[]): Plain[] {
  return properties.filter(isEventGoalProperty);
}

export function chooseGoalMetric(goal: EventGoal, metric: string, properties: readonly Plain[]): EventGoal {
  return { ...goal, metricType: metric, unit: goalUnit(metric, findProperty(properties, goal.propertyId)) };
}

/** Another property: its name and unit, no chosen option. */
export function chooseGoalProperty(goal: EventGoal, propertyId: string, properties: readonly Plain[]): EventGoal {
  const property = findProperty(properties, propertyId);
  return {
    ...goal,
    propertyId,
    propertyName: property ? String(property.name ?? '') : '',
    choiceId: null,
    choiceName: null,
    unit: goalUnit(goal.metricType, property),
  };
}

export interface GoalChoiceOption {
  value: string;
  label: string;
}

const firstPresent = (option: Plain, keys: readonly string[]) => {
  for (const key of keys) {
    const value = option[key];
    if (value !== undefined && value !== null && value !== '') return String(value);
  }
  return '';
};

/** The options of a choice property as the goal editor offers them. */
export function goalChoiceOptions(property: Plain | null | undefined): GoalChoiceOption[] {
  if (!property || !isChoiceProperty(property)) return [];
  return propertyOptions(property).map((option, index) => ({
    value: firstPresent(option, ['id', 'value', 'name', 'label']) || String(index),
    label: firstPresent(option, ['name', 'label', 'value']) || `选项 ${index + 1}`,
  }));
}

/** How a number or rating property's values add up: "avg" shows as itself, anything else as "sum". */
export const goalAggregationShown = (aggregation: unknown) => (aggregation === 'avg' ? 'avg' : 'sum');

export type GoalConfirmation = { ok: true; goal: EventGoal | null } | { ok: false; message: string };

/** Off gives no goal; on, the normalised goal starting today when no start is set, unless it is invalid. */
export function confirmGoal(goal: EventGoal, properties: readonly Plain[], today: string): GoalConfirmation {
  if (!goal.enabled) return { ok: true, goal: null };
  const normalized = normalizeEventGoal({ ...goal, startDate: goal.startDate || today }, properties);
  const message = validateEventGoal(normalized, properties);
  return message ? { ok: false, message } : { ok: true, goal: normalized };
}
