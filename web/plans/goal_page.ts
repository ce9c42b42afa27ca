// The goal page's figures and texts, and the plan editor's draft and the plan it saves. Pure.
import { dayNumber, localMidnight, parseYmd, ymdKey, type Ymd } from '../core/calendar_days';
import { defaultGoalFrequency, eventGoalPeriodSummary, type GoalFrequency } from './event_goal';
import {
  allowsDecimalCompletion, millisToYmd, planDateType, planRecordType, planRepeatType, type GoalLike, type Plan, type PlanLike, type RecordLike,
} from './plan_model';
import { goalRemainingDays, isPlanCompleted, planSectionLabel, todayYmd } from './plan_engine';
import { draftHasTargetAmount, planBindingFields, type PlanDraft } from './plan_detail';

type Row = Record<string, unknown>;

const pad = (n: number) => String(n).padStart(2, '0');
const num = (v: unknown) => (Number.isFinite(Number(v)) ? Number(v) : 0);

export function goalHeaderSubtitle(groupCount: number, planCount: number): string {
  return `目标清单 · ${groupCount} 个计划组 · ${planCount} 项计划`;
}

/** "YYYY.MM.DD" of a stored day (ms, seconds or a day key); "" without one. */
export function dotDate(value: unknown): string {
  const day = millisToYmd(value);
  return day ? `${day.y}.${pad(day.m)}.${pad(day.d)}` : '';
}

export function goalDatesText(goal: GoalLike): string {
  const start = dotDate(goal.start_date);
  const end = num(goal.end_date) > 0 ? dotDate(goal.end_date) : '';
  return end ? `${start} — ${end}` : start;
}

export function goalRemainingText(goal: GoalLike, nowMs: number): string {
  const days = goalRemainingDays(goal, nowMs);
  if (days === null) return '未设置结束日期';
  return days < 0 ? `已逾期 ${-days} 天` : `还剩 ${days} 天`;
}

/** Amounts shortened for the plan rows: 万 from 10,000 up (one decimal at most), else whole or one decimal. */
export function formatCompact(value: unknown): string {
  const n = num(value);
  const oneDecimal = (x: number) => String(Math.round(x * 10) / 10);
  return Math.abs(n) >= 10_000 ? `${oneDecimal(n / 10_000)}万` : oneDecimal(n);
}

export function planUnit(plan: PlanLike): string {
  const unit = String(plan.unit ?? '').trim();
  if (unit) return unit;
  return planRecordType(plan) === 'QUANTIFIED' ? '' : '次';
}

function shortDay(day: Ymd, today: Ymd): string {
  const md = `${pad(day.m)}.${pad(day.d)}`;
  return day.y === today.y ? md : `${day.y}.${md}`;
}

/** The date line of a plan row: a range as MM.DD ~ MM.DD, else the start day, else "无日期"; the year when not this year's. */
export function planDateText(plan: PlanLike, today: Ymd): string {
  const start = millisToYmd(plan.start_date);
  const end = millisToYmd(plan.end_date);
  if (planDateType(plan) === 'DATE_RANGE' && start && end) return `${shortDay(start, today)} ~ ${shortDay(end, today)}`;
  if (start && planDateType(plan) !== 'NO_DATE') return shortDay(start, today);
  return '无日期';
}

export interface GroupColumnModel<T extends Row = Row> {
  group: T;
  index: number;
  inProgress: T[];
  done: T[];
  labels: Map<string, string | null>;
  doneShare: number;
}

/** A group's plans in `sort_order`, split by today's section label: none = in progress. */
export function groupColumn<T extends Row>(group: T, index: number, plans: readonly T[], records: readonly RecordLike[], today: Ymd): GroupColumnModel<T> {
  const own = plans
    .filter((p) => String(p.plan_group_id) === String(group.id))
    .sort((a, b) => num(a.sort_order) - num(b.sort_order));
  const labels = new Map<string, string | null>();
  for (const p of own) labels.set(String(p.id), planSectionLabel(p, today, records, today));
  const inProgress = own.filter((p) => labels.get(String(p.id)) === null);
  const done = own.filter((p) => labels.get(String(p.id)) !== null);
  return { group, index, inProgress, done, labels, doneShare: own.length ? done.length / own.length : 0 };
}

export function finishedPlanCount(plans: readonly PlanLike[], today: Ymd): number {
  return plans.filter((p) => isPlanCompleted(p, today)).length;
}

/** Where a menu anchored to a button opens: under it, right-aligned, 4 px below, 8 px inside the window; above when there is no room. */
export function anchoredMenuPosition(
  anchor: { left: number; right: number; top: number; bottom: number },
  menu: { width: number; height: number },
  view: { width: number; height: number },
): { left: number; top: number } {
  const margin = 8;
  let left = anchor.right - menu.width;
  left = Math.min(Math.max(margin, left), view.width - margin - menu.width);
  let top = anchor.bottom + 4;
  if (top + menu.height > view.height - margin) top = Math.max(margin, anchor.top - 4 - menu.height);
  return { left, top };
}

