// The goal an event may carry inside its `extra_info` (`eventGoal`): the record, its option
// tables, defaults, normalisation, validation and texts. Pure functions.
import { parseJson } from '../core/model_ids';
import { propertyOptions } from '../core/model_properties';

export type EventGoalMetric = 'RECORD_COUNT' | 'RECORD_DURATION' | 'PROPERTY_VALUE' | 'FOCUS_DURATION' | 'FOCUS_COUNT';
export type EventGoalAggregation = 'sum' | 'avg' | 'max' | 'min' | 'latest' | 'earliest';
export type EventGoalPeriodType =
  | 'NONE' | 'DAILY' | 'WEEKLY' | 'MONTHLY_DATE' | 'WORKDAY' | 'INTERVAL_DAYS' | 'INTERVAL_WEEKS'
  | 'INTERVAL_MONTHS' | 'NATURAL_WEEK' | 'NATURAL_MONTH' | 'NATURAL_YEAR' | 'WEEKLY_FROM_START'
  | 'MONTHLY_FROM_START' | 'YEARLY_FROM_START' | 'WEEKLY_DAYS' | 'MONTHLY_DAYS' | 'EBBINGHAUS' | 'CUSTOM';

export interface GoalFrequency {
  type: string;
  weekDays: number[];
  monthDays: number[];
  intervalDays: number;
  intervalWeeks: number;
  intervalMonths: number;
  weeklyDays: number;
  monthlyDays: number;
  customRule: string;
  skipLegalHolidays: boolean;
}

export interface EventGoal {
  enabled: boolean;
  metricType: string;
  propertyId: string;
  propertyName: string;
  aggregation: string;
  choiceId: string | null;
  choiceName: string | null;
  targetAmount: number;
  unit: string;
  startDate: string | null;
  frequency: GoalFrequency;
}

export function defaultGoalFrequency(): GoalFrequency {
  return {
    type: 'DAILY',
    weekDays: [],
    monthDays: [],
    intervalDays: 1,
    intervalWeeks: 1,
    intervalMonths: 1,
    weeklyDays: 1,
    monthlyDays: 1,
    customRule: '',
    skipLegalHolidays: false,
  };
}

export function defaultEventGoal(): EventGoal {
  return {
    enabled: true,
    metricType: 'RECORD_COUNT',
    propertyId: '',
    propertyName: '',
    aggregation: 'sum',
    choiceId: null,
    choiceName: null,
    targetAmount: 1,
    unit: '次',
    startDate: null,
    frequency: defaultGoalFrequency(),
  };
}

export const EVENT_GOAL_METRICS: ReadonlyArray<{ value: EventGoalMetric; label: string }> = [
  { value: 'RECORD_COUNT', label: '记录次数' },
  { value: 'RECORD_DURATION', label: '记录时长' },
  { value: 'PROPERTY_VALUE', label: '属性值' },
  { value: 'FOCUS_DURATION', label: '专注时长' },
  { value: 'FOCUS_COUNT', label: '专注次数' },
];

export type EventGoalPeriodKind = 'span' | 'day' | 'window';

export const EVENT_GOAL_PERIODS: ReadonlyArray<{ value: EventGoalPeriodType; label: string; kind: EventGoalPeriodKind }> = [
  { value: 'NONE', label: '不设周期', kind: 'span' },
  { value: 'DAILY', label: '每天', kind: 'day' },
  { value: 'WEEKLY', label: '每周指定日期', kind: 'day' },
  { value: 'MONTHLY_DATE', label: '每月指定日期', kind: 'day' },
  { value: 'WORKDAY', label: '法定工作日', kind: 'day' },
  { value: 'INTERVAL_DAYS', label: '每隔几天', kind: 'window' },
  { value: 'INTERVAL_WEEKS', label: '每隔几周', kind: 'window' },
  { value: 'INTERVAL_MONTHS', label: '每隔几个月', kind: 'window' },
  { value: 'NATURAL_WEEK', label: '每个自然周', kind: 'window' },
  { value: 'NATURAL_MONTH', label: '每个自然月', kind: 'window' },
  { value: 'NATURAL_YEAR', label: '每个自然年', kind: 'window' },
  { value: 'WEEKLY_FROM_START', label: '从开始日期每周', kind: 'day' },
  { value: 'MONTHLY_FROM_START', label: '从开始日期每月', kind: 'day' },
  { value: 'YEARLY_FROM_START', label: '从开始日期每年', kind: 'day' },
  { value: 'WEEKLY_DAYS', label: '每周完成几天', kind: 'window' },
  { value: 'MONTHLY_DAYS', label: '每月完成几天', kind: 'window' },
  { value: 'EBBINGHAUS', label: '艾宾浩斯周期', kind: 'day' },
];

