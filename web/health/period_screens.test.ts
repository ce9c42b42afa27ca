import { describe, expect, it } from 'vitest';
import { emptyRecord, type PeriodRecord, type PeriodSettings } from './period_model';
import { analysisMatrix, cycleRowDots, cycleRowTitle, cyclesNewestFirst, historyMeans, periodMonth, ringDotRadius, ringDots } from './period_screens';

const settings = (extra: Partial<PeriodSettings> = {}): PeriodSettings => ({
  id: 'C', taskListId: 'L', name: '生理期记录', cycleDays: 0, periodDays: 0, intelligent: false, appearance: 0, reminderMinutes: [],
  timezoneId: 'Asia/Shanghai', createdAt: 0, updatedAt: 0, ...extra,
});
const start = (date: string, extra: Partial<PeriodRecord> = {}): PeriodRecord => ({ ...emptyRecord('C', date), isStart: true, ...extra });

describe('the ring', () => {
  it.each([
    // A lone dot wraps the tangent below zero and takes the floor; few dots the ceiling.
    [1, 0.5], [5, 10], [10, 10], [20, 6.057], [28, 4.129], [40, 2.694], [200, 0.5],
  ])('%i dots have radius %f', (n, r) => {
    expect(ringDotRadius(n)).toBeCloseTo(r, 3);
  });

  it('28 dots: five period days, the fertile window 9 to 18 around the ovulation day 14, clockwise from the top', () => {
    const dots = ringDots(28, 5);
    const of = (phase: string) => dots.flatMap((d, k) => (d.phase === phase ? [k] : []));
    expect([of('period'), of('ovulation'), of('fertile')]).toEqual([[0, 1, 2, 3, 4], [14], [9, 10, 11, 12, 13, 15, 16, 17, 18]]);
    expect([dots[0].x, dots[0].y].map((v) => Math.round(v * 1000) / 1000)).toEqual([0, -42.355]);
    expect(dots[7].x).toBeCloseTo(42.355);
    expect(ringDots(0, 5)).toHaveLength(1);
  });
});

describe('the calendar', () => {
  // A period from Monday 2025-09-01 to 09-05; today is 09-10.
  const cells = periodMonth(settings(), [start('2025-09-01'), { ...emptyRecord('C', '2025-09-05'), isEnd: true }], '2025-09', '2025-09-10');
  const day = (d: number) => cells.find((c) => c?.date === `2025-09-${String(d).padStart(2, '0')}`)!;
  it('phases with bands that break at the week edges', () => {
    expect([1, 5, 6, 10, 15, 20, 28, 29].map((d) => day(d).phase)).toEqual(['period', 'period', 'none', 'fertile', 'ovulation', 'none', 'none', 'predicted']);
    // The fertile window 10..19 is cut by the Sunday 14 and the ovulation day 15.
    expect([10, 14, 16, 19].map((d) => [day(d).bandStart, day(d).bandEnd])).toEqual([[true, false], [false, true], [true, false], [false, true]]);
    expect([day(1).label, day(29).label, day(15).label, day(12).label, day(22).label]).toEqual(['9月1日，经期', '9月29日，预测经期', '9月15日，排卵日', '9月12日，排卵期', '9月22日']);
    expect([day(10).today, day(11).future, day(1).recorded, day(2).recorded]).toEqual([true, true, true, false]);
  });

  it('a month starting on a Wednesday has two blanks; on a Monday none', () => {
    expect(periodMonth(settings(), [], '2025-10', '2025-10-01').slice(0, 3).map((c) => c?.date ?? null)).toEqual([null, null, '2025-10-01']);
    expect(periodMonth(settings(), [], '2025-09', '2025-09-01')[0]?.date).toBe('2025-09-01');
  });
});

describe('history and analysis', () => {
  const records = [start('2025-06-01'), start('2025-06-29', { mood: 1 }), { ...emptyRecord('C', '2025-07-01'), mood: 1, head: [0, 2] }, start('2025-07-30')];
  const list = cyclesNewestFirst(settings(), records, '2025-08-03');
  it('means over complete cycles, rows newest first with their titles', () => {
    expect(historyMeans(list)).toEqual({ period: 5, cycle: 30 });
    expect(list.map((c) => cycleRowTitle(c, '2025-08-03'))).toEqual(['当前周期：7月30日~今日(5天)', '6月29日~7月29日', '6月1日~6月28日']);
    expect(historyMeans(cyclesNewestFirst(settings(), [start('2025-08-01')], '2025-08-03'))).toEqual({ period: null, cycle: null });
  });

  it('row dots: ovulation and fertile days only when the cycle leaves room', () => {
    const dots = cycleRowDots(list[1], '2025-07-10');
    expect([dots.length, dots.filter((d) => d.phase === 'period').length, dots.findIndex((d) => d.phase === 'ovulation'), dots.filter((d) => d.future).length]).toEqual([31, 5, 17, 19]);
    expect(dots.filter((d) => d.numbered).map((d) => d.day)).toEqual([5, 31]);
    const short = cycleRowDots({ start: '2025-01-01', nextStart: '2025-01-21', observedEnd: null, end: '2025-01-05', periodLength: 5, cycleLength: 20, complete: true }, '2025-03-01');
    expect(short.some((d) => d.phase === 'ovulation' || d.phase === 'fertile')).toBe(false);
  });

  it('the matrix marks the days of a cycle whose records hold the option; the current cycle runs to today', () => {
    const m = analysisMatrix(list[1], records, '2025-08-03', (r) => r.head);
    expect([m.days, [...(m.marks.get(0) ?? [])], [...(m.marks.get(2) ?? [])], m.marks.has(1)]).toEqual([31, [2], [2], false]);
    expect(analysisMatrix(list[0], records, '2025-08-03', (r) => (r.mood >= 0 ? [r.mood] : [])).days).toBe(5);
  });
});
