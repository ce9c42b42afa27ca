// Todo statistics over day keys under a fixed "now", in Shanghai and in New York.
import { describe, expect, test } from 'vitest';
import { createEmptySyncData, type SyncData } from '../../core/sync_data';
import { calculateTodoStats, deadline, deadlineDate, overdueDays, percent, percentText, periodRange, shiftAnchor } from './todo_stats_model';

const at = (y: number, m: number, d: number, h = 0, min = 0, s = 0, ms = 0) => new Date(y, m - 1, d, h, min, s, ms).getTime();
const midnight = (key: string) => {
  const [y, m, d] = key.split('-').map(Number);
  return at(y, m, d);
};
const data = (todos: Record<string, unknown>[], records: Record<string, unknown>[] = []): SyncData =>
  ({ ...createEmptySyncData(), todos, todo_execution_records: records }) as SyncData;
const todo = (id: string, due: string | null, extra: Record<string, unknown> = {}) => ({
  id, name: id, task_list_id: 'L1', status: 'active', is_completed: false, due_date: due ? midnight(due) : null, ...extra,
});

describe('periods', () => {
  test.each([
    ['WEEK', '2024-03-14', '2024-03-11', '2024-03-17'],
    ['WEEK', '2024-03-17', '2024-03-11', '2024-03-17'],
    ['WEEK', '2025-01-01', '2024-12-30', '2025-01-05'],
    ['MONTH', '2024-02-10', '2024-02-01', '2024-02-29'],
    ['MONTH', '2023-02-28', '2023-02-01', '2023-02-28'],
    ['MONTH', '2024-12-31', '2024-12-01', '2024-12-31'],
    ['YEAR', '2024-06-30', '2024-01-01', '2024-12-31'],
  ])('%s of %s is %s to %s', (kind, anchor, from, to) => expect(periodRange(kind as 'WEEK', anchor)).toEqual([from, to]));

  test.each([
    ['WEEK', '2024-02-26', 1, '2024-03-04'],
    ['MONTH', '2024-01-31', 1, '2024-02-01'],
    ['MONTH', '2024-01-15', -1, '2023-12-01'],
    ['YEAR', '2024-02-29', 1, '2025-01-01'],
  ])('%s from %s moved %i is %s', (kind, anchor, n, expected) => expect(shiftAnchor(kind as 'WEEK', anchor, n)).toBe(expected));

  test.each([[1, 3, 33], [2, 3, 67], [0, 5, 0], [5, 5, 100], [0, 0, null]])('percent(%d, %d) is %s', (a, b, p) => expect(percent(a, b)).toBe(p));
  test('no base reads "—"', () => expect(percentText(percent(0, 0))).toBe('—'));
});

describe('deadlines', () => {
  test('a timed todo is overdue only after its time; an all-day one from the next midnight', () => {
    const timed = todo('t', '2024-03-14', { due_time: '18:00' });
    expect(deadline(timed)).toBe(at(2024, 3, 14, 18));
    const overdueAt = (now: number) => calculateTodoStats(data([timed]), '2024-03-11', '2024-03-17', now).overdue.length;
    expect([overdueAt(at(2024, 3, 14, 17, 59)), overdueAt(at(2024, 3, 14, 18)), overdueAt(at(2024, 3, 14, 18, 0, 0, 1))]).toEqual([0, 0, 1]);
    const allDay = todo('a', '2024-03-13', { due_time: '09:00', is_all_day: true });
    expect(deadline(allDay)).toBe(at(2024, 3, 13, 23, 59, 59, 999));
    expect(calculateTodoStats(data([allDay]), '2024-03-11', '2024-03-17', at(2024, 3, 14)).overdue).toHaveLength(1);
    expect(overdueDays(allDay, at(2024, 3, 14))).toBe(1);
    expect(overdueDays(todo('n', null), at(2024, 3, 14))).toBe(0);
    expect(deadline(todo('n', null))).toBeNull();
  });

  test('a cross-day todo is planned on its end day, in the next month only', () => {
    const cross = todo('c', '2024-03-30', { schedule_mode: 'RANGE', end_date: midnight('2024-04-02') });
    expect(deadlineDate(cross)).toBe('2024-04-02');
    const now = at(2024, 3, 1);
    expect(calculateTodoStats(data([cross]), '2024-03-01', '2024-03-31', now).planned).toHaveLength(0);
    expect(calculateTodoStats(data([cross]), '2024-04-01', '2024-04-30', now).planned).toHaveLength(1);
  });

  test('a todo overdue since last year is listed in every period, also a future month', () => {
    const old = todo('o', '2023-11-20');
    const now = at(2024, 3, 14, 12);
    for (const [from, to] of [['2024-03-11', '2024-03-17'], ['2024-06-01', '2024-06-30'], ['2023-01-01', '2023-12-31']]) {
      const stats = calculateTodoStats(data([old]), from, to, now);
      expect(stats.overdue.map((t) => t.id)).toEqual(['o']);
    }
    expect(overdueDays(old, now)).toBe(115);
  });
});