export const EVENT_GOAL_WINDOW_TYPES: ReadonlySet<string> = new Set(
  EVENT_GOAL_PERIODS.filter((p) => p.kind === 'window').map((p) => p.value),
);

export const HOLIDAY_SKIP_TYPES: ReadonlySet<string> = new Set([
  'DAILY', 'WEEKLY', 'MONTHLY_DATE', 'WEEKLY_FROM_START', 'MONTHLY_FROM_START', 'YEARLY_FROM_START', 'EBBINGHAUS', 'CUSTOM',
]);

const MULTI_TYPES = new Set(['INTERVAL_DAYS', 'INTERVAL_WEEKS', 'INTERVAL_MONTHS', 'NATURAL_WEEK', 'NATURAL_MONTH', 'NATURAL_YEAR']);

export function eventGoalPeriodMode(type: string): 'NONE' | 'MULTI' | 'SINGLE' {
  if (type === 'NONE') return 'NONE';
  return MULTI_TYPES.has(type) ? 'MULTI' : 'SINGLE';
}

type Plain = Record<string, unknown>;

function isPlainObject(value: unknown): value is Plain {
  return Boolean(value) && typeof value === 'object' && !Array.isArray(value);
}

/** `base` overlaid with the own keys of `over`; a synced "__proto__" key is never merged. */
function overlay<T extends object>(base: T, over: Plain): T {
  const out: Plain = { ...(base as Plain) };
  for (const key of Object.keys(over)) {
    if (key === '__proto__') continue;
    out[key] = over[key];
  }
  return out as T;
}

/** `extra_info` of a row as an object: invalid text, arrays and other values read as {}. */
export function readExtraInfo(row: { extra_info?: unknown } | null | undefined): Plain {
  const raw = row?.extra_info;
  const parsed = typeof raw === 'string' ? parseJson<unknown>(raw, {}) : raw;
  return isPlainObject(parsed) ? overlay({}, parsed) : {};
}

export function readEventGoal(event: { extra_info?: unknown } | null | undefined): EventGoal | null {
  const stored = readExtraInfo(event).eventGoal;
  if (!isPlainObject(stored)) return null;
  const goal = overlay(defaultEventGoal(), stored);
  goal.frequency = overlay(defaultGoalFrequency(), isPlainObject(stored.frequency) ? stored.frequency : {});
  return goal;
}

export function writeEventGoal(extraInfo: string | null | undefined, goal: EventGoal | null | undefined): string {
  const info = readExtraInfo({ extra_info: extraInfo ?? '' });
  if (goal && goal.enabled) info.eventGoal = goal;
  else delete info.eventGoal;
  return JSON.stringify(info);
}

const upper = (value: unknown) => String(value ?? '').toUpperCase();

export function isEventGoalProperty(property: Plain | null | undefined): boolean {
  return ['NUMBER', 'RATING', 'SINGLE_CHOICE', 'MULTIPLE_CHOICE'].includes(upper(property?.type));
}

export function isChoiceProperty(property: Plain | null | undefined): boolean {
  return upper(property?.type).includes('CHOICE');
}

export function goalUnit(metric: string, property?: Plain | null): string {
  if (metric === 'PROPERTY_VALUE') {
    const type = upper(property?.type);
    if (type === 'RATING') return '分';
    if (type.includes('CHOICE')) return '次';
    return type === 'NUMBER' && typeof property?.unit === 'string' ? property.unit : '';
  }
  return metric.endsWith('DURATION') ? '分钟' : '次';
}

const present = (value: unknown) => value !== undefined && value !== null && value !== '';
const firstPresent = (option: Plain, keys: string[]) => {
  for (const key of keys) if (present(option[key])) return String(option[key]);
  return '';
};

function findGoalProperty(goal: EventGoal, properties: readonly Plain[]): Plain | undefined {
  return properties.find((p) => String(p.id ?? '') === String(goal.propertyId ?? '') && isEventGoalProperty(p));
}

