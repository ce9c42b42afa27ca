import { describe, expect, it } from 'vitest';
import {
  buildCycles, manualRecordButtonText, manualRecordDisabledReason, manualRecordOptions, periodStats, recordMinuteChoices, type SleepGoal,
  type SleepRecord, validateSleepWindows,
} from './sleep_model';
import {
  formatCardDate, formatDurationChinese, formatDurationCompact, formatRecordClock, formatWindow, localDateTime, napDuration, usableTimeZone,
  zonedTimestamp,
} from './sleep_time';

const SH = 'Asia/Shanghai';
const NY = 'America/New_York';
const hm = (h: number, m = 0) => h * 60 + m;
const goal: SleepGoal = {
  id: 'g', task_list_id: 'L', card_title: '', wake_start_minute: 300, wake_end_minute: 720, sleep_start_minute: 1200, sleep_end_minute: 240,
  status: 'active', created_at: 0, updated_at: 0,
};
let seq = 0;
const record = (type: 'SLEEP' | 'WAKE', cycleDate: string, date: string, minute: number, zone = SH, extra: Partial<SleepRecord> = {}): SleepRecord => ({
  id: `r${(seq += 1)}`, sleep_goal_id: 'g', occurrence_key: `g:${cycleDate}:${type}`, cycle_date: cycleDate, record_type: type,
  record_time: zonedTimestamp(date, minute, zone), timezone_id: zone, source: 'MANUAL', status: 'active', created_at: 0, updated_at: 0, ...extra,
});

describe('windows', () => {
  it.each([
    ['the defaults', [300, 720, 1200, 240], null],
    ['a sleep window of 23:00–05:30 overlaps the wake window', [300, 720, hm(23), hm(5, 30)], '睡觉打卡时段与起床打卡时段不能重合'],
    ['touching windows do not overlap', [300, 720, hm(21), 300], null],
    ['22:00–06:30 is 510 minutes', [hm(7), hm(12), hm(22), hm(6, 30)], '打卡时段不能超过8小时'],
    ['exactly 8 hours is allowed', [hm(12), hm(20), hm(20), hm(4)], null],
    ['equal start and end', [300, 300, 1200, 240], '开始时间和结束时间不能相同'],
    ['outside the day', [300, 1440, 1200, 240], '时间必须在一天范围内'],
    ['not an integer', [300.5, 720, 1200, 240], '时间必须在一天范围内'],
    ['the range rule comes before the length rule', [-1, 300, 300, 300], '时间必须在一天范围内'],
  ])('%s', (_n, [ws, we, ss, se], message) => {
    expect(validateSleepWindows(ws, we, ss, se)).toBe(message);
  });
});

describe('time helpers', () => {
  it.each([
    ['2025-03-09', hm(3, 30), NY, '2025-03-09T07:30:00.000Z'],
    ['2025-11-02', hm(1, 30), NY, '2025-11-02T05:30:00.000Z'],
    ['2025-03-10', hm(23), NY, '2025-03-11T03:00:00.000Z'],
    ['2025-09-03', hm(23), SH, '2025-09-03T15:00:00.000Z'],
  ])('zonedTimestamp(%s, %i, %s)', (date, minute, zone, iso) => {
    expect(new Date(zonedTimestamp(date, minute, zone)).toISOString()).toBe(iso);
  });

  it('reads wall clocks in the record zone; an unknown zone falls back to the device zone', () => {
    expect(localDateTime(Date.parse('2025-09-03T16:00:00Z'), SH)).toEqual({ date: '2025-09-04', minute: 0 });
    expect(usableTimeZone('Mars/Olympus')).toBe(Intl.DateTimeFormat().resolvedOptions().timeZone);
    expect(usableTimeZone(NY)).toBe(NY);
    const r = record('SLEEP', '2025-09-03', '2025-09-04', hm(2));
    expect(formatRecordClock(r)).toBe('次日 02:00');
    expect(formatRecordClock({ ...r, timezone_id: 'Not/AZone' })).toMatch(/^(次日 )?\d\d:\d\d$/);
  });

  it.each([
    [formatWindow(1200, 240), '20:00–次日04:00'],
    [formatWindow(300, 720), '05:00–12:00'],
    [formatCardDate('2025-09-03'), '9月3日'],
    [formatDurationCompact(455), '7h35m'],
    [formatDurationChinese(45), '45分钟'],
    [formatDurationChinese(120), '2小时'],
    [formatDurationChinese(125.4), '2小时5分钟'],
    [formatDurationChinese(-3), '0分钟'],
    [napDuration(59), '59分钟'],
    [napDuration(60), '1小时'],
    [napDuration(95), '1小时35分'],
  ])('%s', (actual, expected) => {
    expect(actual).toBe(expected);
  });
});

