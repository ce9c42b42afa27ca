import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { resetSleepLog } from '../health';
import { EventCardGrid } from './EventCardGrid';
import { TasksPage, type TasksPageProps } from './TasksPage';
import type { EventCardItem, TasksPageModel } from './tasks_page_model';
import { fakeTodoActions } from './todo_view_fakes';
import type { SidebarEntry } from './tasks_page_rules';

// What the code takes for today from the wall clock: held half a second before midnight.
beforeEach(() => void vi.useFakeTimers({ toFake: ['Date'], now: new Date(2025, 2, 12, 23, 59, 59, 500) }));

type Row = Record<string, unknown> & { id: string; name?: string };

// A controllable size for every element and a ResizeObserver the test can fire.
let elementWidth = 1000;
const observers: Array<() => void> = [];
beforeEach(() => {
  localStorage.clear();
  elementWidth = 1000;
  observers.length = 0;
  vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(function (this: HTMLElement) {
    const top = Number(this.dataset.top ?? 0);
    const left = Number(this.dataset.left ?? 0);
    const height = Number(this.dataset.height ?? 0);
    const width = this.dataset.width !== undefined ? Number(this.dataset.width) : elementWidth;
    return { top, left, width, height, right: left + width, bottom: top + height, x: left, y: top, toJSON: () => ({}) } as DOMRect;
  });
  vi.stubGlobal(
    'ResizeObserver',
    class {
      constructor(private cb: () => void) {
        observers.push(() => this.cb());
      }
      observe() {}
      disconnect() {}
    },
  );
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

const resizeTo = (width: number) => {
  elementWidth = width;
  act(() => observers.forEach((fire) => fire()));
};

const entry = (list: Row, type: 'NORMAL' | 'TODO' | 'GOAL', count = 0, selected = false): SidebarEntry<Row> => ({ list, count, selected, type });
const work: Row = { id: 'n1', name: '工作', type: 'NORMAL', sort_order: 0 };
const life: Row = { id: 'n2', name: '生活', type: 'NORMAL', sort_order: 1 };
const todoList: Row = { id: 't1', name: '待办', type: 'TODO', sort_order: 2 };

const event = (id: string, name: string, extra: Record<string, unknown> = {}): EventCardItem => ({
  event: { id, name, status: 'normal', ...extra },
  records: [],
  sessions: [],
  action: { icon: 'mdi:plus', className: '', title: '记录' },
  actionValue: 18,
});

type Normal = NonNullable<TasksPageModel['normal']>;
interface ModelInput {
  selectedList?: Row | null;
  normalLists?: SidebarEntry<Row>[];
  todoLists?: SidebarEntry<Row>[];
  todos?: Row[];
  sleepGoal?: Normal['sleepGoal'];
}

function model(extra: ModelInput = {}): TasksPageModel {
  const selectedList = extra.selectedList === undefined ? work : extra.selectedList;
  return {
    lists: [],
    selectedList,
    sidebar: {
      normal: extra.normalLists ?? [entry(work, 'NORMAL', 2, true), entry(life, 'NORMAL')],
      todo: extra.todoLists ?? [entry(todoList, 'TODO', 3)],
      goal: [],
    },
    goal: null,
    todo: selectedList?.type === 'TODO' ? { todos: extra.todos ?? [], groups: [], filters: [{ id: 'all', label: '全部' }] } : null,
    normal:
      selectedList?.type === 'NORMAL'
        ? {
            eventCards: [event('e1', '跑步'), event('e2', '读书')],
            countdowns: [{ id: 'c1', title: '考试', task_list_id: 'n1' }],
            waterGoal: { goal: { id: 'w1', title: '', task_list_id: 'n1' }, records: [] },
            weightGoal: null,
            sleepGoal: extra.sleepGoal ?? null,
            weekRecordCount: 5,
          }
        : null,
    focusSessions: [],
    focusItems: [],
    planLinkTargets: { events: [], todos: [] },
  };
}

function fakeEventActions() {
  return { onCreate: vi.fn(), onEventAction: vi.fn(), onEdit: vi.fn(), onMove: vi.fn(), onDelete: vi.fn(), reorderEvents: vi.fn() };
}
function fakeListActions() {
  return { selectList: vi.fn(), openTaskListModal: vi.fn(), deleteTaskList: vi.fn(), reorderTaskLists: vi.fn() };
}

function renderPage(props: Partial<TasksPageProps> = {}) {
  const all = {
    model: model(),
    todoFilterId: 'all',
    todoViewMode: 'list',
    listActions: fakeListActions(),
    todoActions: fakeTodoActions(),
    eventActions: fakeEventActions(),
    renderTodoDetail: () => <div data-testid="todo-detail" />,
    renderEventDetail: (s: { kind: string; id: string }) => <div data-testid="event-detail">{`${s.kind}:${s.id}`}</div>,
    ...props,
  } as TasksPageProps;
  return { ...render(<TasksPage {...all} />), props: all };
}

const pointer = (type: 'pointerDown' | 'pointerMove' | 'pointerUp', target: EventTarget, x: number, y: number, button = 0) =>
  fireEvent[type](target as Element, { clientX: x, clientY: y, button });

describe('tasks page frame', () => {
  test('without a list: the two empty texts; a todo list gives the layout todo-mode', () => {
    const { unmount } = renderPage({ model: model({ selectedList: null }) });
    expect(screen.getByText('还没有可用清单')).toBeTruthy();
    expect(screen.getByText('同步后会展示普通清单和待办清单。')).toBeTruthy();
    expect(screen.getByRole('heading', { name: '事项' })).toBeTruthy();
    unmount();
    renderPage({ model: model({ selectedList: todoList }) });
    expect(screen.getByTestId('tasks-page').classList.contains('todo-mode')).toBe(true);
  });

  test('the sidebar handle stops at 500 and 240 px and the width survives a remount', () => {
    const { unmount } = renderPage();
    const handle = screen.getByRole('separator', { name: '调整侧栏宽度' });
    expect(handle.getAttribute('aria-valuenow')).toBe('280');
    pointer('pointerDown', handle, 280, 10);
    expect(document.body.style.cursor).toBe('col-resize');
    pointer('pointerMove', window, 900, 10);
    expect(handle.getAttribute('aria-valuenow')).toBe('500');
    pointer('pointerUp', window, 900, 10);
    expect(document.body.style.cursor).toBe('');
    expect(JSON.parse(localStorage.getItem('ziruvivuvu_ui_prefs')!).sidebarWidth).toBe(500);
    unmount();
    renderPage();
    const again = screen.getByRole('separator', { name: '调整侧栏宽度' });
    expect(again.getAttribute('aria-valuenow')).toBe('500');
    pointer('pointerDown', again, 500, 10);
    pointer('pointerMove', window, 0, 10);
    pointer('pointerUp', window, 0, 10);
    expect(again.getAttribute('aria-valuenow')).toBe('240');
  });
});

describe('list sidebar', () => {
  const buttonOf = (id: string) => document.querySelector(`[data-list-id="${id}"]`) as HTMLElement;
  const place = () => {
    ['n1', 'n2', 't1'].forEach((id, i) => Object.assign(buttonOf(id).dataset, { top: String(i * 40), height: '40', width: '200' }));
  };

  test('buttons show name, type label and a count above 0, in sort order', () => {
    renderPage();
    const nav = screen.getByRole('navigation', { name: '清单' });
    expect([...nav.querySelectorAll('[data-list-id]')].map((b) => b.textContent)).toEqual(['工作普通清单2', '生活普通清单', '待办待办清单3']);
  });

  test('a drag begins after 5 px and commits the new order on release; the click that ends it selects nothing', () => {
    const listActions = fakeListActions();
    renderPage({ listActions });
    place();
    pointer('pointerDown', buttonOf('n1'), 10, 10);
    pointer('pointerMove', window, 12, 13); // 3.6 px: still a click
    expect(buttonOf('n1').dataset.dragging).toBeUndefined();
    pointer('pointerMove', window, 10, 15); // 5 px
    expect(buttonOf('n1').dataset.dragging).toBe('true');
    pointer('pointerMove', window, 10, 110); // lower half of the third
    expect([...document.querySelectorAll('[data-list-id]')].map((b) => b.getAttribute('data-list-id'))).toEqual(['n2', 't1', 'n1']);
    pointer('pointerUp', window, 10, 110);
    fireEvent.click(buttonOf('n1'));
    expect(listActions.reorderTaskLists).toHaveBeenCalledWith(['n2', 't1', 'n1']);
    expect(listActions.selectList).not.toHaveBeenCalled();
  });

  test('Escape aborts a drag and restores the order; a later plain click selects', async () => {
    const listActions = fakeListActions();
    renderPage({ listActions });
    place();
    pointer('pointerDown', buttonOf('t1'), 10, 90);
    pointer('pointerMove', window, 10, 5);
    expect([...document.querySelectorAll('[data-list-id]')].map((b) => b.getAttribute('data-list-id'))).toEqual(['t1', 'n1', 'n2']);
    fireEvent.keyDown(window, { key: 'Escape' });
    expect([...document.querySelectorAll('[data-list-id]')].map((b) => b.getAttribute('data-list-id'))).toEqual(['n1', 'n2', 't1']);
    pointer('pointerUp', window, 10, 5);
    expect(listActions.reorderTaskLists).not.toHaveBeenCalled();
    await act(() => new Promise((r) => setTimeout(r, 0)));
    fireEvent.click(buttonOf('n2'));
    expect(listActions.selectList).toHaveBeenCalledWith('n2');
  });

  test('with one list nothing drags', () => {
    const listActions = fakeListActions();
    renderPage({ listActions, model: model({ normalLists: [entry(work, 'NORMAL', 0, true)], todoLists: [] }) });
    pointer('pointerDown', buttonOf('n1'), 10, 10);
    pointer('pointerMove', window, 10, 60);
    expect(buttonOf('n1').dataset.dragging).toBeUndefined();
  });

  test('right click: 编辑 and 删除; deleting asks with the list text first', async () => {
    const listActions = fakeListActions();
    renderPage({ listActions });
    fireEvent.contextMenu(buttonOf('t1'), { clientX: 30, clientY: 40 });
    fireEvent.click(screen.getByText('编辑'));
    expect(listActions.openTaskListModal).toHaveBeenCalledWith('t1', 'TODO');
    fireEvent.contextMenu(buttonOf('t1'), { clientX: 30, clientY: 40 });
    fireEvent.click(screen.getByText('删除'));
    expect(await screen.findByText('确定删除「待办」吗？清单内的待办会移入最近删除。')).toBeTruthy();
    expect(screen.getByText('删除清单？')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: /删\s*除/ }));
    expect(listActions.deleteTaskList).toHaveBeenCalledWith(todoList);
  });
});

