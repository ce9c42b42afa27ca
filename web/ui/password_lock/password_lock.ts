// The local password lock: a salted PBKDF2 hash in the shared local storage (never sent anywhere),
// the wrong-password throttle, and the rules that decide when the main window locks. Storage, the
// clock and the crypto interface are passed in so each rule can be checked on its own.

export const PASSWORD_LOCK_KEY = 'ziruvivuvu_password_lock';
export const PASSWORD_LOCK_ATTEMPTS_KEY = 'ziruvivuvu_password_lock_attempts';
export const PASSWORD_LOCK_STATE_KEY = 'ziruvivuvu_password_lock_state';
/** App-wide shell event; payload true when locked. */
export const PASSWORD_LOCK_STATE_EVENT = 'kavro-password-lock-state';
/** The host's request on minimise or close, passed on as a window event of the same name. */
export const PASSWORD_LOCK_REQUEST_EVENT = 'kavro-password-lock-request';

export const PBKDF2_ITERATIONS = 210_000;
export const PASSWORD_MIN_LENGTH = 6;
export const PASSWORD_MAX_LENGTH = 128;
export const LOCKOUT_FAILURES = 5;
export const LOCKOUT_MS = 30_000;
export const IDLE_CHECK_MS = 1_000;
export const FOCUS_LOSS_DELAY_MS = 250;
export const IDLE_MINUTE_CHOICES = [0, 1, 5, 15, 30] as const;
export const DEFAULT_IDLE_MINUTES = 5;

export const DAMAGED_CONFIG_TEXT = '密码锁配置损坏，请恢复本机设置后重试';
export const PASSWORD_LENGTH_TEXT = '密码需为 6–128 位';

export type IdleMinutes = (typeof IDLE_MINUTE_CHOICES)[number];

export interface PasswordLockConfig {
  salt: string;
  hash: string;
  idleMinutes: IdleMinutes;
  lockOnBlur: boolean;
}

export interface AttemptRecord {
  failures: number;
  until: number;
}

/** A wrong-form config record: it must never be taken for "no lock". */
export class DamagedLockConfigError extends Error {
  constructor() {
    super(DAMAGED_CONFIG_TEXT);
    this.name = 'DamagedLockConfigError';
  }
}

/** Refusal of a check while a lock-out runs. */
export class LockoutError extends Error {
  readonly remainingMs: number;
  constructor(remainingMs: number) {
    super(lockoutText(remainingMs));
    this.name = 'LockoutError';
    this.remainingMs = remainingMs;
  }
}

export const lockoutText = (remainingMs: number) => `输入错误次数过多，请 ${Math.ceil(remainingMs / 1000)} 秒后重试`;

const SALT_FORM = /^[0-9a-f]{32}$/;
const HASH_FORM = /^[0-9a-f]{64}$/;

