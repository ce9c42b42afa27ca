// When an event's goal is due, which window a day belongs to, how much was done in a range
// and which days of a month were achieved. Day keys are pure calendar days; a record or a
// session belongs to the local day of its time. Pure functions.
import { eventProperties, propertyValues } from '../core/model_properties';
import { isActiveEventRecord, isActiveFocusSession } from '../core/model_status';
import { dateKey, timestamp } from '../core/time';
import {
  addMonthsClamped, dayNumber, dayNumberToKey, daysInMonth, fromDayNumber, isoWeekday, keyToDayNumber,
  monthRange, mondayOf, parseMonthKey, yearRange,
} from '../core/calendar_days';
import { EVENT_GOAL_WINDOW_TYPES, HOLIDAY_SKIP_TYPES, isChoiceProperty, readEventGoal, type EventGoal } from './event_goal';
import { defaultWorkday, type WorkdayTest } from './workday';

type Row = Record<string, unknown>;

export const EBBINGHAUS_GOAL_OFFSETS: readonly number[] = [0, 1, 2, 4, 7, 16, 21, 46];
export const MAX_GOAL_WINDOWS = 200;
export const MAX_GOAL_STEPS = 2000;
export const HOLIDAY_LOOK_BACK_DAYS = 16;

const count = (value: unknown) => Math.max(1, Math.floor(Number(value) || 0));
const numbers = (value: unknown) => new Set((Array.isArray(value) ? value : []).map(Number));

export function eventGoalStartDate(event: Row | null | undefined, goal: EventGoal | null = readEventGoal(event)): string {
  const start = typeof goal?.startDate === 'string' ? goal.startDate.slice(0, 10) : '';
  if (keyToDayNumber(start) !== null) return start;
  const created = timestamp(event?.created_at);
  return created > 0 ? dateKey(created) : '1970-01-01';
}

/** A custom rule read once: "dates:v1:" with day keys, or a text naming "M月D日" days of every year. */
function customMatcher(rule: string): (n: number) => boolean {
  const text = rule.trim();
  if (text.startsWith('dates:v1:')) {
    const days = new Set(
      text.slice('dates:v1:'.length).split(',').map((k) => keyToDayNumber(k.trim())).filter((n) => n !== null),
    );
    return (n) => days.has(n);
  }
  const monthDays = new Set([...text.matchAll(/(\d{1,2})月(\d{1,2})日/g)].map((m) => `${Number(m[1])}-${Number(m[2])}`));
  return (n) => {
    const day = fromDayNumber(n);
    return monthDays.has(`${day.m}-${day.d}`);
  };
}

/** Everything the rules need about one goal, prepared once per call. */
interface GoalRules {
  goal: EventGoal;
  type: string;
  start: number;
  custom: (n: number) => boolean;
  workday: (n: number) => boolean;
}

function prepare(event: Row | null | undefined, workday: WorkdayTest, goal = readEventGoal(event)): GoalRules | null {
  if (!goal || !goal.enabled || !(Number(goal.targetAmount) > 0)) return null;
  const type = String(goal.frequency.type ?? '');
  return {
    goal,
    type,
    start: keyToDayNumber(eventGoalStartDate(event, goal)) as number,
    custom: type === 'CUSTOM' ? customMatcher(String(goal.frequency.customRule ?? '')) : () => false,
    workday: (n) => workday(dayNumberToKey(n)),
  };
}

function periodRange(goal: EventGoal, start: number, day: number): [number, number] {
  const f = goal.frequency;
  let from = day;
  let to = day;
  switch (String(f.type)) {
    case 'INTERVAL_DAYS':
    case 'INTERVAL_WEEKS': {
      const length = f.type === 'INTERVAL_DAYS' ? count(f.intervalDays) : 7 * count(f.intervalWeeks);
      from = start + Math.floor((day - start) / length) * length;
      to = from + length - 1;
      break;
    }
    case 'INTERVAL_MONTHS': {
      const step = count(f.intervalMonths);
      from = start;
      let next = addMonthsClamped(from, step);
      while (next <= day) {
        from = next;
        next = addMonthsClamped(next, step);
      }
      to = next - 1;
      break;
    }
    case 'NATURAL_WEEK':
    case 'WEEKLY_DAYS':
      from = mondayOf(day);
      to = from + 6;
      break;
    case 'NATURAL_MONTH':
    case 'MONTHLY_DAYS':
      [from, to] = monthRange(day);
      break;
    case 'NATURAL_YEAR':
      [from, to] = yearRange(day);
      break;
    default:
      break;
  }
  return [Math.max(from, start), to];
}

