import { cleanup, render, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { setPageBridge } from '../core/bridge';
import { createFakeBridge } from '../core/bridge_fake';
import { WindowRoot } from './WindowRoot';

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
    // Each kind's view is a chunk of its own; its first load transforms its modules here.
    const loading = { timeout: 15_000 };
    const main = titled('main');
    await waitFor(() => expect(main.calls).toContainEqual({ command: 'tray_set_title', args: { title: null } }), loading);
    await waitFor(() => expect(document.querySelector('[data-window-kind="main"]')).not.toBeNull(), loading);
    const tray = titled('tray');
    await waitFor(() => expect(tray.calls).toContainEqual({ command: 'tray_set_title', args: { title: null } }), loading);
    await waitFor(() => expect(document.querySelector('[data-window-kind="tray"]')).not.toBeNull(), loading);
    expect(document.querySelector('[data-window-kind="tray"]')?.getAttribute('aria-label')).toBe('托盘面板');
  });
});
