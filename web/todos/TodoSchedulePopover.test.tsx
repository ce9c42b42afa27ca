import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeAll, beforeEach, describe, expect, test, vi } from 'vitest';
import { installAntdJsdomStubs } from '../ui';
import { useState } from 'react';
import { todoDateTimestamp } from './todo_days';
import type { Todo } from './todo_model';
import type { ScheduleTab } from './todo_detail';
import { TodoSchedulePopover } from './TodoSchedulePopover';

// What the code and the date pickers take for today from the wall clock: held half a second before midnight.
beforeEach(() => void vi.useFakeTimers({ toFake: ['Date'], now: new Date(2026, 11, 17, 23, 59, 59, 500) }));
afterEach(() => void vi.useRealTimers());

beforeAll(installAntdJsdomStubs);
afterEach(cleanup);

/** Types into a date or time field as a user does. */
async function retype(field: HTMLElement, text: string) {
  await userEvent.clear(field);
  await userEvent.type(field, `${text}{Enter}`, { delay: null });
}

const day = (key: string) => todoDateTimestamp(key) as number;
const NOW = new Date(2026, 11, 17, 10, 0).getTime();
const now = () => NOW;

function Editor({ todo, onUpdate, onClose = () => {}, tab = 'date' }: { todo: Todo; onUpdate: (t: Todo) => void; onClose?: () => void; tab?: ScheduleTab }) {
  const [active, setActive] = useState<ScheduleTab>(tab);
  return <TodoSchedulePopover todo={todo} activeTab={active} onTabChange={setActive} onUpdateTodo={onUpdate} onClose={onClose} now={now} />;
}

const editor = () => screen.getByRole('dialog', { name: '待办时间安排' });
const button = (name: string | RegExp) => fireEvent.click(within(editor()).getByRole('button', { name }));
const dayCell = (key: string) => fireEvent.click(within(editor()).getByRole('gridcell', { name: key }));

