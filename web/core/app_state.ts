// `AppState` and `UiState`: the shape of the main window's state, its initial values, the route
// state of a page path, the account reset and the selection repair. Pure functions.
import { type AuthRecord, userStorageId } from './account';
import { normalizeApiBase } from './api_client';
import { type DisplayPreferences, visibleInMode } from './display_modes';
import {
  eventsForList, isActiveTaskList, listSort, taskListType,
} from './model_status';
import { createEmptySyncData, rowsOf, type SyncData, type SyncRow } from './sync_data';
import { dateKey } from './time';
import { loadUiPrefs, type UiPrefs } from './ui_prefs';

export type NavPage = 'today' | 'tasks' | 'stats' | 'view' | 'jar' | 'records' | 'group' | 'focus';
export type StatsTab = 'events' | 'focus' | 'todos';

export type ModalState =
  | { type: null }
  | { type: 'task-list'; taskListId: string | null; taskListType: string | null }
  | { type: 'event'; eventId: string | null }
  | { type: 'todo'; quadrant: string | null }
  | { type: 'record'; eventId: string | null; recordDate: string | null; recordId: string | null };

export interface UiState {
  nav: NavPage;
  selectedTaskListId: string | null;
  selectedEventId: string | null;
  statsTab: StatsTab;
  eventStatsDimension: string;
  eventStatsDate: string;
  eventHeatmapYear: number;
  eventImageMonth: string;
  eventDistributionMode: string;
  showOnlyRecordedEvents: boolean;
  eventCardViewMode: string;
  todoViewMode: string;
  todoFilterId: string;
  focusMoodTab: number;
  focusWeekDate: string;
  focusSelectedWeekday: number;
  focusMonth: string;
  focusYear: number;
  viewMode: string;
  viewDate: string;
  modal: ModalState;
  message: string;
  loading: boolean;
  syncing: boolean;
  codeCooldown: number;
}

export interface WeChatQrLoginState {
  open: boolean;
  loading: boolean;
  sessionId: string | null;
  imageUrl: string | null;
  expiresIn: number;
  scanned: boolean;
  error: string;
}

export interface AppState {
  apiBase: string;
  auth: AuthRecord | null;
  data: SyncData;
  ui: UiState;
  draftProperties: unknown[];
  pendingEmail: string;
  loginEmail: string;
  loginCode: string;
  weChatQrLogin: WeChatQrLoginState;
}

export interface RouteState {
  nav: NavPage;
  statsTab: StatsTab;
}

const ROUTES: readonly [string, RouteState][] = [
  ['/app/today', { nav: 'today', statsTab: 'events' }],
  ['/app/stats/focus', { nav: 'stats', statsTab: 'focus' }],
  ['/app/stats/todos', { nav: 'stats', statsTab: 'todos' }],
  ['/app/stats', { nav: 'stats', statsTab: 'events' }],
  ['/app/view', { nav: 'view', statsTab: 'events' }],
  ['/app/jar', { nav: 'jar', statsTab: 'events' }],
  ['/app/records', { nav: 'records', statsTab: 'events' }],
  ['/app/group', { nav: 'group', statsTab: 'events' }],
  ['/app/focus', { nav: 'focus', statsTab: 'events' }],
];

/** The page and statistics tab of a path, by prefix in table order; anything else is the tasks page. */
export function routeStateFromPath(path: string | null | undefined): RouteState {
  const text = path ?? '';
  for (const [prefix, route] of ROUTES) if (text.startsWith(prefix)) return { ...route };
  return { nav: 'tasks', statsTab: 'events' };
}

const SCHEDULE_VIEW_MODES = ['timeline', 'day', 'week', 'month'];

/** ISO weekday, 1 (Monday) to 7 (Sunday). */
export function isoWeekday(at: number): number {
  const day = new Date(at).getDay();
  return day === 0 ? 7 : day;
}

export function createInitialUiState(route: RouteState, prefs: UiPrefs = loadUiPrefs(), now: number = Date.now()): UiState {
  const today = dateKey(now);
  const year = new Date(now).getFullYear();
  const month = today.slice(0, 7);
  const viewMode = typeof prefs.viewMode === 'string' && SCHEDULE_VIEW_MODES.includes(prefs.viewMode) ? prefs.viewMode : 'list';
  return {
    nav: route.nav,
    selectedTaskListId: null,
    selectedEventId: null,
    statsTab: route.statsTab,
    eventStatsDimension: 'month',
    eventStatsDate: today,
    eventHeatmapYear: year,
    eventImageMonth: month,
    eventDistributionMode: 'count',
    showOnlyRecordedEvents: false,
    eventCardViewMode: typeof prefs.eventCardViewMode === 'string' && prefs.eventCardViewMode ? prefs.eventCardViewMode : 'week',
    todoViewMode: 'list',
    todoFilterId: 'all',
    focusMoodTab: 1,
    focusWeekDate: today,
    focusSelectedWeekday: isoWeekday(now),
    focusMonth: month,
    focusYear: year,
    viewMode,
    viewDate: today,
    modal: { type: null },
    message: '',
    loading: false,
    syncing: false,
    codeCooldown: 0,
  };
}