export function eventGoalPeriodRange(goal: EventGoal, start: string, day: string): [string, string] {
  const s = keyToDayNumber(start) ?? 0;
  const d = keyToDayNumber(day) ?? s;
  const [from, to] = periodRange(goal, s, d);
  return [dayNumberToKey(from), dayNumberToKey(to)];
}

function nominal(rules: GoalRules, day: number): boolean {
  const f = rules.goal.frequency;
  const date = fromDayNumber(day);
  const start = fromDayNumber(rules.start);
  switch (rules.type) {
    case 'NONE':
    case 'DAILY':
      return true;
    case 'WORKDAY':
      return rules.workday(day);
    case 'WEEKLY':
      return numbers(f.weekDays).has(isoWeekday(day));
    case 'MONTHLY_DATE':
      return numbers(f.monthDays).has(date.d);
    case 'WEEKLY_FROM_START':
      return isoWeekday(day) === isoWeekday(rules.start);
    case 'MONTHLY_FROM_START':
      return date.d === Math.min(start.d, daysInMonth(date.y, date.m));
    case 'YEARLY_FROM_START':
      return date.m === start.m && date.d === Math.min(start.d, daysInMonth(date.y, date.m));
    case 'EBBINGHAUS':
      return EBBINGHAUS_GOAL_OFFSETS.includes(day - rules.start);
    case 'CUSTOM':
      return rules.custom(day);
    default:
      return false;
  }
}

function scheduled(rules: GoalRules, day: number): boolean {
  if (day < rules.start) return false;
  if (EVENT_GOAL_WINDOW_TYPES.has(rules.type)) return true;
  if (!rules.goal.frequency.skipLegalHolidays || !HOLIDAY_SKIP_TYPES.has(rules.type)) return nominal(rules, day);
  if (!rules.workday(day)) return false;
  if (nominal(rules, day)) return true;
  // A due day that fell on a run of days off moves to the first working day after it.
  for (let back = 1; back <= HOLIDAY_LOOK_BACK_DAYS; back += 1) {
    const previous = day - back;
    if (previous < rules.start || rules.workday(previous)) return false;
    if (nominal(rules, previous)) return true;
  }
  return false;
}

const isLive = (event: Row | null | undefined) => String(event?.status ?? 'normal').toLowerCase() === 'normal';

export function isEventGoalScheduled(
  event: Row | null | undefined,
  day: string,
  requireLive = true,
  workday: WorkdayTest = defaultWorkday,
): boolean {
  if (requireLive && !isLive(event)) return false;
  const rules = prepare(event, workday);
  const n = keyToDayNumber(day);
  return rules !== null && n !== null && scheduled(rules, n);
}

interface Entries {
  records: Array<{ row: Row; day: number; start: number }>;
  sessions: Array<{ row: Row; day: number; counted: boolean }>;
}

function sessionTargetsEvent(session: Row, eventId: string): boolean {
  const type = String(session.entity_type ?? 'event_item');
  if (!['', 'event', 'event_item'].includes(type)) return false;
  const id = session.entity_id ?? session.focus_item_id;
  return id !== undefined && id !== null && String(id) === eventId;
}

/**
 * The local day of a time: what `keyToDayNumber(dateKey(ms))` gives, without writing and reading
 * the text for each of thousands of rows (a year outside four digits has no key, so no day).
 */
function localDayOf(ms: number): number | null {
  const date = new Date(ms);
  const y = date.getFullYear();
  return y >= 1000 && y <= 9999 ? dayNumber({ y, m: date.getMonth() + 1, d: date.getDate() }) : null;
}

function collectEntries(event: Row, records: readonly Row[], sessions: readonly Row[]): Entries {
  const eventId = String(event.id ?? '');
  const own = records
    .filter((r) => isActiveEventRecord(r) && String(r.event_id ?? '') === eventId)
    .map((row) => {
      const start = timestamp(row.start_timestamp);
      return { row, start, day: localDayOf(start) as number };
    });
  const linked = new Set(own.map((r) => r.row.focus_session_id).filter((id) => id !== undefined && id !== null && id !== '').map(String));
  const mine = sessions
    .filter((s) => isActiveFocusSession(s) && sessionTargetsEvent(s, eventId))
    .map((row) => ({ row, day: localDayOf(timestamp(row.start_time)) as number, counted: !linked.has(String(row.id)) }));
  return { records: own, sessions: mine };
}

