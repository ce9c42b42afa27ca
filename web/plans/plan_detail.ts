// What the plan detail pane shows, focus sessions counted for a plan, and the plan editor's
// checks and link fields. Pure functions.
import { eventProperties } from '../core/model_properties';
import { isActiveFocusSession } from '../core/model_status';
import { timestamp } from '../core/time';
import { dayNumber, localMidnight, ymdKey, type Ymd } from '../core/calendar_days';
import { eventGoalPeriodError, type GoalFrequency } from './event_goal';
import {
  allowsDecimalCompletion, generateExecutionMethodDesc, isLinkedPlan, planDateType, planDayNumber, planRecordType,
  planRepeatType, type GoalLike, type Plan, type PlanLike, type RecordLike,
} from './plan_model';
import {
  activeDateBounds, buildMonthList, calculateActualCompleted, calculateDailyExecutionData, calculateDateRangeInfo,
  calculatePlannedCompleted, calculatePlanProgress, calculateProgressComparisonDate, calculateProgressDifference,
  hasProgressBaseline, isCumulativeTargetPlan, planExecutionMonthDays, todayYmd,
} from './plan_engine';

type Row = Record<string, unknown>;

export function calculatePlanDetailUiState(plan: PlanLike, records: readonly RecordLike[], goal: GoalLike | null | undefined, today: Ymd = todayYmd()) {
  const actualCompleted = calculateActualCompleted(plan, records);
  const cumulative = isCumulativeTargetPlan(plan);
  const { total, ratio } = calculatePlanProgress(plan, actualCompleted, goal?.start_date, goal?.end_date, today);
  const monthList = buildMonthList(goal, plan, today);
  const currentMonth = ymdKey(today).slice(0, 7);
  const monthCalendarMap: Record<string, ReturnType<typeof planExecutionMonthDays>> = {};
  for (const month of monthList) monthCalendarMap[`${month}-01`] = planExecutionMonthDays(plan, month, today, records);
  const dailyExecutionData = calculateDailyExecutionData(plan, records, today);
  const recordDays = new Map<string, number>();
  for (const r of records) {
    if (String(r.plan_id ?? '') !== String(plan.id ?? '') || String(r.status ?? 'active').toLowerCase() !== 'active') continue;
    const key = String(r.date ?? '').slice(0, 10);
    recordDays.set(key, (recordDays.get(key) ?? 0) + (Number(r.completed_amount) || 0));
  }
  const recordDateSet = new Set([...recordDays].filter(([, amount]) => amount > 0).map(([key]) => key));
  const latest = [...recordDateSet].sort().at(-1);
  return {
    today,
    actualCompleted,
    plannedCompleted: calculatePlannedCompleted(plan, today),
    totalTarget: total,
    progressPercent: ratio,
    unit: String(plan.unit ?? ''),
    allowDecimalCompletion: allowsDecimalCompletion(plan),
    dateRangeInfo: calculateDateRangeInfo(plan, today),
    progressDifference: cumulative ? 0 : calculateProgressDifference(plan, actualCompleted, today),
    progressComparisonDate: cumulative ? null : calculateProgressComparisonDate(plan, actualCompleted, today),
    executionMethodDesc: generateExecutionMethodDesc(plan),
    dailyExecutionData,
    hasTargetAmount: plan.has_target_amount === true,
    hasProgressBaseline: cumulative ? false : hasProgressBaseline(plan),
    showCalendarPeriods: planRepeatType(plan) !== 'NONE',
    monthList,
    currentMonthIndex: Math.max(0, monthList.indexOf(currentMonth)),
    monthCalendarMap,
    recordDateSet,
    latestRecordDate: latest ?? ymdKey(today),
  };
}

export interface LinkedFocusStatsScope {
  entityType: 'todo' | 'event_item';
  entityId: string;
  startMs: number;
  endMs: number | null;
}

