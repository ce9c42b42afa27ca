// The top bar's message button as drawn, with its unread count.
import { Bell } from 'lucide-react';
import { unreadBadge } from './message_time';
import styles from './MessageCenter.module.css';

export function MessageBellButton({ className, total, onClick }: { className?: string; total: number; onClick?(): void }) {
  const badge = unreadBadge(total);
  return (
    <button
      type="button"
      className={className}
      title="消息"
      aria-label={badge ? `消息，${total} 条未读` : '消息'}
      data-no-window-drag=""
      data-message-bell=""
      onClick={onClick}
    >
      <span className={styles.bell}>
        <Bell size={18} />
        {badge ? <span className={styles.badge} data-unread-badge="">{badge}</span> : null}
      </span>
    </button>
  );
}
