import { describe, expect, it } from 'vitest';
import { createScheduleEntries, scheduleTimeLabel, scheduleTypeLabel, type ScheduleEntry } from './schedule_entries';
import {
  blockGeometry, DAY_HOUR_PX, DAY_MIN_BLOCK_PX, entriesByDate, filterScheduleEntries, monthBands, monthWeeks, navigateViewDate,
  relativeDayLabel, timelineFocusEntries, timelineRows, viewDateLabel, visibleChipCount, WEEK_HOUR_PX, WEEK_MIN_BLOCK_PX,
} from './schedule_views';

const at = (day: string, h = 0, m = 0) => {
  const [y, mo, d] = day.split('-').map(Number);
  return new Date(y, mo - 1, d, h, m).getTime();
};
const entry = (id: string, fields: Partial<ScheduleEntry>): ScheduleEntry => ({
  id, type: 'event', name: id, date: '2026-03-10', startAt: at('2026-03-10', 9), endAt: at('2026-03-10', 10), durationMinutes: 60,
  allDay: false, color: '#000', icon: '📌', taskListId: null, ...fields,
});

describe('date navigation', () => {
  it.each([
    ['2026-01-31', 'month', 1, '2026-02-28'],
    ['2026-03-31', 'month', -1, '2026-02-28'],
    ['2024-03-31', 'month', -1, '2024-02-29'],
    ['2026-12-15', 'month', 1, '2027-01-15'],
    ['2026-01-15', 'month', -1, '2025-12-15'],
    ['2026-12-29', 'week', 1, '2027-01-05'],
    ['2026-01-02', 'week', -1, '2025-12-26'],
    ['2026-12-31', 'day', 1, '2027-01-01'],
    ['2026-03-01', 'list', -1, '2026-02-28'],
    // New York springs forward on 8 March and falls back on 1 November: still one calendar day a step.
    ['2026-03-08', 'day', 1, '2026-03-09'],
    ['2026-11-01', 'day', -1, '2026-10-31'],
  ])('%s in the %s view by %i gives %s', (day, mode, n, expected) => expect(navigateViewDate(day, mode, n)).toBe(expected));

  it.each([
    ['2026-03-10', 'week', '3/9 - 3/15'],
    ['2026-12-31', 'week', '12/28 - 1/3'],
    ['2026-03-10', 'month', '2026年3月'],
    ['2026-03-10', 'day', '2026-03-10'],
  ])('labels %s in the %s view as %s', (day, mode, label) => expect(viewDateLabel(day, mode)).toBe(label));

  it('lays a month out as Monday weeks padded with the neighbours', () => {
    const weeks = monthWeeks('2026-03-10');
    expect(weeks).toHaveLength(6);
    expect(weeks[0][0]).toEqual({ day: '2026-02-23', inMonth: false });
    expect(weeks[0][6]).toEqual({ day: '2026-03-01', inMonth: true });
    expect(weeks[5][1]).toEqual({ day: '2026-03-31', inMonth: true });
    expect(monthWeeks('2027-02-01').map((w) => w[0].day)).toEqual(['2027-02-01', '2027-02-08', '2027-02-15', '2027-02-22']);
  });

  it('names days against the view date', () => {
    expect(['2026-03-10', '2026-03-11', '2026-03-09', '2026-03-13', '2026-02-28'].map((d) => relativeDayLabel(d, '2026-03-10'))).toEqual([
      '当天', '明天', '昨天', '3天后', '10天前',
    ]);
  });
});

