// The main window's side of the channel to the tray panel and the floating window: publishes the
// read models when their inputs change (and once at mount) and serves the panel's requests with
// the newest actions. Renders nothing; inert outside the desktop host.
import { useEffect, useMemo, useRef } from 'react';
import { useNavigate } from 'react-router-dom';
import { pageBridge, type Bridge } from '../../core/bridge';
import { isVisibleTodo } from '../../core/model_status';
import {
  listenCreateTodo, listenSessionComplete, listenToggleTodo, listenTrayNavigate, notifyDataUpdated, type TrayCreateTodoRequest,
} from '../../focus';
import {
  buildTrayCalendar, buildTrayTasks, publishCalendar, publishFocusItems, publishSyncStatus, publishTasks, toTrayFocusItems,
  toTraySyncStatus,
} from '../../tray';
import { createScheduleEntries } from '../../views';
import type { NavPage } from '../../core/app_state';
import { isNavPage, NAV_ROUTE } from '../layout/sidebar_navigation';
import { acceptedTraySession } from './tray_session';

type Row = Record<string, unknown> & { id: string | number };

/** What the bridge reads of the application state. */
export interface TrayBridgeData {
  focusItems: readonly Row[];
  taskLists: readonly Row[];
  todoGroups: readonly Row[];
  todos: readonly Row[];
  eventRecords: readonly Row[];
  focusSessions: readonly Row[];
  planGroups: readonly Row[];
  plans: readonly Row[];
  planCompletionRecords: readonly Row[];
  token: string | null | undefined;
  syncing: boolean;
  lastSyncTimestamp: unknown;
}

export interface TrayQuickCreateTodo {
  taskListId: string;
  name: string;
  groupId: string | null;
  dueDate: string | null;
  quadrant: string;
}

/** The state store's actions the requests call. */
export interface TrayBridgeActions {
  saveFocusSession(session: Record<string, unknown>, completed: boolean): unknown;
  toggleTodo(todoId: string): unknown;
  quickCreateTodo(input: TrayQuickCreateTodo): unknown;
  setNav(page: NavPage): void;
}

export interface TrayBridgeProps {
  data: TrayBridgeData;
  actions: TrayBridgeActions;
  bridge?: Bridge;
}

function usePublish<T>(model: T | null, publish: (model: T, bridge: Bridge) => void, notify: boolean, bridge: Bridge) {
  useEffect(() => {
    if (model === null) return;
    publish(model, bridge);
    if (notify) notifyDataUpdated(bridge);
  }, [model, publish, notify, bridge]);
}

export function TrayBridge({ data, actions, bridge: given }: TrayBridgeProps) {
  const bridge = useMemo(() => given ?? pageBridge(), [given]);
  const navigate = useNavigate();
  const { focusItems, taskLists, todoGroups, todos, eventRecords, focusSessions, planGroups, plans, planCompletionRecords } =
    data;

  // Outside the desktop host there is no panel to publish to: the models (a pass over every
  // todo and record on each change) are not built at all.
  const desktop = bridge.desktop;
  const focusModel = useMemo(() => (desktop ? toTrayFocusItems(focusItems, taskLists) : null), [desktop, focusItems, taskLists]);
  const tasksModel = useMemo(() => (desktop ? buildTrayTasks({ taskLists, todoGroups, todos }) : null), [desktop, taskLists, todoGroups, todos]);
  const calendarModel = useMemo(
    () =>
      desktop
        ? buildTrayCalendar(
          createScheduleEntries({
            focusItems, eventRecords, focusSessions, todos: todos.filter(isVisibleTodo), plans, planGroups, planCompletionRecords,
          }),
        )
        : null,
    [desktop, focusItems, eventRecords, focusSessions, todos, plans, planGroups, planCompletionRecords],
  );
  const signedIn = typeof data.token === 'string' && data.token.trim() !== '';
  const lastSync = data.lastSyncTimestamp;
  const syncModel = useMemo(
    () => (desktop ? toTraySyncStatus({ token: signedIn ? 'set' : null, syncing: data.syncing, lastSyncTimestamp: lastSync }) : null),
    [desktop, signedIn, data.syncing, lastSync],
  );

  usePublish(focusModel, publishFocusItems, false, bridge);
  usePublish(tasksModel, publishTasks, true, bridge);
  usePublish(calendarModel, publishCalendar, true, bridge);
  usePublish(syncModel, publishSyncStatus, true, bridge);

  // Listeners are registered once; they read the newest state, actions and router through these.
  const latest = useRef({ data, actions, navigate });
  latest.current = { data, actions, navigate };
  const handled = useRef(new Set<string>());

  useEffect(() => {
    const offs = [
      listenSessionComplete((row) => {
        const { data: now, actions: act } = latest.current;
        const session = acceptedTraySession(row, now, handled.current);
        if (!session) return;
        handled.current.add(String(session.id));
        void Promise.resolve(act.saveFocusSession(session, true)).catch(() => undefined);
      }, bridge),
      listenToggleTodo((id) => {
        void Promise.resolve(latest.current.actions.toggleTodo(id)).catch(() => undefined);
      }, bridge),
      listenCreateTodo((request: TrayCreateTodoRequest) => {
        const input: TrayQuickCreateTodo = {
          taskListId: request.taskListId,
          name: request.name,
          groupId: request.groupId ?? null,
          dueDate: request.dueDate ?? null,
          quadrant: request.quadrant,
        };
        void Promise.resolve(latest.current.actions.quickCreateTodo(input)).catch(() => undefined);
      }, bridge),
      listenTrayNavigate((page) => {
        if (!isNavPage(page)) return;
        latest.current.actions.setNav(page);
        latest.current.navigate(NAV_ROUTE[page]);
      }, bridge),
    ];
    return () => offs.forEach((off) => off());
  }, [bridge]);

  return null;
}
