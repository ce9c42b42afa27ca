import { act, cleanup, fireEvent, render as renderInDom, screen, within } from '@testing-library/react';
import { ConfigProvider } from 'antd';
import type { ReactNode } from 'react';
import { afterEach, beforeEach, describe, expect, it, onTestFinished, vi } from 'vitest';
import { ApiError } from '../core/api_client';
import { installAntdJsdomStubs } from '../ui';
import type { RoomApi } from './room_rpc';
import type { FocusGroup, FocusGroupLimits, FocusGroupRules } from './room_types';
import {
  AVATAR_QUALITY, AVATAR_SIZE, avatarFileError, createDirectorySearch, cropAvatar, customRange, editorError, editorFields,
  type EditorValues, intervalPlacement, joinAccess, joinRefusal, parseHolidayDates, publicityTitle, rangeLabel, rankRange,
  rulesPayload, rulesDraft, rulesText, SEARCH_DEBOUNCE_MS, shiftAttendance, shiftRankDate, startDetailPoll, attendanceCellText,
} from './room_screens_model';
import { Directory } from './Directory';
import { MemberDialog } from './GroupDetail';
import { Members } from './Members';
import { FocusGroupPage } from './FocusGroupPage';

installAntdJsdomStubs();
afterEach(cleanup);

// The app's buttons are set up without the space antd puts between two Chinese characters.
const render = (node: ReactNode) => renderInDom(<ConfigProvider button={{ autoInsertSpace: false }}>{node}</ConfigProvider>);

const group = (over: Partial<FocusGroup> = {}): FocusGroup => ({
  id: 'g1', name: '晚自习', avatar: '', introduction: '', category: 1, capacity: 50, memberCount: 3, focusingCount: 1, ownerId: 'u-owner',
  ownerName: '室长甲', ownerAvatar: '', inviteCode: 'ROOMCODE', joined: false, passwordRequired: false, public: true, ...over,
});
const limits = (over: Partial<FocusGroupLimits> = {}): FocusGroupLimits => ({ createdCount: 0, createLimit: 10, joinedCount: 0, joinLimit: 5, ...over });

/** A service that answers each method from `answers` and records every call. */
function fakeRooms(answers: Record<string, (...args: unknown[]) => unknown>) {
  const calls: { method: string; args: unknown[]; at: number }[] = [];
  const api: RoomApi = {
    request: vi.fn(async (_path, options) => {
      const { method, args } = options.body as { method: string; args: unknown[] };
      calls.push({ method, args, at: Date.now() });
      const answer = answers[method];
      if (!answer) return { result: { ok: true } };
      return { result: await answer(...args) };
    }),
  };
  return { api, calls, of: (method: string) => calls.filter((c) => c.method === method) };
}

