// The sleep card's records and rules: bedtime and wake-up windows, nights (cycles) named by the
// date on which they began, period statistics, and what may be recorded after the fact.
import { isDeletedEntityStatus } from '../core/model_status';
import { addDays, formatCardDate, localDateTime, usableTimeZone } from './sleep_time';

export const DEFAULT_SLEEP_CARD_TITLE = '起床睡觉打卡';
export const DEFAULT_WAKE_START_MINUTE = 300;
export const DEFAULT_WAKE_END_MINUTE = 720;
export const DEFAULT_SLEEP_START_MINUTE = 1200;
export const DEFAULT_SLEEP_END_MINUTE = 240;
export const MINUTES_PER_DAY = 1440;
export const MAX_WINDOW_MINUTES = 480;
export const MAX_NAP_DURATION_MS = 21_600_000;
export const NAP_AUTO_CLOSE_MS = 10_800_000;
export const SLEEP_STAT_PERIODS = [7, 30, 90] as const;
export const SLEEP_CARD_TITLE_MAX = 20;

export type SleepRecordType = 'SLEEP' | 'WAKE';

export interface SleepGoal {
  id: string;
  task_list_id: string | null;
  card_title: string;
  wake_start_minute: number;
  wake_end_minute: number;
  sleep_start_minute: number;
  sleep_end_minute: number;
  status: string;
  created_at: number;
  updated_at: number;
  [key: string]: unknown;
}

export interface SleepRecord {
  id: string;
  sleep_goal_id: string;
  occurrence_key: string;
  cycle_date: string;
  record_type: SleepRecordType;
  record_time: number;
  timezone_id: string;
  source: string;
  status: string;
  created_at: number;
  updated_at: number;
  [key: string]: unknown;
}

export interface SleepNap {
  id: string;
  sleep_goal_id: string;
  start_time: number;
  end_time?: number | null;
  timezone_id: string;
  source: string;
  status: string;
  created_at: number;
  updated_at: number;
  [key: string]: unknown;
}

export interface SleepCycle {
  cycleDate: string;
  sleep: SleepRecord | null;
  wake: SleepRecord | null;
  durationMinutes: number | null;
}

export interface SleepPeriodStats {
  averageDurationMinutes: number | null;
  averageSleepMinute: number | null;
  averageWakeMinute: number | null;
  regularityScore: number | null;
  sleepWindowHitRate: number | null;
  wakeWindowHitRate: number | null;
  completeCount: number;
}

export interface RecordRange {
  date: string;
  start: number;
  end: number;
  label: string;
}

export function occurrenceKey(goalId: string, cycleDate: string, type: SleepRecordType): string {
  return `${goalId}:${cycleDate}:${type}`;
}

export function windowLength(start: number, end: number): number {
  return (end - start + MINUTES_PER_DAY) % MINUTES_PER_DAY;
}

export function windowSegments(start: number, end: number): [number, number][] {
  return end > start ? [[start, end]] : [[start, MINUTES_PER_DAY], [0, end]];
}

export function inWindow(m: number, start: number, end: number, inclusiveEnd = false): boolean {
  if (inclusiveEnd && m === end) return true;
  return end > start ? m >= start && m < end : m >= start || m < end;
}

export function validateSleepWindows(wakeStart: number, wakeEnd: number, sleepStart: number, sleepEnd: number): string | null {
  const all = [wakeStart, wakeEnd, sleepStart, sleepEnd];
  if (!all.every((v) => Number.isInteger(v) && v >= 0 && v < MINUTES_PER_DAY)) return '时间必须在一天范围内';
  if (windowLength(wakeStart, wakeEnd) === 0 || windowLength(sleepStart, sleepEnd) === 0) return '开始时间和结束时间不能相同';
  if (windowLength(wakeStart, wakeEnd) > MAX_WINDOW_MINUTES || windowLength(sleepStart, sleepEnd) > MAX_WINDOW_MINUTES) return '打卡时段不能超过8小时';
  for (const [a0, a1] of windowSegments(wakeStart, wakeEnd)) {
    for (const [b0, b1] of windowSegments(sleepStart, sleepEnd)) {
      if (Math.max(a0, b0) < Math.min(a1, b1)) return '睡觉打卡时段与起床打卡时段不能重合';
    }
  }
  return null;
}

/** One cycle per night, newest first: the earliest sleep and the latest wake of the night. */
export function buildCycles(records: readonly SleepRecord[]): SleepCycle[] {
  const byDate = new Map<string, SleepCycle>();
  for (const r of records) {
    if (isDeletedEntityStatus(r.status)) continue;
    const cycle = byDate.get(r.cycle_date) ?? { cycleDate: r.cycle_date, sleep: null, wake: null, durationMinutes: null };
    if (r.record_type === 'SLEEP' && (!cycle.sleep || r.record_time < cycle.sleep.record_time)) cycle.sleep = r;
    if (r.record_type === 'WAKE' && (!cycle.wake || r.record_time > cycle.wake.record_time)) cycle.wake = r;
    byDate.set(r.cycle_date, cycle);
  }
  const cycles = [...byDate.values()];
  for (const c of cycles) {
    c.durationMinutes = c.sleep && c.wake && c.wake.record_time > c.sleep.record_time
      ? Math.round((c.wake.record_time - c.sleep.record_time) / 60_000) : null;
  }
  return cycles.sort((a, b) => (a.cycleDate < b.cycleDate ? 1 : a.cycleDate > b.cycleDate ? -1 : 0));
}

