// The plan progress engine: due days and windows, whole targets, lead and lag, per-day views
// and when a plan is finished. Stateless; every day is a local calendar day compared by its
// day number, never by a time of day. Pure functions.
import {
  addMonthsClamped, dayNumber, fromDayNumber, isoWeekday, localDayNumber, localMidnight, mondayOf,
  monthRange, ymdKey, yearRange, type Ymd,
} from '../core/calendar_days';
import {
  EBBINGHAUS_DAY_OFFSETS, EBBINGHAUS_LAST_OFFSET, isLinkedPlan, isPeriodWindowRepeatType, planDateType,
  planDayNumber, planRepeatType, type GoalLike, type PlanLike, type RecordLike,
} from './plan_model';

export type Day = Ymd;
type Range = [number, number];

const num = (value: unknown) => {
  const n = Number(value);
  return typeof value === 'boolean' || !Number.isFinite(n) ? 0 : n;
};
const atLeastOne = (value: unknown) => Math.max(1, Math.floor(num(value)));
const listOf = (value: unknown) => new Set((Array.isArray(value) ? value : []).map(Number));

export function todayYmd(nowMs: number = Date.now()): Ymd {
  return fromDayNumber(localDayNumber(nowMs));
}

/** The target per due day or window when the plan has one, else 0. */
export function positiveTarget(plan: PlanLike): number {
  const target = num(plan.target_amount);
  return plan.has_target_amount === true && target > 0 ? target : 0;
}

function creationDay(plan: PlanLike, today: number): number {
  return planDayNumber(plan.created_at) ?? today;
}

interface Bounds {
  start: number;
  end: number | null;
}

function bounds(plan: PlanLike, today: number): Bounds | null {
  const start = planDayNumber(plan.start_date);
  switch (planDateType(plan)) {
    case 'DATE_RANGE': {
      const end = planDayNumber(plan.end_date);
      return start === null || end === null ? null : { start, end };
    }
    case 'SINGLE_DAY':
      if (start === null) return null;
      return { start, end: planRepeatType(plan) === 'NONE' ? start : null };
    default:
      return { start: creationDay(plan, today), end: null };
  }
}

export function activeDateBounds(plan: PlanLike, today: Ymd = todayYmd()): { start: Ymd; end: Ymd | null } | null {
  const b = bounds(plan, dayNumber(today));
  return b && { start: fromDayNumber(b.start), end: b.end === null ? null : fromDayNumber(b.end) };
}

/** Where windows and Ebbinghaus offsets count from: the start day, or the creation day without dates. */
function anchorDay(plan: PlanLike, today: number): number | null {
  return planDateType(plan) === 'NO_DATE' ? creationDay(plan, today) : planDayNumber(plan.start_date);
}

function stepMonths(from: number, months: number, day: number): Range {
  let start = from;
  let next = addMonthsClamped(start, months);
  while (next <= day) {
    start = next;
    next = addMonthsClamped(next, months);
  }
  return [start, next - 1];
}

function windowOf(plan: PlanLike, day: number, today: number): Range | null {
  const type = planRepeatType(plan);
  if (!isPeriodWindowRepeatType(type)) return null;
  const b = bounds(plan, today);
  if (!b || day < b.start || (b.end !== null && day > b.end)) return null;
  const anchor = anchorDay(plan, today) ?? b.start;
  let range: Range;
  switch (type) {
    case 'INTERVAL_WEEKS': {
      const length = 7 * atLeastOne(plan.interval_weeks);
      if (day < anchor) return null;
      const from = anchor + Math.floor((day - anchor) / length) * length;
      range = [from, from + length - 1];
      break;
    }
    case 'INTERVAL_MONTHS':
      if (day < anchor) return null;
      range = stepMonths(anchor, atLeastOne(plan.interval_months), day);
      break;
    case 'NATURAL_WEEK':
    case 'WEEKLY_DAYS':
      range = [mondayOf(day), mondayOf(day) + 6];
      break;
    case 'NATURAL_MONTH':
    case 'MONTHLY_DAYS':
      range = monthRange(day);
      break;
    default:
      range = yearRange(day);
  }
  const from = Math.max(range[0], b.start);
  const to = b.end === null ? range[1] : Math.min(range[1], b.end);
  return from <= to ? [from, to] : null;
}

export function currentPeriodRange(plan: PlanLike, day: Ymd, today: Ymd = todayYmd()): { start: Ymd; end: Ymd } | null {
  const range = windowOf(plan, dayNumber(day), dayNumber(today));
  return range && { start: fromDayNumber(range[0]), end: fromDayNumber(range[1]) };
}

