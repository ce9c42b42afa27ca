import { afterEach, describe, expect, it } from 'vitest';
import { createFakeBridge } from '../../core/bridge_fake';
import type { IpcHandlers } from '../../core/ipc_commands';
import {
  byteProgressText, checkDesktopUpdate, clearPendingUpdate, type DesktopUpdateProgress, desktopUpdateErrorMessage,
  downloadDesktopUpdate, nextProgress, pendingUpdate, updateResultOf, UPDATER_PROGRESS_EVENT,
} from './update_client';

const INFO = { version: '1.20.2', platform: 'linux', arch: 'x86_64' };
const FEED = { title: '卡沃zu 新版', notes: '修复同步', is_force_update: true };

/** A host whose relay answers the service's check and whose updater offers `offer`. */
function host(service: unknown, offer: unknown = null, updaterError?: string) {
  const handlers: IpcHandlers = {
    desktop_app_info: () => INFO,
    api_request: () => ({ success: true, message: 'ok', data: service }),
    'plugin:updater|check': () => {
      if (updaterError) throw updaterError;
      return offer as never;
    },
    'plugin:resources|close': () => null,
    'plugin:updater|download_and_install': () => null,
    'plugin:process|restart': () => null,
  };
  return createFakeBridge({ handlers });
}

afterEach(async () => {
  await clearPendingUpdate(createFakeBridge({ handlers: { 'plugin:resources|close': () => null } }));
});

describe('desktopUpdateErrorMessage', () => {
  it.each([
    ['Could not fetch a valid release JSON from the remote', '更新服务返回的数据格式异常，请稍后重试'],
    ['failed to parse the update feed: `version` is not a version', '更新服务返回的数据格式异常，请稍后重试'],
    ['operation timed out', '连接更新服务器超时，请检查网络后重试'],
    ['Timeout was reached', '连接更新服务器超时，请检查网络后重试'],
    ['error sending request for url (https://x)', '无法连接更新服务器，请检查网络后重试'],
    ['Could not resolve host: DNS', '无法连接更新服务器，请检查网络后重试'],
    ['Failed to CONNECT', '无法连接更新服务器，请检查网络后重试'],
    ['安装包签名校验失败，已拒绝安装', '安装包签名校验失败，已拒绝安装'],
    ['', '检查更新失败，请稍后重试'],
  ])('%j → %s', (text, message) => {
    expect(desktopUpdateErrorMessage(new Error(text))).toBe(message);
    expect(desktopUpdateErrorMessage(text)).toBe(message); // the host rejects with the bare text
  });
});

describe('checkDesktopUpdate', () => {
  it('asks the service first and the updater only when the service has an update', async () => {
    const none = host({ has_update: false, message: '暂无更新' });
    expect(await checkDesktopUpdate('http://127.0.0.1:8787/', none)).toEqual({ has_update: false, message: '暂无更新' });
    expect(none.calls.map((c) => c.command)).not.toContain('plugin:updater|check');
    const request = none.calls.find((c) => c.command === 'api_request')?.args as { input: { path: string } };
    expect(request.input.path).toBe(
      'api/app-update/check?client=desktop&current_version_name=1.20.2&platform=linux&arch=x86_64&channel=official',
    );

    const stale = host({ has_update: true }, null);
    expect(await checkDesktopUpdate('http://127.0.0.1:8787/', stale)).toEqual({ has_update: false, message: '当前已是最新版本' });
    const check = stale.calls.find((c) => c.command === 'plugin:updater|check')?.args;
    expect(check).toEqual({
      headers: { 'X-App-Channel': 'official', 'X-App-Platform': 'linux', 'X-App-Version-Name': '1.20.2' },
      timeout: 30_000,
    });
  });

  it('keeps the offered update and builds the result from the feed', async () => {
    const bridge = host({ has_update: true }, { rid: 7, version: '1.21.0', body: '', rawJson: FEED });
    expect(await checkDesktopUpdate('http://127.0.0.1:8787/', bridge)).toEqual({
      has_update: true, version_name: '1.21.0', title: '卡沃zu 新版', message: '修复同步', is_force_update: true, client: 'desktop',
    });
    expect(pendingUpdate?.rid).toBe(7);
    // A new check closes the kept one first.
    await checkDesktopUpdate('http://127.0.0.1:8787/', bridge);
    expect(bridge.calls.filter((c) => c.command === 'plugin:resources|close').map((c) => c.args)).toEqual([{ rid: 7 }]);
  });

  it('maps the updater failure and keeps nothing', async () => {
    const bridge = host({ has_update: true }, null, 'error sending request for the update feed: connection refused');
    await expect(checkDesktopUpdate('http://127.0.0.1:8787/', bridge)).rejects.toThrow('无法连接更新服务器，请检查网络后重试');
    expect(pendingUpdate).toBeNull();
  });

  it('in a browser says how the web version updates and asks nobody', async () => {
    const bridge = createFakeBridge({ desktop: false });
    expect(await checkDesktopUpdate('http://127.0.0.1:8787/', bridge)).toEqual({
      has_update: false, message: 'Web 版本随网页发布更新，刷新页面即可使用最新版',
    });
    expect(bridge.calls).toEqual([]);
    await expect(downloadDesktopUpdate({ has_update: true }, () => undefined, bridge)).rejects.toThrow(
      'Web 版本不使用桌面安装包更新，请刷新页面获取最新版',
    );
  });
});

