// The password lock around a window's content. The main window locks at start, after the idle
// time and (when chosen) on leaving the window; the tray panel follows the shared state. The state
// travels between windows through local storage and the "kavro-password-lock-state" shell event.
import { createContext, type ReactNode, useCallback, useContext, useEffect, useMemo, useRef, useState } from 'react';
import { type Bridge, pageBridge } from '../../core/bridge';
import { log } from '../../core/log';
import { lazyNamed } from '../lazy_named';
import { shellCommand } from '../host/shell_ipc';
import {
  clearAttempts, createWindowLockMonitor, IDLE_CHECK_MS, idleLockDue, PASSWORD_LOCK_KEY, PASSWORD_LOCK_REQUEST_EVENT,
  PASSWORD_LOCK_STATE_EVENT, PASSWORD_LOCK_STATE_KEY, type PasswordLockConfig, readLockConfigState, readLockState,
  type WindowState, writeLockState, writePasswordLock,
} from './password_lock';
import { PasswordLockScreen } from './PasswordLockScreen';

const PasswordLockSettings = lazyNamed(() => import('./PasswordLockSettings'), 'PasswordLockSettings');

export interface PasswordLockApi {
  /** A password is set (or a damaged record stands in for one). */
  enabled: boolean;
  locked: boolean;
  /** Locks every window now; nothing without a password. */
  lock(): void;
  /** Opens the lock's settings dialog. */
  settings(): void;
}

const inert: PasswordLockApi = { enabled: false, locked: false, lock: () => undefined, settings: () => undefined };
const PasswordLockContext = createContext<PasswordLockApi>(inert);

export const usePasswordLock = () => useContext(PasswordLockContext);

/** What the lock needs of its window; tests hand in their own. */
export interface PasswordLockEnv {
  bridge: Bridge;
  storage: Storage | null;
  now(): number;
  /** The window's focus, visibility and minimised state at check time. */
  readWindowState(): Promise<WindowState>;
}

async function shellWindowState(): Promise<WindowState> {
  const [focused, visible, minimized] = await Promise.all(
    ['plugin:window|is_focused', 'plugin:window|is_visible', 'plugin:window|is_minimized'].map((c) => shellCommand(c)),
  );
  const known = (v: unknown) => (typeof v === 'boolean' ? v : undefined);
  return { focused: known(focused), visible: known(visible), minimized: known(minimized) };
}

export function pageLockEnv(): PasswordLockEnv {
  const bridge = pageBridge();
  return {
    bridge,
    storage: bridge.storage,
    now: () => Date.now(),
    readWindowState: bridge.desktop ? shellWindowState : async () => ({ focused: document.hasFocus() }),
  };
}

interface Snapshot {
  config: PasswordLockConfig | null;
  damaged: boolean;
  locked: boolean;
}

const hasLock = (s: Pick<Snapshot, 'config' | 'damaged'>) => s.config !== null || s.damaged;

/** The shared state as a window that did not change it reads it: a damaged record always locks. */
function sharedSnapshot(storage: Storage | null, lockedFlag: boolean): Snapshot {
  const read = readLockConfigState(storage);
  return { ...read, locked: read.damaged || (read.config !== null && lockedFlag) };
}

function initialSnapshot(storage: Storage | null, auxiliary: boolean): Snapshot {
  const read = readLockConfigState(storage);
  const locked = hasLock(read) && (read.damaged || !auxiliary || readLockState(storage) !== 'unlocked');
  return { ...read, locked };
}

/** Listens to an app-wide shell event while mounted; failures are logged under `failure`. */
function useShellEvent(bridge: Bridge, name: string, enabled: boolean, handler: (payload: unknown) => void, failure: string) {
  const latest = useRef(handler);
  latest.current = handler;
  useEffect(() => {
    if (!enabled) return undefined;
    let stop: (() => void) | null = null;
    let gone = false;
    bridge
      .listen(name, (payload) => latest.current(payload))
      .then((unlisten) => (gone ? unlisten() : (stop = unlisten)))
      .catch((error: unknown) => log('ERROR', failure, error));
    return () => {
      gone = true;
      stop?.();
    };
  }, [bridge, name, enabled, failure]);
}

const ACTIVITY_EVENTS = ['pointerdown', 'pointermove', 'keydown', 'wheel', 'touchstart'] as const;

export interface PasswordLockProviderProps {
  children?: ReactNode;
  /** The tray panel: follows the shared state, never locks by itself. */
  auxiliary?: boolean;
  env?: PasswordLockEnv;
}

