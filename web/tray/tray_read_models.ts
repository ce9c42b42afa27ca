// Read models the main window publishes for the tray panel and the floating window: their
// builders (pure, from synced rows), and the publish and read wrappers with the readers' defaults.
import { pageBridge, type Bridge } from '../core/bridge';
import { activeStatus, activeTodoGroups, isActiveTaskList, taskListType } from '../core/model_status';
import {
  readStoredJson, TRAY_CALENDAR_KEY, TRAY_FOCUS_ITEMS_KEY, TRAY_SYNC_STATUS_KEY, TRAY_TASKS_KEY, writeStoredJson,
} from '../focus';
import { toTrayTodo, type TodoRow, type TrayTodo } from './tray_todo';
import { scheduleTimeLabel, scheduleTypeLabel } from '../views';

type Row = Record<string, unknown> & { id: string | number };

export interface TrayFocusItem {
  id: string;
  name: string;
  icon: string;
  targetDuration: number;
  restDuration: number;
}

export interface TrayTaskList {
  id: string;
  name: string;
  icon: string;
}

export interface TrayTodoGroup {
  id: string;
  listId: string;
  name: string;
  sortOrder: number;
}

export interface TrayTasksSnapshot {
  lists: TrayTaskList[];
  groups: TrayTodoGroup[];
  todos: TrayTodo[];
  defaultListId: string | null;
}

/** The fields of a schedule entry that the tray calendar keeps. */
export interface ScheduleEntryFields {
  id: string;
  date: string;
  name: string;
  color: string;
  icon: string;
  allDay: boolean;
  startAt: number;
  endAt: number;
  type: string;
}

/** A schedule entry as the tray calendar lists it. */
export interface TrayCalendarEntry extends ScheduleEntryFields {
  typeLabel: string;
  timeLabel: string;
}

export interface TrayCalendarSnapshot {
  entries: TrayCalendarEntry[];
}

export interface TraySyncStatus {
  signedIn: boolean;
  syncing: boolean;
  lastSyncAt: number | null;
}

export const DEFAULT_TODO_LIST_ICON = 'mdi:clipboard-check-outline';

const emptyTasks = (): TrayTasksSnapshot => ({ lists: [], groups: [], todos: [], defaultListId: null });
const emptyCalendar = (): TrayCalendarSnapshot => ({ entries: [] });
const emptySyncStatus = (): TraySyncStatus => ({ signedIn: false, syncing: false, lastSyncAt: null });

const numberOr = (value: unknown, fallback: number) =>
  typeof value === 'number' && Number.isFinite(value) ? value : fallback;
const hasValue = (value: unknown) => value !== null && value !== undefined && value !== '';

/** Focus items that can be timed from the companion windows, in the collection's order. */
export function toTrayFocusItems(focusItems: readonly Row[], taskLists: readonly Row[]): TrayFocusItem[] {
  const liveLists = new Set(taskLists.filter(isActiveTaskList).map((list) => String(list.id)));
  return focusItems
    .filter((item) => {
      const status = hasValue(item.status) ? String(item.status).toLowerCase() : 'normal';
      if (status !== 'normal' || item.enable_focus === false) return false;
      return !hasValue(item.task_list_id) || liveLists.has(String(item.task_list_id));
    })
    .map((item) => ({
      id: String(item.id),
      name: String(item.name ?? ''),
      icon: String(item.icon ?? ''),
      targetDuration: numberOr(item.target_duration, 25),
      restDuration: numberOr(item.rest_duration, 5),
    }));
}

export interface TrayTasksInput {
  taskLists: readonly Row[];
  todoGroups: readonly Row[];
  todos: readonly TodoRow[];
}

export function buildTrayTasks(input: TrayTasksInput, today: number = Date.now()): TrayTasksSnapshot {
  const lists = input.taskLists
    .map((list, index) => ({ list, index }))
    .filter(({ list }) => isActiveTaskList(list) && taskListType(list) === 'TODO')
    .sort((a, b) => numberOr(a.list.sort_order, 0) - numberOr(b.list.sort_order, 0) || a.index - b.index)
    .map(({ list }) => list);
  const listIds = new Set(lists.map((list) => String(list.id)));
  return {
    lists: lists.map((list) => ({
      id: String(list.id),
      name: String(list.name ?? ''),
      icon: hasValue(list.icon) ? String(list.icon) : DEFAULT_TODO_LIST_ICON,
    })),
    groups: activeTodoGroups(input.todoGroups)
      .filter((group) => listIds.has(String(group.task_list_id)))
      .map((group) => ({
        id: String(group.id),
        listId: String(group.task_list_id),
        name: String(group.name ?? ''),
        sortOrder: numberOr(group.sort_order, 0),
      })),
    todos: input.todos
      .filter((todo) => activeStatus(todo.status) && !hasValue(todo.parent_id) && listIds.has(String(todo.task_list_id)))
      .map((todo) => toTrayTodo(todo, today)),
    defaultListId: lists.length > 0 ? String(lists[0].id) : null,
  };
}

