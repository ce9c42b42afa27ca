// The navigation rail of the signed-in frame: the rail as drawn, with the focus timer's state
// and the sync button's run.
import { useRef, useState } from 'react';
import { useSharedFocusTimer } from '../../focus';
import { NavRail } from './NavRail';
import type { NavItem, NavItemId } from './sidebar_navigation';

export interface SidebarNavProps {
  active: string;
  items: readonly NavItem[];
  onNavigate(id: NavItemId): void;
  onSettings(): void;
  onSync(): Promise<unknown> | void;
}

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
    <NavRail
      active={active}
      items={items}
      timer={timer}
      syncing={syncing}
      onNavigate={onNavigate}
      onSettings={onSettings}
      onSync={() => void sync()}
    />
  );
}
