import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { Modal } from 'antd';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { setPageBridge } from '../../core/bridge';
import { createFakeBridge } from '../../core/bridge_fake';
import { UI_PREFS_KEY } from '../../core/ui_prefs';
import { installAntdJsdomStubs, Sheet } from '../../ui';
import { readSidebarNavigation } from '../layout/sidebar_navigation';
import { SETTINGS_TAB_KEY, SettingsModal, type SettingsModalProps } from './SettingsModal';
import { SidebarNavigationSettings } from './SidebarNavigationSettings';

// What the pages take for today from the wall clock: held half a second before midnight.
beforeEach(() => void vi.useFakeTimers({ toFake: ['Date'], now: new Date(2026, 11, 18, 23, 59, 59, 500) }));
afterEach(() => void vi.useRealTimers());

beforeAll(installAntdJsdomStubs);
afterEach(() => {
  cleanup();
  sessionStorage.clear();
  localStorage.clear();
  setPageBridge(null);
  vi.restoreAllMocks();
});

function modal(over: Partial<SettingsModalProps> = {}) {
  const props: SettingsModalProps = {
    open: true,
    user: { nickname: '小林', email: 'lin@kavro.test' },
    userInitial: '小',
    apiBase: 'http://127.0.0.1:8787/',
    data: {} as never,
    onClose: vi.fn(),
    onMessage: vi.fn(),
    onLogout: vi.fn(),
    ...over,
  };
  const view = render(<SettingsModal {...props} />);
  return { props, rerender: (next: Partial<SettingsModalProps>) => view.rerender(<SettingsModal {...props} {...next} />) };
}

const escape = () => fireEvent.keyDown(document.activeElement ?? document.body, { key: 'Escape' });
const panel = () => document.querySelector('[role="tabpanel"]')?.getAttribute('data-panel');

describe('SettingsModal', () => {
  it('opens on the account tab the first time and on the tab last shown after that', () => {
    setPageBridge(createFakeBridge({ desktop: false }));
    const { rerender } = modal();
    expect(panel()).toBe('account');
    expect(screen.getByText('lin@kavro.test')).toBeTruthy();
    fireEvent.click(screen.getByRole('tab', { name: '关于我们' }));
    expect(sessionStorage.getItem(SETTINGS_TAB_KEY)).toBe('about');
    rerender({ open: false });
    expect(document.querySelector('[data-settings-modal]')).toBeNull();
    rerender({ open: true });
    expect(panel()).toBe('about');
    expect(screen.getByText('Web 版本 1.20.2')).toBeTruthy();
  });

  it('the trash tab cleans up first, asks before each change and restores a todo with its deleted list', async () => {
    setPageBridge(createFakeBridge({ desktop: false }));
    sessionStorage.setItem(SETTINGS_TAB_KEY, 'trash');
    const at = Date.now() - 60 * 60_000;
    const data = {
      task_lists: [{ id: 'L', name: '旅行', status: 'deleted', updated_at: at }],
      todos: [{ id: 't', name: '订票', task_list_id: 'L', status: 'deleted', updated_at: at }],
      focus_items: [{ id: 'e', name: '早删', task_list_id: 'L', status: 'deleted', updated_at: at - 1000 }],
    };
    const calls = { onCleanupExpiredTrash: vi.fn(), onRestoreDeleted: vi.fn(), onPermanentDelete: vi.fn(), onEmptyTrash: vi.fn() };
    modal({ data: data as never, ...calls });
    expect(panel()).toBe('trash');
    expect(calls.onCleanupExpiredTrash).toHaveBeenCalledTimes(1);
    const dialog = () => document.querySelector('.ant-modal') as HTMLElement;
    const press = async (name: string, inDialog = false) =>
      act(async () => void fireEvent.click((inDialog ? within(dialog()) : screen).getByRole('button', { name })));

    await press('恢复早删');
    expect(dialog().textContent).toContain('该事件所在的清单「旅行」已被删除，无法单独恢复。');
    await press('知道了', true);
    expect(calls.onRestoreDeleted).not.toHaveBeenCalled();

    await press('恢复订票');
    expect(dialog().textContent).toContain('该待办所属的清单「旅行」已被删除。恢复此待办将同时恢复该清单。');
    // Escape closes the question, not the settings under it.
    escape();
    expect(panel()).toBe('trash');
    await press('恢复订票');
    await press('确定', true);
    expect(calls.onRestoreDeleted).toHaveBeenCalledWith({ id: 't', kind: 'todo' }, true);

    await press('清除旅行');
    expect(dialog().textContent).toContain('确定要永久删除普通清单「旅行」吗？（包括其中的所有内容）此操作不可撤销。');
    await press('删除', true);
    expect(calls.onPermanentDelete).toHaveBeenCalledWith({ id: 'L', kind: 'task_list' });

    await press('清空');
    expect(dialog().textContent).toContain('确定要永久删除所有项目吗？此操作不可撤销。');
    await press('清空', true);
    expect(calls.onEmptyTrash).toHaveBeenCalledTimes(1);
  });

  it('the archive tab lists by end state and undoes it', async () => {
    setPageBridge(createFakeBridge({ desktop: false }));
    sessionStorage.setItem(SETTINGS_TAB_KEY, 'archived');
    const onRestoreArchived = vi.fn();
    modal({ data: { focus_items: [{ id: 'e', name: '跑步', status: 'paused', updated_at: 1 }] } as never, onRestoreArchived });
    expect(screen.getByText('暂无已放弃项目')).toBeTruthy();
    fireEvent.click(screen.getByRole('tab', { name: '已暂停' }));
    fireEvent.click(screen.getByRole('button', { name: '取消暂停跑步' }));
    expect(onRestoreArchived).toHaveBeenCalledWith({ id: 'e', kind: 'event' });
  });

  it('leaves the developer panel on the first Escape and closes on the second', () => {
    setPageBridge(createFakeBridge({ desktop: false }));
    sessionStorage.setItem(SETTINGS_TAB_KEY, 'about');
    const now = vi.spyOn(Date, 'now');
    const { props } = modal();
    const title = screen.getByRole('button', { name: '卡沃zu' });
    [0, 900, 1800, 2700].forEach((t) => {
      now.mockReturnValue(t);
      fireEvent.click(title);
    });
    expect(panel()).toBe('debug');
    escape();
    expect(panel()).toBe('about');
    expect(props.onClose).not.toHaveBeenCalled();
    escape();
    expect(props.onClose).toHaveBeenCalledTimes(1);
  });

  it('gives Escape to a sheet or a library dialog stacked above it', () => {
    setPageBridge(createFakeBridge({ desktop: false }));
    const closeSheet = vi.fn();
    const { props } = modal();
    const sheet = render(<Sheet title="确认" onClose={closeSheet} />);
    escape();
    expect(closeSheet).toHaveBeenCalledTimes(1);
    expect(props.onClose).not.toHaveBeenCalled();
    sheet.unmount();

    const cancel = vi.fn();
    render(
      <Modal open title="删除" onCancel={cancel}>
        <button type="button">inside</button>
      </Modal>,
    );
    const inside = screen.getByRole('button', { name: 'inside' });
    inside.focus();
    fireEvent.keyDown(inside, { key: 'Escape' });
    expect(props.onClose).not.toHaveBeenCalled();
  });

  it('closes on a press on the backdrop, not inside the dialog', () => {
    setPageBridge(createFakeBridge({ desktop: false }));
    const { props } = modal();
    fireEvent.mouseDown(screen.getByRole('dialog', { name: '设置' }));
    expect(props.onClose).not.toHaveBeenCalled();
    fireEvent.mouseDown(document.querySelector('[data-settings-modal]')!);
    expect(props.onClose).toHaveBeenCalledTimes(1);
  });
});

