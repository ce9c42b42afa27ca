// The channel between the main window and its two companions (tray panel, floating window): the
// host's tray commands, the app-wide request events, and the shared local-storage keys. Every
// call is a no-op outside the desktop host; storage and emit failures are ignored.
import { pageBridge, type Bridge } from '../core/bridge';

export const TRAY_FOCUS_ITEMS_KEY = 'ziruvivuvu_tray_focus_items';
export const TRAY_SELECTED_FOCUS_ITEM_KEY = 'ziruvivuvu_tray_selected_focus_item';
export const SELECTED_FOCUS_TARGET_KEY = 'ziruvivuvu_selected_focus_target';
export const TRAY_TASKS_KEY = 'ziruvivuvu_tray_tasks';
export const TRAY_CALENDAR_KEY = 'ziruvivuvu_tray_calendar';
export const TRAY_SYNC_STATUS_KEY = 'ziruvivuvu_tray_sync_status';
export const TRAY_SELECTED_LIST_KEY = 'ziruvivuvu_tray_selected_list';
export const TRAY_TAB_KEY = 'ziruvivuvu_tray_tab';

export const TRAY_NAVIGATE_EVENT = 'tray-navigate';
export const TRAY_DATA_UPDATED_EVENT = 'tray-data-updated';
export const TRAY_SESSION_COMPLETE_EVENT = 'tray-focus-session-complete';
export const TRAY_TOGGLE_TODO_EVENT = 'tray-toggle-todo';
export const TRAY_CREATE_TODO_EVENT = 'tray-create-todo';
export const TRAY_ACTION_EVENT = 'tray-action';
export const TRAY_PANEL_SHOWN_EVENT = 'tray-panel-shown';
/** The floating window tells the others when it opens and before it closes itself (payload: open). */
export const FOCUS_FLOAT_STATE_EVENT = 'focus-float-state';
export const FOCUS_FLOAT_LABEL = 'focus-float';

export type TrayAction = 'sync' | 'settings' | 'logout';

export interface TrayCreateTodoRequest {
  taskListId: string;
  name: string;
  dueDate: string | null;
  quadrant: string;
  groupId?: string | null;
}

const desktopBridge = (bridge: Bridge) => (bridge.desktop ? bridge : null);

export async function setTrayTitle(title: string | null, bridge: Bridge = pageBridge()): Promise<void> {
  await desktopBridge(bridge)?.invoke('tray_set_title', { title }).catch(() => undefined);
}

export async function openMainWindow(page: string | null = null, bridge: Bridge = pageBridge()): Promise<void> {
  await desktopBridge(bridge)?.invoke('tray_open_main', { page }).catch(() => undefined);
}

export async function hideTrayPanel(bridge: Bridge = pageBridge()): Promise<void> {
  await desktopBridge(bridge)?.invoke('tray_hide_panel', {}).catch(() => undefined);
}

/** Ends the program; unlike the other commands its failure reaches the caller. */
export async function quitApplication(bridge: Bridge = pageBridge()): Promise<void> {
  await desktopBridge(bridge)?.invoke('tray_quit', {});
}

function emitQuietly(event: string, payload: unknown, bridge: Bridge): void {
  const shell = desktopBridge(bridge);
  if (!shell) return;
  try {
    void shell.emit(event, payload).catch(() => undefined);
  } catch {
    // Lost requests are asked again by the user; nothing to keep.
  }
}

export function emitTrayAction(action: TrayAction, bridge: Bridge = pageBridge()): void {
  emitQuietly(TRAY_ACTION_EVENT, action, bridge);
}

export function emitSessionComplete(session: Record<string, unknown>, bridge: Bridge = pageBridge()): void {
  emitQuietly(TRAY_SESSION_COMPLETE_EVENT, session, bridge);
}

export function emitToggleTodo(todoId: string, bridge: Bridge = pageBridge()): void {
  emitQuietly(TRAY_TOGGLE_TODO_EVENT, todoId, bridge);
}

export function emitCreateTodo(request: TrayCreateTodoRequest, bridge: Bridge = pageBridge()): void {
  emitQuietly(TRAY_CREATE_TODO_EVENT, request, bridge);
}

export function emitFloatState(open: boolean, bridge: Bridge = pageBridge()): void {
  emitQuietly(FOCUS_FLOAT_STATE_EVENT, open, bridge);
}

/** Whether the floating window is open now: false when it does not exist or the host cannot tell. */
export async function readFloatOpen(bridge: Bridge = pageBridge()): Promise<boolean> {
  const shell = desktopBridge(bridge);
  if (!shell) return false;
  try {
    return (await shell.invoke('plugin:window|is_visible', { label: FOCUS_FLOAT_LABEL })) === true;
  } catch {
    return false;
  }
}

export function notifyDataUpdated(bridge: Bridge = pageBridge(), wallNow: number = Date.now()): void {
  emitQuietly(TRAY_DATA_UPDATED_EVENT, wallNow, bridge);
}

/**
 * Listens to an app-wide event with payloads that `accept` turns into the handler's argument
 * (undefined drops the payload). The returned function also removes a listener whose
 * registration completes only after it was called.
 */
