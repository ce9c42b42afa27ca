// The focus tab's figures over a fixed set of sessions, in Shanghai and in New York.
import { describe, expect, test } from 'vitest';
import {
  countedSessions, createAccumulation, createFocusOverviewData, createFocusReportData, durationComparison, eventFocusContributions, focusLevel,
  formatAxisDuration, formatContribution, formatReportDuration, hourlyMinutes, minuteAxisTicks, minuteTickLabel, percentageChange,
} from './focus_stats_model';

const at = (y: number, m: number, d: number, h = 0, min = 0) => new Date(y, m - 1, d, h, min).getTime();
const session = (id: string, start: number, minutes: number, extra: Record<string, unknown> = {}) => ({
  id, start_time: start, end_time: start + minutes * 60_000, duration: minutes * 60, status: 'normal', focus_item_id: 'e1', ...extra,
});
// Thursday 14 March 2024; the week runs from Monday the 11th.
const NOW = at(2024, 3, 14, 21);
const week = (d: number) => new Date(2024, 2, d);

describe('overview and report', () => {
  const rows = [
    session('a', at(2024, 3, 12, 9, 10), 50, { mood: 'focused' }),
    session('b', at(2024, 3, 12, 10), 25, { mood: 'happy' }),
    session('c', at(2024, 3, 12, 22), 40, { mood: 'distracted' }),
    // Not counted: too short, deleted, no duration.
    session('d', at(2024, 3, 13, 9), 0.5),
    session('e', at(2024, 3, 13, 9), 30, { status: 'deleted' }),
    { id: 'f', start_time: at(2024, 3, 13, 9), status: 'normal' },
  ];
  const sessions = countedSessions(rows);

  test('a week with sessions only on Tuesday', () => {
    const o = createFocusOverviewData(sessions, 'week', week(14), NOW);
    expect(o).toMatchObject({
      focusMinutes: 115, previousFocusMinutes: 0, sessionCount: 3, activeDays: 1, activeDayTarget: 7,
      averageSessionMinutes: 38, longestSessionMinutes: 50, bestTrendLabel: '二', bestTrendMinutes: 115,
      comparisonLabel: '7天专注对比', currentPeriodLabel: '本周', previousPeriodLabel: '上周',
    });
    expect(o.currentTrend.map((p) => p.label).join('')).toBe('一二三四五六日');
    expect(o.previousTrend.every((p) => p.value === 0)).toBe(true);
    expect(percentageChange(o.focusMinutes, o.previousFocusMinutes)).toBeNull();
  });

  test('the best slot, its share and the moods (an unknown mood is the normal one)', () => {
    const r = createFocusReportData(sessions, 'week', week(11), NOW);
    expect(r.timeSlots.map((s) => s.label)).toEqual(['00', '03', '06', '09', '12', '15', '18', '21']);
    expect(r.timeSlots[3].value).toBe(75);
    expect([r.bestTimeText, r.bestTimeSessionCount, r.bestTimeSharePercent]).toEqual(['09:00–12:00', 2, 66]);
    expect(r.moods.map((m) => [m.key, m.label, m.count, m.minutes])).toEqual([
      ['distracted', '心猿意马', 1, 40], ['normal', '正常发挥', 1, 25], ['focused', '全神贯注', 1, 50],
    ]);
    const empty = createFocusReportData([], 'week', week(11), NOW);
    expect([empty.bestTimeText, empty.bestTimeSharePercent, empty.bestTrendLabel, empty.bestTrendMinutes]).toEqual(['00:00–03:00', 0, '--', 0]);
  });

  test.each([
    // range, anchor, current label, previous label, buckets, target, first label, last label
    ['month', week(14), '本月', '上月', 31, 31, '1', '31'],
    ['month', new Date(2024, 1, 10), '所选月', '前一月', 29, 29, '1', '29'],
    ['year', week(14), '本年', '上年', 12, 366, '1月', '12月'],
    ['year', new Date(2023, 5, 1), '所选年', '前一年', 12, 365, '1月', '12月'],
    ['week', week(4), '所选周', '前一周', 7, 7, '一', '日'],
  ])('%s of %s: "%s" / "%s"', (range, anchor, current, previous, n, target, first, last) => {
    const o = createFocusOverviewData([], range, anchor, NOW);
    expect([o.currentPeriodLabel, o.previousPeriodLabel, o.currentTrend.length, o.activeDayTarget]).toEqual([current, previous, n, target]);
    expect([o.currentTrend[0].label, o.currentTrend.at(-1)!.label]).toEqual([first, last]);
  });

  test('the previous month keeps its own length and its minutes', () => {
    const s = countedSessions([session('x', at(2024, 2, 29, 8), 30), session('y', at(2024, 3, 31, 23, 30), 20)]);
    const o = createFocusOverviewData(s, 'month', week(14), NOW);
    expect([o.previousTrend.length, o.previousTrend[28].value, o.currentTrend[30].value, o.previousFocusMinutes]).toEqual([29, 30, 20, 30]);
    expect(percentageChange(o.focusMinutes, o.previousFocusMinutes)).toBe(-33);
  });
});