function scheduled(plan: PlanLike, day: number, today: number): boolean {
  const b = bounds(plan, today);
  if (!b || day < b.start || (b.end !== null && day > b.end)) return false;
  const type = planRepeatType(plan);
  if (isPeriodWindowRepeatType(type)) return windowOf(plan, day, today) !== null;
  const date = fromDayNumber(day);
  switch (type) {
    case 'WEEKLY':
      return listOf(plan.week_days).has(isoWeekday(day));
    case 'MONTHLY_DATE':
      return listOf(plan.month_days).has(date.d);
    case 'INTERVAL_DAYS': {
      const from = planDayNumber(plan.start_date) ?? creationDay(plan, today);
      const diff = day - from;
      return diff >= 0 && diff % (atLeastOne(plan.interval_days) + 1) === 0;
    }
    case 'EBBINGHAUS':
      return EBBINGHAUS_DAY_OFFSETS.includes(day - (anchorDay(plan, today) ?? b.start));
    default:
      return true;
  }
}

export function isScheduledDay(plan: PlanLike, day: Ymd, today: Ymd = todayYmd()): boolean {
  return scheduled(plan, dayNumber(day), dayNumber(today));
}

function countDays(a: number, b: number, test: (n: number) => boolean): number {
  let total = 0;
  for (let n = a; n <= b; n += 1) if (test(n)) total += 1;
  return total;
}

/** Calendar units (weeks, months, years) touched by [a, b], each with the part of it inside. */
function unitsTouched(a: number, b: number, unitOf: (n: number) => Range): Range[] {
  const out: Range[] = [];
  for (let cursor = a; cursor <= b; ) {
    const [, end] = unitOf(cursor);
    out.push([cursor, Math.min(end, b)]);
    cursor = end + 1;
  }
  return out;
}

const weekOf = (n: number): Range => [mondayOf(n), mondayOf(n) + 6];

function occurrences(plan: PlanLike, a: number, b: number): number {
  if (a > b) return 0;
  const days = b - a + 1;
  switch (planRepeatType(plan)) {
    case 'WEEKLY': {
      const set = listOf(plan.week_days);
      return countDays(a, b, (n) => set.has(isoWeekday(n)));
    }
    case 'MONTHLY_DATE': {
      const set = listOf(plan.month_days);
      return countDays(a, b, (n) => set.has(fromDayNumber(n).d));
    }
    case 'INTERVAL_DAYS':
      return Math.floor((days - 1) / (atLeastOne(plan.interval_days) + 1)) + 1;
    case 'INTERVAL_WEEKS':
      return Math.floor((days - 1) / (7 * atLeastOne(plan.interval_weeks))) + 1;
    case 'INTERVAL_MONTHS': {
      const step = atLeastOne(plan.interval_months);
      let total = 0;
      for (let cursor = a; cursor <= b; cursor = addMonthsClamped(cursor, step)) total += 1;
      return total;
    }
    case 'NATURAL_WEEK':
      return unitsTouched(a, b, weekOf).length;
    case 'NATURAL_MONTH':
      return unitsTouched(a, b, monthRange).length;
    case 'NATURAL_YEAR':
      return unitsTouched(a, b, yearRange).length;
    case 'WEEKLY_DAYS':
    case 'MONTHLY_DAYS': {
      const weekly = planRepeatType(plan) === 'WEEKLY_DAYS';
      const n = atLeastOne(weekly ? plan.weekly_days : plan.monthly_days);
      return unitsTouched(a, b, weekly ? weekOf : monthRange).reduce((sum, [x, y]) => sum + Math.min(n, y - x + 1), 0);
    }
    case 'NONE':
      return 1;
    case 'EBBINGHAUS':
      return EBBINGHAUS_DAY_OFFSETS.filter((offset) => a + offset <= b).length;
    default:
      return days;
  }
}

export function countScheduledOccurrences(plan: PlanLike, a: Ymd, b: Ymd): number {
  return occurrences(plan, dayNumber(a), dayNumber(b));
}

export function calculateTotalTarget(plan: PlanLike): number {
  if (plan.has_target_amount !== true) return 0;
  const target = num(plan.target_amount);
  const repeat = planRepeatType(plan);
  if (planDateType(plan) === 'DATE_RANGE') {
    const start = planDayNumber(plan.start_date);
    const end = planDayNumber(plan.end_date);
    if (start === null || end === null || repeat === 'NONE') return target;
    return occurrences(plan, start, end) * target;
  }
  if (repeat === 'NONE') return target;
  if (repeat === 'EBBINGHAUS') return EBBINGHAUS_DAY_OFFSETS.length * target;
  return 0;
}

