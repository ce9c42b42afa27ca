// The figures of an event's statistics and focus tabs: record counts, streaks, the yearly
// heatmap, the statistics period, and the focus totals, trend, day parts and moods. Pure; "now"
// is passed in so a fixed clock decides the day.
import { FOCUS_MOOD_OPTIONS } from '../core/model_status';
import { bestStreak, currentStreak, dateKey, dayStart, timestamp, weekStart } from '../core/time';
import type { ChartDimension } from '../ui';

type Row = Record<string, unknown>;
const DAY_MS = 86_400_000;

/** Whole calendar days from one local day to another, whatever the clock changes between. */
export function calendarDaysBetween(from: number, to: number): number {
  return Math.round((dayStart(to) - dayStart(from)) / DAY_MS);
}

const addDays = (ms: number, days: number) => {
  const d = new Date(ms);
  return new Date(d.getFullYear(), d.getMonth(), d.getDate() + days).getTime();
};

// ---- records ----

export interface EventRecordStats {
  count: number;
  recordDays: number;
  avgPerDay: number;
  avgInterval: number;
  best: number;
  current: number;
}

/** Consecutive days with records back from today, or from yesterday when today has none yet. */
export function currentStreakAllowYesterday(dayKeys: string[], now: number = Date.now()): number {
  const keys = new Set(dayKeys);
  if (keys.has(dateKey(now))) return currentStreak(dayKeys, now);
  const yesterday = addDays(now, -1);
  return keys.has(dateKey(yesterday)) ? currentStreak(dayKeys, yesterday) : 0;
}

export function computeEventRecordStats(records: readonly Row[], now: number = Date.now()): EventRecordStats | null {
  const n = records.length;
  if (n === 0) return null;
  const starts = records.map((r) => timestamp(r.start_timestamp));
  const keys = [...new Set(starts.map((s) => dateKey(s)))].sort();
  // Whole 24-hour spans, not calendar days.
  const span = Math.floor((Math.max(...starts) - Math.min(...starts)) / DAY_MS);
  return {
    count: n,
    recordDays: keys.length,
    avgPerDay: n / (span + 1),
    avgInterval: span / Math.max(1, keys.length - 1),
    best: bestStreak(keys),
    current: currentStreakAllowYesterday(keys, now),
  };
}

/** The six tiles of the statistics tab, with the figures of an event without records. */
export function recordStatTiles(stats: EventRecordStats | null): { label: string; value: string }[] {
  return [
    { label: '累计记录次数', value: String(stats?.count ?? 0) },
    { label: '日均记录次数', value: (stats?.avgPerDay ?? 0).toFixed(1) },
    { label: '平均间隔天数', value: stats && stats.recordDays > 1 ? stats.avgInterval.toFixed(1) : '-' },
    { label: '累计记录天数', value: String(stats?.recordDays ?? 0) },
    { label: '最佳连续天数', value: String(stats?.best ?? 0) },
    { label: '当前连续天数', value: String(stats?.current ?? 0) },
  ];
}

// ---- yearly heatmap ----

export interface HeatmapCell {
  key: string;
  count: number;
  /** 1..4, none for a day without records. */
  level: number | null;
}

export interface YearHeatmap {
  /** Monday-first weeks of seven cells; null cells pad the first and last week. */
  weeks: (HeatmapCell | null)[][];
  /** The week column where each month begins, January first. */
  monthColumns: number[];
}

export function yearHeatmap(year: number, records: readonly Row[]): YearHeatmap {
  const counts = new Map<string, number>();
  for (const record of records) {
    const key = dateKey(timestamp(record.start_timestamp));
    counts.set(key, (counts.get(key) ?? 0) + 1);
  }
  const first = new Date(year, 0, 1).getTime();
  const cells: (HeatmapCell | null)[] = Array<null>((new Date(first).getDay() + 6) % 7).fill(null);
  const monthColumns: number[] = [];
  for (let d = new Date(year, 0, 1); d.getFullYear() === year; d = new Date(d.getFullYear(), d.getMonth(), d.getDate() + 1)) {
    if (d.getDate() === 1) monthColumns.push(Math.floor(cells.length / 7));
    const key = dateKey(d);
    const count = counts.get(key) ?? 0;
    cells.push({ key, count, level: count > 0 ? Math.min(4, count) : null });
  }
  while (cells.length % 7 !== 0) cells.push(null);
  const weeks: (HeatmapCell | null)[][] = [];
  for (let i = 0; i < cells.length; i += 7) weeks.push(cells.slice(i, i + 7));
  return { weeks, monthColumns };
}