describe('normal-list content', () => {
  test('header subtitle and the card order: countdowns, water, then events', () => {
    renderPage();
    const slot = screen.getAllByRole('heading').find((h) => h.textContent === '工作')!.closest('header')!;
    expect(slot.textContent).toContain('普通清单 · 2 个事件 · 本周 5 次记录');
    expect(slot.querySelector('strong')?.textContent).toBe('5');
    const order = [...document.querySelectorAll('[data-card-kind], [data-event-id]')].map((c) => c.getAttribute('data-card-kind') ?? c.getAttribute('data-event-id'));
    expect(order).toEqual(['countdown', 'water', 'e1', 'e2']);
  });

  test('the 新建 menu sits at the button\'s right edge - 120, 6 px below, without the water card the list has', () => {
    const eventActions = fakeEventActions();
    renderPage({ eventActions });
    const button = screen.getByRole('button', { name: '新建' });
    Object.assign(button.dataset, { left: '800', top: '20', width: '64', height: '32' });
    elementWidth = 120; // the menu's own measured width
    fireEvent.click(button);
    const menu = document.querySelector('[role="menu"]') as HTMLElement;
    expect([...menu.querySelectorAll('button')].map((b) => b.textContent?.trim())).toEqual(['新建事件', '新建倒数日', '体重卡片', '起床睡觉', '记账卡片', '笔记组', '生理期']);
    expect([menu.style.left, menu.style.top]).toEqual(['744px', '58px']);
    fireEvent.click(within(menu).getByText('体重卡片'));
    expect(eventActions.onCreate).toHaveBeenCalledWith('weight');
  });

  test('at 684 px the detail sits beside the grid; narrower a selection opens a drawer; widening moves it beside', () => {
    elementWidth = 683;
    renderPage();
    expect(screen.queryByTestId('event-detail-column')).toBeNull();
    fireEvent.click(document.querySelector('[data-event-id="e2"]')!);
    expect(within(screen.getByRole('dialog', { name: '卡片详情' })).getByTestId('event-detail').textContent).toBe('event:e2');
    resizeTo(684);
    expect(screen.queryByRole('dialog', { name: '卡片详情' })).toBeNull();
    expect(within(screen.getByTestId('event-detail-column')).getByTestId('event-detail').textContent).toBe('event:e2');
  });

  test('without a selection the side pane says so', () => {
    renderPage();
    expect(within(screen.getByTestId('event-detail-column')).getByText('未选择卡片')).toBeTruthy();
    expect(screen.getByText('点击左侧事件或倒数日，在这里查看记录与详情')).toBeTruthy();
  });

  test.each([
    ['e1', 'event', ['编辑', '移动到', '删除'], '确定删除事件「跑步」吗？'],
    ['countdown', 'countdown', ['编辑', '移动到', '删除'], '确定删除倒数日「考试」吗？'],
    ['water', 'water', ['设置', '移动到', '删除'], '确定删除喝水卡片「喝水」及其记录吗？'],
  ])('context menu of the %s card and its deletion text', async (which, kind, labels, text) => {
    const eventActions = fakeEventActions();
    renderPage({ eventActions });
    const card = document.querySelector(`[data-event-id="${which}"], [data-card-kind="${which}"]`) as HTMLElement;
    fireEvent.contextMenu(card, { clientX: 20, clientY: 20 });
    const menu = document.querySelector('[role="menu"]') as HTMLElement;
    expect([...menu.children].map((b) => b.textContent?.replace('▸', '').trim())).toEqual(labels);
    fireEvent.click(within(menu).getByText('删除'));
    expect(await screen.findByText(text)).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: /删\s*除/ }));
    expect(eventActions.onDelete).toHaveBeenCalledWith(kind, expect.objectContaining({}));
  });

  test('移动到 lists only the other normal lists, and is left out when there are none', () => {
    const eventActions = fakeEventActions();
    const { unmount } = renderPage({ eventActions });
    fireEvent.contextMenu(document.querySelector('[data-event-id="e1"]')!, { clientX: 20, clientY: 20 });
    const menu = document.querySelector('[role="menu"]') as HTMLElement;
    fireEvent.mouseEnter(within(menu).getByText('移动到').closest('button')!);
    fireEvent.pointerEnter(within(menu).getByText('移动到').closest('button')!);
    const sub = [...document.querySelectorAll('[role="menu"]')].at(-1) as HTMLElement;
    expect([...sub.querySelectorAll('button')].map((b) => b.textContent?.trim())).toEqual(['生活']);
    fireEvent.click(within(sub).getByText('生活'));
    expect(eventActions.onMove).toHaveBeenCalledWith('event', expect.objectContaining({ id: 'e1' }), 'n2');
    unmount();
    renderPage({ model: model({ normalLists: [entry(work, 'NORMAL', 2, true)] }) });
    fireEvent.contextMenu(document.querySelector('[data-event-id="e1"]')!, { clientX: 20, clientY: 20 });
    expect(screen.queryByText('移动到')).toBeNull();
  });
});

