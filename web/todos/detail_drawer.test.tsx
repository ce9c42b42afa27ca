// The detail pane in its drawer (board and quadrant views, narrow windows): what is typed is
// stored however the drawer closes, and what the pane opens lies above the drawer.
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeAll, beforeEach, describe, expect, test, vi } from 'vitest';
import { installAntdJsdomStubs, loadOfflineIconSet } from '../ui';
import type { FocusSession } from '../events';
import { ListHeaderSlotContext } from './ListHeader';
import { todoDateTimestamp } from './todo_days';
import type { Todo } from './todo_model';
import { TodoContent } from './TodoContent';
import { TodoDetailPane } from './TodoDetailPane';
import { fakeTodoActions } from './todo_view_fakes';

beforeAll(() => {
  installAntdJsdomStubs();
  loadOfflineIconSet();
});
beforeEach(() => vi.useFakeTimers({ now: new Date(2026, 11, 17, 10, 0) }));
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const NOW = new Date(2026, 11, 17, 10, 0).getTime();
const list = { id: 'L', name: '工作', type: 'TODO' };
const todo: Todo = { id: 't1', name: '写周报', task_list_id: 'L', status: 'active', is_completed: false, due_date: todoDateTimestamp('2026-12-17') };
const session: FocusSession = { id: 's1', entity_type: 'todo', entity_id: 't1', focus_item_id: 't1', start_time: NOW - 3_600_000, end_time: NOW - 1_800_000, duration: 1800, status: 'normal' };

interface PaneWriters {
  update: (todo: Todo) => Promise<string | null>;
  createSub: (parentId: string, name: string) => void;
}

function Page({ pane }: { pane: PaneWriters }) {
  const [slot, setSlot] = useState<HTMLElement | null>(null);
  return (
    <>
      <div ref={setSlot} />
      <ListHeaderSlotContext.Provider value={slot}>
        <TodoContent
          list={list}
          todos={[todo]}
          todoGroups={[]}
          todoFilters={[{ id: 'all', label: '全部' }]}
          focusItems={[]}
          todoFilterId="all"
          todoViewMode="board"
          actions={fakeTodoActions()}
          now={NOW}
          renderTodoDetail={({ todo: shown, subTodos, groups, taskList, linkedEvent }) => (
            <TodoDetailPane
              todo={shown}
              subTodos={subTodos}
              groups={groups}
              taskList={taskList}
              linkedEvent={linkedEvent}
              focusSessions={[session]}
              onToggleComplete={vi.fn()}
              onUpdateTodo={pane.update}
              onDeleteTodo={vi.fn()}
              onAbandonTodo={vi.fn()}
              onDuplicateTodo={vi.fn()}
              onStartFocus={vi.fn()}
              onCreateSubTodo={pane.createSub}
              onUpdateSubTodo={vi.fn()}
              onDeleteSubTodo={vi.fn()}
              onReorderSubTodos={vi.fn()}
              now={() => NOW}
            />
          )}
        />
      </ListHeaderSlotContext.Provider>
    </>
  );
}

function open() {
  const pane = { update: vi.fn(async (t: Todo): Promise<string | null> => t.id), createSub: vi.fn((_parentId: string, _name: string) => {}) };
  render(<Page pane={pane} />);
  const reopen = () => {
    fireEvent.click(screen.getByRole('button', { name: '查看待办：写周报' }));
    return screen.getByRole('dialog', { name: '待办详情' });
  };
  return { pane, reopen };
}

/** The stacking order a layer declares on its root; NaN when it declares none. */
const zOf = (element: Element | null) => Number.parseInt((element as HTMLElement | null)?.style.zIndex ?? '', 10);
const drawerZ = () => zOf(screen.getByTestId('detail-backdrop'));
const typeInto = (field: HTMLElement, text: string) => {
  act(() => field.focus());
  fireEvent.change(field, { target: { value: text } });
};
const escape = () => fireEvent.keyDown(document.activeElement ?? document.body, { key: 'Escape' });

describe('the drawer commits every field however it closes', () => {
  test.each([
    ['Escape', escape],
    ['a press on the backdrop', () => fireEvent.mouseDown(screen.getByTestId('detail-backdrop'))],
  ])('closed by %s', async (_how, close) => {
    const { pane, reopen } = open();
    typeInto(within(reopen()).getByRole('textbox', { name: '待办标题' }), '写月报');
    close();
    expect(screen.queryByRole('dialog', { name: '待办详情' })).toBeNull();
    expect(pane.update).toHaveBeenCalledWith(expect.objectContaining({ id: 't1', name: '写月报' }));

    typeInto(within(reopen()).getByRole('textbox', { name: '待办描述' }), '周五前发出');
    close();
    expect(pane.update).toHaveBeenLastCalledWith(expect.objectContaining({ note: '周五前发出', description: '周五前发出' }));

    typeInto(within(reopen()).getByRole('textbox', { name: '添加子待办' }), '汇总数据');
    close();
    expect(pane.createSub).toHaveBeenCalledWith('t1', '汇总数据');
    expect(pane.update).toHaveBeenCalledTimes(2);
  });

  test('a field left by blur is written once, not again when the drawer closes', () => {
    const { pane, reopen } = open();
    const title = within(reopen()).getByRole('textbox', { name: '待办标题' });
    typeInto(title, '写月报');
    fireEvent.blur(title);
    escape();
    expect(pane.update).toHaveBeenCalledTimes(1);
  });
});

describe('what the pane opens lies above the drawer', () => {
  test('the focus records open over the drawer and Escape closes the top one only', () => {
    const { reopen } = open();
    const drawer = reopen();
    fireEvent.click(within(drawer).getByRole('button', { name: '查看记录' }));
    const records = screen.getByRole('dialog', { name: '写周报的专注记录' });
    const recordsZ = zOf(records.parentElement);
    expect(drawerZ()).toBeGreaterThan(0);
    expect(recordsZ).toBeGreaterThan(drawerZ());

    fireEvent.click(within(within(records).getAllByRole('listitem')[0]).getByRole('button'));
    const detail = screen.getByRole('dialog', { name: '专注记录详情' });
    expect(zOf(detail.parentElement)).toBeGreaterThan(recordsZ);

    escape();
    expect(screen.queryByRole('dialog', { name: '专注记录详情' })).toBeNull();
    expect(screen.getByRole('dialog', { name: '写周报的专注记录' })).toBeTruthy();
    expect(screen.getByRole('dialog', { name: '待办详情' })).toBeTruthy();
    escape();
    expect(screen.queryByRole('dialog', { name: '写周报的专注记录' })).toBeNull();
    expect(screen.getByRole('dialog', { name: '待办详情' })).toBeTruthy();
    escape();
    expect(screen.queryByRole('dialog', { name: '待办详情' })).toBeNull();
  });

  test('an open menu of the pane takes the first Escape, the drawer the second', () => {
    const { reopen } = open();
    const drawer = reopen();
    fireEvent.click(within(drawer).getByRole('button', { name: '更多操作' }));
    expect(within(drawer).getByRole('menu', { name: '更多操作' })).toBeTruthy();
    escape();
    expect(within(drawer).queryByRole('menu')).toBeNull();
    expect(screen.getByRole('dialog', { name: '待办详情' })).toBeTruthy();
    escape();
    expect(screen.queryByRole('dialog', { name: '待办详情' })).toBeNull();
  });
});
