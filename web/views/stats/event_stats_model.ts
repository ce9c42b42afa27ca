// The statistics page's period (week, month or year around a stored day), the records the event
// tab counts, its summary figures, the distribution over events and the heatmaps. Pure; "now" is
// passed in so a fixed clock decides the day.
import { isActiveEventRecord, isRecordVisibleEvent, listSort } from '../../core/model_status';
import { bestStreak, currentStreak, dateKey, dayStart, timestamp, weekStart } from '../../core/time';
import { displayColor } from '../../events';

type Row = Record<string, unknown>;
export type StatsDimension = 'week' | 'month' | 'year';

export const PERIOD_OPTIONS: readonly { value: StatsDimension; label: string }[] = [
  { value: 'week', label: '按周' },
  { value: 'month', label: '按月' },
  { value: 'year', label: '按年' },
];

const pad = (n: number) => String(n).padStart(2, '0');
const addDays = (ms: number, days: number) => {
  const d = new Date(ms);
  return new Date(d.getFullYear(), d.getMonth(), d.getDate() + days).getTime();
};
/** Whole calendar days from one local midnight to another (a daylight-saving day is still one). */
export const calendarDayIndex = (from: number, at: number) => Math.round((dayStart(at) - dayStart(from)) / 86_400_000);

/** The local day a stored "YYYY-MM" or "YYYY-MM-DD" names (day 1 when missing); today when unreadable. */
export function eventStatsDateFromKey(key: string, now: number = Date.now()): Date {
  const [y, m, d] = String(key ?? '').split('-').map((part) => (part.trim() === '' ? NaN : Number(part)));
  const day = Number.isInteger(d) && d >= 1 && d <= 31 ? d : 1;
  if (!Number.isInteger(y) || !Number.isInteger(m) || m < 1 || m > 12) return new Date(dayStart(now));
  return new Date(y, m - 1, Math.min(day, new Date(y, m, 0).getDate()));
}

export interface StatsRange {
  start: number;
  /** Exclusive. */
  end: number;
}

export function eventStatsRange(dimension: string, date: Date): StatsRange {
  if (dimension === 'week') {
    const start = weekStart(date.getTime());
    return { start, end: addDays(start, 7) };
  }
  if (dimension === 'month') {
    return { start: new Date(date.getFullYear(), date.getMonth(), 1).getTime(), end: new Date(date.getFullYear(), date.getMonth() + 1, 1).getTime() };
  }
  return { start: new Date(date.getFullYear(), 0, 1).getTime(), end: new Date(date.getFullYear() + 1, 0, 1).getTime() };
}

/** "YYYY.MM.DD". */
export const dottedDate = (ms: number) => {
  const d = new Date(ms);
  return `${d.getFullYear()}.${pad(d.getMonth() + 1)}.${pad(d.getDate())}`;
};

/** The first and last day of a range, one date when they are equal, "全部时间" for an open range. */
export function rangeLabel(range: { start: number | null; end: number | null }): string {
  if (range.start === null || range.end === null || !Number.isFinite(range.start) || !Number.isFinite(range.end)) return '全部时间';
  const first = dottedDate(range.start);
  const last = dottedDate(range.end - 1);
  return first === last ? first : `${first} - ${last}`;
}

export function eventStatsRangeLabel(dimension: string, date: Date): string {
  if (dimension === 'year') return String(date.getFullYear());
  if (dimension === 'month') return `${date.getFullYear()}.${pad(date.getMonth() + 1)}`;
  return rangeLabel(eventStatsRange('week', date));
}

export function shiftEventStatsDate(dimension: string, date: Date, n: number): Date {
  if (dimension === 'week') return new Date(date.getFullYear(), date.getMonth(), date.getDate() + 7 * n);
  if (dimension === 'month') return new Date(date.getFullYear(), date.getMonth() + n, 1);
  return new Date(date.getFullYear() + n, 0, 1);
}

/** Whether a later period may be shown: only while the shown one starts before the current one. */
export function canShiftForward(dimension: string, date: Date, now: number = Date.now()): boolean {
  return eventStatsRange(dimension, date).start < eventStatsRange(dimension, new Date(now)).start;
}

/** The events the statistics cover: live and archived ones. */
export const statsEvents = <T extends Row>(events: readonly T[]): T[] => listSort(events.filter(isRecordVisibleEvent));

export function eventRecordsForStats<R extends Row>(events: readonly Row[], records: readonly R[]): R[] {
  const visible = new Set(events.filter(isRecordVisibleEvent).map((e) => String(e.id)));
  return records.filter((r) => isActiveEventRecord(r) && visible.has(String(r.event_id)));
}

export function filterRecordsByEventStatsRange<R extends Row>(records: readonly R[], range: StatsRange): R[] {
  return records.filter((r) => {
    const at = timestamp(r.start_timestamp);
    return at >= range.start && at < range.end;
  });
}

export interface SummaryMetricValue {
  label: string;
  value: string;
}

export function createSummaryMetrics(events: readonly Row[], records: readonly Row[], now: number = Date.now()): SummaryMetricValue[] {
  const days = [...new Set(records.map((r) => dateKey(timestamp(r.start_timestamp))))];
  return [
    { label: '事件个数', value: String(events.filter(isRecordVisibleEvent).length) },
    { label: '累计记录次数', value: String(records.length) },
    // Per day with records, not per calendar day of the period.
    { label: '日均记录次数', value: (records.length / Math.max(1, days.length)).toFixed(1) },
    { label: '累计记录天数', value: String(days.length) },
    { label: '最佳连续天数', value: String(bestStreak(days)) },
    { label: '当前连续天数', value: String(currentStreak(days, now)) },
  ];
}

