// The numbers behind our own vector charts: axis ranges, smoothed paths, period buckets and
// aggregates. Pure functions; every chart draws from these.
import { dayStart, timestamp } from '../../core/time';

export interface ChartItem {
  label: string;
  /** `null` means "no value" (the line chart leaves the point out). */
  value: number | null;
  color?: string;
}

export interface AxisRange {
  min: number;
  max: number;
  step: number;
}

/** A rounded axis range over [min, max] with about `ticks` steps. */
export function niceRange(min: number, max: number, ticks: number): AxisRange {
  if (max <= min) {
    const p = max === 0 ? 1 : max;
    const top = Math.ceil(1.2 * p);
    const step = Math.ceil((1.2 * p) / ticks);
    return { min: 0, max: top || 1, step: step || 1 };
  }
  const raw = (max - min) / ticks;
  const magnitude = 10 ** Math.floor(Math.log10(raw));
  const n = raw / magnitude;
  const step = n <= 1 ? magnitude : n <= 2 ? 2 * magnitude : n <= 5 ? 5 * magnitude : 10 * magnitude;
  // Near zero the axis starts at zero; a negative minimum keeps its values on the plot.
  const lower = min < 0 || min > 0.001 ? Math.floor(min / step) * step : 0;
  const upper = Math.max(Math.ceil((1.05 * max) / step) * step, lower + step);
  return { min: lower, max: upper, step };
}

export interface Point {
  x: number;
  y: number;
}

const xy = (p: Point) => `${p.x},${p.y}`;
const TENSION = 0.25;

/** An SVG path through the points: straight below two points, else cubic curves of tension 0.25. */
export function smoothPath(points: readonly Point[]): string {
  if (points.length < 2) return points.map((p, i) => `${i === 0 ? 'M' : 'L'}${xy(p)}`).join(' ');
  const at = (i: number) => points[Math.max(0, Math.min(points.length - 1, i))];
  const parts = [`M${xy(points[0])}`];
  for (let i = 0; i < points.length - 1; i += 1) {
    const [prev, from, to, next] = [at(i - 1), at(i), at(i + 1), at(i + 2)];
    const c1 = { x: from.x + TENSION * (to.x - prev.x), y: from.y + TENSION * (to.y - prev.y) };
    const c2 = { x: to.x - TENSION * (next.x - from.x), y: to.y - TENSION * (next.y - from.y) };
    parts.push(`C${xy(c1)} ${xy(c2)} ${xy(to)}`);
  }
  return parts.join(' ');
}

/** An axis label: whole numbers as they are, else one decimal. */
export function axisLabel(value: number): string {
  return Number.isInteger(value) ? String(value) : value.toFixed(1);
}

/** Which labels under a plot are written: all up to 7, else every ceil(n / 7)-th and the last. */
export function shownLabelIndexes(n: number): Set<number> {
  const shown = new Set<number>();
  const every = n <= 7 ? 1 : Math.ceil(n / 7);
  for (let i = 0; i < n; i += every) shown.add(i);
  if (n > 0) shown.add(n - 1);
  return shown;
}

// ---- periods and buckets ----

export type ChartDimension = 'week' | 'month' | 'year';

const WEEK_LABELS = ['周一', '周二', '周三', '周四', '周五', '周六', '周日'];
const DAY_MS = 86_400_000;

const daysInMonth = (ms: number) => {
  const d = new Date(ms);
  return new Date(d.getFullYear(), d.getMonth() + 1, 0).getDate();
};

/** How many buckets a period has: 7 days, the days of the month, or 12 months. */
export function periodBucketCount(dimension: ChartDimension, rangeStart: number): number {
  if (dimension === 'week') return 7;
  if (dimension === 'month') return daysInMonth(rangeStart);
  return 12;
}

/** The bucket labels: "周一".."周日", the day numbers, or "1月".."12月". */
export function periodBucketLabels(dimension: ChartDimension, rangeStart: number): string[] {
  if (dimension === 'week') return WEEK_LABELS.slice();
  const n = periodBucketCount(dimension, rangeStart);
  return Array.from({ length: n }, (_, i) => (dimension === 'month' ? String(i + 1) : `${i + 1}月`));
}

/**
 * The bucket of a moment in the period, or -1 outside it. Days are counted between local
 * midnights, so a clock change inside the week does not move a record to the day before; a
 * month or year bucket needs the same month or year.
 */
