import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AUTH_STORAGE_KEY, type AuthRecord } from '../../core/account';
import { ApiError } from '../../core/api_client';
import { MISSING_ACCOUNT_ID, SYNC_CURSORS_PREFIX } from '../../core/app_store';
import { AUTH, storeKit, USER } from './actions_kit';
import {
  CODE_SENT, EMAIL_AND_CODE_REQUIRED, EMAIL_REQUIRED, LOGIN_DONE, NEW_EMAIL_CONFIRM, QR_LOAD_FAILED, QR_LOGIN_FAILED,
  QR_POLL_FAILED, QR_REPLY_INCOMPLETE, safeQrImageUrl,
} from '../../core/sign_in';
import { AccountChangedError } from '../../core/sync_coordinator';
import { createEmptySyncData, rowsOf, type SyncData } from '../../core/sync_data';

const T0 = Date.UTC(2026, 11, 17, 2, 0, 0);
const todo = (id: string, name: string) => ({
  id, name, task_list_id: 'L1', status: 'active', is_completed: false, created_at: T0, updated_at: T0,
});
const seed = (): SyncData => ({ ...createEmptySyncData(), todos: [todo('t1', '写周报')] });

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'Date'] });
  vi.setSystemTime(T0);
});
afterEach(() => {
  vi.useRealTimers();
});

/** A signed-out store, started, with the sign-in service calls stubbed. */
function signedOut(options: { confirm?: (text: string) => boolean } = {}) {
  const kit = storeKit({ auth: null, confirm: options.confirm });
  kit.store.start();
  const api = kit.store.api;
  const calls = {
    sendEmailCode: vi.spyOn(api, 'sendEmailCode'),
    emailLogin: vi.spyOn(api, 'emailLogin'),
    create: vi.spyOn(api, 'createWeChatQrSession'),
    status: vi.spyOn(api, 'getWeChatQrSession'),
  };
  return { ...kit, calls };
}

describe('requesting an e-mail code', () => {
  it.each<[string, { confirm: boolean | null; isNew: boolean }, { sends: boolean[]; message: string; cooldown: number }]>([
    ['a known address', { confirm: null, isNew: false }, { sends: [false], message: CODE_SENT, cooldown: 60 }],
    ['a new address, confirmed', { confirm: true, isNew: true }, { sends: [false, true], message: CODE_SENT, cooldown: 60 }],
    ['a new address, declined', { confirm: false, isNew: true }, { sends: [false], message: '', cooldown: 0 }],
  ])('%s', async (_name, given, expected) => {
    const asked: string[] = [];
    const kit = signedOut({ confirm: (text) => (asked.push(text), given.confirm ?? false) });
    kit.calls.sendEmailCode.mockImplementation(async (_email, force) => ({ is_new_email: given.isNew && !force }));
    kit.store.updateAppState((s) => ({ ...s, apiBase: ' http://127.0.0.1:9001 ' }), false);
    kit.actions.setLoginEmail('  Me@Kavro.test ');
    await kit.actions.sendCode();
    expect(kit.calls.sendEmailCode.mock.calls).toEqual(expected.sends.map((force) => ['Me@Kavro.test', force]));
    expect(asked).toEqual(given.confirm === null ? [] : [NEW_EMAIL_CONFIRM]);
    expect(kit.store.state.ui.codeCooldown).toBe(expected.cooldown);
    expect(kit.store.state.ui.message).toBe(expected.message);
    expect(kit.store.state.ui.loading).toBe(false);
    expect(kit.store.state.loginEmail).toBe('Me@Kavro.test');
    expect(kit.store.state.apiBase).toBe('http://127.0.0.1:9001/');
    expect(kit.store.api.getBaseUrl()).toBe('http://127.0.0.1:9001/');
  });

  it('without an address asks for one and sends nothing', async () => {
    const kit = signedOut();
    kit.actions.setLoginEmail('   ');
    await kit.actions.sendCode();
    expect(kit.calls.sendEmailCode).not.toHaveBeenCalled();
    expect(kit.store.state.ui.message).toBe(EMAIL_REQUIRED);
  });

  it('counts the cool-down 60 to 0 once a second; a new code restarts it', async () => {
    const kit = signedOut();
    kit.calls.sendEmailCode.mockResolvedValue({ is_new_email: false });
    kit.actions.setLoginEmail('a@kavro.test');
    await kit.actions.sendCode();
    const seen = [kit.store.state.ui.codeCooldown];
    for (let i = 0; i < 25; i += 1) {
      await vi.advanceTimersByTimeAsync(1_000);
      seen.push(kit.store.state.ui.codeCooldown);
    }
    expect(seen).toEqual(Array.from({ length: 26 }, (_, i) => 60 - i));
    await kit.actions.sendCode(true);
    expect(kit.store.state.ui.codeCooldown).toBe(60);
    await vi.advanceTimersByTimeAsync(59_000);
    expect(kit.store.state.ui.codeCooldown).toBe(1);
    await vi.advanceTimersByTimeAsync(1_000);
    expect(kit.store.state.ui.codeCooldown).toBe(0);
    expect(vi.getTimerCount()).toBe(0);
  });

  it('a failure shows the service message, or the default one, and ends loading', async () => {
    const kit = signedOut();
    kit.actions.setLoginEmail('a@kavro.test');
    kit.calls.sendEmailCode.mockRejectedValueOnce(new ApiError('发送过于频繁', 429));
    await kit.actions.sendCode();
    expect(kit.store.state.ui.message).toBe('发送过于频繁');
    kit.calls.sendEmailCode.mockRejectedValueOnce({});
    await kit.actions.sendCode();
    expect(kit.store.state.ui.message).toBe('发送验证码失败');
    expect(kit.store.state.ui.loading).toBe(false);
    expect(kit.store.state.ui.codeCooldown).toBe(0);
  });
});

