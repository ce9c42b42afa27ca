import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { theme } from 'antd';
import { BrowserRouter, MemoryRouter, useLocation } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AUTH_STORAGE_KEY } from '../../core/account';
import { AUTH, storeKit, USER } from '../actions/actions_kit';
import { setPageBridge } from '../../core/bridge';
import { DISPLAY_MODES_KEY } from '../../core/display_modes';
import { MainStateProvider } from '../state/main_state';
import { createEmptySyncData } from '../../core/sync_data';
import { UI_PREFS_KEY } from '../../core/ui_prefs';
import { FocusTimerProvider } from '../../focus';
import { applyWindowBackground } from '../../ui';
import { AppProviders } from './AppProviders';
import { guideById } from '../guides/interface_guides';
import { AppRoutes, initialAppPath, settleInitialPath } from './AppRoutes';

// What the pages take for today from the wall clock: held half a second before midnight.
beforeEach(() => void vi.useFakeTimers({ toFake: ['Date'], now: new Date(2026, 11, 18, 23, 59, 59, 500) }));
afterEach(() => void vi.useRealTimers());

type Kit = ReturnType<typeof storeKit>;
let kit: Kit;

function Where() {
  const location = useLocation();
  return <output data-testid="where">{location.pathname + location.search}</output>;
}

function PrimaryProbe() {
  const { token } = theme.useToken();
  return <output data-testid="antd-primary">{token.colorPrimary}</output>;
}

const list = (id: string) => ({ id, name: id, type: 'TODO', status: 'active', sort_order: 0, updated_at: 1 });

function setUp(options: { auth?: typeof AUTH | null; prefs?: object; modes?: object; data?: object } = {}) {
  kit = storeKit({
    auth: options.auth === undefined ? AUTH : options.auth, snapshot: { ...createEmptySyncData(), task_lists: [list('home')], ...options.data },
  });
  if (options.prefs) kit.storage.setItem(UI_PREFS_KEY, JSON.stringify(options.prefs));
  if (options.modes) kit.storage.setItem(DISPLAY_MODES_KEY, JSON.stringify({ [USER]: options.modes }));
  setPageBridge(kit.bridge);
}

async function open(path: string) {
  render(
    <AppProviders>
      <MainStateProvider store={kit.store}>
        <FocusTimerProvider>
          <MemoryRouter initialEntries={[path]}>
            <AppRoutes />
            <Where />
          </MemoryRouter>
        </FocusTimerProvider>
        <PrimaryProbe />
      </MainStateProvider>
    </AppProviders>,
  );
  await act(() => kit.store.settled());
}

const where = () => screen.getByTestId('where').textContent;
// The page shown, by its own mark.
const page = () =>
  (document.querySelector('[data-page="focus"]')
    ? '专注'
    : document.querySelector('[data-testid="tasks-page"]')
      ? '事项'
      : document.querySelector('[data-records-page]')
        ? '记录'
        : document.querySelector('[data-jar-page]')
          ? '罐罐'
          : document.querySelector('[data-stats-page]')
            ? '统计'
            : document.querySelector('[data-group-page]')
              ? '自习室'
              : document.querySelector('[data-testid="today-page"]')
                ? '今天'
                : document.querySelector('[data-testid="view-page"]')
                  ? '回顾'
                  : null);
const rail = () => [...document.querySelectorAll('[data-nav-id]')].map((b) => b.getAttribute('data-nav-id'));
const frame = () => document.querySelector('[data-settings-open]') as HTMLElement;
const press = (key: string, mods: KeyboardEventInit = {}) => {
  const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...mods });
  act(() => void document.dispatchEvent(event));
  return event.defaultPrevented;
};

// jsdom has no layout; the library's menus only need the observer to exist.
class NoLayoutObserver {
  observe() {}
  unobserve() {}
  disconnect() {}
}

beforeEach(() => {
  vi.stubGlobal('ResizeObserver', NoLayoutObserver);
  document.body.removeAttribute('style');
});

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  kit?.store.dispose();
  setPageBridge(null);
  document.body.innerHTML = '';
});

