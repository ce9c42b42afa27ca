// The navigation rail as drawn: the pages in the given order, then the sync and settings
// buttons. Holds no state, so the frame drawn before the store exists is this same rail.
import { RefreshCw, Settings } from 'lucide-react';
import type { CSSProperties } from 'react';
import { NAV_TIMER_RUNNING_ICON, type NavItem, type NavItemId } from './sidebar_navigation';
import styles from './SidebarNav.module.css';

export interface RailTimer {
  sessionActive: boolean;
  running: boolean;
}

export const IDLE_RAIL_TIMER: RailTimer = { sessionActive: false, running: false };

export interface NavRailProps {
  active: string;
  items: readonly NavItem[];
  timer: RailTimer;
  syncing: boolean;
  onNavigate(id: NavItemId): void;
  onSettings(): void;
  onSync(): void;
}

const mask = (url: string, size: number) => ({ '--nav-icon': `url("${url}")`, width: size, height: size }) as CSSProperties;

export interface NavRailItemProps {
  item: NavItem;
  active: boolean;
  timer: RailTimer;
  onNavigate(id: NavItemId): void;
}

export function NavRailItem({ item, active, timer, onNavigate }: NavRailItemProps) {
  const timed = item.id === 'focus' && timer.sessionActive;
  const paused = timed && !timer.running;
  const icon = timed ? NAV_TIMER_RUNNING_ICON : active ? item.activeIcon : item.icon;
  const title = timed ? `${item.label}（${paused ? '已暂停' : '计时中'}）` : item.label;
  return (
    <button
      type="button"
      className={styles.item}
      data-nav-id={item.id}
      data-active={active}
      data-timer={timed ? (paused ? 'paused' : 'running') : undefined}
      aria-current={active ? 'page' : undefined}
      title={title}
      onClick={() => onNavigate(item.id)}
    >
      <span className={styles.icon} style={mask(icon, timed ? item.size + 1 : item.size)} aria-hidden="true" />
      <span className={styles.label}>{item.label}</span>
    </button>
  );
}

export function NavRail({ active, items, timer, syncing, onNavigate, onSettings, onSync }: NavRailProps) {
  return (
    <nav className={styles.rail} data-guide="navigation" data-shell-chrome="" data-no-window-drag="" aria-label="导航">
      {items.map((item) => (
        <NavRailItem key={item.id} item={item} active={item.id === active} timer={timer} onNavigate={onNavigate} />
      ))}
      <div className={styles.spacer} />
      <div className={styles.actions} data-guide="rail-actions">
        <button type="button" className={styles.action} title="同步数据" aria-label="同步数据" data-syncing={syncing} onClick={onSync}>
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
