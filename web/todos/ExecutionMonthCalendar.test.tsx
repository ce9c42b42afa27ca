import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { ExecutionMonthCalendar } from './ExecutionMonthCalendar';
import { ExecutionCalendarLegend } from './ExecutionCalendarLegend';
import { TodoExecutionCalendarView } from './TodoExecutionCalendarView';
import { buildTodoExecutionCalendar, type ExecutionCalendarDay } from './todo_calendar';
import { todoDateTimestamp } from './todo_days';
import type { Todo } from './todo_model';

afterEach(cleanup);

const dayRows = () => screen.getAllByRole('row').slice(1);
const rects = (row: HTMLElement) =>
  [...row.querySelectorAll('rect')].map((r) => [r.getAttribute('x'), r.getAttribute('width'), r.getAttribute('height')].map(Number));

describe('the month grid', () => {
  test('always 6 rows of 7 days, Monday first, the first day under its weekday', () => {
    render(<ExecutionMonthCalendar month="2025-03" days={[]} today="2025-01-01" showPeriods={false} />);
    const grid = screen.getByRole('grid', { name: '2025-03 执行月历' });
    expect(within(grid).getByText('2025/03')).toBeTruthy();
    expect(screen.getAllByRole('columnheader').map((h) => h.textContent)).toEqual(['一', '二', '三', '四', '五', '六', '日']);
    const rows = dayRows();
    expect(rows).toHaveLength(6);
    for (const row of rows) expect(within(row).getAllByRole('gridcell', { hidden: true })).toHaveLength(7);
    expect(within(rows[0]).getAllByRole('gridcell', { hidden: true }).map((c) => c.textContent)).toEqual(['', '', '', '', '', '1', '2']);
    expect(within(rows[5]).getAllByRole('gridcell', { hidden: true }).map((c) => c.textContent)).toEqual(['31', '', '', '', '', '', '']);
    expect(document.querySelector('svg')).toBeNull();
  });

  test('a month starting on Monday still draws six rows', () => {
    render(<ExecutionMonthCalendar month="2021-02" days={[]} today="2021-02-01" showPeriods />);
    const rows = dayRows();
    expect(rows).toHaveLength(6);
    expect(within(rows[0]).getAllByRole('gridcell')[0].textContent).toBe('今');
    expect(within(rows[4]).queryAllByRole('gridcell')).toHaveLength(0); // only blanks, hidden
  });

  test('cells name their state', () => {
    const days: ExecutionCalendarDay[] = [
      { date: '2025-03-12', period: ['2025-03-10', '2025-03-16'], overdue: true, hasRecord: true },
      { date: '2025-03-13', period: null, achieved: true, abandoned: true },
    ];
    render(<ExecutionMonthCalendar month="2025-03" days={days} today="2025-03-12" showPeriods />);
    const today = screen.getByRole('gridcell', { name: '2025-03-12，今天，执行周期 2025-03-10 至 2025-03-16，逾期，有记录' });
    expect(today.textContent).toBe('今');
    expect(today.dataset.overdue).toBe('true');
    expect(screen.getByRole('gridcell', { name: '2025-03-13，非执行周期，已达成，已放弃' })).toBeTruthy();
    expect(screen.getByRole('gridcell', { name: '2025-03-14，非执行周期' }).textContent).toBe('14');
  });

  test('periods are dashed outlines, one per run of cells in a row', () => {
    const period = (date: string, from: string, to: string): ExecutionCalendarDay => ({ date, period: [from, to] });
    const days = [
      ...['08', '09', '10', '11'].map((d) => period(`2025-03-${d}`, '2025-03-08', '2025-03-11')),
      period('2025-03-12', '2025-03-12', '2025-03-12'),
      period('2025-03-13', '2025-03-13', '2025-03-13'),
      ...['17', '18', '19', '20', '21', '22', '23'].map((d) => period(`2025-03-${d}`, '2025-03-17', '2025-03-23')),
    ];
    render(<ExecutionMonthCalendar month="2025-03" days={days} today="2025-01-01" showPeriods />);
    const rows = dayRows();
    const svg = rows[0].querySelector('svg') as SVGElement;
    expect([svg.getAttribute('width'), svg.getAttribute('height')]).toEqual(['152', '20']);
    expect(rects(rows[1])).toEqual([[111.5, 39, 17]]); // Sat 8 and Sun 9
    expect(rects(rows[2])).toEqual([[1.5, 39, 17], [45.5, 17, 17], [67.5, 17, 17]]);
    expect(rects(rows[3])).toEqual([[1.5, 149, 17]]);
    const rect = rows[3].querySelector('rect') as SVGRectElement;
    expect([rect.getAttribute('y'), rect.getAttribute('stroke-width'), rect.getAttribute('stroke-dasharray')]).toEqual(['1.5', '0.75', '3 2']);
    expect(rects(rows[4])).toEqual([]);
  });
});

describe('the legend', () => {
  test.each([
    [{}, ['目标周期', '已达成', '逾期', '有记录']],
    [{ periodLabel: '执行周期', achievedLabel: '已完成', showAbandoned: true }, ['执行周期', '已完成', '逾期', '放弃', '有记录']],
    [{ showPeriods: false }, ['已达成', '逾期', '有记录']],
  ])('%j', (props, labels) => {
    render(<ExecutionCalendarLegend {...props} />);
    expect(screen.getAllByRole('listitem').map((i) => i.textContent)).toEqual(labels);
  });
});

describe('the todo calendar view', () => {
  // The last day of a month, so the three planned days span two months.
  const now = new Date(2026, 11, 31, 23, 59);
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(now);
  });
  afterEach(() => vi.useRealTimers());
  const today = `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, '0')}-${String(now.getDate()).padStart(2, '0')}`;
  const todo: Todo = {
    id: 'm', name: '跑步', repeat_type: 'DAILY', repeat_end_count: 3, execution_model_version: 2, status: 'active',
    is_completed: false, schedule_mode: 'DATE', due_date: todoDateTimestamp(today),
  };

  test('shows seven months with their summaries and adds six at the end the scroll nears', () => {
    const calendar = buildTodoExecutionCalendar(todo, [], today, [todo]);
    if (!calendar) throw new Error('no calendar');
    render(<TodoExecutionCalendarView calendar={calendar} />);
    expect(screen.getByRole('heading', { name: '计划日历' })).toBeTruthy();
    const scroller = screen.getByRole('region', { name: '待办执行月历，可横向滚动查看月份' });
    expect(screen.getAllByRole('grid')).toHaveLength(7);
    const summaries = screen.getAllByText(/^完成 \d+ · 放弃 \d+ · 逾期 \d+ · 计划 \d+$/).map((p) => p.textContent as string);
    expect(summaries).toHaveLength(7);
    // Three planned days from today on, wherever the month ends.
    expect(summaries.reduce((sum, text) => sum + Number(text.split('计划 ')[1]), 0)).toBe(3);

    const first = calendar.months[0].month;
    Object.defineProperty(scroller, 'clientWidth', { configurable: true, value: 300 });
    Object.defineProperty(scroller, 'scrollWidth', { configurable: true, value: 2000 });
    scroller.scrollLeft = 1500;
    fireEvent.scroll(scroller);
    expect(screen.getAllByRole('grid')).toHaveLength(13);
    scroller.scrollLeft = 100;
    fireEvent.scroll(scroller);
    const grids = screen.getAllByRole('grid');
    expect(grids).toHaveLength(19);
    expect(grids[6].getAttribute('aria-label')).toBe(`${first} 执行月历`);
  });
});
