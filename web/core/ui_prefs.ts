// `UiPrefs`: per-device UI preferences in one local-storage record shared by all windows.
// Each field belongs to the screen that reads it; this file only keeps the container and the
// per-list todo view mode. Storage failures are ignored: preferences are never essential.
import { pageBridge } from './bridge';

export const UI_PREFS_KEY = 'ziruvivuvu_ui_prefs';

export type TodoViewMode = 'list' | 'board' | 'quadrant';

export interface UiPrefs extends Record<string, unknown> {
  todoViewModesByList?: Record<string, string>;
  eventCardViewMode?: string;
  viewMode?: string;
  windowBackground?: string;
  windowBackgroundCustom?: string;
  windowBackgroundDim?: number;
  themeColor?: string;
  colorScheme?: string;
  sidebarNavigation?: unknown;
  goalDisplayMode?: string;
  sidebarWidth?: number;
  eventListRatio?: number;
  todoListRatio?: number;
  todayTodoRatio?: number;
  todaySideRatio?: number;
  focusTimerStyle?: string;
  focusRoomFocusActivity?: string;
  focusRoomRestActivity?: string;
  focusRoomIsDay?: boolean;
  focusRoomGender?: string;
  focusFloatDockLayout?: string;
  focusFloatDockSeconds?: boolean;
}

const defaultStorage = (): Storage | null => pageBridge().storage;

export function loadUiPrefs(storage: Storage | null = defaultStorage()): UiPrefs {
  try {
    const parsed: unknown = JSON.parse(storage?.getItem(UI_PREFS_KEY) ?? 'null');
    return parsed && typeof parsed === 'object' && !Array.isArray(parsed) ? (parsed as UiPrefs) : {};
  } catch {
    return {};
  }
}

/** Whether the record was written; a full or refused storage keeps the previous preferences. */
export function saveUiPrefs(partial: Partial<UiPrefs>, storage: Storage | null = defaultStorage()): boolean {
  if (!storage) return false;
  try {
    storage.setItem(UI_PREFS_KEY, JSON.stringify({ ...loadUiPrefs(storage), ...partial }));
    return true;
  } catch {
    return false;
  }
}

export function todoViewPreferenceKey(account: string, listId: string): string {
  return JSON.stringify([account, listId]);
}

const TODO_VIEW_MODES: readonly string[] = ['list', 'board', 'quadrant'];

export function loadTodoListViewMode(
  account: string,
  listId: string | null | undefined,
  storage: Storage | null = defaultStorage(),
): TodoViewMode {
  if (listId === null || listId === undefined || listId === '') return 'list';
  const stored = loadUiPrefs(storage).todoViewModesByList?.[todoViewPreferenceKey(account, String(listId))];
  return typeof stored === 'string' && TODO_VIEW_MODES.includes(stored) ? (stored as TodoViewMode) : 'list';
}

export function saveTodoListViewMode(
  account: string,
  listId: string,
  mode: TodoViewMode,
  storage: Storage | null = defaultStorage(),
): void {
  const current = loadUiPrefs(storage).todoViewModesByList;
  const map = current && typeof current === 'object' && !Array.isArray(current) ? current : {};
  saveUiPrefs({ todoViewModesByList: { ...map, [todoViewPreferenceKey(account, listId)]: mode } }, storage);
}