describe('updateResultOf', () => {
  it.each([
    [{ rid: 1, version: '1.21.0', body: '正文', rawJson: {} }, { title: '卡沃zu 1.21.0', message: '正文', is_force_update: false }],
    [{ rid: 1, version: '1.21.0', body: null, rawJson: { notes: '备注', title: '' } }, { title: '卡沃zu 1.21.0', message: '备注', is_force_update: false }],
    [{ rid: 1, version: '1.21.0', body: null, rawJson: { is_force_update: 'true' } }, { title: '卡沃zu 1.21.0', message: '', is_force_update: false }],
  ])('%j', (kept, expected) => {
    expect(updateResultOf(kept)).toMatchObject({ has_update: true, version_name: '1.21.0', client: 'desktop', ...expected });
  });
});

describe('download progress', () => {
  const start: DesktopUpdateProgress = { downloaded: 0, total: null, percent: 0, phase: 'downloading' };
  it('follows the events with and without a length', () => {
    const fold = (events: unknown[]) => {
      const seen: DesktopUpdateProgress[] = [];
      events.reduce<DesktopUpdateProgress>((p, e) => {
        const next = nextProgress(p, e);
        seen.push(next);
        return next;
      }, start);
      return seen;
    };
    expect(fold([
      { event: 'Started', data: { contentLength: 3_000 } },
      { event: 'Progress', data: { chunkLength: 1_000 } },
      { event: 'Progress', data: { chunkLength: 2_500 } },
      { event: 'Finished' },
    ])).toEqual([
      { downloaded: 0, total: 3_000, percent: 0, phase: 'downloading' },
      { downloaded: 1_000, total: 3_000, percent: 33, phase: 'downloading' },
      { downloaded: 3_500, total: 3_000, percent: 100, phase: 'downloading' },
      { downloaded: 3_500, total: 3_000, percent: 100, phase: 'installing' },
    ]);
    expect(fold([{ event: 'Started', data: { contentLength: null } }, { event: 'Progress', data: { chunkLength: 10 } }]))
      .toEqual([
        { downloaded: 0, total: null, percent: 0, phase: 'downloading' },
        { downloaded: 10, total: null, percent: null, phase: 'downloading' },
      ]);
  });

  it.each([
    [null, '准备下载'],
    [{ downloaded: 0, total: null, percent: 0, phase: 'downloading' }, '0.0 KB'],
    [{ downloaded: 1_536, total: 3_145_728, percent: 0, phase: 'downloading' }, '1.5 KB / 3.0 MB'],
    [{ downloaded: 1_048_575, total: 1_048_576, percent: 99, phase: 'downloading' }, '1024.0 KB / 1.0 MB'],
  ] as const)('byte text of %j is %s', (progress, text) => {
    expect(byteProgressText(progress as DesktopUpdateProgress | null)).toBe(text);
  });

  it('downloads the kept update with its events, then restarts; a stale result is refused', async () => {
    const bridge = host({ has_update: true }, { rid: 3, version: '1.21.0', body: 'n', rawJson: {} });
    bridge.handlers['plugin:updater|download_and_install'] = async () => {
      await bridge.emit(UPDATER_PROGRESS_EVENT, { event: 'Started', data: { contentLength: 200 } });
      await bridge.emit(UPDATER_PROGRESS_EVENT, { event: 'Progress', data: { chunkLength: 200 } });
      await bridge.emit(UPDATER_PROGRESS_EVENT, { event: 'Finished' });
      return null;
    };
    const result = await checkDesktopUpdate('http://127.0.0.1:8787/', bridge);
    await expect(downloadDesktopUpdate({ ...result, version_name: '1.22.0' }, () => undefined, bridge)).rejects.toThrow(
      '更新信息已失效，请重新检查更新',
    );
    const phases: string[] = [];
    expect(await downloadDesktopUpdate(result, (p) => phases.push(`${p.phase} ${p.percent}`), bridge)).toBe('relaunching');
    expect(phases).toEqual(['downloading 0', 'downloading 100', 'installing 100']);
    const commands = bridge.calls.map((c) => c.command);
    expect(commands.slice(-2)).toEqual(['plugin:updater|download_and_install', 'plugin:process|restart']);
  });

  it('a refused package reaches the page as its message and nothing restarts', async () => {
    const bridge = host({ has_update: true }, { rid: 4, version: '1.21.0', body: '', rawJson: {} });
    bridge.handlers['plugin:updater|download_and_install'] = () => {
      throw '安装包签名校验失败，已拒绝安装';
    };
    const result = await checkDesktopUpdate('http://127.0.0.1:8787/', bridge);
    await expect(downloadDesktopUpdate(result, () => undefined, bridge)).rejects.toThrow('安装包签名校验失败，已拒绝安装');
    expect(bridge.calls.map((c) => c.command)).not.toContain('plugin:process|restart');
  });
});
