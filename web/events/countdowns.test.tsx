import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { ConfirmDialogHost, installAntdJsdomStubs } from '../ui';
import { CountdownCard, CountdownDetail, CountdownEditModal } from './Countdowns';

// What the code and the date pickers take for today from the wall clock: held half a second before midnight.
beforeEach(() => void vi.useFakeTimers({ toFake: ['Date'], now: new Date(2026, 6, 10, 23, 59, 59, 500) }));

beforeAll(() => installAntdJsdomStubs());
afterEach(() => {
  cleanup();
  document.body.innerHTML = '';
  vi.useRealTimers();
});

const at = (y: number, m: number, d: number, h = 0, min = 0, s = 0) => new Date(y, m - 1, d, h, min, s).getTime();
const NOW = at(2026, 6, 10, 12);
const row = (fields: Record<string, unknown>) => ({ id: 'c1', title: '考试', status: 'active', ...fields });

describe('countdown card', () => {
  it.each([
    ['days ahead, the ceiling', { target_at: at(2026, 6, 13) }, '3天', ['3', '天'], '距离 2026/6/13 还有'],
    ['years and months are the compound layout', { target_at: at(2027, 8, 1) }, '1年1月', ['1', '年', '1', '月'], '距离 2027/8/1 还有'],
    ['past without a unit reads days', { target_at: at(2026, 6, 7, 12) }, '3天', ['3', '天'], '距离 2026/6/7 12:00 已经'],
    ['monthly on the 31st', { target_at: at(2026, 1, 31), repeat_type: 'monthly' }, '18天', ['18', '天'], '距离 每月28日 还有'],
  ])('%s', (_name, fields, text, runs, caption) => {
    const onContextMenu = vi.fn();
    render(<CountdownCard countdown={row(fields)} now={NOW} onContextMenu={onContextMenu} />);
    const card = screen.getByRole('button');
    expect(card.querySelector('span span')!.parentElement!.textContent).toBe(text);
    expect([...card.querySelectorAll('span span')].map((s) => s.textContent)).toEqual(runs);
    expect(card.querySelector('[data-compound]') !== null).toBe(runs.length > 2);
    expect(card.textContent).toContain(caption);
    fireEvent.contextMenu(card, { clientX: 5, clientY: 6 });
    expect(onContextMenu).toHaveBeenCalledWith(5, 6);
  });

  it('takes the theme colour for a stored colour that is not six hex digits', () => {
    render(<CountdownCard countdown={row({ target_at: at(2026, 7, 1), background_value: 'red' })} now={NOW} />);
    expect(screen.getByRole('button').style.getPropertyValue('--cd-accent')).toBe('var(--color-primary)');
  });
});

describe('countdown detail', () => {
  it('counts down live every second to a one-time target', () => {
    vi.useFakeTimers({ now: at(2026, 6, 10, 23, 59, 58) });
    render(<CountdownDetail countdown={row({ target_at: at(2026, 6, 11, 0, 0, 0) })} onEdit={() => {}} />);
    const pane = screen.getByTestId('countdown-detail');
    expect(pane.textContent).toContain('距离目标日还有');
    expect(screen.getByText('单次倒数日')).toBeTruthy();
    const boxes = () => [...pane.querySelectorAll('[class*="boxValue"]')].map((b) => b.textContent);
    expect(boxes()).toEqual(['0', '00', '00', '02']);
    expect(pane.textContent).toContain('倒计时将在到达目标时刻后转为正计时');
    act(() => vi.advanceTimersByTime(3000));
    // The target is reached: it turns past and counts up.
    expect(boxes()).toEqual(['0', '00', '00', '01']);
    expect(pane.textContent).toContain('zu已经走过');
    expect(pane.textContent).toContain('这一天值得被好好记住');
    expect(pane.textContent).toContain('已过去持续计时');
    expect(screen.getByText('已到期')).toBeTruthy();
  });

  it('names the repeat of a repeating countdown and opens the editor', () => {
    const onEdit = vi.fn();
    const c = row({ target_at: at(2025, 1, 31, 9, 30), repeat_type: 'monthly' });
    render(<CountdownDetail countdown={c} onEdit={onEdit} now={NOW} />);
    const pane = screen.getByTestId('countdown-detail');
    expect(screen.getByText('每月重复')).toBeTruthy();
    expect(pane.textContent).toContain('2026年6月28日周日 · 09:30');
    expect(pane.textContent).toContain('重复规则每月自动续期');
    expect(pane.textContent).toContain('到期后将按“每月”自动进入下一周期');
    fireEvent.click(screen.getByRole('button', { name: '编辑倒数日' }));
    expect(onEdit).toHaveBeenCalledWith(c);
  });
});

