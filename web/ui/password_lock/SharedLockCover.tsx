// For windows without a lock screen of their own that show stored user data (the storage
// viewer): while the lock holds they show only this cover.
import { Lock } from 'lucide-react';
import type { ReactNode } from 'react';
import { useSharedLockHeld } from './PasswordLockProvider';
import styles from './PasswordLockScreen.module.css';

export function SharedLockCover({ children }: { children?: ReactNode }) {
  const held = useSharedLockHeld();
  if (!held) return <>{children}</>;
  return (
    <div className={styles.screen} data-lock-cover="">
      <div className={styles.card}>
        <span className={styles.badge} aria-hidden="true">
          <Lock size={26} strokeWidth={2.2} />
        </span>
        <h2 className={styles.title}>已锁定</h2>
        <p className={styles.text}>在主窗口或托盘面板解锁后继续查看。</p>
      </div>
    </div>
  );
}
