// The running timer in one line on top of the other tabs; a click goes back to the focus tab.
import { Pause, Play } from 'lucide-react';
import type { TrayFocus } from './useTrayFocus';
import { STATUS_TEXT } from './tray_model';
import styles from './Tray.module.css';

export function TrayFocusMini({ focus, onOpen }: { focus: TrayFocus; onOpen(): void }) {
  const { snapshot, actions, shown } = focus;
  if (snapshot.status === 'idle' || snapshot.status === 'completed') return null;
  const canPause = snapshot.status === 'focusing' || snapshot.status === 'resting';
  const canResume = snapshot.status === 'paused' || snapshot.status === 'resting_paused';
  return (
    <div className={styles.mini} data-testid="tray-focus-mini">
      <button type="button" className={styles.miniMain} title="回到专注页" aria-label="回到专注页" onClick={onOpen}>
        <span className={styles.statusDot} data-status={snapshot.status} />
        <span className={styles.miniTime}>{snapshot.displayTime}</span>
        <span className={styles.miniText}>
          {shown?.name || '专注'} · {STATUS_TEXT[snapshot.status]}
        </span>
      </button>
      {canPause && (
        <button type="button" className={styles.iconButton} title="暂停" aria-label="暂停" onClick={() => void actions.pause()}>
          <Pause size={16} />
        </button>
      )}
      {canResume && (
        <button type="button" className={styles.iconButton} title="继续" aria-label="继续" onClick={() => void actions.resume()}>
          <Play size={16} />
        </button>
      )}
    </div>
  );
}