export function periodBucketIndex(dimension: ChartDimension, rangeStart: number, at: number): number {
  if (!Number.isFinite(at)) return -1;
  const start = new Date(rangeStart);
  const d = new Date(at);
  let index: number;
  if (dimension === 'week') index = Math.round((dayStart(at) - dayStart(rangeStart)) / DAY_MS);
  else if (dimension === 'month') {
    index = d.getFullYear() === start.getFullYear() && d.getMonth() === start.getMonth() ? d.getDate() - 1 : -1;
  } else index = d.getFullYear() === start.getFullYear() ? d.getMonth() : -1;
  return index >= 0 && index < periodBucketCount(dimension, rangeStart) ? index : -1;
}

/** The records of the period, one list per bucket, by their `start_timestamp`. */
export function bucketRecords<R extends { start_timestamp?: unknown }>(records: readonly R[], dimension: ChartDimension, rangeStart: number): R[][] {
  const buckets: R[][] = Array.from({ length: periodBucketCount(dimension, rangeStart) }, () => []);
  for (const record of records) {
    const index = periodBucketIndex(dimension, rangeStart, timestamp(record.start_timestamp));
    if (index >= 0) buckets[index].push(record);
  }
  return buckets;
}

// ---- aggregates ----

export type Aggregation = 'latest' | 'sum' | 'avg' | 'max' | 'min';
export const AGG_LIST: readonly Aggregation[] = ['latest', 'sum', 'avg', 'max', 'min'];
export const AGG_LABELS: Readonly<Record<Aggregation, string>> = { latest: '最新值', sum: '求和', avg: '平均值', max: '最大值', min: '最小值' };

export interface TimedValue {
  value: number;
  at: number;
}

export function aggregateValues(items: readonly TimedValue[], aggregation: Aggregation): number | null {
  if (items.length === 0) return null;
  const values = items.map((i) => i.value);
  switch (aggregation) {
    case 'latest': {
      let best = items[0];
      for (const item of items) if (item.at > best.at) best = item;
      return best.value;
    }
    case 'sum':
      return values.reduce((a, b) => a + b, 0);
    case 'avg':
      return values.reduce((a, b) => a + b, 0) / values.length;
    case 'max':
      return Math.max(...values);
    case 'min':
      return Math.min(...values);
    default:
      return null;
  }
}

/** The colours of pie slices without their own colour, in this order. */
export const PIE_PALETTE: readonly string[] = [
  '#4e79a7', '#f28e2b', '#e15759', '#76b7b2', '#59a14f', '#edc949', '#af7aa1', '#ff9da7', '#9c755f', '#bab0ab',
];

// ---- donut ----

export const DONUT_GAP = 4;

export interface DonutSegment {
  length: number;
  /** Degrees from the top, clockwise. */
  startAngle: number;
}

/** Segment lengths along a ring of circumference C: the values share C - gap x n, each followed by the gap (4 by default). */
export function donutSegments(values: readonly number[], circumference: number, gap: number = DONUT_GAP): DonutSegment[] {
  const total = values.reduce((a, b) => a + b, 0);
  if (!(total > 0)) return [];
  const available = circumference - gap * values.length;
  let angle = -90;
  return values.map((value) => {
    const length = (value / total) * available;
    const segment = { length, startAngle: angle };
    angle += ((length + gap) / circumference) * 360;
    return segment;
  });
}

/** A share of a total as a whole percent ("%" added by the caller). */
export function sharePercent(value: number, total: number): number {
  return total > 0 ? Math.round((value / total) * 100) : 0;
}

// ---- columns with a selection ----

/** The column chart's canvas: 560 x 230 units, plot from x 52 to 546 and from y 18 to 190. */
export const COLUMN_CHART = { width: 560, height: 230, left: 52, right: 546, base: 190, plotHeight: 172, labelY: 212, tickX: 45, top: 18 } as const;

/** The column under an x position in canvas units, clamped to the columns there are. */
export function columnIndexAt(x: number, count: number): number {
  const n = Math.max(1, count);
  const w = (COLUMN_CHART.right - COLUMN_CHART.left) / n;
  return Math.min(n - 1, Math.max(0, Math.floor((x - COLUMN_CHART.left) / w)));
}