describe('e-mail login', () => {
  it.each<[string, string, string]>([
    ['no code', 'a@kavro.test', ' '],
    ['no address', '', '123456'],
  ])('with %s asks for both and calls nothing', async (_name, email, code) => {
    const kit = signedOut();
    kit.actions.setLoginEmail(email);
    kit.actions.setLoginCode(code);
    await kit.actions.login();
    expect(kit.calls.emailLogin).not.toHaveBeenCalled();
    expect(kit.store.state.ui.message).toBe(EMAIL_AND_CODE_REQUIRED);
    expect(kit.store.accountEpoch).toBe(0);
  });

  it('signs in: the record is stored, the epoch raised, the code cleared and the first sync is full', async () => {
    const kit = signedOut();
    kit.calls.emailLogin.mockResolvedValue({ token: 'tok', user: { id: USER, email: 'a@kavro.test' } });
    const runSync = vi.spyOn(kit.store, 'runSync');
    kit.actions.setLoginEmail(' a@kavro.test ');
    kit.actions.setLoginCode(' 123456 ');
    await kit.actions.login();
    expect(kit.calls.emailLogin).toHaveBeenCalledWith('a@kavro.test', '123456');
    expect(JSON.parse(kit.storage.getItem(AUTH_STORAGE_KEY) ?? 'null')).toEqual({ token: 'tok', user: { id: USER, email: 'a@kavro.test' } });
    expect(kit.store.accountEpoch).toBe(1);
    expect(kit.store.state.loginCode).toBe('');
    expect(kit.store.state.loginEmail).toBe(' a@kavro.test ');
    await kit.store.settled();
    expect(runSync.mock.calls[0]).toEqual(['full', false]);
  });

  it.each<[string, unknown, string]>([
    ['a user without any account id', { token: 'tok', user: { name: '无名' } }, MISSING_ACCOUNT_ID],
    ['no user at all', { token: 'tok' }, MISSING_ACCOUNT_ID],
    ['no token', { user: { id: 'u9' } }, '登录失败'],
  ])('a reply with %s stores nothing and says why', async (_name, reply, message) => {
    const kit = signedOut();
    kit.calls.emailLogin.mockResolvedValue(reply);
    kit.actions.setLoginEmail('a@kavro.test');
    kit.actions.setLoginCode('123456');
    await kit.actions.login();
    expect(kit.storage.getItem(AUTH_STORAGE_KEY)).toBeNull();
    expect(kit.store.state.auth).toBeNull();
    expect(kit.store.accountEpoch).toBe(0);
    expect(kit.store.state.ui.message).toBe(message);
    expect(kit.store.state.ui.loading).toBe(false);
  });

  it('a wrong code shows the service message and keeps what was typed', async () => {
    const kit = signedOut();
    kit.calls.emailLogin.mockRejectedValue(new ApiError('验证码错误', 400));
    kit.actions.setLoginEmail('a@kavro.test');
    kit.actions.setLoginCode('000000');
    await kit.actions.login();
    expect(kit.store.state.ui.message).toBe('验证码错误');
    expect(kit.store.state.loginCode).toBe('000000');
  });
});

