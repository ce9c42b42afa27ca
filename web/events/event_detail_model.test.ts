import { describe, expect, it } from 'vitest';
import {
  buildMixedTimeline, entryTimeLabel, eventTimelinePropertyId, focusDurationLabel, formatInterval, groupTimeline, linkedRecordLabel,
  withTimelineProperty,
} from './event_timeline';
import {
  calendarDotStrength, computeEventFocusStats, computeEventRecordStats, currentStreakAllowYesterday, dailyFocusMinutes, focusDayParts,
  focusMoodCounts, lastDays, recordStatTiles, statsRange, yearHeatmap,
} from './event_stats';

// A fixed "now": 15:00 on Wednesday 2024-03-13, local time; fixtures are built from local midnights.
const day = (m: number, d: number, h = 0, min = 0) => new Date(2024, m - 1, d, h, min).getTime();
const NOW = day(3, 13, 15);
const record = (id: string, start: number, values: Record<string, string> = {}, extra: Record<string, unknown> = {}) => ({
  id, event_id: 'e1', start_timestamp: start, end_timestamp: start, property_values: JSON.stringify(values), status: 'active', ...extra,
});
const session = (id: string, start: number, seconds: number, extra: Record<string, unknown> = {}) => ({
  id, focus_item_id: 'e1', start_time: start, end_time: start + seconds * 1000, duration: seconds, status: 'normal', ...extra,
});

const properties = [
  { id: 'n', name: '金额', type: 'NUMBER', unit: '元', sortOrder: 0 },
  { id: 'img', name: '照片', type: 'IMAGE', sortOrder: 1 },
  { id: 'r', name: '心情', type: 'RATING', sortOrder: 2 },
];
const event = { id: 'e1', name: '午餐', icon: '🍜', dynamic_properties: JSON.stringify(properties) };

describe('buildMixedTimeline', () => {
  const records = [record('r1', day(3, 12, 12), { n: '18', img: 'https://x.test/a.png', r: '4' }), record('r2', day(3, 13, 8), { n: ' ' })];
  const sessions = [
    session('s1', day(3, 12, 20), 95 * 60, { reflection: '  专心  ', notes: '备注', mood: 'focused' }),
    session('s2', day(3, 13, 9), 25 * 60, { notes: '{"kavroFocusSession":{"timerMode":"pomodoro","notes":"番茄"}}' }),
    session('s3', day(3, 11, 9), 30, {}),
  ];

  it('merges records and sessions newest first with their titles, icons and times', () => {
    const entries = buildMixedTimeline(event, records, sessions, properties, true, null);
    expect(entries.map((e) => [e.id, e.kind, e.title, e.icon])).toEqual([
      ['focus-s2', 'focus', '午餐', '🍜'],
      ['record-r2', 'record', '午餐', '🍜'],
      ['focus-s1', 'focus', '午餐', '🍜'],
      ['record-r1', 'record', '午餐', '🍜'],
      ['focus-s3', 'focus', '午餐', '🍜'],
    ]);
    const s1 = entries[2];
    expect([s1.note, s1.durationLabel, s1.mood, s1.endAt]).toEqual(['专心', '1h35m', '🤩', day(3, 12, 21, 35)]);
    // Without a reflection the notes stand in, unwrapped from the timer's form.
    expect(entries[0].note).toBe('番茄');
    expect(entries[4].note).toBeUndefined();
  });

  it('takes every property in detailed mode, only the chosen one in compact mode, none without a choice', () => {
    const detailed = buildMixedTimeline(event, records, [], properties, true, null);
    expect(detailed[1].attributes).toEqual([
      { label: '金额', value: '18 元' },
      { label: '照片', value: '', images: { ownerId: 'r1', value: 'https://x.test/a.png' } },
      { label: '心情', value: '★★★★☆' },
    ]);
    expect(detailed[0].attributes).toEqual([]); // a blank value is no value
    expect(buildMixedTimeline(event, records, [], properties, false, 'r')[1].attributes).toEqual([{ label: '心情', value: '★★★★☆' }]);
    expect(buildMixedTimeline(event, records, [], properties, false, null)[1].attributes).toEqual([]);
  });

  it.each([
    [0, '0min'],
    [59 * 60, '59min'],
    [60 * 60, '1h'],
    [61 * 60 + 40, '1h2m'],
    [150 * 60, '2h30m'],
  ])('duration of %d s is %s', (seconds, label) => {
    expect(focusDurationLabel(seconds)).toBe(label);
  });
});