export function resolveLinkedFocusStatsScope(plan: PlanLike): LinkedFocusStatsScope | null {
  if (!isLinkedPlan(plan) || !plan.linked_entity_id) return null;
  const entityType = planRecordType(plan) === 'LINKED_TODO' ? 'todo' : 'event_item';
  const fromBinding = String(plan.linked_stats_mode || 'INCLUDE_HISTORY').toUpperCase() === 'FROM_BINDING_TIME';
  const startDay = planDayNumber(plan.start_date);
  const startMs = fromBinding
    ? timestamp(plan.linked_stats_start_at) || timestamp(plan.created_at)
    : startDay === null ? 0 : localMidnight(startDay);
  const end = activeDateBounds(plan)?.end;
  // The end of the end day is the next local midnight (exclusive).
  const endMs = end ? localMidnight(dayNumber(end) + 1) : null;
  return { entityType, entityId: String(plan.linked_entity_id), startMs, endMs };
}

export function planFocusTarget(plan: PlanLike): { entityType: string; entityId: string } {
  const scope = resolveLinkedFocusStatsScope(plan);
  return scope ? { entityType: scope.entityType, entityId: scope.entityId } : { entityType: 'plan', entityId: String(plan.id ?? '') };
}

export function planFocusSessions<T extends Row>(plan: PlanLike, sessions: readonly T[]): T[] {
  const scope = resolveLinkedFocusStatsScope(plan);
  const target = planFocusTarget(plan);
  return sessions.filter((s) => {
    if (!isActiveFocusSession(s)) return false;
    if (String(s.entity_id ?? s.focus_item_id ?? '') !== target.entityId) return false;
    const type = s.entity_type === undefined || s.entity_type === null ? null : String(s.entity_type);
    const byFocusItem = String(s.focus_item_id ?? '') === target.entityId;
    const fits =
      target.entityType === 'plan' ? type === 'plan' || byFocusItem
      : target.entityType === 'todo' ? type === 'todo'
      : ['event_item', 'event'].includes(type ?? 'event_item') || byFocusItem;
    if (!fits) return false;
    if (!scope) return true;
    const start = timestamp(s.start_time);
    return start >= scope.startMs && (scope.endMs === null || start < scope.endMs);
  });
}

export function calculatePlanFocusSummary(sessions: readonly Row[]) {
  const seconds = sessions.reduce((sum, s) => sum + (Number(s.duration) || 0), 0);
  return { totalFocusCount: sessions.length, totalFocusMinutes: Math.round(seconds / 60), totalAbandonCount: 0 };
}

export function formatFocusStatsDuration(minutes: number): string {
  const total = Math.max(0, Math.round(Number(minutes) || 0));
  if (total < 60) return `${total}分钟`;
  return `${Math.floor(total / 60)}小时${total % 60}分钟`;
}

/** What the plan editor holds when it checks a plan. */
export interface PlanDraft {
  name: string;
  planGroupId: string;
  dateType: string;
  startDay: Ymd | null;
  endDay: Ymd | null;
  frequency: Partial<GoalFrequency>;
  recordType: string;
  linkedEntityId: string | null;
  linkedPropertyId: string | null;
  targetEnabled: boolean;
  targetAmount: unknown;
  statsMode: string;
}

export interface PlanEditorContext {
  groups: readonly Row[];
  events: readonly Row[];
  todos: readonly Row[];
}

const isLive = (row: Row) => !['deleted', 'permanently_deleted'].includes(String(row.status ?? '').toLowerCase());

export function draftHasTargetAmount(draft: Pick<PlanDraft, 'recordType' | 'targetEnabled'>): boolean {
  const type = draft.recordType.toUpperCase();
  if (type === 'QUANTIFIED') return true;
  return type.startsWith('LINKED_') && type !== 'LINKED_TODO' && draft.targetEnabled;
}