describe('QR login', () => {
  const session = (id: string, extra: object = {}) => ({ session_id: id, qr_image_url: `data:image/svg+xml;base64,${id}`, expires_in: 300, ...extra });

  it('polls 1.8 s after the code, then every 2 s; "scanned" is shown; "confirmed" signs in', async () => {
    const kit = signedOut();
    kit.calls.create.mockResolvedValue(session('s1'));
    const replies: unknown[] = [
      { status: 'pending', expires_in: 298 },
      { status: 'scanned', expires_in: 296 },
      { status: 'confirmed', token: 'qr-token', user: { id: 'qr-user' } },
    ];
    const at: number[] = [];
    kit.calls.status.mockImplementation(async () => {
      at.push(Date.now() - T0);
      return replies.shift();
    });
    await kit.actions.openWeChatQrLogin();
    expect(kit.store.state.weChatQrLogin).toEqual({
      open: true, loading: false, sessionId: 's1', imageUrl: 'data:image/svg+xml;base64,s1', expiresIn: 300, scanned: false, error: '',
    });
    await vi.advanceTimersByTimeAsync(1_800);
    expect(kit.store.state.weChatQrLogin.expiresIn).toBe(298);
    await vi.advanceTimersByTimeAsync(2_000);
    expect(kit.store.state.weChatQrLogin.scanned).toBe(true);
    await vi.advanceTimersByTimeAsync(2_000);
    expect(at).toEqual([1_800, 3_800, 5_800]);
    expect(kit.calls.status).toHaveBeenCalledWith('s1');
    expect(kit.store.state.auth?.token).toBe('qr-token');
    expect(kit.store.state.weChatQrLogin.open).toBe(false);
    expect(kit.store.state.ui.message).toBe(LOGIN_DONE);
    expect(kit.store.accountEpoch).toBe(1);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(kit.calls.status).toHaveBeenCalledTimes(3);
  });

  it.each<[string, unknown]>([
    ['"expired"', { status: 'expired' }],
    ['expires_in 0 in a pending reply', { status: 'pending', expires_in: 0 }],
    ['a session the service does not know (404, e.g. after its restart)', new ApiError('登录会话不存在', 404)],
  ])('%s fetches a new code and polls that one', async (_name, reply) => {
    const kit = signedOut();
    kit.calls.create.mockResolvedValueOnce(session('old')).mockResolvedValueOnce(session('new'));
    if (reply instanceof Error) kit.calls.status.mockRejectedValueOnce(reply);
    else kit.calls.status.mockResolvedValueOnce(reply);
    kit.calls.status.mockResolvedValue({ status: 'pending', expires_in: 290 });
    await kit.actions.openWeChatQrLogin();
    await vi.advanceTimersByTimeAsync(1_800);
    expect(kit.calls.create).toHaveBeenCalledTimes(2);
    expect(kit.store.state.weChatQrLogin.sessionId).toBe('new');
    await vi.advanceTimersByTimeAsync(1_800);
    expect(kit.calls.status.mock.calls.map((c) => c[0])).toEqual(['old', 'new']);
  });

  it.each<[string, unknown, string]>([
    ['without a token', { status: 'confirmed', user: { id: 'x' } }, QR_REPLY_INCOMPLETE],
    ['without an account id', { status: 'confirmed', token: 't', user: { nickname: '匿名' } }, MISSING_ACCOUNT_ID],
    ['"failed" with a message', { status: 'failed', message: '用户拒绝授权', expires_in: 120 }, '用户拒绝授权'],
    ['"failed" without one', { status: 'failed' }, QR_LOGIN_FAILED],
  ])('a reply %s shows the error, signs nobody in and stops polling', async (_name, reply, error) => {
    const kit = signedOut();
    kit.calls.create.mockResolvedValue(session('s1'));
    kit.calls.status.mockResolvedValue(reply);
    await kit.actions.openWeChatQrLogin();
    await vi.advanceTimersByTimeAsync(1_800);
    expect(kit.store.state.weChatQrLogin).toMatchObject({ open: true, loading: false, scanned: false, error });
    expect(kit.store.state.auth).toBeNull();
    expect(kit.storage.getItem(AUTH_STORAGE_KEY)).toBeNull();
    expect(kit.store.accountEpoch).toBe(0);
    await vi.advanceTimersByTimeAsync(20_000);
    expect(kit.calls.status).toHaveBeenCalledTimes(1);
  });

  it('a failed status request shows its message and polls again 3 s later', async () => {
    const kit = signedOut();
    kit.calls.create.mockResolvedValue(session('s1'));
    kit.calls.status
      .mockRejectedValueOnce(new ApiError('网络请求超时，请稍后重试', 0))
      .mockRejectedValueOnce({})
      .mockResolvedValue({ status: 'pending', expires_in: 200 });
    await kit.actions.openWeChatQrLogin();
    await vi.advanceTimersByTimeAsync(1_800);
    expect(kit.store.state.weChatQrLogin.error).toBe('网络请求超时，请稍后重试');
    await vi.advanceTimersByTimeAsync(2_999);
    expect(kit.calls.status).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(kit.store.state.weChatQrLogin.error).toBe(QR_POLL_FAILED);
    await vi.advanceTimersByTimeAsync(3_000);
    expect(kit.store.state.weChatQrLogin).toMatchObject({ error: '', expiresIn: 200 });
  });

  it('a failed session request keeps the dialog open with the error; refresh asks again', async () => {
    const kit = signedOut();
    kit.calls.create.mockRejectedValueOnce({}).mockResolvedValueOnce(session('s2'));
    await kit.actions.openWeChatQrLogin();
    expect(kit.store.state.weChatQrLogin).toMatchObject({ open: true, loading: false, sessionId: null, error: QR_LOAD_FAILED });
    await vi.advanceTimersByTimeAsync(10_000);
    expect(kit.calls.status).not.toHaveBeenCalled();
    await kit.actions.refreshWeChatQrLogin();
    expect(kit.store.state.weChatQrLogin).toMatchObject({ sessionId: 's2', error: '' });
  });

  it('closing the dialog while a status request is in flight ignores its reply', async () => {
    const kit = signedOut();
    kit.calls.create.mockResolvedValue(session('s1'));
    let answer: (value: unknown) => void = () => undefined;
    kit.calls.status.mockImplementation(() => new Promise((resolve) => (answer = resolve)));
    await kit.actions.openWeChatQrLogin();
    await vi.advanceTimersByTimeAsync(1_800);
    expect(kit.calls.status).toHaveBeenCalledTimes(1);
    kit.actions.closeWeChatQrLogin();
    answer({ status: 'confirmed', token: 'late', user: { id: 'late-user' } });
    await vi.advanceTimersByTimeAsync(10_000);
    expect(kit.store.state.auth).toBeNull();
    expect(kit.store.state.weChatQrLogin).toEqual({
      open: false, loading: false, sessionId: null, imageUrl: null, expiresIn: 0, scanned: false, error: '',
    });
    expect(kit.calls.status).toHaveBeenCalledTimes(1);
  });

  it('closing while the code is being made drops the late session', async () => {
    const kit = signedOut();
    let answer: (value: unknown) => void = () => undefined;
    kit.calls.create.mockImplementation(() => new Promise((resolve) => (answer = resolve)));
    const opening = kit.actions.openWeChatQrLogin();
    expect(kit.store.state.weChatQrLogin).toMatchObject({ open: true, loading: true });
    kit.actions.closeWeChatQrLogin();
    answer(session('late'));
    await opening;
    await vi.advanceTimersByTimeAsync(10_000);
    expect(kit.store.state.weChatQrLogin.open).toBe(false);
    expect(kit.calls.status).not.toHaveBeenCalled();
  });

  it('an e-mail login while the QR dialog polls stops the poll', async () => {
    const kit = signedOut();
    kit.calls.create.mockResolvedValue(session('s1'));
    kit.calls.status.mockResolvedValue({ status: 'pending', expires_in: 200 });
    kit.calls.emailLogin.mockResolvedValue({ token: 'tok', user: { id: USER } });
    await kit.actions.openWeChatQrLogin();
    kit.actions.setLoginEmail('a@kavro.test');
    kit.actions.setLoginCode('123456');
    await kit.actions.login();
    expect(kit.store.state.weChatQrLogin.open).toBe(false);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(kit.calls.status).not.toHaveBeenCalled();
  });

  it.each<[string | null, string | null]>([
    ['https://qr.example/a.png', 'https://qr.example/a.png'],
    ['data:image/png;base64,AAAA', 'data:image/png;base64,AAAA'],
    ['http://qr.example/a.png', null],
    ['javascript:alert(1)', null],
    ['data:text/html,<b>x</b>', null],
    [null, null],
  ])('the picture address %s is shown as %s', (url, shown) => {
    expect(safeQrImageUrl(url)).toBe(shown);
  });
});