describe('the date tab', () => {
  test('shows the month of the start day; "完成" writes the draft only then', () => {
    const onUpdate = vi.fn();
    const onClose = vi.fn();
    render(<Editor todo={{ id: 't', name: '周报', due_date: day('2027-01-08') }} onUpdate={onUpdate} onClose={onClose} />);
    expect(within(editor()).getByRole('heading', { name: '2027年 1月' })).toBeTruthy();
    const cells = within(editor()).getAllByRole('gridcell');
    expect(cells).toHaveLength(42);
    expect(cells[0].getAttribute('aria-label')).toBe('2026-12-28');
    expect(within(editor()).getAllByRole('columnheader').map((c) => c.textContent).join('')).toBe('一二三四五六日');
    button('下个月');
    expect(within(editor()).getByRole('heading', { name: '2027年 2月' })).toBeTruthy();
    dayCell('2027-02-03');
    // The start day changed: the calendar stays on (returns to) its month.
    expect(within(editor()).getByRole('heading', { name: '2027年 2月' })).toBeTruthy();
    expect(onUpdate).not.toHaveBeenCalled();
    button('完成');
    expect(onUpdate).toHaveBeenCalledWith(expect.objectContaining({ id: 't', name: '周报', due_date: day('2027-02-03'), date_type: 'CUSTOM' }));
    expect(onClose).toHaveBeenCalled();
  });

  test('without a start day it shows the current month', () => {
    render(<Editor todo={{ id: 't' }} onUpdate={() => {}} />);
    expect(within(editor()).getByRole('heading', { name: '2026年 12月' })).toBeTruthy();
    expect(within(editor()).getByRole('gridcell', { name: '2026-12-17' }).dataset.today).toBe('true');
  });

  test('"完成" refuses an empty time span and jumps to the time tab', async () => {
    const onUpdate = vi.fn();
    render(<Editor todo={{ id: 't', due_date: day('2026-12-18'), due_time: '09:00', end_time: '09:00', end_date: day('2026-12-18') }} onUpdate={onUpdate} />);
    button('完成');
    expect(onUpdate).not.toHaveBeenCalled();
    expect(within(editor()).getByRole('heading', { name: '时间' })).toBeTruthy();
    button('保存');
    expect(within(editor()).getByRole('alert').textContent).toBe('结束时间需要晚于开始时间');
    await retype(within(editor()).getByLabelText('结束时间'), '10:00');
    button('保存');
    expect(within(editor()).getByText('09:00 – 10:00')).toBeTruthy();
    button('完成');
    expect(onUpdate).toHaveBeenCalledWith(expect.objectContaining({ due_time: '09:00', end_time: '10:00' }));
  });

  test('"清除" writes a todo without schedule at once', () => {
    const onUpdate = vi.fn();
    render(<Editor todo={{ id: 't', due_date: day('2026-12-18'), due_time: '09:00', repeat_type: 'DAILY', repeat_end_count: 3, reminders: 'ON_TIME' }} onUpdate={onUpdate} />);
    button('清除');
    expect(onUpdate).toHaveBeenCalledWith(expect.objectContaining({ due_date: null, due_time: null, date_type: 'NO_DATE', repeat_type: 'NONE', repeat_end_count: null, reminders: '' }));
  });

  test('switching a repeating day to 跨天 drops the repeat and spans two days; the range fields take clicks', () => {
    const onUpdate = vi.fn();
    render(<Editor todo={{ id: 't', due_date: day('2026-12-18'), due_time: '09:00', repeat_type: 'DAILY', repeat_end_count: 3, execution_model_version: 2 }} onUpdate={onUpdate} />);
    fireEvent.click(within(within(editor()).getByRole('tablist', { name: '待办日期模式' })).getByRole('tab', { name: '跨天' }));
    expect(within(editor()).getByRole('button', { name: /开始\s*12月18日/ }).getAttribute('aria-pressed')).toBe('true');
    expect(within(editor()).getByRole('button', { name: /结束\s*12月19日/ })).toBeTruthy();
    expect(within(editor()).getByText('仅日期 · 跨2天')).toBeTruthy();
    expect(within(editor()).queryByText('结束重复')).toBeNull();
    // Start after the end moves the end along; then the end field is active.
    dayCell('2026-12-22');
    expect(within(editor()).getByRole('button', { name: /结束\s*12月22日/ }).getAttribute('aria-pressed')).toBe('true');
    dayCell('2026-12-20'); // an end before the start becomes the start
    expect(within(editor()).getByRole('button', { name: /结束\s*12月22日/ })).toBeTruthy();
    dayCell('2026-12-25');
    expect(within(editor()).getAllByRole('gridcell').filter((c) => c.dataset.between === 'true').map((c) => c.getAttribute('aria-label'))).toEqual([
      '2026-12-23', '2026-12-24',
    ]);
    button('完成');
    expect(onUpdate).toHaveBeenCalledWith(expect.objectContaining({
      schedule_mode: 'RANGE', is_all_day: true, due_time: null, due_date: day('2026-12-22'), end_date: day('2026-12-25'),
      repeat_type: 'NONE', repeat_days: null, repeat_end_count: null,
    }));
  });
});