function getItem(storage: Storage | null, key: string): string | null {
  try {
    return storage?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

export function normalizeIdleMinutes(value: unknown): IdleMinutes {
  return (IDLE_MINUTE_CHOICES as readonly unknown[]).includes(value) ? (value as IdleMinutes) : DEFAULT_IDLE_MINUTES;
}

/** The config in a stored text: none for no text; a damaged record throws. */
export function parsePasswordLock(text: string | null): PasswordLockConfig | null {
  if (text === null) return null;
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    throw new DamagedLockConfigError();
  }
  if (!value || typeof value !== 'object' || Array.isArray(value)) throw new DamagedLockConfigError();
  const record = value as Record<string, unknown>;
  if (typeof record.salt !== 'string' || !SALT_FORM.test(record.salt)) throw new DamagedLockConfigError();
  if (typeof record.hash !== 'string' || !HASH_FORM.test(record.hash)) throw new DamagedLockConfigError();
  return {
    salt: record.salt,
    hash: record.hash,
    idleMinutes: normalizeIdleMinutes(record.idleMinutes),
    lockOnBlur: record.lockOnBlur === true,
  };
}

export function readPasswordLock(storage: Storage | null): PasswordLockConfig | null {
  return parsePasswordLock(getItem(storage, PASSWORD_LOCK_KEY));
}

/** Config and damage in one read, for the screens: a damaged record locks like a config. */
export function readLockConfigState(storage: Storage | null): { config: PasswordLockConfig | null; damaged: boolean } {
  try {
    return { config: readPasswordLock(storage), damaged: false };
  } catch {
    return { config: null, damaged: true };
  }
}

export function writePasswordLock(storage: Storage | null, config: PasswordLockConfig | null): void {
  if (!storage) throw new Error('本机存储不可用');
  if (config) storage.setItem(PASSWORD_LOCK_KEY, JSON.stringify(config));
  else storage.removeItem(PASSWORD_LOCK_KEY);
}

const toHex = (bytes: Uint8Array) => Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');

function fromHex(hex: string): Uint8Array<ArrayBuffer> {
  const out = new Uint8Array(hex.length / 2);
  for (let i = 0; i < out.length; i += 1) out[i] = parseInt(hex.slice(i * 2, i * 2 + 2), 16);
  return out;
}

export interface LockCrypto {
  subtle: SubtleCrypto;
  getRandomValues<T extends ArrayBufferView>(array: T): T;
}

const pageCrypto = (): LockCrypto => globalThis.crypto;

/** PBKDF2-HMAC-SHA-256 of the password's UTF-8 bytes with the salt the hex spells: 256 bits as hex. */
export async function passwordHash(password: string, saltHex: string, crypto: LockCrypto = pageCrypto()): Promise<string> {
  const key = await crypto.subtle.importKey('raw', new TextEncoder().encode(password), 'PBKDF2', false, ['deriveBits']);
  const bits = await crypto.subtle.deriveBits(
    { name: 'PBKDF2', hash: 'SHA-256', salt: fromHex(saltHex), iterations: PBKDF2_ITERATIONS },
    key,
    256,
  );
  return toHex(new Uint8Array(bits));
}

export function checkPasswordLength(password: string): void {
  if (password.length < PASSWORD_MIN_LENGTH || password.length > PASSWORD_MAX_LENGTH) throw new Error(PASSWORD_LENGTH_TEXT);
}

export async function createPasswordLock(
  password: string,
  idleMinutes: number,
  lockOnBlur: boolean,
  crypto: LockCrypto = pageCrypto(),
): Promise<PasswordLockConfig> {
  checkPasswordLength(password);
  const salt = toHex(crypto.getRandomValues(new Uint8Array(16)));
  return { salt, hash: await passwordHash(password, salt, crypto), idleMinutes: normalizeIdleMinutes(idleMinutes), lockOnBlur: lockOnBlur === true };
}

/** Compares every digit, so the time taken says nothing about where the first difference is. */
function sameHex(a: string, b: string): boolean {
  if (a.length !== b.length) return false;
  let diff = 0;
  for (let i = 0; i < a.length; i += 1) diff |= a.charCodeAt(i) ^ b.charCodeAt(i);
  return diff === 0;
}

export async function verifyPassword(password: string, config: PasswordLockConfig, crypto: LockCrypto = pageCrypto()): Promise<boolean> {
  return sameHex(await passwordHash(password, config.salt, crypto), config.hash);
}

const positive = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) && value > 0 ? value : 0);

export function readAttempts(storage: Storage | null): AttemptRecord {
  try {
    const value: unknown = JSON.parse(getItem(storage, PASSWORD_LOCK_ATTEMPTS_KEY) ?? 'null');
    const record = value && typeof value === 'object' ? (value as Record<string, unknown>) : {};
    return { failures: positive(record.failures), until: positive(record.until) };
  } catch {
    return { failures: 0, until: 0 };
  }
}

export function clearAttempts(storage: Storage | null): void {
  try {
    storage?.removeItem(PASSWORD_LOCK_ATTEMPTS_KEY);
  } catch {
    // Nothing to clear where storage is refused.
  }
}