describe('counting', () => {
  const now = at(2024, 3, 14, 12);

  test('completion, on time, per day, elapsed days', () => {
    const rows = [
      todo('early', '2024-03-13', { is_completed: true, status: 'completed', completed_at: at(2024, 3, 12, 9) }),
      todo('late', '2024-03-11', { is_completed: true, completed_at: at(2024, 3, 13, 9) }),
      todo('undated', null, { is_completed: true, completed_at: at(2024, 3, 14, 9) }),
      todo('open', '2024-03-15'),
      todo('dropped', '2024-03-16', { status: 'ABANDONED' }),
      todo('sub', '2024-03-15', { parent_id: 'open' }),
      todo('gone', '2024-03-15', { status: 'deleted' }),
      todo('other', '2024-03-15', { task_list_id: 'L2' }),
      todo('future-done', '2024-03-15', { is_completed: true, completed_at: at(2024, 3, 15, 9) }),
    ];
    const s = calculateTodoStats(data(rows), '2024-03-11', '2024-03-17', now, ['L1']);
    expect(s.completed.map((t) => t.id)).toEqual(['undated', 'late', 'early']);
    expect(s.planned.map((t) => t.id).sort()).toEqual(['dropped', 'early', 'future-done', 'late', 'open']);
    expect([s.onTimeCount, s.datedCompletedCount, s.elapsedDayCount]).toEqual([1, 2, 4]);
    expect(s.days.map((d) => [d.date.slice(8), d.completed.length, d.planned.length])).toEqual([
      ['11', 0, 1], ['12', 1, 0], ['13', 1, 1], ['14', 1, 0], ['15', 0, 2], ['16', 0, 1], ['17', 0, 0],
    ]);
    expect(calculateTodoStats(data(rows), '2024-03-11', '2024-03-17', now).planned.map((t) => t.id)).toContain('other');
    expect(calculateTodoStats(data(rows), '2024-04-01', '2024-04-30', now).elapsedDayCount).toBe(0);
  });

  test('a daily series counts each day once, whether projected or recorded', () => {
    const master = todo('daily', '2024-03-13', { repeat_type: 'DAILY', execution_model_version: 2 });
    const records = ['2024-03-11', '2024-03-12'].map((day) => ({
      id: `x-${day}`, todo_id: 'daily', scheduled_at: midnight(day), execution_status: 'completed', completed_at: midnight(day) + 8 * 3_600_000, status: 'active',
    }));
    const s = calculateTodoStats(data([master], records), '2024-03-11', '2024-03-17', now);
    expect(s.planned.map((t) => String(t.due_date)).length).toBe(7);
    expect(new Set(s.planned.map((t) => deadlineDate(t))).size).toBe(7);
    expect(s.completed).toHaveLength(2);
    // The recorded day that the master also still projects is not counted twice.
    const again = [...records, { ...records[0], id: 'x-dup', scheduled_at: midnight('2024-03-13'), completed_at: at(2024, 3, 13, 8) }];
    const t = calculateTodoStats(data([master], again), '2024-03-11', '2024-03-17', now);
    expect(t.planned).toHaveLength(7);
    expect(t.completed).toHaveLength(3);
    expect(t.overdue.map((r) => deadlineDate(r))).toEqual([]);
  });
});
