// The statistics period and the event tab's figures, run in Shanghai and again in New York
// (a zone with daylight-saving changes): fixtures are built from local midnights.
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { dateKey } from '../../core/time';
import {
  canShiftForward, createDistribution, createDurationDistribution, createSummaryMetrics, currentMonthCells, countByDay, eventRecordsForStats,
  eventStatsDateFromKey, eventStatsRange, eventStatsRangeLabel, filterRecordsByEventStatsRange, formatMinutes, rangeLabel, rollingYearHeatmap,
  shiftEventStatsDate,
} from './event_stats_model';

// What the code takes for today from the wall clock: held half a second before midnight.
beforeEach(() => void vi.useFakeTimers({ toFake: ['Date'], now: new Date(2024, 2, 14, 23, 59, 59, 500) }));
afterEach(() => void vi.useRealTimers());

const at = (y: number, m: number, d: number, h = 0, min = 0) => new Date(y, m - 1, d, h, min).getTime();
const day = (key: string) => eventStatsDateFromKey(key);
const NOW = at(2024, 3, 14, 10);

describe('the statistics period', () => {
  test.each([
    // dimension, stored day, first day, last day, label
    ['week', '2024-03-14', '2024-03-11', '2024-03-17', '2024.03.11 - 2024.03.17'],
    ['week', '2024-03-10', '2024-03-04', '2024-03-10', '2024.03.04 - 2024.03.10'],
    ['week', '2024-12-31', '2024-12-30', '2025-01-05', '2024.12.30 - 2025.01.05'],
    ['week', '2025-03-09', '2025-03-03', '2025-03-09', '2025.03.03 - 2025.03.09'],
    ['month', '2024-02-29', '2024-02-01', '2024-02-29', '2024.02'],
    ['month', '2023-02', '2023-02-01', '2023-02-28', '2023.02'],
    ['month', '2025-11-15', '2025-11-01', '2025-11-30', '2025.11'],
    ['year', '2024-07-01', '2024-01-01', '2024-12-31', '2024'],
  ])('%s of %s runs %s to %s, "%s"', (dimension, key, first, last, label) => {
    const range = eventStatsRange(dimension, day(key));
    expect(dateKey(range.start)).toBe(first);
    expect(dateKey(range.end - 1)).toBe(last);
    expect(new Date(range.end).getHours()).toBe(0);
    expect(eventStatsRangeLabel(dimension, day(key))).toBe(label);
  });

  test.each([
    ['week', '2024-02-26', 1, '2024-03-04'],
    ['week', '2024-01-03', -1, '2023-12-27'],
    ['week', '2025-03-05', 1, '2025-03-12'],
    ['month', '2024-01-31', 1, '2024-02-01'],
    ['month', '2024-03-31', -1, '2024-02-01'],
    ['month', '2024-12-15', 1, '2025-01-01'],
    ['month', '2024-01-15', -13, '2022-12-01'],
    ['year', '2024-02-29', 1, '2025-01-01'],
    ['year', '2024-02-29', -4, '2020-01-01'],
  ])('%s from %s moved %i lands on %s', (dimension, key, n, expected) => {
    expect(dateKey(shiftEventStatsDate(dimension, day(key), n))).toBe(expected);
  });

  test('stored keys: a month alone is its first day; an unreadable key is today', () => {
    expect(dateKey(eventStatsDateFromKey('2024-02'))).toBe('2024-02-01');
    expect(dateKey(eventStatsDateFromKey('2023-02-31'))).toBe('2023-02-28');
    for (const bad of ['', 'x-02-03', '2024-xx', '2024-13-01']) expect(dateKey(eventStatsDateFromKey(bad, NOW))).toBe('2024-03-14');
  });

  test('"›" only moves towards the current period', () => {
    expect(canShiftForward('month', day('2024-03-01'), NOW)).toBe(false);
    expect(canShiftForward('month', day('2024-02-29'), NOW)).toBe(true);
    expect(canShiftForward('week', day('2024-03-11'), NOW)).toBe(false);
    expect(canShiftForward('week', day('2024-03-10'), NOW)).toBe(true);
    expect(canShiftForward('year', day('2025-01-01'), NOW)).toBe(false);
  });

  test('a range label names one date when the range is one day, and an open range as all time', () => {
    expect(rangeLabel({ start: at(2024, 3, 1), end: at(2024, 3, 2) })).toBe('2024.03.01');
    expect(rangeLabel({ start: null, end: null })).toBe('全部时间');
  });
});

const events = [
  { id: 'e1', name: '跑步', status: 'normal', sort_order: 1, color: '#ff0000' },
  { id: 'e2', name: '读书', status: 'archived', sort_order: 2 },
  { id: 'e3', name: '已删', status: 'deleted', sort_order: 3 },
];
const rec = (id: string, event: string, start: number, end?: number, status = 'active') => ({ id, event_id: event, start_timestamp: start, end_timestamp: end ?? null, status });

