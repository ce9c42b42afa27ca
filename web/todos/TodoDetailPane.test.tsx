import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, test, vi } from 'vitest';
import { todoDateTimestamp } from './todo_days';
import type { Todo, TodoExecutionRecord, TodoGroup } from './todo_model';
import { TodoDetailPane, type TodoDetailPaneProps } from './TodoDetailPane';
import { loadOfflineIconSet } from '../ui';

// What the code and the date pickers take for today from the wall clock: held half a second before midnight.
beforeEach(() => void vi.useFakeTimers({ toFake: ['Date'], now: new Date(2026, 11, 17, 23, 59, 59, 500) }));
afterEach(() => void vi.useRealTimers());

beforeAll(() => loadOfflineIconSet());

afterEach(cleanup);

const day = (key: string) => todoDateTimestamp(key) as number;
const NOW = new Date(2026, 11, 17, 10, 0).getTime();
const list = { id: 'L', name: '工作', icon: '💼' };
const groups: TodoGroup[] = [
  { id: 'g1', task_list_id: 'L', name: '周会', sort_order: 0 } as TodoGroup,
  { id: 'g2', task_list_id: 'L', name: '杂项', sort_order: 1 } as TodoGroup,
  { id: 'g3', task_list_id: 'other', name: '别的清单', sort_order: 0 } as TodoGroup,
];
const base: Todo = {
  id: 't1', task_list_id: 'L', name: '写周报', note: '本周小结', description: '旧', due_date: day('2026-12-16'), due_time: '09:00',
  repeat_type: 'WEEKLY', execution_model_version: 2, repeat_series_id: 't1', quadrant: 'URGENT_IMPORTANT', group_id: 'g1',
  reminders: 'ON_TIME', status: 'active', is_completed: false, created_at: new Date(2026, 10, 2, 8, 5).getTime(), updated_at: NOW - 1000,
  images: 'https://img.test/a.png,attachment://abc,javascript:alert(1)',
};
const subs: Todo[] = [
  { id: 's2', parent_id: 't1', name: '汇总数据', sort_order: 1, status: 'active', is_completed: false },
  { id: 's1', parent_id: 't1', name: '列提纲', sort_order: 0, status: 'active', is_completed: true },
  { id: 's3', parent_id: 't1', name: '已删', sort_order: 2, status: 'deleted' },
];

function setup(overrides: Partial<TodoDetailPaneProps> = {}) {
  const props: TodoDetailPaneProps = {
    todo: base,
    subTodos: subs,
    groups,
    taskList: list,
    linkedEvent: null,
    onToggleComplete: vi.fn(),
    onUpdateTodo: vi.fn(async (t: Todo) => t.id),
    onDeleteTodo: vi.fn(),
    onAbandonTodo: vi.fn(),
    onDuplicateTodo: vi.fn(),
    onStartFocus: vi.fn(),
    onCreateSubTodo: vi.fn(),
    onUpdateSubTodo: vi.fn(),
    onDeleteSubTodo: vi.fn(),
    onReorderSubTodos: vi.fn(),
    confirmDelete: vi.fn(() => true),
    now: () => NOW,
    ...overrides,
  };
  const view = render(<TodoDetailPane {...props} />);
  return { props, view, pane: view.container.querySelector('[data-todo-detail-pane]') as HTMLElement };
}

const moreItems = () => {
  fireEvent.click(screen.getByRole('button', { name: '更多操作' }));
  return screen.getAllByRole('menuitem').map((m) => m.textContent);
};