describe('directory search timing', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('sends one query 450 ms after the last key, an empty one at once, and drops a replaced answer', async () => {
    const loads: string[] = [];
    const shown: unknown[] = [];
    let release: (() => void) | null = null;
    const search = createDirectorySearch(
      async (filter) => {
        loads.push(filter.query);
        if (filter.query === 'slow') await new Promise<void>((r) => (release = r));
        return filter.query;
      },
      (result) => shown.push(result),
    );
    for (const query of ['数', '数学', ' 数学 ']) {
      search.change({ category: -1, query });
      await vi.advanceTimersByTimeAsync(200);
    }
    expect(loads).toEqual([]);
    await vi.advanceTimersByTimeAsync(SEARCH_DEBOUNCE_MS - 200 - 1);
    expect(loads).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(loads).toEqual(['数学']);

    // Clearing the field queries at once and cancels a pending text query.
    search.change({ category: 2, query: '英' });
    search.change({ category: 2, query: '' });
    await vi.advanceTimersByTimeAsync(0);
    expect(loads).toEqual(['数学', '']);
    await vi.advanceTimersByTimeAsync(1_000);
    expect(loads).toEqual(['数学', '']);

    // A slow answer that a newer query replaced is never shown.
    search.change({ category: -1, query: 'slow' });
    await vi.advanceTimersByTimeAsync(SEARCH_DEBOUNCE_MS);
    search.change({ category: -1, query: '' });
    await vi.advanceTimersByTimeAsync(0);
    release!();
    await vi.advanceTimersByTimeAsync(0);
    expect(shown).toEqual(['数学', '', '']);
    search.stop();
  });

  it('drives listPublic from the field and the pills, and pages 20 cards at a time', async () => {
    const rooms = Array.from({ length: 25 }, (_, i) => group({ id: `r${i}`, name: `房间${i}` }));
    const service = fakeRooms({ listPublic: () => rooms });
    const { container } = render(<Directory session={{ api: service.api, token: 't', showMessage: vi.fn() }} onOpen={vi.fn()} onJoin={vi.fn()} onCreate={vi.fn()} />);
    const cards = () => container.ownerDocument.querySelectorAll('[data-room-card]').length;
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(service.of('listPublic').map((c) => c.args[0])).toEqual([{ category: -1, query: '' }]);
    expect(cards()).toBe(20);
    fireEvent.click(screen.getByText('加载更多'));
    expect(cards()).toBe(25);
    expect(screen.getByText('到底了~').closest('button')!.disabled).toBe(true);

    const field = screen.getByPlaceholderText('搜索自习室名称');
    fireEvent.change(field, { target: { value: '房' } });
    fireEvent.change(field, { target: { value: '房间' } });
    await act(() => vi.advanceTimersByTimeAsync(SEARCH_DEBOUNCE_MS));
    fireEvent.click(screen.getByText('运动与健康'));
    await act(() => vi.advanceTimersByTimeAsync(SEARCH_DEBOUNCE_MS));
    expect(service.of('listPublic').map((c) => c.args[0])).toEqual([
      { category: -1, query: '' },
      { category: -1, query: '房间' },
      { category: 2, query: '房间' },
    ]);
    expect(cards()).toBe(20);
  });
});

describe('joining', () => {
  it.each([
    ['a room of 500 places', group({ capacity: 500 }), limits(), '无法加入500人以上的自习室哦~'],
    ['a room with 500 members', group({ capacity: 300, memberCount: 500 }), limits(), '无法加入500人以上的自习室哦~'],
    ['the fifth room joined already', group(), limits({ joinedCount: 5 }), '最多只能加入5个自习室~'],
    ['size is checked before the count', group({ capacity: 600 }), limits({ joinedCount: 5 }), '无法加入500人以上的自习室哦~'],
    ['a room with space', group({ capacity: 499, memberCount: 499 }), limits({ joinedCount: 4 }), null],
  ])('%s', (_name, g, l, message) => expect(joinRefusal(g, l)).toBe(message));

  it.each([
    ['the code the room was found by', 'FOUND123', { password: 'pw', inviteCode: 'FOUND123' }],
    ['else the room’s own code', undefined, { password: 'pw', inviteCode: 'ROOMCODE' }],
    ['a blank found code', '  ', { password: 'pw', inviteCode: 'ROOMCODE' }],
  ])('sends %s', (_name, code, access) => expect(joinAccess(group(), 'pw', code)).toEqual(access));

  const membership = (over = {}) => ({
    groups: [] as FocusGroup[], selectedId: null, currentUserId: 'u-me', hasFocusSession: false, shareFocus: true, limits: limits(), focusImageType: 0, ...over,
  });

  it('a full room shows the size notice and sends no join', async () => {
    const service = fakeRooms({ listJoined: () => membership(), listPublic: () => [group({ memberCount: 500 })] });
    render(<FocusGroupPage api={service.api} token="t" showMessage={vi.fn()} onStartFocus={vi.fn()} />);
    await screen.findByText('还未加入任何自习室');
    fireEvent.click(screen.getAllByRole('button', { name: '加入自习室' })[0]);
    const card = (await screen.findByText('晚自习')).closest<HTMLElement>('[data-room-card]')!;
    fireEvent.click(within(card).getByText('加入'));
    const notice = await screen.findByRole('dialog', { name: '提示' });
    expect(within(notice).getByText('无法加入500人以上的自习室哦~')).toBeTruthy();
    expect(service.of('join')).toEqual([]);
  });

  it('finds a password room by invite code and joins with that code and the password', async () => {
    const message = vi.fn();
    let joined = false;
    const found = group({ passwordRequired: true, inviteCode: 'OTHER' });
    const service = fakeRooms({
      listJoined: () => membership({ groups: joined ? [{ ...found, joined: true }] : [] }),
      listPublic: () => [],
      findByCode: (code) => (code === 'ABC123' ? found : null),
      join: () => {
        joined = true;
        return { ok: true };
      },
      getGroup: () => ({ ...found, joined }),
      getMembers: () => [],
    });
    render(<FocusGroupPage api={service.api} token="t" showMessage={message} onStartFocus={vi.fn()} />);
    await screen.findByText('还未加入任何自习室');
    fireEvent.click(screen.getAllByRole('button', { name: '加入自习室' })[0]);
    fireEvent.click(await screen.findByRole('button', { name: '邀请码' }));
    const sheet = await screen.findByRole('dialog', { name: '输入邀请码' });
    fireEvent.click(within(sheet).getByRole('button', { name: '查找' }));
    expect(message).toHaveBeenLastCalledWith('邀请码不能为空');
    fireEvent.change(within(sheet).getByLabelText('邀请码'), { target: { value: 'WRONG' } });
    fireEvent.click(within(sheet).getByRole('button', { name: '查找' }));
    await vi.waitFor(() => expect(message).toHaveBeenLastCalledWith('邀请码不正确或该自习室已解散'));
    fireEvent.change(within(sheet).getByLabelText('邀请码'), { target: { value: ' ABC123 ' } });
    fireEvent.click(within(sheet).getByRole('button', { name: '查找' }));
    const result = await screen.findByRole('dialog', { name: '找到的自习室' });
    fireEvent.click(within(result).getByRole('button', { name: '加入' }));
    const password = await screen.findByRole('dialog', { name: '输入密码' });
    fireEvent.click(within(password).getByRole('button', { name: '加入' }));
    expect(message).toHaveBeenLastCalledWith('请输入密码');
    fireEvent.change(within(password).getByLabelText('密码'), { target: { value: 'pw12' } });
    fireEvent.click(within(password).getByRole('button', { name: '加入' }));
    await vi.waitFor(() => expect(message).toHaveBeenLastCalledWith('已加入自习室'));
    expect(service.of('findByCode').map((c) => c.args[0])).toEqual(['WRONG', 'ABC123']);
    expect(service.of('join').map((c) => c.args)).toEqual([['g1', { password: 'pw12', inviteCode: 'ABC123' }]]);
    expect(service.of('selectGroup').map((c) => c.args[0])).toEqual(['g1']);
    await screen.findByRole('tab', { name: '晚自习' });
  });
});