export function normalizeEventGoal(goal: EventGoal, properties: readonly Plain[]): EventGoal {
  const metric = String(goal.metricType);
  if (metric !== 'PROPERTY_VALUE') {
    return { ...goal, propertyId: '', propertyName: '', choiceId: null, choiceName: null, aggregation: 'sum', unit: goalUnit(metric) };
  }
  const property = findGoalProperty(goal, properties);
  const choice = isChoiceProperty(property);
  let choiceId: string | null = null;
  let choiceName: string | null = null;
  if (property && choice && present(goal.choiceId)) {
    const option = propertyOptions(property).find(
      (o) => firstPresent(o, ['id', 'value', 'name', 'label']) === String(goal.choiceId),
    );
    if (option) {
      choiceId = firstPresent(option, ['id', 'value', 'name', 'label']);
      choiceName = firstPresent(option, ['name', 'label', 'value']);
    }
  }
  return {
    ...goal,
    propertyName: property ? String(property.name ?? '') : goal.propertyName,
    unit: goalUnit(metric, property),
    aggregation: goal.aggregation === 'avg' && property && !choice ? 'avg' : 'sum',
    // Only a choice property counts one option; a choice left from an earlier property would make
    // a number goal count records instead of summing values.
    choiceId: choice ? choiceId : property ? null : goal.choiceId,
    choiceName: choice ? choiceName : property ? null : goal.choiceName,
  };
}

const isWholeAtLeast = (value: unknown, min: number, max = Infinity) => {
  const n = typeof value === 'number' ? value : Number.NaN;
  return Number.isInteger(n) && n >= min && n <= max;
};

export function eventGoalPeriodError(frequency: Partial<GoalFrequency>): string | null {
  const type = String(frequency.type ?? '');
  const list = (value: unknown) => (Array.isArray(value) ? value : []);
  if (type === 'WEEKLY' && list(frequency.weekDays).length === 0) return '请选择每周执行日期';
  if (type === 'MONTHLY_DATE' && list(frequency.monthDays).length === 0) return '请选择每月执行日期';
  if (type === 'CUSTOM' && !String(frequency.customRule ?? '').trim()) return '请选择自定义执行日期';
  const bad = '请填写有效的周期天数或间隔';
  if (type === 'INTERVAL_DAYS' && !isWholeAtLeast(frequency.intervalDays, 1)) return bad;
  if (type === 'INTERVAL_WEEKS' && !isWholeAtLeast(frequency.intervalWeeks, 1)) return bad;
  if (type === 'INTERVAL_MONTHS' && !isWholeAtLeast(frequency.intervalMonths, 1)) return bad;
  if (type === 'WEEKLY_DAYS' && !isWholeAtLeast(frequency.weeklyDays, 1, 7)) return bad;
  if (type === 'MONTHLY_DAYS' && !isWholeAtLeast(frequency.monthlyDays, 1, 31)) return bad;
  return null;
}

export function validateEventGoal(goal: EventGoal, properties: readonly Plain[]): string | null {
  if (!goal.enabled) return null;
  const target = goal.targetAmount;
  if (typeof target !== 'number' || !Number.isFinite(target) || target <= 0) return '请填写大于 0 的目标量';
  if (goal.metricType !== 'PROPERTY_VALUE' && !Number.isInteger(target)) return '此目标类别的目标量需为整数';
  if (goal.metricType === 'PROPERTY_VALUE' && !findGoalProperty(goal, properties)) return '请选择有效的统计属性';
  return eventGoalPeriodError(goal.frequency);
}

const WEEKDAY_NAMES = ['一', '二', '三', '四', '五', '六', '日'];
const count = (value: unknown) => Math.max(1, Math.floor(Number(value) || 0));
const sortedNumbers = (value: unknown) =>
  (Array.isArray(value) ? value : []).map(Number).filter(Number.isFinite).sort((a, b) => a - b);
const weekdayText = (days: unknown) => sortedNumbers(days).map((d) => WEEKDAY_NAMES[d - 1] ?? String(d)).join('、');

export function periodLabel(type: string): string | undefined {
  return EVENT_GOAL_PERIODS.find((p) => p.value === type)?.label;
}