describe('comparisons and texts', () => {
  test.each([
    [90, 60, 50, '+50%'], [40, 60, -33, '-33%'], [60, 60, 0, '持平'], [30, 0, null, '暂无基准'], [0, 60, -100, '暂无新增'], [0, 0, null, '暂无新增'],
  ])('%d against %d: %s, "%s"', (current, previous, change, text) => {
    expect(percentageChange(current, previous)).toBe(change);
    expect(durationComparison(current, previous)).toBe(text);
  });

  test.each([[125, '2h5m'], [120, '2h'], [45, '45m'], [0, '0m'], [59.6, '1h'], [-5, '0m']])('%d minutes: %s', (m, t) => expect(formatReportDuration(m)).toBe(t));
  test.each([[0, '0.0%'], [0.05, '<0.1%'], [0.1, '0.1%'], [100, '100.0%'], [33.333, '33.3%']])('share %d: %s', (p, t) => expect(formatContribution(p)).toBe(t));
  test.each([[45, '45m'], [60, '1.0h'], [95, '1.6h']])('axis value %d: %s', (m, t) => expect(formatAxisDuration(m)).toBe(t));

  test.each([
    [1, [30, 15, 0]], [50, [60, 30, 0]], [95, [120, 60, 0]], [181, [210, 105, 0]], [0, [30, 15, 0]],
  ])('axis ticks for a largest value of %d', (max, ticks) => expect(minuteAxisTicks(max)).toEqual(ticks));
  test.each([[45, '45分'], [60, '1时'], [135, '2时15分']])('tick %d: %s', (m, t) => expect(minuteTickLabel(m)).toBe(t));
  test.each([[0, 0], [1, 1], [30, 1], [31, 2], [95, 4], [300, 4]])('%d minutes are level %d', (m, level) => expect(focusLevel(m)).toBe(level));
});

describe('accumulation, events and hours', () => {
  const sessions = countedSessions([
    session('h', at(2023, 12, 31, 23), 60),
    session('p1', at(2024, 3, 12, 8), 45),
    session('p2', at(2024, 3, 13, 8, 30), 15, { focus_item_id: 'e2' }),
    session('t', at(2024, 3, 13, 9), 30, { focus_item_id: 'todo-1', entity_type: 'todo' }),
    session('prev', at(2024, 3, 5, 8), 60),
  ]);

  test('history, period and shares', () => {
    const a = createAccumulation(sessions, 'week', week(14));
    expect([a.historyMinutes, a.periodMinutes, a.previousMinutes, a.totalMinutes]).toEqual([120, 90, 60, 210]);
    expect(formatContribution(a.periodShare)).toBe('42.9%');
    expect(formatContribution(a.historyShare)).toBe('57.1%');
    const none = createAccumulation([], 'week', week(14));
    expect([formatContribution(none.periodShare), formatContribution(none.historyShare)]).toEqual(['0.0%', '100.0%']);
  });

  test('minutes per event leave out todo sessions but count them in the shares', () => {
    const events = [{ id: 'e1', name: '跑步' }, { id: 'e2', name: '读书', status: 'archived' }, { id: 'e3', name: '空' }];
    const period = sessions.filter((s) => s.start >= week(11).getTime() && s.start < week(18).getTime());
    expect(eventFocusContributions(events, period).map((e) => [e.eventId, e.minutes, e.share])).toEqual([['e1', 45, 50], ['e2', 15, 17]]);
  });

  test('hours of one day', () => {
    const hours = hourlyMinutes(sessions, at(2024, 3, 13, 12));
    expect([hours[8], hours[9], hours.reduce((n, v) => n + v, 0)]).toEqual([15, 30, 45]);
  });
});
