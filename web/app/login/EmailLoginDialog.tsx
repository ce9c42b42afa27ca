// The e-mail sign-in dialog: address, code with its cool-down button, and the login button.
import { useEffect, useId } from 'react';
import styles from './LoginPage.module.css';

export interface EmailLoginDialogProps {
  email: string;
  code: string;
  loading: boolean;
  cooldown: number;
  onClose: () => void;
  onEmailChange: (email: string) => void;
  onCodeChange: (code: string) => void;
  onSendCode: () => void;
  onLogin: () => void;
}

export function EmailLoginDialog(props: EmailLoginDialogProps) {
  const { email, code, loading, cooldown, onClose } = props;
  const id = useId();
  useEscape(onClose);
  return (
    <div className={styles.overlay} data-no-window-drag="">
      <div className={styles.dialog} role="dialog" aria-modal="true" aria-labelledby={`${id}-title`}>
        <button type="button" className={styles.close} aria-label="关闭邮箱登录" onClick={onClose}>
          ×
        </button>
        <h2 id={`${id}-title`} className={styles.dialogTitle}>
          邮箱登录
        </h2>
        <p className={styles.dialogText}>输入验证码后即可登录账号。</p>
        <form
          className={styles.fields}
          onSubmit={(event) => {
            event.preventDefault();
            if (!loading) props.onLogin();
          }}
        >
          <label className={styles.field}>
            <span>邮箱地址</span>
            <input
              type="email"
              autoComplete="email"
              placeholder="请输入邮箱地址"
              value={email}
              onChange={(event) => props.onEmailChange(event.target.value)}
            />
          </label>
          <label className={styles.field}>
            <span>验证码</span>
            <span className={styles.codeRow}>
              <input
                inputMode="numeric"
                autoComplete="one-time-code"
                placeholder="请输入验证码"
                value={code}
                onChange={(event) => props.onCodeChange(event.target.value)}
              />
              <button type="button" className={styles.codeButton} disabled={cooldown > 0} onClick={props.onSendCode}>
                {cooldown > 0 ? `${cooldown}s` : '获取验证码'}
              </button>
            </span>
          </label>
          <button type="submit" className={styles.primary} disabled={loading}>
            {loading ? '登录中...' : '登录'}
          </button>
        </form>
      </div>
    </div>
  );
}

export function useEscape(onClose: () => void): void {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [onClose]);
}
