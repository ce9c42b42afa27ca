import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AUTH_STORAGE_KEY } from './account';
import { ApiError } from './api_client';
import { AUTH, startKit as started, storeKit, USER } from './app_store_kit';
import {
  MESSAGE_DURATION_MS, OFFLINE_MESSAGE, sameJsonText, SIGN_IN_EXPIRED, SYNC_CURSORS_PREFIX, SYNC_DONE, SYNC_STAMP_WITHHELD,
} from './app_store';
import { createEmptySyncData, rowsOf, type SyncData, type SyncRow } from './sync_data';

const T0 = Date.UTC(2026, 11, 17, 2, 0, 0);
const list = (id: string, extra: Partial<SyncRow> = {}): SyncRow => ({
  id, name: id, type: 'TODO', sort_order: 0, status: 'active', created_at: T0, updated_at: T0, ...extra,
});
const todo = (id: string, name: string, extra: Partial<SyncRow> = {}): SyncRow => ({
  id, name, task_list_id: 'L1', status: 'active', is_completed: false, created_at: T0, updated_at: T0, ...extra,
});
const seed = (extra: Partial<SyncData> = {}): SyncData => ({
  ...createEmptySyncData(), task_lists: [list('L1')], todos: [todo('t1', '写周报')], ...extra,
});

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'Date'] });
  vi.setSystemTime(T0);
});
afterEach(() => {
  vi.useRealTimers();
});

describe('background loop', () => {
  it('runs 30 s after start, stretches the delay 60, 120, 240, 300 s after failures and goes back to 30 s', async () => {
    const kit = await started(storeKit({ snapshot: seed() }));
    const runs: number[] = [];
    const delays: number[] = [];
    const runSync = kit.store.runSync.bind(kit.store);
    kit.store.runSync = async (...args) => {
      runs.push(Date.now() - T0);
      await runSync(...args);
      delays.push(kit.store.retryDelay);
    };
    kit.service.fail('api/task/sync-download', 500, '服务器错误', 4);
    let at = 0;
    for (const gap of [30_000, 60_000, 120_000, 240_000, 300_000, 30_000]) {
      await vi.advanceTimersByTimeAsync(gap - 1);
      expect(runs.length).toBe(delays.length);
      await vi.advanceTimersByTimeAsync(1);
      await kit.store.settled();
      at += gap;
      expect(runs.at(-1)).toBe(at);
    }
    expect(delays).toEqual([60_000, 120_000, 240_000, 300_000, 30_000, 30_000]);
  });

  it('runs 800 ms after a staged change of this account; a second change moves it; other accounts are ignored', async () => {
    const kit = await started(storeKit({ snapshot: seed() }));
    const runSync = vi.spyOn(kit.store, 'runSync');
    const pending = (account: string) => kit.events.dispatchEvent(new CustomEvent('kavro-sync-pending', { detail: account }));
    pending('someone-else');
    await vi.advanceTimersByTimeAsync(5_000);
    expect(runSync).not.toHaveBeenCalled();
    pending(USER);
    await vi.advanceTimersByTimeAsync(500);
    pending(USER);
    await vi.advanceTimersByTimeAsync(799);
    expect(runSync).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(runSync).toHaveBeenCalledWith('incremental', false);
  });

  it.each(['online', 'focus'])('"%s" schedules a run 800 ms later', async (name) => {
    const kit = await started(storeKit({ snapshot: seed() }));
    const runSync = vi.spyOn(kit.store, 'runSync');
    kit.events.dispatchEvent(new Event(name));
    await vi.advanceTimersByTimeAsync(799);
    expect(runSync).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(runSync).toHaveBeenCalledTimes(1);
  });

  it('while the browser is offline only re-checks every 30 s', async () => {
    const kit = await started(storeKit({ snapshot: seed() }));
    const runSync = vi.spyOn(kit.store, 'runSync');
    kit.net.online = false;
    await vi.advanceTimersByTimeAsync(90_000);
    expect(runSync).not.toHaveBeenCalled();
    kit.net.online = true;
    await vi.advanceTimersByTimeAsync(30_000);
    expect(runSync).toHaveBeenCalledTimes(1);
  });

  it('stops on sign-out', async () => {
    const kit = await started(storeKit({ snapshot: seed() }));
    const runSync = vi.spyOn(kit.store, 'runSync');
    kit.store.logout();
    kit.events.dispatchEvent(new Event('focus'));
    await vi.advanceTimersByTimeAsync(300_000);
    expect(runSync).not.toHaveBeenCalled();
  });
});

