import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { defaultEventGoal } from './event_goal';
import { EventGoalAchievementCard } from './EventGoalAchievementCard';
import type { ExecutionMonthCalendarProps } from '../todos';

afterEach(cleanup);

// jsdom lays nothing out: give elements a scroll position and sizes the test controls.
const layout = { scrollWidth: 0, clientWidth: 0 };
beforeEach(() => {
  const positions = new WeakMap<Element, number>();
  Object.defineProperty(HTMLElement.prototype, 'scrollLeft', {
    configurable: true,
    get() { return positions.get(this) ?? 0; },
    set(value: number) { positions.set(this, value); },
  });
  Object.defineProperty(HTMLElement.prototype, 'scrollWidth', { configurable: true, get: () => layout.scrollWidth });
  Object.defineProperty(HTMLElement.prototype, 'clientWidth', { configurable: true, get: () => layout.clientWidth });
});

const seen: ExecutionMonthCalendarProps[] = [];
function Month(props: ExecutionMonthCalendarProps) {
  seen.push(props);
  return <div data-month={props.month} />;
}

const event = (goal: Record<string, unknown>) => ({
  id: 'ev1', status: 'normal', extra_info: JSON.stringify({ eventGoal: { ...defaultEventGoal(), startDate: '2025-03-01', ...goal } }),
});
const record = { id: 'r1', event_id: 'ev1', status: 'active', start_timestamp: new Date(2025, 2, 3, 9).getTime() };

describe('achievement card', () => {
  it('shows nothing without an enabled goal with a positive target', () => {
    const { container, rerender } = render(<EventGoalAchievementCard event={event({ enabled: false })} records={[]} sessions={[]} today="2025-03-12" MonthCalendar={Month} />);
    expect(container.innerHTML).toBe('');
    rerender(<EventGoalAchievementCard event={event({ targetAmount: 0 })} records={[]} sessions={[]} today="2025-03-12" MonthCalendar={Month} />);
    expect(container.innerHTML).toBe('');
  });

  it('shows the caption and 25 months with the current one at the left edge', () => {
    seen.length = 0;
    render(<EventGoalAchievementCard event={event({ targetAmount: 2 })} records={[record]} sessions={[]} today="2025-03-12" MonthCalendar={Month} />);
    const section = screen.getByRole('region', { name: '目标达成' });
    expect(section.querySelector('h3')?.textContent).toBe('目标达成');
    expect(screen.getByText('每天2次')).toBeTruthy();
    const strip = screen.getByLabelText('目标达成月历，可横向滚动查看月份');
    expect(strip.tabIndex).toBe(0);
    const months = [...strip.children].map((c) => c.getAttribute('data-month'));
    expect([months.length, months[0], months[12], months[24]]).toEqual([25, '2024-03', '2025-03', '2026-03']);
    expect(strip.scrollLeft).toBe(12 * 168);
    const march = seen.find((p) => p.month === '2025-03');
    expect(march?.showPeriods).toBe(true);
    expect(march?.days.find((d) => d.date === '2025-03-03')).toMatchObject({ hasRecord: true, amount: 1, overdue: true });
  });

  it('adds six months in front near the left end without moving the view, and six behind near the right end', () => {
    render(<EventGoalAchievementCard event={event({ frequency: { ...defaultEventGoal().frequency, type: 'NONE' } })} records={[]} sessions={[]} today="2025-03-12" MonthCalendar={Month} />);
    const strip = screen.getByLabelText('目标达成月历，可横向滚动查看月份');
    layout.scrollWidth = 25 * 168;
    layout.clientWidth = 600;
    strip.scrollLeft = 100;
    fireEvent.scroll(strip);
    expect(strip.children).toHaveLength(31);
    expect(strip.children[0].getAttribute('data-month')).toBe('2023-09');
    expect(strip.scrollLeft).toBe(100 + 6 * 168);
    layout.scrollWidth = 31 * 168;
    strip.scrollLeft = 31 * 168 - 600 - 100;
    fireEvent.scroll(strip);
    expect(strip.children).toHaveLength(37);
    expect(strip.children[36].getAttribute('data-month')).toBe('2026-09');
    expect(seen.at(-1)?.showPeriods).toBe(false);
  });
});
