import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setPageBridge } from '../core/bridge';
import { createFakeBridge, type FakeBridge } from '../core/bridge_fake';
import {
  createLedger, FocusClock, TIMER_LEDGER_KEY, TRAY_CALENDAR_KEY, TRAY_FOCUS_ITEMS_KEY, TRAY_SELECTED_FOCUS_ITEM_KEY, TRAY_SYNC_STATUS_KEY,
  TRAY_TAB_KEY, TRAY_TASKS_KEY, type FocusTimerRecord, setPageFocusClock,
} from '../focus';
import { type TrayTodo } from './tray_todo';
import { TrayApp } from './TrayApp';

const NOW = new Date('2026-03-09T10:00:00').getTime(); // a Monday
const TODAY = '2026-03-09';

const todo = (id: string, fields: Partial<TrayTodo> = {}): TrayTodo => ({
  id, name: id, listId: 'L1', groupId: null, isCompleted: false, isOverdue: false, dueDate: TODAY, endDate: TODAY,
  dueLabel: '今天', hasRepeat: false, hasReminder: false, hasNote: false, hasLinkedEvent: false, color: '#9e9e9e',
  completedLabel: null, sortOrder: 0, ...fields,
});
const lists = [{ id: 'L1', name: '工作', icon: '' }, { id: 'L2', name: '生活', icon: '' }];
const focusItem = { id: 'E1', name: '阅读', icon: '📖', targetDuration: 30, restDuration: 5 };

let bridge: FakeBridge;

function seed(values: Record<string, unknown>) {
  for (const [key, value] of Object.entries(values)) {
    bridge.storage?.setItem(key, typeof value === 'string' ? value : JSON.stringify(value));
  }
}

function mountApp() {
  const view = render(<TrayApp resize={async () => undefined} />);
  return view;
}

const flush = () => act(() => vi.advanceTimersByTimeAsync(0));
const emitted = (event: string) => bridge.emitted.filter((e) => e.event === event).map((e) => e.payload);
const commands = (name: string) => bridge.calls.filter((c) => c.command === name);
const key = (k: string, mods: Record<string, boolean> = {}) => act(() => {
  fireEvent.keyDown(window, { key: k, ...mods });
});

beforeEach(() => {
  vi.useFakeTimers({ now: NOW });
  bridge = createFakeBridge({
    handlers: {
      focus_clock_read: () => ({ elapsedMillis: Date.now() - NOW + 1_000, clockId: 'linux-a' }),
      tray_set_title: () => null,
      tray_hide_panel: () => null,
      tray_open_main: () => null,
      tray_quit: () => null,
    },
  });
  setPageBridge(bridge);
  setPageFocusClock(new FocusClock({ bridge: () => bridge, monotonicNow: () => Date.now() }));
});

afterEach(() => {
  cleanup();
  setPageBridge(null);
  setPageFocusClock(null);
  vi.useRealTimers();
});

describe('header, menu and keys', () => {
  it('shows the date, weekday, lunar label and sync state', async () => {
    seed({ [TRAY_SYNC_STATUS_KEY]: { signedIn: true, syncing: false, lastSyncAt: NOW - 90 * 60_000 } });
    mountApp();
    await flush();
    expect(screen.getByTestId('tray-date').textContent).toBe('3月9日');
    expect(screen.getByTestId('tray-subdate').textContent).toBe('周一 · 廿一');
    const pill = screen.getByTitle('立即同步');
    expect([pill.textContent, pill.getAttribute('data-state'), (pill as HTMLButtonElement).disabled]).toEqual(['1 小时前同步', 'ok', false]);
    fireEvent.click(pill);
    expect(emitted('tray-action')).toEqual(['sync']);
    expect(commands('tray_open_main')).toEqual([]);
  });

  it('without sign-in the pill is off and disabled', async () => {
    mountApp();
    await flush();
    const pill = screen.getByTitle('立即同步') as HTMLButtonElement;
    expect([pill.textContent, pill.dataset.state, pill.disabled]).toEqual(['未登录', 'off', true]);
  });

  it('Escape closes the open menu first, then hides the panel', async () => {
    mountApp();
    await flush();
    fireEvent.click(screen.getByRole('button', { name: '更多' }));
    expect(screen.getByRole('menu', { name: '更多' })).toBeTruthy();
    await key('Escape');
    expect(screen.queryByRole('menu', { name: '更多' })).toBeNull();
    expect(commands('tray_hide_panel')).toEqual([]);
    await key('Escape');
    await flush();
    expect(commands('tray_hide_panel')).toHaveLength(1);
  });

  it.each([
    ['打开主窗口', [{ page: null }], []],
    ['设置', [{ page: null }], ['settings']],
    ['退出登录', [{ page: null }], ['logout']],
  ])('menu %s', async (item, opens, actions) => {
    mountApp();
    await flush();
    fireEvent.click(screen.getByRole('button', { name: '更多' }));
    fireEvent.click(screen.getByRole('menuitem', { name: item }));
    await flush();
    expect(commands('tray_open_main').map((c) => c.args)).toEqual(opens);
    expect(emitted('tray-action')).toEqual(actions);
    expect(screen.queryByRole('menu', { name: '更多' })).toBeNull();
  });

  it('shortcuts switch tabs (stored) and run actions', async () => {
    mountApp();
    await flush();
    await key('3', { ctrlKey: true });
    expect(screen.getByTestId('tray-calendar-title')).toBeTruthy();
    expect(bridge.storage?.getItem(TRAY_TAB_KEY)).toBe('calendar');
    await key('q', { metaKey: true });
    await key('E', { ctrlKey: true, shiftKey: true });
    await flush();
    expect(commands('tray_quit')).toHaveLength(1);
    expect(commands('tray_open_main')).toHaveLength(1);
  });

  it('opens on the stored tab', async () => {
    seed({ [TRAY_TAB_KEY]: 'focus' });
    mountApp();
    await flush();
    expect(screen.getByRole('button', { name: '开始专注' })).toBeTruthy();
  });
});

