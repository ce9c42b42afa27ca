import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createEmptySyncData, type SyncData } from '../core/sync_data';
import { TodayPage, type TodayPageCallbacks } from './TodayPage';
import { createTodayPageModel } from './today_model';

afterEach(cleanup);

// Local midnights, so the fixture means the same day in either test zone; the clock is fixed.
const day = (key: string, h = 0) => {
  const [y, m, d] = key.split('-').map(Number);
  return new Date(y, m - 1, d, h).getTime();
};
const NOW = day('2026-03-10', 9);
const goal = JSON.stringify({ eventGoal: { enabled: true, metricType: 'RECORD_COUNT', targetAmount: 3, unit: '次', startDate: '2026-03-01', frequency: { type: 'DAILY' } } });
const todo = (id: string, fields: Record<string, unknown>) => ({ id, name: id, task_list_id: 'L1', status: 'active', ...fields });

const rows = (): Partial<SyncData> => ({
  task_lists: [
    { id: 'L1', name: '工作', status: 'active', type: 'TODO' },
    { id: 'L2', name: '生活', status: 'active', type: 'NORMAL' },
    { id: 'G', name: '健身', status: 'active', type: 'GOAL' },
  ],
  todos: [
    todo('交房租', { due_date: day('2026-03-08') }),
    todo('写周报', { due_date: day('2026-03-10'), due_time: '10:00', sort_order: 1 }),
    todo('晨会', { due_date: day('2026-03-10'), due_time: '08:30' }),
    todo('列提纲', { due_date: day('2026-03-10'), parent_id: '写周报' }),
    todo('明天的事', { due_date: day('2026-03-11') }),
  ],
  plan_groups: [{ id: 'PG', task_list_id: 'G', name: '晨间', status: 'active' }],
  plans: [{ id: 'P1', name: '俯卧撑', plan_group_id: 'PG', status: 'active', date_type: 'NO_DATE', repeat_type: 'DAILY', has_target_amount: true, target_amount: 30, unit: '个', created_at: day('2026-03-01') }],
  plan_completion_records: [{ id: 'r1', plan_id: 'P1', date: '2026-03-10', completed_amount: 10, status: 'active' }],
  focus_items: [{ id: 'E1', name: '喝水', task_list_id: 'L2', status: 'normal', extra_info: goal }],
  event_records: [{ id: 'er1', event_id: 'E1', start_timestamp: day('2026-03-10', 8), end_timestamp: day('2026-03-10', 8), status: 'active' }],
  focus_sessions: [{ id: 'f1', start_time: day('2026-03-10', 7), duration: 1500, status: 'normal' }],
  countdowns: [{ id: 'C1', title: '考试', task_list_id: 'L2', target_at: day('2026-03-20'), repeat_type: 'none', status: 'active' }],
});

const dataOf = (fields: Partial<SyncData>) => ({ ...createEmptySyncData(), ...fields }) as SyncData;

function callbacks(): TodayPageCallbacks {
  return {
    selectList: vi.fn(), toggleTodo: vi.fn(), deleteTodo: vi.fn(), startFocus: vi.fn(), openFocusPage: vi.fn(), createTodo: vi.fn(),
    createPlan: vi.fn(), createEvent: vi.fn(), checkInPlan: vi.fn(), saveFocusSession: vi.fn(), openList: vi.fn(), recordEvent: vi.fn(),
    editEvent: vi.fn(), deleteEvent: vi.fn(), renderDetail: vi.fn((selection) => <p>{`${selection.kind}:${selection.id}`}</p>),
  };
}

function page(data: SyncData, given: TodayPageCallbacks = callbacks()) {
  const view = (d: SyncData) => (
    <TodayPage
      model={createTodayPageModel({ data: d }, null, NOW)}
      selectedListId={null}
      planCompletionRecords={(d.plan_completion_records as never) ?? []}
      focusSessions={(d.focus_sessions as never) ?? []}
      callbacks={given}
      now={NOW}
    />
  );
  const result = render(view(data));
  return { ...result, callbacks: given, update: (d: SyncData) => result.rerender(view(d)) };
}

const todoNames = () => screen.queryAllByTestId('today-todo').map((r) => r.getAttribute('aria-label'));
const heading = (name: RegExp) => screen.getByRole('heading', { name }).textContent;

