import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { webcrypto } from 'node:crypto';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { createFakeBridge, type FakeBridge, MemoryStorage } from '../../core/bridge_fake';
import {
  createPasswordLock, DAMAGED_CONFIG_TEXT, PASSWORD_LOCK_KEY, PASSWORD_LOCK_REQUEST_EVENT, PASSWORD_LOCK_STATE_EVENT,
  PASSWORD_LOCK_STATE_KEY, type LockCrypto, type PasswordLockConfig,
} from './password_lock';
import { type PasswordLockEnv, PasswordLockProvider, usePasswordLock } from './PasswordLockProvider';
import { Sheet } from '../widgets/Sheet';

// Each check derives a key at full strength: slow on a busy machine.
const HASHING = { timeout: 20_000 };

let config: PasswordLockConfig;
beforeAll(async () => {
  config = await createPasswordLock('open sesame', 1, false, webcrypto as unknown as LockCrypto);
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

function setup(options: { stored?: Partial<PasswordLockConfig> | string | null; state?: string; auxiliary?: boolean; focused?: boolean }) {
  const storage = new MemoryStorage();
  if (options.stored !== null && options.stored !== undefined) {
    storage.setItem(PASSWORD_LOCK_KEY, typeof options.stored === 'string' ? options.stored : JSON.stringify({ ...config, ...options.stored }));
  }
  if (options.state) storage.setItem(PASSWORD_LOCK_STATE_KEY, options.state);
  const bridge: FakeBridge = createFakeBridge({ desktop: true, storage });
  // Window events reach the page as in the real bridge.
  bridge.dispatchPageEvent = (name, detail) => window.dispatchEvent(new CustomEvent(name, { detail }));
  const env: PasswordLockEnv = { bridge, storage, now: () => Date.now(), readWindowState: async () => ({ focused: options.focused ?? true }) };
  function Probe() {
    const lock = usePasswordLock();
    return (
      <div data-testid="content">
        <button type="button" onClick={lock.lock}>lock-now</button>
        <span data-testid="enabled">{String(lock.enabled)}</span>
      </div>
    );
  }
  render(
    <PasswordLockProvider auxiliary={options.auxiliary} env={env}>
      <Probe />
    </PasswordLockProvider>,
  );
  const locked = () => document.querySelector('[data-password-lock-screen]') !== null;
  return { storage, bridge, locked };
}

const field = () => screen.getByLabelText('解锁密码') as HTMLInputElement;

async function typeAndUnlock(password: string) {
  fireEvent.change(field(), { target: { value: password } });
  fireEvent.click(screen.getByRole('button', { name: '解锁' }));
}

describe('PasswordLockProvider in the main window', () => {
  it('starts locked even when the shared state says unlocked, covers the page, and unlocks every window with the right password', async () => {
    const { storage, bridge, locked } = setup({ stored: {}, state: 'unlocked' });
    expect(locked()).toBe(true);
    expect(document.body.getAttribute('data-password-locked')).toBe('true');
    const content = screen.getByTestId('content').closest('body > *') as HTMLElement;
    expect(content.hasAttribute('inert')).toBe(true);
    expect(storage.getItem(PASSWORD_LOCK_STATE_KEY)).toBe('locked');
    expect(bridge.emitted).toContainEqual({ event: PASSWORD_LOCK_STATE_EVENT, payload: true });
    expect(document.activeElement).toBe(field());

    await typeAndUnlock('wrong password');
    await screen.findByText('密码不正确，请重试', {}, HASHING);
    expect(field().value).toBe('');

    await typeAndUnlock('open sesame');
    await waitFor(() => expect(locked()).toBe(false), HASHING);
    expect(document.body.hasAttribute('data-password-locked')).toBe(false);
    expect(content.hasAttribute('inert')).toBe(false);
    expect(storage.getItem(PASSWORD_LOCK_STATE_KEY)).toBe('unlocked');
    expect(bridge.emitted.at(-1)).toEqual({ event: PASSWORD_LOCK_STATE_EVENT, payload: false });

    fireEvent.click(screen.getByRole('button', { name: 'lock-now' }));
    expect(locked()).toBe(true);
  });

  it('lets no key past the lock screen but the clipboard keys and Tab inside it', () => {
    setup({ stored: {} });
    const seen: string[] = [];
    const listener = (e: KeyboardEvent) => seen.push(`${e.ctrlKey ? 'Ctrl+' : ''}${e.key}`);
    document.addEventListener('keydown', listener);
    const press = (target: Element, key: string, extra: KeyboardEventInit = {}) => {
      const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...extra });
      target.dispatchEvent(event);
      return event.defaultPrevented;
    };
    try {
      expect(press(field(), 'Escape')).toBe(true);
      expect(press(field(), 'k', { ctrlKey: true })).toBe(true);
      expect(press(field(), '1', { metaKey: true })).toBe(true);
      expect(press(field(), 'v', { ctrlKey: true })).toBe(false);
      expect(press(field(), 'x')).toBe(false);
      expect(press(document.body, 'x')).toBe(true);
      fireEvent.change(field(), { target: { value: 'abc' } });
      expect(press(field(), 'Tab')).toBe(true);
      expect(document.activeElement).toBe(screen.getByRole('button', { name: '解锁' }));
      press(document.activeElement!, 'Tab');
      expect(document.activeElement).toBe(field());
      press(field(), 'Tab', { shiftKey: true });
      expect(document.activeElement).toBe(screen.getByRole('button', { name: '解锁' }));
      expect(seen).toEqual([]);
    } finally {
      document.removeEventListener('keydown', listener);
    }
  });

  it('keeps Escape from the layers under it', () => {
    const closeSheet = vi.fn();
    render(<Sheet title="表单" onClose={closeSheet} />);
    setup({ stored: {} });
    fireEvent.keyDown(field(), { key: 'Escape' });
    expect(closeSheet).not.toHaveBeenCalled();
  });

  it('fails closed on a damaged record and offers only the reset, which removes the lock', async () => {
    const { storage, locked } = setup({ stored: '{"salt": "nope"}' });
    expect(locked()).toBe(true);
    expect(screen.getByText(DAMAGED_CONFIG_TEXT)).toBeTruthy();
    expect(screen.queryByLabelText('解锁密码')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: '移除密码锁' }));
    fireEvent.click(screen.getByRole('button', { name: '确认移除密码锁' }));
    expect(locked()).toBe(false);
    expect(storage.getItem(PASSWORD_LOCK_KEY)).toBeNull();
    expect(screen.getByTestId('enabled').textContent).toBe('false');
  });

  it.each([
    ['idle 1 minute locks within a second of the minute passing', 1, 60_000, 1_000, true],
    ['the minute not yet over', 1, 58_000, 1_000, false],
    ['idle 0 never locks', 0, 31 * 60_000, 1_000, false],
  ])('%s', async (_name, idleMinutes, quiet, extra, expected) => {
    vi.useFakeTimers();
    const { locked } = setup({ stored: { idleMinutes: idleMinutes as PasswordLockConfig['idleMinutes'] }, auxiliary: false });
    // Unlocking restarts the idle clock; the test starts from an unlocked window.
    await typeAndUnlock('open sesame');
    await vi.waitFor(() => expect(locked()).toBe(false), { ...HASHING, interval: 5 });
    // The watch starts with the effects of the unlocked render.
    await act(async () => undefined);
    await act(async () => {
      vi.advanceTimersByTime(quiet + extra);
    });
    expect(locked()).toBe(expected);
  });

  it.each([
    ['locks 250 ms after the host asks when the window has lost the focus', true, false, true],
    ['keeps the window open when it is focused again by then', true, true, false],
    ['ignores the request with "离开窗口立即锁定" off', false, false, false],
  ])('%s', async (_name, lockOnBlur, focused, expected) => {
    const { storage, bridge, locked } = setup({ stored: { lockOnBlur, idleMinutes: 0 }, focused });
    await typeAndUnlock('open sesame');
    await waitFor(() => expect(locked()).toBe(false), HASHING);
    vi.useFakeTimers();
    await act(async () => {
      await bridge.emit(PASSWORD_LOCK_REQUEST_EVENT, null);
      vi.advanceTimersByTime(249);
    });
    expect(locked()).toBe(false);
    await act(async () => {
      vi.advanceTimersByTime(1);
    });
    await act(async () => undefined);
    expect(locked()).toBe(expected);
    expect(storage.getItem(PASSWORD_LOCK_STATE_KEY)).toBe(expected ? 'locked' : 'unlocked');
  });

  it('unlocked from the tray panel while in the background, locks again only after the focus came back and left', async () => {
    vi.useFakeTimers();
    const { bridge, locked } = setup({ stored: { lockOnBlur: true, idleMinutes: 0 }, focused: false });
    expect(locked()).toBe(true);
    await act(() => bridge.emit(PASSWORD_LOCK_STATE_EVENT, false));
    expect(locked()).toBe(false);
    // Each check reads the window's state asynchronously: the clock runs with the promises.
    await act(async () => {
      await bridge.emit('kavro://focus-changed', false);
      await vi.advanceTimersByTimeAsync(3_000);
    });
    expect(locked()).toBe(false);
    await act(async () => {
      await bridge.emit('kavro://focus-changed', true);
      await bridge.emit('kavro://focus-changed', false);
      await vi.advanceTimersByTimeAsync(300);
    });
    expect(locked()).toBe(true);
  });
});

describe('PasswordLockProvider in the tray panel', () => {
  it('follows the shared state through the storage event and the shell event, and never locks without a password', async () => {
    const { storage, bridge, locked } = setup({ stored: {}, state: 'unlocked', auxiliary: true });
    expect(locked()).toBe(false);
    expect(bridge.emitted).toEqual([]);

    storage.setItem(PASSWORD_LOCK_STATE_KEY, 'locked');
    act(() => void window.dispatchEvent(new StorageEvent('storage', { key: PASSWORD_LOCK_STATE_KEY })));
    expect(locked()).toBe(true);

    await act(() => bridge.emit(PASSWORD_LOCK_STATE_EVENT, false));
    expect(locked()).toBe(false);

    storage.removeItem(PASSWORD_LOCK_KEY);
    await act(() => bridge.emit(PASSWORD_LOCK_STATE_EVENT, true));
    expect(locked()).toBe(false);
    expect(screen.getByTestId('enabled').textContent).toBe('false');
  });

  it('starts locked when a password is set and the shared state is not "unlocked"', () => {
    expect(setup({ stored: {}, auxiliary: true }).locked()).toBe(true);
  });
});
