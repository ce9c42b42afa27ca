import { describe, expect, test } from 'vitest';
import { normalizeTodoDate, todoDateTimestamp } from './todo_days';
import type { Todo } from './todo_model';
import {
  advanceTodoOccurrence, minimumSmartRepeatInterval, needsRepeatDateChoice, nextTodoAfterExecution, projectTodoOccurrences,
  todoEndTime, todoStartTime,
} from './todo_repeat';

const day = (key: string) => todoDateTimestamp(key) as number;
const at = (key: string, hour = 10) => day(key) + hour * 3_600_000;
const series = (over: Partial<Todo>): Todo => ({
  id: 't1', task_list_id: 'L', name: '读书', schedule_mode: 'DATE', execution_model_version: 2, status: 'active',
  is_completed: false, ...over, due_date: over.due_date ?? null,
});
const starts = (todo: Todo, from: string, to: string) => projectTodoOccurrences(todo, from, to).map((o) => o.startDate);

describe('projection of every repeat kind', () => {
  const holidays = JSON.stringify({ todoSchedulePreferences: { skipLegalHolidays: true, repeatSemanticsVersion: 2 } });
  test.each([
    ['DAILY', { repeat_type: 'DAILY', due_date: day('2025-03-08') }, '2025-03-08', '2025-03-11',
      ['2025-03-08', '2025-03-09', '2025-03-10', '2025-03-11']],
    ['WEEKLY', { repeat_type: 'WEEKLY', due_date: day('2025-03-03') }, '2025-03-01', '2025-03-31',
      ['2025-03-03', '2025-03-10', '2025-03-17', '2025-03-24', '2025-03-31']],
    ['MONTHLY from the 31st', { repeat_type: 'MONTHLY', due_date: day('2025-01-31') }, '2025-01-01', '2025-04-30',
      ['2025-01-31', '2025-02-28', '2025-03-28', '2025-04-28']],
    ['YEARLY from Feb 29', { repeat_type: 'YEARLY', due_date: day('2024-02-29') }, '2024-01-01', '2026-12-31',
      ['2024-02-29', '2025-02-28', '2026-02-28']],
    ['WORKDAY over the National Day holidays', { repeat_type: 'WORKDAY', due_date: day('2025-09-26') }, '2025-09-26', '2025-10-11',
      ['2025-09-26', '2025-09-28', '2025-09-29', '2025-09-30', '2025-10-09', '2025-10-10', '2025-10-11']],
    ['EBBINGHAUS', { repeat_type: 'EBBINGHAUS', due_date: day('2025-01-01') }, '2025-01-01', '2025-12-31',
      ['2025-01-01', '2025-01-02', '2025-01-04', '2025-01-08', '2025-01-15', '2025-01-30', '2025-03-01']],
    ['EBBINGHAUS already four steps in', { repeat_type: 'EBBINGHAUS', repeat_days: 4, due_date: day('2025-01-01') }, '2025-01-01', '2025-12-31',
      ['2025-01-01', '2025-01-16', '2025-02-15']],
    ['CUSTOM every 3 days, shifted off holidays', { repeat_type: 'CUSTOM', repeat_days: 3, extra_info: holidays, due_date: day('2025-09-29') },
      '2025-09-29', '2025-10-15', ['2025-09-29', '2025-10-09', '2025-10-13']],
    ['CUSTOM every 3 days without the flag', { repeat_type: 'CUSTOM', repeat_days: 3, due_date: day('2025-09-29') },
      '2025-09-29', '2025-10-06', ['2025-09-29', '2025-10-02', '2025-10-05']],
    ['CROSS_DAY_SMART never shifts', { repeat_type: 'CROSS_DAY_SMART', repeat_days: 3, extra_info: holidays, due_date: day('2025-09-29') },
      '2025-09-29', '2025-10-06', ['2025-09-29', '2025-10-02', '2025-10-05']],
    ['CROSS_DAY_CUSTOM in months', { repeat_type: 'CROSS_DAY_CUSTOM', repeat_days: 2, repeat_interval_unit: 'MONTH', due_date: day('2025-01-31') },
      '2025-01-01', '2025-08-31', ['2025-01-31', '2025-03-31', '2025-05-31', '2025-07-31']],
    ['NONE', { repeat_type: 'NONE', due_date: day('2025-03-03') }, '2025-01-01', '2025-12-31', ['2025-03-03']],
    ['counts 3-2-1', { repeat_type: 'DAILY', repeat_end_count: 3, due_date: day('2025-03-03') }, '2025-03-01', '2025-03-31',
      ['2025-03-03', '2025-03-04', '2025-03-05']],
    ['inclusive repeat end day', { repeat_type: 'WEEKLY', repeat_end_date: day('2025-03-17'), due_date: day('2025-03-03') }, '2025-03-01', '2025-03-31',
      ['2025-03-03', '2025-03-10', '2025-03-17']],
    ['inclusive series end day', { repeat_type: 'DAILY', series_end_at: day('2025-03-05'), due_date: day('2025-03-03') }, '2025-03-01', '2025-03-31',
      ['2025-03-03', '2025-03-04', '2025-03-05']],
    ['window clipped on both sides', { repeat_type: 'DAILY', due_date: day('2025-03-01') }, '2025-03-10', '2025-03-12',
      ['2025-03-10', '2025-03-11', '2025-03-12']],
  ])('%s', (_name, over, from, to, expected) => {
    expect(starts(series(over as Partial<Todo>), from, to)).toEqual(expected);
  });

  test('an EBBINGHAUS series has seven occurrences and no more', () => {
    const todo = series({ repeat_type: 'EBBINGHAUS', due_date: day('2025-01-01') });
    expect(projectTodoOccurrences(todo, '2025-01-01', '2030-01-01')).toHaveLength(7);
  });

  test('occurrences carry their day, index, key and the count left', () => {
    const todo = series({ repeat_type: 'DAILY', repeat_end_count: 3, due_date: day('2025-03-03') });
    const list = projectTodoOccurrences(todo, '2025-03-01', '2025-03-31');
    expect(list.map((o) => o.todo.repeat_end_count)).toEqual([3, 2, 1]);
    expect(list[1]).toMatchObject({ startDate: '2025-03-04', endDate: '2025-03-04', occurrenceIndex: 1, occurrenceKey: 't1:2025-03-04' });
    expect(list[1].todo.due_date).toBe(day('2025-03-04'));
    expect(list[1].todo.occurrence_scheduled_at).toBe(day('2025-03-04'));
  });

  test('a RANGE series lists occurrences reaching into the window, with their end days', () => {
    const todo = series({ repeat_type: 'WEEKLY', schedule_mode: 'RANGE', due_date: day('2025-03-01'), end_date: day('2025-03-03') });
    const list = projectTodoOccurrences(todo, '2025-03-09', '2025-03-16');
    expect(list.map((o) => [o.startDate, o.endDate])).toEqual([['2025-03-08', '2025-03-10'], ['2025-03-15', '2025-03-17']]);
    expect(normalizeTodoDate(list[0].todo.end_date)).toBe('2025-03-10');
  });

  test.each([
    ['a legacy copy', { execution_model_version: 1 }],
    ['a sub-todo', { parent_id: 'p' }],
    ['a completed series', { is_completed: true, completed_at: at('2025-03-03') }],
    ['an abandoned series', { status: 'ABANDONED' }],
  ])('%s yields only its own occurrence', (_name, over) => {
    expect(starts(series({ repeat_type: 'DAILY', due_date: day('2025-03-03'), ...over }), '2025-03-01', '2025-03-31')).toEqual(['2025-03-03']);
  });

  test('a retired series projects nothing', () => {
    const retired = series({ repeat_type: 'DAILY', due_date: day('2025-03-03'), is_completed: true, completed_at: null });
    expect(projectTodoOccurrences(retired, '2025-03-01', '2025-03-31')).toEqual([]);
  });

  test('occurrences across a daylight-saving change stay on local midnights', () => {
    const todo = series({ repeat_type: 'DAILY', due_date: day('2025-03-07') });
    const spring = projectTodoOccurrences(todo, '2025-03-07', '2025-03-11');
    const fall = projectTodoOccurrences(todo, '2025-10-31', '2025-11-04');
    for (const o of [...spring, ...fall]) {
      expect(new Date(o.todo.due_date as number).getHours()).toBe(0);
      expect(normalizeTodoDate(o.todo.due_date)).toBe(o.startDate);
    }
    expect(spring.map((o) => o.startDate)).toEqual(['2025-03-07', '2025-03-08', '2025-03-09', '2025-03-10', '2025-03-11']);
    const gapHours = (list: typeof spring) =>
      list.slice(1).map((o, i) => ((o.todo.due_date as number) - (list[i].todo.due_date as number)) / 3_600_000);
    const hours = new Set([...gapHours(spring), ...gapHours(fall)]);
    const zone = Intl.DateTimeFormat().resolvedOptions().timeZone;
    expect([...hours].sort()).toEqual(zone === 'America/New_York' ? [23, 24, 25] : [24]);

    let moving: Todo | null = series({ repeat_type: 'DAILY', due_date: day('2025-11-01') });
    const keys: string[] = [];
    for (let i = 0; i < 3 && moving; i += 1) {
      moving = advanceTodoOccurrence(moving, 1);
      keys.push(normalizeTodoDate(moving?.due_date));
    }
    expect(keys).toEqual(['2025-11-02', '2025-11-03', '2025-11-04']);
  });

  test('a window of one day runs through a daylight-saving change', () => {
    const todo = series({ repeat_type: 'DAILY', due_date: day('2025-03-01') });
    expect(starts(todo, '2025-03-09', '2025-03-09')).toEqual(['2025-03-09']);
    expect(starts(todo, '2025-11-02', '2025-11-03')).toEqual(['2025-11-02', '2025-11-03']);
  });
});

