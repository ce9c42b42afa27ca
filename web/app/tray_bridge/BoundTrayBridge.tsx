// Where the tray bridge meets the main window's state store: the raw collections (the store's own
// arrays, so an unchanged collection publishes nothing), the sync flag and the latest actions.
import { useMemo } from 'react';
import { useRawAppState } from '../state/main_state';
import { rowsOf, type SyncRow } from '../../core/sync_data';
import { TrayBridge, type TrayBridgeActions, type TrayBridgeData } from './TrayBridge';

/** The state store's collections, token, `ui.syncing` and last sync time with its actions. */
export function useTrayBridgeState(): { data: TrayBridgeData; actions: TrayBridgeActions } {
  const { state, actions } = useRawAppState();
  const { data } = state;
  const token = state.auth?.token ?? null;
  const bridgeData = useMemo<TrayBridgeData>(
    () => ({
      focusItems: rowsOf(data, 'focus_items'),
      taskLists: rowsOf(data, 'task_lists'),
      todoGroups: rowsOf(data, 'todo_groups'),
      todos: rowsOf(data, 'todos'),
      eventRecords: rowsOf(data, 'event_records'),
      focusSessions: rowsOf(data, 'focus_sessions'),
      planGroups: rowsOf(data, 'plan_groups'),
      plans: rowsOf(data, 'plans'),
      planCompletionRecords: rowsOf(data, 'plan_completion_records'),
      token,
      syncing: state.ui.syncing,
      lastSyncTimestamp: data.last_sync_timestamp,
    }),
    [data, token, state.ui.syncing],
  );
  const bridgeActions = useMemo<TrayBridgeActions>(
    () => ({
      saveFocusSession: (session, completed) => actions.saveFocusSession(session as SyncRow, completed),
      toggleTodo: (todoId) => actions.toggleTodo(todoId, { fromTray: true }),
      quickCreateTodo: (input) => actions.quickCreateTodo(input),
      setNav: (page) => actions.setNav(page),
    }),
    [actions],
  );
  return { data: bridgeData, actions: bridgeActions };
}

/** The main window's bridge, bound to the state store. */
export function BoundTrayBridge() {
  const bound = useTrayBridgeState();
  return <TrayBridge data={bound.data} actions={bound.actions} />;
}
