import { afterEach, describe, expect, it, vi } from 'vitest';
import type { KavroApi } from '../../core/api_client';
import { createFakeBridge } from '../../core/bridge_fake';
import { formatTime, unreadBadge } from './message_time';
import {
  authorization, BROWSER_UPLOAD_UNAVAILABLE, CREDENTIAL_FAILED, credentials, dropCachedCredentials, uploadImages,
  uploadRecentLogs, uploadToCos,
} from './object_upload';

const NOW = Date.UTC(2026, 11, 18, 4, 0, 0);
const NOW_S = NOW / 1000;
const grant = (expiredTime?: number) => ({
  credentials: { tmpSecretId: 'AKIDtest', tmpSecretKey: 'secret-key', sessionToken: 'session' },
  bucket_host: 'bucket.example:443',
  ...(expiredTime === undefined ? {} : { expiredTime }),
});

/** An api whose service answers the credential request and whose host answers the upload relay. */
function fakeApi(options: { desktop?: boolean; status?: number[]; logs?: number[]; grants?: unknown[] } = {}) {
  const statuses = [...(options.status ?? [])];
  const grants = [...(options.grants ?? [grant(NOW_S + 1800)])];
  const bridge = createFakeBridge({
    desktop: options.desktop ?? true,
    handlers: {
      attachment_put: () => statuses.shift() ?? 200,
      logs_recent_bytes: () => options.logs ?? [],
    },
  });
  const request = vi.fn(async (path: string) => {
    if (path === 'api/cos/get-credential') return grants.shift() ?? grant(NOW_S + 1800);
    throw new Error(`unexpected ${path}`);
  });
  return { api: { bridge, request } as unknown as KavroApi, bridge, request };
}

afterEach(() => {
  dropCachedCredentials();
  vi.useRealTimers();
});

describe('formatTime and the unread badge', () => {
  const now = new Date(2026, 11, 18, 12, 0);
  it.each([
    ['2026-03-05 08:09:10', '03/05 08:09'],
    ['2025-12-31 23:59:59', '2025/12/31 23:59'],
    ['昨天', '昨天'],
    ['', ''],
    [null, ''],
  ])('%s reads %s', (value, text) => {
    expect(formatTime(value, now)).toBe(text);
  });

  it.each([[0, ''], [-1, ''], [1, '1'], [99, '99'], [100, '99+'], [120, '99+']])('%s unread shows %s', (total, text) => {
    expect(unreadBadge(total)).toBe(text);
  });
});

describe('credentials', () => {
  it.each([
    ['61 s left: reused', NOW_S + 61, 1],
    ['60 s left: fetched anew', NOW_S + 60, 2],
  ])('%s', async (_, expiredTime, requests) => {
    const { api, request } = fakeApi({ grants: [grant(expiredTime), grant(NOW_S + 1800)] });
    await credentials(api, 't', NOW);
    await credentials(api, 't', NOW);
    expect(request).toHaveBeenCalledTimes(requests);
  });

  it('takes a reply without expiredTime as valid for 600 s, and refuses one without a secret id', async () => {
    const { api } = fakeApi({ grants: [grant()] });
    expect((await credentials(api, 't', NOW)).expiredTime).toBe(NOW_S + 600);
    dropCachedCredentials();
    const bad = fakeApi({ grants: [{ credentials: { tmpSecretKey: 'k' } }] });
    await expect(credentials(bad.api, 't', NOW)).rejects.toThrow(CREDENTIAL_FAILED);
  });
});

describe('authorization', () => {
  it('signs method, path and host as the storage service checks them (fixed vector)', async () => {
    const header = await authorization(
      { tmpSecretId: 'AKIDtest', tmpSecretKey: 'secret-key', sessionToken: 's' }, 'PUT', '/feedback/a.jpg', 'bucket.example:443',
      (1_700_000_000 + 60) * 1000,
    );
    expect(header).toBe(
      'q-sign-algorithm=sha1&q-ak=AKIDtest&q-sign-time=1700000000;1700000600&q-key-time=1700000000;1700000600' +
        '&q-header-list=host&q-url-param-list=&q-signature=b9bd5012e55fc341f41630e83af2ba83a39c7ee4',
    );
  });
});

describe('uploads', () => {
  it('puts the bytes through the relay with the signature and the session token, and answers the public URL', async () => {
    const { api, bridge } = fakeApi();
    const url = await uploadToCos(api, 't', '/feedback/x.jpg', new Uint8Array([1, 2, 255]));
    expect(url).toBe('https://bucket.example:443/feedback/x.jpg');
    const put = bridge.calls.find((c) => c.command === 'attachment_put')?.args as { input: { url: string; headers: Record<string, string>; body: number[] } };
    expect(put.input.url).toBe(url);
    expect(put.input.body).toEqual([1, 2, 255]);
    expect(put.input.headers['x-cos-security-token']).toBe('session');
    expect(put.input.headers.Authorization).toMatch(/^q-sign-algorithm=sha1&q-ak=AKIDtest&.*&q-signature=[0-9a-f]{40}$/);
  });

  it('a 403 fails with its status and the next upload fetches new credentials', async () => {
    const { api, request } = fakeApi({ status: [403, 200] });
    await expect(uploadToCos(api, 't', 'feedback/a.jpg', new Uint8Array([1]))).rejects.toThrow('上传失败(403)');
    await uploadToCos(api, 't', 'feedback/b.jpg', new Uint8Array([1]));
    expect(request).toHaveBeenCalledTimes(2);
  });

  it('the browser route cannot upload and attaches no logs', async () => {
    const { api, request } = fakeApi({ desktop: false, logs: [1] });
    await expect(uploadToCos(api, 't', 'feedback/a.jpg', new Uint8Array([1]))).rejects.toThrow(BROWSER_UPLOAD_UNAVAILABLE);
    expect(await uploadRecentLogs(api, 't')).toBeNull();
    expect(request).not.toHaveBeenCalled();
  });

  it('logs: none gives null, a failed upload gives null, bytes give a log URL', async () => {
    expect(await uploadRecentLogs(fakeApi({ logs: [] }).api, 't')).toBeNull();
    expect(await uploadRecentLogs(fakeApi({ logs: [65], status: [500] }).api, 't')).toBeNull();
    expect(await uploadRecentLogs(fakeApi({ logs: [65] }).api, 't')).toMatch(/^https:\/\/bucket\.example:443\/feedback\/logs\/[0-9a-f-]{36}\.txt$/);
  });

  it('uploads pictures one after another in order and stops at the first failure', async () => {
    const { api, bridge } = fakeApi({ status: [200, 500, 200] });
    await expect(uploadImages(api, 't', [{ bytes: new Uint8Array([1]) }, { bytes: new Uint8Array([2]) }, { bytes: new Uint8Array([3]) }]))
      .rejects.toThrow('上传失败(500)');
    const bodies = bridge.calls.filter((c) => c.command === 'attachment_put').map((c) => (c.args as { input: { body: number[] } }).input.body);
    expect(bodies).toEqual([[1], [2]]);
  });
});