describe('the today tab', () => {
  it('a tick flips the row at once and asks the main window; a republished list replaces the local value', async () => {
    seed({ [TRAY_TASKS_KEY]: { lists, groups: [], todos: [todo('a'), todo('b', { sortOrder: 1 })], defaultListId: 'L1' } });
    mountApp();
    await flush();
    expect(screen.getByTestId('tray-today-count').textContent).toBe('0 / 2');
    fireEvent.click(screen.getAllByLabelText('标记完成')[0]);
    expect(emitted('tray-toggle-todo')).toEqual(['a']);
    expect(screen.getByTestId('tray-today-count').textContent).toBe('1 / 2');
    expect(screen.getByRole('button', { name: '已完成 1' }).getAttribute('aria-expanded')).toBe('false');
    // The main window republishes without the change (e.g. it refused): the tray follows it.
    seed({ [TRAY_TASKS_KEY]: { lists, groups: [], todos: [todo('a'), todo('b', { isCompleted: true, sortOrder: 1 })], defaultListId: 'L1' } });
    await act(() => bridge.emit('tray-data-updated', NOW));
    expect(screen.getByTestId('tray-today-count').textContent).toBe('1 / 2');
    expect(screen.getAllByTestId('tray-todo-row').map((r) => r.textContent)).toEqual(['a']);
  });

  it('re-reads a model whose storage write arrives after its announcement', async () => {
    mountApp();
    await flush();
    expect(screen.getByText('今天没有待办，下面可以随手记一条')).toBeTruthy();
    seed({ [TRAY_TASKS_KEY]: { lists, groups: [], todos: [todo('late write')], defaultListId: 'L1' } });
    act(() => {
      window.dispatchEvent(new StorageEvent('storage', { key: 'ziruvivuvu_unrelated' }));
    });
    expect(screen.queryByText('late write')).toBeNull();
    act(() => {
      window.dispatchEvent(new StorageEvent('storage', { key: TRAY_TASKS_KEY }));
    });
    expect(screen.getByText('late write')).toBeTruthy();
  });

  it.each([
    ['the page turns visible', () => document.dispatchEvent(new Event('visibilitychange'))],
    ['the panel-shown event', () => bridge.emit('tray-panel-shown', null)],
  ])('a list published while the panel is hidden shows once it is shown again (%s)', async (_name, show) => {
    let visibility: DocumentVisibilityState = 'visible';
    const restore = Object.getOwnPropertyDescriptor(document, 'visibilityState');
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => visibility });
    try {
      mountApp();
      await flush();
      visibility = 'hidden';
      document.dispatchEvent(new Event('visibilitychange'));
      seed({ [TRAY_TASKS_KEY]: { lists, groups: [], todos: [todo('while hidden')], defaultListId: 'L1' } });
      await act(() => bridge.emit('tray-data-updated', NOW));
      act(() => {
        window.dispatchEvent(new StorageEvent('storage', { key: TRAY_TASKS_KEY }));
      });
      visibility = 'visible';
      await act(async () => {
        await show();
      });
      expect(screen.getByText('while hidden')).toBeTruthy();
    } finally {
      if (restore) Object.defineProperty(document, 'visibilityState', restore);
      else delete (document as { visibilityState?: unknown }).visibilityState;
    }
  });

  it('overdue rows come first with their full label; today titled only then', async () => {
    seed({
      [TRAY_TASKS_KEY]: {
        lists, groups: [], defaultListId: 'L1',
        todos: [todo('old', { dueDate: '2026-03-01', endDate: '2026-03-01', dueLabel: '3月1日 09:00' }), todo('now', { dueLabel: '今天 14:00' })],
      },
    });
    mountApp();
    await flush();
    expect(screen.getByText('已逾期 1')).toBeTruthy();
    expect(screen.getByText('今天', { selector: 'div' })).toBeTruthy();
    expect(screen.getAllByTestId('tray-todo-row').map((r) => r.textContent)).toEqual(['old3月1日 09:00', 'now14:00']);
  });
});