describe('the time tab', () => {
  test('a span in 仅日期 mode takes 1 to 9999 days', () => {
    const onUpdate = vi.fn();
    render(<Editor todo={{ id: 't', schedule_mode: 'RANGE', is_all_day: true, due_date: day('2026-12-18'), end_date: day('2026-12-19') }} onUpdate={onUpdate} />);
    button(/时间\s*仅日期/);
    const field = within(editor()).getByLabelText('跨天天数');
    for (const bad of ['0', '10000', '1.5', '']) {
      fireEvent.change(field, { target: { value: bad } });
      button('保存');
      expect(within(editor()).getByRole('alert').textContent).toBe('请输入 1 至 9999 天');
    }
    fireEvent.change(field, { target: { value: '5' } });
    button('保存');
    expect(within(editor()).getByText('仅日期 · 跨5天')).toBeTruthy();
    button('完成');
    expect(onUpdate).toHaveBeenCalledWith(expect.objectContaining({ end_date: day('2026-12-22') }));
  });

  test('a day in 时间点 mode has one field and "清除时间"', () => {
    render(<Editor todo={{ id: 't', due_date: day('2026-12-18'), due_time: '08:30', reminders: 'ON_TIME' }} onUpdate={() => {}} />);
    button(/时间\s*08:30/);
    expect(within(editor()).getByLabelText('时间')).toBeTruthy();
    expect(within(editor()).queryByLabelText('结束时间')).toBeNull();
    fireEvent.click(within(within(editor()).getByRole('tablist', { name: '待办时间模式' })).getByRole('tab', { name: '时间段' }));
    expect(within(editor()).getByLabelText('结束时间')).toBeTruthy();
    button('清除时间');
    expect(within(editor()).getByText('未设置')).toBeTruthy();
    expect(within(editor()).queryByText('提醒')).toBeNull();
  });
});