describe('routes', () => {
  it.each([
    ['/app/today', true, '/app/today', '今天', 'today'],
    ['/app/tasks', true, '/app/tasks', '事项', 'tasks'],
    ['/app/stats', true, '/app/stats', '统计', 'stats'],
    ['/app/stats/focus', true, '/app/stats/focus', '统计', 'stats'],
    ['/app/view', true, '/app/view', '回顾', 'view'],
    ['/app/focus?todoId=t1', true, '/app/focus?todoId=t1', '专注', 'focus'],
    ['/app/jar', true, '/app/jar', '罐罐', 'jar'],
    ['/app/records', true, '/app/records', '记录', 'records'],
    ['/app/group', true, '/app/group', '自习室', 'group'],
    ['/', true, '/app/today', '今天', 'today'],
    ['/app/nowhere/deep', true, '/app/today', '今天', 'today'],
    ['/login', true, '/app/today', '今天', 'today'],
    ['/app/records', false, '/login', null, null],
    ['/', false, '/login', null, null],
    ['/login', false, '/login', null, null],
  ])('%s signed in: %s → %s', async (path, signedIn, expected, title, active) => {
    setUp({ auth: signedIn ? AUTH : null });
    await open(path);
    expect(where()).toBe(expected);
    // The tasks, focus, jar, records and statistics pages are chunks of their own, shown once loaded.
    await waitFor(() => expect(page()).toBe(title), { timeout: 15_000 });
    expect(document.querySelector('[data-active="true"]')?.getAttribute('data-nav-id') ?? null).toBe(active);
    expect(Boolean(document.querySelector('[data-login-view]'))).toBe(!signedIn);
    expect(document.querySelectorAll('[data-window-kind="main"]')).toHaveLength(1);
  });

  it('the rail navigates with the mouse and sets the navigation state', async () => {
    setUp();
    await open('/app/today');
    const user = userEvent.setup();
    for (const [label, path, nav] of [['统计', '/app/stats', 'stats'], ['事项', '/app/tasks', 'tasks'], ['自习室', '/app/group', 'group']]) {
      await user.click(screen.getByRole('button', { name: label }));
      expect(where()).toBe(path);
      expect(kit.store.state.ui.nav).toBe(nav);
    }
  });
});

describe('the path the window opens on', () => {
  it.each([
    ['/index.html', '/app/today'],
    ['/', '/app/today'],
    ['/app/nowhere/deep', '/app/today'],
    ['/app/tasks', '/app/tasks'],
    ['/app/stats/focus', '/app/stats/focus'],
    ['/login', '/login'],
  ])('%s opens on %s', (path, expected) => {
    expect(initialAppPath(path)).toBe(expected);
  });

  it('replaces the history entry, and the routes then render the page without a redirect of their own', async () => {
    setUp();
    window.history.replaceState({ kept: 1 }, '', '/index.html');
    const entries = window.history.length;
    settleInitialPath(window);
    expect(window.location.pathname).toBe('/app/today');
    expect(window.history.length).toBe(entries);
    expect(window.history.state).toEqual({ kept: 1 });

    const replace = vi.spyOn(window.history, 'replaceState');
    render(
      <AppProviders>
        <MainStateProvider store={kit.store}>
          <FocusTimerProvider>
            <BrowserRouter>
              <AppRoutes />
            </BrowserRouter>
          </FocusTimerProvider>
        </MainStateProvider>
      </AppProviders>,
    );
    await act(() => kit.store.settled());
    await waitFor(() => expect(page()).toBe('今天'), { timeout: 15_000 });
    expect(window.location.pathname).toBe('/app/today');
    // The router stamps its index on the entry in place; a redirect would give a new address.
    expect(replace.mock.calls.filter((call) => call[2] != null)).toEqual([]);
    replace.mockRestore();
    window.history.replaceState(null, '', '/');
  });
});

describe('shortcuts', () => {
  it('follow the rail order, skip what is past it and ignore Shift or Alt', async () => {
    setUp({ prefs: { sidebarNavigation: [{ id: 'records' }, { id: 'today' }, { id: 'tasks', enabled: false }] } });
    await open('/app/tasks');
    expect(rail()).toEqual(['records', 'today', 'focus', 'stats', 'view', 'jar', 'group']);
    expect(press('1', { metaKey: true })).toBe(true);
    expect(where()).toBe('/app/records');
    expect(press('2', { ctrlKey: true })).toBe(true);
    expect(where()).toBe('/app/today');
    expect(press('8', { ctrlKey: true })).toBe(false);
    expect(press('1', { ctrlKey: true, shiftKey: true })).toBe(false);
    expect(press('3', { ctrlKey: true, altKey: true })).toBe(false);
    expect(where()).toBe('/app/today');
    expect(frame().dataset.settingsOpen).toBe('false');
    expect(press(',', { ctrlKey: true })).toBe(true);
    expect(frame().dataset.settingsOpen).toBe('true');
    expect(await screen.findByRole('dialog', { name: '设置' }, { timeout: 15_000 })).toBeTruthy();
  });

  it('with only records and today on, Ctrl+3 does nothing', async () => {
    setUp({ prefs: { sidebarNavigation: ['records', 'today', 'tasks', 'focus', 'stats', 'view', 'jar', 'group'].map((id, i) => ({ id, enabled: i < 2 })) } });
    await open('/app/today');
    expect(rail()).toEqual(['records', 'today']);
    expect(press('3', { ctrlKey: true })).toBe(false);
    expect(where()).toBe('/app/today');
    press('1', { ctrlKey: true });
    expect(where()).toBe('/app/records');
  });
});

