// The records of goal lists (goal, plan groups, plans, completion records), the option tables
// of plans and their display texts. Pure functions.
import { parseJson } from '../core/model_ids';
import { dayNumber, fromDayNumber, localDayNumber, parseYmd, type Ymd } from '../core/calendar_days';

export const GOAL_END_DATE_UNSET = 0;

export interface Goal {
  id: string;
  task_list_id: string;
  title: string;
  start_date: number;
  end_date: number;
  enable_real_time_countdown: boolean;
  background_type: string;
  custom_background_path: string;
  encouragement: string;
  status: string;
  created_at: number;
  updated_at: number;
}

export interface PlanGroup {
  id: string;
  task_list_id: string;
  name: string;
  sort_order: number;
  status: string;
  created_at: number;
  updated_at: number;
}

export type PlanDateType = 'NO_DATE' | 'SINGLE_DAY' | 'DATE_RANGE';
export type PlanRepeatType =
  | 'NONE' | 'DAILY' | 'WEEKLY' | 'MONTHLY_DATE' | 'INTERVAL_DAYS' | 'INTERVAL_WEEKS' | 'INTERVAL_MONTHS'
  | 'NATURAL_WEEK' | 'NATURAL_MONTH' | 'NATURAL_YEAR' | 'WEEKLY_DAYS' | 'MONTHLY_DAYS' | 'EBBINGHAUS' | 'CUSTOM';
export type PlanRecordType =
  | 'CHECK_IN' | 'QUANTIFIED' | 'LINKED_EVENT_COUNT' | 'LINKED_EVENT_PROP' | 'LINKED_FOCUS_DURATION'
  | 'LINKED_FOCUS_COUNT' | 'LINKED_TODO';
export type LinkedStatsMode = 'INCLUDE_HISTORY' | 'FROM_BINDING_TIME';

export interface Plan {
  id: string;
  plan_group_id: string;
  name: string;
  date_type: string;
  start_date: number | null;
  end_date: number | null;
  repeat_type: string;
  week_days: number[];
  month_days: number[];
  interval_days: number;
  interval_weeks: number;
  interval_months: number;
  weekly_days: number;
  monthly_days: number;
  custom_rule: string;
  record_type: string;
  has_target_amount: boolean;
  target_amount: number;
  unit: string;
  check_in_swipe_amount: number;
  linked_entity_type: string | null;
  linked_entity_id: string | null;
  linked_entity_name: string | null;
  linked_property_id: string | null;
  linked_property_name: string | null;
  linked_stats_mode: string;
  linked_stats_start_at: number | null;
  extra_info: string;
  today_completed_count: number;
  total_completed_count: number;
  sort_order: number;
  status: string;
  created_at: number;
  updated_at: number;
}

export interface PlanCompletionRecord {
  id: string;
  plan_id: string;
  date: string;
  completed_amount: number;
  total_amount_at_time: number;
  target_amount: number;
  record_type: string;
  note: string;
  focus_session_id: string | null;
  event_record_id: string | null;
  status: string;
  created_at: number;
  updated_at: number;
}

/** Plans as they arrive from storage or another client: any field may be missing or odd. */
export type PlanLike = Partial<Record<keyof Plan, unknown>> & Record<string, unknown>;
export type GoalLike = Partial<Record<keyof Goal, unknown>> & Record<string, unknown>;
export type RecordLike = Partial<Record<keyof PlanCompletionRecord, unknown>> & Record<string, unknown>;

export const EBBINGHAUS_DAY_OFFSETS: readonly number[] = [0, 1, 2, 4, 7, 16, 21, 46];
export const EBBINGHAUS_LAST_OFFSET = 46;

export const PLAN_DETAIL_TAB_TITLES = ['执行历史', '执行方式', '执行月视图', '执行情况', '专注数据'] as const;

