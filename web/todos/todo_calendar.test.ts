import { describe, expect, test } from 'vitest';
import { todoDateTimestamp } from './todo_days';
import type { Todo, TodoExecutionRecord } from './todo_model';
import { buildTodoExecutionCalendar, todoExecutionMonthDays, type TodoCalendarMonth } from './todo_calendar';

const day = (key: string) => todoDateTimestamp(key) as number;
const master: Todo = {
  id: 'm', task_list_id: 'L', name: '跑步', repeat_type: 'DAILY', repeat_end_count: 5, schedule_mode: 'DATE', execution_model_version: 2,
  repeat_series_id: 'm', due_date: day('2025-03-12'), status: 'active', is_completed: false,
};
const record = (key: string, status: string, over: Partial<TodoExecutionRecord> = {}): TodoExecutionRecord => ({
  id: `r-${key}`, todo_id: 'm', scheduled_at: day(key), execution_status: status, status: 'active', ...over,
});
const states = (month: TodoCalendarMonth) =>
  Object.fromEntries(month.days.filter((d) => d.state !== 'normal').map((d) => [d.date.slice(8), d.state]));

describe('the execution calendar', () => {
  const records = [
    record('2025-03-10', 'completed'),
    record('2025-03-11', 'abandoned'),
    record('2025-03-13', 'cancelled'),
    record('2025-03-09', 'completed', { status: 'deleted' }),
  ];

  test('a month shows settled, overdue and planned days; a cancelled day is not planned', () => {
    const calendar = buildTodoExecutionCalendar(master, records, '2025-03-14', [master]);
    const march = calendar?.months[3] as TodoCalendarMonth;
    expect(march.month).toBe('2025-03');
    expect(states(march)).toEqual({ 10: 'completed', 11: 'abandoned', 12: 'overdue', 14: 'scheduled', 15: 'scheduled', 16: 'scheduled' });
    expect(march.title).toBe('2025年3月');
    expect(march.summary).toBe('完成 1 · 放弃 1 · 逾期 1 · 计划 3');
  });

  test('the current occurrence is not planned when its day was cancelled', () => {
    const calendar = buildTodoExecutionCalendar(master, [record('2025-03-12', 'cancelled')], '2025-03-01', [master]);
    expect(states(calendar?.monthAt('2025-03') as TodoCalendarMonth)).toEqual({ 13: 'scheduled', 14: 'scheduled', 15: 'scheduled', 16: 'scheduled' });
  });

  test('months run Monday first, seven around the current one, built once each', () => {
    const calendar = buildTodoExecutionCalendar(master, records, '2025-03-14', [master]);
    expect(calendar?.currentMonthIndex).toBe(3);
    expect(calendar?.months.map((m) => m.month)).toEqual(['2024-12', '2025-01', '2025-02', '2025-03', '2025-04', '2025-05', '2025-06']);
    const march = calendar?.monthAt('2025-03') as TodoCalendarMonth;
    expect(march).toBe(calendar?.months[3]);
    expect(march.cells.findIndex((c) => c !== null)).toBe(5); // 2025-03-01 is a Saturday
    expect(march.cells).toHaveLength(42);
    expect(calendar?.monthAt('2021-02').cells).toHaveLength(28); // starts on a Monday, four full weeks
    expect(calendar?.monthAt('2026-01').summary).toBe('完成 0 · 放弃 0 · 逾期 0 · 计划 0');
  });

  test('a RANGE occurrence reaching in from the previous month is planned', () => {
    const range: Todo = { ...master, repeat_end_count: null, repeat_type: 'MONTHLY', schedule_mode: 'RANGE', due_date: day('2025-01-30'), end_date: day('2025-02-02') };
    const feb = buildTodoExecutionCalendar(range, [], '2025-01-01', [range])?.monthAt('2025-02') as TodoCalendarMonth;
    // Jan 30 - Feb 2, then Feb 28 (clamped) - Mar 3.
    expect(Object.keys(states(feb)).sort()).toEqual(['01', '02', '28']);
  });

  test('legacy copies without records show their own completion; completed wins a shared day', () => {
    const done: Todo = { ...master, id: 'a', execution_model_version: 1, repeat_end_count: null, due_date: day('2025-03-03'), is_completed: true, completed_at: 1 };
    const dropped: Todo = { ...done, id: 'b', is_completed: false, completed_at: null, status: 'ABANDONED', due_date: day('2025-03-03') };
    const later: Todo = { ...done, id: 'c', status: 'ABANDONED', is_completed: false, completed_at: null, due_date: day('2025-03-04') };
    const calendar = buildTodoExecutionCalendar(done, [], '2025-03-20', [dropped, done, later]);
    expect(states(calendar?.monthAt('2025-03') as TodoCalendarMonth)).toEqual({ '03': 'completed', '04': 'abandoned' });
  });

  test('a retired master plans nothing more', () => {
    const retired: Todo = { ...master, is_completed: true, completed_at: null };
    const calendar = buildTodoExecutionCalendar(retired, records, '2025-03-14', [retired]);
    expect(states(calendar?.monthAt('2025-03') as TodoCalendarMonth)).toEqual({ 10: 'completed', 11: 'abandoned' });
  });

  test('no calendar without a dated todo', () => {
    const undated: Todo = { ...master, due_date: null };
    expect(buildTodoExecutionCalendar(undated, [], '2025-03-14', [undated])).toBeNull();
    expect(buildTodoExecutionCalendar(master, [], '2025-03-14', [{ ...master, status: 'deleted' }])).toBeNull();
  });

  test('month days for the shared grid', () => {
    const calendar = buildTodoExecutionCalendar(master, records, '2025-03-14', [master]);
    const days = todoExecutionMonthDays(calendar?.monthAt('2025-03') as TodoCalendarMonth);
    expect(days).toHaveLength(31);
    expect(days[9]).toEqual({ date: '2025-03-10', period: ['2025-03-10', '2025-03-10'], achieved: true, overdue: false, abandoned: false, hasRecord: true, amount: 1 });
    expect(days[11]).toMatchObject({ overdue: true, hasRecord: false, amount: 0 });
    expect(days[0]).toMatchObject({ period: null, hasRecord: false });
  });
});