export interface DistributionEntry {
  eventId: string;
  label: string;
  value: number;
  valueText: string;
  percentage: number;
  color: string;
}

export const DISTRIBUTION_LIMIT = 12;

/** Records per event in event order, events without records left out, the first twelve. */
export function createDistribution(events: readonly Row[], records: readonly Row[]): DistributionEntry[] {
  const counts = new Map<string, number>();
  for (const r of records) counts.set(String(r.event_id), (counts.get(String(r.event_id)) ?? 0) + 1);
  const total = records.length || 1;
  const out: DistributionEntry[] = [];
  for (const event of statsEvents(events)) {
    const count = counts.get(String(event.id)) ?? 0;
    if (count === 0) continue;
    out.push({
      eventId: String(event.id),
      label: String(event.name ?? ''),
      value: count,
      valueText: `${count}次`,
      percentage: Math.round((count / total) * 100),
      color: displayColor(event.color),
    });
    if (out.length === DISTRIBUTION_LIMIT) break;
  }
  return out;
}

/** "45分钟", "2小时", "1小时5分钟": rounded first, so 59.6 minutes read as one hour. */
export function formatMinutes(minutes: number): string {
  const m = Math.max(0, Math.round(Number.isFinite(minutes) ? minutes : 0));
  if (m < 60) return `${m}分钟`;
  const rest = m % 60;
  return `${Math.floor(m / 60)}小时${rest ? `${rest}分钟` : ''}`;
}

/** The minutes of the period's timed records per event of the count entries, largest first. */
export function createDurationDistribution(entries: readonly DistributionEntry[], records: readonly Row[]): DistributionEntry[] {
  const minutes = new Map<string, number>(entries.map((e) => [e.eventId, 0]));
  for (const r of records) {
    const id = String(r.event_id);
    if (!minutes.has(id) || !isActiveEventRecord(r)) continue;
    const start = timestamp(r.start_timestamp);
    const end = timestamp(r.end_timestamp);
    if (end > start && start > 0) minutes.set(id, (minutes.get(id) ?? 0) + (end - start) / 60_000);
  }
  const shown = entries.filter((e) => (minutes.get(e.eventId) ?? 0) > 0);
  const total = shown.reduce((n, e) => n + (minutes.get(e.eventId) ?? 0), 0);
  return shown
    .map((e) => {
      const m = minutes.get(e.eventId) ?? 0;
      return { ...e, value: Math.round(m), valueText: formatMinutes(m), percentage: Math.round((m / total) * 100) };
    })
    .sort((a, b) => b.value - a.value);
}

// ---- heatmaps ----

export interface DayCell {
  key: string;
  count: number;
  /** 1..4; null for a day without records. */
  level: number | null;
  /** The first of a month. */
  monthStart: boolean;
}

/** Records per local day key. */
export function countByDay(records: readonly Row[]): Map<string, number> {
  const counts = new Map<string, number>();
  for (const r of records) {
    const key = dateKey(timestamp(r.start_timestamp));
    counts.set(key, (counts.get(key) ?? 0) + 1);
  }
  return counts;
}

const cellOf = (ms: number, counts: ReadonlyMap<string, number>): DayCell => {
  const key = dateKey(ms);
  const count = counts.get(key) ?? 0;
  return { key, count, level: count > 0 ? Math.min(4, count) : null, monthStart: new Date(ms).getDate() === 1 };
};

export const ROLLING_WEEKS = 53;

export interface RollingHeatmap {
  /** 371 cells, week by week (Monday first); null after today. */
  cells: (DayCell | null)[];
  months: { column: number; label: string }[];
}

/** The 53 weeks ending with this week. */
export function rollingYearHeatmap(counts: ReadonlyMap<string, number>, now: number = Date.now()): RollingHeatmap {
  const first = weekStart(addDays(dayStart(now), -364));
  const today = dayStart(now);
  const cells: (DayCell | null)[] = [];
  const months: { column: number; label: string }[] = [];
  for (let i = 0; i < ROLLING_WEEKS * 7; i += 1) {
    const day = addDays(first, i);
    if (day > today) {
      cells.push(null);
      continue;
    }
    const cell = cellOf(day, counts);
    if (cell.monthStart) months.push({ column: Math.floor(i / 7), label: `${new Date(day).getMonth() + 1}月` });
    cells.push(cell);
  }
  return { cells, months };
}

/** This week's seven days. */
export function currentWeekCells(counts: ReadonlyMap<string, number>, now: number = Date.now()): DayCell[] {
  const first = weekStart(now);
  return Array.from({ length: 7 }, (_, i) => cellOf(addDays(first, i), counts));
}

/** This month Monday first, with blank cells before its first day. */
export function currentMonthCells(counts: ReadonlyMap<string, number>, now: number = Date.now()): (DayCell | null)[] {
  const today = new Date(now);
  const first = new Date(today.getFullYear(), today.getMonth(), 1);
  const length = new Date(today.getFullYear(), today.getMonth() + 1, 0).getDate();
  const blanks: null[] = Array<null>((first.getDay() + 6) % 7).fill(null);
  return [...blanks, ...Array.from({ length }, (_, i) => cellOf(new Date(first.getFullYear(), first.getMonth(), i + 1).getTime(), counts))];
}
