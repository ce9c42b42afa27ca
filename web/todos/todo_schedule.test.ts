import { describe, expect, test } from 'vitest';
import { normalizeTodoDate, todoDateTimestamp } from './todo_days';
import type { Todo } from './todo_model';
import {
  applyTodoTimeDraft, clearTodoTime, createTodoTimeDraft, prepareTodoCreateSchedule, quickTodoSchedule, switchTodoDateMode,
  todoCreateScheduleError, todoTimeValidation,
} from './todo_schedule';

const day = (key: string) => todoDateTimestamp(key) as number;
const NOW = day('2025-03-12') + 14 * 3_600_000 + 20 * 60_000; // 14:20 local

describe('preparing a new todo schedule', () => {
  test('a one-day todo with times keeps them and ends on its start day', () => {
    const s = prepareTodoCreateSchedule(
      { due_date: '2025-03-13', due_time: '09:00', end_time: '10:00', reminders: 'ON_TIME,bogus,ONE_DAY', repeat_type: 'weekly' },
      NOW,
    );
    expect(s).toMatchObject({
      date_type: 'TOMORROW', due_date: day('2025-03-13'), schedule_mode: 'DATE', is_all_day: false, due_time: '09:00',
      end_time: '10:00', end_date: day('2025-03-13'), reminders: 'ON_TIME,ONE_DAY', repeat_type: 'WEEKLY', repeat_days: null,
      repeat_interval_unit: null, extra_info: '{}',
    });
  });

  test('an all-day RANGE todo drops its times and reminders', () => {
    const s = prepareTodoCreateSchedule(
      { due_date: '2025-03-12', schedule_mode: 'RANGE', end_date: '2025-03-14', is_all_day: true, due_time: '09:00', reminders: 'ON_TIME' },
      NOW,
    );
    expect(s).toMatchObject({ date_type: 'TODAY', due_time: null, end_time: null, end_date: day('2025-03-14'), reminders: '' });
  });

  test.each([
    ['a fraction is truncated before clamping', 'CUSTOM', 2.7, 2],
    ['below the range', 'CUSTOM', 0, 1],
    ['above the range', 'CUSTOM', 5000, 999],
    ['not a number', 'CROSS_DAY_CUSTOM', 'x', 1],
    ['smart below the span is raised', 'CROSS_DAY_SMART', 1, 3],
    ['smart above the span is kept', 'CROSS_DAY_SMART', 5, 5],
    ['other kinds carry none', 'DAILY', 5, null],
  ])('repeat_days: %s', (_name, repeatType, repeatDays, expected) => {
    const s = prepareTodoCreateSchedule(
      { due_date: '2025-03-01', schedule_mode: 'RANGE', end_date: '2025-03-03', is_all_day: true, repeat_type: repeatType, repeat_days: repeatDays as number },
      NOW,
    );
    expect(s.repeat_days).toBe(expected);
  });

  test('a smart RANGE todo in weeks needs only one', () => {
    const s = prepareTodoCreateSchedule(
      { due_date: '2025-03-01', schedule_mode: 'RANGE', end_date: '2025-03-03', is_all_day: true, repeat_type: 'CROSS_DAY_SMART', repeat_days: 1, repeat_interval_unit: 'WEEK' },
      NOW,
    );
    expect([s.repeat_days, s.repeat_interval_unit]).toEqual([1, 'WEEK']);
  });

  test('the repeat end: a day wins over a count; nothing without a repeat', () => {
    const base = { due_date: '2025-03-01', repeat_type: 'DAILY' };
    expect(prepareTodoCreateSchedule({ ...base, repeat_end_date: '2025-04-01', repeat_end_count: 3 }, NOW)).toMatchObject({
      repeat_end_date: day('2025-04-01'), repeat_end_count: null,
    });
    expect(prepareTodoCreateSchedule({ ...base, repeat_end_count: 3.9 }, NOW).repeat_end_count).toBe(3);
    expect(prepareTodoCreateSchedule({ ...base, repeat_end_count: -2 }, NOW).repeat_end_count).toBeNull();
    expect(prepareTodoCreateSchedule({ due_date: '2025-03-01', repeat_end_count: 3, repeat_end_date: '2025-04-01' }, NOW)).toMatchObject({
      repeat_end_date: null, repeat_end_count: null,
    });
  });

  test('reminders need a start day and a start time', () => {
    expect(prepareTodoCreateSchedule({ due_time: '09:00', reminders: 'ON_TIME' }, NOW).reminders).toBe('');
    expect(prepareTodoCreateSchedule({ due_date: '2025-03-01', reminders: 'ON_TIME' }, NOW).reminders).toBe('');
  });

  test.each([
    ['RANGE without days before a repeat without a day', { schedule_mode: 'RANGE', repeat_type: 'DAILY', due_time: 'x' }, '跨天待办的结束日期不能早于开始日期'],
    ['RANGE without an end day', { schedule_mode: 'RANGE', due_date: '2025-03-01', repeat_type: 'DAILY' }, '跨天待办的结束日期不能早于开始日期'],
    ['RANGE ending before it starts', { schedule_mode: 'RANGE', due_date: '2025-03-05', end_date: '2025-03-01', is_all_day: true }, '跨天待办的结束日期不能早于开始日期'],
    ['a repeat without a day', { repeat_type: 'DAILY', repeat_end_date: '2025-01-01', due_time: 'x' }, '重复待办必须设置开始日期'],
    ['a repeat ending before it starts', { repeat_type: 'DAILY', due_date: '2025-03-05', repeat_end_date: '2025-03-01', due_time: 'x' }, '结束重复的日期不能早于开始日期'],
    ['a bad start time', { due_date: '2025-03-05', due_time: '24:00' }, '请选择开始时间'],
    ['a RANGE with times but no start time', { schedule_mode: 'RANGE', due_date: '2025-03-05', end_date: '2025-03-06' }, '请选择开始时间'],
    ['a bad end time', { due_date: '2025-03-05', due_time: '09:00', end_time: '9:30' }, '请选择结束时间'],
    ['an end equal to the start', { due_date: '2025-03-05', due_time: '09:00', end_time: '09:00' }, '结束时间需要晚于开始时间'],
    ['a fine RANGE over days', { schedule_mode: 'RANGE', due_date: '2025-03-05', end_date: '2025-03-06', due_time: '22:00', end_time: '08:00' }, null],
    ['a fine all-day RANGE', { schedule_mode: 'RANGE', due_date: '2025-03-05', end_date: '2025-03-05', is_all_day: true }, null],
    ['no times at all', { due_date: '2025-03-05', repeat_type: 'DAILY' }, null],
  ])('%s', (_name, schedule, message) => {
    expect(todoCreateScheduleError(schedule as Partial<Todo>)).toBe(message);
  });

  test('quick schedule: an all-day date, or the schedule passed in', () => {
    expect(quickTodoSchedule({ dueDate: '2025-03-12', quadrant: '1' }, NOW)).toMatchObject({
      date_type: 'TODAY', due_date: day('2025-03-12'), schedule_mode: 'DATE', is_all_day: true, repeat_type: 'NONE', quadrant: 'URGENT_IMPORTANT',
    });
    expect(quickTodoSchedule({}, NOW)).toMatchObject({ date_type: 'NO_DATE', due_date: null, quadrant: 'NOT_URGENT_NOT_IMPORTANT' });
    const given = quickTodoSchedule({ dueDate: '2025-03-12', schedule: { repeat_type: 'DAILY', due_time: '08:00', is_all_day: false } }, NOW);
    expect(given).toMatchObject({ repeat_type: 'DAILY', due_time: '08:00', is_all_day: false, due_date: day('2025-03-12') });
  });
});

