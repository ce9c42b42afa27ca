// The frame put into the page before the first paint must be exactly what the frame's first
// client render draws, or hydration would report a mismatch and draw the frame again.
import { act } from 'react';
import { hydrateRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AUTH_STORAGE_KEY } from '../../core/account';
import { DISPLAY_MODES_KEY } from '../../core/display_modes';
import { UI_PREFS_KEY } from '../../core/ui_prefs';
import { PASSWORD_LOCK_KEY } from '../../ui';
import { frameLookOf } from './frame_look';
import { frameShellTemplates } from './frame_prerender';
import { FrameShell } from './FrameShell';

const USER = { id: 'u-7', nickname: '青木', avatar: 'https://example.invalid/a.png' };

interface Stored {
  scheme: 'light' | 'dark';
  themeColor?: string;
  navigation?: { id: string; enabled: boolean }[];
  display?: Record<string, unknown>;
  path: string;
  desktop?: boolean;
  signedOut?: boolean;
  lock?: string;
}

/** Stores the case, builds the page as the build writes it and runs the page's inline script. */
async function openPage(stored: Stored) {
  if (!stored.signedOut) localStorage.setItem(AUTH_STORAGE_KEY, JSON.stringify({ token: 't', user: USER }));
  localStorage.setItem(
    UI_PREFS_KEY,
    JSON.stringify({ colorScheme: stored.scheme, themeColor: stored.themeColor, sidebarNavigation: stored.navigation }),
  );
  if (stored.lock !== undefined) localStorage.setItem(PASSWORD_LOCK_KEY, stored.lock);
  if (stored.display) localStorage.setItem(DISPLAY_MODES_KEY, JSON.stringify({ [USER.id]: stored.display }));
  window.history.replaceState(null, '', stored.path);
  if (stored.desktop) Object.assign(window, { __KAVRO_IPC__: { label: 'main' } });
  document.body.innerHTML = `<div id="app"></div>${frameShellTemplates('')}`;
  vi.resetModules();
  await import('../frame_prelude');
  return document.getElementById('app') as HTMLElement;
}

const railOrder = (app: HTMLElement) => [...app.querySelectorAll<HTMLElement>('[data-nav-id]')].map((b) => b.dataset.navId);

describe('the frame drawn before the store', () => {
  let root: Root | null = null;
  beforeEach(() => {
    localStorage.clear();
    document.body.removeAttribute('style');
    delete document.body.dataset.colorScheme;
    delete document.body.dataset.themeColor;
  });
  afterEach(() => {
    act(() => root?.unmount());
    root = null;
    Reflect.deleteProperty(window, '__KAVRO_IPC__');
    window.history.replaceState(null, '', '/');
    vi.restoreAllMocks();
  });

  const reversed = ['records', 'group', 'jar', 'view', 'stats', 'focus', 'tasks', 'today'];
  it.each([
    { name: 'light, stored defaults', stored: { scheme: 'light', path: '/index.html' }, rail: null, active: 'today' },
    {
      name: 'dark, custom colour and rail order, in the host',
      stored: {
        scheme: 'dark',
        themeColor: 'CAMELLIA',
        navigation: reversed.map((id) => ({ id, enabled: id !== 'stats' })),
        path: '/app/tasks',
        desktop: true,
      },
      rail: reversed.filter((id) => id !== 'stats'),
      active: 'tasks',
    },
    {
      name: 'light, custom colour, work mode without the jar',
      stored: {
        scheme: 'light',
        themeColor: 'TEAL',
        navigation: [{ id: 'focus', enabled: true }, { id: 'jar', enabled: true }],
        display: { mode: 'work', configured: { work: true } },
        path: '/app/stats/week',
      },
      rail: ['focus', 'today', 'tasks', 'stats', 'view', 'group', 'records'],
      active: 'stats',
    },
  ] as { name: string; stored: Stored; rail: string[] | null; active: string }[])('$name', async ({ stored, rail, active }) => {
    const app = await openPage(stored);
    expect(app.hasAttribute('data-frame-shell')).toBe(true);
    if (rail) expect(railOrder(app)).toEqual(rail);
    expect(app.querySelector('[aria-current="page"]')?.getAttribute('data-nav-id')).toBe(active);
    expect(app.querySelector(`[data-scheme]`)?.getAttribute('data-scheme')).toBe(stored.scheme);
    expect(app.textContent).toContain('青木');
    expect(document.body.dataset.colorScheme).toBe(stored.scheme);
    expect(document.body.dataset.themeColor).toBe(stored.themeColor ?? 'DEFAULT');

    const drawn = app.innerHTML;
    const look = frameLookOf(localStorage, window.location, Boolean(stored.desktop));
    expect(look).not.toBeNull();
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const recovered: unknown[] = [];
    await act(async () => {
      root = hydrateRoot(app, <FrameShell look={look!} />, { onRecoverableError: (error) => recovered.push(error) });
    });
    expect(recovered).toEqual([]);
    expect(errors).not.toHaveBeenCalled();
    expect(app.innerHTML).toBe(drawn);
  });

  it.each([
    { name: 'the tray panel', path: '/index.html?window=tray', signedOut: false },
    { name: 'the floating window', path: '/index.html?window=focus-float', signedOut: false },
    { name: 'signed out', path: '/index.html', signedOut: true },
    { name: 'the login page', path: '/login', signedOut: false },
    // The lock covers the main window from its start: no frame with the user's name before it.
    { name: 'a password lock', path: '/index.html', signedOut: false, lock: JSON.stringify({ hash: 'h', salt: 's' }) },
    { name: 'a damaged password lock', path: '/index.html', signedOut: false, lock: 'not json' },
  ])('leaves the page as it is for $name', async ({ path, signedOut, lock }) => {
    await openPage({ scheme: 'dark', themeColor: 'CAMELLIA', path, signedOut, lock });
    expect(document.getElementById('app')?.innerHTML).toBe('');
    expect(document.getElementById('app')?.hasAttribute('data-frame-shell')).toBe(false);
    expect(document.body.dataset.colorScheme).toBeUndefined();
    expect(document.body.getAttribute('style')).toBeNull();
  });
});