describe('sync runs', () => {
  it('the first run after a sign-in is full, after a reload with a stored sign-in incremental', async () => {
    const fresh = storeKit({ auth: null });
    fresh.store.start();
    const first = vi.spyOn(fresh.store, 'runSync');
    fresh.store.applyAuth(AUTH);
    await fresh.store.settled();
    expect(first.mock.calls).toEqual([['full', false]]);
    expect(fresh.store.ready).toBe(true);

    const reload = storeKit({ snapshot: seed() });
    const second = vi.spyOn(reload.store, 'runSync');
    await started(reload);
    expect(second.mock.calls).toEqual([['incremental', false]]);
    expect(rowsOf(reload.store.state.data, 'todos').map((t) => t.name)).toEqual(['写周报']);
  });

  it.each<[string, (kit: ReturnType<typeof storeKit>) => void, string]>([
    ['a clean run', () => undefined, SYNC_DONE],
    [
      'a cross-day todo without its end withholds the stamp',
      (kit) => kit.service.rows.set('todos', new Map([['x', todo('x', '跨天', { repeat_type: 'CROSS_DAY_SMART' })]])),
      SYNC_STAMP_WITHHELD,
    ],
    ['a failed domain', (kit) => kit.service.fail('api/countdown/sync-download', 500, '服务器错误'), '部分数据同步失败（countdown）：服务器错误'],
    ['a failed upload of the queue', (kit) => kit.service.fail('api/todo/sync-upload', 502, '网关错误'), '部分数据同步失败（上传队列）：网关错误'],
    ['a failed effort summary', (kit) => kit.service.fail('api/effort-assets/summary', 500, '努力值服务不可用'), '部分数据同步失败（努力值）：努力值服务不可用'],
    ['the browser offline', (kit) => (kit.net.online = false), OFFLINE_MESSAGE],
    ['an expired sign-in', (kit) => kit.service.fail('api/todo/sync-upload', 401, 'unauthorized'), SIGN_IN_EXPIRED],
  ])('syncNow after %s says so', async (_name, arrange, message) => {
    const kit = await started(storeKit({ snapshot: seed() }));
    await kit.store.localStore.stage(USER, [
      { id: 'e1', entity: 'todos', entityId: 't1', op: 'upsert', payload: todo('t1', '改过'), createdAt: T0 },
    ]);
    arrange(kit);
    await kit.store.syncNow('incremental');
    expect(kit.store.state.ui.message).toBe(message);
    expect(kit.store.state.ui.syncing).toBe(false);
  });

  it('a shown run drives the sync indicator; a silent one does not', async () => {
    const kit = await started(storeKit({ snapshot: seed() }));
    for (const [run, shown] of [[() => kit.store.syncNow('incremental'), true], [() => kit.store.runSync('incremental'), false], [() => kit.store.runSync('full'), true]] as const) {
      const held = kit.service.hold('api/task/sync-download');
      const running = run();
      await held.arrived;
      expect(kit.store.state.ui.syncing).toBe(shown);
      held.release();
      await running;
      expect(kit.store.state.ui.syncing).toBe(false);
    }
  });

  it.each<[string, boolean, string]>([
    ['a background run signs out silently', false, ''],
    ['syncNow signs out and says so', true, SIGN_IN_EXPIRED],
  ])('a 401: %s; the store file and the cursor key stay', async (_name, messages, message) => {
    const kit = await started(storeKit({ snapshot: seed() }));
    kit.storage.setItem(SYNC_CURSORS_PREFIX + USER, '{"todo":5}');
    kit.service.fail('api/task/sync-download', 401, 'unauthorized');
    await kit.store.runSync('incremental', messages);
    expect(kit.store.state.auth).toBeNull();
    expect(kit.storage.getItem(AUTH_STORAGE_KEY)).toBeNull();
    expect(kit.storage.getItem(SYNC_CURSORS_PREFIX + USER)).toBe('{"todo":5}');
    expect(kit.store.state.data.todos).toEqual([]);
    expect(kit.store.state.ui.message).toBe(message);
    expect(rowsOf(kit.stored(), 'todos').map((t) => t.id)).toEqual(['t1']);
  });

  it('a 401 of the fruit sync signs out too; its other failures are named', async () => {
    let failure: unknown = new ApiError('unauthorized', 401);
    const fruit = { sync: async () => { throw failure; }, refreshCatalogue: async () => undefined, bindAccount: () => undefined };
    const kit = await started(storeKit({ snapshot: seed(), fruit }));
    expect(kit.store.state.auth).toBeNull();

    failure = new ApiError('水果服务不可用', 500);
    const again = await started(storeKit({ snapshot: seed(), fruit }));
    await again.store.syncNow('incremental');
    expect(again.store.state.auth).not.toBeNull();
    expect(again.store.state.ui.message).toBe('部分数据同步失败（水果图鉴）：水果服务不可用');
  });
});