export function PasswordLockProvider({ children, auxiliary = false, env: given }: PasswordLockProviderProps) {
  const env = useMemo(() => given ?? pageLockEnv(), [given]);
  const { bridge, storage } = env;
  const [snapshot, setSnapshot] = useState<Snapshot>(() => initialSnapshot(storage, auxiliary));
  const [settingsOpen, setSettingsOpen] = useState(false);
  const lastActivity = useRef(env.now());
  // Whether this window was unlocked here; unlocked from another window, leaving it counts
  // only once it has had the focus again (see useLockMonitoring).
  const unlockedHere = useRef(true);
  // The state as this window last took it, ahead of the render (its own event comes back to it).
  const lockedNow = useRef(snapshot.locked);
  const restartIdle = useCallback(() => {
    lastActivity.current = env.now();
  }, [env]);

  const setLocked = useCallback(
    (locked: boolean) => {
      lockedNow.current = locked;
      writeLockState(storage, locked);
      setSnapshot((s) => ({ ...s, locked }));
      if (locked) setSettingsOpen(false);
      if (bridge.desktop) bridge.emit(PASSWORD_LOCK_STATE_EVENT, locked).catch((error: unknown) => log('ERROR', '密码锁状态同步失败', error));
    },
    [bridge, storage],
  );

  const takeShared = useCallback(
    (lockedFlag: boolean) => {
      const next = sharedSnapshot(storage, lockedFlag);
      if (lockedNow.current && !next.locked) unlockedHere.current = false;
      lockedNow.current = next.locked;
      setSnapshot(next);
      setSettingsOpen(false);
      lastActivity.current = env.now();
    },
    [env, storage],
  );

  // Every start of the main window with a password locks all windows.
  const startLocked = useRef(!auxiliary && hasLock(snapshot));
  useEffect(() => {
    if (!startLocked.current) return;
    startLocked.current = false;
    setLocked(true);
  }, [setLocked]);

  useEffect(() => {
    const onStorage = (event: StorageEvent) => {
      if (event.key !== null && event.key !== PASSWORD_LOCK_KEY && event.key !== PASSWORD_LOCK_STATE_KEY) return;
      takeShared(readLockState(storage) !== 'unlocked');
    };
    window.addEventListener('storage', onStorage);
    return () => window.removeEventListener('storage', onStorage);
  }, [storage, takeShared]);

  useShellEvent(bridge, PASSWORD_LOCK_STATE_EVENT, bridge.desktop, (payload) => takeShared(payload === true), '密码锁状态监听失败');
  useShellEvent(
    bridge,
    PASSWORD_LOCK_REQUEST_EVENT,
    bridge.desktop && !auxiliary,
    () => bridge.dispatchPageEvent(PASSWORD_LOCK_REQUEST_EVENT, null),
    '密码锁状态监听失败',
  );

  const { config, locked } = snapshot;
  useLockMonitoring(!auxiliary && config !== null && !locked ? config : null, env, lastActivity, unlockedHere, () => setLocked(true));

  const api = useMemo<PasswordLockApi>(
    () => ({
      enabled: hasLock(snapshot),
      locked,
      lock: () => {
        if (hasLock(snapshot)) setLocked(true);
      },
      settings: () => setSettingsOpen(true),
    }),
    [snapshot, locked, setLocked],
  );

  const unlock = useCallback(() => {
    unlockedHere.current = true;
    clearAttempts(storage);
    restartIdle();
    setLocked(false);
  }, [storage, restartIdle, setLocked]);

  const save = useCallback(
    (next: PasswordLockConfig | null) => {
      writePasswordLock(storage, next);
      unlockedHere.current = true;
      clearAttempts(storage);
      setSnapshot({ config: next, damaged: false, locked: false });
      setLocked(false);
      restartIdle();
      setSettingsOpen(false);
    },
    [storage, setLocked, restartIdle],
  );

  return (
    <PasswordLockContext.Provider value={api}>
      {/* Marks which part the window plays for the lock (start-up checks it). */}
      <div data-lock-scope={auxiliary ? 'auxiliary' : 'main'} style={{ display: 'contents' }}>
        {children}
      </div>
      {locked ? (
        <PasswordLockScreen config={snapshot.config} damaged={snapshot.damaged} storage={storage} now={env.now} onUnlock={unlock} onReset={() => save(null)} />
      ) : null}
      {settingsOpen && !locked ? (
        <PasswordLockSettings config={snapshot.config} storage={storage} now={env.now} onSave={save} onClose={() => setSettingsOpen(false)} />
      ) : null}
    </PasswordLockContext.Provider>
  );
}