describe('quick add', () => {
  const input = () => screen.getByLabelText('快速添加待办') as HTMLInputElement;
  const type = (text: string) => fireEvent.change(input(), { target: { value: text } });
  const enter = () => fireEvent.keyDown(input(), { key: 'Enter' });

  it('sends a trimmed todo due today by default, then one with no date; the chip returns to 今天', async () => {
    seed({ [TRAY_TASKS_KEY]: { lists, groups: [], todos: [], defaultListId: 'L1' } });
    mountApp();
    await flush();
    expect(input().placeholder).toBe('添加任务至“工作”，回车即可创建');
    type('  买牛奶 ');
    enter();
    fireEvent.click(screen.getByTitle('截止日期'));
    fireEvent.click(screen.getByRole('menuitem', { name: '无日期' }));
    expect(screen.getByTitle('截止日期').textContent).toBe('无日期');
    fireEvent.click(screen.getByTitle('优先级'));
    fireEvent.click(screen.getByRole('menuitem', { name: /重要且紧急/ }));
    type('交房租');
    enter();
    type('   ');
    enter();
    expect(emitted('tray-create-todo')).toEqual([
      { taskListId: 'L1', name: '买牛奶', dueDate: TODAY, quadrant: 'NOT_URGENT_NOT_IMPORTANT' },
      { taskListId: 'L1', name: '交房租', dueDate: null, quadrant: 'URGENT_IMPORTANT' },
    ]);
    expect(screen.getByTitle('截止日期').textContent).toBe('今天');
    expect(input().value).toBe('   ');
  });

  it('下周一 on a Monday is a week later; a chosen list is stored and used', async () => {
    seed({ [TRAY_TASKS_KEY]: { lists, groups: [], todos: [], defaultListId: 'L1' } });
    mountApp();
    await flush();
    fireEvent.click(screen.getByTitle('清单：工作'));
    fireEvent.click(screen.getByRole('menuitem', { name: '生活' }));
    expect(bridge.storage?.getItem('ziruvivuvu_tray_selected_list')).toBe('L2');
    fireEvent.click(screen.getByTitle('截止日期'));
    fireEvent.click(screen.getByRole('menuitem', { name: '下周一' }));
    expect(screen.getByTitle('截止日期').textContent).toBe('3月16日');
    type('周会');
    enter();
    expect(emitted('tray-create-todo')).toEqual([{ taskListId: 'L2', name: '周会', dueDate: '2026-03-16', quadrant: 'NOT_URGENT_NOT_IMPORTANT' }]);
  });

  it('without a list the field is disabled and there is no list chip with one list', async () => {
    mountApp();
    await flush();
    expect([input().disabled, input().placeholder]).toEqual([true, '主窗口暂无待办清单']);
    type('x');
    enter();
    expect(emitted('tray-create-todo')).toEqual([]);
  });

  it('one list: no list chooser', async () => {
    seed({ [TRAY_TASKS_KEY]: { lists: [lists[0]], groups: [], todos: [], defaultListId: 'L1' } });
    mountApp();
    await flush();
    expect(screen.queryByTitle('清单：工作')).toBeNull();
    expect(screen.getByTitle('截止日期')).toBeTruthy();
  });
});

