import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { todoDateTimestamp } from './todo_days';
import type { Todo } from './todo_model';
import {
  chooseRepeatType, clearedTodoSchedule, formatFocusStatsDuration, formatTodoDetailTime, isTodoDetailDateOverdue, pickScheduleDay,
  reorderedIds, repeatIntervalValue, repeatOptions, scheduleCalendarCells, scheduleSummaryRows, setRepeatEndCount, setRepeatEndDate,
  setRepeatEndMode, todoDetailPillLabel, todoDetailRepeatEndDisplay, todoDetailScheduleDisplay, toggleReminder,
} from './todo_detail';

// What the code takes for today from the wall clock: held half a second before midnight.
beforeEach(() => void vi.useFakeTimers({ toFake: ['Date'], now: new Date(2026, 11, 17, 23, 59, 59, 500) }));
afterEach(() => void vi.useRealTimers());

const day = (key: string) => todoDateTimestamp(key) as number;
const TODAY = '2026-12-17';
const NOW = new Date(2026, 11, 17, 10, 0).getTime();
const t = (fields: Partial<Todo>): Todo => ({ id: 't1', status: 'active', ...fields });

describe('the date pill', () => {
  test.each<[string, Partial<Todo>, string, string]>([
    ['no day', {}, '日期', ''],
    ['today, no time', { due_date: day(TODAY) }, '今天', ''],
    ['tomorrow with a time', { due_date: day('2026-12-18'), due_time: '09:00' }, '明天 09:00', ''],
    ['another year shows no year', { due_date: day('2027-02-03'), due_time: '09:00', end_time: '10:30' }, '2月3日 09:00-10:30', ''],
    ['range, all day', { schedule_mode: 'RANGE', is_all_day: true, due_date: day('2026-12-20'), end_date: day('2026-12-22') }, '12月20日 - 12月22日', ''],
    ['range, one day, all day', { schedule_mode: 'RANGE', is_all_day: true, due_date: day(TODAY), end_date: day(TODAY) }, '今天', ''],
    ['range over days with times', { schedule_mode: 'RANGE', due_date: day(TODAY), end_date: day('2026-12-19'), due_time: '08:00', end_time: '18:00' }, '今天 08:00 - 12月19日 18:00', ''],
    ['range on one day with times', { schedule_mode: 'range', due_date: day(TODAY), end_date: day(TODAY), due_time: '08:00', end_time: '18:00' }, '今天 08:00-18:00', ''],
    ['daily without end', { due_date: day(TODAY), repeat_type: 'DAILY' }, '今天', '每天'],
    ['weekly ending on a day', { due_date: day(TODAY), repeat_type: 'WEEKLY', repeat_end_date: day('2027-01-31') }, '今天', '每周（周四），1月31日结束'],
    ['custom with a count', { due_date: day(TODAY), repeat_type: 'CUSTOM', repeat_days: 3, repeat_end_count: 4 }, '今天', '每3天，4次后结束'],
  ])('%s', (_name, fields, date, repeat) => {
    expect(todoDetailScheduleDisplay(t(fields), TODAY)).toEqual({ date, repeat });
  });

  test('the accessible name adds the reminders', () => {
    const todo = t({ due_date: day(TODAY), due_time: '09:00', repeat_type: 'DAILY', reminders: 'ON_TIME,ONE_DAY' });
    expect(todoDetailPillLabel(todo, TODAY)).toBe('设置日期、时间、重复与提醒：今天 09:00 · 每天，提醒：准时、提前1天');
  });

  test('overdue: started before today, neither completed nor abandoned', () => {
    expect(isTodoDetailDateOverdue(t({ due_date: day('2026-12-16') }), TODAY)).toBe(true);
    expect(isTodoDetailDateOverdue(t({ due_date: day(TODAY) }), TODAY)).toBe(false);
    expect(isTodoDetailDateOverdue(t({ due_date: day('2026-12-16'), is_completed: true }), TODAY)).toBe(false);
    expect(isTodoDetailDateOverdue(t({ due_date: day('2026-12-16'), status: 'abandoned' }), TODAY)).toBe(false);
    expect(isTodoDetailDateOverdue(t({}), TODAY)).toBe(false);
  });
});

test.each<[string, Partial<Todo>, boolean, string]>([
  ['the earlier of end day and series end', { repeat_end_date: day('2027-03-01'), series_end_at: day('2027-02-10'), repeat_end_count: 5 }, false, '2月10日结束'],
  ['a count', { repeat_end_count: 5 }, false, '5次后结束'],
  ['never, in the editor', {}, true, '永不结束'],
  ['nothing, in the pill', {}, false, ''],
])('repeat end: %s', (_name, fields, withDefault, text) => {
  expect(todoDetailRepeatEndDisplay(t(fields), withDefault)).toBe(text);
});

