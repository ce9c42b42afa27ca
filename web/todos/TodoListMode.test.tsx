import { act, cleanup, createEvent, fireEvent, render, screen, within } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { ListHeaderSlotContext } from './ListHeader';
import { todoDateTimestamp } from './todo_days';
import type { Todo, TodoGroup } from './todo_model';
import { TodoListMode, type TodoListModeProps } from './TodoListMode';
import type { TodoViewActions } from './todo_view_types';
import { fakeTodoActions as fakeActions } from './todo_view_fakes';

afterEach(cleanup);

const day = (key: string) => todoDateTimestamp(key) as number;
const NOW = day('2025-03-12') + 10 * 3_600_000;
const list = { id: 'L', name: '工作', type: 'TODO' };
const todo = (id: string, extra: Partial<Todo> = {}): Todo => ({ id, name: id, task_list_id: 'L', status: 'active', is_completed: false, sort_order: 0, ...extra });
const groups: TodoGroup[] = [
  { id: 'gA', task_list_id: 'L', name: '甲组', sort_order: 0, status: 'active' },
  { id: 'gB', task_list_id: 'L', name: '乙组', sort_order: 1, status: 'active' },
];
const filters = [
  { id: 'all', label: '全部' }, { id: 'today', label: '今天' }, { id: 'unscheduled', label: '未排期' }, { id: 'overdue', label: '已逾期' },
  { id: 'gA', label: '甲组' }, { id: 'gB', label: '乙组' },
];

function Host(props: Partial<TodoListModeProps> & { actions: TodoViewActions; todos: Todo[] }) {
  const [slot, setSlot] = useState<HTMLElement | null>(null);
  return (
    <>
      <div ref={setSlot} data-testid="header-slot" />
      <ListHeaderSlotContext.Provider value={slot}>
        <TodoListMode
          list={list}
          groups={groups}
          tags={[]}
          selectedId={null}
          onSelect={() => {}}
          onContextMenu={() => {}}
          showCompleted
          filters={filters}
          filterId="all"
          viewMode="list"
          onToggleCompleted={() => {}}
          now={NOW}
          {...props}
        />
      </ListHeaderSlotContext.Provider>
    </>
  );
}

const sectionIds = () => [...document.querySelectorAll('section[data-section]')].map((s) => s.getAttribute('data-section'));
const rowIds = (section: string) => [...document.querySelectorAll(`section[data-section="${section}"] [data-todo-id]`)].map((r) => r.getAttribute('data-todo-id'));

describe('list view: header, sections and texts', () => {
  test('the header counts open todos and those due today; the placeholder names the list', () => {
    render(<Host actions={fakeActions()} todos={[todo('a', { due_date: day('2025-03-12') }), todo('b'), todo('c', { is_completed: true })]} />);
    const header = screen.getByTestId('header-slot');
    expect(within(header).getByRole('heading').textContent).toBe('工作');
    expect(header.textContent).toContain('待办清单 · 2 项待办 · 1 项今天到期');
    expect(header.querySelector('strong')?.textContent).toBe('1');
    expect(screen.getByRole('textbox', { name: '新建待办' }).getAttribute('placeholder')).toBe('添加任务至“工作”，回车即可创建');
  });

  test('sections: 未分组 only with open todos; empty groups start collapsed; nothing at all shows the hint', () => {
    const { unmount } = render(<Host actions={fakeActions()} todos={[todo('a', { group_id: 'gA' })]} />);
    expect(sectionIds()).toEqual(['gA', 'gB']);
    expect(within(document.querySelector('section[data-section="gB"]') as HTMLElement).getByRole('button', { name: /乙组/ }).getAttribute('aria-expanded')).toBe('false');
    expect(rowIds('gA')).toEqual(['a']);
    unmount();
    render(<Host actions={fakeActions()} todos={[]} filterId="unscheduled" groups={[]} />);
    expect(screen.getByText('还没有待办，先从上方输入一个任务。')).toBeTruthy();
  });

  test('a group filter shows that group even when it has no open todos, collapsed', () => {
    render(<Host actions={fakeActions()} todos={[todo('a')]} filterId="gB" />);
    expect(sectionIds()).toEqual(['gB']);
    expect(screen.getByRole('button', { name: /乙组/ }).getAttribute('aria-expanded')).toBe('false');
  });

  test('bottom section: abandoned always, completed while shown, newest first; history rows are disabled', () => {
    const todos = [
      todo('done-old', { is_completed: true, completed_at: 10 }),
      todo('gave-up', { status: 'ABANDONED', updated_at: 20 }),
      todo('execution:r1', { is_completed: true, completed_at: 30, repeat_series_id: 's' }),
    ];
    const { rerender } = render(<Host actions={fakeActions()} todos={todos} />);
    const history = () => [...document.querySelectorAll('section[data-section="history"] [data-todo-id]')].map((r) => r.getAttribute('data-todo-id'));
    expect(screen.getByRole('button', { name: /已完成 & 已放弃\s*3/ })).toBeTruthy();
    expect(history()).toEqual(['execution:r1', 'gave-up', 'done-old']);
    const historyRow = document.querySelector('[data-todo-id="execution:r1"]') as HTMLElement;
    expect((within(historyRow).getByRole('checkbox') as HTMLInputElement).disabled).toBe(true);
    expect(document.querySelector('[data-todo-id="gave-up"] [role="img"], [data-todo-id="gave-up"] img')).toBeTruthy();
    rerender(<Host actions={fakeActions()} todos={todos} showCompleted={false} />);
    expect(history()).toEqual(['gave-up']);
  });
});