/** A goal's start or end day; 0 (unset) gives none. */
function goalDay(value: unknown): number | null {
  return planDayNumber(value);
}

export interface PlanProgressResult {
  total: number;
  ratio: number;
}

export function calculatePlanProgress(
  plan: PlanLike,
  done: number,
  goalStart: unknown,
  goalEnd: unknown,
  today: Ymd = todayYmd(),
): PlanProgressResult {
  let total = calculateTotalTarget(plan);
  const target = positiveTarget(plan);
  if (total === 0 && target > 0) {
    // Open-ended plans are measured over the goal's span when the goal has an end.
    const gs = goalDay(goalStart);
    const ge = goalDay(goalEnd);
    if (gs !== null && ge !== null && ge >= gs) {
      const t = dayNumber(today);
      const planStart = planDateType(plan) === 'NO_DATE' ? creationDay(plan, t) : planDayNumber(plan.start_date);
      const planEnd = planDateType(plan) === 'DATE_RANGE' ? planDayNumber(plan.end_date) : null;
      const from = Math.max(gs, planStart ?? gs);
      const to = planEnd === null ? ge : Math.min(ge, planEnd);
      total = occurrences(plan, from, to) * target;
    }
  }
  return { total, ratio: total > 0 ? Math.min(Math.max(done, 0), total) / total : 0 };
}

export function planProgress(plan: PlanLike, goal: GoalLike | null | undefined, today: Ymd = todayYmd()) {
  const done = Math.max(num(plan.total_completed_count), 0);
  const { total, ratio } = calculatePlanProgress(plan, done, goal?.start_date, goal?.end_date, today);
  return { completed: total > 0 ? Math.min(done, total) : done, target: total, ratio };
}

export function goalOverallProgress(goal: GoalLike | null | undefined, plans: readonly PlanLike[], today: Ymd = todayYmd()): number {
  let completed = 0;
  let target = 0;
  for (const plan of plans) {
    const p = planProgress(plan, goal, today);
    if (p.target > 0) {
      completed += p.completed;
      target += p.target;
    }
  }
  return target > 0 ? Math.min(completed / target, 1) : 0;
}

/** Whole days left to the goal's end, a part day counting as one; none without an end. */
export function goalRemainingDays(goal: GoalLike | null | undefined, nowMs: number = Date.now()): number | null {
  const endMs = num(goal?.end_date) > 0 && num(goal?.end_date) <= 1e10 ? num(goal?.end_date) * 1000 : num(goal?.end_date);
  if (!(endMs > 0)) return null;
  const endDay = localDayNumber(endMs);
  return endDay - localDayNumber(nowMs) + (endMs > localMidnight(endDay) ? 1 : 0);
}

export function isCumulativeTargetPlan(plan: PlanLike): boolean {
  return positiveTarget(plan) > 0 && planRepeatType(plan) === 'NONE' && ['NO_DATE', 'DATE_RANGE'].includes(planDateType(plan));
}

export function hasProgressBaseline(plan: PlanLike): boolean {
  if (positiveTarget(plan) <= 0) return false;
  const none = planRepeatType(plan) === 'NONE';
  if (none && (isLinkedPlan(plan) || planDateType(plan) === 'NO_DATE')) return false;
  return true;
}

function plannedBy(plan: PlanLike, last: number, today: number): number {
  const target = positiveTarget(plan);
  if (target <= 0) return 0;
  const none = planRepeatType(plan) === 'NONE';
  const type = planDateType(plan);
  if (type === 'DATE_RANGE') {
    const b = bounds(plan, today);
    if (!b || b.end === null || last < b.start) return 0;
    if (last > b.end) return calculateTotalTarget(plan);
    if (none) return (target * (last - b.start + 1)) / (b.end - b.start + 1);
    return occurrences(plan, b.start, last) * target;
  }
  const start = type === 'SINGLE_DAY' ? planDayNumber(plan.start_date) : creationDay(plan, today);
  if (start === null || last < start) return 0;
  return none ? target : occurrences(plan, start, last) * target;
}

export function calculatePlannedCompleted(plan: PlanLike, today: Ymd = todayYmd()): number {
  const t = dayNumber(today);
  return plannedBy(plan, t, t);
}