/** Milliseconds left of a running lock-out, 0 when none. */
export function lockoutRemaining(storage: Storage | null, now: number): number {
  return Math.max(0, readAttempts(storage).until - now);
}

export interface VerifyEnv {
  storage: Storage | null;
  now?: () => number;
  crypto?: LockCrypto;
}

/** The throttled check: refused during a lock-out; the fifth and every later wrong password starts one. */
export async function verifyLockPassword(password: string, config: PasswordLockConfig, env: VerifyEnv): Promise<boolean> {
  const now = env.now ?? Date.now;
  const remaining = lockoutRemaining(env.storage, now());
  if (remaining > 0) throw new LockoutError(remaining);
  const right = await verifyPassword(password, config, env.crypto);
  if (right) {
    clearAttempts(env.storage);
    return true;
  }
  const failures = readAttempts(env.storage).failures + 1;
  const record: AttemptRecord = { failures, until: failures >= LOCKOUT_FAILURES ? now() + LOCKOUT_MS : 0 };
  try {
    env.storage?.setItem(PASSWORD_LOCK_ATTEMPTS_KEY, JSON.stringify(record));
  } catch {
    // Counting needs storage; the check itself still answered.
  }
  return false;
}

export function readLockState(storage: Storage | null): 'locked' | 'unlocked' | null {
  const text = getItem(storage, PASSWORD_LOCK_STATE_KEY);
  return text === 'locked' || text === 'unlocked' ? text : null;
}

export function writeLockState(storage: Storage | null, locked: boolean): void {
  try {
    storage?.setItem(PASSWORD_LOCK_STATE_KEY, locked ? 'locked' : 'unlocked');
  } catch {
    // The event still tells the other windows.
  }
}

export interface WindowState {
  focused?: boolean;
  visible?: boolean;
  minimized?: boolean;
}

/** Only what is known counts: an unknown field never locks. */
export function windowLockDue(config: Pick<PasswordLockConfig, 'lockOnBlur'> | null, state: WindowState): boolean {
  if (!config?.lockOnBlur) return false;
  return state.visible === false || state.minimized === true || state.focused === false;
}

export function idleLockDue(lastActivity: number, now: number, idleMinutes: number): boolean {
  return idleMinutes > 0 && now - lastActivity >= idleMinutes * 60_000;
}

export interface WindowLockMonitorOptions {
  config: Pick<PasswordLockConfig, 'lockOnBlur'>;
  readState(): Promise<WindowState>;
  onLock(): void;
  onError(error: unknown): void;
  schedule?(run: () => void, ms: number): unknown;
  unschedule?(handle: unknown): void;
}

export interface WindowLockMonitor {
  request(): void;
  cancel(): void;
  dispose(): void;
}

/** The debounced focus-loss check: a request locks 250 ms later unless cancelled or superseded. */
export function createWindowLockMonitor(options: WindowLockMonitorOptions): WindowLockMonitor {
  const schedule = options.schedule ?? ((run, ms) => setTimeout(run, ms));
  const unschedule = options.unschedule ?? ((handle) => clearTimeout(handle as ReturnType<typeof setTimeout>));
  let generation = 0;
  let pending: unknown = null;
  let disposed = false;
  let locked = false;

  const cancel = () => {
    generation += 1;
    if (pending !== null) unschedule(pending);
    pending = null;
  };

  const check = async (mine: number) => {
    pending = null;
    let state: WindowState;
    try {
      state = await options.readState();
    } catch (error) {
      options.onError(error);
      return;
    }
    if (disposed || locked || mine !== generation || !windowLockDue(options.config, state)) return;
    locked = true;
    options.onLock();
  };

  return {
    request() {
      if (disposed || locked || !options.config.lockOnBlur) return;
      cancel();
      const mine = generation;
      pending = schedule(() => void check(mine), FOCUS_LOSS_DELAY_MS);
    },
    cancel,
    dispose() {
      disposed = true;
      cancel();
    },
  };
}
