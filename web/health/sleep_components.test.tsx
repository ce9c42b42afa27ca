import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { installAntdJsdomStubs } from '../ui';
import { NapDialog } from './NapDialog';
import { SleepGoalModal } from './SleepGoalModal';
import { SleepRecordDialog } from './SleepRecordDialog';
import { zonedTimestamp } from './sleep_time';
import { SleepCard } from './SleepTimeline';
import { SLEEP_GOAL_HINT, sleepGoalFormDefaults, sleepGoalFormError } from './sleep_goal_form';
import type { SleepGoal, SleepNap } from './sleep_model';

// What the code and the date pickers take for today from the wall clock: held half a second before midnight.
beforeEach(() => void vi.useFakeTimers({ toFake: ['Date'], now: new Date(2025, 8, 3, 23, 59, 59, 500) }));
afterEach(() => void vi.useRealTimers());

beforeAll(installAntdJsdomStubs);
afterEach(cleanup);

const NOW = new Date(2025, 8, 3, 15, 10).getTime();
const goal: SleepGoal = {
  id: 'g', task_list_id: 'L', card_title: '我的睡眠', wake_start_minute: 360, wake_end_minute: 600, sleep_start_minute: 1380, sleep_end_minute: 60,
  status: 'active', created_at: 1_700_000_000_000, updated_at: 1_700_000_000_000,
};

describe('the card editor\'s error order', () => {
  const ok = sleepGoalFormDefaults(null);
  it.each([
    ['valid defaults', {}, null],
    ['an unreadable time comes first', { wakeStart: '5:00', title: '' }, '请填写完整的起床和睡觉时段'],
    ['hours above 23', { sleepEnd: '24:00' }, '请填写完整的起床和睡觉时段'],
    ['window rules before the name', { sleepStart: '23:00', sleepEnd: '05:30', title: '' }, '睡觉打卡时段与起床打卡时段不能重合'],
    ['a window too long', { sleepStart: '19:00', sleepEnd: '04:00' }, '打卡时段不能超过8小时'],
    ['an empty name', { title: '   ' }, '请填写卡片名称'],
    ['21 characters', { title: '睡'.repeat(21) }, '卡片名称不能超过 20 个字'],
    ['20 emoji', { title: '😴'.repeat(20) }, null],
  ])('%s', (_n, change, message) => {
    expect(sleepGoalFormError({ ...ok, ...change })).toBe(message);
  });
});

describe('SleepGoalModal', () => {
  it('a new card starts from the defaults and saves the row', async () => {
    const save = vi.fn();
    const close = vi.fn();
    render(<SleepGoalModal goal={null} taskListId="L" saveSleepGoal={save} onClose={close} now={() => NOW} />);
    expect(screen.getByText('添加起床睡觉卡片')).toBeTruthy();
    expect((screen.getByLabelText('卡片名称') as HTMLInputElement).value).toBe('起床睡觉打卡');
    expect(['起床开始', '起床结束', '睡觉开始', '睡觉结束'].map((l) => (screen.getByLabelText(l) as HTMLInputElement).value)).toEqual(['05:00', '12:00', '20:00', '04:00']);
    expect(screen.getByText(SLEEP_GOAL_HINT)).toBeTruthy();
    await userEvent.click(screen.getByRole('button', { name: /保\s*存/ }));
    expect(save).toHaveBeenCalledWith(expect.objectContaining({
      task_list_id: 'L', card_title: '起床睡觉打卡', wake_start_minute: 300, wake_end_minute: 720, sleep_start_minute: 1200, sleep_end_minute: 240,
      status: 'active', created_at: NOW, updated_at: NOW,
    }));
    expect(close).toHaveBeenCalled();
  });

  it('shows the first error in the hint and keeps 保存 disabled', async () => {
    const save = vi.fn();
    render(<SleepGoalModal goal={goal} taskListId="L" saveSleepGoal={save} onClose={() => {}} now={() => NOW} />);
    expect(screen.getByText('起床睡觉设置')).toBeTruthy();
    fireEvent.change(screen.getByLabelText('睡觉结束'), { target: { value: '07:00' } });
    expect(screen.getByRole('alert').textContent).toBe('睡觉打卡时段与起床打卡时段不能重合');
    const button = screen.getByRole('button', { name: /保\s*存/ }) as HTMLButtonElement;
    expect(button.disabled).toBe(true);
    fireEvent.change(screen.getByLabelText('睡觉结束'), { target: { value: '01:30' } });
    fireEvent.change(screen.getByLabelText('卡片名称'), { target: { value: ' 新名字 ' } });
    expect(screen.queryByRole('alert')).toBeNull();
    await userEvent.click(button);
    expect(save).toHaveBeenCalledWith(expect.objectContaining({ id: 'g', card_title: '新名字', sleep_end_minute: 90, created_at: goal.created_at, updated_at: NOW }));
  });
});

