import { pbkdf2Sync, webcrypto } from 'node:crypto';
import { describe, expect, it, vi } from 'vitest';
import {
  createPasswordLock, createWindowLockMonitor, DAMAGED_CONFIG_TEXT, idleLockDue, LockoutError, passwordHash, PASSWORD_LOCK_ATTEMPTS_KEY,
  PASSWORD_LOCK_KEY, readAttempts, readPasswordLock, verifyLockPassword, verifyPassword, windowLockDue, type LockCrypto,
  type PasswordLockConfig,
} from './password_lock';

const crypto = webcrypto as unknown as LockCrypto;

/** The real salt source with a cheap stand-in for the key derivation: the rules around it are under test, not PBKDF2. */
const quickCrypto: LockCrypto = {
  getRandomValues: (a) => webcrypto.getRandomValues(a as never),
  subtle: {
    importKey: async (_f: string, bytes: Uint8Array) => bytes,
    deriveBits: async (params: { salt: Uint8Array }, key: Uint8Array) => {
      const digest = await webcrypto.subtle.digest('SHA-256', Buffer.concat([Buffer.from(params.salt), Buffer.from(key)]));
      return digest;
    },
  } as unknown as SubtleCrypto,
};

function memoryStorage(entries: Record<string, string> = {}): Storage {
  const map = new Map(Object.entries(entries));
  return {
    get length() {
      return map.size;
    },
    key: (i: number) => [...map.keys()][i] ?? null,
    getItem: (k: string) => map.get(k) ?? null,
    setItem: (k: string, v: string) => void map.set(k, String(v)),
    removeItem: (k: string) => void map.delete(k),
    clear: () => map.clear(),
  };
}

describe('passwordHash', () => {
  it.each([
    ['ascii', 'hunter22', '000102030405060708090a0b0c0d0e0f'],
    ['utf-8 text', '密码锁🔒abc', 'ffeeddccbbaa99887766554433221100'],
  ])('matches Node PBKDF2-HMAC-SHA-256 at 210,000 iterations (%s)', async (_name, password, salt) => {
    const expected = pbkdf2Sync(Buffer.from(password, 'utf8'), Buffer.from(salt, 'hex'), 210_000, 32, 'sha256').toString('hex');
    expect(await passwordHash(password, salt, crypto)).toBe(expected);
  });

  it('creates a fresh salt per password and verifies only the right one', async () => {
    const a = await createPasswordLock('secret1', 15, true, crypto);
    const b = await createPasswordLock('secret1', 15, true, crypto);
    expect(a.salt).toMatch(/^[0-9a-f]{32}$/);
    expect(a.hash).toMatch(/^[0-9a-f]{64}$/);
    expect(a.salt).not.toBe(b.salt);
    expect(a).toMatchObject({ idleMinutes: 15, lockOnBlur: true });
    expect(await verifyPassword('secret1', a, crypto)).toBe(true);
    expect(await verifyPassword('secret2', a, crypto)).toBe(false);
  });

  it.each([
    ['five characters', 'abcde', false],
    ['six', 'abcdef', true],
    ['128', 'x'.repeat(128), true],
    ['129', 'x'.repeat(129), false],
  ])('length rule: %s', async (_name, password, ok) => {
    const made = createPasswordLock(password, 5, false, crypto);
    if (ok) await expect(made).resolves.toMatchObject({ idleMinutes: 5 });
    else await expect(made).rejects.toThrow('密码需为 6–128 位');
  });
});

describe('readPasswordLock', () => {
  const salt = 'a'.repeat(32);
  const hash = 'b'.repeat(64);
  it.each([
    ['nothing stored', null, null],
    ['the stored values', { salt, hash, idleMinutes: 15, lockOnBlur: true }, { salt, hash, idleMinutes: 15, lockOnBlur: true }],
    ['idle 10 reads as 5, "yes" as false', { salt, hash, idleMinutes: 10, lockOnBlur: 'yes' }, { salt, hash, idleMinutes: 5, lockOnBlur: false }],
    ['idle 0 is kept', { salt, hash, idleMinutes: 0 }, { salt, hash, idleMinutes: 0, lockOnBlur: false }],
  ])('%s', (_name, stored, expected) => {
    const storage = memoryStorage(stored ? { [PASSWORD_LOCK_KEY]: JSON.stringify(stored) } : {});
    expect(readPasswordLock(storage)).toEqual(expected);
  });

  it.each([
    ['text that is not JSON', '{salt'],
    ['an array', '[]'],
    ['a short salt', JSON.stringify({ salt: 'abc', hash })],
    ['an upper-case hash', JSON.stringify({ salt, hash: 'B'.repeat(64) })],
    ['no hash', JSON.stringify({ salt })],
    ['null', 'null'],
  ])('a damaged record is refused, never read as no lock: %s', (_name, text) => {
    expect(() => readPasswordLock(memoryStorage({ [PASSWORD_LOCK_KEY]: text }))).toThrow(DAMAGED_CONFIG_TEXT);
  });
});

