import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { ScheduleViewMode } from './schedule_views';
import { ViewPage, type ViewPageCallbacks, type ViewPageData } from './ViewPage';

afterEach(cleanup);

// Local times, so the fixture means the same day in either test zone; the clock is fixed.
const at = (key: string, h = 0, m = 0) => {
  const [y, mo, d] = key.split('-').map(Number);
  return new Date(y, mo - 1, d, h, m).getTime();
};
const NOW = at('2026-03-10', 9);
const todo = { id: 'T1', name: '写周报', task_list_id: 'L1', due_date: at('2026-03-10'), due_time: '10:00', status: 'active', is_completed: false };
const chore = { id: 'T2', name: '买菜', task_list_id: 'L1', due_date: at('2026-03-10'), status: 'active', is_completed: false };

function data(fields: Partial<ViewPageData> = {}): ViewPageData {
  return {
    focusItems: [{ id: 'E1', name: '跑步', icon: '🏃', task_list_id: 'L2', status: 'normal' }],
    eventRecords: [{ id: 'R1', event_id: 'E1', start_timestamp: at('2026-03-10', 8), end_timestamp: at('2026-03-10', 8, 30), status: 'active' }],
    focusSessions: [{ id: 'F1', focus_item_id: 'E1', entity_type: 'event', start_time: at('2026-03-10', 7), end_time: at('2026-03-10', 7, 25), duration: 1500, status: 'normal' }],
    todos: [todo, chore],
    todoExecutionRecords: [],
    plans: [],
    planGroups: [],
    planCompletionRecords: [],
    sleepNaps: [],
    taskLists: [{ id: 'L1', name: '工作', status: 'active', type: 'TODO' }, { id: 'L2', name: '生活', status: 'active', type: 'NORMAL' }],
    ...fields,
  };
}

function callbacks(): ViewPageCallbacks {
  return {
    setViewMode: vi.fn(), setViewDate: vi.fn(), navigateViewDate: vi.fn(), goToToday: vi.fn(),
    renderTodoDetail: vi.fn((row, day) => <p>{`${String(row.id)}@${day}`}</p>), editEventRecord: vi.fn(), renderPlanRecordEditor: vi.fn(() => null),
    saveFocusSession: vi.fn(), deleteFocusSession: vi.fn(), deleteTodo: vi.fn(), deleteEventRecord: vi.fn(), deletePlanRecord: vi.fn(),
  };
}

function page(mode: ScheduleViewMode, rows: ViewPageData = data(), given: ViewPageCallbacks = callbacks()) {
  const view = (d: ViewPageData) => <ViewPage date="2026-03-10" mode={mode} data={d} callbacks={given} now={NOW} />;
  const result = render(view(rows));
  return { ...result, callbacks: given, update: (d: ViewPageData) => result.rerender(view(d)) };
}

/** The list view's cards of the selected day: time, title and type. */
const listed = () =>
  [...document.querySelectorAll('[data-view="list"] li')].map((li) => {
    const card = within(li as HTMLElement).getByRole('button');
    return `${li.firstElementChild?.textContent} ${card.textContent}`;
  });

describe('the review page', () => {
  it('lists a fixed day\'s todos, records and focus, the latest first', () => {
    page('list');
    const cards = listed();
    expect(cards).toHaveLength(4);
    expect(cards[0]).toMatch(/^全天 买菜待办/);
    expect(cards[1]).toMatch(/^10:00 写周报待办/);
    expect(cards[2]).toMatch(/^08:00-08:30 \S*跑步事件/);
    expect(cards[3]).toMatch(/^07:00-07:25 \S*跑步专注.*25分钟/);
    expect(screen.getByText('4 项')).toBeTruthy();
  });

  it('shows an empty day as such and opens a todo\'s pane for its day', () => {
    const { callbacks: given } = page('list');
    fireEvent.click(screen.getByRole('button', { name: /^11/ }));
    expect(listed()).toEqual([]);
    expect(screen.getByText('暂无记录')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: /^10/ }));
    fireEvent.click(screen.getByRole('button', { name: /写周报/ }));
    expect(within(screen.getByRole('dialog')).getByText('T1@2026-03-10')).toBeTruthy();
    expect(given.renderTodoDetail).toHaveBeenCalledTimes(1);
  });

  it('places a todo ticked elsewhere at the time it was done, on its own day', () => {
    const { update } = page('list');
    update(data({ todos: [todo, { ...chore, is_completed: true, completed_at: at('2026-03-10', 7, 40) }] }));
    const cards = listed();
    expect(cards.map((c) => /(写周报|跑步|买菜)(待办|事件|专注)/.exec(c)?.[0])).toEqual(['写周报待办', '跑步事件', '买菜待办', '跑步专注']);
  });

  it('marks the month\'s days that hold entries and steps the month through the store', () => {
    const { callbacks: given } = page('month');
    const cell = (key: string) => document.querySelector(`[data-view="month"] [data-day="${key}"]`) as HTMLElement;
    // jsdom lays nothing out: the cell has room for one chip and counts the rest.
    expect(cell('2026-03-10').textContent).toContain('还有 3 项');
    expect(cell('2026-03-10').querySelector('[data-marked="true"]')).toBeTruthy();
    expect(cell('2026-03-11').querySelector('[data-marked="true"]')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: '下一段' }));
    fireEvent.click(screen.getByRole('button', { name: '上一段' }));
    fireEvent.click(screen.getByRole('tab', { name: '周' }));
    expect(vi.mocked(given.navigateViewDate).mock.calls).toEqual([[1], [-1]]);
    expect(given.setViewMode).toHaveBeenCalledWith('week');
  });
});