describe('state changes', () => {
  it('clears the message 3,200 ms later unless another replaced it', async () => {
    const kit = storeKit({ auth: null });
    kit.store.setMessage('已保存');
    await vi.advanceTimersByTimeAsync(MESSAGE_DURATION_MS - 1);
    expect(kit.store.state.ui.message).toBe('已保存');
    await vi.advanceTimersByTimeAsync(1);
    expect(kit.store.state.ui.message).toBe('');

    kit.store.setMessage('第一条');
    await vi.advanceTimersByTimeAsync(1_000);
    kit.store.setMessage('第二条');
    await vi.advanceTimersByTimeAsync(MESSAGE_DURATION_MS - 1);
    expect(kit.store.state.ui.message).toBe('第二条');
    await vi.advanceTimersByTimeAsync(1);
    expect(kit.store.state.ui.message).toBe('');
  });

  it('saves the snapshot only when its text changed', async () => {
    const kit = await started(storeKit({ snapshot: seed() }));
    const saves = kit.host.saves;
    kit.store.updateAppState((s) => ({ ...s, data: JSON.parse(JSON.stringify(s.data)) as SyncData }));
    await kit.store.settled();
    expect(kit.host.saves).toBe(saves);
    kit.store.updateAppState((s) => ({ ...s, data: { ...s.data, todos: [todo('t1', '改名', { updated_at: T0 + 1 })] } }));
    await kit.store.settled();
    expect(kit.host.saves).toBeGreaterThan(saves);
    expect(rowsOf(kit.stored(), 'todos')[0].name).toBe('改名');
    expect(kit.outbox().map((e) => e.entityId)).toEqual(['t1']);
  });

  it.each<[string, unknown, string]>([
    ['its own message', '保存本地数据失败: No space left on device', '保存本地数据失败: No space left on device'],
    ['the default without one', '', '本地数据保存失败'],
  ])('a failed snapshot save shows %s', async (_name, failure, message) => {
    const kit = await started(storeKit({ snapshot: seed() }));
    kit.bridge.handlers.storage_save_state = () => {
      throw failure instanceof Error ? failure : new Error(String(failure));
    };
    kit.store.updateAppState((s) => ({ ...s, data: { ...s.data, todos: [todo('t1', '改名', { updated_at: T0 + 1 })] } }));
    await kit.store.settled();
    expect(kit.store.state.ui.message).toBe(message);
    expect(rowsOf(kit.store.state.data, 'todos')[0].name).toBe('改名');
  });

  it('a browser page closed while its saves wait for the paint stores the last change too', async () => {
    const kit = await started(storeKit({ snapshot: seed(), browser: true }));
    kit.paints.hold();
    const rename = (name: string, at: number) => kit.store.updateAppState((s) => ({ ...s, data: { ...s.data, todos: [todo('t1', name, { updated_at: at })] } }));
    rename('第一次', T0 + 1);
    await vi.waitFor(() => expect(kit.paints.waiting).toBe(1));
    // The next save is queued behind the first, which waits for a frame that never comes.
    rename('第二次', T0 + 2);
    await vi.advanceTimersByTimeAsync(0);
    kit.events.dispatchEvent(new Event('pagehide'));
    expect(rowsOf(kit.stored(), 'todos').map((t) => t.name)).toEqual(['第二次']);
    expect(kit.outbox().map((e) => [e.entityId, e.payload?.name])).toEqual([['t1', '第二次']]);
    kit.paints.release();
    await kit.store.settled();
    expect(rowsOf(kit.stored(), 'todos').map((t) => t.name)).toEqual(['第二次']);
  });

  it('refuses a data set from which rows vanished, and writes nothing', async () => {
    const kit = await started(storeKit({ snapshot: seed({ todos: [todo('t1', 'a'), todo('t2', 'b')] }) }));
    const before = kit.store.state;
    kit.store.updateAppState((s) => ({ ...s, data: { ...s.data, todos: [todo('t1', 'a 改')] } }));
    expect(kit.store.state).toBe(before);
    expect(kit.store.pending.size).toBe(0);
  });

  it('keeps a change made while a download is in flight and uploads it with the next flush', async () => {
    const kit = await started(storeKit({ snapshot: seed() }));
    kit.service.rows.set('todos', new Map([['t1', todo('t1', '写周报')], ['t9', todo('t9', '服务器上的')]]));
    const held = kit.service.hold('api/todo/sync-download');
    const run = kit.store.runSync('incremental');
    await held.arrived;
    kit.store.updateAppState((s) => ({
      ...s,
      data: { ...s.data, todos: rowsOf(s.data, 'todos').map((t) => (t.id === 't1' ? { ...t, name: '下载中改的', updated_at: T0 + 5 } : t)) },
    }));
    held.release();
    await run;
    const names = Object.fromEntries(rowsOf(kit.store.state.data, 'todos').map((t) => [t.id, t.name]));
    expect(names).toEqual({ t1: '下载中改的', t9: '服务器上的' });
    await kit.store.runSync('incremental');
    expect(kit.service.row('todos', 't1')?.name).toBe('下载中改的');
    expect(kit.outbox()).toEqual([]);
  });
});

