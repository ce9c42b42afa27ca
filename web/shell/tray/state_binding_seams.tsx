// Where the tray bridge meets the application state store. The store and the todo writers land
// with other work; until then the main window has no data to publish and mounts no bridge.
import { TrayBridge, type TrayBridgeActions, type TrayBridgeData, type TrayQuickCreateTodo } from './TrayBridge';

/** The store's `toggleTodo(id)`; does nothing until the todo writers exist. */
export function toggleTodoSeam(_todoId: string): void {}

/** The store's `quickCreateTodo(input)`; does nothing until the todo writers exist. */
export function quickCreateTodoSeam(_input: TrayQuickCreateTodo): void {}

/** The state store's collections, token, `ui.syncing` and last sync time with its actions; null without a store. */
export function useTrayBridgeStateSeam(): { data: TrayBridgeData; actions: TrayBridgeActions } | null {
  return null;
}

/** The main window's bridge, bound to the state store. */
export function BoundTrayBridge() {
  const bound = useTrayBridgeStateSeam();
  return bound ? <TrayBridge data={bound.data} actions={bound.actions} /> : null;
}