/**
 * The main window's idle and focus-loss watch while a password is set and the window is unlocked.
 * Unlocked from another window (the tray panel) while it is hidden or in the background, the main
 * window counts as left only after it has had the focus again: else it would lock every window
 * again within a second of that unlock. Closing or minimising it still locks at once.
 */
function useLockMonitoring(
  config: PasswordLockConfig | null,
  env: PasswordLockEnv,
  lastActivity: { current: number },
  unlockedHere: { current: boolean },
  lockNow: () => void,
) {
  const lockRef = useRef(lockNow);
  lockRef.current = lockNow;
  useEffect(() => {
    if (!config) return undefined;
    const { bridge } = env;
    let done = false;
    const lock = () => {
      if (done) return;
      done = true;
      lockRef.current();
    };
    const idleCheck = () => {
      if (idleLockDue(lastActivity.current, env.now(), config.idleMinutes)) lock();
    };
    const monitor = createWindowLockMonitor({
      config,
      readState: env.readWindowState,
      onLock: lock,
      onError: (error) => log('ERROR', '密码锁窗口状态检查失败', error),
    });
    let shellFocused = true;
    let armed = unlockedHere.current;
    const leaving = () => {
      if (armed) monitor.request();
    };

    const onActivity = () => {
      idleCheck();
      lastActivity.current = env.now();
    };
    const onVisibility = () => {
      idleCheck();
      leaving();
    };
    const onBlur = () => {
      if (!bridge.desktop) leaving();
    };
    const onFocus = () => {
      armed = true;
      monitor.cancel();
      idleCheck();
    };
    const onRequest = () => monitor.request();
    const timer = setInterval(() => {
      idleCheck();
      if (bridge.desktop && !shellFocused) leaving();
    }, IDLE_CHECK_MS);

    for (const name of ACTIVITY_EVENTS) window.addEventListener(name, onActivity, { passive: true });
    document.addEventListener('visibilitychange', onVisibility);
    window.addEventListener('blur', onBlur);
    window.addEventListener('focus', onFocus);
    window.addEventListener(PASSWORD_LOCK_REQUEST_EVENT, onRequest);

    let stopFocus: (() => void) | null = null;
    let gone = false;
    if (bridge.desktop) {
      bridge
        .listen('kavro://focus-changed', (payload) => {
          shellFocused = payload === true;
          if (shellFocused) onFocus();
          else leaving();
        })
        .then((unlisten) => (gone ? unlisten() : (stopFocus = unlisten)))
        .catch((error: unknown) => log('ERROR', '密码锁状态监听失败', error));
    }
    return () => {
      gone = true;
      stopFocus?.();
      monitor.dispose();
      clearInterval(timer);
      for (const name of ACTIVITY_EVENTS) window.removeEventListener(name, onActivity);
      document.removeEventListener('visibilitychange', onVisibility);
      window.removeEventListener('blur', onBlur);
      window.removeEventListener('focus', onFocus);
      window.removeEventListener(PASSWORD_LOCK_REQUEST_EVENT, onRequest);
    };
  }, [config, env, lastActivity, unlockedHere]);
}

/**
 * Whether the shared lock holds, for windows without a lock screen of their own (the floating
 * focus window, the storage viewer): they keep user data out of view while it holds.
 */
export function useSharedLockHeld(env: Pick<PasswordLockEnv, 'bridge' | 'storage'> = pageLockEnv()): boolean {
  const { bridge, storage } = env;
  const [held, setHeld] = useState(() => initialSnapshot(storage, true).locked);
  useEffect(() => {
    const onStorage = (event: StorageEvent) => {
      if (event.key === null || event.key === PASSWORD_LOCK_KEY || event.key === PASSWORD_LOCK_STATE_KEY) {
        setHeld(sharedSnapshot(storage, readLockState(storage) !== 'unlocked').locked);
      }
    };
    window.addEventListener('storage', onStorage);
    return () => window.removeEventListener('storage', onStorage);
  }, [storage]);
  useShellEvent(bridge, PASSWORD_LOCK_STATE_EVENT, bridge.desktop, (payload) => setHeld(sharedSnapshot(storage, payload === true).locked), '密码锁状态监听失败');
  return held;
}