function listenShell<T>(
  event: string,
  accept: (payload: unknown) => T | undefined,
  handler: (value: T) => void,
  bridge: Bridge,
): () => void {
  const shell = desktopBridge(bridge);
  if (!shell) return () => undefined;
  let unlisten: (() => void) | null = null;
  let removed = false;
  shell
    .listen(event, (payload) => {
      const value = accept(payload);
      if (value !== undefined) handler(value);
    })
    .then(
      (off) => {
        if (removed) off();
        else unlisten = off;
      },
      () => undefined,
    );
  return () => {
    removed = true;
    unlisten?.();
  };
}

const text = (payload: unknown) => (typeof payload === 'string' ? payload : undefined);
const record = (payload: unknown) =>
  payload && typeof payload === 'object' && !Array.isArray(payload) ? (payload as Record<string, unknown>) : undefined;

function createTodoRequest(payload: unknown): TrayCreateTodoRequest | undefined {
  const value = record(payload);
  if (!value || typeof value.taskListId !== 'string' || typeof value.name !== 'string') return undefined;
  return {
    taskListId: value.taskListId,
    name: value.name,
    dueDate: typeof value.dueDate === 'string' ? value.dueDate : null,
    quadrant: typeof value.quadrant === 'string' ? value.quadrant : 'NOT_URGENT_NOT_IMPORTANT',
    groupId: typeof value.groupId === 'string' ? value.groupId : null,
  };
}

export function listenTrayAction(handler: (action: string) => void, bridge: Bridge = pageBridge()) {
  return listenShell(TRAY_ACTION_EVENT, text, handler, bridge);
}

export function listenSessionComplete(handler: (session: Record<string, unknown>) => void, bridge: Bridge = pageBridge()) {
  return listenShell(TRAY_SESSION_COMPLETE_EVENT, record, handler, bridge);
}

export function listenToggleTodo(handler: (todoId: string) => void, bridge: Bridge = pageBridge()) {
  return listenShell(TRAY_TOGGLE_TODO_EVENT, text, handler, bridge);
}

export function listenCreateTodo(handler: (request: TrayCreateTodoRequest) => void, bridge: Bridge = pageBridge()) {
  return listenShell(TRAY_CREATE_TODO_EVENT, createTodoRequest, handler, bridge);
}

export function listenTrayNavigate(handler: (page: string) => void, bridge: Bridge = pageBridge()) {
  return listenShell(TRAY_NAVIGATE_EVENT, text, handler, bridge);
}

export function listenPanelShown(handler: () => void, bridge: Bridge = pageBridge()) {
  return listenShell(TRAY_PANEL_SHOWN_EVENT, () => true, () => handler(), bridge);
}

export function listenFloatState(handler: (open: boolean) => void, bridge: Bridge = pageBridge()) {
  return listenShell(FOCUS_FLOAT_STATE_EVENT, (payload) => (typeof payload === 'boolean' ? payload : undefined), handler, bridge);
}

export function listenDataUpdated(handler: (at: number) => void, bridge: Bridge = pageBridge()) {
  const at = (payload: unknown) => (typeof payload === 'number' && Number.isFinite(payload) ? payload : undefined);
  return listenShell(TRAY_DATA_UPDATED_EVENT, at, handler, bridge);
}

/** Plain-text keys: the value, or null when absent or unreadable. */
export function readStoredText(key: string, bridge: Bridge = pageBridge()): string | null {
  try {
    const value = bridge.storage?.getItem(key) ?? null;
    return value === '' ? null : value;
  } catch {
    return null;
  }
}

/** Writes the text, or removes the key for null. */
export function writeStoredText(key: string, value: string | null, bridge: Bridge = pageBridge()): void {
  try {
    if (value === null || value === '') bridge.storage?.removeItem(key);
    else bridge.storage?.setItem(key, value);
  } catch {
    // The companion windows keep their last value.
  }
}

export function readStoredJson(key: string, bridge: Bridge = pageBridge()): unknown {
  const stored = readStoredText(key, bridge);
  if (stored === null) return undefined;
  try {
    return JSON.parse(stored);
  } catch {
    return undefined;
  }
}

export function writeStoredJson(key: string, value: unknown, bridge: Bridge = pageBridge()): void {
  try {
    bridge.storage?.setItem(key, JSON.stringify(value));
  } catch {
    // As above.
  }
}

export const readSelectedFocusItemId = (bridge: Bridge = pageBridge()) => readStoredText(TRAY_SELECTED_FOCUS_ITEM_KEY, bridge);
export const writeSelectedFocusItemId = (id: string | null, bridge: Bridge = pageBridge()) =>
  writeStoredText(TRAY_SELECTED_FOCUS_ITEM_KEY, id, bridge);
export const readSelectedListId = (bridge: Bridge = pageBridge()) => readStoredText(TRAY_SELECTED_LIST_KEY, bridge);
export const writeSelectedListId = (id: string | null, bridge: Bridge = pageBridge()) =>
  writeStoredText(TRAY_SELECTED_LIST_KEY, id, bridge);
