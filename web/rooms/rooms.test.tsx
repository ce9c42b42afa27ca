import { act, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../core/api_client';
import { FocusGroupSync } from './FocusGroupSync';
import { heartbeat, startPresenceLoop, type PresenceTimer } from './presence_loop';
import {
  assetUrl, builtInGroupAvatar, durationText, memberClock, MEMBERSHIP_EVENT, notifyMembershipChanged, roomIsFull, roomText,
} from './room_helpers';
import { GroupError, roomAction, roomMethods, rpc, type RoomApi } from './room_rpc';
import type { FocusGroupMember } from './room_types';

describe('room wording', () => {
  it.each([
    ['踢出本小组的组员', '移出自习室的成员'],
    ['专注小组已解散', '自习室已解散'],
    ['只有小组长可以修改组规', '只有室长可以修改室规'],
    ['组长已将你踢出组', '室长已将你移出自习室'],
    ['本组人数已满', '本室人数已满'],
    ['没有可替换的词', '没有可替换的词'],
  ])('%s → %s', (from, to) => expect(roomText(from)).toBe(to));
});

describe('member clocks and durations', () => {
  const NOW = 1_700_000_000_000;
  const member = (over: Partial<FocusGroupMember>): FocusGroupMember => ({
    id: 'm', name: 'm', avatar: '', scene: 0, focusing: true, studyMode: false, todayDurationSeconds: 60, clockRate: 0, usageDays: 1, ...over,
  });
  it.each([
    ['resting with nothing today', { focusing: false, todayDurationSeconds: 0, displaySeconds: 99 }, '休息中'],
    ['a running clock stops at its expiry', { displaySeconds: 3600, clockRate: 1, clockObservedAt: NOW - 10_000, clockExpiresAt: NOW - 5_000 }, '01:00:05'],
    ['a running clock without expiry runs to now', { durationSeconds: 59, clockRate: 1, clockObservedAt: NOW - 2_500 }, '00:01:01'],
    ['a stopped clock stays', { displaySeconds: 61, clockRate: 0, clockObservedAt: NOW - 50_000 }, '00:01:01'],
    ['hours are not wrapped', { displaySeconds: 100 * 3600 }, '100:00:00'],
    ['no seconds at all', {}, '—'],
  ])('%s', (_name, over, text) => expect(memberClock(member(over), NOW)).toBe(text));

  it.each([[null, '—'], [59, '0分钟'], [3599, '59分钟'], [3600, '1小时0分钟'], [7322.9, '2小时2分钟']])(
    '%s s reads %s', (s, text) => expect(durationText(s)).toBe(text),
  );

  it('refuses rooms at the size limit', () => {
    expect(roomIsFull({ capacity: 500, memberCount: 3 })).toBe(true);
    expect(roomIsFull({ capacity: 200, memberCount: 500 })).toBe(true);
    expect(roomIsFull({ capacity: 499, memberCount: 499 })).toBe(false);
  });
});

describe('room pictures', () => {
  it.each([
    ['avatar3', '/focus-group/avatar3.png'],
    [' /assets/focus-group/avatar7.png ', '/focus-group/avatar7.png'],
    ['https://cdn.example.test/assets/focus-group/diy_group_avatar.png?v=2', '/focus-group/diy_group_avatar.png'],
    ['assets/focus-group/default_avatar.png#x', '/focus-group/default_avatar.png'],
    ['https://img.example.test/u/1.jpg', 'https://img.example.test/u/1.jpg'],
    ['data:image/png;base64,AAAA', 'data:image/png;base64,AAAA'],
    ['data:text/html,<b>x</b>', '/focus-group/default_avatar.png'],
    ['javascript:alert(1)', '/focus-group/default_avatar.png'],
    ['avatar8', '/focus-group/default_avatar.png'],
    [null, '/focus-group/default_avatar.png'],
  ])('%s shows %s', (value, url) => expect(assetUrl(value)).toBe(url));

  it.each([['/assets/focus-group/avatar2.png', 'avatar2'], ['diy_group_avatar', null], ['avatar9', null]])(
    '%s is built-in %s', (value, name) => expect(builtInGroupAvatar(value)).toBe(name),
  );
});

describe('remote procedures', () => {
  const api = (reply: () => Promise<unknown>) => ({ request: vi.fn(reply) }) satisfies RoomApi;

  it('posts method and arguments with the token and answers the result', async () => {
    const remote = api(async () => ({ result: [{ id: 'g' }] }));
    expect(await roomMethods.listPublic(remote, 'tok', { category: -1, query: '  数学 ' })).toEqual([{ id: 'g' }]);
    expect(remote.request).toHaveBeenCalledWith('api/focus-groups/rpc', {
      method: 'POST', token: 'tok', body: { method: 'listPublic', args: [{ category: -1, query: '数学' }] },
    });
  });

  it.each([
    ['a service error keeps its status and the room wording', () => Promise.reject(new ApiError('小组不存在', 404)), '自习室不存在', 404],
    ['an empty service text', () => Promise.reject(new ApiError('', 500)), '自习室请求失败，请稍后重试', 500],
    ['anything else is the network', () => Promise.reject(new TypeError('fetch failed')), '网络连接失败，请稍后重试', 0],
  ])('%s', async (_name, reply, message, status) => {
    const error = (await rpc(api(reply), 'tok', 'getGroup', 'g').catch((e: unknown) => e)) as GroupError;
    expect(error).toBeInstanceOf(GroupError);
    expect([error.message, error.status, error.reason]).toEqual([message, status, null]);
  });

  it.each([
    [false, '操作失败'],
    [{ ok: false, message: '组员已满' }, '成员已满'],
    [{ ok: false }, '操作失败'],
  ])('a mutation answering %j fails with %s', async (result, message) => {
    await expect(roomAction(api(async () => ({ result })), 'tok', 'join', 'g', {})).rejects.toThrow(message);
  });

  it.each([[{ ok: true, id: 'g' }, { ok: true, id: 'g' }], [true, {}], [null, {}]])(
    'a mutation answering %j returns %j', async (result, value) => {
      expect(await roomAction(api(async () => ({ result })), 'tok', 'leave', 'g')).toEqual(value);
    },
  );

  it('announces membership changes as a window event', () => {
    const seen = vi.fn();
    window.addEventListener(MEMBERSHIP_EVENT, seen);
    notifyMembershipChanged();
    window.removeEventListener(MEMBERSHIP_EVENT, seen);
    expect(seen).toHaveBeenCalledTimes(1);
  });
});

describe('heartbeat', () => {
  it.each([
    ['focusing', { status: 'running', phase: 'focus' }],
    ['paused', { status: 'paused', phase: 'focus' }],
    ['resting', { status: 'running', phase: 'rest' }],
    ['resting_paused', { status: 'paused', phase: 'rest' }],
    ['awaiting_rest', { status: 'paused', phase: 'focus' }],
    ['awaiting_focus', { status: 'paused', phase: 'rest' }],
  ])('%s is reported as %j', (status, expected) => {
    expect(heartbeat({ status, totalFocusTime: 90.4 }, 5).session).toEqual({
      ...expected, studyMode: false, accumulatedMs: 90_000, totalFocusMs: 0, segmentStartedAt: 5, durationMs: null,
    });
  });

  it('sends no session when idle or completed, and caps a long run at 5 hours', () => {
    expect(heartbeat({ status: 'idle', totalFocusTime: 10 }, 1)).toEqual({ session: null });
    expect(heartbeat({ status: 'completed', totalFocusTime: 10 }, 1, 7)).toEqual({ session: null, syncedThrough: 7 });
    expect(heartbeat({ status: 'focusing', totalFocusTime: 6 * 3600 }, 1).session?.accumulatedMs).toBe(18_000_000);
  });
});

/** A fake service answering listJoined with the current rooms and recording every call. */
function fakeService() {
  const calls: { method: string; at: number; args: unknown[] }[] = [];
  const state = { groups: [{ id: 'g1' }] as unknown[], failListJoined: false };
  const api: RoomApi = {
    request: vi.fn(async (_path, options) => {
      const { method, args } = options.body as { method: string; args: unknown[] };
      calls.push({ method, at: Date.now(), args });
      if (method === 'listJoined') {
        if (state.failListJoined) throw new ApiError('服务器内部错误', 500);
        return { result: { groups: state.groups } };
      }
      return { result: { ok: true } };
    }),
  };
  return { api, calls, state };
}

describe('presence loop', () => {
  const T0 = Date.UTC(2026, 2, 10, 2);
  beforeEach(() => {
    vi.useFakeTimers();
    vi.setSystemTime(T0);
  });
  afterEach(() => vi.useRealTimers());

  const times = (calls: { method: string; at: number }[], method: string) =>
    calls.filter((c) => c.method === method).map((c) => (c.at - T0) / 1000);

  it('beats every 8 s while the timer runs, with a flush at most once a minute', async () => {
    const { api, calls } = fakeService();
    const flush = vi.fn(async () => undefined);
    const timer: PresenceTimer = { status: 'focusing', totalFocusTime: 600 };
    const loop = startPresenceLoop({ api, token: 'tok', readTimer: () => timer, flushOutbox: flush });
    await vi.advanceTimersByTimeAsync(70_000);
    expect(times(calls, 'sync')).toEqual([0, 8, 16, 24, 32, 40, 48, 56, 64]);
    expect(flush).toHaveBeenCalledTimes(2);
    const beats = calls.filter((c) => c.method === 'sync').map((c) => (c.args[0] as { syncedThrough?: number }).syncedThrough);
    expect(beats.map((b) => (b === undefined ? null : (b - T0) / 1000))).toEqual([0, null, null, null, null, null, null, null, 64]);
    expect(times(calls, 'listJoined')).toEqual([0]);
    loop.stop();
  });

  it('waits a minute for an idle member, and a failed flush drops only the synced mark', async () => {
    const { api, calls } = fakeService();
    const flush = vi.fn(async () => Promise.reject(new Error('offline')));
    const loop = startPresenceLoop({ api, token: 'tok', readTimer: () => ({ status: 'idle', totalFocusTime: 0 }), flushOutbox: flush });
    await vi.advanceTimersByTimeAsync(125_000);
    expect(times(calls, 'sync')).toEqual([0, 60, 120]);
    expect(calls.filter((c) => c.method === 'sync').every((c) => !('syncedThrough' in (c.args[0] as object)))).toBe(true);
    loop.stop();
  });

  it('re-checks after 30 s while unknown and every 5 minutes for a non-member', async () => {
    const { api, calls, state } = fakeService();
    state.failListJoined = true;
    const loop = startPresenceLoop({ api, token: 'tok', readTimer: () => ({ status: 'focusing', totalFocusTime: 0 }), flushOutbox: async () => undefined });
    await vi.advanceTimersByTimeAsync(31_000);
    expect(times(calls, 'listJoined')).toEqual([0, 30]);
    state.failListJoined = false;
    state.groups = [];
    await vi.advanceTimersByTimeAsync(600_000);
    expect(times(calls, 'listJoined')).toEqual([0, 30, 60, 360]);
    expect(times(calls, 'sync')).toEqual([]);
    loop.stop();
  });

  it('after leaving the last room re-checks at once, then every 5 minutes', async () => {
    const { api, calls, state } = fakeService();
    const loop = startPresenceLoop({ api, token: 'tok', readTimer: () => ({ status: 'idle', totalFocusTime: 0 }), flushOutbox: async () => undefined });
    await vi.advanceTimersByTimeAsync(1_000);
    state.groups = [];
    notifyMembershipChanged();
    await vi.advanceTimersByTimeAsync(400_000);
    expect(times(calls, 'listJoined')).toEqual([0, 1, 301]);
    expect(times(calls, 'sync')).toEqual([0]);
    loop.stop();
  });

  it('a user who joins a room while focusing is reported at once, not after the 5-minute wait', async () => {
    const { api, calls, state } = fakeService();
    const groups = state.groups;
    state.groups = [];
    const loop = startPresenceLoop({ api, token: 'tok', readTimer: () => ({ status: 'focusing', totalFocusTime: 90 }), flushOutbox: async () => undefined });
    await vi.advanceTimersByTimeAsync(20_000);
    expect(times(calls, 'sync')).toEqual([]);
    state.groups = groups;
    notifyMembershipChanged();
    await vi.advanceTimersByTimeAsync(10_000);
    expect(times(calls, 'listJoined')).toEqual([0, 20]);
    expect(times(calls, 'sync')).toEqual([20, 28]);
    loop.stop();
  });

  it('reports a status change at once, and stops on stop', async () => {
    const { api, calls } = fakeService();
    const timer: PresenceTimer = { status: 'idle', totalFocusTime: 0 };
    const loop = startPresenceLoop({ api, token: 'tok', readTimer: () => timer, flushOutbox: async () => undefined });
    await vi.advanceTimersByTimeAsync(5_000);
    timer.status = 'focusing';
    loop.timerStatusChanged();
    await vi.advanceTimersByTimeAsync(0);
    expect(times(calls, 'sync')).toEqual([0, 5]);
    loop.stop();
    const before = calls.length;
    await vi.advanceTimersByTimeAsync(600_000);
    loop.timerStatusChanged();
    expect(calls.length).toBe(before);
  });

  it.each([
    ['a non-member', (state: ReturnType<typeof fakeService>['state']) => (state.groups = [])],
    ['a user whose membership is unknown', (state: ReturnType<typeof fakeService>['state']) => (state.failListJoined = true)],
  ])('a status change of %s sends nothing', async (_name, arrange) => {
    const { api, calls, state } = fakeService();
    arrange(state);
    const timer: PresenceTimer = { status: 'idle', totalFocusTime: 0 };
    const loop = startPresenceLoop({ api, token: 'tok', readTimer: () => timer, flushOutbox: async () => undefined });
    await vi.advanceTimersByTimeAsync(5_000);
    timer.status = 'focusing';
    loop.timerStatusChanged();
    await vi.advanceTimersByTimeAsync(0);
    expect(times(calls, 'listJoined')).toEqual([0]);
    expect(times(calls, 'sync')).toEqual([]);
    loop.stop();
  });

  it('the component starts with a token, follows status changes and stops on sign-out and unmount', async () => {
    const { api, calls } = fakeService();
    const settings = vi.fn(async () => undefined);
    const flush = async () => undefined;
    const props = { api, flushOutbox: flush, refreshSyncedSettings: settings };
    const view = render(<FocusGroupSync {...props} token={null} timer={{ status: 'idle', totalFocusTime: 0 }} />);
    await act(() => vi.advanceTimersByTimeAsync(60_000));
    expect(calls).toEqual([]);
    view.rerender(<FocusGroupSync {...props} token="tok" timer={{ status: 'idle', totalFocusTime: 0 }} />);
    await act(() => vi.advanceTimersByTimeAsync(1_000));
    expect(settings).toHaveBeenCalledTimes(1);
    view.rerender(<FocusGroupSync {...props} token="tok" timer={{ status: 'focusing', totalFocusTime: 3 }} />);
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(times(calls, 'sync')).toEqual([60, 61]);
    view.rerender(<FocusGroupSync {...props} token={null} timer={{ status: 'focusing', totalFocusTime: 3 }} />);
    const afterSignOut = calls.length;
    await act(() => vi.advanceTimersByTimeAsync(600_000));
    expect(calls.length).toBe(afterSignOut);
    view.rerender(<FocusGroupSync {...props} token="tok2" timer={{ status: 'focusing', totalFocusTime: 3 }} />);
    await act(() => vi.advanceTimersByTimeAsync(0));
    view.unmount();
    const afterUnmount = calls.length;
    await act(() => vi.advanceTimersByTimeAsync(600_000));
    expect(calls.length).toBe(afterUnmount);
    expect(afterUnmount).toBeGreaterThan(afterSignOut);
  });
});

describe('room calls in the log', () => {
  it('never carry passwords or invite codes', async () => {
    const { KavroApi } = await import('../core/api_client');
    const { createFakeBridge } = await import('../core/bridge_fake');
    const { LogBuffer } = await import('../core/log_buffer');
    const { setPageLogger } = await import('../core/log');
    const replies = [
      new Response(JSON.stringify({ success: false, message: '自习室密码错误', data: null }), { status: 400 }),
      new Response(JSON.stringify({ success: true, message: 'ok', data: { result: { ok: true } } }), { status: 200 }),
    ];
    const bridge = createFakeBridge({ desktop: false, fetch: async () => replies.shift()! });
    const buffer = new LogBuffer(bridge, { now: () => 1, setTimeout: () => 0, clearTimeout: () => undefined });
    setPageLogger(buffer);
    try {
      const api = new KavroApi('http://127.0.0.1:9/', bridge);
      await expect(roomMethods.join(api, 'tok', 'g', { password: 'hunter22', inviteCode: 'QX7PLM2K' })).rejects.toThrow('自习室密码错误');
      await roomMethods.join(api, 'tok', 'g', { password: 'hunter22', inviteCode: 'QX7PLM2K' });
      const text = JSON.stringify(buffer.queue);
      expect(buffer.queue.length).toBeGreaterThan(0);
      expect(text).not.toMatch(/hunter22|QX7PLM2K/);
    } finally {
      setPageLogger(null);
    }
  });
});