describe('the tray panel\'s requests', () => {
  it('"logout" signs out with the settings open and closes them', async () => {
    setUp();
    await open('/app/stats');
    press(',', { ctrlKey: true });
    expect(frame().dataset.settingsOpen).toBe('true');
    await act(() => kit.bridge.emit('tray-action', 'logout'));
    expect(where()).toBe('/login');
    expect(kit.store.state.auth).toBeNull();
    expect(kit.storage.getItem(AUTH_STORAGE_KEY)).toBeNull();
    expect(document.querySelector('[data-login-view]')).not.toBeNull();
  });

  it('"sync" reloads, "settings" opens them, anything else is ignored', async () => {
    setUp();
    await open('/app/view');
    const load = vi.spyOn(kit.store, 'loadData');
    await act(() => kit.bridge.emit('tray-action', 'sync'));
    expect(load).toHaveBeenCalledTimes(1);
    for (const payload of ['logOut', '', null, { type: 'logout' }]) await act(() => kit.bridge.emit('tray-action', payload));
    expect(where()).toBe('/app/view');
    expect(kit.store.state.auth?.token).toBe(AUTH.token);
    expect(frame().dataset.settingsOpen).toBe('false');
    await act(() => kit.bridge.emit('tray-action', 'settings'));
    expect(frame().dataset.settingsOpen).toBe('true');
  });
});

describe('display modes in the frame', () => {
  const work = { mode: 'work', configured: { work: true }, lists: {}, features: { jar: { work: false } } };

  it('work mode without the jar: no jar on the rail, the jar and tasks pages show the empty state', async () => {
    setUp({ modes: work });
    await open('/app/jar');
    expect(rail()).not.toContain('jar');
    expect(rail()).toHaveLength(7);
    expect(screen.getByText('暂无可显示的内容')).toBeTruthy();
    expect(page()).toBeNull();
    await userEvent.setup().click(screen.getByRole('button', { name: '管理显示内容' }));
    expect(frame().dataset.displayDialogOpen).toBe('true');
    const dialog = await screen.findByRole('dialog', { name: '管理显示内容' }, { timeout: 15_000 });
    await userEvent.setup().click(within(dialog).getByRole('button', { name: '取消' }));
    expect(frame().dataset.displayDialogOpen).toBe('false');
    await userEvent.setup().click(screen.getByRole('button', { name: '事项' }));
    expect(screen.getByText('暂无可显示的内容')).toBeTruthy();
    await userEvent.setup().click(screen.getByRole('button', { name: '今天' }));
    await waitFor(() => expect(page()).toBe('今天'), { timeout: 15_000 });
  });

  it('a list shown in work mode brings the tasks page back; the jar shown brings its entry back', async () => {
    setUp({ modes: { ...work, lists: { home: { work: true } }, features: { jar: { work: true } } } });
    await open('/app/tasks');
    await waitFor(() => expect(page()).toBe('事项'), { timeout: 15_000 });
    expect(rail()).toContain('jar');
  });

  it('the switcher saves a configured mode and rebuilds the page, but not the focus page', async () => {
    setUp({ modes: { mode: 'standard', configured: { life: true } } });
    await open('/app/today');
    const user = userEvent.setup();
    const switcher = () => screen.getByRole('button', { name: /^显示模式：/ });
    expect(switcher().getAttribute('title')).toBe('显示模式：标准模式');
    await waitFor(() => expect(page()).toBe('今天'), { timeout: 15_000 });
    const before = document.querySelector('[data-testid="today-page"]');
    await user.click(switcher());
    const menu = await screen.findByRole('menu');
    expect(within(menu).getAllByRole('menuitem').map((i) => i.textContent)).toEqual([
      '标准模式', '工作模式', '生活模式', '管理显示内容', '密码锁设置', '开启密码锁',
    ]);
    await user.click(within(menu).getByText('生活模式'));
    await waitFor(() => expect(switcher().getAttribute('title')).toBe('显示模式：生活模式'));
    expect(JSON.parse(kit.storage.getItem(DISPLAY_MODES_KEY) ?? '{}')[USER].mode).toBe('life');
    expect(before?.isConnected).toBe(false);

    // Work was never set up: its dialog is asked for instead of switching.
    await user.click(switcher());
    await user.click(within(await screen.findByRole('menu')).getByText('工作模式'));
    expect(switcher().getAttribute('title')).toBe('显示模式：生活模式');
    expect(frame().dataset.displayDialogOpen).toBe('true');

    await user.click(screen.getByRole('button', { name: '专注' }));
    const focusPage = await waitFor(() => {
      const shown = document.querySelector('[data-page="focus"]');
      expect(shown).not.toBeNull();
      return shown;
    }, { timeout: 15_000 });
    act(() => {
      kit.storage.setItem(DISPLAY_MODES_KEY, JSON.stringify({ [USER]: { mode: 'standard', configured: { life: true } } }));
      window.dispatchEvent(new Event('kavro-display-mode-change'));
    });
    expect(switcher().getAttribute('title')).toBe('显示模式：标准模式');
    expect(focusPage?.isConnected).toBe(true);
    // Run alone, it loads the today and focus chunks cold, each taking seconds on a busy machine.
  }, 60_000);
});

