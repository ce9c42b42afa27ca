import { describe, expect, it } from 'vitest';
import { durationColumns, napBands, scheduleBands, scheduleInsight, sleepMonthCells } from './sleep_detail';
import { buildCycles, periodStats, type SleepGoal, type SleepNap, type SleepRecord } from './sleep_model';
import { systemTimeZone, zonedTimestamp } from './sleep_time';

const SH = 'Asia/Shanghai';
const goal: SleepGoal = {
  id: 'g', task_list_id: 'L', card_title: '', wake_start_minute: 300, wake_end_minute: 720, sleep_start_minute: 1200, sleep_end_minute: 240,
  status: 'active', created_at: 0, updated_at: 0,
};
const rec = (type: 'SLEEP' | 'WAKE', night: string, day: string, minute: number): SleepRecord => ({
  id: `${type}${night}`, sleep_goal_id: 'g', occurrence_key: `g:${night}:${type}`, cycle_date: night, record_type: type,
  record_time: zonedTimestamp(day, minute, SH), timezone_id: SH, source: 'MANUAL', status: 'active', created_at: 0, updated_at: 0,
});
const night = (date: string, next: string, sleepAt: number, wakeAt: number) => [rec('SLEEP', date, sleepAt >= 1080 ? date : next, sleepAt), rec('WAKE', date, next, wakeAt)];
const LOCAL = systemTimeZone();
const nap = (date: string, startMinute: number, minutes: number): SleepNap => {
  const start = zonedTimestamp(date, startMinute, LOCAL);
  return { id: `n${date}${startMinute}`, sleep_goal_id: 'g', start_time: start, end_time: start + minutes * 60_000, timezone_id: LOCAL, source: 'MANUAL', status: 'active', created_at: 0, updated_at: 0 };
};

describe('the Sunday-first month', () => {
  it.each([
    ['2026-03', 0, 31], // the 1st is a Sunday
    ['2025-11', 6, 30], // the 1st is a Saturday
    ['2025-09', 1, 30],
  ])('%s has %i blanks before %i days', (month, blanks, days) => {
    const cells = sleepMonthCells(month);
    expect([cells.filter((c) => c === null).length, cells.length - blanks, cells[blanks]]).toEqual([blanks, days, `${month}-01`]);
  });
});

describe('the schedule tab', () => {
  const records = [
    ...night('2025-09-01', '2025-09-02', 23 * 60, 7 * 60),
    ...night('2025-09-02', '2025-09-03', 60, 8 * 60), // asleep at 01:00 of the next day
    rec('SLEEP', '2025-09-03', '2025-09-03', 22 * 60), // no wake yet
  ];
  const cycles = buildCycles(records);

  it('bands run from the sleep to the wake on 18:00 to 12:00, in date order; an open night has none', () => {
    const bands = scheduleBands(cycles, 7, '2025-09-03', SH);
    expect(bands.map((b) => [b.date, b.band && [Math.round(b.band.left * 10) / 10, Math.round(b.band.width * 10) / 10]])).toEqual([
      ['2025-09-01', [27.8, 44.4]], // 23:00 is 300 of 1080 minutes, 07:00 is 780
      ['2025-09-02', [38.9, 38.9]],
      ['2025-09-03', null],
    ]);
  });

  it('averages wrap around midnight and regularity needs two bedtimes', () => {
    const stats = periodStats(cycles, goal, 7, SH, '2025-09-03');
    // Bedtimes 23:00, 01:00 and 22:00: offsets 300, 420, 240, mean 320 → 23:20.
    expect([stats.averageSleepMinute, stats.averageWakeMinute, stats.completeCount]).toEqual([23 * 60 + 20, 7 * 60 + 30, 2]);
    expect(stats.regularityScore).toBe(Math.round(100 - Math.sqrt(((300 - 320) ** 2 + (420 - 320) ** 2 + (240 - 320) ** 2) / 3) / 1.5));
    expect(periodStats(buildCycles([rec('SLEEP', '2025-09-03', '2025-09-03', 1320)]), goal, 7, SH, '2025-09-03').regularityScore).toBeNull();
  });

  it.each([
    ['no complete night', { completeCount: 0, regularityScore: 95, sleepWindowHitRate: 0 }, '完成一次睡觉和起床打卡后，可以看作息是否稳定。'],
    ['steady', { completeCount: 3, regularityScore: 80, sleepWindowHitRate: 0.2 }, '最近作息比较稳定，继续保持这个节奏。'],
    ['outside the window', { completeCount: 3, regularityScore: 79, sleepWindowHitRate: 0.49 }, '睡觉打卡经常落在设定时段之外，可以看看是不是该调整睡觉时段。'],
    ['still collecting', { completeCount: 1, regularityScore: null, sleepWindowHitRate: 0.5 }, '记录还在积累，规律度会随着完整周期变得更准确。'],
  ])('advice: %s', (_n, stats, text) => {
    expect(scheduleInsight({ averageDurationMinutes: null, averageSleepMinute: null, averageWakeMinute: null, wakeWindowHitRate: null, ...stats })).toBe(text);
  });

  it('nap bands sit on 11:00 to 19:00, clamped, at least 1% wide', () => {
    const rows = napBands([nap('2025-09-02', 13 * 60, 60), nap('2025-09-02', 10 * 60, 30), nap('2025-09-03', 18 * 60 + 59, 2), nap('2025-08-20', 13 * 60, 30)], 7, '2025-09-03');
    expect(rows.map((r) => [r.date, r.bands.map((b) => [Math.round(b.left * 100) / 100, Math.round(b.width * 100) / 100])])).toEqual([
      ['2025-09-02', [[0, 1], [25, 12.5]]],
      ['2025-09-03', [[99.79, 1]]],
    ]);
  });
});

describe('the duration tab', () => {
  it.each([
    ['one night of 9 hours', 9 * 60, 540],
    ['only shorter nights', 7 * 60, 480],
  ])('%s scales against %i minutes', (_n, wakeAt, scale) => {
    const cycles = buildCycles([...night('2025-09-01', '2025-09-02', 0, wakeAt), ...night('2025-08-31', '2025-09-01', 23 * 60, 5 * 60)]);
    expect(durationColumns(cycles, [], 7, '2025-09-03').scale).toBe(scale);
  });

  it('one column per date oldest first; nights at least 8%, naps at least 4%', () => {
    const cycles = buildCycles([...night('2025-09-01', '2025-09-02', 0, 20), ...night('2025-09-02', '2025-09-03', 0, 8 * 60)]);
    const { columns } = durationColumns(cycles, [nap('2025-09-03', 13 * 60, 10)], 4, '2025-09-03');
    expect(columns.map((c) => [c.date, c.nightHeight, c.napHeight])).toEqual([
      ['2025-08-31', null, null],
      ['2025-09-01', 8, null],
      ['2025-09-02', 100, null],
      ['2025-09-03', null, 4],
    ]);
  });
});