describe('event figures', () => {
  const records = [
    rec('r1', 'e1', at(2024, 3, 12, 8), at(2024, 3, 12, 9)),
    rec('r2', 'e1', at(2024, 3, 12, 20)),
    rec('r3', 'e2', at(2024, 3, 13, 7), at(2024, 3, 13, 7, 30)),
    rec('r4', 'e3', at(2024, 3, 13, 7)),
    rec('r5', 'e1', at(2024, 3, 14, 7), undefined, 'deleted'),
    rec('r6', 'e2', at(2024, 2, 20, 7)),
  ];

  test('records of archived events count, of deleted events and deleted records do not', () => {
    expect(eventRecordsForStats(events, records).map((r) => r.id)).toEqual(['r1', 'r2', 'r3', 'r6']);
  });

  test('summary: records per day with records, streaks ending today', () => {
    const period = filterRecordsByEventStatsRange(eventRecordsForStats(events, records), eventStatsRange('month', day('2024-03-14')));
    expect(period.map((r) => r.id)).toEqual(['r1', 'r2', 'r3']);
    const metrics = createSummaryMetrics(events, period, NOW);
    expect(metrics.map((m) => [m.label, m.value])).toEqual([
      ['事件个数', '2'], ['累计记录次数', '3'], ['日均记录次数', '1.5'], ['累计记录天数', '2'], ['最佳连续天数', '2'], ['当前连续天数', '0'],
    ]);
    expect(createSummaryMetrics(events, period, at(2024, 3, 13, 23))[5].value).toBe('2');
  });

  test('count and duration distributions', () => {
    const all = eventRecordsForStats(events, records);
    const counts = createDistribution(events, all);
    expect(counts.map((e) => [e.eventId, e.value, e.valueText, e.percentage, e.color])).toEqual([
      ['e1', 2, '2次', 50, '#ff0000'],
      ['e2', 2, '2次', 50, expect.stringMatching(/^#/)],
    ]);
    const period = filterRecordsByEventStatsRange(all, eventStatsRange('month', day('2024-03-01')));
    expect(createDurationDistribution(counts, period).map((e) => [e.eventId, e.value, e.valueText, e.percentage])).toEqual([
      ['e1', 60, '1小时', 67],
      ['e2', 30, '30分钟', 33],
    ]);
    // Records without an end add nothing: no entries at all.
    expect(createDurationDistribution(counts, [rec('x', 'e1', at(2024, 3, 1))])).toEqual([]);
  });

  test('the distribution keeps the first twelve events with records, in event order', () => {
    const many = Array.from({ length: 13 }, (_, i) => ({ id: `m${i}`, name: `事件${i}`, sort_order: i }));
    const recs = many.map((e, i) => rec(`r${i}`, e.id, at(2024, 3, 1)));
    expect(createDistribution(many, recs).map((e) => e.eventId)).toEqual(many.slice(0, 12).map((e) => e.id));
  });

  test.each([
    [0, '0分钟'], [45.4, '45分钟'], [59.6, '1小时'], [60, '1小时'], [125, '2小时5分钟'], [-3, '0分钟'],
  ])('%d minutes read "%s"', (m, text) => expect(formatMinutes(m)).toBe(text));
});

describe('heatmaps', () => {
  test('the rolling year: 53 Monday weeks ending this week, blank after today, month marks', () => {
    for (const now of [NOW, at(2024, 3, 17, 23), at(2025, 3, 10, 1), at(2025, 11, 3, 12)]) {
      const map = rollingYearHeatmap(countByDay([rec('a', 'e1', now), rec('b', 'e1', now)]), now);
      expect(map.cells).toHaveLength(371);
      const first = map.cells[0]!;
      expect(new Date(eventStatsDateFromKey(first.key)).getDay()).toBe(1);
      const back = Math.round((new Date(dateKey(now)).getTime() - new Date(first.key).getTime()) / 86_400_000);
      expect(back).toBeGreaterThanOrEqual(364);
      expect(back).toBeLessThanOrEqual(370);
      const todayIndex = map.cells.findIndex((c) => c?.key === dateKey(now));
      expect(map.cells[todayIndex]).toMatchObject({ count: 2, level: 2 });
      expect(map.cells.slice(todayIndex + 1).every((c) => c === null)).toBe(true);
      expect(todayIndex).toBeGreaterThanOrEqual(52 * 7);
      expect(map.months.every((m) => m.column >= 0 && m.column <= 52)).toBe(true);
      expect(map.months.at(-1)!.label).toBe(`${new Date(now).getMonth() + 1}月`);
    }
  });

  test('the month card shows the current month whatever the filter shows, Monday first', () => {
    const cells = currentMonthCells(new Map([['2024-03-05', 6]]), NOW);
    // 1 March 2024 is a Friday: four blanks.
    expect(cells.slice(0, 5).map((c) => c?.key ?? null)).toEqual([null, null, null, null, '2024-03-01']);
    expect(cells).toHaveLength(4 + 31);
    expect(cells.find((c) => c?.key === '2024-03-05')).toMatchObject({ count: 6, level: 4 });
  });
});
