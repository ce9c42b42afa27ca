// The navigation rail: its entries, the per-device order and on/off state kept in the UI
// preferences, and the two edits the settings make. Every read and save goes through the
// normal form, so a damaged record never hides the whole rail.
import { useEffect, useState } from 'react';
import type { NavPage } from '../../core/app_state';
import { loadUiPrefs, saveUiPrefs, UI_PREFS_KEY, type UiPrefs } from '../../core/ui_prefs';

export const SIDEBAR_NAVIGATION_CHANGE_EVENT = 'ziruvivuvu-sidebar-navigation-change';

export type NavItemId = 'today' | 'tasks' | 'focus' | 'stats' | 'view' | 'jar' | 'group' | 'records';

export interface NavItem {
  id: NavItemId;
  icon: string;
  activeIcon: string;
  label: string;
  size: number;
}

export interface SidebarNavigationEntry {
  id: NavItemId;
  enabled: boolean;
}

const item = (id: NavItemId, file: string, label: string, size = 24): NavItem => ({
  id,
  icon: `/icons/nav-icon-${file}.svg`,
  activeIcon: `/icons/nav-icon-${file}-filled.svg`,
  label,
  size,
});

export const NAV_ITEMS: readonly NavItem[] = [
  item('today', 'today', '今天'),
  item('tasks', 'task', '事项'),
  item('focus', 'tomato', '专注'),
  item('stats', 'stat', '统计'),
  item('view', 'calendar', '回顾'),
  item('jar', 'jar', '罐罐'),
  item('group', 'group', '自习室'),
  item('records', 'record', '记录', 22),
];

export const NAV_TIMER_RUNNING_ICON = '/icons/nav-icon-timer-running.svg';

export const NAV_ROUTE: Readonly<Record<NavItemId, string>> = {
  today: '/app/today',
  tasks: '/app/tasks',
  focus: '/app/focus',
  stats: '/app/stats',
  view: '/app/view',
  jar: '/app/jar',
  group: '/app/group',
  records: '/app/records',
};

export function isNavPage(id: unknown): id is NavItemId & NavPage {
  return typeof id === 'string' && Object.hasOwn(NAV_ROUTE, id);
}

export function defaultSidebarNavigation(): SidebarNavigationEntry[] {
  return NAV_ITEMS.map((n) => ({ id: n.id, enabled: true }));
}

export function normalizeSidebarNavigation(value: unknown): SidebarNavigationEntry[] {
  const out: SidebarNavigationEntry[] = [];
  const taken = new Set<string>();
  for (const element of Array.isArray(value) ? value : []) {
    if (!element || typeof element !== 'object' || Array.isArray(element)) continue;
    const { id, enabled } = element as Record<string, unknown>;
    if (!isNavPage(id) || taken.has(id)) continue;
    taken.add(id);
    out.push({ id, enabled: typeof enabled === 'boolean' ? enabled : true });
  }
  for (const n of NAV_ITEMS) if (!taken.has(n.id)) out.push({ id: n.id, enabled: true });
  if (!out.some((e) => e.enabled)) out[0] = { ...out[0], enabled: true };
  return out;
}

/** The rail entries of the enabled ids, in rail order. */
export function visibleSidebarItems(navigation: unknown): NavItem[] {
  return normalizeSidebarNavigation(navigation)
    .filter((e) => e.enabled)
    .map((e) => NAV_ITEMS.find((n) => n.id === e.id) as NavItem);
}

const ofPrefs = (prefs: Pick<UiPrefs, 'sidebarNavigation'> | null | undefined) => normalizeSidebarNavigation(prefs?.sidebarNavigation);
const enabledFirst = (entries: SidebarNavigationEntry[]) => [...entries.filter((e) => e.enabled), ...entries.filter((e) => !e.enabled)];

export function setSidebarItemEnabled(
  prefs: Pick<UiPrefs, 'sidebarNavigation'> | null | undefined,
  id: string,
  enabled: boolean,
): SidebarNavigationEntry[] {
  const current = ofPrefs(prefs);
  const found = current.find((e) => e.id === id);
  if (!found || found.enabled === enabled) return current;
  if (!enabled && current.filter((e) => e.enabled).length === 1) return current;
  const entries = enabledFirst(current);
  const at = entries.indexOf(found);
  const [moved] = entries.splice(at, 1);
  const changed = { ...moved, enabled };
  if (enabled) entries.splice(entries.filter((e) => e.enabled).length, 0, changed);
  else entries.push(changed);
  return entries;
}

export function moveSidebarItem(
  prefs: Pick<UiPrefs, 'sidebarNavigation'> | null | undefined,
  id: string,
  targetId: string,
): SidebarNavigationEntry[] {
  const current = ofPrefs(prefs);
  const enabled = current.filter((e) => e.enabled);
  const from = enabled.findIndex((e) => e.id === id);
  const to = enabled.findIndex((e) => e.id === targetId);
  if (from < 0 || to < 0 || from === to) return current;
  const [moved] = enabled.splice(from, 1);
  enabled.splice(to, 0, moved);
  return [...enabled, ...current.filter((e) => !e.enabled)];
}

export function readSidebarNavigation(storage?: Storage | null): SidebarNavigationEntry[] {
  return ofPrefs(storage === undefined ? loadUiPrefs() : loadUiPrefs(storage));
}

export const SIDEBAR_SAVE_FAILED = '设置未能保存，请重试。';

/** Saves the normal form; a write that fails throws and leaves the rail as it was. */
export function saveSidebarNavigation(prefs: Pick<UiPrefs, 'sidebarNavigation'>, storage?: Storage | null): SidebarNavigationEntry[] {
  const entries = ofPrefs(prefs);
  const saved = storage === undefined ? saveUiPrefs({ sidebarNavigation: entries }) : saveUiPrefs({ sidebarNavigation: entries }, storage);
  if (!saved) throw new Error(SIDEBAR_SAVE_FAILED);
  if (typeof window !== 'undefined') window.dispatchEvent(new Event(SIDEBAR_NAVIGATION_CHANGE_EVENT));
  return entries;
}

/** The current normal form; follows saves in this window and in the others. */
export function useSidebarNavigation(storage?: Storage | null): SidebarNavigationEntry[] {
  const [entries, setEntries] = useState(() => readSidebarNavigation(storage));
  useEffect(() => {
    const reread = () => setEntries(readSidebarNavigation(storage));
    const onStorage = (event: StorageEvent) => {
      if (event.key === null || event.key === UI_PREFS_KEY) reread();
    };
    window.addEventListener(SIDEBAR_NAVIGATION_CHANGE_EVENT, reread);
    window.addEventListener('storage', onStorage);
    return () => {
      window.removeEventListener(SIDEBAR_NAVIGATION_CHANGE_EVENT, reread);
      window.removeEventListener('storage', onStorage);
    };
  }, [storage]);
  return entries;
}