/** Minutes since 18:00, so that a night's times compare and average across midnight. */
export function scheduleOffset(m: number): number {
  return m >= 1080 ? m - 1080 : m + 360;
}

export function offsetToMinute(v: number): number {
  return v >= 360 ? v - 360 : v + 1080;
}

/** Drawing position from 18:00 (0) to 12:00 of the next day (1). */
export function schedulePosition(offset: number): number {
  return Math.min(1, Math.max(0, offset / 1080));
}

const mean = (xs: number[]) => xs.reduce((s, x) => s + x, 0) / xs.length;

function localMinute(record: SleepRecord, zone: string): number {
  return localDateTime(record.record_time, record.timezone_id ? usableTimeZone(record.timezone_id) : zone).minute;
}

export function periodStats(cycles: readonly SleepCycle[], goal: SleepGoal, days: number, zone: string, today: string): SleepPeriodStats {
  const first = addDays(today, -(days - 1));
  const kept = cycles.filter((c) => c.cycleDate >= first && c.cycleDate <= today);
  const complete = kept.filter((c) => c.durationMinutes !== null);
  const sleepMinutes = kept.filter((c) => c.sleep).map((c) => localMinute(c.sleep!, zone));
  const wakeMinutes = kept.filter((c) => c.wake).map((c) => localMinute(c.wake!, zone));
  const sleepOffsets = sleepMinutes.map(scheduleOffset);
  const averageMinute = (ms: number[]) => (ms.length ? offsetToMinute(Math.round(mean(ms.map(scheduleOffset)))) : null);
  let regularity: number | null = null;
  if (sleepOffsets.length >= 2) {
    const mu = mean(sleepOffsets);
    const sigma = Math.sqrt(mean(sleepOffsets.map((x) => (x - mu) ** 2)));
    regularity = Math.min(100, Math.max(0, Math.round(100 - sigma / 1.5)));
  }
  const hitRate = (ms: number[], start: number, end: number) =>
    (ms.length ? ms.filter((m) => inWindow(m, start, end, true)).length / ms.length : null);
  return {
    averageDurationMinutes: complete.length ? mean(complete.map((c) => c.durationMinutes!)) : null,
    averageSleepMinute: averageMinute(sleepMinutes),
    averageWakeMinute: averageMinute(wakeMinutes),
    regularityScore: regularity,
    sleepWindowHitRate: hitRate(sleepMinutes, goal.sleep_start_minute, goal.sleep_end_minute),
    wakeWindowHitRate: hitRate(wakeMinutes, goal.wake_start_minute, goal.wake_end_minute),
    completeCount: complete.length,
  };
}

function windowOf(goal: SleepGoal, type: SleepRecordType): [number, number] {
  return type === 'SLEEP' ? [goal.sleep_start_minute, goal.sleep_end_minute] : [goal.wake_start_minute, goal.wake_end_minute];
}

/** The time ranges a record of that type may take for the night of `cycleDate`, up to now. */
export function manualRecordOptions(goal: SleepGoal, type: SleepRecordType, cycleDate: string, zone: string, now: number): RecordRange[] {
  const [start, end] = windowOf(goal, type);
  const next = addDays(cycleDate, 1);
  let ranges: { date: string; start: number; end: number }[];
  if (type === 'SLEEP') {
    ranges = end > start ? [{ date: cycleDate, start, end }] : [{ date: cycleDate, start, end: 1439 }, { date: next, start: 0, end }];
  } else {
    ranges = end > start ? [{ date: next, start, end }] : [{ date: next, start, end: 1439 }, { date: next, start: 0, end }];
  }
  const current = localDateTime(now, zone);
  return ranges
    .filter((r) => r.date <= current.date)
    .map((r) => (r.date === current.date ? { ...r, end: Math.min(r.end, current.minute) } : r))
    .filter((r) => r.end >= r.start)
    .map((r) => ({ ...r, label: formatCardDate(r.date) + (type === 'WAKE' || r.date !== cycleDate ? '（次日）' : '') }));
}

export function manualRecordDisabledReason(
  goal: SleepGoal, type: SleepRecordType, cycleDate: string, hasRecord: boolean, zone: string, now: number,
): string | null {
  const today = localDateTime(now, zone).date;
  if (cycleDate > today) return '不能记录未来的时间哦';
  if (hasRecord) return type === 'SLEEP' ? '这一天已经记录过睡觉啦' : '这一天已经记录过起床啦';
  if (manualRecordOptions(goal, type, cycleDate, zone, now).length) return null;
  if (cycleDate === today) return type === 'SLEEP' ? '还没到今天的睡觉打卡时间哦' : '起床时间还没到，暂时不能补记哦';
  return '这个时间暂时不能补记哦';
}

export function manualRecordButtonText(type: SleepRecordType, cycleDate: string, today: string): string {
  return (cycleDate < today ? '补记' : '记录') + (type === 'SLEEP' ? '睡觉' : '起床');
}

/** The minutes the recording dialog offers for a range: every 5 over 180 minutes, else every 1, always the end. */
export function recordMinuteChoices(range: Pick<RecordRange, 'start' | 'end'>): number[] {
  const step = range.end - range.start > 180 ? 5 : 1;
  const out: number[] = [];
  for (let m = range.start; m < range.end; m += step) out.push(m);
  out.push(range.end);
  return out;
}