describe('moving to the next occurrence', () => {
  test('advance moves the day, counts and resets the occurrence', () => {
    const todo = series({
      repeat_type: 'EBBINGHAUS', repeat_days: 1, repeat_end_count: 4, schedule_mode: 'RANGE', due_date: day('2025-03-01'),
      end_date: day('2025-03-02'), is_completed: true, completed_at: 5, status: 'ABANDONED', calendar_event_id: 'c', sort_order: 9,
    });
    const moved = advanceTodoOccurrence(todo, 1234) as Todo;
    expect(normalizeTodoDate(moved.due_date)).toBe('2025-03-03');
    expect(normalizeTodoDate(moved.end_date)).toBe('2025-03-04');
    expect(moved).toMatchObject({
      repeat_days: 2, repeat_end_count: 3, is_completed: false, completed_at: null, status: 'active', calendar_event_id: null,
      sort_order: 0, updated_at: 1234, name: '读书',
    });
  });

  test.each([
    ['the last counted occurrence', { repeat_type: 'DAILY', repeat_end_count: 1 }],
    ['no repeat', { repeat_type: 'NONE' }],
    ['past the repeat end', { repeat_type: 'DAILY', repeat_end_date: day('2025-03-03') }],
    ['past the series end', { repeat_type: 'WEEKLY', series_end_at: day('2025-03-09') }],
    ['the end of the Ebbinghaus table', { repeat_type: 'EBBINGHAUS', repeat_days: 6 }],
  ])('%s does not advance', (_name, over) => {
    expect(advanceTodoOccurrence(series({ ...over, due_date: day('2025-03-03') }), 1)).toBeNull();
  });

  test('both policies on an overdue weekly todo', () => {
    const todo = series({ repeat_type: 'WEEKLY', due_date: day('2025-03-03') });
    const done = at('2025-03-12', 21);
    expect(normalizeTodoDate(nextTodoAfterExecution(todo, done, 'original')?.due_date)).toBe('2025-03-10');
    expect(normalizeTodoDate(nextTodoAfterExecution(todo, done, 'today')?.due_date)).toBe('2025-03-19');
  });

  test('"today" keeps the span of a RANGE todo', () => {
    const todo = series({ repeat_type: 'DAILY', schedule_mode: 'RANGE', due_date: day('2025-03-01'), end_date: day('2025-03-03') });
    const next = nextTodoAfterExecution(todo, at('2025-03-10'), 'today') as Todo;
    expect([normalizeTodoDate(next.due_date), normalizeTodoDate(next.end_date)]).toEqual(['2025-03-11', '2025-03-13']);
  });

  test.each([
    ['an overdue repeating todo', {}, true],
    ['a repeating todo due today', { due_date: day('2025-03-12') }, false],
    ['a sub-todo', { parent_id: 'p' }, false],
    ['a todo without repeat', { repeat_type: 'NONE' }, false],
    ['the last occurrence', { repeat_end_count: 1 }, false],
  ])('choice needed for %s: %s', (_name, over, expected) => {
    const todo = series({ repeat_type: 'WEEKLY', due_date: day('2025-03-03'), ...over });
    expect(needsRepeatDateChoice(todo, at('2025-03-12'))).toBe(expected);
  });
});