export function validatePlanDraft(draft: PlanDraft, context: PlanEditorContext): string | null {
  const type = draft.recordType.toUpperCase();
  if (!draft.name.trim()) return '请输入计划名称';
  if (!context.groups.some((g) => String(g.id) === draft.planGroupId)) return '请选择所属计划组';
  const dateType = planDateType({ date_type: draft.dateType });
  if (dateType !== 'NO_DATE' && !draft.startDay) return '请选择开始日期';
  if (dateType === 'DATE_RANGE' && !draft.endDay) return '请选择结束日期';
  if (dateType === 'DATE_RANGE' && draft.startDay && draft.endDay && dayNumber(draft.endDay) < dayNumber(draft.startDay)) {
    return '结束日期不能早于开始日期';
  }
  const periodError = eventGoalPeriodError(draft.frequency);
  if (periodError) return periodError;
  if (type.startsWith('LINKED_')) {
    const pool = type === 'LINKED_TODO' ? context.todos : context.events;
    const linked = pool.find((row) => String(row.id) === String(draft.linkedEntityId ?? '') && isLive(row));
    if (!draft.linkedEntityId || !linked) return '请选择有效的关联对象';
    if (type === 'LINKED_EVENT_PROP') {
      const property = eventProperties(linked).find((p) => String(p.id) === String(draft.linkedPropertyId ?? ''));
      if (!property || String(property.type ?? '').toUpperCase() !== 'NUMBER') return '请选择事件的数值属性';
    }
  }
  if (draftHasTargetAmount(draft)) {
    const amount = typeof draft.targetAmount === 'string' && draft.targetAmount.trim() !== '' ? Number(draft.targetAmount) : draft.targetAmount;
    if (typeof amount !== 'number' || !Number.isFinite(amount) || amount <= 0) return '目标量必须大于 0';
  }
  return null;
}

/** The plan row's link to an event or todo. */
export type PlanBindingFields = Pick<
  Plan,
  | 'linked_entity_type' | 'linked_entity_id' | 'linked_entity_name' | 'linked_property_id' | 'linked_property_name'
  | 'linked_stats_mode' | 'linked_stats_start_at'
>;

/** The link fields a saved plan gets; the binding start moves only when the binding changed. */
export function planBindingFields(
  draft: Pick<PlanDraft, 'recordType' | 'linkedEntityId' | 'linkedPropertyId' | 'statsMode'> & {
    linkedEntityName?: string | null;
    linkedPropertyName?: string | null;
  },
  previous: PlanLike | null | undefined,
  nowMs: number,
): PlanBindingFields {
  const type = draft.recordType.toUpperCase();
  if (!type.startsWith('LINKED_')) {
    return {
      linked_entity_type: null, linked_entity_id: null, linked_entity_name: null, linked_property_id: null,
      linked_property_name: null, linked_stats_mode: 'INCLUDE_HISTORY', linked_stats_start_at: null,
    };
  }
  const mode = (draft.statsMode || 'INCLUDE_HISTORY').toUpperCase();
  const propertyId = type === 'LINKED_EVENT_PROP' ? draft.linkedPropertyId ?? null : null;
  let startAt: number | null = null;
  if (mode === 'FROM_BINDING_TIME') {
    const stored = Number(previous?.linked_stats_start_at) || 0;
    const changed =
      !previous ||
      planRecordType(previous) !== type ||
      String(previous.linked_entity_id ?? '') !== String(draft.linkedEntityId ?? '') ||
      String(previous.linked_property_id ?? '') !== String(propertyId ?? '') ||
      String(previous.linked_stats_mode || 'INCLUDE_HISTORY').toUpperCase() !== mode;
    startAt = changed || stored <= 0 ? nowMs : stored;
  }
  return {
    linked_entity_type: type === 'LINKED_TODO' ? 'todo' : type.startsWith('LINKED_FOCUS_') ? 'focus' : 'event',
    linked_entity_id: draft.linkedEntityId ?? null,
    linked_entity_name: draft.linkedEntityName ?? null,
    linked_property_id: propertyId,
    linked_property_name: type === 'LINKED_EVENT_PROP' ? draft.linkedPropertyName ?? null : null,
    linked_stats_mode: mode,
    linked_stats_start_at: startAt,
  };
}

