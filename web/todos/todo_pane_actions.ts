// The writers the todo detail pane calls, by the names and argument shapes of the state store's
// todo writers. The focus-session writers exist in the store; the todo writers arrive with the
// todo writers' issue and are bound through `todoWritersSeam` until then.
import type { AppStateActions } from '../core/app_actions';
import type { SyncRow } from '../core/sync_data';
import type { Todo } from './todo_model';

export interface TodoWriters {
  toggleTodo(id: string): Promise<void>;
  updateTodo(todo: Todo): Promise<string | null>;
  deleteTodo(todo: Todo): Promise<void>;
  abandonTodo(todo: Todo): Promise<void>;
  duplicateTodo(todo: Todo): Promise<void>;
  createSubTodo(parentId: string, name: string): Promise<void>;
  updateSubTodo(todo: Todo): Promise<void>;
  deleteSubTodo(todo: Todo): Promise<void>;
  reorderSubTodos(parentId: string, ids: string[]): Promise<void>;
}

export interface TodoPaneActions extends TodoWriters {
  saveFocusSession(session: SyncRow, completed?: boolean): Promise<void>;
  deleteFocusSession(session: SyncRow): Promise<void>;
  /** Starts a focus run on the todo. */
  startTodoFocus(todo: Todo): void;
}

export const TODO_WRITER_NAMES = [
  'toggleTodo', 'updateTodo', 'deleteTodo', 'abandonTodo', 'duplicateTodo',
  'createSubTodo', 'updateSubTodo', 'deleteSubTodo', 'reorderSubTodos',
] as const satisfies readonly (keyof TodoWriters)[];

/**
 * The state store's todo writers, bound when they are part of `AppStateActions`. Until then
 * every writer does nothing (an update stores nothing and gives null).
 */
export function todoWritersSeam(_actions: AppStateActions): TodoWriters {
  return {
    toggleTodo: async () => undefined,
    updateTodo: async () => null,
    deleteTodo: async () => undefined,
    abandonTodo: async () => undefined,
    duplicateTodo: async () => undefined,
    createSubTodo: async () => undefined,
    updateSubTodo: async () => undefined,
    deleteSubTodo: async () => undefined,
    reorderSubTodos: async () => undefined,
  };
}

/** Starting a focus run on a todo belongs to the focus page; does nothing until it is built. */
export function startTodoFocusSeam(_todo: Todo): void {}

export function todoPaneActionsFrom(actions: AppStateActions, writers: TodoWriters = todoWritersSeam(actions)): TodoPaneActions {
  return {
    ...writers,
    saveFocusSession: actions.saveFocusSession,
    deleteFocusSession: actions.deleteFocusSession,
    startTodoFocus: startTodoFocusSeam,
  };
}
