import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { installAntdJsdomStubs } from '../../ui';
import { NativeDesktopUpdatePrompt, PROMPT_DELAY_MS } from './DesktopUpdatePrompt';
import { DesktopUpdateSection, updateStatusText } from './DesktopUpdateSection';
import type { DesktopUpdateResult } from './update_client';

beforeAll(installAntdJsdomStubs);
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const OFFER: DesktopUpdateResult = {
  has_update: true, version_name: '1.21.0', title: '卡沃zu 1.21.0', message: '修复同步', is_force_update: false, client: 'desktop',
};

async function flush() {
  await act(async () => {
    await Promise.resolve();
  });
}

describe('NativeDesktopUpdatePrompt', () => {
  it('checks 1,200 ms after mounting and shows an offered update', async () => {
    vi.useFakeTimers();
    const check = vi.fn(async () => OFFER);
    render(<NativeDesktopUpdatePrompt apiBase="http://127.0.0.1:8787/" check={check} />);
    await act(async () => vi.advanceTimersByTime(PROMPT_DELAY_MS - 1));
    expect(check).not.toHaveBeenCalled();
    await act(async () => vi.advanceTimersByTime(1));
    await flush();
    expect(check).toHaveBeenCalledWith('http://127.0.0.1:8787/');
    expect(screen.getByText('发现新版本')).toBeTruthy();
    expect(screen.getByText('v1.21.0')).toBeTruthy();
    expect(screen.getByText('修复同步')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: '稍后更新' }));
    expect(screen.queryByText('发现新版本')).toBeNull();
  });

  it('a mandatory update cannot be put off, unless its download failed', async () => {
    vi.useFakeTimers();
    const download = vi.fn(async () => {
      throw new Error('安装包签名校验失败，已拒绝安装');
    });
    render(
      <NativeDesktopUpdatePrompt
        apiBase="b" check={async () => ({ ...OFFER, is_force_update: true })} download={download}
      />,
    );
    await act(async () => vi.advanceTimersByTime(PROMPT_DELAY_MS));
    await flush();
    expect(screen.getByText('重要更新')).toBeTruthy();
    expect(screen.queryByRole('button', { name: '稍后更新' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: '立即升级' }));
    await flush();
    expect(screen.getByRole('alert').textContent).toBe('安装包签名校验失败，已拒绝安装');
    expect(screen.getByRole('button', { name: '立即升级' })).toBeTruthy(); // offered again
    fireEvent.click(screen.getByRole('button', { name: '稍后重试' }));
    expect(screen.queryByText('重要更新')).toBeNull();
  });

  it('shows the download and the installed state', async () => {
    vi.useFakeTimers();
    let finish: () => void = () => undefined;
    const download = vi.fn((_r: DesktopUpdateResult, progress: (p: never) => void) => {
      progress({ downloaded: 50, total: 200, percent: 25, phase: 'downloading' } as never);
      return new Promise<'relaunching'>((resolve) => {
        finish = () => resolve('relaunching');
      });
    });
    render(<NativeDesktopUpdatePrompt apiBase="b" check={async () => OFFER} download={download} />);
    await act(async () => vi.advanceTimersByTime(PROMPT_DELAY_MS));
    await flush();
    fireEvent.click(screen.getByRole('button', { name: '立即升级' }));
    await flush();
    expect(screen.getByText('正在下载 25%')).toBeTruthy();
    expect(screen.getByRole('button', { name: '正在下载…' }).hasAttribute('disabled')).toBe(true);
    await act(async () => finish());
    expect(screen.getByText('更新已安装，应用即将重新启动。')).toBeTruthy();
    expect(screen.getByRole('button', { name: '我知道了' })).toBeTruthy();
    expect(screen.queryByRole('button', { name: '立即升级' })).toBeNull();
  });
});

describe('DesktopUpdateSection', () => {
  it.each([
    ['idle', null, null, '检查是否有可用的新版本'],
    ['checking', null, null, '正在检查更新…'],
    ['latest', null, null, '当前已是最新版本'],
    ['error', null, null, '暂时无法检查更新'],
    ['available', OFFER, null, '发现新版本 1.21.0'],
    ['downloading', OFFER, { downloaded: 1, total: 4, percent: 25, phase: 'downloading' }, '正在下载 25%'],
    ['downloading', OFFER, { downloaded: 4, total: 4, percent: 100, phase: 'installing' }, '正在安装并重启…'],
    ['downloaded', OFFER, null, '安装包已准备好'],
  ] as const)('state %s reads its line', (state, offered, progress, text) => {
    expect(updateStatusText(state, offered, progress)).toBe(text);
  });

  it('checks on opening, offers the update and says when a manual check finds nothing', async () => {
    const check = vi.fn(async () => OFFER);
    const messages: string[] = [];
    render(<DesktopUpdateSection apiBase="b" check={check} onMessage={(t) => messages.push(t)} />);
    await flush();
    expect(screen.getByRole('status').textContent).toBe('发现新版本 1.21.0');
    expect(screen.getByRole('button', { name: '立即升级' })).toBeTruthy();
    check.mockResolvedValueOnce({ has_update: false, message: '当前已是最新版本' } as never);
    fireEvent.click(screen.getByRole('button', { name: '检查更新' }));
    await flush();
    expect(screen.getByRole('status').textContent).toBe('当前已是最新版本');
    expect(messages).toEqual(['当前已是最新版本']);
    check.mockRejectedValueOnce(new Error('连接更新服务器超时，请检查网络后重试'));
    fireEvent.click(screen.getByRole('button', { name: '检查更新' }));
    await flush();
    expect(screen.getByRole('status').textContent).toBe('暂时无法检查更新');
    expect(screen.getByRole('alert').textContent).toBe('连接更新服务器超时，请检查网络后重试');
  });
});
