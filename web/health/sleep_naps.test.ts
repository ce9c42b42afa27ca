import { describe, expect, it, vi } from 'vitest';
import { createEmptySyncData, type SyncData } from '../core/sync_data';
import { sleepRecordWrite } from './sleep_actions';
import { resetSleepLog, logSleep, summarizeSleepGoals, summarizeSleepSlots } from './sleep_log';
import type { SleepNap, SleepRecord } from './sleep_model';
import {
  checkNapDialog, deletedNap, editedNap, isPendingNap, napDaily, napDialogDefaults, napDurationSuffix, napPeriodStats, napsOf, newNap, validateNap,
} from './sleep_naps';
import { timelineGeometry } from './sleep_timeline';
import { systemTimeZone, zonedTimestamp } from './sleep_time';

const SH = 'Asia/Shanghai';
const MIN = 60_000;
const HOUR = 60 * MIN;
// Naps are counted by device days: build the fixture instants in the device zone.
const LOCAL = systemTimeZone();
const at = (date: string, h: number, m = 0) => zonedTimestamp(date, h * 60 + m, LOCAL);
const nap = (start: number, end: number | null, extra: Partial<SleepNap> = {}): SleepNap => ({
  id: `n${start}`, sleep_goal_id: 'g', start_time: start, end_time: end, timezone_id: SH, source: 'MANUAL', status: 'active', created_at: 1, updated_at: 1, ...extra,
});

describe('nap rules', () => {
  const now = at('2025-09-03', 18);
  const start = at('2025-09-03', 8);
  it.each([
    ['6 hours exactly', start + 6 * HOUR, null],
    ['6 hours and 1 minute', start + 6 * HOUR + MIN, '午休不能超过6小时'],
    ['an end at the start', start, '醒来时间要晚于开始时间'],
  ])('%s', (_n, end, message) => {
    expect(validateNap(start, end, now)).toBe(message);
  });

  it('an end after now is refused', () => {
    expect(validateNap(now - 30 * MIN, now + MIN, now)).toBe('醒来时间不能晚于现在');
  });

  it('a nap without an end is pending from 3 hours on', () => {
    const started = at('2025-09-03', 12);
    expect(isPendingNap(nap(started, null), started + 3 * HOUR - 1)).toBe(false);
    expect(isPendingNap(nap(started, null), started + 3 * HOUR)).toBe(true);
    expect(isPendingNap(nap(started, started + HOUR), started + 5 * HOUR)).toBe(false);
  });

  it('daily spans, period figures and the goal\'s naps', () => {
    const naps = [
      nap(at('2025-09-03', 13), at('2025-09-03', 13, 40)), nap(at('2025-09-03', 15), at('2025-09-03', 15, 21)),
      nap(at('2025-09-01', 12, 30), at('2025-09-01', 13, 15)), nap(at('2025-09-02', 12), null), nap(at('2025-08-01', 12), at('2025-08-01', 13)),
    ];
    const sep3 = napDaily(naps).find((d) => d.date === '2025-09-03');
    expect(sep3).toEqual({ date: '2025-09-03', spans: [{ start: 780, end: 820 }, { start: 900, end: 921 }], minutes: 61 });
    expect(napPeriodStats(naps, '2025-09-03', 7)).toEqual({ napDays: 2, totalMinutes: 106, averageMinutes: 53 });
    expect(napPeriodStats([], '2025-09-03', 7)).toEqual({ napDays: 0, totalMinutes: 0, averageMinutes: null });
    // 67 minutes over two days: the average is cut to whole minutes, not rounded up.
    const odd = [nap(at('2025-09-03', 13), at('2025-09-03', 13, 40)), nap(at('2025-09-02', 12), at('2025-09-02', 12, 27))];
    expect(napPeriodStats(odd, '2025-09-03', 7)).toEqual({ napDays: 2, totalMinutes: 67, averageMinutes: 33 });
    const data = { ...createEmptySyncData(), sleep_naps: [...naps, nap(1, 2, { status: 'deleted', id: 'x' }), nap(3, 4, { sleep_goal_id: 'h', id: 'y' })] } as SyncData;
    expect(napsOf(data, 'g').map((n) => n.start_time)).toEqual([...naps].map((n) => n.start_time).sort((a, b) => b - a));
  });

  it('new, edited and deleted naps', () => {
    expect(newNap('g', 10, 20, 30, () => 'N')).toEqual({
      id: 'N', sleep_goal_id: 'g', start_time: 10, end_time: 20, timezone_id: Intl.DateTimeFormat().resolvedOptions().timeZone,
      source: 'MANUAL', status: 'active', created_at: 30, updated_at: 30,
    });
    const T = 1_750_000_000_000;
    const stored = nap(100, 200, { updated_at: T + 5000 });
    expect(editedNap(stored, 110, 210, T + 4000)).toMatchObject({ start_time: 110, end_time: 210, updated_at: T + 5001 });
    expect(deletedNap(stored, T + 9000)).toMatchObject({ status: 'deleted', updated_at: T + 9000 });
  });
});