describe('filters and labels', () => {
  const entries = [
    entry('a', { type: 'event', taskListId: 'L1' }),
    entry('b', { type: 'todo', taskListId: 'L2' }),
    entry('c', { type: 'nap', taskListId: null }),
    entry('d', { type: 'focus', taskListId: null }),
  ];
  it.each([
    ['all', [], ['a', 'b', 'c', 'd']],
    ['todo', [], ['b']],
    ['all', ['L1'], ['a']],
    ['all', ['L1', 'L2'], ['a', 'b']],
    ['nap', ['L1'], []],
  ] as const)('type %s with lists %j keeps %j', (type, lists, ids) => {
    expect(filterScheduleEntries(entries, type, lists).map((e) => e.id)).toEqual(ids);
  });

  it.each([
    [{ allDay: true, type: 'event' }, '全天'],
    [{ type: 'todo' }, '09:00'],
    [{ type: 'plan' }, '09:00'],
    [{ type: 'focus' }, '09:00–10:00'],
  ])('time label of %j is %s', (fields, label) => expect(scheduleTimeLabel(entry('x', fields as Partial<ScheduleEntry>))).toBe(label));

  it('reads type labels, with 事项 for anything else', () => {
    expect(['event', 'focus', 'todo', 'plan', 'nap', 'other'].map(scheduleTypeLabel)).toEqual(['事件', '专注', '待办', '计划', '午休', '事项']);
  });
});

describe('geometry', () => {
  it.each([
    ['a quick 30-minute record', at('2026-03-10', 8), at('2026-03-10', 8, 30), DAY_HOUR_PX, DAY_MIN_BLOCK_PX, 480, 30],
    ['a record without an end is 24 minutes high on the day grid', at('2026-03-10', 8), at('2026-03-10', 8), DAY_HOUR_PX, DAY_MIN_BLOCK_PX, 480, 24],
    ['the week grid keeps 20 px', at('2026-03-10', 8), at('2026-03-10', 8, 5), WEEK_HOUR_PX, WEEK_MIN_BLOCK_PX, 416, 20],
    ['an evening block runs to midnight', at('2026-03-10', 23), at('2026-03-11', 1), DAY_HOUR_PX, DAY_MIN_BLOCK_PX, 1380, 60],
  ])('%s', (_, startAt, endAt, hourPx, minPx, top, height) => {
    const box = blockGeometry({ startAt, endAt }, hourPx, minPx);
    expect(box.top).toBeCloseTo(top);
    expect(box.height).toBeCloseTo(height);
  });

  it.each([
    [61, 5, 2], [71, 5, 3], [200, 5, 5], [10, 5, 1], [null, 7, 4], [null, 2, 2],
  ])('a cell of %s px with %i entries shows %i chips', (h, n, shown) => expect(visibleChipCount(h, n)).toBe(shown));

  it('draws cross-day todos as bands in the first free lane, only over days of the month', () => {
    const span = (key: string, days: string[]) => days.map((d) => entry(`${key}-${d}`, { type: 'todo', date: d, allDay: true, continuityKey: key }));
    const byDate = entriesByDate([
      ...span('A', ['2026-03-02', '2026-03-03', '2026-03-04']),
      ...span('B', ['2026-03-03', '2026-03-04']),
      ...span('C', ['2026-03-06', '2026-03-07']),
      ...span('D', ['2026-02-27', '2026-02-28', '2026-03-01']),
    ]);
    const [first, second] = monthWeeks('2026-03-10');
    expect(monthBands(second, byDate).map((b) => [b.key, b.start, b.end, b.lane])).toEqual([
      ['A', 0, 2, 0], ['B', 1, 2, 1], ['C', 4, 5, 0],
    ]);
    expect(monthBands(first, byDate).map((b) => [b.key, b.start, b.end])).toEqual([['D', 6, 6]]);
  });
});