describe('the account epoch', () => {
  const other: AuthRecord = { token: 'token-2', user: { id: 'u2' } };

  it('every sign-in and sign-out raises it; sign-out removes the stored record and the old cursors key', async () => {
    const kit = storeKit({ snapshot: seed() });
    kit.store.start();
    await kit.store.settled();
    kit.storage.setItem(SYNC_CURSORS_PREFIX + USER, '{}');
    const epochs = [kit.store.accountEpoch];
    kit.actions.logout();
    epochs.push(kit.store.accountEpoch);
    expect(kit.storage.getItem(AUTH_STORAGE_KEY)).toBeNull();
    expect(kit.storage.getItem(SYNC_CURSORS_PREFIX + USER)).toBeNull();
    kit.store.applyAuth(other);
    epochs.push(kit.store.accountEpoch);
    kit.store.applyAuth(null);
    epochs.push(kit.store.accountEpoch);
    kit.store.applyAuth(AUTH);
    epochs.push(kit.store.accountEpoch);
    expect(epochs).toEqual([0, 1, 2, 3, 4]);
    expect(() => kit.store.applyAuth({ token: 'x', user: {} })).toThrow(MISSING_ACCOUNT_ID);
    expect(kit.store.accountEpoch).toBe(4);
    expect(JSON.parse(kit.storage.getItem(AUTH_STORAGE_KEY) ?? 'null')).toEqual(AUTH);
    // The signed-out account's store file stays and is read again at its next sign-in.
    await kit.store.settled();
    expect(rowsOf(kit.store.state.data, 'todos').map((t) => t.id)).toEqual(['t1']);
  });

  it('an upload queued behind a running sync ends with AccountChangedError once the account changed', async () => {
    const kit = storeKit({ snapshot: seed() });
    kit.store.start();
    await kit.store.settled();
    const held = kit.service.hold('api/task/sync-download');
    const running = kit.store.syncNow('incremental');
    await held.arrived;
    const queued = kit.store.api.uploadSync(AUTH.token, { todos: [todo('t2', '排队的')] });
    queued.catch(() => undefined);
    await vi.advanceTimersByTimeAsync(0);
    kit.store.applyAuth(other);
    held.release();
    await expect(queued).rejects.toBeInstanceOf(AccountChangedError);
    await running;
    // The row is in the first account's outbox, for its next sign-in.
    expect(kit.outbox().map((e) => e.entityId)).toContain('t2');
  });

  it('a sign-out during the QR poll stops it', async () => {
    const kit = storeKit({ snapshot: seed() });
    kit.store.start();
    await kit.store.settled();
    const status = vi.spyOn(kit.store.api, 'getWeChatQrSession').mockResolvedValue({ status: 'pending', expires_in: 100 });
    vi.spyOn(kit.store.api, 'createWeChatQrSession').mockResolvedValue({ session_id: 's', qr_image_url: null, expires_in: 100 });
    await kit.actions.openWeChatQrLogin();
    kit.actions.logout();
    await vi.advanceTimersByTimeAsync(10_000);
    expect(status).not.toHaveBeenCalled();
  });
});