describe('formatInterval', () => {
  it.each([
    [59_000, '同一时刻'],
    [-59_000, '同一时刻'],
    [60_000, '1分钟'],
    [1500 * 60_000, '1天1小时'],
    [(2 * 1440 + 5) * 60_000, '2天5分钟'],
    [-(3 * 60) * 60_000, '3小时'],
    [1440 * 60_000, '1天'],
  ])('%d ms', (ms, text) => {
    expect(formatInterval(ms)).toBe(text);
  });
});

describe('timeline groups', () => {
  it('groups consecutive entries of a day with the interval to the node above', () => {
    const entries = buildMixedTimeline(event, [record('a', day(3, 13, 9)), record('b', day(3, 13, 8, 30)), record('c', day(3, 10, 22))], [], properties, true, null);
    const groups = groupTimeline(entries, NOW);
    expect(groups.map((g) => [g.dateLabel, g.weekday, formatInterval(g.gap), g.gaps.map(formatInterval)])).toEqual([
      ['03/13', '周三', '6小时', ['30分钟']],
      ['03/10', '周日', '2天10小时30分钟', []],
    ]);
  });

  it('writes the end only when it is later than the start', () => {
    expect(entryTimeLabel({ at: day(3, 13, 9), endAt: day(3, 13, 9) })).toBe('09:00');
    expect(entryTimeLabel({ at: day(3, 13, 9), endAt: null })).toBe('09:00');
    expect(entryTimeLabel({ at: day(3, 13, 9), endAt: day(3, 13, 10, 5) })).toBe('09:00 - 10:05');
  });

  it('counts the active records linked to a session', () => {
    const records = [record('a', 1, {}, { focus_session_id: 's1' }), record('b', 2, {}, { focus_session_id: 's1' }), record('c', 3, {}, { focus_session_id: 's1', status: 'deleted' })];
    expect(linkedRecordLabel(records.slice(0, 1), 's1')).toBe('已关联 1 条事件记录');
    expect(linkedRecordLabel(records, 's1')).toBe('已关联 2 条事件记录');
    expect(linkedRecordLabel(records, 's2')).toBe('');
  });
});

describe('the stored timeline property', () => {
  it('reads either key, writes both, and removes both for none, keeping other keys', () => {
    expect(eventTimelinePropertyId({ extra_info: '{"timeline_display_property_id":"r"}' })).toBe('r');
    expect(eventTimelinePropertyId({ extra_info: '{"timelineDisplayPropertyId":"","timeline_display_property_id":"n"}' })).toBe('n');
    expect(eventTimelinePropertyId({ extra_info: 'not json' })).toBeNull();
    const set = withTimelineProperty({ id: 'e1', extra_info: '{"eventGoal":{"enabled":true}}', updated_at: 1 }, 'r', 500);
    expect(JSON.parse(set.extra_info)).toEqual({ eventGoal: { enabled: true }, timelineDisplayPropertyId: 'r', timeline_display_property_id: 'r' });
    expect(set.updated_at).toBe(500);
    const cleared = withTimelineProperty(set, null, 600);
    expect(JSON.parse(cleared.extra_info)).toEqual({ eventGoal: { enabled: true } });
    expect(JSON.parse(withTimelineProperty({ id: 'e', extra_info: '[1]' }, 'x', 1).extra_info)).toEqual({ timelineDisplayPropertyId: 'x', timeline_display_property_id: 'x' });
  });
});

describe('record statistics', () => {
  it('is null without records and shows the empty figures', () => {
    expect(computeEventRecordStats([], NOW)).toBeNull();
    expect(recordStatTiles(null).map((t) => t.value)).toEqual(['0', '0.0', '-', '0', '0', '0']);
  });

  it('counts whole 24-hour spans: two records 23 hours apart on two days', () => {
    const stats = computeEventRecordStats([record('a', day(3, 11, 0, 30)), record('b', day(3, 11, 23, 30))], NOW)!;
    expect(stats).toMatchObject({ count: 2, recordDays: 1, avgPerDay: 2 });
    const twoDays = computeEventRecordStats([record('a', day(3, 10, 12)), record('b', day(3, 11, 11))], NOW)!;
    expect(twoDays).toMatchObject({ count: 2, recordDays: 2, avgPerDay: 2, avgInterval: 0 });
    expect(recordStatTiles(twoDays).map((t) => t.value)).toEqual(['2', '2.0', '0.0', '2', '2', '0']);
  });

  it.each([
    ['today and the two days before', [day(3, 13, 1), day(3, 12), day(3, 11)], 3, 3],
    ['yesterday and the day before', [day(3, 12), day(3, 11)], 2, 2],
    ['only two days ago', [day(3, 11)], 0, 1],
    ['a gap before yesterday', [day(3, 12), day(3, 10), day(3, 9), day(3, 8)], 1, 3],
    ['today after a gap', [day(3, 13), day(3, 11)], 1, 1],
  ])('streaks: %s', (_, starts, current, best) => {
    const stats = computeEventRecordStats(starts.map((s, i) => record(`r${i}`, s)), NOW)!;
    expect([stats.current, stats.best]).toEqual([current, best]);
  });

  it('takes yesterday across a month end', () => {
    expect(currentStreakAllowYesterday(['2024-02-29', '2024-02-28'], day(3, 1, 8))).toBe(2);
    expect(currentStreakAllowYesterday(['2024-02-28'], day(3, 1, 8))).toBe(0);
  });
});