describe('time validation', () => {
  test.each([
    [{ is_all_day: true, due_time: 'x' }, null],
    [{ due_time: '23:59' }, null],
    [{ due_time: '7:00' }, '请选择开始时间'],
    [{ due_time: '12:60' }, '请选择开始时间'],
    [{ due_date: '2025-03-05', due_time: '09:00', end_time: '08:59' }, '结束时间需要晚于开始时间'],
    [{ schedule_mode: 'RANGE', due_date: '2025-03-05', end_date: '2025-03-05', due_time: '09:00', end_time: '09:00' }, '结束时间需要晚于开始时间'],
    [{ schedule_mode: 'RANGE', due_date: '2025-03-05', end_date: '2025-03-06', due_time: '09:00' }, '请选择结束时间'],
  ])('%j gives %s', (todo, message) => {
    expect(todoTimeValidation(todo as Partial<Todo>)).toBe(message);
  });
});

describe('schedule drafts', () => {
  test('switching to RANGE makes a two-day all-day span; back to DATE clears it', () => {
    const todo: Partial<Todo> = { due_date: day('2025-03-20'), due_time: '09:00', end_time: '10:00', reminders: 'ON_TIME' };
    const range = switchTodoDateMode(todo, 'RANGE', NOW);
    expect(range).toMatchObject({ schedule_mode: 'RANGE', is_all_day: true, due_time: null, end_time: null, reminders: '', date_type: 'CUSTOM' });
    expect(normalizeTodoDate(range.end_date)).toBe('2025-03-21');
    expect(switchTodoDateMode(range, 'RANGE', NOW)).toBe(range);
    expect(switchTodoDateMode(range, 'DATE', NOW)).toMatchObject({ schedule_mode: 'DATE', is_all_day: false, end_date: null });
    expect(normalizeTodoDate(switchTodoDateMode({} as Partial<Todo>, 'RANGE', NOW).due_date)).toBe('2025-03-12');
  });

  test('a new draft starts now and lasts an hour, capped at 23:59', () => {
    expect(createTodoTimeDraft({ due_date: day('2025-03-12') }, NOW)).toEqual({ mode: 'POINT', start: '14:20', end: '15:20', dayCount: 1 });
    expect(createTodoTimeDraft({ due_time: '23:30' }, NOW).end).toBe('23:59');
    expect(createTodoTimeDraft({ schedule_mode: 'RANGE', is_all_day: true, due_date: day('2025-03-01'), end_date: day('2025-03-04') }, NOW))
      .toMatchObject({ mode: 'DATE_ONLY', dayCount: 4 });
    expect(createTodoTimeDraft({ end_time: '11:00', due_time: '10:00' }, NOW).mode).toBe('RANGE');
  });

  test('applying a draft', () => {
    const date = applyTodoTimeDraft({ due_date: day('2025-03-12') }, { mode: 'RANGE', start: '09:00', end: '10:00', dayCount: 1 }, NOW);
    expect(date).toMatchObject({ due_time: '09:00', end_time: '10:00', end_date: day('2025-03-12'), is_all_day: false, date_type: 'TODAY' });
    const point = applyTodoTimeDraft({ due_date: day('2025-03-12') }, { mode: 'POINT', start: '09:00', end: '10:00', dayCount: 1 }, NOW);
    expect(point).toMatchObject({ due_time: '09:00', end_time: null, end_date: null });
    const range = { schedule_mode: 'RANGE', due_date: day('2025-03-01'), end_date: day('2025-03-02'), reminders: 'ON_TIME' };
    const allDay = applyTodoTimeDraft(range, { mode: 'DATE_ONLY', start: '09:00', end: '10:00', dayCount: 12000.6 }, NOW);
    expect(allDay).toMatchObject({ is_all_day: true, due_time: null, end_time: null, reminders: '' });
    expect(normalizeTodoDate(allDay.end_date)).toBe('2052-07-15'); // 9,999 days
    const timed = applyTodoTimeDraft(range, { mode: 'POINT', start: '09:00', end: '18:00', dayCount: 1 }, NOW);
    expect(timed).toMatchObject({ is_all_day: false, due_time: '09:00', end_time: '18:00', end_date: day('2025-03-02') });
    expect(clearTodoTime(timed)).toMatchObject({ is_all_day: false, due_time: null, end_time: null, end_date: null, reminders: '' });
  });
});
