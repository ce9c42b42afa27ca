import { describe, expect, it } from 'vitest';
import { ApiError, KavroApi, normalizeApiBase, relayFailure, relayReply, versionCodeFromName } from './api_client';
import { createFakeBridge } from './bridge_fake';
import type { ApiRequest } from './ipc_commands';

function desktopApi(answer: (input: ApiRequest) => unknown) {
  const bridge = createFakeBridge({ handlers: { api_request: ({ input }) => answer(input) } });
  return { api: new KavroApi('http://127.0.0.1:9/', bridge), bridge };
}

function browserApi(respond: (url: string, init: RequestInit) => Response | Promise<Response>) {
  const seen: { url: string; init: RequestInit }[] = [];
  const bridge = createFakeBridge({
    desktop: false,
    fetch: async (url, init = {}) => {
      seen.push({ url, init });
      return respond(url, init);
    },
  });
  return { api: new KavroApi('http://127.0.0.1:9/base', bridge), seen };
}

const json = (body: unknown, status = 200) => new Response(JSON.stringify(body), { status });

async function failure(promise: Promise<unknown>): Promise<{ message: string; status?: number; type: string }> {
  try {
    await promise;
  } catch (error) {
    const e = error as ApiError;
    return { message: e.message, status: e.status, type: e.constructor.name };
  }
  throw new Error('expected a failure');
}

describe('identity and base', () => {
  it.each([
    ['1.20.2', '12002'], ['2', '20000'], ['1.x.3', '10003'], ['', '0'],
  ])('versionCodeFromName(%s) = %s', (name, code) => expect(versionCodeFromName(name)).toBe(code));

  it.each([
    [' http://h:1 ', 'http://h:1/'], ['http://h/api/', 'http://h/api/'], ['   ', 'http://127.0.0.1:8787/'],
  ])('normalizeApiBase(%j) = %s', (input, base) => expect(normalizeApiBase(input)).toBe(base));
});

describe('desktop route (api_request)', () => {
  it.each<[string, unknown, { message: string; status: number }]>([
    ['object rejection', { message: '登录已过期', status: 401 }, { message: '登录已过期', status: 401 }],
    ['object rejection with empty message', { message: '', status: 'x' }, { message: '请求失败', status: 0 }],
    ['text ending in a status', '服务不可用 (503)', { message: '服务不可用 (503)', status: 503 }],
    ['plain text', 'Command api_request not found', { message: 'Command api_request not found', status: 0 }],
    ['empty rejection', '', { message: '网络请求失败', status: 0 }],
    // The relay's failures before an answer read as in the browser route.
    ['relay time-out', { message: '网络请求失败: Operation timed out after 20000 milliseconds with 0 bytes received', status: 0 },
      { message: '网络请求超时，请稍后重试', status: 0 }],
    ['relay connect time-out', { message: '网络请求失败: Connection timed out after 20001 milliseconds', status: 0 },
      { message: '网络请求超时，请稍后重试', status: 0 }],
    ['relay refused', { message: '网络请求失败: Couldn\'t connect to server', status: 0 },
      { message: '无法连接同步服务器，请检查网络或跨域配置', status: 0 }],
    ['relay client not built', { message: '网络客户端初始化失败: out of memory', status: 0 },
      { message: '无法连接同步服务器，请检查网络或跨域配置', status: 0 }],
    ['service message that looks alike', { message: '网络请求失败: 上游错误', status: 502 }, { message: '网络请求失败: 上游错误', status: 502 }],
  ])('%s', (_name, reason, expected) => {
    const error = relayFailure(reason);
    expect(error).toBeInstanceOf(ApiError);
    expect({ message: error.message, status: error.status }).toEqual(expected);
  });

  it.each<[string, unknown, unknown]>([
    ['success without data', { success: true }, undefined],
    ['success with data', { success: true, data: { a: 1 } }, { a: 1 }],
  ])('envelope %s', (_name, reply, data) => expect(relayReply(reply)).toEqual(data));

  it.each<[string, unknown, string]>([
    ['success as text', { success: 'true', data: 1 }, '请求失败或响应格式错误'],
    ['HTTP 200 with success false', { success: false, message: '验证码错误' }, '验证码错误'],
    ['not an object', [1], '请求失败或响应格式错误'],
  ])('refused envelope: %s (status 0)', (_name, reply, message) => {
    expect(() => relayReply(reply)).toThrow(expect.objectContaining({ message, status: 0 }));
  });

  it('sends the request record with capabilities and rejects with the relay failure', async () => {
    const { api, bridge } = desktopApi(() => {
      throw { message: '未登录', status: 401 };
    });
    expect(await failure(api.request('/api/x?y=1', { method: 'POST', token: 'T', body: { a: 1 } }))).toEqual({
      message: '未登录', status: 401, type: 'ApiError',
    });
    expect(bridge.calls[0]).toEqual({
      command: 'api_request',
      args: { input: { baseUrl: 'http://127.0.0.1:9/', path: '/api/x?y=1', method: 'POST', token: 'T', body: { a: 1 }, form: null, capabilities: 'period-v1,attachments-v1' } },
    });
  });
});

