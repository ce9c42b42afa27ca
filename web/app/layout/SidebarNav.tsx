// The navigation rail: the pages in the user's order, then the sync and settings buttons.
import { RefreshCw, Settings } from 'lucide-react';
import { type CSSProperties, useRef, useState } from 'react';
import { useSharedFocusTimer } from '../../focus';
import { NAV_TIMER_RUNNING_ICON, type NavItem, type NavItemId } from './sidebar_navigation';
import styles from './SidebarNav.module.css';

export interface SidebarNavProps {
  active: string;
  items: readonly NavItem[];
  onNavigate(id: NavItemId): void;
  onSettings(): void;
  onSync(): Promise<unknown> | void;
}

const mask = (url: string, size: number) => ({ '--nav-icon': `url("${url}")`, width: size, height: size }) as CSSProperties;

export function SidebarNav({ active, items, onNavigate, onSettings, onSync }: SidebarNavProps) {
  const timer = useSharedFocusTimer();
  const [syncing, setSyncing] = useState(false);
  const running = useRef(false);

  const sync = async () => {
    if (running.current) return;
    running.current = true;
    setSyncing(true);
    try {
      await onSync();
    } catch {
      // The store reports a failed run itself; the button only shows that it ran.
    } finally {
      running.current = false;
      setSyncing(false);
    }
  };

  return (
    <nav className={styles.rail} data-guide="navigation" data-shell-chrome="" data-no-window-drag="" aria-label="导航">
      {items.map((item) => {
        const isActive = item.id === active;
        const timed = item.id === 'focus' && timer.sessionActive;
        const paused = timed && !timer.running;
        const icon = timed ? NAV_TIMER_RUNNING_ICON : isActive ? item.activeIcon : item.icon;
        const title = timed ? `${item.label}（${paused ? '已暂停' : '计时中'}）` : item.label;
        return (
          <button
            key={item.id}
            type="button"
            className={styles.item}
            data-nav-id={item.id}
            data-active={isActive}
            data-timer={timed ? (paused ? 'paused' : 'running') : undefined}
            aria-current={isActive ? 'page' : undefined}
            title={title}
            onClick={() => onNavigate(item.id)}
          >
            <span className={styles.icon} style={mask(icon, timed ? item.size + 1 : item.size)} aria-hidden="true" />
            <span className={styles.label}>{item.label}</span>
          </button>
        );
      })}
      <div className={styles.spacer} />
      <div className={styles.actions} data-guide="rail-actions">
        <button type="button" className={styles.action} title="同步数据" aria-label="同步数据" data-syncing={syncing} onClick={() => void sync()}>
          <RefreshCw size={18} />
          {syncing ? <span className={styles.badge} data-testid="sync-badge" aria-hidden="true" /> : null}
        </button>
        <button type="button" className={styles.action} title="设置" aria-label="设置" onClick={onSettings}>
          <Settings size={18} />
        </button>
      </div>
    </nav>
  );
}