describe('todo content split', () => {
  const todoModel = () => model({ selectedList: todoList, todos: [{ id: 'a', name: '写周报', task_list_id: 't1', status: 'active', is_completed: false }] });

  test('at 684 px the pane sits beside the list, empty until a todo is picked; a stored 0.9 leaves the pane 360 px', () => {
    localStorage.setItem('ziruvivuvu_ui_prefs', JSON.stringify({ todoListRatio: 0.9 }));
    renderPage({ model: todoModel() });
    const column = screen.getByTestId('todo-detail-column');
    expect(within(column).getByText('未选择待办')).toBeTruthy();
    expect(within(column).getByText('点击任意待办，编辑备注、子任务与提醒')).toBeTruthy();
    expect((column.parentElement as HTMLElement).style.gridTemplateColumns).toBe('636px 4px 1fr');
    fireEvent.click(screen.getByRole('button', { name: '查看待办：写周报' }));
    expect(within(column).getByTestId('todo-detail')).toBeTruthy();
    expect(screen.queryByRole('dialog', { name: '待办详情' })).toBeNull();
  });

  test('below 684 px, and always on the board, the selection opens in a drawer', () => {
    elementWidth = 683;
    renderPage({ model: todoModel() });
    expect(screen.queryByTestId('todo-detail-column')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: '查看待办：写周报' }));
    expect(within(screen.getByRole('dialog', { name: '待办详情' })).getByTestId('todo-detail')).toBeTruthy();
    cleanup();
    elementWidth = 1200;
    renderPage({ model: todoModel(), todoViewMode: 'board' });
    fireEvent.click(screen.getByRole('button', { name: '查看待办：写周报' }));
    fireEvent.mouseDown(screen.getByTestId('detail-backdrop'));
    expect(screen.queryByRole('dialog', { name: '待办详情' })).toBeNull();
  });
});

