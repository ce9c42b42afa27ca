import { describe, expect, test } from 'vitest';
import { todoDateTimestamp } from './todo_days';
import type { Todo } from './todo_model';
import {
  filterTodosForGroup, formatTodoDue, formatTodoRepeat, formatTodoSchedule, isTodoOverdue, todoRepeatNextDateLabel,
} from './todo_texts';

const day = (key: string) => todoDateTimestamp(key) as number;
const NOW = day('2025-03-12') + 10 * 3_600_000;

describe('repeat texts', () => {
  test.each([
    [{ repeat_type: 'NONE', repeat_end_count: 3 }, '不重复'],
    [{ repeat_type: 'DAILY' }, '每天'],
    [{ repeat_type: 'WEEKLY', due_date: day('2025-03-16') }, '每周（周日）'],
    [{ repeat_type: 'WEEKLY' }, '每周'],
    [{ repeat_type: 'MONTHLY', due_date: day('2025-01-31') }, '每月（31号）'],
    [{ repeat_type: 'YEARLY', due_date: day('2025-02-28') }, '每年（2月28日）'],
    [{ repeat_type: 'WORKDAY', repeat_end_date: day('2025-04-01') }, '法定工作日，4月1日结束'],
    [{ repeat_type: 'EBBINGHAUS', repeat_end_date: day('2026-01-05') }, '艾宾浩斯记忆，2026年1月5日结束'],
    [{ repeat_type: 'CUSTOM', repeat_days: 0, repeat_end_count: 5 }, '每1天，共执行5次（含首次）'],
    [{ repeat_type: 'CROSS_DAY_SMART', repeat_days: 2, repeat_interval_unit: 'WEEK' }, '每2周（不重叠）'],
    [{ repeat_type: 'CROSS_DAY_CUSTOM', repeat_days: 3, repeat_interval_unit: 'fortnight' }, '每3天（可重叠）'],
  ])('%j reads %s', (todo, text) => {
    expect(formatTodoRepeat(todo as Partial<Todo>, NOW)).toBe(text);
  });
});

describe('due and schedule texts', () => {
  test.each([
    [{}, '无日期'],
    [{ due_date: day('2025-03-12') }, '今天'],
    [{ due_date: day('2025-03-13'), due_time: '08:00' }, '明天 08:00'],
    [{ due_date: day('2025-04-02') }, '4月2日'],
    [{ due_date: day('2024-12-31'), due_time: '23:00' }, '2024年12月31日 23:00'],
    [{ schedule_mode: 'RANGE', is_all_day: true, due_date: day('2025-03-12'), end_date: day('2025-03-14') }, '3月12日 - 3月14日'],
  ])('due %j reads %s', (todo, text) => {
    expect(formatTodoDue(todo as Partial<Todo>, NOW)).toBe(text);
  });

  test.each([
    [{ schedule_mode: 'RANGE', is_all_day: true, due_date: day('2025-03-12'), end_date: day('2025-03-12') }, '3月12日'],
    [{ schedule_mode: 'RANGE', due_date: day('2025-12-30'), end_date: day('2026-01-02'), due_time: '09:00' }, '12月30日 09:00 - 2026年1月2日'],
    [{ due_date: day('2025-03-12'), due_time: '09:00', end_time: '10:00' }, '3月12日 09:00 - 10:00'],
    [{ due_date: day('2025-03-12'), due_time: '09:00' }, '3月12日 09:00'],
    [{ due_date: day('2025-03-12') }, '3月12日'],
  ])('schedule %j reads %s', (todo, text) => {
    expect(formatTodoSchedule(todo as Partial<Todo>, NOW)).toBe(text);
  });

  test.each([
    [null, '无日期'],
    [{ due_date: day('2025-03-12'), due_time: '09:00' }, '2025年3月12日 09:00'],
    [{ schedule_mode: 'RANGE', is_all_day: true, due_date: day('2025-03-12'), end_date: day('2025-03-14'), due_time: '09:00' }, '2025年3月12日 至 2025年3月14日'],
    [{ schedule_mode: 'RANGE', due_date: day('2025-03-12'), end_date: day('2025-03-14'), due_time: '09:00', end_time: '18:00' }, '2025年3月12日 09:00 至 2025年3月14日 18:00'],
  ])('next-date label of %j', (todo, text) => {
    expect(todoRepeatNextDateLabel(todo as Partial<Todo> | null)).toBe(text);
  });
});

describe('filters', () => {
  const todos: Todo[] = [
    { id: 'due-today', due_date: day('2025-03-12'), group_id: 'g1' },
    { id: 'late', due_date: day('2025-03-10') },
    { id: 'late-range-still-running', schedule_mode: 'RANGE', due_date: day('2025-03-10'), end_date: day('2025-03-13') },
    { id: 'done-today', due_date: day('2025-03-01'), is_completed: true, completed_at: NOW },
    { id: 'done-earlier', due_date: day('2025-03-01'), is_completed: true, completed_at: day('2025-03-02') },
    { id: 'abandoned-today', due_date: day('2025-03-01'), status: 'ABANDONED', updated_at: NOW },
    { id: 'abandoned-earlier', due_date: day('2025-03-01'), status: 'abandoned', updated_at: day('2025-03-02') },
    { id: 'later', due_date: day('2025-03-20'), group_id: 'g1' },
    { id: 'undated' },
  ];
  const ids = (filter: string) => filterTodosForGroup(todos, filter, '2025-03-12').map((t) => t.id);

  test.each([
    ['today', ['due-today', 'late', 'late-range-still-running', 'done-today', 'abandoned-today']],
    ['overdue', ['late']],
    ['unscheduled', ['undated']],
    ['g1', ['due-today', 'later']],
  ])('%s', (filter, expected) => {
    expect(ids(filter)).toEqual(expected);
  });

  test('all keeps every todo', () => {
    expect(ids('all')).toHaveLength(todos.length);
  });

  test('only open active todos are overdue', () => {
    expect(isTodoOverdue({ due_date: day('2025-03-10'), status: 'ABANDONED' }, '2025-03-12')).toBe(false);
    expect(isTodoOverdue({ due_date: day('2025-03-11') }, '2025-03-12')).toBe(true);
  });
});