describe('the pane', () => {
  test('shows the todo: check box, pill, flag, description, pictures, sub-todos, times, group', () => {
    const { pane } = setup();
    expect(pane).toBeTruthy();
    expect(screen.getByRole('checkbox', { name: '完成待办：写周报' })).toBeTruthy();
    const pill = screen.getByRole('button', { name: '设置日期、时间、重复与提醒：12月16日 09:00 · 每周（周三），提醒：准时' });
    expect(pill.textContent).toBe('12月16日 09:00 · 每周（周三）');
    expect(pill.title).toBe('12月16日 09:00 · 每周（周三） · 准时');
    expect(pill.dataset.overdue).toBe('true');
    expect(screen.getByRole('button', { name: '设置优先级' }).textContent).toBe('重要且紧急');
    expect((screen.getByRole('textbox', { name: '待办描述' }) as HTMLTextAreaElement).value).toBe('本周小结');
    const pictures = screen.getByRole('group', { name: '待办图片' });
    expect(Array.from(pictures.querySelectorAll('img')).map((i) => i.getAttribute('src'))).toEqual(['https://img.test/a.png']);
    expect(screen.getByRole('button', { name: /子待办/ }).textContent).toContain('1 / 2');
    expect(screen.getByRole('progressbar', { name: '子待办完成进度' }).getAttribute('aria-valuenow')).toBe('50');
    expect(screen.getAllByRole('textbox', { name: '子待办名称' }).map((i) => (i as HTMLInputElement).value)).toEqual(['列提纲', '汇总数据']);
    expect(screen.getByText('创建于').nextElementSibling?.textContent).toBe('2026年11月2日 08:05');
    expect(screen.queryByText('完成于')).toBeNull();
    expect(screen.getByRole('button', { name: '更改所属分组' }).textContent).toBe('💼工作›周会');
    expect(within(screen.getByRole('region', { name: '专注数据' })).getAllByRole('definition').map((d) => d.textContent)).toEqual(['0', '0分钟', '0']);
  });

  test('an undated todo: the pill reads 日期 and is styled empty; a completed one shows 完成于', () => {
    setup({ todo: { ...base, due_date: null, repeat_type: 'NONE', reminders: '', is_completed: true, completed_at: null, updated_at: new Date(2026, 11, 1, 21, 0).getTime() } });
    const pill = screen.getByRole('button', { name: '设置日期、时间、重复与提醒：日期' });
    expect(pill.dataset.empty).toBe('true');
    expect(pill.dataset.overdue).toBeUndefined();
    expect(screen.getByText('完成于').nextElementSibling?.textContent).toBe('2026年12月1日 21:00');
  });

  test('the title: Enter ends editing and writes; a refused write brings the old title back', async () => {
    const onUpdateTodo = vi.fn(async () => null);
    setup({ onUpdateTodo });
    const title = screen.getByRole('textbox', { name: '待办标题' }) as HTMLTextAreaElement;
    title.focus();
    fireEvent.change(title, { target: { value: '  写月报 ' } });
    await act(async () => {
      fireEvent.keyDown(title, { key: 'Enter' });
    });
    expect(onUpdateTodo).toHaveBeenCalledWith(expect.objectContaining({ id: 't1', name: '写月报' }));
    expect(title.value).toBe('写周报');
  });

  test('the description is written to both fields; an unchanged one is not written', async () => {
    const { props } = setup();
    const text = screen.getByRole('textbox', { name: '待办描述' });
    await act(async () => fireEvent.blur(text));
    expect(props.onUpdateTodo).not.toHaveBeenCalled();
    fireEvent.change(text, { target: { value: ' 新的小结 ' } });
    await act(async () => fireEvent.blur(text));
    expect(props.onUpdateTodo).toHaveBeenCalledWith(expect.objectContaining({ note: '新的小结', description: '新的小结' }));
  });

  test('the flag and group menus write their field, with the current choice ticked', () => {
    const { props } = setup();
    fireEvent.click(screen.getByRole('button', { name: '设置优先级' }));
    const quadrants = screen.getAllByRole('menuitemradio');
    expect(quadrants.map((q) => `${q.textContent}:${q.getAttribute('aria-checked')}`)).toEqual([
      '重要且紧急:true', '重要不紧急:false', '不重要但紧急:false', '不重要不紧急:false',
    ]);
    fireEvent.click(quadrants[3]);
    expect(props.onUpdateTodo).toHaveBeenLastCalledWith(expect.objectContaining({ quadrant: 'NOT_URGENT_NOT_IMPORTANT' }));
    fireEvent.click(screen.getByRole('button', { name: '更改所属分组' }));
    expect(screen.getAllByRole('menuitemradio').map((g) => `${g.textContent}:${g.getAttribute('aria-checked')}`)).toEqual(['未分组:false', '周会:true', '杂项:false']);
    fireEvent.click(screen.getByRole('menuitemradio', { name: '未分组' }));
    expect(props.onUpdateTodo).toHaveBeenLastCalledWith(expect.objectContaining({ group_id: null }));
  });

  test('pop-ups close on a press outside and on Escape, which goes no further', () => {
    setup();
    fireEvent.click(screen.getByRole('button', { name: '设置优先级' }));
    fireEvent.mouseDown(screen.getByRole('textbox', { name: '待办描述' }));
    expect(screen.queryByRole('menu')).toBeNull();
    const pill = screen.getByRole('button', { name: /设置日期/ });
    fireEvent.click(pill);
    expect(screen.getByRole('dialog', { name: '待办时间安排' })).toBeTruthy();
    // A second press on the pill closes the editor rather than reopening it.
    fireEvent.mouseDown(pill);
    fireEvent.click(pill);
    expect(screen.queryByRole('dialog')).toBeNull();
    fireEvent.click(pill);
    const outer = vi.fn();
    window.addEventListener('keydown', outer);
    fireEvent.keyDown(document.body, { key: 'Escape' });
    window.removeEventListener('keydown', outer);
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(outer).not.toHaveBeenCalled();
  });

  test('the more menu: focus, abandon, duplicate, delete after asking', async () => {
    const { props } = setup();
    expect(moreItems()).toEqual(['开始专注', '放弃本次', '创建副本', '删除']);
    fireEvent.click(screen.getByRole('menuitem', { name: '放弃本次' }));
    expect(props.onAbandonTodo).toHaveBeenCalledWith(base);
    moreItems();
    await act(async () => fireEvent.click(screen.getByRole('menuitem', { name: '删除' })));
    expect(props.confirmDelete).toHaveBeenCalledWith('确定删除该待办？');
    expect(props.onDeleteTodo).toHaveBeenCalledWith(base);
    cleanup();
    setup({ todo: { ...base, status: 'ABANDONED' } });
    expect(screen.queryByRole('checkbox', { name: /完成待办/ })).toBeNull();
    expect(screen.getByTitle('已放弃')).toBeTruthy();
    expect(moreItems()).toEqual(['开始专注', '创建副本', '删除']);
  });

  test('a refused delete deletes nothing', async () => {
    const { props } = setup({ confirmDelete: vi.fn(() => false) });
    moreItems();
    await act(async () => fireEvent.click(screen.getByRole('menuitem', { name: '删除' })));
    expect(props.onDeleteTodo).not.toHaveBeenCalled();
  });

  test('a history row is read-only and offers only duplicate and delete', () => {
    const record: TodoExecutionRecord = { id: 'rec1', todo_id: 't1', scheduled_at: day('2026-12-09'), execution_status: 'completed', status: 'active' } as TodoExecutionRecord;
    setup({ todo: { ...base, id: 'execution:rec1', is_completed: true }, executionRecords: [record] });
    expect((screen.getByRole('checkbox', { name: /完成待办/ }) as HTMLInputElement).disabled).toBe(true);
    for (const name of ['待办标题', '待办描述', '添加子待办']) expect((screen.getByRole('textbox', { name }) as HTMLInputElement).disabled).toBe(true);
    for (const name of [/设置日期/, '设置优先级', '更改所属分组']) expect((screen.getByRole('button', { name }) as HTMLButtonElement).disabled).toBe(true);
    expect(moreItems()).toEqual(['创建副本', '删除']);
  });
});

