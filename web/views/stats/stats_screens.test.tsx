// The statistics screens over a small state at a fixed moment: the tabs and the period pager, the
// event tab's rows and cards opening an event, and the todo tab's lists, averages and limits.
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { createInitialAppState, type AppState } from '../../core/app_state';
import { installAntdJsdomStubs } from '../../ui';
import { StatsPage } from './StatsPage';

beforeAll(() => installAntdJsdomStubs());
afterEach(() => {
  cleanup();
  document.body.innerHTML = '';
});

const at = (y: number, m: number, d: number, h = 0) => new Date(y, m - 1, d, h).getTime();
// Thursday 14 March 2024, ten o'clock.
const NOW = at(2024, 3, 14, 10);

function stateWith(data: Record<string, unknown[]>, ui: Partial<AppState['ui']> = {}): AppState {
  const state = createInitialAppState({ auth: null, path: '/app/stats', now: NOW, prefs: {} });
  return { ...state, data: { ...state.data, ...data }, ui: { ...state.ui, ...ui } };
}

function renderPage(state: AppState) {
  const handlers = { onTabChange: vi.fn(), onEventStatsDimensionChange: vi.fn(), onEventStatsDateChange: vi.fn(), onEventDetailOpen: vi.fn() };
  const view = render(<StatsPage state={state} now={NOW} {...handlers} />);
  return { ...handlers, view };
}

describe('the statistics page', () => {
  const events = [
    { id: 'e1', name: '跑步', status: 'normal', sort_order: 0, color: '#2f9e6a' },
    { id: 'e2', name: '读书', status: 'archived', sort_order: 1 },
  ];
  const records = [
    { id: 'r1', event_id: 'e1', start_timestamp: at(2024, 3, 14, 7), end_timestamp: at(2024, 3, 14, 8), status: 'active' },
    { id: 'r2', event_id: 'e2', start_timestamp: at(2024, 2, 2, 21), status: 'active' },
  ];

  it('names its tabs, moves the period only back from the current one, and opens an event from a row and a card', () => {
    const page = renderPage(stateWith({ focus_items: events, event_records: records }));
    fireEvent.click(screen.getByRole('tab', { name: '专注统计' }));
    expect(page.onTabChange).toHaveBeenCalledWith('focus');
    const content = screen.getByRole('region', { name: '事件统计' });
    expect(content.querySelector('[data-period-label]')!.textContent).toBe('2024.03');
    expect(within(content).getByRole('button', { name: '下一周期' })).toHaveProperty('disabled', true);
    fireEvent.click(within(content).getByRole('button', { name: '上一周期' }));
    expect(page.onEventStatsDateChange).toHaveBeenCalledWith('2024-02-01');
    fireEvent.click(within(content).getByRole('tab', { name: '按年' }));
    expect(page.onEventStatsDimensionChange).toHaveBeenCalledWith('year');
    // Rows count over all records; the card of the archived event is there too.
    fireEvent.click(within(content).getByRole('button', { name: /^读书1次/ }));
    expect(page.onEventDetailOpen).toHaveBeenLastCalledWith('e2');
    fireEvent.keyDown(within(content).getByRole('button', { name: '跑步' }), { key: 'Enter' });
    expect(page.onEventDetailOpen).toHaveBeenLastCalledWith('e1');
  });

  it('a past month may move forward; "只显示有记录的事项" keeps the cards with records in the period', () => {
    renderPage(stateWith({ focus_items: events, event_records: records }, { eventStatsDate: '2024-02-10' }));
    const content = screen.getByRole('region', { name: '事件统计' });
    expect(within(content).getByRole('button', { name: '下一周期' })).toHaveProperty('disabled', false);
    expect(content.querySelectorAll('[data-event-card]')).toHaveLength(2);
    fireEvent.click(within(content).getByRole('checkbox', { name: '只显示有记录的事项' }));
    expect([...content.querySelectorAll('[data-event-card]')].map((c) => c.getAttribute('data-event-card'))).toEqual(['e2']);
  });
});

describe('the todo tab', () => {
  const todo = (id: string, due: number, extra: Record<string, unknown> = {}) => ({ id, name: id === 'blank' ? '' : id, task_list_id: 'L', status: 'active', is_completed: false, due_date: due, ...extra });

  it('lists at most 50 overdue todos under a header of all of them; the daily average runs over the days gone by', () => {
    const overdue = Array.from({ length: 60 }, (_, i) => todo(`old-${i}`, at(2024, 1, 1) + i * 86_400_000));
    renderPage(stateWith({ todos: [...overdue, todo('blank', at(2024, 3, 20))] }, { statsTab: 'todos' }));
    const content = screen.getByRole('region', { name: '待办统计' });
    expect(content.querySelector('[data-period-label]')!.textContent).toBe('2024 年 3 月');
    expect(within(content).getByRole('button', { name: '下一时间段' })).toHaveProperty('disabled', true);
    const late = within(content).getByRole('list', { name: '逾期待办' });
    expect(late.querySelectorAll('li')).toHaveLength(50);
    expect(late.parentElement!.textContent).toContain('60项');
    expect(late.querySelector('li')!.textContent).toBe('old-0逾期 73 天');
    // The unnamed todo is named by its position.
    expect(within(content).getByRole('list', { name: '计划内待完成' }).textContent).toContain('待办 ');
    expect(content.textContent).toContain('1–3天 0 · 4–7天 0 · 超过7天 60');

    fireEvent.click(within(content).getByRole('button', { name: '上一时间段' }));
    fireEvent.click(within(content).getByRole('button', { name: '回到当前' }));
    expect(content.querySelector('[data-period-label]')!.textContent).toBe('2024 年 3 月');
    expect(content.textContent).toContain('日均 0.0 项');
  });

  it('a week is titled by its days; a week without deadlines says so', () => {
    renderPage(stateWith({ todos: [todo('soon', at(2024, 4, 3))] }, { statsTab: 'todos' }));
    const content = screen.getByRole('region', { name: '待办统计' });
    fireEvent.click(within(content).getByRole('tab', { name: '周' }));
    expect(content.querySelector('[data-period-label]')!.textContent).toBe('2024-03-11 至 2024-03-17');
    expect(content.textContent).toContain('当前周期暂无安排截止日期的待办');
  });
});