describe('the nap dialog', () => {
  const now = at('2025-09-03', 15, 10);
  it('defaults: a new nap ends now today or 14:00 on another day, 30 minutes long', () => {
    expect(napDialogDefaults(null, '2025-09-03', now)).toEqual({ mode: 'end', start: now - 30 * MIN, duration: 30, end: now });
    const other = napDialogDefaults(null, '2025-09-01', now);
    expect([other.end, other.start]).toEqual([at('2025-09-01', 14), at('2025-09-01', 13, 30)]);
    const existing = nap(at('2025-09-02', 12), at('2025-09-02', 13, 5));
    expect(napDialogDefaults(existing, '2025-09-02', now)).toEqual({ mode: 'range', start: existing.start_time, duration: 65, end: existing.end_time });
  });

  it.each([
    ['end mode takes the start from the duration', { mode: 'end', start: null, duration: 90, end: at('2025-09-03', 14) }, null, '午休 1小时30分'],
    ['range mode takes the start field', { mode: 'range', start: at('2025-09-03', 13), duration: null, end: at('2025-09-03', 13, 20) }, null, '午休 20分钟'],
    ['an unreadable field', { mode: 'range', start: null, duration: 30, end: at('2025-09-03', 14) }, '请填写完整时间', '请填写完整时间'],
    ['a duration outside 1..360', { mode: 'end', start: null, duration: 361, end: at('2025-09-03', 14) }, '请填写完整时间', '请填写完整时间'],
    ['a minute of slack past now', { mode: 'end', start: null, duration: 10, end: now + MIN }, null, '午休 10分钟'],
    ['more than that is refused', { mode: 'end', start: null, duration: 10, end: now + 2 * MIN }, '醒来时间不能晚于现在', '醒来时间不能晚于现在'],
  ] as const)('%s', (_n, fields, error, hint) => {
    const check = checkNapDialog(fields, now);
    expect([check.error, check.hint]).toEqual([error, hint]);
  });

  it('the duration suffix shows from an hour on', () => {
    expect([napDurationSuffix(59), napDurationSuffix(60), napDurationSuffix(125)]).toEqual(['', '（1小时）', '（2小时5分）']);
  });
});

