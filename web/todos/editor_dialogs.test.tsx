import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { ConfirmDialogHost, installAntdJsdomStubs } from '../ui';
import { initialTaskListEditorState, TaskListModal, taskListTypeOptions } from './TaskListModal';
import { TodoCreateModal } from './TodoCreateModal';
import { todoCreateDefaults, todoCreateDraft, todoScheduleButtonTexts, type TodoCreateDefaults } from './todo_create';
import type { Todo } from './todo_model';

beforeAll(installAntdJsdomStubs);
afterEach(cleanup);

// 2026-12-17, a Thursday, 09:30 local time.
const NOW = new Date(2026, 11, 17, 9, 30).getTime();
const day = (d: number, m = 12) => new Date(2026, m - 1, d).getTime();
// The component library names every dialog by one id under test, so a dialog is found by its title text.
const question = async () => (await screen.findByText('放弃未保存的修改？')).closest('[role="dialog"]') as HTMLElement;
const fields = (form: FormData) => Object.fromEntries([...form.entries()].map(([k, v]) => [k, String(v)]));

describe('the close guard of an editor', () => {
  const open = () => {
    const onClose = vi.fn();
    render(
      <>
        <TaskListModal list={null} initial={initialTaskListEditorState(null, 'TODO', { work: false, life: false })} onClose={onClose} onSave={() => {}} />
        <ConfirmDialogHost />
      </>,
    );
    return onClose;
  };
  const escape = () => fireEvent.keyDown(window, { key: 'Escape' });

  it('closes at once while nothing changed', () => {
    const onClose = open();
    escape();
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(screen.queryByText('放弃未保存的修改？')).toBeNull();
  });

  it('with a change, Escape asks; "继续编辑" keeps what was typed', async () => {
    const onClose = open();
    fireEvent.change(screen.getByLabelText('清单名称'), { target: { value: '周计划' } });
    escape();
    fireEvent.click(within(await question()).getByRole('button', { name: '继续编辑' }));
    expect((screen.getByLabelText('清单名称') as HTMLInputElement).value).toBe('周计划');
    expect(onClose).not.toHaveBeenCalled();
  });

  it('with a change, the close button asks; "放弃修改" closes', async () => {
    const onClose = open();
    fireEvent.change(screen.getByLabelText('清单名称'), { target: { value: '周计划' } });
    fireEvent.click(screen.getAllByRole('button', { name: '关闭' })[0]);
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.click(within(await question()).getByRole('button', { name: '放弃修改' }));
    await waitFor(() => expect(onClose).toHaveBeenCalledTimes(1));
  });

  it('while changes are held, leaving the page asks the browser to confirm', () => {
    open();
    const leave = () => {
      const event = new Event('beforeunload', { cancelable: true });
      window.dispatchEvent(event);
      return event.defaultPrevented;
    };
    expect(leave()).toBe(false);
    fireEvent.change(screen.getByLabelText('清单名称'), { target: { value: '周计划' } });
    expect(leave()).toBe(true);
  });
});

describe('the task-list editor', () => {
  it('offers the three kinds as cards with picture, title, subtitle, description and tags', () => {
    render(<TaskListModal list={null} initial={initialTaskListEditorState(null, null, { work: true, life: false })} onClose={() => {}} onSave={() => {}} />);
    const cards = screen.getAllByRole('radio');
    expect(cards.map((c) => [c.getAttribute('aria-checked'), c.querySelector('img')?.getAttribute('src'), c.textContent])).toEqual([
      ['true', '/icons/list-icon-general.svg', '普通清单人人必备可以添加事件，支持专注、记录和统计。事件专注'],
      ['false', '/icons/list-icon-todo-quadrant.svg', '待办清单工作党必备只可添加待办，支持列表和四象限模式。待办'],
      ['false', '/icons/list-icon-goal.svg', '目标清单OKR 式目标与计划设定目标，拆解计划组与计划，支持记录与进度追踪。目标计划记录'],
    ]);
    expect(taskListTypeOptions.map((o) => o.value)).toEqual(['NORMAL', 'TODO', 'GOAL']);
  });

  it('a new list from the todo area starts as a todo list with its icon, kept when the kind changes; the form carries both', () => {
    const onSave = vi.fn();
    render(<TaskListModal list={null} initial={initialTaskListEditorState(null, 'todo', { work: true, life: false })} onClose={() => {}} onSave={onSave} />);
    const name = screen.getByLabelText('清单名称') as HTMLInputElement;
    expect(name.placeholder).toBe('如：生活待办');
    fireEvent.click(screen.getByRole('radio', { name: /目标清单/ }));
    expect(name.placeholder).toBe('如：2026 年度目标');
    fireEvent.click(screen.getByRole('radio', { name: /普通清单/ }));
    expect(name.placeholder).toBe('如：好好工作');
    fireEvent.change(name, { target: { value: ' 家务 ' } });
    fireEvent.click(screen.getByRole('button', { name: '保存清单' }));
    expect(fields(onSave.mock.calls[0][0])).toEqual({ icon: 'mdi:clipboard-check-outline', type: 'NORMAL', name: ' 家务 ', display_work: 'on' });
  });

  it('an existing list keeps its kind and icon and names itself', () => {
    const onSave = vi.fn();
    const list = { id: 'L1', name: '读书', type: 'GOAL', icon: ' ' };
    render(<TaskListModal list={list} initial={initialTaskListEditorState(list, 'TODO', { work: false, life: true })} onClose={() => {}} onSave={onSave} />);
    expect(screen.queryByRole('radiogroup')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: '保存清单' }));
    expect(fields(onSave.mock.calls[0][0])).toEqual({ task_list_id: 'L1', icon: 'mdi:target', type: 'GOAL', name: '读书', display_life: 'on' });
  });
});