describe('the timeline', () => {
  const now = at('2026-03-10', 12);
  const kinds = (rows: ReturnType<typeof timelineRows>) => rows.map((r) => (r.kind === 'entry' ? r.entry.id : r.kind === 'group' ? r.day : 'now'));

  it('puts now before the first entry of today that has started', () => {
    const rows = timelineRows(
      [entry('late', { startAt: at('2026-03-10', 18) }), entry('early', { startAt: at('2026-03-10', 8) }), entry('old', { date: '2026-03-09', startAt: at('2026-03-09', 9) })],
      now,
    );
    expect(kinds(rows)).toEqual(['2026-03-10', 'late', 'now', 'early', '2026-03-09', 'old']);
  });

  it('puts now after the last group when everything lies ahead, and before older days without today', () => {
    expect(kinds(timelineRows([entry('next', { date: '2026-03-12', startAt: at('2026-03-12', 9) })], now))).toEqual(['2026-03-12', 'next', 'now']);
    expect(
      kinds(timelineRows([entry('next', { date: '2026-03-12', startAt: at('2026-03-12', 9) }), entry('old', { date: '2026-03-09', startAt: at('2026-03-09', 9) })], now)),
    ).toEqual(['2026-03-12', 'next', 'now', '2026-03-09', 'old']);
  });

  it('falls back to the entries nearest the view date\'s noon', () => {
    const entries = Array.from({ length: 8 }, (_, i) => entry(`e${i}`, { date: `2026-03-${String(11 + i).padStart(2, '0')}`, startAt: at(`2026-03-${String(11 + i).padStart(2, '0')}`, 9) }));
    expect(timelineFocusEntries(entries, '2026-03-10')).toMatchObject({ nearby: true });
    expect(timelineFocusEntries(entries, '2026-03-10').items.map((e) => e.id)).toEqual(['e0', 'e1', 'e2', 'e3', 'e4', 'e5']);
    expect(timelineFocusEntries(entries, '2026-03-12')).toMatchObject({ nearby: false, items: [{ id: 'e1' }] });
  });
});

describe('a month of entries with repeats', () => {
  it('places a daily todo, its completed and cancelled days, a weekly plan check-in and a cross-day todo on their days', () => {
    const entries = createScheduleEntries(
      {
        todos: [
          { id: 'D', name: '背单词', task_list_id: 'L1', due_date: at('2026-03-01'), repeat_type: 'DAILY', execution_model_version: 2, status: 'active' },
          { id: 'R', name: '出差', task_list_id: 'L1', due_date: at('2026-03-30'), end_date: at('2026-04-02'), schedule_mode: 'RANGE', is_all_day: true, status: 'active' },
        ],
        todoExecutionRecords: [
          { id: 'x1', todo_id: 'D', scheduled_at: at('2026-03-05'), execution_status: 'COMPLETED', completed_at: at('2026-03-05', 7, 30), status: 'active' },
          { id: 'x2', todo_id: 'D', scheduled_at: at('2026-03-06'), execution_status: 'CANCELLED', status: 'active' },
        ],
        plans: [{ id: 'P', name: '读书', plan_group_id: 'G', status: 'active' }],
        planGroups: [{ id: 'G', task_list_id: 'L2' }],
        planCompletionRecords: [{ id: 'r', plan_id: 'P', date: '20260310', completed_amount: 1, created_at: at('2026-03-12', 9), status: 'active' }],
        projectionStart: '2026-03-01',
        projectionEnd: '2026-03-31',
      },
      at('2026-03-10', 9),
    );
    const byDate = entriesByDate(entries);
    const daily = entries.filter((e) => e.todo?.id === 'D');
    expect(daily).toHaveLength(30);
    expect((byDate.get('2026-03-06') ?? []).some((e) => e.todo?.id === 'D')).toBe(false);
    expect(byDate.get('2026-03-05')?.find((e) => e.todo?.id === 'D')).toMatchObject({ startAt: at('2026-03-05', 7, 30), icon: 'mdi:checkbox-marked-outline' });
    expect(byDate.get('2026-03-10')?.find((e) => e.type === 'plan')).toMatchObject({ allDay: true, startAt: at('2026-03-10', 12) });
    const trip = entries.filter((e) => e.todo?.id === 'R').map((e) => e.date).sort();
    // The occurrence keeps all its days, past the projection's end too.
    expect(trip).toEqual(['2026-03-30', '2026-03-31', '2026-04-01', '2026-04-02']);
    const lastWeek = monthWeeks('2026-03-10')[5];
    expect(monthBands(lastWeek, byDate).map((b) => [b.start, b.end])).toEqual([[0, 1]]);
  });
});