describe('cycles', () => {
  it('takes the earliest sleep and the latest wake of a night, newest night first', () => {
    const early = record('SLEEP', '2025-09-03', '2025-09-03', hm(23));
    const late = record('SLEEP', '2025-09-03', '2025-09-03', hm(23, 30));
    const wake1 = record('WAKE', '2025-09-03', '2025-09-04', hm(6));
    const wake2 = record('WAKE', '2025-09-03', '2025-09-04', hm(7));
    const older = record('SLEEP', '2025-09-02', '2025-09-02', hm(22));
    const gone = record('SLEEP', '2025-09-03', '2025-09-03', hm(21), SH, { status: 'deleted' });
    const cycles = buildCycles([late, wake1, older, early, wake2, gone]);
    expect(cycles.map((c) => c.cycleDate)).toEqual(['2025-09-03', '2025-09-02']);
    expect([cycles[0].sleep?.id, cycles[0].wake?.id, cycles[0].durationMinutes]).toEqual([early.id, wake2.id, 480]);
    expect(cycles[1].durationMinutes).toBeNull();
  });

  it('measures a night across a clock change in real minutes', () => {
    const sleep = record('SLEEP', '2025-03-08', '2025-03-08', hm(23), NY);
    const wake = record('WAKE', '2025-03-08', '2025-03-09', hm(7), NY);
    expect(buildCycles([sleep, wake])[0].durationMinutes).toBe(420);
    const back = buildCycles([record('SLEEP', '2025-11-01', '2025-11-01', hm(23), NY), record('WAKE', '2025-11-01', '2025-11-02', hm(7), NY)]);
    expect(back[0].durationMinutes).toBe(540);
  });

  it('a wake before the sleep gives no duration', () => {
    const cycles = buildCycles([record('SLEEP', '2025-09-03', '2025-09-04', hm(8)), record('WAKE', '2025-09-03', '2025-09-04', hm(6))]);
    expect(cycles[0].durationMinutes).toBeNull();
  });
});

describe('period statistics', () => {
  it('averages bedtimes across midnight; regularity from the sleep offsets', () => {
    const cycles = buildCycles([
      record('SLEEP', '2025-09-01', '2025-09-01', hm(23)), record('WAKE', '2025-09-01', '2025-09-02', hm(7)),
      record('SLEEP', '2025-09-02', '2025-09-03', hm(1)), record('WAKE', '2025-09-02', '2025-09-03', hm(8)),
      record('SLEEP', '2025-08-01', '2025-08-01', hm(12)),
    ]);
    const stats = periodStats(cycles, goal, 7, SH, '2025-09-03');
    expect(stats).toEqual({
      averageDurationMinutes: 450, averageSleepMinute: 0, averageWakeMinute: hm(7, 30), regularityScore: 60,
      sleepWindowHitRate: 1, wakeWindowHitRate: 1, completeCount: 2,
    });
  });

  it('offsets 300 and 330 give regularity 90; hit rates include the window end', () => {
    const cycles = buildCycles([
      record('SLEEP', '2025-09-01', '2025-09-01', hm(23)), record('SLEEP', '2025-09-02', '2025-09-02', hm(23, 30)),
      record('WAKE', '2025-09-01', '2025-09-02', hm(12)), record('WAKE', '2025-09-02', '2025-09-03', hm(12, 1)),
    ]);
    const stats = periodStats(cycles, { ...goal, sleep_start_minute: hm(21), sleep_end_minute: hm(23) }, 30, SH, '2025-09-03');
    expect([stats.regularityScore, stats.sleepWindowHitRate, stats.wakeWindowHitRate]).toEqual([90, 0.5, 0.5]);
    expect([stats.averageDurationMinutes, stats.completeCount]).toEqual([765.5, 2]);
  });

  it('has no figures without records', () => {
    expect(periodStats([], goal, 7, SH, '2025-09-03')).toEqual({
      averageDurationMinutes: null, averageSleepMinute: null, averageWakeMinute: null, regularityScore: null,
      sleepWindowHitRate: null, wakeWindowHitRate: null, completeCount: 0,
    });
  });
});

