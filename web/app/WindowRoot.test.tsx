import { act, cleanup, render, waitFor } from '@testing-library/react';
import { hydrateRoot } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setPageBridge } from '../core/bridge';
import { createFakeBridge } from '../core/bridge_fake';
import { loadWindowView, WindowRoot } from './WindowRoot';

// What the code takes for today from the wall clock: held half a second before midnight.
beforeEach(() => void vi.useFakeTimers({ toFake: ['Date'], now: new Date(2026, 11, 18, 23, 59, 59, 500) }));
afterEach(() => void vi.useRealTimers());

// Unmounted before the next test: a view still loading would otherwise render into a
// torn-down page.
afterEach(() => {
  cleanup();
  setPageBridge(null);
});

describe('WindowRoot', () => {
  it('the main window and the tray panel each keep the status item title from their own timer', async () => {
    const titled = (kind: 'main' | 'tray') => {
      const bridge = createFakeBridge({
        handlers: { tray_set_title: () => null, focus_clock_read: () => ({ elapsedMillis: 1, clockId: 'linux-a' }) },
      });
      setPageBridge(bridge);
      render(<WindowRoot kind={kind} />);
      return bridge;
    };
    // Each kind's view is a chunk of its own; its first load transforms its modules here, which
    // on a loaded machine has taken more than 15 s.
    const loading = { timeout: 60_000 };
    const main = titled('main');
    await waitFor(() => expect(main.calls).toContainEqual({ command: 'tray_set_title', args: { title: null } }), loading);
    await waitFor(() => expect(document.querySelector('[data-window-kind="main"]')).not.toBeNull(), loading);
    const tray = titled('tray');
    await waitFor(() => expect(tray.calls).toContainEqual({ command: 'tray_set_title', args: { title: null } }), loading);
    await waitFor(() => expect(document.querySelector('[data-window-kind="tray"]')).not.toBeNull(), loading);
    expect(document.querySelector('[data-window-kind="tray"]')?.getAttribute('aria-label')).toBe('托盘面板');
  }, 120_000);

  it('hydrates a frame already in the page as it is, even with the view in, and then shows the view', async () => {
    setPageBridge(createFakeBridge({ handlers: {} }));
    await loadWindowView('debug-storage');
    const element = document.createElement('div');
    element.innerHTML = '<p data-drawn="">frame</p>';
    document.body.append(element);
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const recovered: unknown[] = [];
    let root: ReturnType<typeof hydrateRoot> | null = null;
    await act(async () => {
      root = hydrateRoot(element, <WindowRoot kind="debug-storage" shell={<p data-drawn="">frame</p>} />, {
        onRecoverableError: (error) => recovered.push(error),
      });
    });
    await waitFor(() => expect(element.querySelector('[data-drawn]')).toBeNull());
    expect(element.textContent).not.toBe('');
    expect(recovered).toEqual([]);
    // The view's own warnings are not the hydration's.
    expect(errors.mock.calls.filter((call) => /hydrat|did not match|didn't match/i.test(String(call[0])))).toEqual([]);
    act(() => root?.unmount());
    element.remove();
    errors.mockRestore();
  });
});