describe('the editor calendar', () => {
  test('42 days from the Monday on or before the first, with the range marked', () => {
    const cells = scheduleCalendarCells('2026-12', TODAY, '2026-12-30', '2027-01-02');
    expect(cells).toHaveLength(42);
    expect(cells[0]).toMatchObject({ day: '2026-11-30', inMonth: false });
    expect(cells[41].day).toBe('2027-01-10');
    expect(cells.find((c) => c.today)?.day).toBe(TODAY);
    expect(cells.filter((c) => c.selected).map((c) => c.day)).toEqual(['2026-12-30', '2027-01-02']);
    expect(cells.filter((c) => c.between).map((c) => c.day)).toEqual(['2026-12-31', '2027-01-01']);
    // A month that starts on a Monday starts the grid on its first.
    expect(scheduleCalendarCells('2026-06', TODAY, '', '')[0].day).toBe('2026-06-01');
  });

  test('a one-day todo takes the day, with its end day when it has an end time', () => {
    const plain = pickScheduleDay(t({ due_date: day(TODAY) }), '2026-12-24', 'start', NOW).todo;
    expect(plain).toMatchObject({ due_date: day('2026-12-24'), end_date: null, date_type: 'CUSTOM' });
    const timed = pickScheduleDay(t({ due_date: null, due_time: '09:00', end_time: '10:00' }), '2026-12-18', 'start', NOW).todo;
    expect(timed).toMatchObject({ due_date: day('2026-12-18'), end_date: day('2026-12-18'), date_type: 'TOMORROW' });
  });

  test('a range: the start moves the end along when needed, an end before the start becomes the start', () => {
    const range = t({ schedule_mode: 'RANGE', due_date: day('2026-12-20'), end_date: day('2026-12-22') });
    const later = pickScheduleDay(range, '2026-12-25', 'start', NOW);
    expect(later.todo).toMatchObject({ due_date: day('2026-12-25'), end_date: day('2026-12-25') });
    expect(later.editing).toBe('end');
    const earlier = pickScheduleDay(range, '2026-12-19', 'start', NOW);
    expect(earlier.todo).toMatchObject({ due_date: day('2026-12-19'), end_date: day('2026-12-22') });
    expect(pickScheduleDay(range, '2026-12-18', 'end', NOW).todo.end_date).toBe(day('2026-12-20'));
    expect(pickScheduleDay(range, '2026-12-28', 'end', NOW).todo.end_date).toBe(day('2026-12-28'));
  });
});

describe('the repeat choices', () => {
  const stored = t({ due_date: day(TODAY), repeat_days: 4, repeat_interval_unit: 'WEEK', repeat_series_id: null, series_start_at: null });

  test('a one-day todo offers the eight kinds, a span only the cross-day ones', () => {
    expect(repeatOptions(t({})).map((o) => o.value)).toEqual(['NONE', 'DAILY', 'WEEKLY', 'MONTHLY', 'YEARLY', 'WORKDAY', 'EBBINGHAUS', 'CUSTOM']);
    expect(repeatOptions(t({ schedule_mode: 'RANGE' })).map((o) => o.label)).toEqual(['不重复', '顺延重复', '自定义重复']);
  });

  test('DAILY opens a series without interval fields', () => {
    expect(chooseRepeatType(stored, 'DAILY', stored)).toMatchObject({
      repeat_type: 'DAILY', repeat_days: null, repeat_interval_unit: null, execution_model_version: 2,
      repeat_series_id: 't1', series_start_at: day(TODAY),
    });
  });

  test('NONE empties every repeat and series field', () => {
    const series = t({ ...stored, repeat_type: 'DAILY', repeat_end_count: 3, repeat_end_date: day('2027-01-01'), repeat_series_id: 'S', series_start_at: day('2026-12-01') });
    expect(chooseRepeatType(series, 'NONE', series)).toMatchObject({
      repeat_type: 'NONE', repeat_days: null, repeat_interval_unit: null, repeat_end_date: null, repeat_end_count: null,
      execution_model_version: 1, repeat_series_id: null, series_start_at: null,
    });
    // A series keeps its stored id and first day.
    expect(chooseRepeatType(series, 'WEEKLY', series)).toMatchObject({ repeat_series_id: 'S', series_start_at: day('2026-12-01'), repeat_end_count: 3 });
  });

  test('CUSTOM takes the stored count; a non-overlapping span takes at least its length', () => {
    expect(chooseRepeatType(stored, 'CUSTOM', stored)).toMatchObject({ repeat_days: 4, repeat_interval_unit: null });
    const span = t({ schedule_mode: 'RANGE', is_all_day: true, due_date: day(TODAY), end_date: day('2026-12-19') });
    expect(chooseRepeatType(span, 'CROSS_DAY_SMART', span)).toMatchObject({ repeat_days: 3, repeat_interval_unit: 'DAY' });
    expect(chooseRepeatType(span, 'CROSS_DAY_SMART', { ...span, repeat_interval_unit: 'WEEK' })).toMatchObject({ repeat_days: 1, repeat_interval_unit: 'WEEK' });
  });

  test.each<[unknown, number]>([['5', 5], ['0', 1], ['1000', 1], ['2.5', 1], ['abc', 1], ['999', 999]])('interval "%s" becomes %i', (typed, value) => {
    expect(repeatIntervalValue(t({ repeat_type: 'CUSTOM' }), typed)).toBe(value);
  });

  test('the interval of a non-overlapping span never goes below its floor', () => {
    const span = t({ schedule_mode: 'RANGE', is_all_day: true, due_date: day(TODAY), end_date: day('2026-12-19'), repeat_type: 'CROSS_DAY_SMART', repeat_interval_unit: 'DAY' });
    expect(repeatIntervalValue(span, '1')).toBe(3);
    expect(repeatIntervalValue(span, '7')).toBe(7);
  });
});