describe('yearly heatmap', () => {
  it('pads 2024 (a leap year starting on a Monday) to whole weeks with levels up to 4', () => {
    const records = [...Array(6)].map((_, i) => record(`a${i}`, day(2, 29, 8 + i))).concat([record('b', day(1, 1, 9)), record('c', day(12, 31, 9)), record('d', new Date(2023, 11, 31).getTime())]);
    const map = yearHeatmap(2024, records);
    const cells = map.weeks.flat();
    expect(cells.filter(Boolean)).toHaveLength(366);
    expect(cells.length % 7).toBe(0);
    expect(cells[0]).toEqual({ key: '2024-01-01', count: 1, level: 1 });
    expect(cells.find((c) => c?.key === '2024-02-29')).toEqual({ key: '2024-02-29', count: 6, level: 4 });
    expect(cells.find((c) => c?.key === '2024-03-01')?.level).toBeNull();
    expect(map.monthColumns).toHaveLength(12);
    expect(map.monthColumns[1]).toBe(4); // 1 February is in the fifth week
  });

  it('starts a year with blank cells before its first weekday', () => {
    expect(yearHeatmap(2023, []).weeks[0].slice(0, 7).map((c) => c?.key ?? null)).toEqual([null, null, null, null, null, null, '2023-01-01']);
  });
});

describe('statsRange', () => {
  it.each([
    ['week', 0, day(3, 11), day(3, 18), '3/11 - 3/17'],
    ['week', -2, day(2, 26), day(3, 4), '2/26 - 3/3'],
    ['week', 3, day(4, 1), day(4, 8), '4/1 - 4/7'],
    ['month', 0, day(3, 1), day(4, 1), '2024年3月'],
    ['month', -3, new Date(2023, 11, 1).getTime(), day(1, 1), '2023年12月'],
    ['year', -1, new Date(2023, 0, 1).getTime(), day(1, 1), '2023年'],
  ] as const)('%s offset %d', (dimension, offset, start, end, label) => {
    expect(statsRange(dimension, offset, NOW)).toEqual({ dimension, start, end, label });
  });
});

describe('calendar dots', () => {
  it.each([
    [1, 0.51],
    [2, 0.67],
    [5, 1],
  ])('%d entries', (n, strength) => {
    expect(calendarDotStrength(n)).toBeCloseTo(strength, 9);
  });
});

describe('focus statistics', () => {
  const sessions = [
    session('a', day(3, 13, 9), 25 * 60 + 20, { mood: 'focused' }),
    session('b', day(3, 13, 20), 50 * 60, { mood: 'Normal' }),
    session('c', day(3, 12, 3), 40 * 60, { mood: 'focused' }),
    session('d', day(3, 4, 14), 90, { mood: 'sleepy' }),
  ];

  it('totals, counts and the daily average from the first session day to today', () => {
    expect(computeEventFocusStats([], NOW)).toBeNull();
    const stats = computeEventFocusStats(sessions, NOW)!;
    // 25:20 + 50 + 40 + 1:30 = 116:50 → 117 minutes over 10 days (4th to 13th).
    expect(stats).toEqual({ count: 4, totalMinutes: 117, avgDailyMinutes: 11.7 });
  });

  it('sums each day of the last 14 from the rounded minutes of its sessions', () => {
    const days = lastDays(14, NOW);
    expect([days[0], days[13]]).toEqual(['2024-02-29', '2024-03-13']);
    const minutes = dailyFocusMinutes(sessions, days);
    expect(minutes[13]).toBe(25 + 50);
    expect(minutes[12]).toBe(40);
    expect(minutes[4]).toBe(2);
    expect(minutes.reduce((a, b) => a + b, 0)).toBe(117);
  });

  it('splits the day in four parts by start hour and counts known moods', () => {
    expect(focusDayParts(sessions)).toEqual([40, 25, 2, 50]);
    expect(focusMoodCounts(sessions)).toEqual([
      { emoji: '🤩', label: '全神贯注', count: 2 },
      { emoji: '🙂', label: '正常发挥', count: 1 },
    ]);
  });
});