describe('browser route (fetch)', () => {
  it('sends the client headers, the token and a JSON body to the resolved URL', async () => {
    const { api, seen } = browserApi(() => json({ success: true, data: 7 }));
    expect(await api.request('/api/todo/sync-upload', { method: 'POST', token: 'T', body: { x: 1 } })).toBe(7);
    expect(seen[0].url).toBe('http://127.0.0.1:9/base/api/todo/sync-upload');
    expect(seen[0].init.headers).toEqual({
      Accept: 'application/json',
      'X-App-Version-Name': '1.20.2',
      'X-App-Version-Code': '12002',
      'X-App-Channel': 'official',
      'X-App-Platform': 'web',
      'X-App-Capabilities': 'period-v1,attachments-v1',
      Authorization: 'Bearer T',
      'Content-Type': 'application/json',
    });
    expect(seen[0].init.body).toBe('{"x":1}');
  });

  it('sends a form in place of a body', async () => {
    const { api, seen } = browserApi(() => json({ success: true, data: null }));
    await api.request('api/f', { method: 'POST', body: { ignored: true }, form: { a: '1 2', b: 'x&y' } });
    expect(seen[0].init.body).toBe('a=1+2&b=x%26y');
    expect((seen[0].init.headers as Record<string, string>)['Content-Type']).toBe('application/x-www-form-urlencoded');
  });

  it.each<[string, () => Response | Promise<Response>, { message: string; status: number }]>([
    ['HTTP 200 with success false keeps status 200', () => json({ success: false, message: '不行' }), { message: '不行', status: 200 }],
    ['HTTP 401', () => json({ success: false, message: '登录已过期' }, 401), { message: '登录已过期', status: 401 }],
    ['unreadable error body', () => new Response('oops', { status: 502 }), { message: '请求失败 (502)', status: 502 }],
    ['network failure', () => Promise.reject(new TypeError('Failed to fetch')), { message: '无法连接同步服务器，请检查网络或跨域配置', status: 0 }],
  ])('%s', async (_name, respond, expected) => {
    const { api } = browserApi(respond);
    expect(await failure(api.request('api/x'))).toEqual({ ...expected, type: 'ApiError' });
  });

  it('fails before sending when the base is not a URL', async () => {
    const { api, seen } = browserApi(() => json({ success: true }));
    api.setBaseUrl('not a url');
    expect((await failure(api.request('api/x'))).type).toBe('TypeError');
    expect(seen).toHaveLength(0);
  });
});

describe('sync paths', () => {
  it.each<[string, unknown, string]>([
    ['no cursor', undefined, 'api/task/sync-download'],
    ['cursor 0', 0, 'api/task/sync-download'],
    ['cursor null', null, 'api/task/sync-download'],
    ['cursor NaN', NaN, 'api/task/sync-download'],
    ['cursor', 1_700_000_000_000, 'api/task/sync-download?last_sync_time=1700000000000'],
  ])('download with %s', async (_name, cursor, path) => {
    const { api, bridge } = desktopApi(() => ({ success: true, data: { task_lists: [], task_items: [] } }));
    await api.downloadDomain('T', 'task', cursor as number);
    expect((bridge.calls[0].args as { input: ApiRequest }).input.path).toBe(path);
  });

  it('uses the rewards paths and refuses unknown domains', async () => {
    const { api, bridge } = desktopApi(() => ({ success: true, data: null }));
    await api.uploadDomainDirect('T', 'rewards', {});
    expect((bridge.calls[0].args as { input: ApiRequest }).input.path).toBe('api/rewards/upload');
    expect((await failure(api.downloadDomain('T', 'nope' as never))).message).toBe('未知同步域：nope');
  });

  it('without a handler uploads each domain that has rows, in domain order; with one, only calls it', async () => {
    const { api, bridge } = desktopApi(() => ({ success: true, data: {} }));
    await api.uploadData('T', { todos: [{ id: 'a' }], task_lists: [{ id: 'l' }], goals: [] });
    expect(bridge.calls.map((c) => (c.args as { input: ApiRequest }).input.path)).toEqual(['api/task/sync-upload', 'api/todo/sync-upload']);
    const received: unknown[] = [];
    api.uploadHandler = async (_t, data) => void received.push(data);
    await api.updateTodo('T', { id: 'x' });
    expect(received).toEqual([{ todos: [{ id: 'x' }] }]);
    expect(bridge.calls).toHaveLength(2);
  });
});