describe('the todo creation dialog', () => {
  const lists = [
    { id: 'n', name: '普通', type: 'NORMAL' },
    { id: 'b', name: '乙', type: 'TODO', sort_order: 2 },
    { id: 'a', name: '甲', type: 'TODO', sort_order: 1 },
  ];

  it.each([
    ['the tasks page, a todo list selected', 'b', 'URGENT_IMPORTANT', 'tasks', { listId: 'b', quadrant: 'URGENT_IMPORTANT', dueDate: null }],
    ['the today page: due today', 'n', null, 'today', { listId: 'a', quadrant: 'NOT_URGENT_NOT_IMPORTANT', dueDate: '2026-12-17' }],
  ])('starts on %s', (_name, selected, quadrant, page, defaults) => {
    expect(todoCreateDefaults(lists, selected, quadrant, page, NOW)).toEqual(defaults);
  });

  it.each<[string, Partial<Todo>, Partial<ReturnType<typeof todoScheduleButtonTexts>>]>([
    ['nothing set', {}, { date: '未设置', time: '未设置', repeat: '不重复', reminder: '先设置时间', reminderEnabled: false }],
    ['a day with a time range', { due_date: day(18), due_time: '09:00', end_time: '10:30', is_all_day: false }, { date: '明天', time: '09:00 – 10:30', reminder: '不提醒', reminderEnabled: true }],
    ['a time and a reminder', { due_date: day(17), due_time: '09:00', is_all_day: false, reminders: '0,15' }, { time: '09:00', reminder: '准时、提前15分钟', reminderEnabled: true }],
    ['an all-day range of three days', { due_date: day(17), end_date: day(19), schedule_mode: 'RANGE', is_all_day: true }, { time: '仅日期 · 跨3天', reminderEnabled: false }],
    ['a daily repeat', { due_date: day(17), repeat_type: 'DAILY' }, { repeat: '每天' }],
  ])('button texts: %s', (_name, patch, texts) => {
    const draft = { ...todoCreateDraft('a', null, NOW), ...patch } as Todo;
    expect(todoScheduleButtonTexts(draft, NOW)).toMatchObject(texts);
  });

  const openDialog = (initial: TodoCreateDefaults = { listId: 'a', quadrant: 'URGENT_IMPORTANT', dueDate: null }) => {
    const onSave = vi.fn();
    const onClose = vi.fn();
    render(
      <TodoCreateModal
        taskLists={lists.filter((l) => l.type === 'TODO')}
        groups={[{ id: 'g1', name: '本周', task_list_id: 'a' }]}
        events={[{ id: 'e1', name: '跑步', icon: '🏃' }]}
        initial={initial}
        onClose={onClose}
        onSave={onSave}
        now={() => NOW}
      />,
    );
    return { onSave, onClose };
  };

  it.each([
    ['日期', '待办时间安排', '完成'],
    ['时间', '待办时间安排', '保存'],
    ['重复', '待办时间安排', '重复'],
  ])('the %s button opens the schedule editor on its tab, and Escape closes only the editor', async (label, editor, text) => {
    const { onClose } = openDialog({ listId: 'a', quadrant: 'URGENT_IMPORTANT', dueDate: '2026-12-17' });
    const button = screen.getByRole('button', { name: new RegExp(`^${label}：`) });
    fireEvent.click(button);
    const popover = screen.getByRole('dialog', { name: editor });
    expect(popover.textContent).toContain(text);
    expect((screen.getByRole('button', { name: '创建待办' }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.queryByRole('dialog', { name: editor })).toBeNull();
    expect(document.activeElement).toBe(button);
    expect(onClose).not.toHaveBeenCalled();
  });

  it('the reminder button waits for a time', () => {
    openDialog();
    expect((screen.getByRole('button', { name: '提醒：先设置时间' }) as HTMLButtonElement).disabled).toBe(true);
  });

  it('a day picked in the editor becomes the due date; the form carries list, quadrant, group and linked event', async () => {
    const user = userEvent.setup();
    const { onSave } = openDialog();
    expect(screen.getByText('可先创建，稍后安排时间')).toBeTruthy();
    await user.type(screen.getByLabelText('待办名称'), '周报');
    await user.click(screen.getByRole('button', { name: /^日期：/ }));
    const editor = screen.getByRole('dialog', { name: '待办时间安排' });
    await user.click(within(editor).getByRole('gridcell', { name: '2026-12-19' }));
    await user.click(within(editor).getByRole('button', { name: '完成' }));
    expect(screen.getByRole('button', { name: '日期：12月19日' })).toBeTruthy();
    expect(screen.getByText('Enter 创建待办')).toBeTruthy();
    await act(async () => {
      fireEvent.submit(screen.getByRole('button', { name: '创建待办' }).closest('form')!);
    });
    const [form, draft] = onSave.mock.calls[0];
    expect(fields(form)).toMatchObject({
      name: '周报', task_list_id: 'a', quadrant: 'URGENT_IMPORTANT', group_id: '', linked_event_id: '', linked_event_record_mode: '', description: '',
    });
    expect(draft.due_date).toBe(day(19));
  });
});