describe('spans and intervals', () => {
  test('a RANGE todo with times runs from its start time to its end time over its days', () => {
    const todo = series({ schedule_mode: 'RANGE', due_date: day('2025-05-01'), end_date: day('2025-05-03'), due_time: '09:00', end_time: '18:00' });
    expect(['2025-05-01', '2025-05-02', '2025-05-03'].map((d) => [todoStartTime(todo, d), todoEndTime(todo, d)])).toEqual([
      ['09:00', '23:59'], ['00:00', '23:59'], ['00:00', '18:00'],
    ]);
    const allDay = { ...todo, is_all_day: true };
    expect([todoStartTime(allDay, '2025-05-01'), todoEndTime(allDay, '2025-05-03')]).toEqual(['00:00', '00:00']);
    const point = series({ due_date: day('2025-05-01'), due_time: '07:30' });
    expect([todoStartTime(point, '2025-05-01'), todoEndTime(point, '2025-05-01')]).toEqual(['07:30', '07:30']);
  });

  test.each([
    ['2025-03-01', '2025-03-03', 'DAY', 3],
    ['2025-03-01', '2025-03-03', 'WEEK', 1],
    ['2025-03-01', '2025-03-10', 'WEEK', 2],
    ['2025-01-31', '2025-03-01', 'MONTH', 2],
    ['', '', 'DAY', 1],
  ])('smallest non-overlapping interval of %s..%s in %s is %i', (start, end, unit, expected) => {
    expect(minimumSmartRepeatInterval(start, end, unit)).toBe(expected);
  });
});