describe('the repeat end and reminders', () => {
  const todo = t({ due_date: day(TODAY), repeat_type: 'DAILY' });

  test('by date takes the stored day or the start; by count the stored count or 10', () => {
    expect(setRepeatEndMode(todo, 'date', todo)).toMatchObject({ repeat_end_date: day(TODAY), repeat_end_count: null });
    expect(setRepeatEndMode(todo, 'date', { ...todo, repeat_end_date: day('2027-01-05') }).repeat_end_date).toBe(day('2027-01-05'));
    expect(setRepeatEndMode(todo, 'count', todo)).toMatchObject({ repeat_end_count: 10, repeat_end_date: null });
    expect(setRepeatEndMode(todo, 'count', { ...todo, repeat_end_count: 4 }).repeat_end_count).toBe(4);
    expect(setRepeatEndMode({ ...todo, repeat_end_count: 4 }, 'never', todo)).toMatchObject({ repeat_end_count: null, repeat_end_date: null });
  });

  test('the end day never goes before the start; the count is at least 1', () => {
    expect(setRepeatEndDate(todo, '2026-12-01').repeat_end_date).toBe(day(TODAY));
    expect(setRepeatEndDate(todo, '2027-01-05').repeat_end_date).toBe(day('2027-01-05'));
    expect(setRepeatEndCount(todo, '0').repeat_end_count).toBe(1);
    expect(setRepeatEndCount(todo, '-3').repeat_end_count).toBe(1);
    expect(setRepeatEndCount(todo, '7').repeat_end_count).toBe(7);
  });

  test('reminders stay sorted by minutes', () => {
    let next = toggleReminder(t({ reminders: '' }), '1440');
    next = toggleReminder(next, '0');
    next = toggleReminder(next, '30');
    expect(next.reminders).toBe('ON_TIME,THIRTY_MINUTES,ONE_DAY');
    expect(toggleReminder(next, '30').reminders).toBe('ON_TIME,ONE_DAY');
  });
});

test('clearing writes a todo without schedule', () => {
  const full = t({
    due_date: day(TODAY), due_time: '09:00', end_time: '10:00', end_date: day(TODAY), schedule_mode: 'RANGE', is_all_day: true,
    reminders: 'ON_TIME', repeat_type: 'CUSTOM', repeat_days: 3, repeat_interval_unit: 'DAY', repeat_end_count: 2, repeat_end_date: day('2027-01-01'), name: '留下',
  });
  expect(clearedTodoSchedule(full)).toMatchObject({
    name: '留下', due_date: null, due_time: null, end_date: null, end_time: null, date_type: 'NO_DATE', schedule_mode: 'DATE',
    is_all_day: false, reminders: '', repeat_type: 'NONE', repeat_days: null, repeat_interval_unit: null, repeat_end_date: null, repeat_end_count: null,
  });
});

test.each<[string, Partial<Todo>, string[]]>([
  ['nothing set', { due_date: day(TODAY) }, ['时间:未设置', '重复:不重复']],
  ['a time range and reminders', { due_date: day(TODAY), due_time: '09:00', end_time: '10:00', reminders: 'ON_TIME,FIVE_MINUTES' }, ['时间:09:00 – 10:00', '重复:不重复', '提醒:准时、提前5分钟']],
  ['a time without reminders', { due_date: day(TODAY), due_time: '09:00', repeat_type: 'DAILY' }, ['时间:09:00', '重复:每天', '结束重复:永不结束', '提醒:不提醒']],
  ['an all-day span', { due_date: day(TODAY), end_date: day('2026-12-19'), schedule_mode: 'RANGE', is_all_day: true }, ['时间:仅日期 · 跨3天', '重复:不重复']],
])('summary rows: %s', (_name, fields, rows) => {
  expect(scheduleSummaryRows(t(fields)).map((r) => `${r.label}:${r.value}`)).toEqual(rows);
});

test('focus minutes and detail times', () => {
  expect([0, 59, 60, 125].map(formatFocusStatsDuration)).toEqual(['0分钟', '59分钟', '1小时0分钟', '2小时5分钟']);
  expect(formatTodoDetailTime(new Date(2026, 0, 5, 7, 3).getTime())).toBe('2026年1月5日 07:03');
  expect(formatTodoDetailTime(null)).toBe('-');
});

test('dropping a sub-todo puts it at the index of the one it was dropped on', () => {
  expect(reorderedIds(['a', 'b', 'c', 'd'], 'a', 'c')).toEqual(['b', 'c', 'a', 'd']);
  expect(reorderedIds(['a', 'b', 'c', 'd'], 'd', 'b')).toEqual(['a', 'd', 'b', 'c']);
  expect(reorderedIds(['a', 'b'], 'a', 'x')).toEqual(['a', 'b']);
});