describe('room editor', () => {
  const values = (over: Partial<EditorValues> = {}): EditorValues => ({
    name: '晨读', introduction: '', capacity: 50, category: 1, public: true, passwordEnabled: false, password: '', avatar: 'avatar1', ...over,
  });
  it.each([
    ['a blank name first', values({ name: '  ', capacity: 1 }), false, '自习室名称不能为空'],
    ['an introduction over 500', values({ introduction: 'x'.repeat(501), capacity: 1 }), false, '简介不能超过500字'],
    ['a capacity of 1', values({ capacity: 1 }), false, '请输入2～300的整数'],
    ['a capacity of 301', values({ capacity: 301 }), false, '请输入2～300的整数'],
    ['no capacity', values({ capacity: null }), false, '请输入2～300的整数'],
    ['a new password with a space', values({ passwordEnabled: true, password: 'a b' }), false, '最多8位英文字母、数字或符号'],
    ['a new empty password', values({ passwordEnabled: true, password: '' }), false, '最多8位英文字母、数字或符号'],
    ['a Chinese password', values({ passwordEnabled: true, password: '密码' }), false, '最多8位英文字母、数字或符号'],
    ['an empty password keeps the old one', values({ passwordEnabled: true, password: '' }), true, null],
    ['eight symbols', values({ passwordEnabled: true, password: '!a~9#B_z' }), false, null],
  ])('%s', (_name, v, hadPassword, error) => expect(editorError(v, hadPassword)).toBe(error));

  it('sends built-in pictures as asset paths and uploaded ones as they are', () => {
    expect(editorFields(values({ name: ' 晨读 ', avatar: 'avatar3' }))).toMatchObject({ name: '晨读', avatar: '/assets/focus-group/avatar3.png' });
    expect(editorFields(values({ avatar: 'data:image/jpeg;base64,AAA' })).avatar).toBe('data:image/jpeg;base64,AAA');
  });

  it('crops the centre square to 256×256 and encodes a JPEG of quality 0.86', () => {
    const drawn: unknown[][] = [];
    const encoded: unknown[] = [];
    const canvas = {
      width: 0,
      height: 0,
      getContext: () => ({ drawImage: (...args: unknown[]) => drawn.push(args.slice(1)) }),
      toDataURL: (...args: unknown[]) => {
        encoded.push(args);
        return 'data:image/jpeg;base64,X';
      },
    };
    expect(cropAvatar({ width: 4000, height: 3000 }, canvas)).toBe('data:image/jpeg;base64,X');
    cropAvatar({ width: 300, height: 801 }, canvas);
    expect(drawn).toEqual([
      [500, 0, 3000, 3000, 0, 0, AVATAR_SIZE, AVATAR_SIZE],
      [0, 250, 300, 300, 0, 0, AVATAR_SIZE, AVATAR_SIZE],
    ]);
    expect([canvas.width, canvas.height]).toEqual([256, 256]);
    expect(encoded[0]).toEqual(['image/jpeg', AVATAR_QUALITY]);
    expect(AVATAR_QUALITY).toBe(0.86);
  });

  it.each([
    [{ type: 'image/gif', size: 10 }, '请选择 PNG、JPEG 或 WebP 图片'],
    [{ type: 'image/png', size: 20 * 1024 * 1024 + 1 }, '请选择20MB以内的图片'],
    [{ type: 'image/webp', size: 20 * 1024 * 1024 }, null],
  ])('checks the picked file %o', (file, error) => expect(avatarFileError(file)).toBe(error));
});