describe('top bar', () => {
  it('the account button shows the name, the initial or the avatar, and signs out from its menu', async () => {
    setUp({ auth: { token: 't', user: { id: USER, email: 'zoe@kavro.test' } } });
    await open('/app/records');
    const account = screen.getByRole('button', { name: '账号菜单' });
    expect(account.textContent).toBe('Z卡沃zu用户');
    expect(account.querySelector('img')).toBeNull();
    const user = userEvent.setup();
    await user.click(account);
    await user.click(await screen.findByText('退出登录'));
    expect(where()).toBe('/login');
    expect(kit.store.state.auth).toBeNull();
  });

  it('a relative avatar is loaded from the service', async () => {
    setUp({ auth: { token: 't', user: { id: USER, nickname: '小满', avatar: '/u/a.png' } } });
    await open('/app/today');
    const account = screen.getByRole('button', { name: '账号菜单' });
    expect(account.querySelector('img')?.getAttribute('src')).toBe(`${kit.store.state.apiBase}u/a.png`);
    expect(account.textContent).toBe('小满');
    fireEvent.error(account.querySelector('img') as HTMLImageElement);
    expect(account.textContent).toBe('小小满');
  });

  it('the colour-scheme toggle switches the scheme and the component library follows', async () => {
    setUp({ prefs: { themeColor: 'TEAL' } });
    applyWindowBackground();
    await open('/app/today');
    const toggle = screen.getByRole('button', { name: '切换到深色模式' });
    expect(screen.getByTestId('antd-primary').textContent).toBe('#009688');
    const lightText = document.body.style.getPropertyValue('--color-text-primary');
    await userEvent.setup().click(toggle);
    expect(screen.getByRole('button', { name: '切换到浅色模式' })).toBeTruthy();
    expect(document.body.dataset.colorScheme).toBe('dark');
    expect(JSON.parse(kit.storage.getItem(UI_PREFS_KEY) ?? '{}').colorScheme).toBe('dark');
    expect(document.body.style.getPropertyValue('--color-text-primary')).not.toBe(lightText);
    // Another theme colour is picked up by the library without a reload.
    act(() => {
      kit.storage.setItem(UI_PREFS_KEY, JSON.stringify({ themeColor: 'VIOLET', colorScheme: 'light' }));
      window.dispatchEvent(new Event('ziruvivuvu:window-background-change'));
    });
    expect(screen.getByTestId('antd-primary').textContent).toBe('#9c27b0');
  });

  it('the rail\'s sync button runs one sync at a time and shows it', async () => {
    setUp();
    await open('/app/today');
    let finish = () => undefined as void;
    const load = vi.spyOn(kit.store, 'loadData').mockImplementation(() => new Promise<void>((r) => (finish = r)));
    const button = screen.getByRole('button', { name: '同步数据' });
    fireEvent.click(button);
    fireEvent.click(button);
    expect(load).toHaveBeenCalledTimes(1);
    expect(screen.getByTestId('sync-badge')).toBeTruthy();
    await act(async () => finish());
    expect(screen.queryByTestId('sync-badge')).toBeNull();
    fireEvent.click(button);
    expect(load).toHaveBeenCalledTimes(2);
  });

  it('the bell opens the message centre on its list', async () => {
    setUp();
    await open('/app/today');
    const user = userEvent.setup();
    await user.click(screen.getByRole('button', { name: '消息' }));
    expect(await screen.findByRole('dialog', { name: '消息' })).toBeTruthy();
    expect(screen.getByRole('button', { name: '我的反馈' })).toBeTruthy();
  });

  it('Ctrl+K finds a countdown; Enter opens its list on the tasks page and closes the panel', async () => {
    setUp();
    await open('/app/today');
    const countdown = { id: 'c1', title: '期末考试', task_list_id: 'home', status: 'active', updated_at: 5 };
    act(() => kit.store.updateAppState((s) => ({ ...s, data: { ...s.data, countdowns: [countdown] } })));
    expect(press('K', { ctrlKey: true })).toBe(true);
    const field = await screen.findByRole('textbox', { name: '全局搜索' });
    await waitFor(() => expect(document.activeElement).toBe(field));
    const user = userEvent.setup();
    await user.type(field, '考试');
    const panel = screen.getByRole('region', { name: '搜索结果' });
    // The index is built in idle slices after the panel opens.
    expect(await within(panel).findByText('1 个结果')).toBeTruthy();
    await user.keyboard('{ArrowUp}{Enter}');
    expect(where()).toBe('/app/tasks');
    expect(kit.store.state.ui.selectedTaskListId).toBe('home');
    expect(screen.queryByRole('region', { name: '搜索结果' })).toBeNull();
  });

  it('stays mounted from page to page: a search typed right after a choice survives the chosen page loading', async () => {
    setUp();
    await open('/app/today');
    const countdown = { id: 'c1', title: '期末考试', task_list_id: 'home', status: 'active', updated_at: 5 };
    act(() => kit.store.updateAppState((s) => ({ ...s, data: { ...s.data, countdowns: [countdown] } })));
    const shell = document.querySelector('[data-app-shell]');
    const field = screen.getByRole('textbox', { name: '全局搜索' }) as HTMLInputElement;
    act(() => field.focus());
    fireEvent.change(field, { target: { value: '考试' } });
    const panel = screen.getByRole('region', { name: '搜索结果' });
    expect(await within(panel).findByText('1 个结果')).toBeTruthy();
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(where()).toBe('/app/tasks');
    // Before the tasks page is drawn, the next search is typed into the field on screen.
    const next = screen.getByRole('textbox', { name: '全局搜索' });
    act(() => next.focus());
    fireEvent.change(next, { target: { value: '期末' } });
    await waitFor(() => expect(page()).toBe('事项'), { timeout: 15_000 });
    expect(screen.getByRole('textbox', { name: '全局搜索' })).toBe(field);
    expect(document.querySelector('[data-app-shell]')).toBe(shell);
    expect(field.value).toBe('期末');
    expect(within(screen.getByRole('region', { name: '搜索结果' })).getByText('搜索“期末”')).toBeTruthy();
  });
});