describe('sleep card diagnostics', () => {
  test('one line under [起床睡觉] when the list\'s sleep card changes, without its id or title', () => {
    resetSleepLog();
    const info = vi.spyOn(console, 'info').mockImplementation(() => {});
    const { rerender, props } = renderPage({ model: model({ sleepGoal: { goal: { id: 's-secret', title: '早睡', status: 'active' }, records: [] } }) });
    rerender(<TasksPage {...props} model={model({ sleepGoal: { goal: { id: 's-secret', title: '早睡', status: 'active' }, records: [] } })} />);
    const lines = () => info.mock.calls.filter((c) => c[0] === '[起床睡觉]');
    expect(lines()).toHaveLength(1);
    expect(JSON.stringify(lines())).not.toMatch(/s-secret|早睡/);
    rerender(<TasksPage {...props} model={model({ sleepGoal: null })} />);
    expect(lines()).toHaveLength(2);
  });
});

describe('event card grid long press', () => {
  beforeEach(() => vi.useFakeTimers());
  const items = [event('a', 'A'), event('b', 'B'), event('c', 'C')];
  const cell = (id: string) => document.querySelector(`[data-event-id="${id}"]`) as HTMLElement;
  const place = () => ['a', 'b', 'c'].forEach((id, i) => Object.assign(cell(id).dataset, { left: String(i * 100), top: '0', width: '100', height: '80' }));
  const shown = () => [...document.querySelectorAll('[data-event-id]')].map((c) => c.getAttribute('data-event-id'));

  function grid(extra: Partial<Parameters<typeof EventCardGrid>[0]> = {}) {
    const handlers = { onEventAction: vi.fn(), onSelectEvent: vi.fn(), onReorderEvents: vi.fn() };
    render(<EventCardGrid items={items} selectedEventId={null} {...handlers} {...extra} />);
    place();
    return handlers;
  }

  test('held still for 260 ms the drag starts, the card takes the target\'s place, and the ending click selects nothing', () => {
    const h = grid();
    pointer('pointerDown', cell('a'), 50, 40);
    act(() => vi.advanceTimersByTime(259));
    pointer('pointerMove', window, 53, 43);
    expect(shown()).toEqual(['a', 'b', 'c']);
    act(() => vi.advanceTimersByTime(1));
    pointer('pointerMove', window, 250, 40);
    expect(shown()).toEqual(['b', 'c', 'a']);
    pointer('pointerUp', window, 250, 40);
    fireEvent.click(cell('a'));
    expect(h.onReorderEvents).toHaveBeenCalledWith(['b', 'c', 'a']);
    expect(h.onSelectEvent).not.toHaveBeenCalled();
  });

  test.each([
    ['7 px across', 57, 40],
    ['7 px down', 50, 47],
  ])('a press that moves %s within 260 ms starts no drag', (_name, x, y) => {
    const h = grid();
    pointer('pointerDown', cell('a'), 50, 40);
    pointer('pointerMove', window, x, y);
    act(() => vi.advanceTimersByTime(500));
    pointer('pointerMove', window, 250, 40);
    pointer('pointerUp', window, 250, 40);
    expect(shown()).toEqual(['a', 'b', 'c']);
    expect(h.onReorderEvents).not.toHaveBeenCalled();
    fireEvent.click(cell('a'));
    expect(h.onSelectEvent).toHaveBeenCalled();
  });

  test('6 px is still a press; Escape cancels a drag; one card or no reorder wired means no drag', () => {
    const h = grid();
    pointer('pointerDown', cell('a'), 50, 40);
    pointer('pointerMove', window, 56, 46);
    act(() => vi.advanceTimersByTime(260));
    pointer('pointerMove', window, 150, 40);
    expect(shown()).toEqual(['b', 'a', 'c']);
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(shown()).toEqual(['a', 'b', 'c']);
    expect(h.onReorderEvents).not.toHaveBeenCalled();
    cleanup();
    render(<EventCardGrid items={[items[0]]} selectedEventId={null} onEventAction={() => {}} onReorderEvents={h.onReorderEvents} />);
    pointer('pointerDown', cell('a'), 50, 40);
    act(() => vi.advanceTimersByTime(300));
    expect(cell('a').querySelector('[data-dragging]')).toBeNull();
  });

  test('week card: last record, strip with counts, today labelled, day buttons record that day', () => {
    vi.setSystemTime(new Date(2025, 2, 12, 10, 0));
    const now = Date.now();
    const onEventAction = vi.fn();
    const withRecords = { ...event('a', 'A', { tags: '运动,户外,晨间', color: '#FF112233' }), records: [{ id: 'r1', start_timestamp: new Date(2025, 2, 11, 7, 30).getTime() }, { id: 'r2', start_timestamp: new Date(2025, 2, 10, 8, 0).getTime() }, { id: 'r3', start_timestamp: new Date(2025, 2, 10, 9, 0).getTime() }] };
    render(<EventCardGrid items={[withRecords]} selectedEventId={null} onEventAction={onEventAction} now={now} />);
    expect(screen.getByText('昨天 07:30')).toBeTruthy();
    expect(screen.getByText('运动')).toBeTruthy();
    expect(screen.queryByText('晨间')).toBeNull();
    expect(screen.getByTitle('2025-03-10 2次').dataset.marked).toBe('true');
    expect(screen.getByTitle('2025-03-12 0次').textContent).toBe('三');
    fireEvent.click(screen.getByTitle('2025-03-13 0次'));
    expect(onEventAction).toHaveBeenCalledWith(expect.objectContaining({ id: 'a' }), '2025-03-13');
    fireEvent.click(screen.getByRole('button', { name: '记录' }));
    expect(onEventAction).toHaveBeenLastCalledWith(expect.objectContaining({ id: 'a' }), undefined);
  });
});