// ---- the statistics period ----

export interface StatsRange {
  dimension: ChartDimension;
  start: number;
  end: number;
  label: string;
}

/** The week, month or year `offset` periods from the current one. */
export function statsRange(dimension: ChartDimension, offset: number, now: number = Date.now()): StatsRange {
  const today = new Date(now);
  if (dimension === 'week') {
    const start = addDays(weekStart(now), 7 * offset);
    const end = addDays(start, 7);
    const md = (ms: number) => `${new Date(ms).getMonth() + 1}/${new Date(ms).getDate()}`;
    return { dimension, start, end, label: `${md(start)} - ${md(addDays(start, 6))}` };
  }
  if (dimension === 'month') {
    const start = new Date(today.getFullYear(), today.getMonth() + offset, 1);
    const end = new Date(start.getFullYear(), start.getMonth() + 1, 1).getTime();
    return { dimension, start: start.getTime(), end, label: `${start.getFullYear()}年${start.getMonth() + 1}月` };
  }
  const year = today.getFullYear() + offset;
  return { dimension, start: new Date(year, 0, 1).getTime(), end: new Date(year + 1, 0, 1).getTime(), label: `${year}年` };
}

export const inRange = (range: Pick<StatsRange, 'start' | 'end'>, at: number) => at >= range.start && at < range.end;

// ---- calendar ----

/** How strongly a calendar day with n entries is marked. */
export const calendarDotStrength = (n: number) => Math.min(1, 0.35 + 0.16 * n);

// ---- focus ----

export interface EventFocusStats {
  count: number;
  totalMinutes: number;
  avgDailyMinutes: number;
}

const sessionSeconds = (s: Row) => Number(s.duration) || 0;

export function computeEventFocusStats(sessions: readonly Row[], now: number = Date.now()): EventFocusStats | null {
  if (sessions.length === 0) return null;
  const totalMinutes = Math.round(sessions.reduce((a, s) => a + sessionSeconds(s), 0) / 60);
  const earliest = Math.min(...sessions.map((s) => timestamp(s.start_time)));
  const days = calendarDaysBetween(earliest, now) + 1;
  return { count: sessions.length, totalMinutes, avgDailyMinutes: days > 0 ? totalMinutes / days : totalMinutes };
}

/** The day keys of the `count` days ending today. */
export function lastDays(count: number, now: number = Date.now()): string[] {
  return Array.from({ length: count }, (_, i) => dateKey(addDays(now, i - count + 1)));
}

/** Per day key: the sum over its sessions of each session's rounded minutes. */
export function dailyFocusMinutes(sessions: readonly Row[], days: readonly string[]): number[] {
  const minutes = new Map(days.map((d) => [d, 0]));
  for (const s of sessions) {
    const key = dateKey(timestamp(s.start_time));
    if (minutes.has(key)) minutes.set(key, minutes.get(key)! + Math.round(sessionSeconds(s) / 60));
  }
  return days.map((d) => minutes.get(d) ?? 0);
}

export const DAY_PARTS = ['凌晨', '上午', '下午', '晚上'] as const;

/** Rounded minutes per part of the day by the session's start hour: [0,6), [6,12), [12,18), [18,24). */
export function focusDayParts(sessions: readonly Row[]): number[] {
  const seconds = [0, 0, 0, 0];
  for (const s of sessions) seconds[Math.floor(new Date(timestamp(s.start_time)).getHours() / 6)] += sessionSeconds(s);
  return seconds.map((v) => Math.round(v / 60));
}

/** Sessions per known mood emoji, largest first. */
export function focusMoodCounts(sessions: readonly Row[]): { emoji: string; label: string; count: number }[] {
  const counts = FOCUS_MOOD_OPTIONS.map((o) => ({ emoji: o.emoji, label: o.label, count: 0 }));
  for (const s of sessions) {
    const at = FOCUS_MOOD_OPTIONS.findIndex((o) => o.value === String(s.mood ?? '').trim().toLowerCase());
    if (at >= 0) counts[at].count += 1;
  }
  return counts.filter((c) => c.count > 0).sort((a, b) => b.count - a.count);
}