describe('the today page on a fixed day', () => {
  it('shows the overdue todo first, then today\'s by time, with its sub-todo, and the day\'s plan, event, countdown and focus', () => {
    page(dataOf(rows()));
    expect(todoNames()).toEqual(['交房租', '晨会', '写周报']);
    expect(heading(/已逾期/)).toContain('1 项');
    expect(heading(/今日待办/)).toContain('2 项');
    const report = screen.getByRole('button', { name: '写周报' });
    expect(report.textContent).toContain('- 列提纲');
    expect(report.textContent).toContain('今天 10:00');
    expect(screen.getByTestId('today-plan').textContent).toContain('健身 · 晨间 · 10 / 30 个');
    expect(screen.getByTestId('today-event').textContent).toContain('1 / 3 次');
    expect(screen.getByTestId('today-countdown').textContent).toContain('还有10天');
    expect(screen.getByText('今日已完成 1 次专注')).toBeTruthy();
    expect(screen.getByText('还有 5 项需要处理')).toBeTruthy();
  });

  it('opens the detail of a row it is asked for, not when its check box is ticked', () => {
    const { callbacks: given } = page(dataOf(rows()));
    fireEvent.click(screen.getByRole('button', { name: '晨会' }));
    expect(within(screen.getByRole('dialog')).getByText('todo:晨会')).toBeTruthy();
    fireEvent.keyDown(document.activeElement ?? document.body, { key: 'Escape' });
    fireEvent.click(screen.getByRole('checkbox', { name: '完成待办：交房租' }));
    expect(given.toggleTodo).toHaveBeenCalledTimes(1);
    expect(given.toggleTodo).toHaveBeenCalledWith(expect.objectContaining({ id: '交房租' }));
    expect(given.renderDetail).toHaveBeenCalledTimes(1);
  });

  it('drops a ticked todo and counts it as done once the data holds the tick', () => {
    const fields = rows();
    const { update, callbacks: given } = page(dataOf(fields));
    fireEvent.click(screen.getByRole('checkbox', { name: '完成待办：晨会' }));
    const ticked = (fields.todos as { id: string }[]).map((t) => (t.id === vi.mocked(given.toggleTodo).mock.calls[0][0].id ? { ...t, is_completed: true, completed_at: NOW } : t));
    update(dataOf({ ...fields, todos: ticked }));
    expect(todoNames()).toEqual(['交房租', '写周报']);
    expect(heading(/今日待办/)).toContain('1 项');
    expect(screen.getByRole('button', { name: /今天已完成/ }).textContent).toContain('今天已完成 1 项');
    expect(screen.getByText('还有 4 项需要处理')).toBeTruthy();
  });

  it('says so on an empty day', () => {
    page(dataOf({}));
    expect(todoNames()).toEqual([]);
    expect(screen.queryByRole('heading', { name: /已逾期/ })).toBeNull();
    for (const empty of ['今天没有待处理的待办', '今天没有需要执行的计划', '今天没有需要执行的事件', '未来 30 天没有倒数日', '今天的安排都完成了']) {
      expect(screen.getByText(empty)).toBeTruthy();
    }
    expect(screen.getByRole('img', { name: '完成 100%' })).toBeTruthy();
  });

  it('draws only the rows in view of a long list, and a ticked row leaves it', () => {
    const many = Array.from({ length: 400 }, (_, i) => todo(`逾期${String(i).padStart(3, '0')}`, { due_date: day('2026-03-09'), sort_order: i }));
    // jsdom lays nothing out: the scroller gets the size of a window, every drawn row 50 px.
    const height = vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockReturnValue(800);
    const width = vi.spyOn(HTMLElement.prototype, 'clientWidth', 'get').mockReturnValue(800);
    const rowHeight = vi.spyOn(HTMLElement.prototype, 'offsetHeight', 'get').mockReturnValue(50);
    try {
      const fields = { ...rows(), todos: many };
      const { update } = page(dataOf(fields));
      expect(screen.getByRole('region', { name: '待办' }).getAttribute('data-windowed')).toBe('true');
      expect(heading(/已逾期/)).toContain('400 项');
      const drawn = todoNames();
      expect(drawn[0]).toBe('逾期000');
      expect(drawn.length).toBeGreaterThan(5);
      expect(drawn.length).toBeLessThan(100);
      update(dataOf({ ...fields, todos: many.map((t, i) => (i === 0 ? { ...t, is_completed: true, completed_at: NOW } : t)) }));
      expect(todoNames()[0]).toBe('逾期001');
      expect(heading(/已逾期/)).toContain('399 项');
    } finally {
      height.mockRestore();
      width.mockRestore();
      rowHeight.mockRestore();
    }
  });
});