export const PLAN_RECORD_TYPES: ReadonlyArray<{ value: PlanRecordType; label: string; badge: string }> = [
  { value: 'CHECK_IN', label: '打卡', badge: '打卡' },
  { value: 'QUANTIFIED', label: '量化', badge: '手动输入' },
  { value: 'LINKED_EVENT_COUNT', label: '事件记录次数', badge: '事件关联' },
  { value: 'LINKED_EVENT_PROP', label: '事件数值属性', badge: '事件关联' },
  { value: 'LINKED_FOCUS_DURATION', label: '专注时长', badge: '专注关联' },
  { value: 'LINKED_FOCUS_COUNT', label: '专注次数', badge: '专注关联' },
  { value: 'LINKED_TODO', label: '待办完成状态', badge: '待办关联' },
];

const DATE_TYPES = new Set(['NO_DATE', 'SINGLE_DAY', 'DATE_RANGE']);

export function planDateType(plan: PlanLike): PlanDateType {
  const type = String(plan.date_type ?? '').toUpperCase();
  return (DATE_TYPES.has(type) ? type : 'NO_DATE') as PlanDateType;
}

export function planRepeatType(plan: PlanLike): string {
  return String(plan.repeat_type || 'NONE').toUpperCase();
}

export function planRecordType(plan: PlanLike | RecordLike): string {
  return String(plan.record_type || 'CHECK_IN').toUpperCase();
}

export function isLinkedPlan(plan: PlanLike): boolean {
  return planRecordType(plan).startsWith('LINKED_');
}

export function recordTypeBadge(type: unknown): string {
  const value = String(type || 'CHECK_IN').toUpperCase();
  return PLAN_RECORD_TYPES.find((t) => t.value === value)?.badge ?? '打卡';
}

const WINDOW_TYPES = new Set(['INTERVAL_WEEKS', 'INTERVAL_MONTHS', 'NATURAL_WEEK', 'NATURAL_MONTH', 'NATURAL_YEAR', 'WEEKLY_DAYS', 'MONTHLY_DAYS']);

export function isPeriodWindowRepeatType(type: unknown): boolean {
  return WINDOW_TYPES.has(String(type ?? '').toUpperCase());
}

export function planExtraInfo(plan: PlanLike): Record<string, unknown> {
  const parsed = typeof plan.extra_info === 'string' ? parseJson<unknown>(plan.extra_info, {}) : plan.extra_info;
  return parsed && typeof parsed === 'object' && !Array.isArray(parsed) ? (parsed as Record<string, unknown>) : {};
}

export function allowsDecimalCompletion(plan: PlanLike): boolean {
  const type = planRecordType(plan);
  if (type === 'LINKED_EVENT_PROP') return true;
  return type === 'QUANTIFIED' && planExtraInfo(plan).allowDecimalCompletion === true;
}

export function formatCompletionAmount(value: unknown, decimal: boolean): string {
  const n = Number(value);
  if (typeof value === 'boolean' || value === null || value === '' || !Number.isFinite(n)) return '0';
  if (!decimal) return String(Math.round(n));
  return String(Math.round(n * 10) / 10);
}

/** Day of a stored time: numbers above 10^10 are ms, smaller ones seconds, texts are parsed. */
export function millisToYmd(value: unknown): Ymd | null {
  if (value === null || value === undefined || value === '' || value === 0) return null;
  let ms: number;
  if (typeof value === 'number') ms = value;
  else if (typeof value === 'string' && value.trim() !== '' && Number.isFinite(Number(value))) ms = Number(value);
  else if (typeof value === 'string') {
    // A bare day key is that calendar day, not UTC midnight shifted into the local zone.
    if (/^\d{4}-\d{2}-\d{2}$/.test(value.trim())) return parseYmd(value.trim());
    ms = Date.parse(value);
  } else return null;
  if (!Number.isFinite(ms) || ms === 0) return null;
  if (Math.abs(ms) <= 1e10) ms *= 1000;
  return fromDayNumber(localDayNumber(ms));
}

