import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { KavroApi } from '../core/api_client';
import { createFakeBridge } from '../core/bridge_fake';
import type { ApiRequest } from '../core/ipc_commands';
import { setPageLogger } from '../core/log';
import { LogBuffer } from '../core/log_buffer';
import { ConfirmDialogHost, installAntdJsdomStubs } from '../ui';
import {
  EventReminderConfig, UNITS, WEEK, addReminderTime, apiReminderService, canAddReminderTime, canSaveReminder, clampInterval,
  describeEventReminder, normalizeReminderConfig, removeReminderTime, reminderToSave, setReminderMode, setReminderTime, storedReminderOf,
  toggleReminderDay, type EventReminderService, type StoredReminder,
} from './event_reminder';
import { EventReminderDialog } from './EventReminderDialog';

beforeAll(() => installAntdJsdomStubs());
afterEach(() => {
  // Unmounted, not only removed: a dialog host left mounted would answer the next test's questions.
  cleanup();
  document.body.innerHTML = '';
  setPageLogger(null);
});

const base = EventReminderConfig.DEFAULT;

describe('reminder schedule', () => {
  it('has the default and switched-off forms, the units and the weekday names', () => {
    expect(EventReminderConfig.DEFAULT).toEqual({
      cycleType: 'WEEKLY', weekDays: [1, 2, 3, 4, 5, 6, 7], monthDays: [], hour: 9, minute: 0, times: [{ hour: 9, minute: 0, enabled: true }],
      vibrationEnabled: false, ringtone: '无', mode: 'FIXED', intervalValue: 1, intervalUnit: 'MONTH',
    });
    expect(EventReminderConfig.DISABLED).toMatchObject({ weekDays: [], hour: 0, minute: 0, times: [], mode: 'FIXED' });
    // Each read is a fresh copy: an edit of one never leaks into the next.
    EventReminderConfig.DEFAULT.weekDays.push(9);
    expect(EventReminderConfig.DEFAULT.weekDays).toHaveLength(7);
    expect(UNITS.map((u) => `${u.value}:${u.label}`)).toEqual(['DAY:天', 'WEEK:周', 'MONTH:个月', 'YEAR:年']);
    expect(WEEK).toEqual(['一', '二', '三', '四', '五', '六', '日']);
  });

  it.each([
    ['nothing stored', undefined, base],
    ['hour 7 and no times', { hour: 7 }, { ...base, hour: 7, times: [{ hour: 7, minute: 0, enabled: true }] }],
    ['empty times and hour 0', { times: [], hour: 0, minute: 30 }, { ...base, hour: 0, minute: 30, times: [{ hour: 9, minute: 30, enabled: true }] }],
    [
      'wrong types keep the defaults',
      { cycleType: 'DAILY', weekDays: '1,2', monthDays: [3, 40, 3, 'x'], mode: 1, intervalValue: 0, intervalUnit: 'HOUR', times: [{ hour: 25, minute: 0 }, { hour: 8, minute: 15 }] },
      { ...base, monthDays: [3], times: [{ hour: 8, minute: 15, enabled: true }] },
    ],
    [
      'a stored interval schedule',
      { mode: 'INTERVAL', intervalValue: 3, intervalUnit: 'WEEK', hour: 20, minute: 5, times: [{ hour: 20, minute: 5, enabled: false }] },
      { ...base, mode: 'INTERVAL', intervalValue: 3, intervalUnit: 'WEEK', hour: 20, minute: 5, times: [{ hour: 20, minute: 5, enabled: false }] },
    ],
  ])('normalizes %s', (_, stored, expected) => {
    expect(normalizeReminderConfig(stored)).toEqual(expected);
  });

  it.each([
    ['the defaults', base, '每天 09:00'],
    ['no time', { ...base, times: [] }, '未设置'],
    ['only switched-off times', { ...base, times: [{ hour: 9, minute: 0, enabled: false }] }, '未设置'],
    ['weekdays chosen 3 then 1', { ...base, weekDays: [3, 1] }, '每周一、三 09:00'],
    ['month days', { ...base, cycleType: 'MONTHLY' as const, monthDays: [15, 1] }, '每月1日、15日 09:00'],
    ['every month day', { ...base, cycleType: 'MONTHLY' as const, monthDays: Array.from({ length: 31 }, (_, i) => 31 - i) }, '每天 09:00'],
    ['two times', { ...base, times: [{ hour: 7, minute: 5, enabled: true }, { hour: 21, minute: 0, enabled: true }] }, '每天 07:05、21:00'],
    ['an interval', { ...base, mode: 'INTERVAL' as const, intervalValue: 2, intervalUnit: 'WEEK' as const }, '每2周后 09:00'],
    ['an unknown unit', { ...base, mode: 'INTERVAL' as const, intervalUnit: 'HOUR' as never }, '每1个月后 09:00'],
  ])('describes %s', (_, config, text) => {
    expect(describeEventReminder(config)).toBe(text);
    expect(describeEventReminder(null)).toBe('未设置');
  });

  it('keeps at most five times in fixed mode and one in interval mode, moving hour and minute to the first', () => {
    let config = base;
    for (let i = 0; i < 6; i += 1) config = addReminderTime(config);
    expect(config.times).toHaveLength(5);
    expect(config.times[4]).toEqual({ hour: 21, minute: 0, enabled: true });
    expect(canAddReminderTime(config)).toBe(false);
    config = setReminderTime(config, 0, 6, 30);
    expect([config.hour, config.minute]).toEqual([6, 30]);
    expect(setReminderTime(config, 0, 6.5, 30)).toBe(config);
    const interval = setReminderMode(config, 'INTERVAL');
    expect(interval.times).toEqual([{ hour: 6, minute: 30, enabled: true }]);
    expect(canAddReminderTime(interval)).toBe(false);
    expect(removeReminderTime(interval, 0)).toBe(interval);
    const two = removeReminderTime(config, 0);
    expect([two.times.length, two.hour, two.minute]).toEqual([4, 21, 0]);
  });

  it.each([
    [0, 1],
    [5000, 1000],
    [2.6, 3],
    ['abc', 1],
    [null, 1],
    [42, 42],
  ])('an interval typed as %s becomes %d', (typed, value) => {
    expect(clampInterval(typed)).toBe(value);
  });

  it('adds a toggled day at the end and saves only with a day, a time and an interval', () => {
    expect(toggleReminderDay({ ...base, weekDays: [5] }, 2).weekDays).toEqual([5, 2]);
    expect(toggleReminderDay({ ...base, weekDays: [5, 2] }, 5).weekDays).toEqual([2]);
    expect(toggleReminderDay({ ...base, cycleType: 'MONTHLY' }, 31).monthDays).toEqual([31]);
    expect(canSaveReminder(base)).toBe(true);
    expect(canSaveReminder({ ...base, cycleType: 'MONTHLY' })).toBe(false);
    expect(canSaveReminder({ ...base, weekDays: [] })).toBe(false);
    expect(canSaveReminder({ ...base, weekDays: [], mode: 'INTERVAL' })).toBe(true);
    expect(canSaveReminder({ ...base, times: [] })).toBe(false);
    expect(reminderToSave({ ...base, times: [{ hour: 1, minute: 2, enabled: false }] }).times).toEqual([{ hour: 1, minute: 2, enabled: true }]);
  });

  it('finds the event in the service list and tells a live reminder from a switched-off one', () => {
    const reply = {
      items: [
        { id: 'a', target_id: 'other', schedule_config: { hour: 5 } },
        { id: 'b', target_id: 'e1', schedule_config: EventReminderConfig.DISABLED },
      ],
    };
    expect(storedReminderOf(reply, 'e1')).toEqual({ config: { ...base, weekDays: [], hour: 0, times: [{ hour: 9, minute: 0, enabled: true }] }, active: false });
    expect(storedReminderOf(reply, 'other')?.active).toBe(false);
    expect(storedReminderOf({ items: [{ target_id: 'e1', schedule_config: base }] }, 'e1')?.active).toBe(true);
    expect(storedReminderOf({ items: [{ target_id: 'e1' }] }, 'e1')).toEqual({ config: base, active: false });
    expect(storedReminderOf({ items: 'x' }, 'e1')).toBeNull();
  });
});

