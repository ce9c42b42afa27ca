import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { MemoryRouter, useLocation } from 'react-router-dom';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { createInitialWeChatQrLoginState, type WeChatQrLoginState } from '../../core/app_state';
import { storeKit } from '../actions/actions_kit';
import { MainStateProvider } from '../state/main_state';
import { FocusTimerProvider } from '../../focus';
import { AppRoutes } from '../routes/AppRoutes';
import { registerOfflineIcons } from '../../ui';
import { LoginPage, type LoginPageProps, loginSlides, SLIDE_INTERVAL_MS } from './LoginPage';
import { WeChatQrLoginDialog } from './WeChatQrLoginDialog';

type Call = [string, unknown];

/** A fake desktop bridge on the page: records window commands, answers or refuses them. */
function installFakeIpc(answer: (name: string) => Promise<unknown> = async () => null) {
  const calls: Call[] = [];
  (window as unknown as { __KAVRO_IPC__?: unknown }).__KAVRO_IPC__ = {
    label: 'main',
    invoke: (name: string, args: unknown) => {
      calls.push([name, args]);
      return answer(name);
    },
    listen: async () => () => undefined,
    emit: async () => undefined,
  };
  return calls;
}

/** A window this many pixels wide: media queries of the form (max-width: N px) are answered for it. */
function setWindowWidth(width: number) {
  window.matchMedia = ((query: string) => ({
    matches: width <= Number(/^\(max-width: (\d+)px\)$/.exec(query)?.[1] ?? NaN),
    media: query,
    addEventListener: () => undefined,
    removeEventListener: () => undefined,
  })) as unknown as typeof window.matchMedia;
}

const flush = () => act(async () => {
  for (let i = 0; i < 5; i += 1) await Promise.resolve();
});

function props(extra: Partial<LoginPageProps> = {}): LoginPageProps {
  return {
    email: '',
    code: '',
    loading: false,
    cooldown: 0,
    message: '',
    weChatQrLogin: createInitialWeChatQrLoginState(),
    onEmailChange: vi.fn(),
    onCodeChange: vi.fn(),
    onSendCode: vi.fn(),
    onLogin: vi.fn(),
    onWeChatQrLogin: vi.fn(),
    onRefreshWeChatQrLogin: vi.fn(),
    onCloseWeChatQrLogin: vi.fn(),
    ...extra,
  };
}

const shrink: Call[] = [
  ['plugin:window|set_min_size', { value: { width: 920, height: 640 } }],
  ['plugin:window|set_size', { value: { width: 980, height: 680 } }],
  ['plugin:window|center', {}],
];
const restore: Call[] = [
  ['plugin:window|set_min_size', { value: { width: 1080, height: 720 } }],
  ['plugin:window|set_size', { value: { width: 1280, height: 820 } }],
  ['plugin:window|center', {}],
];

beforeAll(() => registerOfflineIcons());
beforeEach(() => setWindowWidth(1080));
afterEach(() => {
  delete (window as unknown as { __KAVRO_IPC__?: unknown }).__KAVRO_IPC__;
  vi.useRealTimers();
  document.body.innerHTML = '';
});