export function planDayNumber(value: unknown): number | null {
  const day = millisToYmd(value);
  return day ? dayNumber(day) : null;
}

const WEEKDAY_NAMES = ['一', '二', '三', '四', '五', '六', '日'];
const atLeastOne = (value: unknown) => Math.max(1, Math.floor(Number(value) || 0));
const sortedList = (value: unknown) =>
  (Array.isArray(value) ? value : []).map(Number).filter(Number.isFinite).sort((a, b) => a - b);

export function getRepeatSettingDescription(plan: PlanLike): string {
  switch (planRepeatType(plan)) {
    case 'NONE': return '不重复';
    case 'DAILY': return '每天';
    case 'WEEKLY': {
      const days = sortedList(plan.week_days);
      return days.length ? `每周${days.map((d) => WEEKDAY_NAMES[d - 1] ?? String(d)).join('、')}重复` : '每周重复';
    }
    case 'MONTHLY_DATE': {
      const days = sortedList(plan.month_days);
      return days.length ? days.map((d) => `${d}号`).join('、') : '每月';
    }
    case 'INTERVAL_DAYS': return `每隔${atLeastOne(plan.interval_days)}天`;
    case 'INTERVAL_WEEKS': return `每${atLeastOne(plan.interval_weeks)}周`;
    case 'INTERVAL_MONTHS': return `每${atLeastOne(plan.interval_months)}月`;
    case 'NATURAL_WEEK': return '每个自然周';
    case 'NATURAL_MONTH': return '每个自然月';
    case 'NATURAL_YEAR': return '每个自然年';
    case 'WEEKLY_DAYS': return `每周${atLeastOne(plan.weekly_days)}天`;
    case 'MONTHLY_DAYS': return `每月${atLeastOne(plan.monthly_days)}天`;
    case 'EBBINGHAUS': return '艾宾浩斯';
    case 'CUSTOM': return String(plan.custom_rule ?? '').trim() || '自定义';
    default: return '不重复';
  }
}

export function chineseDate(day: Ymd): string {
  return `${day.y}年${day.m}月${day.d}日`;
}

export interface ExecutionMethodDesc {
  repeatDesc: string;
  recordTypeDesc: string;
  targetDesc: string;
  dateDesc: string;
}

export function generateExecutionMethodDesc(plan: PlanLike): ExecutionMethodDesc {
  const name = String(plan.linked_entity_name ?? '');
  const property = String(plan.linked_property_name ?? '');
  const recordTypeDesc = (() => {
    switch (planRecordType(plan)) {
      case 'QUANTIFIED': return '量化记录';
      case 'LINKED_EVENT_COUNT': return `关联事件「${name}」记录次数`;
      case 'LINKED_EVENT_PROP': return `关联事件「${name}」属性「${property}」`;
      case 'LINKED_FOCUS_DURATION': return `关联事件「${name}」专注时长`;
      case 'LINKED_FOCUS_COUNT': return `关联事件「${name}」专注次数`;
      case 'LINKED_TODO': return `关联待办「${name}」完成状态`;
      default: return '打卡';
    }
  })();
  const targetDesc = plan.has_target_amount === true ? `每次目标: ${formatCompletionAmount(plan.target_amount, true)}${String(plan.unit ?? '')}` : '无目标量';
  const start = millisToYmd(plan.start_date);
  const end = millisToYmd(plan.end_date);
  const dateDesc = (() => {
    switch (planDateType(plan)) {
      case 'SINGLE_DAY': return start ? `指定日期: ${chineseDate(start)}` : '指定日期';
      case 'DATE_RANGE': return `${start ? chineseDate(start) : ''} — ${end ? chineseDate(end) : ''}`;
      default: return '无日期限制';
    }
  })();
  return { repeatDesc: getRepeatSettingDescription(plan), recordTypeDesc, targetDesc, dateDesc };
}