describe('sub-todos', () => {
  test('add on Enter, rename on leaving, an emptied name falls back, toggle and delete', () => {
    const { props } = setup();
    const input = screen.getByRole('textbox', { name: '添加子待办' });
    fireEvent.change(input, { target: { value: '  校对 ' } });
    fireEvent.keyDown(input, { key: 'Enter' });
    expect(props.onCreateSubTodo).toHaveBeenCalledWith('t1', '校对');
    fireEvent.blur(input);
    expect(props.onCreateSubTodo).toHaveBeenCalledTimes(1);
    const [first] = screen.getAllByRole('textbox', { name: '子待办名称' }) as HTMLInputElement[];
    fireEvent.change(first, { target: { value: '   ' } });
    fireEvent.blur(first);
    expect(first.value).toBe('列提纲');
    fireEvent.change(first, { target: { value: '列大纲' } });
    fireEvent.keyDown(first, { key: 'Enter' });
    fireEvent.blur(first);
    expect(props.onUpdateSubTodo).toHaveBeenCalledWith(expect.objectContaining({ id: 's1', name: '列大纲' }));
    fireEvent.click(screen.getByRole('checkbox', { name: '完成子待办：汇总数据' }));
    expect(props.onToggleComplete).toHaveBeenCalledWith(expect.objectContaining({ id: 's2' }));
    fireEvent.click(screen.getAllByRole('button', { name: '删除' })[1]);
    expect(props.onDeleteSubTodo).toHaveBeenCalledWith(expect.objectContaining({ id: 's2' }));
  });

  test('dropping one on another writes the new order', () => {
    const more = [...subs, { id: 's4', parent_id: 't1', name: '发出', sort_order: 3, status: 'active' } as Todo];
    const { props, view } = setup({ subTodos: more });
    const row = (id: string) => view.container.querySelector(`[data-sub-todo-id="${id}"]`) as HTMLElement;
    fireEvent.dragStart(row('s4').querySelector('[draggable="true"]') as HTMLElement);
    fireEvent.drop(row('s1'));
    expect(props.onReorderSubTodos).toHaveBeenCalledWith('t1', ['s4', 's1', 's2']);
  });

  test('the section collapses and reopens for another todo', () => {
    const { view, props } = setup();
    fireEvent.click(screen.getByRole('button', { name: /子待办/ }));
    expect(screen.queryByRole('textbox', { name: '添加子待办' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: '设置优先级' }));
    view.rerender(<TodoDetailPane {...props} todo={{ ...base, id: 't2', name: '另一个' }} subTodos={[]} />);
    expect(screen.getByRole('textbox', { name: '添加子待办' })).toBeTruthy();
    expect(screen.queryByRole('menu')).toBeNull();
    expect((screen.getByRole('textbox', { name: '待办标题' }) as HTMLTextAreaElement).value).toBe('另一个');
  });
});

