import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, test, vi } from 'vitest';
import { todoDateTimestamp } from './todo_days';
import type { Todo } from './todo_model';
import { TodoRepeatDateDialog } from './TodoRepeatDateDialog';
import { TodoSeriesEditDialog } from './TodoSeriesEditDialog';
import { TodoDialogController } from './todo_dialog_controller';
import { TodoDialogHost } from './TodoDialogHost';

afterEach(cleanup);

const day = (key: string) => todoDateTimestamp(key) as number;
const ACTION = day('2025-03-12') + 21 * 3_600_000;
const weekly: Todo = {
  id: 'w', name: '周报', repeat_type: 'WEEKLY', schedule_mode: 'DATE', due_date: day('2025-03-03'), due_time: '07:00',
  status: 'active', is_completed: false, execution_model_version: 2,
};
const click = (name: string) => fireEvent.click(screen.getByRole('button', { name: new RegExp(name.split('').join('\\s*')) }));

describe('the repeat-date dialog', () => {
  test('shows where each policy leads and answers with the choice', () => {
    const onSelect = vi.fn();
    render(<TodoRepeatDateDialog todo={weekly} actionAt={ACTION} onSelect={onSelect} />);
    expect(screen.getByText('下一期待办日期')).toBeTruthy();
    expect(screen.getByText('「周报」本次已逾期，请选择下一期的日期规则。')).toBeTruthy();
    expect(screen.getByText('从本次原定日期继续推算')).toBeTruthy();
    expect(screen.getByText('以今天为起点重新推算')).toBeTruthy();
    expect(screen.getByText('下一期：2025年3月10日 07:00')).toBeTruthy();
    expect(screen.getByText('下一期：2025年3月19日 07:00')).toBeTruthy();
    const [original, today] = screen.getAllByRole('radio') as HTMLInputElement[];
    expect([original.checked, today.checked]).toEqual([true, false]);
    expect((screen.getByRole('checkbox', { name: '此待办后续沿用所选规则，不再询问' }) as HTMLInputElement).checked).toBe(false);
    click('确认');
    expect(onSelect).toHaveBeenLastCalledWith({ policy: 'original', remember: false, actionAt: ACTION });
    fireEvent.click(today);
    fireEvent.click(screen.getByRole('checkbox'));
    click('确认');
    expect(onSelect).toHaveBeenLastCalledWith({ policy: 'today', remember: true, actionAt: ACTION });
    click('取消');
    expect(onSelect).toHaveBeenLastCalledWith(null);
  });

  test('says so when the series has no next occurrence', () => {
    render(<TodoRepeatDateDialog todo={{ ...weekly, repeat_end_count: 1 }} actionAt={ACTION} onSelect={() => {}} />);
    expect(screen.getAllByText('已到重复结束条件，不再生成下一期')).toHaveLength(2);
  });
});

describe('the series-edit dialog', () => {
  test('offers the three scopes, only this one first', () => {
    const onSelect = vi.fn();
    const occurrence = { ...weekly, due_date: day('2025-03-10') };
    render(<TodoSeriesEditDialog todo={occurrence} onSelect={onSelect} />);
    expect(screen.getByText('修改重复待办')).toBeTruthy();
    expect(screen.getByText('「周报」· 2025年3月10日 07:00，请选择修改范围。')).toBeTruthy();
    for (const text of ['只修改这一次，其他日期仍按原规则执行', '此前的排期不变，从本次开始使用新规则', '修改当前重复规则段，保留已完成和已放弃记录']) {
      expect(screen.getByText(text)).toBeTruthy();
    }
    const radios = screen.getAllByRole('radio') as HTMLInputElement[];
    expect(radios.map((r) => r.checked)).toEqual([true, false, false]);
    click('确认');
    expect(onSelect).toHaveBeenLastCalledWith('onlyThis');
    fireEvent.click(radios[2]);
    click('确认');
    expect(onSelect).toHaveBeenLastCalledWith('all');
  });
});

describe('the dialog controller', () => {
  test('answers at once when nothing needs asking', async () => {
    const controller = new TodoDialogController();
    const dueToday = { ...weekly, due_date: day('2025-03-12') };
    await expect(controller.chooseRepeatPolicy(dueToday, ACTION)).resolves.toEqual({ policy: 'original', remember: false, actionAt: ACTION });
    const remembered = { ...weekly, extra_info: '{"todoRepeatExecutionPreferences":{"nextDatePolicy":"today"}}' };
    await expect(controller.chooseRepeatPolicy(remembered, ACTION)).resolves.toEqual({ policy: 'today', remember: false, actionAt: ACTION });
    expect(controller.snapshot().repeatDate).toBeNull();
  });

  test('asks through the host, refuses a second question and closes on sign-out', async () => {
    const controller = new TodoDialogController();
    render(<TodoDialogHost controller={controller} />);
    let asked!: Promise<unknown>;
    act(() => {
      asked = controller.chooseRepeatPolicy(weekly, ACTION);
    });
    await expect(controller.chooseRepeatPolicy(weekly, ACTION)).resolves.toBeNull();
    // The dialogs load with the first question.
    expect(await screen.findByText('下一期待办日期')).toBeTruthy();
    act(() => click('确认'));
    await expect(asked).resolves.toEqual({ policy: 'original', remember: false, actionAt: ACTION });

    let scope!: Promise<unknown>;
    act(() => {
      scope = controller.chooseSeriesEditScope(weekly);
    });
    expect(screen.getByText('修改重复待办')).toBeTruthy();
    act(() => controller.closeAll());
    await expect(scope).resolves.toBeNull();
    expect(controller.snapshot()).toEqual({ repeatDate: null, seriesEdit: null });
  });
});