/** The amount a check-in asks for (at least 0.1), and whether it asks at all. */
export function checkInAmount(plan: PlanLike): { asks: boolean; amount: number; step: number } {
  const asks = planRecordType(plan) === 'QUANTIFIED' || plan.has_target_amount === true;
  return { asks, amount: Math.max(0.1, num(plan.check_in_swipe_amount) || 1), step: allowsDecimalCompletion(plan) ? 0.1 : 1 };
}

// ---- the link targets and the plan editor ----

export const PLAN_SINGLE_TYPES: ReadonlyArray<readonly [string, string]> = [
  ['DAILY', '每天'], ['WEEKLY', '每周几'], ['MONTHLY_DATE', '每月几号'], ['INTERVAL_DAYS', '每隔几天'],
  ['WEEKLY_DAYS', '每周几天'], ['MONTHLY_DAYS', '每月几天'], ['EBBINGHAUS', '艾宾浩斯'],
];
export const PLAN_MULTI_TYPES: ReadonlyArray<readonly [string, string]> = [
  ['INTERVAL_WEEKS', '每几周'], ['INTERVAL_MONTHS', '每几个月'], ['NATURAL_WEEK', '每个自然周'], ['NATURAL_MONTH', '每个自然月'], ['NATURAL_YEAR', '每个自然年'],
];
const MULTI = new Set(PLAN_MULTI_TYPES.map(([t]) => t));

export const PLAN_COUNT_FIELDS: Readonly<Record<string, { key: keyof GoalFrequency; label: string; unit: string; max?: number }>> = {
  INTERVAL_DAYS: { key: 'intervalDays', label: '间隔', unit: '天' },
  INTERVAL_WEEKS: { key: 'intervalWeeks', label: '每个周期', unit: '周' },
  INTERVAL_MONTHS: { key: 'intervalMonths', label: '每个周期', unit: '个月' },
  WEEKLY_DAYS: { key: 'weeklyDays', label: '每周完成', unit: '天', max: 7 },
  MONTHLY_DAYS: { key: 'monthlyDays', label: '每月完成', unit: '天', max: 31 },
};

export type PlanPeriodMode = 'NONE' | 'SINGLE' | 'MULTI';
export const planPeriodMode = (type: string): PlanPeriodMode => (type === 'NONE' ? 'NONE' : MULTI.has(type) ? 'MULTI' : 'SINGLE');

export function planPeriodHelp(frequency: Partial<GoalFrequency>): string {
  const type = String(frequency.type ?? 'NONE');
  if (type === 'NONE') return '不设周期，完成计划即可。';
  if (type === 'INTERVAL_DAYS') return `每次执行后间隔 ${Math.max(1, num(frequency.intervalDays))} 天，再次执行。`;
  if (type === 'EBBINGHAUS') return '从开始日起，在第 1、2、3、5、8、17、22、47 天执行。';
  if (MULTI.has(type)) return '周期内累计完成目标量；下个周期重新计算。';
  return '在执行日完成计划；每周几天和每月几天不限定具体日期。';
}

export function planPeriodSummary(frequency: Partial<GoalFrequency>): string {
  return String(frequency.type ?? 'NONE') === 'NONE' ? '不设周期' : eventGoalPeriodSummary(frequency);
}

export function planTargetHint(type: string): string {
  if (type === 'NONE') return '累计完成量';
  return ['INTERVAL_WEEKS', 'INTERVAL_MONTHS', 'NATURAL_WEEK', 'NATURAL_MONTH', 'NATURAL_YEAR'].includes(type) ? '每个周期的完成量' : '每个执行日的完成量';
}

export const LINKED_METHODS: ReadonlyArray<readonly [string, string]> = [
  ['LINKED_EVENT_COUNT', '事件记录次数'], ['LINKED_EVENT_PROP', '事件数值属性'], ['LINKED_FOCUS_DURATION', '专注时长'],
  ['LINKED_FOCUS_COUNT', '专注次数'], ['LINKED_TODO', '待办完成状态'],
];

/** What the editor holds besides the checked draft. */
export interface PlanEditorDraft extends PlanDraft {
  unit: string;
}

const list = (v: unknown) => (Array.isArray(v) ? v.map(Number).filter(Number.isFinite) : []);

export function planFrequencyOf(plan: PlanLike | null): GoalFrequency {
  const base = { ...defaultGoalFrequency(), type: 'NONE' };
  if (!plan) return base;
  return {
    ...base,
    type: planRepeatType(plan),
    weekDays: list(plan.week_days),
    monthDays: list(plan.month_days),
    intervalDays: Math.max(1, num(plan.interval_days) || 1),
    intervalWeeks: Math.max(1, num(plan.interval_weeks) || 1),
    intervalMonths: Math.max(1, num(plan.interval_months) || 1),
    weeklyDays: Math.max(1, num(plan.weekly_days) || 1),
    monthlyDays: Math.max(1, num(plan.monthly_days) || 1),
    customRule: String(plan.custom_rule ?? ''),
  };
}

