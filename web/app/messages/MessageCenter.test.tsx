import { act, cleanup, fireEvent, render, renderHook, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { AUTH, storeKit } from '../actions/actions_kit';
import { setPageBridge } from '../../core/bridge';
import type { ApiRequest } from '../../core/ipc_commands';
import { installAntdJsdomStubs } from '../../ui';
import { MainStateProvider } from '../state/main_state';
import { useImagePicker } from './ImagePicker';
import { MessageBell } from './MessageCenter';

// What the code takes for today from the wall clock: held half a second before midnight.
beforeEach(() => void vi.useFakeTimers({ toFake: ['Date'], now: new Date(2026, 11, 18, 23, 59, 59, 500) }));
afterEach(() => void vi.useRealTimers());

beforeAll(installAntdJsdomStubs);
afterEach(() => {
  cleanup();
  setPageBridge(null);
});

type Routes = Record<string, (input: ApiRequest) => unknown>;

/** A signed-in store whose service answers the message routes given. */
async function bell(routes: Routes) {
  const kit = storeKit({ auth: AUTH });
  const sent: ApiRequest[] = [];
  const fallback = kit.bridge.handlers.api_request!;
  kit.bridge.handlers.api_request = async (args: { input: ApiRequest }) => {
    const route = `${args.input.method} ${args.input.path}`;
    const answer = routes[route];
    if (!answer) return fallback(args);
    sent.push(args.input);
    return { success: true, message: 'ok', data: answer(args.input) };
  };
  setPageBridge(kit.bridge);
  render(
    <MainStateProvider store={kit.store}>
      <MessageBell />
    </MainStateProvider>,
  );
  await act(() => kit.store.settled());
  return { kit, sent };
}

describe('MessageBell', () => {
  it.each([
    [120, '99+', '消息，120 条未读'],
    [7, '7', '消息，7 条未读'],
    [0, null, '消息'],
  ])('%s unread: badge %s', async (total, badge, name) => {
    await bell({ 'GET api/messages/unread': () => ({ total, feedback: 0, announcement: total }) });
    const button = await screen.findByRole('button', { name });
    expect(button.querySelector('[data-unread-badge]')?.textContent ?? null).toBe(badge);
  });

  it('pops an announcement up once, as text, and marks it read on close', async () => {
    let unread = 1;
    const { sent } = await bell({
      'GET api/messages/unread': () => ({ total: unread, feedback: 0, announcement: unread }),
      'GET api/announcements/popup': () => ({ id: 'a1', title: '新版本', content: '<b>粗体</b>', link_url: 'javascript:alert(1)', published_at: '2026-12-18 09:00:00' }),
      'POST api/announcements/read': () => {
        unread = 0;
        return {};
      },
    });
    const sheet = await screen.findByRole('dialog', { name: '公告' });
    expect(within(sheet).getByText('<b>粗体</b>')).toBeTruthy();
    expect(within(sheet).queryByText('查看详情')).toBeNull();
    fireEvent.click(within(sheet).getByRole('button', { name: '知道了' }));
    await waitFor(() => expect(screen.getByRole('button', { name: '消息' })).toBeTruthy());
    expect(sent.find((r) => r.path === 'api/announcements/read')?.body).toEqual({ ids: ['a1'] });
  });

  it('refuses a blank feedback, then sends one with log_url null when the host has no logs, and shows my feedback', async () => {
    const { kit, sent } = await bell({
      'GET api/messages/unread': () => ({ total: 0 }),
      'GET api/messages': () => ({ items: [] }),
      'POST api/feedback': () => ({ message: '收到了' }),
      'GET api/feedback/my-list': () => [{ id: 'f1', status_label: '待回复', content: '同步慢', unread_count: 0, last_message: null, created_at: '2026-12-18 09:00:00' }],
    });
    fireEvent.click(screen.getByRole('button', { name: '消息' }));
    expect(await screen.findByText('暂无消息')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: '意见反馈' }));
    const text = await screen.findByRole('textbox', { name: '反馈内容' });
    fireEvent.change(text, { target: { value: '   ' } });
    fireEvent.click(screen.getByRole('button', { name: '提交' }));
    expect(await screen.findByText('反馈内容不能为空')).toBeTruthy();
    fireEvent.change(text, { target: { value: ' 同步慢 ' } });
    expect(screen.getByText('5/1000')).toBeTruthy();
    fireEvent.change(screen.getByRole('textbox', { name: '联系方式' }), { target: { value: '  ' } });
    fireEvent.click(screen.getByRole('button', { name: '提交' }));
    expect(await screen.findByText('等待回复')).toBeTruthy();
    expect(sent.find((r) => r.path === 'api/feedback')?.body).toEqual({ contact: null, content: '同步慢', images: null, log_url: null });
    expect(kit.store.state.ui.message).toBe('收到了');
    expect(screen.getByRole('dialog', { name: '我的反馈' })).toBeTruthy();
  });
});

describe('useImagePicker', () => {
  it('with two picked, six more add only the first two; remove and clear', async () => {
    let made = 0;
    const prepare = async () => ({ bytes: new Uint8Array([++made]), mimeType: 'image/jpeg' as const, width: 1, height: 1, previewUrl: `blob:${made}` });
    const { result } = renderHook(() => useImagePicker(4, prepare));
    await act(() => result.current.add([new Blob(), new Blob()]));
    await act(() => result.current.add(Array.from({ length: 6 }, () => new Blob())));
    expect(result.current.images.map((i) => i.preview)).toEqual(['blob:1', 'blob:2', 'blob:3', 'blob:4']);
    act(() => result.current.remove(result.current.images[0].id));
    expect(result.current.images).toHaveLength(3);
    act(() => result.current.clear());
    expect(result.current.images).toEqual([]);
  });
});