const rules = (over: Partial<FocusGroupRules> = {}): FocusGroupRules => ({
  enabled: true, checkType: 'day', time: '22:00', weekday: 7, minimumMinutes: 90, minimumDayMinutes: 90, minimumWeekMinutes: 600,
  skipWeekend: false, skipHoliday: false, holidayDates: [], leaveTimes: 0, handling: 'public', ...over,
});

describe('rules', () => {
  it.each([
    ['disabled', rules({ enabled: false }), '暂无室规'],
    [
      'weekly on Friday',
      rules({ checkType: 'week', weekday: 5, time: '21:00', minimumWeekMinutes: 600, skipWeekend: false }),
      '每周五 21:00检查7天内专注总时长，不小于10小时0分钟\n— 专注时长不包括手动输入的专注时段\n— 违反者将公示但不处理',
    ],
    [
      'daily, skipping both, removed',
      rules({ minimumDayMinutes: 90, skipWeekend: true, skipHoliday: true, handling: 'kick' }),
      '每天 22:00检查当日专注时长，不小于1小时30分钟\n— 专注时长不包括手动输入的专注时段\n— 跳过周末、节假日\n— 违反者将公示并由室长手动确认移除',
    ],
    [
      'daily under an hour, holidays only',
      rules({ minimumDayMinutes: 45, skipHoliday: true }),
      '每天 22:00检查当日专注时长，不小于45分钟\n— 专注时长不包括手动输入的专注时段\n— 跳过节假日\n— 违反者将公示但不处理',
    ],
  ])('%s', (_name, r, text) => expect(rulesText(r)).toBe(text));

  it('saves weekly rules without skips or leaves, whatever the fields held', () => {
    const draft = { ...rulesDraft(rules({ skipWeekend: true, skipHoliday: true, leaveTimes: 3 })), checkType: 'week' as const, hours: 12.5 };
    expect(rulesPayload(draft)).toMatchObject({
      checkType: 'week', minimumMinutes: 750, minimumWeekMinutes: 750, minimumDayMinutes: 90, skipWeekend: false, skipHoliday: false, leaveTimes: 0,
    });
    const daily = { ...rulesDraft(rules({ leaveTimes: 2 })), hours: -3, holidayText: '2026-10-01，2026-10-02 国庆' };
    expect(rulesPayload(daily)).toMatchObject({ minimumMinutes: 0, minimumDayMinutes: 0, leaveTimes: 2, holidayDates: ['2026-10-01', '2026-10-02'] });
  });

  it('reads holiday dates split at commas and white space, dropping anything else', () => {
    expect(parseHolidayDates('2026-01-01, 2026-02-17\n2026-02-18，x 2026-2-19')).toEqual(['2026-01-01', '2026-02-17', '2026-02-18']);
  });

  it.each([
    [{ checkType: 'week', weekday: 1, time: '20:00', date: '2026-06-08' }, '周一  20:00  前7天 违规者公示'],
    [{ checkType: 'day', weekday: 7, time: '22:00', date: '2026-06-08' }, '6月8日 22:00前 违规者公示'],
    [{ checkType: 'day', weekday: 7, time: '22:00', date: '' }, '违规者公示'],
  ])('titles the violators card %o', (p, title) =>
    expect(publicityTitle({ status: 'checked', members: [], pendingCount: 0, ...p } as never)).toBe(title));
});