describe('recording after the fact', () => {
  const at = (date: string, minute: number) => zonedTimestamp(date, minute, SH);
  const ranges = (type: 'SLEEP' | 'WAKE', cycleDate: string, now: number) =>
    manualRecordOptions(goal, type, cycleDate, SH, now).map((r) => [r.date, r.start, r.end, r.label]);

  it.each([
    ['today at 21:00 the sleep ranges stop at 21:00', 'SLEEP', '2025-09-03', at('2025-09-03', hm(21)), [['2025-09-03', 1200, 1260, '9月3日']]],
    ['a past night has both sleep ranges', 'SLEEP', '2025-09-01', at('2025-09-03', hm(21)), [['2025-09-01', 1200, 1439, '9月1日'], ['2025-09-02', 0, 240, '9月2日（次日）']]],
    ['the wake range lies on the next day', 'WAKE', '2025-09-02', at('2025-09-03', hm(9)), [['2025-09-03', 300, 540, '9月3日（次日）']]],
    ['tonight\'s wake is not yet possible', 'WAKE', '2025-09-03', at('2025-09-03', hm(23)), []],
    ['before the window opens nothing is left', 'SLEEP', '2025-09-03', at('2025-09-03', hm(19)), []],
  ])('%s', (_n, type, cycleDate, now, expected) => {
    expect(ranges(type as 'SLEEP' | 'WAKE', cycleDate, now)).toEqual(expected);
  });

  it.each([
    ['SLEEP', '2025-09-04', false, hm(21), '不能记录未来的时间哦'],
    ['SLEEP', '2025-09-02', true, hm(21), '这一天已经记录过睡觉啦'],
    ['WAKE', '2025-09-02', true, hm(21), '这一天已经记录过起床啦'],
    ['SLEEP', '2025-09-03', false, hm(21), null],
    ['SLEEP', '2025-09-03', false, hm(19), '还没到今天的睡觉打卡时间哦'],
    ['WAKE', '2025-09-03', false, hm(23), '起床时间还没到，暂时不能补记哦'],
  ])('disabled reason of %s for %s', (type, cycleDate, has, minute, reason) => {
    expect(manualRecordDisabledReason(goal, type as 'SLEEP' | 'WAKE', cycleDate, has, SH, at('2025-09-03', minute))).toBe(reason);
  });

  it('another date without any range', () => {
    const narrow = { ...goal, wake_start_minute: hm(23), wake_end_minute: hm(23, 30), sleep_start_minute: hm(21), sleep_end_minute: hm(22) };
    expect(manualRecordDisabledReason(narrow, 'WAKE', '2025-09-02', false, SH, at('2025-09-03', hm(1)))).toBe('这个时间暂时不能补记哦');
  });

  it('button texts and minute choices', () => {
    expect(manualRecordButtonText('SLEEP', '2025-09-02', '2025-09-03')).toBe('补记睡觉');
    expect(manualRecordButtonText('WAKE', '2025-09-03', '2025-09-03')).toBe('记录起床');
    expect(recordMinuteChoices({ start: 1200, end: 1203 })).toEqual([1200, 1201, 1202, 1203]);
    const wide = recordMinuteChoices({ start: 1200, end: 1439 });
    expect([wide[1] - wide[0], wide.at(-2), wide.at(-1)]).toEqual([5, 1435, 1439]);
  });
});
