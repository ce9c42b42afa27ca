// What the property charts of an event draw: numbers and ratings per period bucket, choice and
// switch counts as pie slices, and the image of each day of a month. Pure functions.
import { optionLabel, propertyOptions, propertyValues, resolvePropertyOptionLabel } from '../core/model_properties';
import { timestamp } from '../core/time';
import {
  PIE_PALETTE, aggregateValues, periodBucketCount, periodBucketIndex, type Aggregation, type ChartDimension, type ChartItem, type TimedValue,
} from '../ui';
import { recordImageSources } from './event_model';
import { normalizePropertyType } from './dynamic_property';
import { choiceValueParts, isSwitchOn, ratingStars } from './property_display';

type Row = Record<string, unknown>;

const valueOf = (record: Row, propertyId: string) => propertyValues(record)[propertyId];

/** The part of a unit before its first full stop ("kg.x" shows as kg); nothing when that part is empty. */
export function unitCaption(unit: unknown): string {
  return String(unit ?? '').split('.')[0].trim();
}

export function numericValue(value: unknown): number | null {
  if (value === null || value === undefined) return null;
  const text = String(value).trim();
  if (text === '') return null;
  const n = Number(text);
  return Number.isFinite(n) ? n : null;
}

/** The numeric values of a property per bucket of the period, each with its record's start. */
export function propertyValueBuckets(
  property: Row,
  records: readonly Row[],
  dimension: ChartDimension,
  rangeStart: number,
  read: (value: unknown) => number | null = numericValue,
): TimedValue[][] {
  const id = String(property.id ?? '');
  const buckets: TimedValue[][] = Array.from({ length: periodBucketCount(dimension, rangeStart) }, () => []);
  for (const record of records) {
    const value = read(valueOf(record, id));
    if (value === null) continue;
    const at = timestamp(record.start_timestamp);
    const index = periodBucketIndex(dimension, rangeStart, at);
    if (index >= 0) buckets[index].push({ value, at });
  }
  return buckets;
}

/** A rating read for the charts: clamped to whole stars like everywhere else; none when not a number. */
export const ratingValue = (value: unknown): number | null => (numericValue(value) === null ? null : ratingStars(value));

export interface NumberSummary {
  min: number;
  max: number;
  avg: number;
  sum: number;
}

export function numberSummary(values: readonly number[]): NumberSummary | null {
  if (values.length === 0) return null;
  const sum = values.reduce((a, b) => a + b, 0);
  return { min: Math.min(...values), max: Math.max(...values), avg: sum / values.length, sum };
}

/** One value per bucket by the aggregation; null for an empty bucket. */
export function aggregatedSeries(buckets: readonly TimedValue[][], aggregation: Aggregation): (number | null)[] {
  return buckets.map((bucket) => aggregateValues(bucket, aggregation));
}

/** The mean of the non-empty bucket values, the line chart's reference; null when all are empty. */
export function seriesMean(series: readonly (number | null)[]): number | null {
  const present = series.filter((v): v is number => v !== null);
  return present.length ? present.reduce((a, b) => a + b, 0) / present.length : null;
}

// ---- slices ----

export interface PieData {
  items: ChartItem[];
  total: number;
}

function sortedSlices(counts: Map<string, number>, colorOf: (label: string, rank: number) => string): PieData {
  const ordered = [...counts.entries()].sort((a, b) => b[1] - a[1]);
  const items = ordered.map(([label, value], rank) => ({ label, value, color: colorOf(label, rank) }));
  return { items, total: items.reduce((a, b) => a + (b.value ?? 0), 0) };
}

/** Counts of a choice property's labels, each record counting once per label, largest first. */
export function choicePieData(property: Row, records: readonly Row[]): PieData {
  const id = String(property.id ?? '');
  const multiple = normalizePropertyType(property.type) === 'MULTIPLE_CHOICE';
  const options = propertyOptions(property);
  const counts = new Map<string, number>();
  for (const record of records) {
    const labels = new Set(choiceValueParts(valueOf(record, id), multiple).map((part) => resolvePropertyOptionLabel(options, part)));
    for (const label of labels) if (label) counts.set(label, (counts.get(label) ?? 0) + 1);
  }
  const colors = new Map<string, string>();
  options.forEach((option, index) => {
    const color = typeof option.color === 'string' && option.color ? option.color : PIE_PALETTE[index % PIE_PALETTE.length];
    for (const key of [option.name, option.label, option.value, optionLabel(option)]) {
      if (key !== undefined && key !== null && key !== '' && !colors.has(String(key))) colors.set(String(key), color);
    }
  });
  return sortedSlices(counts, (label, rank) => colors.get(label) ?? PIE_PALETTE[rank % PIE_PALETTE.length]);
}

export const SWITCH_COLORS = { yes: '#59a14f', no: '#e15759' } as const;

/** 是 and 否 of the records that hold the switch; a slice with no records is left out. */
export function switchPieData(property: Row, records: readonly Row[]): PieData {
  const id = String(property.id ?? '');
  const counts = new Map<string, number>();
  for (const record of records) {
    const value = valueOf(record, id);
    if (value === undefined || value === null || String(value) === '') continue;
    const label = isSwitchOn(value) ? '是' : '否';
    counts.set(label, (counts.get(label) ?? 0) + 1);
  }
  return sortedSlices(counts, (label) => (label === '是' ? SWITCH_COLORS.yes : SWITCH_COLORS.no));
}

// ---- image month ----

export interface DayImage {
  recordId: string;
  reference: string;
  at: number;
}

/** Day of month to the first image of that day's latest record with an image. */
export function monthImages(property: Row, records: readonly Row[], date: number): Map<number, DayImage> {
  const id = String(property.id ?? '');
  const month = new Date(date);
  const days = new Map<number, DayImage>();
  for (const record of records) {
    const at = timestamp(record.start_timestamp);
    const d = new Date(at);
    if (d.getFullYear() !== month.getFullYear() || d.getMonth() !== month.getMonth()) continue;
    const [first] = recordImageSources(valueOf(record, id));
    if (!first) continue;
    const seen = days.get(d.getDate());
    if (!seen || at > seen.at) days.set(d.getDate(), { recordId: String(record.id ?? ''), reference: first, at });
  }
  return days;
}

/** A Monday-first month grid: null for the blank cells before the first day, then the day numbers. */
export function mondayFirstMonthCells(date: number): (number | null)[] {
  const d = new Date(date);
  const first = new Date(d.getFullYear(), d.getMonth(), 1);
  const blanks = (first.getDay() + 6) % 7;
  const count = new Date(d.getFullYear(), d.getMonth() + 1, 0).getDate();
  return [...Array<null>(blanks).fill(null), ...Array.from({ length: count }, (_, i) => i + 1)];
}