describe('ranges', () => {
  it.each([
    ['DAY', '2026-06-10', { start: '2026-06-10', end: '2026-06-10' }],
    ['WEEK', '2026-06-10', { start: '2026-06-08', end: '2026-06-14' }],
    ['WEEK', '2026-06-14', { start: '2026-06-08', end: '2026-06-14' }],
    ['MONTH', '2026-02-10', { start: '2026-02-01', end: '2026-02-28' }],
    ['MONTH', '2024-02-29', { start: '2024-02-01', end: '2024-02-29' }],
  ] as const)('%s of %s', (mode, date, range) => expect(rankRange(mode, date)).toEqual(range));

  it('moves by a day, 7 days or to the first of a month, and keeps custom ranges in order', () => {
    expect(shiftRankDate('DAY', '2026-03-01', -1)).toBe('2026-02-28');
    expect(shiftRankDate('WEEK', '2026-06-10', 1)).toBe('2026-06-17');
    expect(shiftRankDate('MONTH', '2026-01-31', 1)).toBe('2026-02-01');
    expect(rankRange('CUSTOM', '2026-06-10', '2026-06-01', '2026-06-05')).toEqual({ start: '2026-06-01', end: '2026-06-05' });
    expect(customRange('2026-06-09', '2026-06-05', 'start', '2026-06-10')).toEqual({ start: '2026-06-09', end: '2026-06-09' });
    expect(customRange('2026-06-09', '2026-06-05', 'end', '2026-06-10')).toEqual({ start: '2026-06-05', end: '2026-06-05' });
    expect(customRange('2026-06-01', '2026-06-30', 'end', '2026-06-10')).toEqual({ start: '2026-06-01', end: '2026-06-10' });
    expect(rangeLabel('2026-06-08', '2026-06-14')).toBe('2026.06.08 ~ 2026.06.14');
    expect(rangeLabel('2026-06-08', '2026-06-08')).toBe('2026.06.08');
  });

  it.each([
    [0, 60, { left: 0, width: 60 / 14.4 }],
    [720, 721, { left: 50, width: 0.4 }],
    [1380, 1440, { left: 1380 / 14.4, width: 60 / 14.4 }],
  ])('places an interval %i–%i', (start, end, at) => {
    const got = intervalPlacement(start, end);
    expect(got.left).toBeCloseTo(at.left, 6);
    expect(got.width).toBeCloseTo(at.width, 6);
  });

  it('steps attendance periods without passing today, and writes cells', () => {
    expect(shiftAttendance('week', '2026-06-10', -1, '2026-06-10')).toBe('2026-06-03');
    expect(shiftAttendance('week', '2026-06-03', 1, '2026-06-06')).toBe('2026-06-06');
    expect(shiftAttendance('day', '2026-06-09', 1, '2026-06-10')).toBe('2026-06-10');
    expect([attendanceCellText({ status: 'ok', seconds: 5400 }), attendanceCellText({ status: 'leave', seconds: 0 }), attendanceCellText(undefined)]).toEqual(['1.5h', '假', '—']);
  });
});

