import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, test, vi } from 'vitest';
import { ListHeaderSlotContext } from './ListHeader';
import { todoDateTimestamp } from './todo_days';
import type { Todo, TodoGroup } from './todo_model';
import { TodoContent, type TodoContentProps } from './TodoContent';
import { fakeTodoActions } from './todo_view_fakes';

afterEach(cleanup);

const day = (key: string) => todoDateTimestamp(key) as number;
const NOW = day('2025-03-12') + 10 * 3_600_000;
const list = { id: 'L', name: '工作', type: 'TODO' };
const todo = (id: string, extra: Partial<Todo> = {}): Todo => ({ id, name: id, task_list_id: 'L', status: 'active', is_completed: false, ...extra });
const groups: TodoGroup[] = [{ id: 'g', task_list_id: 'L', name: '本周', status: 'active' }];

function Host(props: Partial<TodoContentProps> & { todos: Todo[] }) {
  const [slot, setSlot] = useState<HTMLElement | null>(null);
  return (
    <>
      <div ref={setSlot} data-testid="header-slot" />
      <ListHeaderSlotContext.Provider value={slot}>
        <TodoContent
          list={list}
          todoGroups={groups}
          todoFilters={[{ id: 'all', label: '全部' }]}
          focusItems={[{ id: 'ev', name: '跑步', status: 'deleted' }]}
          todoFilterId="all"
          todoViewMode="list"
          actions={fakeTodoActions()}
          renderTodoDetail={({ todo, subTodos, linkedEvent }) => (
            <div data-testid="detail">
              {todo.name}|{subTodos.map((s) => s.name).join(',')}|{String(linkedEvent?.name ?? '')}
            </div>
          )}
          now={NOW}
          {...props}
        />
      </ListHeaderSlotContext.Provider>
    </>
  );
}

describe('quadrant view', () => {
  test('columns with marks, date buckets and the completed section; empty columns say so', () => {
    const todos = [
      todo('late', { quadrant: 'URGENT_IMPORTANT', due_date: day('2025-03-01') }),
      todo('soon', { quadrant: '1', due_date: day('2025-03-19') }),
      todo('far', { quadrant: 'URGENT_IMPORTANT', due_date: day('2025-03-20') }),
      todo('free', { quadrant: 'URGENT_IMPORTANT' }),
      todo('done', { quadrant: 'URGENT_IMPORTANT', is_completed: true, completed_at: 5 }),
      todo('execution:h', { quadrant: 'URGENT_IMPORTANT', is_completed: true }),
    ];
    render(<Host todos={todos} todoViewMode="quadrant" />);
    const q1 = screen.getByRole('region', { name: '重要且紧急' });
    expect(within(q1).getByText('I')).toBeTruthy();
    const buckets = [...q1.querySelectorAll('[data-bucket]')].map((b) => [b.getAttribute('data-bucket'), [...b.querySelectorAll('[data-todo-id]')].map((r) => r.getAttribute('data-todo-id'))]);
    expect(buckets).toEqual([['overdue', ['late']], ['week', ['soon']], ['later', ['far']], ['none', ['free']], ['done', ['done']]]);
    expect(within(screen.getByRole('region', { name: '不重要不紧急' })).getByText('没有任务')).toBeTruthy();
  });

  test('新增 opens the create dialog preset to the quadrant; the menu collapses and expands every bucket', () => {
    const actions = fakeTodoActions();
    render(<Host todos={[todo('a', { quadrant: 'NOT_URGENT_IMPORTANT' }), todo('b', { quadrant: 'NOT_URGENT_IMPORTANT', due_date: day('2025-03-13') })]} todoViewMode="quadrant" actions={actions} />);
    fireEvent.click(screen.getByRole('button', { name: '新增重要不紧急待办' }));
    expect(actions.openTodoModal).toHaveBeenCalledWith('NOT_URGENT_IMPORTANT');
    const q2 = screen.getByRole('region', { name: '重要不紧急' });
    fireEvent.click(within(q2).getByRole('button', { name: '重要不紧急更多操作' }));
    fireEvent.click(screen.getByRole('menuitem', { name: '收起所有分组' }));
    expect(q2.querySelectorAll('[data-todo-id]').length).toBe(0);
    fireEvent.click(within(q2).getByRole('button', { name: '重要不紧急更多操作' }));
    fireEvent.click(screen.getByRole('menuitem', { name: '展开所有分组' }));
    expect(q2.querySelectorAll('[data-todo-id]').length).toBe(2);
  });
});