describe('list view: quick entry and inline drafts', () => {
  test('Enter quick-creates a todo due today with the chosen quadrant and clears only the name', () => {
    const actions = fakeActions();
    render(<Host actions={actions} todos={[]} />);
    const input = screen.getByRole('textbox', { name: '新建待办' });
    fireEvent.focus(input);
    expect(screen.getByRole('button', { name: '创建日期：今天' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: '四象限优先级：不重要不紧急' }));
    fireEvent.click(screen.getByRole('menuitemradio', { name: /重要且紧急/ }));
    fireEvent.change(input, { target: { value: '  写周报 ' } });
    fireEvent.submit(input.closest('form')!);
    expect(actions.quickCreateTodo).toHaveBeenCalledWith({ taskListId: 'L', name: '写周报', dueDate: '2025-03-12', quadrant: 'URGENT_IMPORTANT', schedule: null });
    expect((input as HTMLInputElement).value).toBe('');
    expect(screen.getByRole('button', { name: '四象限优先级：重要且紧急' })).toBeTruthy();
    fireEvent.change(input, { target: { value: '   ' } });
    fireEvent.submit(input.closest('form')!);
    expect(actions.quickCreateTodo).toHaveBeenCalledTimes(1);
  });

  test('a group\'s 添加待办 opens a draft row that commits once without a day; Escape cancels', () => {
    const actions = fakeActions();
    render(<Host actions={actions} todos={[]} />);
    const groupB = document.querySelector('section[data-section="gB"]') as HTMLElement;
    fireEvent.click(within(groupB).getByRole('button', { name: '添加待办' }));
    const draft = within(groupB).getByPlaceholderText('无标题');
    fireEvent.change(draft, { target: { value: '买菜' } });
    fireEvent.keyDown(draft, { key: 'Enter' });
    fireEvent.blur(draft);
    expect(actions.quickCreateTodo).toHaveBeenCalledTimes(1);
    expect(actions.quickCreateTodo).toHaveBeenCalledWith({ taskListId: 'L', name: '买菜', groupId: 'gB', dueDate: null });
    fireEvent.click(within(groupB).getByRole('button', { name: '添加待办' }));
    const again = within(groupB).getByPlaceholderText('无标题');
    fireEvent.change(again, { target: { value: '不要' } });
    fireEvent.keyDown(again, { key: 'Escape' });
    expect(within(groupB).queryByPlaceholderText('无标题')).toBeNull();
    expect(actions.quickCreateTodo).toHaveBeenCalledTimes(1);
  });
});

describe('list view: completion animation', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => vi.useRealTimers());

  const box = (id: string) => within(document.querySelector(`[data-todo-id="${id}"]`) as HTMLElement).getByRole('checkbox');
  const tick = (id: string) => {
    fireEvent.pointerDown(box(id), { button: 0 });
    fireEvent.click(box(id));
  };

  test('ticking shows the row completing and toggles after 720 ms; a second tick meanwhile does nothing', async () => {
    const actions = fakeActions();
    render(<Host actions={actions} todos={[todo('a')]} />);
    tick('a');
    const row = document.querySelector('[data-todo-id="a"]') as HTMLElement;
    expect(row.dataset.completing).toBe('true');
    expect((box('a') as HTMLInputElement).checked).toBe(true);
    act(() => vi.advanceTimersByTime(719));
    expect(actions.toggleTodo).not.toHaveBeenCalled();
    await act(async () => vi.advanceTimersByTime(1));
    expect(actions.toggleTodo).toHaveBeenCalledWith('a');
    expect(actions.toggleTodo).toHaveBeenCalledTimes(1);
  });

  test.each([
    ['a right-button press', (row: HTMLElement) => fireEvent.pointerDown(row, { button: 2 })],
    ['a Control press', (row: HTMLElement) => fireEvent.pointerDown(row, { button: 0, ctrlKey: true })],
    ['a context menu', (row: HTMLElement) => fireEvent.contextMenu(row)],
  ])('%s within 720 ms leaves the todo open', (_name, cancel) => {
    const actions = fakeActions();
    render(<Host actions={actions} todos={[todo('a')]} />);
    tick('a');
    const row = document.querySelector('[data-todo-id="a"]') as HTMLElement;
    cancel(row);
    act(() => vi.advanceTimersByTime(2000));
    expect(actions.toggleTodo).not.toHaveBeenCalled();
    expect(row.dataset.completing).toBeUndefined();
  });

  test('unticking a completed todo toggles at once', () => {
    const actions = fakeActions();
    render(<Host actions={actions} todos={[todo('d', { is_completed: true, completed_at: 5 })]} />);
    tick('d');
    expect(actions.toggleTodo).toHaveBeenCalledWith('d');
  });
});