export function calculateExpectedUpToYesterday(plan: PlanLike, today: Ymd = todayYmd()): number {
  if (!hasProgressBaseline(plan)) return 0;
  const t = dayNumber(today);
  const yesterday = t - 1;
  if (!isPeriodWindowRepeatType(planRepeatType(plan))) return plannedBy(plan, yesterday, t);
  const b = bounds(plan, t);
  if (!b || yesterday < b.start) return 0;
  if (planDateType(plan) === 'DATE_RANGE' && b.end !== null && yesterday > b.end) return calculateTotalTarget(plan);
  const target = positiveTarget(plan);
  let sum = 0;
  for (let cursor = b.start; cursor <= yesterday; ) {
    const window = windowOf(plan, cursor, t);
    if (!window || window[1] > yesterday) break;
    sum += occurrences(plan, window[0], window[1]) * target;
    cursor = window[1] + 1;
  }
  return sum;
}

export function calculateProgressDifference(plan: PlanLike, done: number, today: Ymd = todayYmd()): number {
  if (!hasProgressBaseline(plan)) return 0;
  const planned = calculatePlannedCompleted(plan, today);
  if (done >= planned) return done - planned;
  const expected = calculateExpectedUpToYesterday(plan, today);
  return done < expected ? done - expected : 0;
}

/** The last day the plan can be due on: its bounds' end, or the last Ebbinghaus offset. */
function lastPossibleDay(plan: PlanLike, today: number): number | null {
  const b = bounds(plan, today);
  if (!b) return null;
  if (b.end !== null) return b.end;
  if (planRepeatType(plan) === 'EBBINGHAUS') return (anchorDay(plan, today) ?? b.start) + EBBINGHAUS_LAST_OFFSET;
  return null;
}

export function finiteEndDate(plan: PlanLike, today: Ymd = todayYmd()): Ymd | null {
  const last = lastPossibleDay(plan, dayNumber(today));
  return last === null ? null : fromDayNumber(last);
}

export function previousScheduledDate(plan: PlanLike, today: Ymd = todayYmd()): Ymd | null {
  const t = dayNumber(today);
  const b = bounds(plan, t);
  if (!b) return null;
  const last = lastPossibleDay(plan, t);
  for (let day = last === null ? t - 1 : Math.min(t - 1, last); day >= b.start; day -= 1) {
    if (scheduled(plan, day, t)) return fromDayNumber(day);
  }
  return null;
}

export function calculateProgressComparisonDate(plan: PlanLike, done: number, today: Ymd = todayYmd()): Ymd | null {
  if (!hasProgressBaseline(plan)) return null;
  if (done >= calculatePlannedCompleted(plan, today)) return today;
  return previousScheduledDate(plan, today) ?? fromDayNumber(dayNumber(today) - 1);
}

export function getLastCycleText(day: Ymd | null | undefined, today: Ymd = todayYmd()): string {
  if (!day) return '';
  if (dayNumber(day) === dayNumber(today)) return '截至今日';
  return `截至上周期${day.m}月${day.d}日`;
}

export interface DateRangeInfo {
  hasDateRange: boolean;
  totalDays: number;
  daysPassed: number;
  daysRemaining: number;
  timeProgressPercent: number;
}

export function calculateDateRangeInfo(plan: PlanLike, today: Ymd = todayYmd()): DateRangeInfo {
  const start = planDayNumber(plan.start_date);
  const end = planDayNumber(plan.end_date);
  if (planDateType(plan) !== 'DATE_RANGE' || start === null || end === null) {
    return { hasDateRange: false, totalDays: 0, daysPassed: 0, daysRemaining: 0, timeProgressPercent: 0 };
  }
  const t = dayNumber(today);
  const totalDays = end - start + 1;
  const daysPassed = t < start ? 0 : Math.min(t - start + 1, totalDays);
  return {
    hasDateRange: true,
    totalDays,
    daysPassed,
    daysRemaining: Math.max(end - t, 0),
    timeProgressPercent: totalDays > 0 ? daysPassed / totalDays : 0,
  };
}

export function activePlanRecords<T extends RecordLike>(plan: PlanLike, records: readonly T[]): T[] {
  return records.filter(
    (r) => String(r.plan_id ?? '') === String(plan.id ?? '') && String(r.status ?? 'active').toLowerCase() === 'active',
  );
}

export function calculateActualCompleted(plan: PlanLike, records: readonly RecordLike[]): number {
  if (isLinkedPlan(plan)) return num(plan.total_completed_count);
  const own = activePlanRecords(plan, records);
  if (own.length === 0) return num(plan.total_completed_count);
  return own.reduce((sum, r) => sum + num(r.completed_amount), 0);
}