describe('board view', () => {
  test('header counts the open todos as the list view does; columns per group; a draft card quick-creates in its group without a day', () => {
    const actions = fakeTodoActions();
    const todos = [todo('a', { group_id: 'g', due_date: day('2025-03-12') }), todo('b', { is_completed: true, completed_at: 1 }), todo('x', { status: 'ABANDONED' })];
    render(<Host todos={todos} todoViewMode="board" actions={actions} />);
    expect(screen.getByTestId('header-slot').textContent).toContain('待办清单 · 1 项待办 · 1 项今天到期');
    const column = screen.getByRole('region', { name: '本周' });
    fireEvent.click(within(column).getByRole('button', { name: '添加待办' }));
    const input = within(column).getByPlaceholderText('无标题');
    fireEvent.change(input, { target: { value: ' 发邮件 ' } });
    fireEvent.keyDown(input, { key: 'Enter' });
    expect(actions.quickCreateTodo).toHaveBeenCalledWith({ taskListId: 'L', name: '发邮件', groupId: 'g', dueDate: null });
    const ungrouped = screen.getByRole('region', { name: '未分组' });
    expect(within(ungrouped).getByRole('button', { name: /已完成\s*2/ })).toBeTruthy();
  });

  test('an empty column says 暂无待办; hiding completed via the view menu empties the 已完成 section', () => {
    render(<Host todos={[todo('b', { is_completed: true, completed_at: 1 })]} todoViewMode="board" />);
    expect(within(screen.getByRole('region', { name: '本周' })).getByText('暂无待办')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: '待办视图与显示设置' }));
    fireEvent.click(screen.getByRole('menuitem', { name: '隐藏已完成' }));
    expect(within(screen.getByRole('region', { name: '未分组' })).getByText('暂无待办')).toBeTruthy();
  });
});

describe('content frame', () => {
  test('the view menu offers the three views and reports the choice', () => {
    const actions = fakeTodoActions();
    render(<Host todos={[]} actions={actions} />);
    fireEvent.click(screen.getByRole('button', { name: '待办视图与显示设置' }));
    expect(screen.getAllByRole('menuitemradio').map((b) => b.textContent)).toEqual(['列表视图', '看板视图', '四象限视图']);
    fireEvent.click(screen.getByRole('menuitemradio', { name: /看板视图/ }));
    expect(actions.setTodoViewMode).toHaveBeenCalledWith('board');
    expect(screen.queryByRole('menuitemradio')).toBeNull();
  });

  test('a narrow content opens the selection in a drawer with sub-todos and the linked event; Escape closes it', () => {
    const todos = [todo('p', { linked_event_id: 'ev' }), todo('s', { parent_id: 'p', name: '子' })];
    render(<Host todos={todos} />);
    fireEvent.click(screen.getByRole('button', { name: '查看待办：p' }));
    expect(within(screen.getByRole('dialog', { name: '待办详情' })).getByTestId('detail').textContent).toBe('p|子|跑步');
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(screen.queryByRole('dialog', { name: '待办详情' })).toBeNull();
  });

  test('the selection is cleared when its todo disappears', () => {
    const { rerender } = render(<Host todos={[todo('a')]} />);
    fireEvent.click(screen.getByRole('button', { name: '查看待办：a' }));
    expect(screen.getByTestId('detail')).toBeTruthy();
    rerender(<Host todos={[todo('b')]} />);
    expect(screen.queryByTestId('detail')).toBeNull();
    rerender(<Host todos={[todo('a')]} />);
    expect(screen.queryByTestId('detail')).toBeNull();
  });

  test.each([
    ['an open todo', todo('a'), ['开始专注', '放弃本次', '删除待办']],
    ['a completed todo', todo('a', { is_completed: true }), ['开始专注', '删除待办']],
    ['a history row', todo('execution:a', { name: 'a', is_completed: true }), ['删除待办']],
  ])('context menu of %s', (_name, row, labels) => {
    render(<Host todos={[row]} />);
    fireEvent.contextMenu(screen.getByRole('button', { name: '查看待办：a' }), { clientX: 40, clientY: 50 });
    expect([...document.querySelectorAll('[role="menu"] button, [role="menuitem"]')].map((b) => b.textContent?.trim()).filter(Boolean)).toEqual(labels);
  });

  test('删除待办 asks first, then deletes', async () => {
    const actions = fakeTodoActions();
    render(<Host todos={[todo('a', { name: '' })]} actions={actions} />);
    fireEvent.contextMenu(screen.getByRole('button', { name: '查看待办：无标题' }));
    fireEvent.click(screen.getByText('删除待办'));
    expect(await screen.findByText('确定删除待办「无标题」吗？')).toBeTruthy();
    expect(actions.deleteTodo).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole('button', { name: /删\s*除/ }));
    expect(actions.deleteTodo).toHaveBeenCalledWith(expect.objectContaining({ id: 'a' }));
  });

  test('放弃本次 abandons and 开始专注 starts focus on the todo', () => {
    const actions = fakeTodoActions();
    render(<Host todos={[todo('a')]} actions={actions} />);
    fireEvent.contextMenu(screen.getByRole('button', { name: '查看待办：a' }));
    fireEvent.click(screen.getByText('放弃本次'));
    expect(actions.abandonTodo).toHaveBeenCalledWith(expect.objectContaining({ id: 'a' }));
    fireEvent.contextMenu(screen.getByRole('button', { name: '查看待办：a' }));
    fireEvent.click(screen.getByText('开始专注'));
    expect(actions.startTodoFocus).toHaveBeenCalledWith(expect.objectContaining({ id: 'a' }));
    vi.clearAllMocks();
  });
});