describe('NapDialog', () => {
  it('a new nap by its end time: length, hint and save through saveEntities', async () => {
    const saveEntities = vi.fn();
    render(<NapDialog goalId="g" nap={null} selectedDate="2025-09-03" saveEntities={saveEntities} onClose={() => {}} now={() => NOW} />);
    expect(screen.getByText('午睡时段')).toBeTruthy();
    expect(screen.getByText('午休 30分钟')).toBeTruthy();
    const duration = screen.getByLabelText('持续');
    await userEvent.clear(duration);
    await userEvent.type(duration, '90');
    expect(screen.getByText('分钟（1小时30分）')).toBeTruthy();
    expect(screen.getByText('午休 1小时30分')).toBeTruthy();
    await userEvent.click(screen.getByRole('button', { name: /保\s*存/ }));
    const [patch, message] = saveEntities.mock.calls[0];
    expect(message).toBe('午休已保存');
    expect(patch.sleep_naps[0]).toMatchObject({ sleep_goal_id: 'g', start_time: NOW - 90 * 60_000, end_time: NOW, status: 'active', source: 'MANUAL' });
  });

  it('editing opens by start and end; a wake-up later than now is refused; deleting asks first', async () => {
    const nap: SleepNap = {
      id: 'n', sleep_goal_id: 'g', start_time: new Date(2025, 8, 3, 12).getTime(), end_time: new Date(2025, 8, 3, 12, 40).getTime(),
      timezone_id: 'Asia/Shanghai', source: 'MANUAL', status: 'active', created_at: 1_700_000_000_000, updated_at: 1_700_000_000_000,
    };
    const saveEntities = vi.fn();
    const confirm = vi.fn().mockReturnValueOnce(false).mockReturnValueOnce(true);
    render(<NapDialog goalId="g" nap={nap} selectedDate="2025-09-03" saveEntities={saveEntities} onClose={() => {}} now={() => NOW} confirm={confirm} />);
    expect((screen.getByLabelText('开始') as HTMLInputElement).value).toBe('2025-09-03 12:00');
    expect(screen.getByText('午休 40分钟')).toBeTruthy();
    await userEvent.clear(screen.getByLabelText('醒来'));
    await userEvent.type(screen.getByLabelText('醒来'), '2025-09-03 16:00{Enter}', { delay: null });
    expect(screen.getByRole('alert').textContent).toBe('醒来时间不能晚于现在');
    expect((screen.getByRole('button', { name: /保\s*存/ }) as HTMLButtonElement).disabled).toBe(true);
    await userEvent.click(screen.getByRole('button', { name: /删\s*除/ }));
    expect(saveEntities).not.toHaveBeenCalled();
    await userEvent.click(screen.getByRole('button', { name: /删\s*除/ }));
    expect(confirm).toHaveBeenCalledWith('确定删除这次午休吗？');
    expect(saveEntities).toHaveBeenCalledWith({ sleep_naps: [expect.objectContaining({ id: 'n', status: 'deleted' })] }, '已删除');
  });
});

describe('SleepCard', () => {
  it('shows the title, the legend and the two day labels of the timeline', () => {
    render(<SleepCard goal={{ ...goal, card_title: '' }} records={[]} naps={[]} now={() => NOW} />);
    expect(screen.getByRole('heading').textContent).toBe('起床睡觉打卡');
    expect(screen.getByText('昨天，9月2日')).toBeTruthy();
    expect(screen.getByText('今天，9月3日')).toBeTruthy();
    expect(screen.getByText(/睡眠/)).toBeTruthy();
  });
});

describe('SleepRecordDialog', () => {
  const defaults = { ...goal, wake_start_minute: 300, wake_end_minute: 720, sleep_start_minute: 1200, sleep_end_minute: 240 };
  const SH = 'Asia/Shanghai';
  const now = zonedTimestamp('2025-09-03', 15 * 60 + 10, SH);

  it('offers the night\'s ranges, preselects the start and records in the device zone', async () => {
    const add = vi.fn();
    render(<SleepRecordDialog goal={defaults} type="SLEEP" cycleDate="2025-09-01" addSleepRecord={add} onClose={() => {}} now={() => now} zone={SH} />);
    expect(screen.getByText('补记9月1日睡觉时间')).toBeTruthy();
    expect(screen.getByText('可选时段：20:00–次日04:00')).toBeTruthy();
    expect(screen.getByText('9月1日')).toBeTruthy();
    expect(screen.getByText('20:00')).toBeTruthy();
    fireEvent.mouseDown(screen.getByRole('combobox', { name: '日期' }));
    await userEvent.click(await screen.findByText('9月2日（次日）'));
    expect(screen.getByText('00:00')).toBeTruthy();
    await userEvent.click(screen.getByRole('button', { name: /确\s*定/ }));
    expect(add).toHaveBeenCalledWith({ goalId: 'g', cycleDate: '2025-09-01', recordType: 'SLEEP', recordTime: zonedTimestamp('2025-09-02', 0, SH), source: 'MANUAL' });
  });

  it('has nothing to confirm before the window opens', () => {
    render(<SleepRecordDialog goal={defaults} type="WAKE" cycleDate="2025-09-03" addSleepRecord={() => {}} onClose={() => {}} now={() => now} zone={SH} />);
    expect(screen.getByText('记录9月3日起床时间')).toBeTruthy();
    expect((screen.getByRole('button', { name: /确\s*定/ }) as HTMLButtonElement).disabled).toBe(true);
  });
});
