import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { installAntdJsdomStubs } from '../antd_jsdom';
import { openLayerCount } from '../layers';
import { askConfirm, ConfirmDialogHost } from './ConfirmDialog';
import { DateField, DateTimeField, TimeField } from './DateTimeFields';
import { Sheet } from './Sheet';

// What the code and the date pickers take for today from the wall clock: held half a second before midnight.
beforeEach(() => void vi.useFakeTimers({ toFake: ['Date'], now: new Date(2026, 11, 17, 23, 59, 59, 500) }));
afterEach(() => void vi.useRealTimers());

beforeAll(installAntdJsdomStubs);
afterEach(cleanup);

const field = (name: string) => screen.getByRole('textbox', { name }) as HTMLInputElement;

function typeInto(input: HTMLInputElement, text: string) {
  fireEvent.mouseDown(input);
  fireEvent.focus(input);
  fireEvent.change(input, { target: { value: text } });
  fireEvent.keyDown(input, { key: 'Enter' });
}

describe('the date and time fields', () => {
  it.each([
    ['date', <DateField key="d" aria-label="日期" value="2026-12-17" onChange={() => {}} />, '日期', '2026-12-17'],
    ['time', <TimeField key="t" aria-label="时间" value="16:00" onChange={() => {}} />, '时间', '16:00'],
    ['date and time', <DateTimeField key="dt" aria-label="开始" value="2026-12-17T16:05" onChange={() => {}} />, '开始', '2026-12-17 16:05'],
  ])('shows a %s the zh-CN 24-hour way, whatever the system locale', (_kind, element, name, shown) => {
    render(element);
    expect(field(name).value).toBe(shown);
    expect(field(name).type).toBe('text');
  });

  it.each([
    ['date', (onChange: (v: string) => void) => <DateField aria-label="f" value="" onChange={onChange} />, '2026-12-20', '2026-12-20'],
    ['time', (onChange: (v: string) => void) => <TimeField aria-label="f" value="" onChange={onChange} />, '21:45', '21:45'],
    ['date and time', (onChange: (v: string) => void) => <DateTimeField aria-label="f" value="" onChange={onChange} />, '2026-12-20 07:30', '2026-12-20T07:30'],
  ])('hands a typed %s over in the value form of the old inputs', async (_kind, make, typed, value) => {
    const onChange = vi.fn();
    render(make(onChange));
    typeInto(field('f'), typed);
    await waitFor(() => expect(onChange).toHaveBeenCalledWith(value));
  });

  it('offers no day before the earliest', () => {
    render(<DateField aria-label="结束日期" value="2026-12-17" min="2026-12-16" onChange={() => {}} />);
    fireEvent.mouseDown(field('结束日期'));
    fireEvent.click(field('结束日期'));
    const cell = (day: string) => document.querySelector(`td[title="${day}"]`) as HTMLElement;
    expect(cell('2026-12-15').className).toContain('disabled');
    expect(cell('2026-12-16').className).not.toContain('disabled');
  });

  it('an open picker inside a sheet takes the first Escape, the sheet the second', async () => {
    const close = vi.fn();
    function Host() {
      const [day, setDay] = useState('2026-12-17');
      return (
        <Sheet title="补录" onClose={close}>
          <DateField aria-label="日期" value={day} onChange={setDay} />
        </Sheet>
      );
    }
    render(<Host />);
    fireEvent.mouseDown(field('日期'));
    fireEvent.click(field('日期'));
    await waitFor(() => expect(openLayerCount()).toBe(2));
    fireEvent.keyDown(field('日期'), { key: 'Escape' });
    expect(close).not.toHaveBeenCalled();
    expect(openLayerCount()).toBe(1);
    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(close).toHaveBeenCalledTimes(1);
  });
});

describe('the app\'s own confirmation', () => {
  it('answers with the button pressed, in Chinese, and no without a host', async () => {
    await expect(askConfirm('确认使用新邮箱登录？')).resolves.toBe(false);
    render(<ConfirmDialogHost />);
    let answer: Promise<boolean> = Promise.resolve(false);
    act(() => {
      answer = askConfirm('确认使用新邮箱登录？');
    });
    const dialog = await screen.findByRole('dialog');
    expect(dialog.textContent).toContain('确认使用新邮箱登录？');
    fireEvent.click(screen.getByRole('button', { name: '确定' }));
    await expect(answer).resolves.toBe(true);
    act(() => {
      answer = askConfirm('确定删除该待办？', { okText: '删除', danger: true });
    });
    fireEvent.click(await screen.findByRole('button', { name: '取消' }));
    await expect(answer).resolves.toBe(false);
  });
});