describe('detail poll', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  function fakeDocument() {
    const listeners = new Set<() => void>();
    return {
      visibilityState: 'visible' as DocumentVisibilityState,
      addEventListener: (_: string, fn: () => void) => listeners.add(fn),
      removeEventListener: (_: string, fn: () => void) => listeners.delete(fn),
      show(state: DocumentVisibilityState) {
        this.visibilityState = state;
        listeners.forEach((fn) => fn());
      },
    };
  }

  it('polls every 5 s while visible, pauses while hidden, and reports a run of failures once', async () => {
    const doc = fakeDocument();
    const at: number[] = [];
    let failing = false;
    const onFailure = vi.fn();
    const start = Date.now();
    const poll = startDetailPoll({
      load: async () => {
        at.push((Date.now() - start) / 1000);
        if (failing) throw new ApiError('x', 500);
      },
      onFailure,
      doc: doc as never,
    });
    await vi.advanceTimersByTimeAsync(11_000);
    expect(at).toEqual([0, 5, 10]);
    doc.show('hidden');
    await vi.advanceTimersByTimeAsync(30_000);
    expect(at).toEqual([0, 5, 10]);
    failing = true;
    doc.show('visible');
    await vi.advanceTimersByTimeAsync(15_000);
    expect(at).toEqual([0, 5, 10, 41, 46, 51, 56]);
    expect(onFailure).toHaveBeenCalledTimes(1);
    failing = false;
    await vi.advanceTimersByTimeAsync(5_000);
    failing = true;
    await vi.advanceTimersByTimeAsync(5_000);
    expect(onFailure).toHaveBeenCalledTimes(2);
    poll.stop();
    await vi.advanceTimersByTimeAsync(30_000);
    expect(at).toHaveLength(9);
  });
});

describe('member dialog', () => {
  it.each([
    ['the owner on another member', true, { private: false, totalSeconds: 3900, categories: [{ name: '数学', seconds: 3900 }] }, ['1小时5分钟', '数学'], true],
    ['a member who hides their data', false, { private: true, totalSeconds: 0, categories: [] }, ['该成员隐藏了专注数据'], false],
  ])('%s', async (_name, canKick, focus, texts, kick) => {
    const service = fakeRooms({ getMemberFocus: () => ({ joinedText: '加入于 2026-06-01', ...focus }) });
    render(
      <MemberDialog
        session={{ api: service.api, token: 't', showMessage: vi.fn() }}
        groupId="g1"
        member={{ id: 'u2', name: '同学乙', avatar: '', usageDays: 12 }}
        canKick={canKick}
        onClose={vi.fn()}
        onKicked={vi.fn()}
      />,
    );
    const dialog = await screen.findByRole('dialog', { name: '同学乙' });
    for (const text of texts) await within(dialog).findAllByText(text);
    expect(within(dialog).getByText(/加入本室 加入于 2026-06-01 · 累计使用12天/)).toBeTruthy();
    expect(within(dialog).queryByRole('button', { name: '移出自习室' }) !== null).toBe(kick);
  });
});

describe('member list', () => {
  const member = (i: number) => ({
    id: `m${i}`, name: `成员${i}`, avatar: '', scene: i % 2, focusing: i === 1, studyMode: false, todayDurationSeconds: i, clockRate: 0, usageDays: 1,
  });
  it.each([
    [12, false],
    [300, true],
  ])('%i members: drawn whole unless windowed (%s)', (count, windowed) => {
    const members = Array.from({ length: count }, (_, i) => member(i));
    // jsdom lays nothing out: every box gets the size of the list in the window.
    const height = vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockReturnValue(420);
    const width = vi.spyOn(HTMLElement.prototype, 'clientWidth', 'get').mockReturnValue(900);
    onTestFinished(() => [height, width].forEach((spy) => spy.mockRestore()));
    const { container } = render(
      <Members members={members} currentUserId="m0" hasFocusSession={false} now={0} onOpen={vi.fn()} onStartFocus={vi.fn()} />,
    );
    const drawn = container.querySelectorAll('[data-member-id]').length;
    expect(container.querySelector('[data-windowed]')!.getAttribute('data-windowed')).toBe(String(windowed));
    if (windowed) expect(drawn).toBeGreaterThan(0);
    if (windowed) expect(drawn).toBeLessThan(count);
    else expect(drawn).toBe(count);
    expect(screen.getByText(`全部人数: ${count}人`)).toBeTruthy();
    expect(screen.getByText('正在专注: 1人')).toBeTruthy();
  });
});