describe('the service calls', () => {
  it('sends the rebuild form and never logs it, also when the service refuses', async () => {
    const buffer = new LogBuffer(createFakeBridge(), { now: () => 1, setTimeout: () => 0, clearTimeout: () => undefined });
    setPageLogger(buffer);
    const sent: ApiRequest[] = [];
    let refuse = false;
    const bridge = createFakeBridge({
      handlers: {
        api_request: ({ input }) => {
          sent.push(input);
          if (refuse) throw { message: '提醒配置格式错误', status: 400 };
          return { success: true, message: '', data: { id: 'r1' } };
        },
      },
    });
    const service = apiReminderService(new KavroApi('http://127.0.0.1:9/', bridge), 'tok', () => undefined, () => 1_700_000_000_000);
    await service.save('e1', '体检前空腹提醒', base);
    refuse = true;
    await expect(service.save('e1', '体检前空腹提醒', base)).rejects.toThrow('提醒配置格式错误');
    expect(sent[0]).toMatchObject({ path: 'api/push/reminder', method: 'POST', token: 'tok' });
    expect(sent[0].form).toEqual({
      action: 'rebuild', target_type: 'event', target_id: 'e1', title: '体检前空腹提醒', reminder_config: JSON.stringify(base), updated_at: '1700000000000',
    });
    expect(buffer.queue.length).toBeGreaterThan(0);
    expect(JSON.stringify(buffer.queue)).not.toContain('体检前空腹提醒');
    expect(JSON.stringify(buffer.queue)).not.toContain('reminder_config');
  });
});