describe('countdown edit dialog', () => {
  it('saves a new countdown on the list once it has a title and a date', () => {
    const onSave = vi.fn();
    render(<CountdownEditModal list={{ id: 'L' }} countdown={null} onClose={() => {}} onSave={onSave} onDelete={() => {}} now={() => NOW} />);
    const dialog = screen.getByRole('dialog');
    expect(within(dialog).getByRole('heading', { name: '添加倒数日' })).toBeTruthy();
    const save = within(dialog).getByRole('button', { name: '保存' });
    fireEvent.change(within(dialog).getByPlaceholderText('例如：周末、春节、发薪日'), { target: { value: '  发薪日 ' } });
    expect(save.hasAttribute('disabled')).toBe(true);
    fireEvent.mouseDown(within(dialog).getByLabelText('目标日期'));
    fireEvent.change(within(dialog).getByLabelText('目标日期'), { target: { value: '2026-06-30' } });
    fireEvent.keyDown(within(dialog).getByLabelText('目标日期'), { key: 'Enter' });
    fireEvent.click(within(dialog).getByRole('button', { name: '每月' }));
    fireEvent.click(within(dialog).getByRole('button', { name: '提前1小时' }));
    fireEvent.click(within(dialog).getByRole('radio', { name: '#4c9a6a' }));
    expect(within(dialog).queryByLabelText('提醒时间')).toBeNull();
    fireEvent.click(save);
    expect(onSave).toHaveBeenCalledTimes(1);
    expect(onSave.mock.calls[0][0]).toMatchObject({
      task_list_id: 'L', title: '发薪日', target_at: at(2026, 6, 30), repeat_type: 'monthly', reminders: 'ONE_HOUR', reminder_time: null,
      background_value: '#4c9a6a', background_type: 'color', status: 'active', created_at: NOW, updated_at: NOW,
    });
  });

  it('deletes an existing countdown only after the question is answered yes', async () => {
    const onDelete = vi.fn();
    const c = row({ target_at: at(2026, 7, 1), reminders: 'ONE_DAY', reminder_time: 8 * 60 });
    render(
      <>
        <CountdownEditModal list={{ id: 'L' }} countdown={c} onClose={() => {}} onSave={() => {}} onDelete={onDelete} />
        <ConfirmDialogHost />
      </>,
    );
    expect(screen.getByRole('heading', { name: '编辑倒数日' })).toBeTruthy();
    // A day-level reminder shows its time, read from the stored minutes.
    expect((screen.getByLabelText('提醒时间') as HTMLInputElement).value).toBe('08:00');
    fireEvent.click(screen.getByRole('button', { name: '删除' }));
    expect(await screen.findByText('确定删除倒数日「考试」吗？')).toBeTruthy();
    expect(onDelete).not.toHaveBeenCalled();
    const dialogs = screen.getAllByRole('dialog');
    fireEvent.click(within(dialogs[dialogs.length - 1]).getByRole('button', { name: '删除' }));
    await vi.waitFor(() => expect(onDelete).toHaveBeenCalledWith(c));
  });
});