describe('the focus tab', () => {
  const completed = (fields: Partial<FocusTimerRecord>): FocusTimerRecord => ({
    ...createLedger(30, 5), status: 'completed', phase: 'focus', sessionStartedAt: NOW - 120_000, completionTimestamp: NOW - 10_000,
    revision: NOW - 10_000, owner: 'tray', ...fields,
  });

  it.each([
    ['a tray run of 60 s is recorded once and reset', completed({ focusMs: 60_000 }), 1, 'idle'],
    ['a tray run of 50 s is reset without a session', completed({ focusMs: 50_000 }), 0, 'idle'],
    ['a run the main window owns is left to it', completed({ focusMs: 600_000, owner: 'main' }), 0, 'completed'],
  ])('%s', async (_, record, sessions, status) => {
    seed({ [TRAY_TAB_KEY]: 'focus', [TRAY_FOCUS_ITEMS_KEY]: [focusItem], [TRAY_SELECTED_FOCUS_ITEM_KEY]: 'E1', [TIMER_LEDGER_KEY]: record });
    mountApp();
    await flush();
    await flush();
    const rows = emitted('tray-focus-session-complete') as Record<string, unknown>[];
    expect(rows).toHaveLength(sessions);
    if (sessions) {
      expect(rows[0]).toEqual({
        id: expect.stringMatching(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/),
        focus_item_id: 'E1', entity_id: 'E1', focus_item_name: '阅读', entity_type: 'event_item',
        start_time: NOW - 120_000, end_time: NOW - 10_000, duration: 60, mood: null, reflection: null, status: 'normal',
      });
    }
    expect(JSON.parse(bridge.storage?.getItem(TIMER_LEDGER_KEY) as string).status).toBe(status);
  });

  it('without items the timer still runs, records nothing and says so in the picker', async () => {
    seed({ [TRAY_TAB_KEY]: 'focus', [TIMER_LEDGER_KEY]: completed({ focusMs: 600_000 }) });
    mountApp();
    await flush();
    expect(emitted('tray-focus-session-complete')).toEqual([]);
    fireEvent.click(screen.getByTitle('选择专注事项'));
    expect(screen.getByText('主窗口暂无可专注的事件')).toBeTruthy();
  });

  it('start applies the item, runs, pauses; the buttons, title and mini bar follow', async () => {
    seed({
      [TRAY_TAB_KEY]: 'focus', [TRAY_FOCUS_ITEMS_KEY]: [focusItem, { ...focusItem, id: 'E2', name: '写作', targetDuration: 45 }],
      [TRAY_SELECTED_FOCUS_ITEM_KEY]: 'E1',
      [TRAY_CALENDAR_KEY]: { entries: [{ id: 'focus-1', type: 'focus', date: TODAY, startAt: NOW - 3_600_000, endAt: NOW - 1_500_000, allDay: false, name: '阅读', color: '', icon: '', typeLabel: '专注', timeLabel: '' }] },
    });
    mountApp();
    await flush();
    expect(screen.getByText('今天已专注 35 分钟 · 1 次')).toBeTruthy();
    expect(screen.queryByTestId('tray-ring-progress')).toBeNull();
    fireEvent.click(screen.getByTitle('选择专注事项'));
    fireEvent.click(screen.getByRole('option', { name: /写作/ }));
    expect(bridge.storage?.getItem(TRAY_SELECTED_FOCUS_ITEM_KEY)).toBe('E2');
    expect(screen.getByTestId('tray-focus-time').textContent).toBe('45:00');
    fireEvent.click(screen.getByRole('button', { name: '开始专注' }));
    await flush();
    await act(() => vi.advanceTimersByTimeAsync(2_000));
    expect(screen.getByTestId('tray-focus-status').textContent).toBe('专注中');
    expect(screen.getByTestId('tray-focus-time').textContent).toBe('44:58');
    expect(screen.getByTitle('专注进行中不能切换事项')).toBeTruthy();
    expect(screen.getByTestId('tray-ring-progress')).toBeTruthy();
    expect(commands('tray_set_title').at(-1)?.args).toEqual({ title: '44:58' });
    expect(screen.getByRole('button', { name: '结束' })).toBeTruthy();
    fireEvent.click(screen.getByRole('tab', { name: '今天' }));
    const mini = screen.getByTestId('tray-focus-mini');
    expect(within(mini).getByTitle('回到专注页').textContent).toBe('44:58写作 · 专注中');
    fireEvent.click(within(mini).getByLabelText('暂停'));
    await flush();
    expect(within(screen.getByTestId('tray-focus-mini')).getByTitle('回到专注页').textContent).toBe('44:58写作 · 已暂停');
    expect(JSON.parse(bridge.storage?.getItem(TIMER_LEDGER_KEY) as string)).toMatchObject({ status: 'paused', owner: 'tray', focusMinutes: 45 });
    fireEvent.click(within(screen.getByTestId('tray-focus-mini')).getByTitle('回到专注页'));
    expect(screen.getByRole('button', { name: '继续' })).toBeTruthy();
  });

  it('the mode switch while idle sets a count-up timer', async () => {
    seed({ [TRAY_TAB_KEY]: 'focus' });
    mountApp();
    await flush();
    fireEvent.click(screen.getByRole('tab', { name: '正计时' }));
    await flush();
    expect(screen.getByTestId('tray-focus-time').textContent).toBe('00:00:00');
    expect(JSON.parse(bridge.storage?.getItem(TIMER_LEDGER_KEY) as string)).toMatchObject({ mode: 'timer', focusMinutes: 0 });
  });
});

