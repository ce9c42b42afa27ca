// The signed-in window's layout: the top bar and the navigation rail around the page, and the
// keyboard shortcuts that move between pages.
import { Moon, Sun } from 'lucide-react';
import { type ReactNode, useEffect, useMemo, useRef } from 'react';
import { useRawAppState } from '../state/main_state';
import { visibleInMode } from '../../core/display_modes';
import type { SyncData } from '../../core/sync_data';
import { isDesktopRuntime, setColorScheme } from '../../ui';
import { useThemeLook } from '../routes/AppProviders';
import { GlobalSearch } from '../search/GlobalSearch';
import { MessageBell } from '../messages/MessageCenter';
import { DisplayModeSwitcher } from './DisplayModeSwitcher';
import { shortcutAction } from './shortcuts';
import { type NavItemId, useSidebarNavigation, visibleSidebarItems } from './sidebar_navigation';
import { SidebarNav } from './SidebarNav';
import { UserAvatarMenu } from './UserAvatarMenu';
import styles from './DesktopLayout.module.css';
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
  const dark = scheme === 'dark';
  const title = dark ? '切换到浅色模式' : '切换到深色模式';
  return (
    <button
      type="button"
      className={bar.iconButton}
      title={title}
      aria-label={title}
      data-scheme={scheme}
      data-no-window-drag=""
      onClick={() => setColorScheme(dark ? 'light' : 'dark')}
    >
      {dark ? <Moon size={18} /> : <Sun size={18} />}
    </button>
  );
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

  const desktop = isDesktopRuntime();
  return (
    <div className={styles.shell} data-app-shell="" data-window-drag-region="" data-active-page={active}>
      <header className={bar.topBar} data-shell-chrome="" data-window-drag-region="">
        <div className={bar.dots} aria-hidden="true" data-hidden={desktop}>
          <span style={{ background: '#ff5f57' }} />
          <span style={{ background: '#febc2e' }} />
          <span style={{ background: '#28c840' }} />
        </div>
        <GlobalSearch key={display.revision} data={props.data} onSelect={(entry) => onSearchResultSelect?.(entry)} />
        <div className={bar.actions}>
          <MessageBell className={bar.iconButton} />
          <DisplayModeSwitcher />
          <ColorSchemeToggle />
          <UserAvatarMenu user={user} userInitial={userInitial} apiBase={apiBase} onLogout={onLogout} />
        </div>
      </header>
      <SidebarNav active={active} items={items} onNavigate={onNavigate} onSettings={onSettings} onSync={onSync} />
      <main className={styles.panel} data-no-window-drag="">
        {children}
      </main>
    </div>
  );
}
