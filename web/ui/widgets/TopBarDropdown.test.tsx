import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installAntdJsdomStubs } from '../antd_jsdom';

installAntdJsdomStubs();

beforeEach(() => {
  // Each test starts as a fresh window: the library's dropdown not loaded yet.
  vi.resetModules();
});

afterEach(() => {
  cleanup();
  document.body.innerHTML = '';
});

async function renderMenu(onItem = vi.fn(), onPress = vi.fn()) {
  const { TopBarDropdown } = await import('./TopBarDropdown');
  render(
    <TopBarDropdown trigger={['click']} menu={{ items: [{ key: 'out', label: '退出登录' }], onClick: ({ key }) => onItem(key) }}>
      <button type="button" onClick={onPress}>
        账号菜单
      </button>
    </TopBarDropdown>,
  );
  return screen.getByRole('button', { name: '账号菜单' });
}

const wrapped = () => screen.getByRole('button', { name: '账号菜单' }).classList.contains('ant-dropdown-trigger');

describe('TopBarDropdown', () => {
  it('draws the trigger alone first, then the menu wraps it and opens on a press', async () => {
    const onItem = vi.fn();
    await renderMenu(onItem);
    expect(wrapped()).toBe(false);
    expect(screen.queryByRole('menuitem')).toBeNull();

    await waitFor(() => expect(wrapped()).toBe(true));
    fireEvent.click(screen.getByRole('button', { name: '账号菜单' }));
    fireEvent.click(await screen.findByRole('menuitem', { name: '退出登录' }));
    expect(onItem).toHaveBeenCalledWith('out');
    // Choosing an item closes the menu.
    await waitFor(() => expect(document.querySelector('.ant-dropdown')?.classList.contains('ant-dropdown-hidden')).toBe(true));
  });

  it('opens the menu once it is there when the trigger was pressed before, and keeps the trigger own press', async () => {
    const onPress = vi.fn();
    const trigger = await renderMenu(vi.fn(), onPress);
    act(() => trigger.click());
    expect(onPress).toHaveBeenCalledTimes(1);
    expect(await screen.findByRole('menuitem', { name: '退出登录' })).toBeTruthy();
  });

  it('wraps the trigger from the first render once the dropdown has loaded in this window', async () => {
    const { loadTopBarDropdown } = await import('./TopBarDropdown');
    await loadTopBarDropdown();
    await renderMenu();
    expect(wrapped()).toBe(true);
  });
});