function fakeService(stored: StoredReminder | null | Error = null) {
  const saved: { eventId: string; title: string; config: EventReminderConfig }[] = [];
  const notes: string[] = [];
  let fail: string | null = null;
  const service: EventReminderService = {
    load: vi.fn(async () => {
      if (stored instanceof Error) throw stored;
      return stored;
    }),
    save: vi.fn(async (eventId, title, config) => {
      if (fail) throw new Error(fail);
      saved.push({ eventId, title, config });
    }),
    notify: (m) => notes.push(m),
  };
  return { service, saved, notes, failWith: (m: string | null) => (fail = m) };
}

const renderDialog = (dialog: React.ReactElement) =>
  render(
    <>
      {dialog}
      <ConfirmDialogHost />
    </>,
  );
const sheet = () => screen.getByRole('dialog', { name: '提醒设置' });
const button = (name: string) => within(sheet()).getByRole('button', { name });

describe('EventReminderDialog', () => {
  it('opens a new event on every weekday at 09:00 without "关闭提醒" and saves it', async () => {
    const { service, saved, notes } = fakeService(null);
    const onClose = vi.fn();
    renderDialog(<EventReminderDialog eventId="e1" title="喝水" onClose={onClose} service={service} />);
    expect(sheet().textContent).toContain('加载中…');
    await screen.findByText('每天 09:00 · 提醒由服务器推送到已登录的手机');
    expect(within(sheet()).queryByRole('button', { name: '关闭提醒' })).toBeNull();
    fireEvent.click(button('三'));
    fireEvent.click(button('日'));
    expect(sheet().textContent).toContain('每周一、二、四、五、六 09:00');
    fireEvent.click(button('保存'));
    await waitFor(() => expect(onClose).toHaveBeenCalled());
    expect(saved[0]).toMatchObject({ eventId: 'e1', title: '喝水' });
    expect(saved[0].config.weekDays).toEqual([1, 2, 4, 5, 6]);
    expect(notes).toEqual(['提醒已保存']);
  });

  it('a monthly schedule with no day cannot be saved; five times hide "添加时间" until interval mode keeps the first', async () => {
    const four = [7, 12, 18, 20].map((hour) => ({ hour, minute: 0, enabled: true }));
    const { service } = fakeService({ config: { ...base, cycleType: 'MONTHLY', monthDays: [], times: four }, active: true });
    renderDialog(<EventReminderDialog eventId="e1" title="喝水" onClose={() => {}} service={service} />);
    await screen.findByRole('button', { name: '15' });
    expect(button('保存').hasAttribute('disabled')).toBe(true);
    fireEvent.click(button('15'));
    expect(button('保存').hasAttribute('disabled')).toBe(false);
    fireEvent.click(button('添加时间'));
    expect(within(sheet()).getAllByRole('button', { name: '删除时间' })).toHaveLength(5);
    expect(within(sheet()).queryByRole('button', { name: '添加时间' })).toBeNull();
    expect(sheet().textContent).toContain('每月15日 07:00、12:00、18:00、20:00、21:00');
    fireEvent.click(within(sheet()).getByRole('tab', { name: '间隔提醒' }));
    expect(within(sheet()).queryByRole('button', { name: '删除时间' })).toBeNull();
    expect(sheet().textContent).toContain('距上次记录每');
    expect(sheet().textContent).toContain('每1个月后 07:00');
  });

  it('switches off an existing reminder with the switched-off form', async () => {
    const { service, saved, notes } = fakeService({ config: { ...base, weekDays: [1] }, active: true });
    renderDialog(<EventReminderDialog eventId="e1" title="喝水" onClose={() => {}} service={service} />);
    fireEvent.click(await screen.findByRole('button', { name: '关闭提醒' }));
    await waitFor(() => expect(notes).toEqual(['已关闭提醒']));
    expect(saved[0].config).toEqual(EventReminderConfig.DISABLED);
  });

  it('keeps the dialog and the edits when a save fails', async () => {
    const { service, failWith } = fakeService(null);
    failWith('网络请求超时，请稍后重试');
    const onClose = vi.fn();
    renderDialog(<EventReminderDialog eventId="e1" title="喝水" onClose={onClose} service={service} />);
    await screen.findByRole('button', { name: '保存' });
    fireEvent.click(button('一'));
    fireEvent.click(button('保存'));
    expect(await within(sheet()).findByRole('alert')).toHaveProperty('textContent', '网络请求超时，请稍后重试');
    expect(onClose).not.toHaveBeenCalled();
    expect(button('一').getAttribute('aria-pressed')).toBe('false');
  });

  it('says when the stored schedule could not be read and asks before a save replaces it', async () => {
    const { service, saved } = fakeService(new Error('无法连接同步服务器，请检查网络或跨域配置'));
    renderDialog(<EventReminderDialog eventId="e1" title="喝水" onClose={() => {}} service={service} />);
    expect((await within(sheet()).findByRole('alert')).textContent).toContain('读取已有提醒失败：无法连接同步服务器');
    fireEvent.click(button('保存'));
    const ask = await screen.findByRole('dialog', { name: '覆盖提醒' });
    await act(async () => fireEvent.click(within(ask).getByRole('button', { name: '取消' })));
    expect(saved).toHaveLength(0);
    fireEvent.click(button('保存'));
    await act(async () => fireEvent.click(within(await screen.findByRole('dialog', { name: '覆盖提醒' })).getByRole('button', { name: '保存' })));
    await waitFor(() => expect(saved).toHaveLength(1));
  });

  it('asks before Escape drops unsaved changes; a no keeps the dialog and the edits', async () => {
    const { service } = fakeService(null);
    const onClose = vi.fn();
    renderDialog(<EventReminderDialog eventId="e1" title="喝水" onClose={onClose} service={service} />);
    await screen.findByRole('button', { name: '保存' });
    fireEvent.click(button('二'));
    fireEvent.keyDown(document.body, { key: 'Escape' });
    await act(async () => fireEvent.click(within(await screen.findByRole('dialog', { name: '放弃修改' })).getByRole('button', { name: '取消' })));
    expect(onClose).not.toHaveBeenCalled();
    expect(button('二').getAttribute('aria-pressed')).toBe('false');
    fireEvent.keyDown(document.body, { key: 'Escape' });
    await act(async () => fireEvent.click(within(await screen.findByRole('dialog', { name: '放弃修改' })).getByRole('button', { name: '放弃' })));
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});