describe('SidebarNavigationSettings', () => {
  const order = () => readSidebarNavigation().filter((e) => e.enabled).map((e) => e.id);
  const said = () => document.querySelector('[data-rail-announcement]')?.textContent;

  it('moves a row with the arrow keys on its grip, hides and shows, and says each change', () => {
    render(<SidebarNavigationSettings />);
    fireEvent.keyDown(screen.getByRole('button', { name: '拖动排序专注' }), { key: 'ArrowUp' });
    expect(order().slice(0, 3)).toEqual(['today', 'focus', 'tasks']);
    expect(said()).toBe('导航顺序已更新');
    expect(screen.getAllByText(/⌘ \/ Ctrl \+ \d/).map((e) => e.textContent).slice(0, 2)).toEqual(['⌘ / Ctrl + 1', '⌘ / Ctrl + 2']);

    fireEvent.click(screen.getByRole('button', { name: '隐藏罐罐' }));
    expect(order()).not.toContain('jar');
    expect(said()).toBe('罐罐已隐藏');
    expect(screen.getByText('未显示在侧边栏')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: '显示罐罐' }));
    expect(order().at(-1)).toBe('jar');
    expect(said()).toBe('罐罐已显示');
    expect(screen.getByText('全部导航已启用')).toBeTruthy();

    fireEvent.click(screen.getByRole('button', { name: '恢复默认' }));
    expect(order()).toEqual(['today', 'tasks', 'focus', 'stats', 'view', 'jar', 'group', 'records']);
    expect(said()).toBe('已恢复默认导航');
  });

  it('keeps the last entry and says so when the order cannot be saved', () => {
    localStorage.setItem(UI_PREFS_KEY, JSON.stringify({ sidebarNavigation: [{ id: 'records', enabled: true }, ...['today', 'tasks', 'focus', 'stats', 'view', 'jar', 'group'].map((id) => ({ id, enabled: false }))] }));
    render(<SidebarNavigationSettings />);
    const hide = screen.getByRole('button', { name: '隐藏记录' }) as HTMLButtonElement;
    expect(hide.disabled).toBe(true);
    expect(hide.title).toBe('至少保留一个导航入口');

    const setItem = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    act(() => void fireEvent.click(screen.getByRole('button', { name: '显示今天' })));
    expect(setItem).toHaveBeenCalled();
    expect(screen.getByRole('alert').textContent).toBe('设置未能保存，请重试。');
    expect(order()).toEqual(['records']);
  });
});