function amountsByDay(plan: PlanLike, records: readonly RecordLike[]): Map<number, number> {
  const out = new Map<number, number>();
  for (const r of activePlanRecords(plan, records)) {
    const day = planDayNumber(r.date);
    if (day !== null) out.set(day, (out.get(day) ?? 0) + num(r.completed_amount));
  }
  return out;
}

const COUNTED_DAY_TYPES = new Set(['WEEKLY_DAYS', 'MONTHLY_DAYS']);
const daysNeeded = (plan: PlanLike) =>
  atLeastOne(planRepeatType(plan) === 'WEEKLY_DAYS' ? plan.weekly_days : plan.monthly_days);

export interface PlanDayProgress {
  completed: number;
  target: number;
  complete: boolean;
  todayAmount: number;
  periodComplete: boolean;
}

export function planDayProgress(plan: PlanLike, day: Ymd, records: readonly RecordLike[], today: Ymd = todayYmd()): PlanDayProgress {
  const d = dayNumber(day);
  const t = dayNumber(today);
  const type = planRepeatType(plan);
  const window = windowOf(plan, d, t);
  const from = window ? window[0] : d;
  const amounts = amountsByDay(plan, records);
  let sum = 0;
  let metDays = 0;
  const target = positiveTarget(plan);
  for (let n = from; n <= d; n += 1) {
    const amount = amounts.get(n) ?? 0;
    sum += amount;
    if (target > 0 && amount >= target) metDays += 1;
  }
  const todayAmount = amounts.get(d) ?? 0;
  const counted = COUNTED_DAY_TYPES.has(type);
  const done = isCumulativeTargetPlan(plan) ? num(plan.total_completed_count) : counted ? todayAmount : sum;
  const windowLength = window ? window[1] - window[0] + 1 : 1;
  const windowMet = counted && target > 0 && metDays >= Math.min(daysNeeded(plan), windowLength);
  const complete = target > 0 && (done >= target || windowMet);
  return {
    completed: done,
    target,
    complete,
    todayAmount,
    periodComplete: counted ? windowMet : isPeriodWindowRepeatType(type) ? complete : false,
  };
}

export function isPlanCompleted(plan: PlanLike, today: Ymd = todayYmd()): boolean {
  if (String(plan.status ?? '').toLowerCase() === 'completed') return true;
  const target = positiveTarget(plan);
  if (target <= 0) return false;
  const total = num(plan.total_completed_count);
  if (isCumulativeTargetPlan(plan)) return total >= target;
  if (planDateType(plan) === 'NO_DATE') return false;
  const t = dayNumber(today);
  const last = lastPossibleDay(plan, t);
  if (last === null || t < last) return false;
  if (t === last && !(planDateType(plan) === 'SINGLE_DAY' && planRepeatType(plan) === 'NONE')) return false;
  const whole = calculateTotalTarget(plan);
  return whole > 0 && total >= whole;
}

export function planSectionLabel(plan: PlanLike, day: Ymd, records: readonly RecordLike[], today: Ymd = day): string | null {
  if (isPlanCompleted(plan, today)) return '已完成';
  if (isCumulativeTargetPlan(plan)) return null;
  const last = lastPossibleDay(plan, dayNumber(today));
  if (last !== null && dayNumber(day) > last) return '已到期';
  if (!isScheduledDay(plan, day, today)) return '今日无需执行';
  const progress = planDayProgress(plan, day, records, today);
  if (progress.periodComplete) return '本期已达标';
  if (progress.complete) return '今日已达标';
  return null;
}

export function calculateDailyExecutionData(
  plan: PlanLike,
  records: readonly RecordLike[],
  today: Ymd = todayYmd(),
): Array<{ date: string; completedAmount: number }> {
  const t = dayNumber(today);
  const amounts = amountsByDay(plan, records);
  const start = planDayNumber(plan.start_date);
  const fallbackStart = () => (amounts.size ? Math.min(...amounts.keys()) : creationDay(plan, t));
  let from: number;
  let to: number;
  switch (planDateType(plan)) {
    case 'DATE_RANGE': {
      from = start ?? fallbackStart();
      const end = planDayNumber(plan.end_date);
      to = end === null ? t : Math.min(end, t);
      break;
    }
    case 'SINGLE_DAY': {
      from = start ?? fallbackStart();
      const repeat = planRepeatType(plan);
      to = repeat === 'NONE' ? from : repeat === 'EBBINGHAUS' ? Math.min(from + EBBINGHAUS_LAST_OFFSET, t) : t;
      break;
    }
    default:
      from = creationDay(plan, t);
      to = t;
  }
  const out: Array<{ date: string; completedAmount: number }> = [];
  for (let n = from; n <= to; n += 1) out.push({ date: ymdKey(fromDayNumber(n)), completedAmount: amounts.get(n) ?? 0 });
  return out;
}