describe('verifyLockPassword', () => {
  it('locks out after the fifth failure, again after each later one, and a right password clears the count', async () => {
    const storage = memoryStorage();
    const config = await createPasswordLock('correct', 5, false, quickCrypto);
    let now = 1_000_000;
    const env = { storage, now: () => now, crypto: quickCrypto };
    const attempt = (password: string) => verifyLockPassword(password, config, env);

    for (let i = 1; i <= 4; i += 1) {
      expect(await attempt('wrong!')).toBe(false);
      expect(readAttempts(storage)).toEqual({ failures: i, until: 0 });
    }
    expect(await attempt('wrong!')).toBe(false);
    expect(readAttempts(storage)).toEqual({ failures: 5, until: now + 30_000 });

    now += 1;
    await expect(attempt('correct')).rejects.toThrow('输入错误次数过多，请 30 秒后重试');
    now += 28_500;
    const refused = await attempt('correct').catch((e: unknown) => e);
    expect(refused).toBeInstanceOf(LockoutError);
    expect((refused as Error).message).toBe('输入错误次数过多，请 2 秒后重试');

    now = 1_000_000 + 30_000;
    expect(await attempt('wrong!')).toBe(false);
    expect(readAttempts(storage)).toEqual({ failures: 6, until: now + 30_000 });

    now += 30_000;
    expect(await attempt('correct')).toBe(true);
    expect(storage.getItem(PASSWORD_LOCK_ATTEMPTS_KEY)).toBeNull();
  });

  it.each([
    ['unreadable', '{'],
    ['negative and infinite', JSON.stringify({ failures: -3, until: 'soon' })],
    ['strings', JSON.stringify({ failures: '4', until: null })],
  ])('an attempt record that is %s reads as none', (_name, text) => {
    expect(readAttempts(memoryStorage({ [PASSWORD_LOCK_ATTEMPTS_KEY]: text }))).toEqual({ failures: 0, until: 0 });
  });
});

describe('lock rules', () => {
  it.each([
    [{ lockOnBlur: true }, {}, false],
    [{ lockOnBlur: true }, { focused: true, visible: true, minimized: false }, false],
    [{ lockOnBlur: true }, { focused: false }, true],
    [{ lockOnBlur: true }, { visible: false }, true],
    [{ lockOnBlur: true }, { minimized: true }, true],
    [{ lockOnBlur: false }, { focused: false, visible: false, minimized: true }, false],
  ])('windowLockDue(%j, %j) = %s', (config, state, due) => {
    expect(windowLockDue(config, state)).toBe(due);
  });

  it.each([
    [0, 10 * 60_000, 0, false],
    [0, 59_999, 1, false],
    [0, 60_000, 1, true],
    [0, 61_000, 1, true],
    [1_000, 301_000, 5, true],
    [0, 899_999, 15, false],
  ])('idleLockDue(%i, %i, %i) = %s', (last, now, minutes, due) => {
    expect(idleLockDue(last, now, minutes)).toBe(due);
  });
});

describe('createWindowLockMonitor', () => {
  function setup(config: Pick<PasswordLockConfig, 'lockOnBlur'>, state: () => Promise<object>) {
    const timers: { run: () => void; ms: number; live: boolean }[] = [];
    const onLock = vi.fn();
    const onError = vi.fn();
    const monitor = createWindowLockMonitor({
      config,
      readState: state,
      onLock,
      onError,
      schedule: (run, ms) => {
        const t = { run, ms, live: true };
        timers.push(t);
        return t;
      },
      unschedule: (t) => void ((t as { live: boolean }).live = false),
    });
    const fire = async () => {
      for (const t of timers.filter((x) => x.live)) {
        t.live = false;
        t.run();
      }
      await Promise.resolve();
      await Promise.resolve();
    };
    return { monitor, timers, onLock, onError, fire };
  }

  it('locks once, 250 ms after the last request, when the window is unfocused then', async () => {
    const { monitor, timers, onLock, fire } = setup({ lockOnBlur: true }, async () => ({ focused: false }));
    monitor.request();
    monitor.request();
    expect(timers.map((t) => [t.ms, t.live])).toEqual([[250, false], [250, true]]);
    await fire();
    expect(onLock).toHaveBeenCalledTimes(1);
    monitor.request();
    expect(timers.filter((t) => t.live)).toHaveLength(0);
  });

  it('a cancel, or a newer request made while the state is read, wins over the older check', async () => {
    let release: (s: object) => void = () => undefined;
    const { monitor, onLock, fire } = setup({ lockOnBlur: true }, () => new Promise((r) => (release = r)));
    monitor.request();
    monitor.cancel();
    await fire();
    expect(onLock).not.toHaveBeenCalled();

    monitor.request();
    await fire();
    const first = release;
    monitor.request();
    first({ focused: false });
    await Promise.resolve();
    await Promise.resolve();
    expect(onLock).not.toHaveBeenCalled();
  });

  it.each([
    ['lockOnBlur off', { lockOnBlur: false }, async () => ({ minimized: true }), 0, 0],
    ['a focused window', { lockOnBlur: true }, async () => ({ focused: true, visible: true }), 0, 0],
    ['a failing state read', { lockOnBlur: true }, async () => Promise.reject(new Error('gone')), 0, 1],
  ])('does not lock for %s', async (_name, config, state, locks, errors) => {
    const { monitor, onLock, onError, fire } = setup(config, state);
    monitor.request();
    await fire();
    expect(onLock).toHaveBeenCalledTimes(locks);
    expect(onError).toHaveBeenCalledTimes(errors);
  });

  it('a disposed monitor neither schedules nor locks', async () => {
    const { monitor, timers, onLock, fire } = setup({ lockOnBlur: true }, async () => ({ focused: false }));
    monitor.request();
    monitor.dispose();
    await fire();
    monitor.request();
    expect(onLock).not.toHaveBeenCalled();
    expect(timers.filter((t) => t.live)).toHaveLength(0);
  });
});