describe('interface guides on their pages', () => {
  // Every step of a page's guides must point at something the page renders; a menu step once its menu is open.
  const marked = (anchor: string) => document.querySelector(`[data-guide="${anchor}"]`) !== null;
  it.each([
    ['/app/today', ['global', 'today']],
    ['/app/tasks', ['tasks', 'todo-view']],
    ['/app/focus', ['focus']],
    ['/app/stats', ['stats']],
    ['/app/view', ['view']],
    ['/app/jar', ['jar']],
    ['/app/tasks', ['goal'], {
      task_lists: [{ ...list('L'), type: 'GOAL' }],
      goals: [{ id: 'G', task_list_id: 'L', title: '上岸', status: 'active', start_date: 0, end_date: 0, updated_at: 1 }],
    }],
  ])('%s marks every target of %j', async (path, ids, data?: object) => {
    setUp({ data });
    await open(path);
    await waitFor(() => expect(page()).not.toBeNull(), { timeout: 15_000 });
    const user = userEvent.setup();
    const missing: string[] = [];
    for (const g of ids.map((id) => guideById(id)!)) {
      for (const step of g.steps) {
        const opener = step.menu && !marked(step.target) ? document.querySelector(`[data-guide="${step.menu}"]`) : null;
        if (opener) await user.click(opener);
        if (!marked(step.target)) missing.push(`${g.id}: ${step.target}`);
      }
      if (document.querySelector('[role="menu"]')) await user.keyboard('{Escape}');
    }
    expect(missing).toEqual([]);
  });
});