export type PlanDayState = 'COMPLETED' | 'OVERDUE' | 'TODAY_SCHEDULED' | 'SCHEDULED' | 'NORMAL';

export interface PlanMonthDay {
  date: string;
  period: [string, string] | null;
  achieved: boolean;
  overdue: boolean;
  hasRecord: boolean;
  amount: number;
  day: number;
  state: PlanDayState;
  isToday: boolean;
}

export function planExecutionMonthDays(plan: PlanLike, month: string, today: Ymd, records: readonly RecordLike[]): PlanMonthDay[] {
  const m = /^(\d{4})-(\d{2})/.exec(month);
  if (!m) return [];
  const [first, last] = monthRange(dayNumber({ y: Number(m[1]), m: Number(m[2]), d: 1 }));
  const t = dayNumber(today);
  const amounts = amountsByDay(plan, records);
  const target = num(plan.target_amount) > 0 ? num(plan.target_amount) : null;
  const met = (n: number) => (target === null ? amounts.has(n) : (amounts.get(n) ?? 0) >= target);
  const type = planRepeatType(plan);
  const b = bounds(plan, t);
  const hasLastDay = lastPossibleDay(plan, t) !== null;
  const achievedCache = new Map<string, boolean>();
  const periodAchieved = ([from, to]: Range) => {
    const key = `${from}:${to}`;
    let value = achievedCache.get(key);
    if (value === undefined) {
      if (COUNTED_DAY_TYPES.has(type)) value = countDays(from, to, met) >= Math.min(to - from + 1, daysNeeded(plan));
      else if (target === null) value = countDays(from, to, (n) => amounts.has(n)) > 0;
      else {
        let sum = 0;
        for (let n = from; n <= to; n += 1) sum += amounts.get(n) ?? 0;
        value = sum >= target;
      }
      achievedCache.set(key, value);
    }
    return value;
  };
  const out: PlanMonthDay[] = [];
  for (let n = first; n <= last; n += 1) {
    let period: Range | null = null;
    if (b && scheduled(plan, n, t)) {
      if (type === 'NONE') period = [b.start, b.end ?? t];
      else if (isPeriodWindowRepeatType(type)) period = windowOf(plan, n, t);
      else period = [n, n];
      if (period && n > period[1]) period = null;
    }
    const achieved = period !== null && periodAchieved(period) && n <= t;
    const overdue = period !== null && period[1] < t && !periodAchieved(period) && (type !== 'NONE' || hasLastDay);
    const isToday = n === t;
    const state: PlanDayState = achieved
      ? 'COMPLETED'
      : overdue
        ? 'OVERDUE'
        : period !== null
          ? isToday ? 'TODAY_SCHEDULED' : 'SCHEDULED'
          : 'NORMAL';
    out.push({
      date: ymdKey(fromDayNumber(n)),
      period: period && [ymdKey(fromDayNumber(period[0])), ymdKey(fromDayNumber(period[1]))],
      achieved,
      overdue,
      hasRecord: amounts.has(n),
      amount: amounts.get(n) ?? 0,
      day: fromDayNumber(n).d,
      state,
      isToday,
    });
  }
  return out;
}

export function buildMonthList(goal: GoalLike | null | undefined, plan: PlanLike, today: Ymd = todayYmd()): string[] {
  const t = dayNumber(today);
  const from = goalDay(goal?.start_date) ?? planDayNumber(plan.start_date) ?? planDayNumber(plan.created_at) ?? t;
  const to = goalDay(goal?.end_date) ?? planDayNumber(plan.end_date) ?? t;
  const index = (n: number) => {
    const d = fromDayNumber(n);
    return d.y * 12 + d.m - 1;
  };
  const a = Math.min(index(from), index(t));
  const b = Math.max(index(to), index(t));
  const out: string[] = [];
  for (let i = a; i <= b; i += 1) out.push(`${String(Math.floor(i / 12)).padStart(4, '0')}-${String((i % 12) + 1).padStart(2, '0')}`);
  return out;
}

