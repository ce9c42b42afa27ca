// What the signed-in frame shows before the store exists, read from storage alone: the scheme,
// the display mode, the rail in the user's order, the page the window opens on and the name.
// Null when the window does not open on the signed-in frame (another window kind, no sign-in,
// the login page, a password lock, which covers the main window from its start): those start
// as they always did.
import { readAuthRecord, userStorageId } from '../../core/account';
import { loadDisplayPreferences, type DisplayMode, visibleInMode } from '../../core/display_modes';
import { loadUiPrefs } from '../../core/ui_prefs';
import { windowKindFromSearch } from '../../core/window_kind';
import { type ColorScheme, readLockConfigState } from '../../ui';
import { appRoutes } from '../routes/app_routes';
import { NAV_ROUTE, type NavItemId, visibleSidebarItems } from './sidebar_navigation';

export interface FrameLook {
  scheme: ColorScheme;
  mode: DisplayMode;
  /** The rail's pages, in rail order. */
  items: NavItemId[];
  active: NavItemId;
  /** Only the fields the account button's name and initial come from: no avatar before the store. */
  user: Record<string, unknown>;
  desktop: boolean;
}

const NAME_FIELDS = ['nickname', 'name', 'username', 'email'];

/** The page a path opens on, as the routes would place it; null for the login page. */
export function framePageOf(pathname: string): NavItemId | null {
  if (pathname === appRoutes.login) return null;
  for (const [id, path] of Object.entries(NAV_ROUTE) as [NavItemId, string][]) {
    // The statistics page has sub-paths of its own; the other pages only their path.
    if (pathname === path || (id === 'stats' && pathname.startsWith(`${path}/`))) return id;
  }
  return 'today';
}

export function frameLookOf(
  storage: Storage | null,
  location: { pathname: string; search: string },
  desktop: boolean,
): FrameLook | null {
  if (windowKindFromSearch(location.search) !== 'main') return null;
  const auth = readAuthRecord(storage);
  if (!auth?.token) return null;
  const active = framePageOf(location.pathname);
  if (!active) return null;
  const lock = readLockConfigState(storage);
  if (lock.config !== null || lock.damaged) return null;
  const prefs = loadUiPrefs(storage);
  const display = loadDisplayPreferences(userStorageId(auth.user), storage);
  const jar = visibleInMode(display.features.jar, display.mode);
  const user: Record<string, unknown> = {};
  for (const key of NAME_FIELDS) if (key in auth.user) user[key] = auth.user[key];
  return {
    scheme: prefs.colorScheme === 'dark' ? 'dark' : 'light',
    mode: display.mode,
    items: visibleSidebarItems(prefs.sidebarNavigation)
      .map((item) => item.id)
      .filter((id) => id !== 'jar' || jar),
    active,
    user,
    desktop,
  };
}