describe('the 48-hour timeline', () => {
  const rec = (type: 'SLEEP' | 'WAKE', cycleDate: string, time: number, zone = LOCAL): SleepRecord => ({
    id: `${type}${time}`, sleep_goal_id: 'g', occurrence_key: '', cycle_date: cycleDate, record_type: type, record_time: time,
    timezone_id: zone, source: 'MANUAL', status: 'active', created_at: 0, updated_at: 0,
  });

  it('places bars, naps and markers as percentages of yesterday 00:00 to tomorrow 00:00', () => {
    const now = at('2025-09-03', 15);
    const records = [rec('SLEEP', '2025-09-02', at('2025-09-02', 23)), rec('WAKE', '2025-09-02', at('2025-09-03', 7)), rec('SLEEP', '2025-08-30', at('2025-08-30', 23))];
    const naps = [nap(at('2025-09-03', 13), at('2025-09-03', 13, 5)), nap(at('2025-09-03', 14), null), nap(at('2025-09-03', 10), null, { id: 'pending' })];
    const g = timelineGeometry(records, naps, now, LOCAL);
    const round = (x: number) => Math.round(x * 1e6) / 1e6;
    expect(g.sleepBars.map((b) => [b.key, round(b.left), round(b.width), b.label])).toEqual([['2025-09-02', round((23 / 48) * 100), round((8 / 48) * 100), '8h0m']]);
    expect(g.napBars.map((b) => [round(b.left), round(b.width), b.label])).toEqual([
      [round((37 / 48) * 100), 0.6, '午休'], [round((38 / 48) * 100), round((1 / 48) * 100), '午休'],
    ]);
    expect(g.markers.map((m) => [m.kind, m.label])).toEqual([['sleep', '23:00'], ['wake', '07:00']]);
    expect(g.ticks).toHaveLength(49);
    expect(g.ticks.filter((t) => t.tall).map((t) => t.position)).toEqual([0, 25, 50, 75, 100]);
    expect(g.dateLabels).toEqual(['昨天，9月2日', '今天，9月3日']);
  });

  it('a marker shows the time of the zone it was recorded in', () => {
    const now = zonedTimestamp('2025-09-03', 15 * 60, SH);
    const g = timelineGeometry([rec('WAKE', '2025-09-02', zonedTimestamp('2025-09-03', 7 * 60, SH), 'Europe/Berlin')], [], now, SH);
    expect(g.markers[0].label).toBe('01:00');
  });
});

describe('a new sleep record', () => {
  const input = { goalId: 'g', cycleDate: '2025-09-02', source: 'MANUAL' } as const;
  const opts = { uuid: () => 'NEW', zone: 'Asia/Tokyo' };
  it('a night refuses a second active record of the type, and a deleted one gives back its id', () => {
    const records = [
      { id: 'r', occurrence_key: 'g:2025-09-02:WAKE', status: 'active' },
      { id: 'old', occurrence_key: 'g:2025-09-02:SLEEP', status: 'deleted', created_at: 42 },
    ] as SleepRecord[];
    expect(sleepRecordWrite(records, { ...input, recordType: 'WAKE', recordTime: 1 }, 5000, opts)).toEqual({ refused: '本次起床已打卡' });
    expect(sleepRecordWrite(records, { ...input, recordType: 'SLEEP', recordTime: 99 }, 5000, opts)).toEqual({
      row: {
        id: 'old', sleep_goal_id: 'g', occurrence_key: 'g:2025-09-02:SLEEP', cycle_date: '2025-09-02', record_type: 'SLEEP', record_time: 99,
        timezone_id: 'Asia/Tokyo', source: 'MANUAL', status: 'active', created_at: 42, updated_at: 5000,
      },
      success: '补记成功',
    });
    const live = sleepRecordWrite([], { ...input, recordType: 'WAKE', recordTime: 99, source: 'CARD' }, 5000, opts);
    expect(live).toMatchObject({ row: { id: 'NEW', created_at: 5000 }, success: '起床打卡成功' });
  });
});

describe('sleep diagnostics', () => {
  it('log ids only as hashed references and never the titles', () => {
    const goals = summarizeSleepGoals([{ id: 'goal-secret', task_list_id: 'list-secret', status: 'active', card_title: '小明的睡眠' }]);
    const slots = summarizeSleepSlots([{ id: 's', type: 'sleep_check_in', entity_id: 'goal-secret', status: 'active' }, { id: 't', type: 'EVENT_ITEM' }]);
    const text = JSON.stringify([goals, slots]);
    expect(text).not.toMatch(/secret|小明/);
    expect(goals.goals[0].id).toMatch(/^[0-9a-f]{8}$/);
    expect(slots).toMatchObject({ count: 1, slots: [{ status: 'active', visible: null }] });
  });

  it('once skips a payload equal to the last one of the tag', () => {
    resetSleepLog();
    const info = vi.spyOn(console, 'info').mockImplementation(() => {});
    logSleep('卡片', { count: 1 }, { once: true });
    logSleep('卡片', { count: 1 }, { once: true });
    logSleep('卡片', { count: 2 }, { once: true });
    logSleep('卡片');
    expect(info.mock.calls).toEqual([['[起床睡觉]', '卡片', { count: 1 }], ['[起床睡觉]', '卡片', { count: 2 }], ['[起床睡觉]', '卡片', '']]);
    info.mockRestore();
  });
});