const numericValue = (text: unknown): number | null => {
  if (text === undefined || text === null) return null;
  const trimmed = String(text).trim();
  if (!trimmed) return null;
  const n = Number(trimmed);
  return Number.isFinite(n) ? n : null;
};

function measure(goal: EventGoal, event: Row, entries: Entries): (from: number, to: number) => number {
  const metric = String(goal.metricType);
  const property = eventProperties(event).find((p) => String(p.id ?? '') === String(goal.propertyId ?? ''));
  const choice = Boolean(goal.choiceId) || isChoiceProperty(property) || ['SINGLE', 'MULTIPLE'].includes(String(property?.type ?? '').toUpperCase());
  const valueOf = (row: Row) => propertyValues(row)[String(goal.propertyId ?? '')];
  return (from, to) => {
    const inRange = <T extends { day: number }>(list: T[]) => list.filter((e) => e.day >= from && e.day <= to);
    const records = inRange(entries.records);
    switch (metric) {
      case 'RECORD_COUNT':
        return records.length + inRange(entries.sessions).filter((s) => s.counted).length;
      case 'RECORD_DURATION':
        return records.reduce((sum, r) => sum + Math.max(0, timestamp(r.row.end_timestamp) - r.start) / 60_000, 0);
      case 'FOCUS_COUNT':
        return inRange(entries.sessions).length;
      case 'FOCUS_DURATION':
        return inRange(entries.sessions).reduce((sum, s) => sum + Math.round(Number(s.row.duration) / 60), 0);
      case 'PROPERTY_VALUE': {
        if (choice) {
          const keys = [goal.choiceId, goal.choiceName].filter((k): k is string => Boolean(k)).map(String);
          return records.filter((r) => {
            const text = String(valueOf(r.row) ?? '');
            if (!goal.choiceId) return text.trim() !== '';
            return text.split(',').map((v) => v.trim()).some((v) => keys.includes(v));
          }).length;
        }
        const aggregation = String(goal.aggregation);
        if (aggregation === 'latest' || aggregation === 'earliest') {
          if (records.length === 0) return 0;
          const pick = records.reduce((a, b) => ((aggregation === 'latest' ? b.start > a.start : b.start < a.start) ? b : a));
          return numericValue(valueOf(pick.row)) ?? 0;
        }
        const values = records.map((r) => numericValue(valueOf(r.row))).filter((v): v is number => v !== null);
        if (values.length === 0) return 0;
        if (aggregation === 'avg') return values.reduce((a, b) => a + b, 0) / values.length;
        if (aggregation === 'max') return Math.max(...values);
        if (aggregation === 'min') return Math.min(...values);
        return values.reduce((a, b) => a + b, 0);
      }
      default:
        return 0;
    }
  };
}

export type EventGoalAmount = (from: string, to: string) => number;

export function createEventGoalAmount(event: Row | null | undefined, records: readonly Row[], sessions: readonly Row[]): EventGoalAmount {
  const rules = prepare(event, defaultWorkday);
  if (!event || !rules) return () => 0;
  const amount = measure(rules.goal, event, collectEntries(event, records, sessions));
  return (from, to) => {
    const a = keyToDayNumber(from);
    const b = keyToDayNumber(to);
    return a === null || b === null ? 0 : amount(a, b);
  };
}

export interface EventGoalDayProgress {
  current: number;
  target: number;
  complete: boolean;
  todayComplete: boolean;
  unit: string;
}

const COUNTED_DAY_TYPES = new Set(['WEEKLY_DAYS', 'MONTHLY_DAYS']);

function daysReaching(amount: (a: number, b: number) => number, from: number, to: number, target: number): number {
  let reached = 0;
  for (let d = from; d <= to; d += 1) if (amount(d, d) >= target) reached += 1;
  return reached;
}

const daysNeeded = (goal: EventGoal) =>
  count(goal.frequency.type === 'WEEKLY_DAYS' ? goal.frequency.weeklyDays : goal.frequency.monthlyDays);

export function eventGoalProgress(
  event: Row | null | undefined,
  day: string,
  records: readonly Row[],
  sessions: readonly Row[],
  workday: WorkdayTest = defaultWorkday,
): EventGoalDayProgress | null {
  const rules = prepare(event, workday);
  const n = keyToDayNumber(day);
  if (!event || !rules || n === null || !isLive(event) || !scheduled(rules, n)) return null;
  const { goal } = rules;
  const target = Number(goal.targetAmount);
  const amount = measure(goal, event, collectEntries(event, records, sessions));
  if (COUNTED_DAY_TYPES.has(rules.type)) {
    const [from, to] = periodRange(goal, rules.start, n);
    const current = daysReaching(amount, from, to, target);
    const needed = daysNeeded(goal);
    return { current, target: needed, complete: current >= needed, todayComplete: amount(n, n) >= target, unit: '天' };
  }
  const [from, to] =
    rules.type === 'NONE' ? [rules.start, n] : EVENT_GOAL_WINDOW_TYPES.has(rules.type) ? periodRange(goal, rules.start, n) : [n, n];
  const current = amount(from, to);
  const complete = current >= target;
  return { current, target, complete, todayComplete: complete, unit: goal.unit };
}