export function planDraftOf(plan: PlanLike | null, groupId: string): PlanEditorDraft {
  if (!plan) {
    return {
      name: '', planGroupId: groupId, dateType: 'NO_DATE', startDay: null, endDay: null, frequency: planFrequencyOf(null),
      recordType: 'CHECK_IN', linkedEntityId: null, linkedPropertyId: null, targetEnabled: true, targetAmount: '1', statsMode: 'INCLUDE_HISTORY', unit: '',
    };
  }
  return {
    name: String(plan.name ?? ''),
    planGroupId: String(plan.plan_group_id ?? groupId),
    dateType: planDateType(plan),
    startDay: millisToYmd(plan.start_date),
    endDay: millisToYmd(plan.end_date),
    frequency: planFrequencyOf(plan),
    recordType: planRecordType(plan),
    linkedEntityId: plan.linked_entity_id ? String(plan.linked_entity_id) : null,
    linkedPropertyId: plan.linked_property_id ? String(plan.linked_property_id) : null,
    targetEnabled: plan.has_target_amount === true || planRecordType(plan) === 'CHECK_IN',
    targetAmount: String(num(plan.target_amount) > 0 ? num(plan.target_amount) : 1),
    statsMode: String(plan.linked_stats_mode || 'INCLUDE_HISTORY').toUpperCase(),
    unit: String(plan.unit ?? ''),
  };
}

/** The plan the editor saves from a checked draft; kept fields come from the edited plan. */
export function buildPlanFromDraft(
  draft: PlanEditorDraft,
  previous: PlanLike | null,
  names: { entity?: string | null; property?: string | null; propertyUnit?: string | null },
  nowMs: number,
  newId: () => string,
): Plan {
  const type = draft.recordType.toUpperCase();
  const dateType = planDateType({ date_type: draft.dateType });
  const start = dateType === 'NO_DATE' || !draft.startDay ? null : localMidnight(dayNumber(draft.startDay));
  const end = dateType === 'DATE_RANGE' && draft.endDay ? localMidnight(dayNumber(draft.endDay)) : dateType === 'SINGLE_DAY' ? start : null;
  const hasTarget = draftHasTargetAmount(draft);
  const linked = type.startsWith('LINKED_');
  let unit: string;
  if (type === 'LINKED_FOCUS_DURATION') unit = '分钟';
  else if (type === 'LINKED_EVENT_PROP') unit = String(names.propertyUnit || draft.unit).trim();
  else if (linked) unit = '次';
  else unit = hasTarget ? draft.unit.trim() : '';
  const f = draft.frequency;
  return {
    ...(previous ?? {}),
    id: previous?.id ? String(previous.id) : newId(),
    plan_group_id: draft.planGroupId,
    name: draft.name.trim(),
    date_type: dateType,
    start_date: start,
    end_date: end,
    repeat_type: String(f.type ?? 'NONE'),
    week_days: [...(f.weekDays ?? [])].sort((a, b) => a - b),
    month_days: [...(f.monthDays ?? [])].sort((a, b) => a - b),
    interval_days: num(f.intervalDays) || 1,
    interval_weeks: num(f.intervalWeeks) || 1,
    interval_months: num(f.intervalMonths) || 1,
    weekly_days: num(f.weeklyDays) || 1,
    monthly_days: num(f.monthlyDays) || 1,
    custom_rule: String(f.customRule ?? ''),
    record_type: type,
    has_target_amount: hasTarget,
    target_amount: hasTarget ? Number(draft.targetAmount) : 0,
    unit,
    ...planBindingFields({ ...draft, linkedEntityName: names.entity ?? null, linkedPropertyName: names.property ?? null }, previous, nowMs),
    check_in_swipe_amount: num(previous?.check_in_swipe_amount) || 1,
    extra_info: typeof previous?.extra_info === 'string' ? previous.extra_info : '{}',
    today_completed_count: num(previous?.today_completed_count),
    total_completed_count: num(previous?.total_completed_count),
    sort_order: num(previous?.sort_order),
    status: String(previous?.status ?? 'active'),
    created_at: num(previous?.created_at) || nowMs,
    updated_at: nowMs,
  } as Plan;
}

/** A new plan goes after the others of its group. */
export function nextPlanSortOrder(plans: readonly Row[], groupId: string): number {
  return plans.filter((p) => String(p.plan_group_id) === groupId).reduce((m, p) => Math.max(m, num(p.sort_order)), -1) + 1;
}

export const dayOfKey = (key: string): Ymd | null => parseYmd(key);
export const keyOfDay = (day: Ymd | null): string => (day ? ymdKey(day) : '');
export const todayOf = (nowMs: number): Ymd => todayYmd(nowMs);