describe('the form pane and the e-mail dialog', () => {
  it.each<[number, string, boolean]>([
    [42, '42s', true],
    [1, '1s', true],
    [0, '获取验证码', false],
  ])('with a cool-down of %i the code button reads "%s"', (cooldown, label, disabled) => {
    const p = props({ cooldown });
    render(<LoginPage {...p} />);
    fireEvent.click(screen.getByRole('button', { name: /邮箱/ }));
    const dialog = screen.getByRole('dialog', { name: '邮箱登录' });
    const button = within(dialog).getByRole('button', { name: label });
    expect((button as HTMLButtonElement).disabled).toBe(disabled);
    fireEvent.click(button);
    expect(p.onSendCode).toHaveBeenCalledTimes(disabled ? 0 : 1);
  });

  it('while a step runs: WeChat and the dialog\'s login are disabled, the e-mail button is not', () => {
    const p = props({ loading: true });
    render(<LoginPage {...p} />);
    expect((screen.getByRole('button', { name: /微信登录/ }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(screen.getByRole('button', { name: /邮箱/ }));
    const login = screen.getByRole('button', { name: '登录中...' }) as HTMLButtonElement;
    expect(login.disabled).toBe(true);
    fireEvent.submit(login.closest('form')!);
    expect(p.onLogin).not.toHaveBeenCalled();
  });

  it('types into the fields, logs in, closes on × and shows the message as a toast', () => {
    const p = props({ email: 'a@kavro.test', code: '12', message: '验证码错误' });
    render(<LoginPage {...p} />);
    fireEvent.click(screen.getByRole('button', { name: /邮箱/ }));
    fireEvent.change(screen.getByPlaceholderText('请输入邮箱地址'), { target: { value: 'b@kavro.test' } });
    fireEvent.change(screen.getByPlaceholderText('请输入验证码'), { target: { value: '123' } });
    expect(p.onEmailChange).toHaveBeenCalledWith('b@kavro.test');
    expect(p.onCodeChange).toHaveBeenCalledWith('123');
    fireEvent.click(screen.getByRole('button', { name: '登录' }));
    expect(p.onLogin).toHaveBeenCalledTimes(1);
    expect(screen.getByRole('status').textContent).toBe('验证码错误');
    fireEvent.click(screen.getByRole('button', { name: '关闭邮箱登录' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: /微信登录/ }));
    expect(p.onWeChatQrLogin).toHaveBeenCalledTimes(1);
  });
});

describe('the showcase', () => {
  it('follows the next slide every 3,600 ms, cycles, and a dot shows its slide at once', () => {
    vi.useFakeTimers();
    render(<LoginPage {...props()} />);
    const title = () => screen.getByRole('heading', { level: 2 }).textContent;
    const dots = within(screen.getByRole('group', { name: '功能轮播' })).getAllByRole('button');
    expect(dots.map((d) => d.getAttribute('aria-label'))).toEqual(loginSlides.map((s) => `切换到${s.title}`));
    expect(title()).toBe('把清单拆成可行动的一天');
    expect(screen.getByRole('img', { name: '清单视图插画' })).toBeTruthy();
    act(() => vi.advanceTimersByTime(3_599));
    expect(title()).toBe('把清单拆成可行动的一天');
    act(() => vi.advanceTimersByTime(1));
    expect(title()).toBe('记录每一次专注和完成');
    expect(screen.getByRole('img', { name: '事件记录插画' })).toBeTruthy();
    act(() => vi.advanceTimersByTime(SLIDE_INTERVAL_MS));
    expect(screen.getByRole('img', { name: '统计复盘插画' })).toBeTruthy();
    act(() => vi.advanceTimersByTime(SLIDE_INTERVAL_MS));
    expect(title()).toBe('把清单拆成可行动的一天');
    fireEvent.click(dots[1]);
    expect(title()).toBe('记录每一次专注和完成');
    expect(dots[1].getAttribute('aria-current')).toBe('true');
    act(() => vi.advanceTimersByTime(SLIDE_INTERVAL_MS));
    expect(title()).toBe('用统计看见自己的节奏');
  });

  it('the drawings are 420 x 320 and their accents use the login primary colour', () => {
    render(<LoginPage {...props()} />);
    const svg = screen.getByRole('img', { name: '清单视图插画' });
    expect(svg.getAttribute('viewBox')).toBe('0 0 420 320');
    expect(svg.innerHTML).toContain('var(--login-default-primary)');
    const screenRoot = document.querySelector('[data-login-view]') as HTMLElement;
    expect(screenRoot.style.getPropertyValue('--login-default-primary')).toBe('#3376f3');
  });

  it.each<[number, boolean, boolean]>([
    [920, true, false],
    [921, false, true],
    [1080, false, true],
  ])('%i px wide: narrow %s, the showcase shown %s; the form is always there', (width, narrow, showcase) => {
    setWindowWidth(width);
    render(<LoginPage {...props()} />);
    expect(screen.queryByRole('group', { name: '功能轮播' }) !== null).toBe(showcase);
    expect(screen.getByRole('heading', { name: '登录账号' })).toBeTruthy();
    expect(document.querySelector('[data-narrow]') !== null).toBe(narrow);
  });
});

describe('the window size', () => {
  it('shrinks on showing and restores on leaving, each in order', async () => {
    const calls = installFakeIpc();
    const view = render(<LoginPage {...props()} />);
    await flush();
    expect(calls).toEqual(shrink);
    view.unmount();
    await flush();
    expect(calls).toEqual([...shrink, ...restore]);
  });

  it('leaving before the shrink finished makes no further shrink request', async () => {
    const pending: (() => void)[] = [];
    const calls = installFakeIpc((name) =>
      name === 'plugin:window|set_min_size' && pending.length === 0 ? new Promise((r) => pending.push(() => r(null))) : Promise.resolve(null),
    );
    const view = render(<LoginPage {...props()} />);
    await flush();
    view.unmount();
    pending[0]();
    await flush();
    expect(calls).toEqual([shrink[0], ...restore]);
  });

  it('a refused request is not retried and the view still works', async () => {
    const calls = installFakeIpc(() => Promise.reject(new Error('refused')));
    const p = props();
    render(<LoginPage {...p} />);
    await flush();
    expect(calls).toEqual([shrink[0]]);
    fireEvent.click(screen.getByRole('button', { name: /微信登录/ }));
    expect(p.onWeChatQrLogin).toHaveBeenCalled();
  });
});

describe('the QR dialog', () => {
  const qr = (extra: Partial<WeChatQrLoginState>) => ({ ...createInitialWeChatQrLoginState(), open: true, ...extra });
  const IMG = 'data:image/svg+xml;base64,PHN2Zy8+';

  it.each<[string, Partial<WeChatQrLoginState>, { text: string; box: string; disabled: boolean; waiting: boolean }]>([
    ['loading', { loading: true }, { text: '请使用微信扫描二维码授权登录', box: '二维码加载中...', disabled: true, waiting: false }],
    ['with a picture', { imageUrl: IMG }, { text: '请使用微信扫描二维码授权登录', box: 'img', disabled: false, waiting: false }],
    ['scanned', { imageUrl: IMG, scanned: true }, { text: '已扫码，请在微信中确认登录', box: 'img', disabled: false, waiting: true }],
    ['without a picture', {}, { text: '请使用微信扫描二维码授权登录', box: '二维码暂不可用', disabled: false, waiting: false }],
    ['with a plain http picture', { imageUrl: 'http://qr.test/a.png' }, { text: '请使用微信扫描二维码授权登录', box: '二维码暂不可用', disabled: false, waiting: false }],
  ])('%s', (_name, state, expected) => {
    render(<WeChatQrLoginDialog state={qr(state)} onRefresh={vi.fn()} onClose={vi.fn()} />);
    const dialog = screen.getByRole('dialog', { name: '微信二维码登录' });
    expect(within(dialog).getByText(expected.text)).toBeTruthy();
    const box = within(dialog).getByRole('button', { name: '刷新微信登录二维码' }) as HTMLButtonElement;
    expect(box.disabled).toBe(expected.disabled);
    if (expected.box === 'img') expect(within(box).getByRole('img', { name: '微信登录二维码' }).getAttribute('src')).toBe(IMG);
    else {
      expect(within(box).getByText(expected.box)).toBeTruthy();
      expect(within(box).queryByRole('img')).toBeNull();
    }
    expect(within(box).queryByText('等待确认') !== null).toBe(expected.waiting);
  });

  it('the box asks for a new code, × closes, an error shows below', () => {
    const onRefresh = vi.fn();
    const onClose = vi.fn();
    render(<WeChatQrLoginDialog state={qr({ error: '二维码加载失败，请点击重试' })} onRefresh={onRefresh} onClose={onClose} />);
    fireEvent.click(screen.getByRole('button', { name: '刷新微信登录二维码' }));
    fireEvent.click(screen.getByRole('button', { name: '关闭微信二维码登录' }));
    expect(onRefresh).toHaveBeenCalledTimes(1);
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(screen.getByRole('alert').textContent).toBe('二维码加载失败，请点击重试');
  });
});

describe('the routes', () => {
  function Where() {
    return <span data-testid="path">{useLocation().pathname}</span>;
  }

  it('signed out shows /login; a sign-in lands in the main frame; signing out returns and shrinks again', async () => {
    const calls = installFakeIpc();
    const kit = storeKit({ auth: null });
    vi.spyOn(kit.store.api, 'emailLogin').mockResolvedValue({ token: 'tok', user: { id: 'u1' } });
    render(
      <MainStateProvider store={kit.store}>
        <FocusTimerProvider>
          <MemoryRouter initialEntries={['/app/tasks']}>
            <AppRoutes />
            <Where />
          </MemoryRouter>
        </FocusTimerProvider>
      </MainStateProvider>,
    );
    await flush();
    const windowCalls = () => calls.filter(([name]) => name.startsWith('plugin:window|'));
    expect(screen.getByTestId('path').textContent).toBe('/login');
    expect(windowCalls()).toEqual(shrink);
    fireEvent.click(screen.getByRole('button', { name: /邮箱/ }));
    fireEvent.change(screen.getByPlaceholderText('请输入邮箱地址'), { target: { value: 'a@kavro.test' } });
    fireEvent.change(screen.getByPlaceholderText('请输入验证码'), { target: { value: '123456' } });
    fireEvent.click(screen.getByRole('button', { name: '登录' }));
    await flush();
    expect(screen.getByTestId('path').textContent).toBe('/app/today');
    expect(screen.queryByRole('heading', { name: '登录账号' })).toBeNull();
    expect(windowCalls()).toEqual([...shrink, ...restore]);
    calls.length = 0;
    await act(() => kit.actions.logout());
    await flush();
    expect(screen.getByTestId('path').textContent).toBe('/login');
    expect(windowCalls()).toEqual(shrink);
    await act(() => kit.store.settled());
  });
});