describe('list view: drag and drop', () => {
  function transfer(text = '') {
    const data = new Map<string, string>([['text/plain', text]]);
    return { setData: (k: string, v: string) => void data.set(k, v), getData: (k: string) => data.get(k) ?? '', effectAllowed: 'all', dropEffect: 'move' };
  }
  const rowEl = (id: string) => document.querySelector(`[data-todo-id="${id}"]`) as HTMLElement;
  const at = (el: HTMLElement, top: number, height: number) => {
    el.getBoundingClientRect = () => ({ top, height, bottom: top + height, left: 0, right: 100, width: 100, x: 0, y: top, toJSON: () => ({}) });
  };
  const todos = [todo('u1'), todo('a1', { group_id: 'gA', sort_order: 0 }), todo('a2', { group_id: 'gA', sort_order: 1 }), todo('done', { group_id: 'gA', is_completed: true })];

  test.each([
    ['upper half: before the row', 105, ['u1', 'a1', 'a2']],
    ['lower half: after the row', 115, ['a1', 'u1', 'a2']],
  ])('dragging a todo from 未分组 onto a row of group A, %s', (_name, clientY, order) => {
    const actions = fakeActions();
    render(<Host actions={actions} todos={todos} />);
    const dt = transfer();
    fireEvent.dragStart(rowEl('u1'), { dataTransfer: dt });
    expect(dt.getData('text/plain')).toBe('todo:u1');
    at(rowEl('a1'), 100, 20);
    // jsdom has no DragEvent: the pointer's height is set on the event by hand.
    const over = createEvent.dragOver(rowEl('a1'), { dataTransfer: dt });
    Object.defineProperty(over, 'clientY', { value: clientY });
    fireEvent(rowEl('a1'), over);
    expect(rowEl('a1').dataset.drop).toBe(clientY < 110 ? 'before' : 'after');
    fireEvent.drop(rowEl('a1'), { dataTransfer: dt });
    expect(actions.reorderTodos).toHaveBeenCalledWith({ taskListId: 'L', groupId: 'gA', todoIds: order });
  });

  test('a drop on a section puts the todo at its end; ungrouped is null; onto itself nothing', () => {
    const actions = fakeActions();
    render(<Host actions={actions} todos={todos} />);
    fireEvent.drop(document.querySelector('section[data-section="gA"]')!, { dataTransfer: transfer('todo:u1') });
    expect(actions.reorderTodos).toHaveBeenLastCalledWith({ taskListId: 'L', groupId: 'gA', todoIds: ['a1', 'a2', 'u1'] });
    fireEvent.drop(document.querySelector('section[data-section="__ungrouped__"]')!, { dataTransfer: transfer('todo:a2') });
    expect(actions.reorderTodos).toHaveBeenLastCalledWith({ taskListId: 'L', groupId: null, todoIds: ['u1', 'a2'] });
    actions.reorderTodos.mockClear();
    fireEvent.drop(rowEl('a1'), { dataTransfer: transfer('todo:a1') });
    expect(actions.reorderTodos).not.toHaveBeenCalled();
  });

  test('finished rows neither drag nor take drops; foreign text is ignored', () => {
    const actions = fakeActions();
    render(<Host actions={actions} todos={todos} />);
    expect(rowEl('done').getAttribute('draggable')).not.toBe('true');
    fireEvent.drop(rowEl('done'), { dataTransfer: transfer('todo:u1') });
    fireEvent.drop(document.querySelector('section[data-section="gA"]')!, { dataTransfer: transfer('todo:done') });
    fireEvent.drop(document.querySelector('section[data-section="gA"]')!, { dataTransfer: transfer('some words from an editor') });
    expect(actions.reorderTodos).not.toHaveBeenCalled();
  });

  test('dropping group B on group A moves it to A\'s position', () => {
    const actions = fakeActions();
    render(<Host actions={actions} todos={todos} />);
    const header = document.querySelector('section[data-section="gB"] [draggable="true"]') as HTMLElement;
    const dt = transfer();
    fireEvent.dragStart(header, { dataTransfer: dt });
    expect(dt.getData('text/plain')).toBe('group:gB');
    fireEvent.drop(document.querySelector('section[data-section="gA"]')!, { dataTransfer: dt });
    expect(actions.reorderTodoGroups).toHaveBeenCalledWith('L', ['gB', 'gA']);
  });
});