export function createInitialWeChatQrLoginState(): WeChatQrLoginState {
  return { open: false, loading: false, sessionId: null, imageUrl: null, expiresIn: 0, scanned: false, error: '' };
}

export function createInitialAppState(options: {
  apiBase?: string | null;
  auth: AuthRecord | null;
  path?: string;
  prefs?: UiPrefs;
  now?: number;
}): AppState {
  return {
    apiBase: normalizeApiBase(options.apiBase),
    auth: options.auth,
    data: createEmptySyncData(),
    ui: createInitialUiState(routeStateFromPath(options.path), options.prefs ?? loadUiPrefs(), options.now ?? Date.now()),
    draftProperties: [],
    pendingEmail: '',
    loginEmail: '',
    loginCode: '',
    weChatQrLogin: createInitialWeChatQrLoginState(),
  };
}

export function accountOf(state: AppState): string {
  return userStorageId(state.auth?.user);
}

/** The state of a fresh sign-in or sign-out: nothing of the previous account is kept. */
export function resetAccountState(state: AppState, record: AuthRecord | null): AppState {
  return {
    ...state,
    auth: record,
    data: createEmptySyncData(),
    draftProperties: [],
    loginCode: '',
    weChatQrLogin: createInitialWeChatQrLoginState(),
    ui: {
      ...state.ui,
      selectedTaskListId: null,
      selectedEventId: null,
      modal: { type: null },
      message: '',
      loading: false,
      syncing: false,
    },
  };
}

const sameId = (a: unknown, b: unknown) => a !== null && a !== undefined && b !== null && b !== undefined && String(a) === String(b);

/** The selection after merges, list deletions and navigation. Returns `state` itself when nothing moves. */
export function ensureSelectionState(state: AppState): AppState {
  const data = state.data;
  const lists = listSort(rowsOf(data, 'task_lists').filter(isActiveTaskList));
  let listId = state.ui.selectedTaskListId;
  let list = lists.find((l) => sameId(l.id, listId));
  if (!list) {
    list = lists[0];
    listId = list ? String(list.id) : null;
  }
  let eventId = state.ui.selectedEventId;
  if (state.ui.nav === 'stats') {
    if (eventId !== null && !rowsOf(data, 'focus_items').some((e) => sameId(e.id, eventId))) eventId = null;
  } else if (list && taskListType(list) === 'NORMAL') {
    const events = eventsForList(list, rowsOf(data, 'task_items'), rowsOf(data, 'focus_items'));
    if (!events.some((e) => sameId(e.id, eventId))) eventId = events[0] ? String(events[0].id) : null;
  }
  if (listId === state.ui.selectedTaskListId && eventId === state.ui.selectedEventId) return state;
  return { ...state, ui: { ...state.ui, selectedTaskListId: listId, selectedEventId: eventId } };
}

/** In a work or life mode the selection may only point at what the mode shows. */
export function repairSelectionForMode(state: AppState, preferences: DisplayPreferences): AppState {
  const mode = preferences.mode;
  if (mode === 'standard') return state;
  const visible = listSort(
    rowsOf(state.data, 'task_lists').filter((l) => isActiveTaskList(l) && visibleInMode(preferences.lists[String(l.id)], mode)),
  );
  const visibleIds = new Set(visible.map((l) => String(l.id)));
  const current = state.ui.selectedTaskListId;
  const listId = current !== null && visibleIds.has(String(current)) ? current : visible[0] ? String(visible[0].id) : null;
  let eventId = state.ui.selectedEventId;
  if (eventId !== null) {
    const event = rowsOf(state.data, 'focus_items').find((e) => sameId(e.id, eventId)) as SyncRow | undefined;
    const eventList = event?.task_list_id;
    const unassigned = eventList === null || eventList === undefined || eventList === '';
    const keep = event
      ? unassigned
        ? visibleInMode(preferences.features.unassigned, mode)
        : visibleIds.has(String(eventList))
      : false;
    if (!keep) eventId = null;
  }
  if (listId === state.ui.selectedTaskListId && eventId === state.ui.selectedEventId) return state;
  return { ...state, ui: { ...state.ui, selectedTaskListId: listId, selectedEventId: eventId } };
}