function periods(rules: GoalRules, from: number, to: number): Array<[number, number]> {
  const out: Array<[number, number]> = [];
  let cursor = Math.max(from, rules.start);
  if (from > to || cursor > to) return out;
  if (rules.type === 'NONE') return [[rules.start, to]];
  const windows = EVENT_GOAL_WINDOW_TYPES.has(rules.type);
  for (let steps = 0; cursor <= to && out.length < MAX_GOAL_WINDOWS && steps < MAX_GOAL_STEPS; steps += 1) {
    if (windows) {
      const window = periodRange(rules.goal, rules.start, cursor);
      out.push(window);
      cursor = window[1] + 1;
    } else {
      if (scheduled(rules, cursor)) out.push([cursor, cursor]);
      cursor += 1;
    }
  }
  return out;
}

export function eventGoalPeriods(
  event: Row | null | undefined,
  from: string,
  to: string,
  workday: WorkdayTest = defaultWorkday,
): Array<[string, string]> {
  const rules = prepare(event, workday);
  const a = keyToDayNumber(from);
  const b = keyToDayNumber(to);
  if (!rules || a === null || b === null) return [];
  return periods(rules, a, b).map(([x, y]) => [dayNumberToKey(x), dayNumberToKey(y)]);
}

export interface EventGoalMonthDay {
  date: string;
  period: [string, string] | null;
  achieved: boolean;
  overdue: boolean;
  hasRecord: boolean;
  amount: number;
}

export function eventGoalMonthDays(
  event: Row | null | undefined,
  month: string,
  records: readonly Row[],
  sessions: readonly Row[],
  today: string,
  workday: WorkdayTest = defaultWorkday,
): EventGoalMonthDay[] {
  const rules = prepare(event, workday);
  const range = parseMonthKey(month);
  const todayN = keyToDayNumber(today);
  if (!event || !rules || !range || todayN === null) return [];
  const { goal } = rules;
  const target = Number(goal.targetAmount);
  const [first, last] = range;
  const windows = periods(rules, first, rules.type === 'NONE' ? Math.min(last, todayN) : last);
  const entries = collectEntries(event, records, sessions);
  const amount = measure(goal, event, entries);
  const achievedWindow = windows.map(([from, to]) =>
    COUNTED_DAY_TYPES.has(rules.type) ? daysReaching(amount, from, to, target) >= daysNeeded(goal) : amount(from, to) >= target,
  );
  // Sessions mark a day when the metric counts them: focus metrics all, record counts the unlinked ones.
  const metric = String(goal.metricType);
  const countedSessions = entries.sessions.filter((s) => metric.startsWith('FOCUS_') || (metric === 'RECORD_COUNT' && s.counted));
  const entryDays = new Set([...entries.records.map((r) => r.day), ...countedSessions.map((s) => s.day)]);
  const out: EventGoalMonthDay[] = [];
  for (let day = first; day <= last; day += 1) {
    const index = windows.findIndex(([from, to]) => day >= from && day <= to);
    const window = index >= 0 ? windows[index] : null;
    const achieved = index >= 0 && achievedWindow[index];
    out.push({
      date: dayNumberToKey(day),
      period: window ? [dayNumberToKey(window[0]), dayNumberToKey(window[1])] : null,
      achieved: achieved && day <= todayN,
      overdue: window !== null && rules.type !== 'NONE' && window[1] < todayN && !achieved,
      hasRecord: entryDays.has(day),
      amount: window ? amount(day, day) : 0,
    });
  }
  return out;
}

/** The months of the achievement strip: `before` months before the month of `today` to `after` after it. */
export function monthKeysAround(today: string, before: number, after: number): string[] {
  const n = keyToDayNumber(today) ?? 0;
  const { y, m } = fromDayNumber(n);
  const out: string[] = [];
  for (let k = -before; k <= after; k += 1) out.push(dayNumberToKey(addMonthsClamped(dayNumber({ y, m, d: 1 }), k)).slice(0, 7));
  return out;
}