export function trayEntryTypeLabel(type: string): string {
  return scheduleTypeLabel(type);
}

export function trayEntryTimeLabel(entry: Pick<ScheduleEntryFields, 'allDay' | 'type' | 'startAt' | 'endAt'>): string {
  return scheduleTimeLabel(entry);
}

export function toTrayCalendarEntry(entry: ScheduleEntryFields): TrayCalendarEntry {
  const { id, date, name, color, icon, allDay, startAt, endAt, type } = entry;
  return {
    id, date, name, color, icon, allDay, startAt, endAt, type,
    typeLabel: trayEntryTypeLabel(entry.type),
    timeLabel: trayEntryTimeLabel(entry),
  };
}

export function buildTrayCalendar(entries: readonly ScheduleEntryFields[]): TrayCalendarSnapshot {
  return { entries: entries.map(toTrayCalendarEntry) };
}

export interface TraySyncInput {
  token: string | null | undefined;
  syncing: boolean;
  lastSyncTimestamp: unknown;
}

export function toTraySyncStatus(input: TraySyncInput): TraySyncStatus {
  const last = input.lastSyncTimestamp;
  return {
    signedIn: typeof input.token === 'string' && input.token.trim() !== '',
    syncing: input.syncing === true,
    lastSyncAt: typeof last === 'number' && Number.isFinite(last) ? last : null,
  };
}

// Readers: a missing or unreadable value, or one of another shape, gives the defaults.

const isObject = (value: unknown): value is Record<string, unknown> =>
  Boolean(value) && typeof value === 'object' && !Array.isArray(value);
const arrayOf = <T>(value: unknown, valid: (item: unknown) => boolean): T[] =>
  Array.isArray(value) ? (value.filter(valid) as T[]) : [];
const withId = (item: unknown) => isObject(item) && typeof item.id === 'string';

export function readFocusItems(bridge: Bridge = pageBridge()): TrayFocusItem[] {
  return arrayOf<TrayFocusItem>(readStoredJson(TRAY_FOCUS_ITEMS_KEY, bridge), withId);
}

export function readTasks(bridge: Bridge = pageBridge()): TrayTasksSnapshot {
  const value = readStoredJson(TRAY_TASKS_KEY, bridge);
  if (!isObject(value)) return emptyTasks();
  return {
    lists: arrayOf(value.lists, withId),
    groups: arrayOf(value.groups, withId),
    todos: arrayOf(value.todos, withId),
    defaultListId: typeof value.defaultListId === 'string' ? value.defaultListId : null,
  };
}

export function readCalendar(bridge: Bridge = pageBridge()): TrayCalendarSnapshot {
  const value = readStoredJson(TRAY_CALENDAR_KEY, bridge);
  return isObject(value) ? { entries: arrayOf(value.entries, withId) } : emptyCalendar();
}

export function readSyncStatus(bridge: Bridge = pageBridge()): TraySyncStatus {
  const value = readStoredJson(TRAY_SYNC_STATUS_KEY, bridge);
  if (!isObject(value)) return emptySyncStatus();
  return {
    signedIn: value.signedIn === true,
    syncing: value.syncing === true,
    lastSyncAt: typeof value.lastSyncAt === 'number' && Number.isFinite(value.lastSyncAt) ? value.lastSyncAt : null,
  };
}

// Publishers: the main window's side, inside the desktop host only.

function publish(key: string, value: unknown, bridge: Bridge): void {
  if (bridge.desktop) writeStoredJson(key, value, bridge);
}

export const publishFocusItems = (items: TrayFocusItem[], bridge: Bridge = pageBridge()) =>
  publish(TRAY_FOCUS_ITEMS_KEY, items, bridge);
export const publishTasks = (snapshot: TrayTasksSnapshot, bridge: Bridge = pageBridge()) =>
  publish(TRAY_TASKS_KEY, snapshot, bridge);
export const publishCalendar = (snapshot: TrayCalendarSnapshot, bridge: Bridge = pageBridge()) =>
  publish(TRAY_CALENDAR_KEY, snapshot, bridge);
export const publishSyncStatus = (status: TraySyncStatus, bridge: Bridge = pageBridge()) =>
  publish(TRAY_SYNC_STATUS_KEY, status, bridge);

