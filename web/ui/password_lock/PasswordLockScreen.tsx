// The lock screen: drawn into the body beside the mount element, it covers every view of the
// window; everything else is made inert and no key gets past it.
import { Lock } from 'lucide-react';
import { type FormEvent, type RefObject, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { cycleFocus, inertSiblings, lockScreenKeyAction } from './lock_keys';
import {
  DAMAGED_CONFIG_TEXT, lockoutRemaining, lockoutText, PASSWORD_MAX_LENGTH, type PasswordLockConfig, verifyLockPassword,
} from './password_lock';
import styles from './PasswordLockScreen.module.css';

export interface PasswordLockScreenProps {
  /** None when the stored record is damaged. */
  config: PasswordLockConfig | null;
  damaged?: boolean;
  storage: Storage | null;
  now?: () => number;
  onUnlock(): void;
  /** Removes a damaged record (the lock with it). */
  onReset?(): void;
}

/** Covers the page while mounted: the body's lock mark, inert siblings, the key trap, the focus. */
function useCover(root: RefObject<HTMLDivElement | null>, firstFocus: RefObject<HTMLElement | null>) {
  useLayoutEffect(() => {
    const screen = root.current;
    if (!screen) return undefined;
    const before = document.activeElement as HTMLElement | null;
    document.body.setAttribute('data-password-locked', 'true');
    const restoreInert = inertSiblings(document.body, screen);
    const onKey = (event: KeyboardEvent) => {
      const action = lockScreenKeyAction(event, event.target instanceof Node && screen.contains(event.target));
      event.stopPropagation();
      if (action === 'contain') return;
      event.preventDefault();
      if (action === 'swallow') return;
      cycleFocus(screen, document.activeElement, action === 'cycle-back')?.focus();
    };
    window.addEventListener('keydown', onKey, true);
    firstFocus.current?.focus();
    return () => {
      window.removeEventListener('keydown', onKey, true);
      restoreInert();
      document.body.removeAttribute('data-password-locked');
      if (before && before.isConnected) before.focus({ preventScroll: true });
    };
  }, [root, firstFocus]);
}

export function PasswordLockScreen({ config, damaged = false, storage, now = Date.now, onUnlock, onReset }: PasswordLockScreenProps) {
  const root = useRef<HTMLDivElement>(null);
  const field = useRef<HTMLInputElement>(null);
  const resetButton = useRef<HTMLButtonElement>(null);
  const [password, setPassword] = useState('');
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);
  const [remaining, setRemaining] = useState(() => lockoutRemaining(storage, now()));
  const [confirmReset, setConfirmReset] = useState(false);
  const [resetError, setResetError] = useState('');
  useCover(root, damaged ? resetButton : field);

  useEffect(() => {
    const timer = setInterval(() => setRemaining(lockoutRemaining(storage, now())), 1000);
    return () => clearInterval(timer);
  }, [storage, now]);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (busy || remaining > 0 || !config || password === '') return;
    setBusy(true);
    try {
      if (await verifyLockPassword(password, config, { storage, now })) {
        onUnlock();
        return;
      }
      setRemaining(lockoutRemaining(storage, now()));
      setPassword('');
      setError('密码不正确，请重试');
    } catch (failure) {
      setRemaining(lockoutRemaining(storage, now()));
      setError(failure instanceof Error && failure.message ? failure.message : '解锁失败，请重试');
    } finally {
      setBusy(false);
      field.current?.focus();
    }
  };

  const reset = () => {
    try {
      onReset?.();
    } catch (failure) {
      setResetError(failure instanceof Error && failure.message ? failure.message : '移除失败，请重试');
    }
  };

  const line = remaining > 0 ? lockoutText(remaining) : error;
  return createPortal(
    <div ref={root} className={styles.screen} data-password-lock-screen="" role="dialog" aria-modal="true" aria-labelledby="password-lock-title">
      <div className={styles.card}>
        <span className={styles.badge} aria-hidden="true">
          <Lock size={26} strokeWidth={2.2} />
        </span>
        <h2 id="password-lock-title" className={styles.title}>已锁定</h2>
        {damaged ? (
          <>
            <p className={styles.text}>{DAMAGED_CONFIG_TEXT}</p>
            {confirmReset ? (
              <div className={styles.reset} data-reset-confirm="">
                <p className={styles.warning}>移除后本机不再需要密码解锁，已设置的密码会被清除。</p>
                <div className={styles.row}>
                  <button type="button" className={styles.secondary} onClick={() => setConfirmReset(false)}>返回</button>
                  <button type="button" className={styles.danger} onClick={reset}>确认移除密码锁</button>
                </div>
                <p className={styles.error} role="alert">{resetError}</p>
              </div>
            ) : (
              <button type="button" ref={resetButton} className={styles.secondary} onClick={() => setConfirmReset(true)}>
                移除密码锁
              </button>
            )}
          </>
        ) : (
          <form className={styles.form} onSubmit={(event) => void submit(event)}>
            <p className={styles.text}>输入密码恢复显示，专注计时仍在继续。</p>
            <input
              ref={field}
              className={styles.input}
              type="password"
              aria-label="解锁密码"
              placeholder="解锁密码"
              autoComplete="current-password"
              maxLength={PASSWORD_MAX_LENGTH}
              value={password}
              onChange={(event) => setPassword(event.target.value)}
            />
            <p className={styles.error} role="alert" aria-live="polite">{line}</p>
            <button type="submit" className={styles.primary} disabled={password === '' || remaining > 0 || busy}>
              解锁
            </button>
          </form>
        )}
      </div>
    </div>,
    document.body,
  );
}
