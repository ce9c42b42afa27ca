// The signed-in window's layout: the top bar and the navigation rail around the page, and the
// keyboard shortcuts that move between pages.
import { type ReactNode, useEffect, useMemo, useRef } from 'react';
import { useRawAppState } from '../state/main_state';
import { visibleInMode } from '../../core/display_modes';
import type { SyncData } from '../../core/sync_data';
import { isDesktopRuntime, setColorScheme } from '../../ui';
import { useThemeLook } from '../routes/AppProviders';
import { GlobalSearch } from '../search/GlobalSearch';
import { MessageBell } from '../messages/MessageCenter';
import { DisplayModeSwitcher } from './DisplayModeSwitcher';
import { FrameLayout } from './FrameLayout';
import { shortcutAction } from './shortcuts';
import { ColorSchemeButton } from './TopBarButtons';
import { type NavItemId, useSidebarNavigation, visibleSidebarItems } from './sidebar_navigation';
import { SidebarNav } from './SidebarNav';
import { UserAvatarMenu } from './UserAvatarMenu';
import bar from './TopBar.module.css';

export interface DesktopLayoutProps {
  active: string;
  user: Record<string, unknown> | null | undefined;
  userInitial: string;
  apiBase: string;
  data: SyncData;
  children?: ReactNode;
  onNavigate(id: NavItemId): void;
  onSettings(): void;
  onLogout(): void;
  onSync(): Promise<unknown> | void;
  onSearchResultSelect?(result: { taskListId?: string | null; route?: string }): void;
}

function ColorSchemeToggle() {
  const { scheme } = useThemeLook();
  return <ColorSchemeButton scheme={scheme} onClick={() => setColorScheme(scheme === 'dark' ? 'light' : 'dark')} />;
}

export function DesktopLayout(props: DesktopLayoutProps) {
  const { active, user, userInitial, apiBase, children, onNavigate, onSettings, onLogout, onSync, onSearchResultSelect } = props;
  const { display } = useRawAppState();
  const navigation = useSidebarNavigation();
  const mode = display.preferences.mode;
  const jarVisible = visibleInMode(display.preferences.features.jar, mode);
  const items = useMemo(
    () => visibleSidebarItems(navigation).filter((item) => item.id !== 'jar' || jarVisible),
    [navigation, jarVisible],
  );

  // The handler reads the latest rail and callbacks without being installed again.
  const latest = useRef({ items, onNavigate, onSettings });
  latest.current = { items, onNavigate, onSettings };
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const action = shortcutAction(event, latest.current.items);
      if (!action) return;
      event.preventDefault();
      if (action.type === 'settings') latest.current.onSettings();
      else latest.current.onNavigate(action.id);
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, []);

  return (
    <FrameLayout
      active={active}
      desktop={isDesktopRuntime()}
      search={<GlobalSearch key={display.revision} data={props.data} onSelect={(entry) => onSearchResultSelect?.(entry)} />}
      actions={
        <>
          <MessageBell className={bar.iconButton} />
          <DisplayModeSwitcher />
          <ColorSchemeToggle />
          <UserAvatarMenu user={user} userInitial={userInitial} apiBase={apiBase} onLogout={onLogout} />
        </>
      }
      rail={<SidebarNav active={active} items={items} onNavigate={onNavigate} onSettings={onSettings} onSync={onSync} />}
    >
      {children}
    </FrameLayout>
  );
}