export function eventGoalPeriodSummary(frequency: Partial<GoalFrequency>): string {
  const type = String(frequency.type ?? '');
  switch (type) {
    case 'INTERVAL_DAYS': return `每隔${count(frequency.intervalDays)}天`;
    case 'INTERVAL_WEEKS': return `每隔${count(frequency.intervalWeeks)}周`;
    case 'INTERVAL_MONTHS': return `每隔${count(frequency.intervalMonths)}个月`;
    case 'WEEKLY_DAYS': return `每周${count(frequency.weeklyDays)}天`;
    case 'MONTHLY_DAYS': return `每月${count(frequency.monthlyDays)}天`;
    case 'WEEKLY': return `每周${weekdayText(frequency.weekDays)}`;
    case 'MONTHLY_DATE': return `每月${sortedNumbers(frequency.monthDays).join('、')}日`;
    default: return periodLabel(type) ?? '自定义周期';
  }
}

export function eventGoalSummary(goal: EventGoal | null | undefined): string {
  if (!goal || !goal.enabled) return '未开启';
  const metric =
    goal.metricType === 'PROPERTY_VALUE'
      ? goal.propertyName || '属性值'
      : (EVENT_GOAL_METRICS.find((m) => m.value === goal.metricType)?.label ?? '记录次数');
  return `${eventGoalPeriodSummary(goal.frequency)} · ${metric} ${goal.targetAmount}${goal.unit}`;
}

const oneDecimal = (value: unknown) => String(Math.round((Number(value) || 0) * 10) / 10);

export function eventGoalTargetCaption(goal: EventGoal): string {
  const f = goal.frequency;
  const a = `${oneDecimal(goal.targetAmount)}${goal.unit}`;
  const start = typeof goal.startDate === 'string' ? goal.startDate.slice(0, 10) : '';
  const startMatch = /^(\d{4})-(\d{2})-(\d{2})$/.exec(start);
  switch (String(f.type)) {
    case 'NONE': return a;
    case 'DAILY': return `每天${a}`;
    case 'WEEKLY': return sortedNumbers(f.weekDays).length ? `每周${weekdayText(f.weekDays)}，每天${a}` : `每周${a}`;
    case 'MONTHLY_DATE': {
      const days = sortedNumbers(f.monthDays);
      return days.length ? `每月${days.map((d) => `${d}号`).join('、')}，每天${a}` : `每月${a}`;
    }
    case 'INTERVAL_DAYS': return `每${count(f.intervalDays)}天${a}`;
    case 'INTERVAL_WEEKS': return `每${count(f.intervalWeeks)}周${a}`;
    case 'INTERVAL_MONTHS': return `每${count(f.intervalMonths)}月${a}`;
    case 'NATURAL_WEEK': return `每周${a}`;
    case 'NATURAL_MONTH': return `每月${a}`;
    case 'NATURAL_YEAR': return `每年${a}`;
    case 'WEEKLY_DAYS': return `每周任意${count(f.weeklyDays)}天，每天${a}`;
    case 'MONTHLY_DAYS': return `每月任意${count(f.monthlyDays)}天，每天${a}`;
    case 'EBBINGHAUS': return `艾宾浩斯，${a}`;
    case 'WORKDAY': return `每个工作日${a}`;
    case 'WEEKLY_FROM_START': {
      if (!startMatch) return `每周${a}`;
      const weekday = new Date(Date.UTC(+startMatch[1], +startMatch[2] - 1, +startMatch[3])).getUTCDay();
      return `每周${'日一二三四五六'[weekday]}，${a}`;
    }
    case 'MONTHLY_FROM_START': return startMatch ? `每月${Number(startMatch[3])}号，${a}` : `每月${a}`;
    case 'YEARLY_FROM_START':
      return startMatch ? `每年${Number(startMatch[2])}月${Number(startMatch[3])}日，${a}` : `每年${a}`;
    case 'CUSTOM': {
      const rule = String(f.customRule ?? '').trim();
      if (rule.startsWith('dates:v1:')) {
        const days = rule
          .slice('dates:v1:'.length)
          .split(',')
          .map((k) => /^(\d{4})-(\d{2})-(\d{2})/.exec(k.trim()))
          .filter((m): m is RegExpExecArray => Boolean(m))
          .map((m) => `${Number(m[1])}年${Number(m[2])}月${Number(m[3])}日`);
        return `${days.join('、') || '自定义'}，${a}`;
      }
      return `${rule || '自定义'}，${a}`;
    }
    default: return a;
  }
}
