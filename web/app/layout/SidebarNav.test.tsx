import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { visibleSidebarItems } from './sidebar_navigation';

const timer = vi.hoisted(() => ({ sessionActive: false, running: false }));
vi.mock('../../focus', () => ({ useSharedFocusTimer: () => timer }));

const { SidebarNav } = await import('./SidebarNav');

afterEach(cleanup);

const noop = () => undefined;
const focusButton = () => screen.getAllByRole('button').find((b) => b.dataset.navId === 'focus') as HTMLElement;
const iconOf = (button: HTMLElement) => {
  const icon = button.querySelector('span') as HTMLElement;
  return { url: icon.style.getPropertyValue('--nav-icon'), width: icon.style.width };
};

describe('SidebarNav', () => {
  it.each([
    ['idle, not active', false, false, 'today', '专注', undefined, 'url("/icons/nav-icon-tomato.svg")', '24px'],
    ['idle, active', false, false, 'focus', '专注', undefined, 'url("/icons/nav-icon-tomato-filled.svg")', '24px'],
    ['running', true, true, 'today', '专注（计时中）', 'running', 'url("/icons/nav-icon-timer-running.svg")', '25px'],
    ['paused', true, false, 'focus', '专注（已暂停）', 'paused', 'url("/icons/nav-icon-timer-running.svg")', '25px'],
  ])('the focus entry %s', (_name, sessionActive, running, active, title, state, url, width) => {
    Object.assign(timer, { sessionActive, running });
    render(<SidebarNav active={active} items={visibleSidebarItems(undefined)} onNavigate={noop} onSettings={noop} onSync={noop} />);
    const button = focusButton();
    expect(button.title).toBe(title);
    expect(button.dataset.timer).toBe(state);
    expect(iconOf(button)).toEqual({ url, width });
  });

  it('the records entry draws its icon at 22 px; the rail and its actions carry their guide marks', () => {
    Object.assign(timer, { sessionActive: false, running: false });
    render(<SidebarNav active="records" items={visibleSidebarItems(undefined)} onNavigate={noop} onSettings={noop} onSync={noop} />);
    const records = screen.getAllByRole('button').find((b) => b.dataset.navId === 'records') as HTMLElement;
    expect(iconOf(records)).toEqual({ url: 'url("/icons/nav-icon-record-filled.svg")', width: '22px' });
    expect(records.getAttribute('aria-current')).toBe('page');
    expect(screen.getByRole('navigation').dataset.guide).toBe('navigation');
    expect(screen.getByTitle('同步数据').parentElement?.dataset.guide).toBe('rail-actions');
    expect(screen.getByTitle('设置')).toBeTruthy();
  });
});