describe('rows an action hands over', () => {
  const named = (rows: SyncRow[] | undefined) => Object.fromEntries((rows ?? []).map((r) => [r.id, r.name]));

  it('uploads a pending edit over the given row, and the state\'s copy over a stale given row', async () => {
    const kit = await started(storeKit({ snapshot: seed({ todos: [todo('t1', '原'), todo('t2', '原'), todo('t3', '原')] }) }));
    const rename = (id: string, name: string) => (s: typeof kit.store.state) => ({
      ...s, data: { ...s.data, todos: rowsOf(s.data, 'todos').map((t) => (t.id === id ? { ...t, name } : t)) },
    });
    kit.store.updateAppState(rename('t1', '待上传的改动'));
    // A merge, not a user edit: only the state holds it.
    kit.store.updateAppState(rename('t2', '状态里的'), false);
    await kit.store.api.uploadData(AUTH.token, { todos: [todo('t1', '旧的'), todo('t2', '旧的'), todo('t4', '新的')] });
    expect(named([...(kit.service.rows.get('todos')?.values() ?? [])])).toEqual({ t1: '待上传的改动', t2: '状态里的', t4: '新的' });
    expect(kit.outbox()).toEqual([]);
  });

  it.each<[string, (row: SyncRow) => SyncRow, string, number]>([
    ['the state\'s own row', (row) => row, USER, 1],
    ['an equal copy', (row) => ({ ...row }), USER, 1],
    ['an older version than the state holds', (row) => ({ ...row, name: '改之前' }), USER, 0],
    ['a row of an account signed out meanwhile', (row) => ({ ...row, name: '改之前' }), 'u-earlier', 1],
  ])('queueLocalMutation with %s', async (_name, version, account, queued) => {
    const kit = await started(storeKit({ snapshot: seed() }));
    const current = rowsOf(kit.store.state.data, 'todos')[0];
    await kit.store.queueLocalMutation('todos', 't1', version(current), account);
    const entries = kit.host.read(account).outbox ?? [];
    expect(entries.map((e) => [e.entityId, e.payload?.name])).toEqual(queued ? [['t1', version(current).name]] : []);
  });
});

describe('sameJsonText', () => {
  const a = seed({ todos: [todo('t1', 'a'), todo('t2', 'b'), todo('t3', 'c')] });
  const rows = a.todos as SyncRow[];
  it.each<[string, SyncData, boolean]>([
    ['a deep copy', JSON.parse(JSON.stringify(a)) as SyncData, true],
    ['one row replaced by an equal copy', { ...a, todos: [rows[0], { ...rows[1] }, rows[2]] }, true],
    ['one row changed', { ...a, todos: [rows[0], { ...rows[1], name: 'x' }, rows[2]] }, false],
    ['two rows swapped', { ...a, todos: [rows[1], rows[0], rows[2]] }, false],
    ['a row added', { ...a, todos: [todo('t0', 'n'), ...rows] }, false],
  ])('%s: %s', (_name, b, same) => {
    expect(sameJsonText(a, b)).toBe(same);
  });
});