describe('focus data and the execution calendar', () => {
  const sessions = [
    { id: 'f1', entity_type: 'todo', entity_id: 't1', focus_item_name: '写周报', start_time: new Date(2026, 11, 9, 9).getTime(), duration: 3000, status: 'normal' },
    { id: 'f2', entity_type: 'todo', entity_id: 't1', focus_item_name: '写周报', start_time: new Date(2026, 11, 10, 9).getTime(), duration: 1800, status: 'normal' },
    { id: 'f3', entity_type: 'todo', entity_id: 't1', start_time: new Date(2026, 11, 11, 9).getTime(), duration: 30, status: 'normal' },
    { id: 'f4', entity_type: 'todo', entity_id: 'other', start_time: new Date(2026, 11, 11, 9).getTime(), duration: 3000, status: 'normal' },
  ];
  const records = [
    { id: 'r1', todo_id: 't1', scheduled_at: day('2026-12-09'), execution_status: 'completed', status: 'active', focus_session_id: 'f1' },
  ] as TodoExecutionRecord[];

  test('counts the chain\'s valid sessions and opens them, marking the one an execution record names', () => {
    const onDeleteFocusSession = vi.fn();
    setup({ allTodos: [base], focusSessions: sessions, executionRecords: records, linkedEvent: { id: 'e', icon: '📝', color: '#112233' }, onDeleteFocusSession });
    const metrics = within(screen.getByRole('region', { name: '专注数据' })).getAllByRole('definition').map((d) => d.textContent);
    expect(metrics).toEqual(['2', '1小时20分钟', '0']);
    fireEvent.click(screen.getByRole('button', { name: '查看记录' }));
    const listDialog = screen.getByRole('dialog', { name: '写周报的专注记录' });
    const items = within(listDialog).getAllByRole('listitem');
    expect(items).toHaveLength(2);
    fireEvent.click(within(items[1]).getByRole('button'));
    const popup = screen.getByRole('dialog', { name: '专注记录详情' });
    expect(within(popup).getByText('关联').nextElementSibling?.textContent).toBe('已关联待办执行记录');
    expect(popup.querySelector('[data-event-icon]')?.getAttribute('data-event-icon')).toBe('📝');
    fireEvent.click(within(popup).getByRole('button', { name: '更多操作' }));
    expect(within(popup).getAllByRole('menuitem').map((m) => m.textContent)).toEqual(['删除']);
    fireEvent.click(within(popup).getByRole('menuitem', { name: '删除' }));
    expect(onDeleteFocusSession).toHaveBeenCalledWith(expect.objectContaining({ id: 'f1' }));
  });

  test('a session no record names has no note; without a linked event the todo icon shows', () => {
    setup({ allTodos: [base], focusSessions: sessions, executionRecords: [] });
    fireEvent.click(screen.getByRole('button', { name: '查看记录' }));
    fireEvent.click(within(within(screen.getByRole('dialog', { name: '写周报的专注记录' })).getAllByRole('listitem')[0]).getByRole('button'));
    const popup = screen.getByRole('dialog', { name: '专注记录详情' });
    expect(within(popup).queryByText('关联')).toBeNull();
    expect(popup.querySelector('[data-event-icon]')?.getAttribute('data-event-icon')).toBe('mdi:checkbox-marked-circle-outline');
  });

  test('the execution calendar shows for a dated todo and not for an undated one', () => {
    setup({ allTodos: [base], executionRecords: records });
    expect(screen.getByRole('heading', { name: '计划日历' })).toBeTruthy();
    expect(screen.getByRole('grid', { name: /2026-12/ })).toBeTruthy();
    cleanup();
    setup({ todo: { ...base, due_date: null }, allTodos: [{ ...base, due_date: null }], executionRecords: [] });
    expect(screen.queryByRole('heading', { name: '计划日历' })).toBeNull();
  });
});
