// The writers the todo detail pane calls, by the names and argument shapes of the state store's
// todo writers and focus-session writers.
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

/** The state store's writers the pane reaches, as the window's action set carries them. */
export interface TodoStoreActions {
  toggleTodo(id: string): Promise<void>;
  updateTodo(todo: Todo): Promise<string | null>;
  deleteTodo(todo: Todo): Promise<void>;
  abandonTodo(todo: Todo): Promise<void>;
  duplicateTodo(todo: Todo): Promise<unknown>;
  createSubTodo(parentId: string, name: string): Promise<unknown>;
  updateSubTodo(todo: Todo): Promise<void>;
  deleteSubTodo(todo: Todo): Promise<void>;
  reorderSubTodos(parentId: string, ids: readonly string[]): Promise<void>;
  saveFocusSession(session: SyncRow, completed?: boolean): Promise<void>;
  deleteFocusSession(session: SyncRow): Promise<void>;
}

export const TODO_WRITER_NAMES = [
  'toggleTodo', 'updateTodo', 'deleteTodo', 'abandonTodo', 'duplicateTodo',
  'createSubTodo', 'updateSubTodo', 'deleteSubTodo', 'reorderSubTodos',
] as const satisfies readonly (keyof TodoWriters)[];

/** The state store's todo writers in the shapes the pane calls them with. */
export function storeTodoWriters(actions: TodoStoreActions): TodoWriters {
  return {
    toggleTodo: (id) => actions.toggleTodo(id),
    updateTodo: (todo) => actions.updateTodo(todo),
    deleteTodo: (todo) => actions.deleteTodo(todo),
    abandonTodo: (todo) => actions.abandonTodo(todo),
    duplicateTodo: async (todo) => {
      await actions.duplicateTodo(todo);
    },
    createSubTodo: async (parentId, name) => {
      await actions.createSubTodo(parentId, name);
    },
    updateSubTodo: (todo) => actions.updateSubTodo(todo),
    deleteSubTodo: (todo) => actions.deleteSubTodo(todo),
    reorderSubTodos: (parentId, ids) => actions.reorderSubTodos(parentId, ids),
  };
}

/** `startTodoFocus` opens the focus page with the todo as target: the window's navigation. */
export function todoPaneActionsFrom(
  actions: TodoStoreActions,
  startTodoFocus: (todo: Todo) => void,
  writers: TodoWriters = storeTodoWriters(actions),
): TodoPaneActions {
  return {
    ...writers,
    saveFocusSession: actions.saveFocusSession,
    deleteFocusSession: actions.deleteFocusSession,
    startTodoFocus,
  };
}