describe('the calendar tab', () => {
  const entries = [
    { id: 'todo-x', type: 'todo', date: TODAY, startAt: NOW, endAt: NOW, allDay: true, name: '今天的待办', color: '', icon: '', typeLabel: '待办', timeLabel: '全天' },
    { id: 'todo-y', type: 'todo', date: '2026-03-11', startAt: NOW, endAt: NOW, allDay: true, name: '周三的待办', color: '', icon: '', typeLabel: '待办', timeLabel: '全天' },
  ];

  it('a week around today, a month with lunar labels, agenda per day', async () => {
    seed({ [TRAY_TAB_KEY]: 'calendar', [TRAY_CALENDAR_KEY]: { entries } });
    mountApp();
    await flush();
    const cells = () => screen.getAllByTestId('tray-calendar-cell');
    expect(cells().map((c) => c.getAttribute('data-day'))).toEqual([
      '2026-03-09', '2026-03-10', '2026-03-11', '2026-03-12', '2026-03-13', '2026-03-14', '2026-03-15',
    ]);
    expect(screen.getByTestId('tray-calendar-title').textContent).toBe('3月');
    expect((screen.getByRole('button', { name: '今天' }) as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getByTestId('tray-agenda-title').textContent).toBe('今天 · 周一');
    expect(screen.getByText('今天没有其他日程，专注于待办吧')).toBeTruthy();
    fireEvent.click(cells()[2]);
    expect(screen.getByTestId('tray-agenda-title').textContent).toBe('3月11日 · 周三');
    expect(screen.getAllByTestId('tray-agenda-row').map((r) => r.textContent)).toEqual(['全天📌周三的待办待办']);
    fireEvent.click(screen.getByLabelText('下一周'));
    expect(screen.getByTestId('tray-agenda-title').textContent).toBe('3月18日 · 周三');
    expect(screen.getByText('这一天没有日程')).toBeTruthy();

    fireEvent.click(screen.getByRole('button', { name: '展开月历' }));
    expect(screen.getByTestId('tray-calendar-title').textContent).toBe('2026年3月');
    expect(cells()).toHaveLength(42);
    const labelOf = (day: string) => cells().find((c) => c.getAttribute('data-day') === day)?.textContent;
    expect([labelOf('2026-03-08'), labelOf('2026-03-19'), labelOf('2026-02-23')]).toEqual(['8妇女节', '19二月', '23初七']);
    expect(cells().find((c) => c.getAttribute('data-day') === '2026-02-23')?.getAttribute('data-outside')).toBe('true');
    expect(screen.getAllByTestId('tray-calendar-dot')).toHaveLength(2);
    fireEvent.click(screen.getByLabelText('上个月'));
    expect(screen.getByTestId('tray-calendar-title').textContent).toBe('2026年2月');
    expect(labelOf('2026-02-16')).toBe('16除夕');
    fireEvent.click(screen.getByRole('button', { name: '今天' }));
    expect(screen.getByTestId('tray-calendar-title').textContent).toBe('2026年3月');
    expect((screen.getByRole('button', { name: '今天' }) as HTMLButtonElement).disabled).toBe(true);
  });

  it('showing the panel again selects today', async () => {
    seed({ [TRAY_TAB_KEY]: 'calendar' });
    mountApp();
    await flush();
    fireEvent.click(screen.getByLabelText('下一周'));
    expect(screen.getByTestId('tray-agenda-title').textContent).toBe('3月16日 · 周一');
    await act(() => bridge.emit('tray-panel-shown', null));
    expect(screen.getByTestId('tray-agenda-title').textContent).toBe('今天 · 周一');
  });
});
