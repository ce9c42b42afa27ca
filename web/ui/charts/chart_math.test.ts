import { describe, expect, it } from 'vitest';
import {
  AGG_LABELS, AGG_LIST, PIE_PALETTE, aggregateValues, bucketRecords, donutSegments, niceRange, periodBucketCount, periodBucketIndex,
  periodBucketLabels, shownLabelIndexes, smoothPath, type Aggregation,
} from './chart_math';

describe('niceRange', () => {
  it.each([
    // No span: a range above the single value.
    [0, 0, 4, { min: 0, max: 2, step: 1 }],
    [5, 5, 4, { min: 0, max: 6, step: 2 }],
    [0, 1, 4, { min: 0, max: 1.5, step: 0.5 }],
    [0, 7, 4, { min: 0, max: 8, step: 2 }],
    // 105 rounded up to a multiple of 50.
    [0, 100, 4, { min: 0, max: 150, step: 50 }],
    [10, 20, 4, { min: 10, max: 25, step: 5 }],
    // A tiny positive minimum counts as zero.
    [0.0005, 9, 4, { min: 0, max: 10, step: 5 }],
    // A negative minimum stays inside the range instead of being cut at zero.
    [-3, 2, 4, { min: -4, max: 4, step: 2 }],
  ])('niceRange(%d, %d, %d)', (min, max, ticks, expected) => {
    const range = niceRange(min, max, ticks);
    expect(range.min).toBeCloseTo(expected.min, 9);
    expect(range.max).toBeCloseTo(expected.max, 9);
    expect(range.step).toBeCloseTo(expected.step, 9);
  });

  it('the upper bound is at least one step above the lower', () => {
    const range = niceRange(100, 100.01, 4);
    expect(range.max - range.min).toBeGreaterThanOrEqual(range.step - 1e-9);
  });
});

describe('smoothPath', () => {
  it.each([
    [[], ''],
    [[{ x: 3, y: 4 }], 'M3,4'],
    [[{ x: 0, y: 0 }, { x: 10, y: 10 }], 'M0,0 C2.5,2.5 7.5,7.5 10,10'],
    // Tension 0.25 with the neighbours of each segment; indexes past the ends clamp.
    [[{ x: 0, y: 0 }, { x: 10, y: 20 }, { x: 20, y: 0 }], 'M0,0 C2.5,5 5,20 10,20 C15,20 17.5,5 20,0'],
  ])('%j', (points, path) => {
    expect(smoothPath(points)).toBe(path);
  });
});

describe('labels under a plot', () => {
  it.each([
    [0, []],
    [7, [0, 1, 2, 3, 4, 5, 6]],
    [12, [0, 2, 4, 6, 8, 10, 11]],
    [31, [0, 5, 10, 15, 20, 25, 30]],
    [30, [0, 5, 10, 15, 20, 25, 29]],
  ])('%d bars', (n, shown) => {
    expect([...shownLabelIndexes(n)].sort((a, b) => a - b)).toEqual(shown);
  });
});

describe('period buckets', () => {
  const monday = new Date(2024, 2, 4).getTime(); // a Monday
  const feb = new Date(2024, 1, 1).getTime();
  const year = new Date(2024, 0, 1).getTime();
  const at = (y: number, m: number, d: number, h = 12, min = 0) => new Date(y, m, d, h, min).getTime();

  it('counts and labels', () => {
    expect(periodBucketLabels('week', monday)).toEqual(['周一', '周二', '周三', '周四', '周五', '周六', '周日']);
    expect(periodBucketCount('month', feb)).toBe(29);
    expect(periodBucketLabels('month', feb).slice(-2)).toEqual(['28', '29']);
    expect(periodBucketLabels('year', year)).toEqual(['1月', '2月', '3月', '4月', '5月', '6月', '7月', '8月', '9月', '10月', '11月', '12月']);
  });

  it.each([
    ['week', monday, at(2024, 2, 4, 0, 0), 0],
    ['week', monday, at(2024, 2, 10, 23, 59), 6],
    ['week', monday, at(2024, 2, 11, 0, 0), -1],
    ['week', monday, at(2024, 2, 3, 23, 59), -1],
    ['month', feb, at(2024, 1, 29), 28],
    ['month', feb, at(2024, 2, 1), -1],
    ['month', feb, at(2023, 1, 10), -1],
    ['year', year, at(2024, 11, 31), 11],
    ['year', year, at(2025, 0, 1), -1],
  ] as const)('%s bucket of %s', (dimension, start, moment, index) => {
    expect(periodBucketIndex(dimension, start, moment)).toBe(index);
  });

  it('sorts records into buckets and drops those outside the period', () => {
    const records = [
      { id: 'a', start_timestamp: at(2024, 2, 5, 8) },
      { id: 'b', start_timestamp: at(2024, 2, 5, 20) },
      { id: 'c', start_timestamp: Math.floor(at(2024, 2, 9) / 1000) }, // seconds from another client
      { id: 'd', start_timestamp: at(2024, 2, 12) },
    ];
    const buckets = bucketRecords(records, 'week', monday);
    expect(buckets.map((b) => b.map((r) => r.id))).toEqual([[], ['a', 'b'], [], [], [], ['c'], []]);
  });
});

describe('aggregateValues', () => {
  const items = [
    { value: 5, at: 2 },
    { value: 3, at: 9 },
    { value: 7, at: 9 },
  ];
  it.each([
    ['latest', 3], // the first of the newest on a tie
    ['sum', 15],
    ['avg', 5],
    ['max', 7],
    ['min', 3],
  ] as [Aggregation, number][])('%s', (aggregation, expected) => {
    expect(aggregateValues(items, aggregation)).toBe(expected);
    expect(aggregateValues([], aggregation)).toBeNull();
  });

  it('lists the five aggregations with their labels, latest first', () => {
    expect(AGG_LIST.map((a) => [a, AGG_LABELS[a]])).toEqual([
      ['latest', '最新值'], ['sum', '求和'], ['avg', '平均值'], ['max', '最大值'], ['min', '最小值'],
    ]);
  });
});

describe('pie and donut', () => {
  it('keeps the palette order', () => {
    expect(PIE_PALETTE).toEqual(['#4e79a7', '#f28e2b', '#e15759', '#76b7b2', '#59a14f', '#edc949', '#af7aa1', '#ff9da7', '#9c755f', '#bab0ab']);
  });

  it('shares the ring less one gap per segment, starting at the top', () => {
    const [a, b] = donutSegments([3, 1], 100);
    expect(a.length).toBeCloseTo(69, 9);
    expect(b.length).toBeCloseTo(23, 9);
    expect(a.startAngle).toBe(-90);
    expect(b.startAngle).toBeCloseTo(-90 + (73 / 100) * 360, 9);
    expect(donutSegments([0, 0], 100)).toEqual([]);
  });
});