describe('the repeat, end and reminder tabs', () => {
  test('without a start day only NONE can be chosen', () => {
    render(<Editor todo={{ id: 't' }} onUpdate={() => {}} tab="repeat" />);
    expect(within(editor()).getByText('请先选择日期，再设置重复规则')).toBeTruthy();
    const options = within(editor()).getAllByRole('option');
    expect(options.map((o) => (o as HTMLButtonElement).disabled)).toEqual([false, true, true, true, true, true, true, true]);
    expect(within(options[1]).getByText('每天自动生成')).toBeTruthy();
  });

  test('DAILY returns to the date tab; CUSTOM asks for an interval and the holiday shift', () => {
    const onUpdate = vi.fn();
    render(<Editor todo={{ id: 't', due_date: day('2026-12-18'), extra_info: '{"todoSchedulePreferences":{"skipLegalHolidays":false},"note":"skipLegalHolidays\\":true"}' }} onUpdate={onUpdate} />);
    button(/重复\s*不重复/);
    fireEvent.click(within(editor()).getByRole('option', { name: /每天/ }));
    expect(within(editor()).getByText('每天')).toBeTruthy();
    expect(within(editor()).getByText('永不结束')).toBeTruthy();
    button(/重复\s*每天/);
    fireEvent.click(within(editor()).getByRole('option', { name: /自定义/ }));
    const box = within(editor()).getByRole('checkbox') as HTMLInputElement;
    // A text that merely mentions the flag does not tick the box.
    expect(box.checked).toBe(false);
    fireEvent.click(box);
    const interval = within(editor()).getByLabelText('重复间隔');
    fireEvent.change(interval, { target: { value: '0' } });
    fireEvent.blur(interval);
    expect((interval as HTMLInputElement).value).toBe('1');
    fireEvent.change(interval, { target: { value: '3' } });
    fireEvent.blur(interval);
    button('完成');
    button('完成');
    const saved = onUpdate.mock.calls[0][0] as Todo;
    expect(saved).toMatchObject({ repeat_type: 'CUSTOM', repeat_days: 3, execution_model_version: 2, repeat_series_id: 't' });
    expect(JSON.parse(String(saved.extra_info)).todoSchedulePreferences).toEqual({ skipLegalHolidays: true, repeatSemanticsVersion: 2 });
  });

  test('a non-overlapping span cannot repeat sooner than it ends', () => {
    render(<Editor todo={{ id: 't', schedule_mode: 'RANGE', is_all_day: true, due_date: day('2026-12-18'), end_date: day('2026-12-20') }} onUpdate={() => {}} tab="repeat" />);
    expect(within(editor()).getAllByRole('option').map((o) => o.querySelector('strong')?.textContent)).toEqual(['不重复', '顺延重复', '自定义重复']);
    fireEvent.click(within(editor()).getByRole('option', { name: /顺延重复/ }));
    const interval = within(editor()).getByLabelText('重复间隔') as HTMLInputElement;
    expect(interval.value).toBe('3');
    fireEvent.change(interval, { target: { value: '1' } });
    fireEvent.blur(interval);
    expect(interval.value).toBe('3');
    fireEvent.change(within(editor()).getByLabelText('间隔单位'), { target: { value: 'WEEK' } });
    fireEvent.change(interval, { target: { value: '1' } });
    fireEvent.blur(interval);
    expect(interval.value).toBe('1');
    expect(within(editor()).queryByRole('checkbox')).toBeNull();
  });

  test('the end tab: by date from the start day, by count from 10, limits, clear', async () => {
    const onUpdate = vi.fn();
    render(<Editor todo={{ id: 't', due_date: day('2026-12-18'), repeat_type: 'DAILY' }} onUpdate={onUpdate} tab="repeatEnd" />);
    fireEvent.click(within(editor()).getByRole('radio', { name: '按日期' }));
    const date = within(editor()).getByLabelText('结束日期') as HTMLInputElement;
    expect(date.value).toBe('2026-12-18');
    await retype(date, '2026-12-01');
    expect(date.value).toBe('2026-12-18');
    await userEvent.click(date);
    expect(document.querySelector('td[title="2026-12-17"]')?.className).toContain('disabled');
    await retype(date, '2026-12-25');
    expect(date.value).toBe('2026-12-25');
    fireEvent.click(within(editor()).getByRole('radio', { name: '按次数' }));
    const count = within(editor()).getByLabelText('重复次数（含首次）') as HTMLInputElement;
    expect(count.value).toBe('10');
    fireEvent.change(count, { target: { value: '0' } });
    expect(count.value).toBe('1');
    fireEvent.change(count, { target: { value: '4' } });
    button('完成');
    expect(within(editor()).getByText('4次后结束')).toBeTruthy();
    button(/结束重复/);
    button('清除');
    button('完成');
    button('完成');
    expect(onUpdate).toHaveBeenCalledWith(expect.objectContaining({ repeat_end_count: null, repeat_end_date: null }));
  });

  test('the reminder tab toggles with a tick and keeps the list sorted', () => {
    const onUpdate = vi.fn();
    render(<Editor todo={{ id: 't', due_date: day('2026-12-18'), due_time: '09:00' }} onUpdate={onUpdate} />);
    button(/提醒\s*不提醒/);
    expect(within(editor()).getAllByRole('button').filter((b) => b.hasAttribute('aria-pressed'))).toHaveLength(8);
    expect(within(editor()).getByText('设置后将在到期前或到期时收到提醒。')).toBeTruthy();
    button('提前1天');
    button('准时');
    expect(within(editor()).getByRole('button', { name: '准时' }).getAttribute('aria-pressed')).toBe('true');
    button('完成');
    expect(within(editor()).getByText('准时、提前1天')).toBeTruthy();
    button('完成');
    expect(onUpdate).toHaveBeenCalledWith(expect.objectContaining({ reminders: 'ON_TIME,ONE_DAY' }));
  });
});

test('a press outside and Escape close the editor without writing', () => {
  const onUpdate = vi.fn();
  const onClose = vi.fn();
  render(
    <>
      <button type="button">外面</button>
      <Editor todo={{ id: 't', due_date: day('2026-12-18') }} onUpdate={onUpdate} onClose={onClose} />
    </>,
  );
  fireEvent.mouseDown(within(editor()).getByRole('gridcell', { name: '2026-12-19' }));
  expect(onClose).not.toHaveBeenCalled();
  fireEvent.mouseDown(screen.getByRole('button', { name: '外面' }));
  expect(onClose).toHaveBeenCalledTimes(1);
  const outer = vi.fn();
  window.addEventListener('keydown', outer);
  fireEvent.keyDown(editor(), { key: 'Escape' });
  window.removeEventListener('keydown', outer);
  expect(onClose).toHaveBeenCalledTimes(2);
  expect(outer).not.toHaveBeenCalled();
  expect(onUpdate).not.toHaveBeenCalled();
});
