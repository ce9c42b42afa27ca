// The todo actions of the state store: the todo writers on the store's state, upload methods,
// outbox, message bar, undo and the dialogs it hosts.
import { shellCommand } from '../../ui';
import {
  abandonTodo, updateTodo, type TodoActionContext, createSubTodo, deleteSubTodo, deleteTodo, duplicateTodo, quickCreateTodo,
  reorderSubTodos, reorderTodoGroups, reorderTodos, saveTodo, toggleTodo, updateSubTodo, type QuickTodoInput, type ReorderTodosInput,
  type TodoFormFields, type ToggleTodoOptions,
} from '../../todos';
import type { Todo, TodoDialogController } from '../../todos';
import type { AppStore } from '../../core/app_store';
import type { CollectionKey, SyncData, SyncRow } from '../../core/sync_data';

export interface TodoActionsDeps {
  now: () => number;
  dialogs: TodoDialogController;
  /** Offers to undo what changed since `before`, labelled with the message shown. */
  offerUndo(before: SyncData, text: string): void;
  selectList(listId: string): void;
  openRecordEditor(eventId: string): void;
  showMainWindow?: () => void;
}

/** The main window in front: a toggle asked from the tray shows its repeat-date dialog there. */
export function showMainWindow(): void {
  void Promise.resolve()
    .then(() => shellCommand('plugin:window|show', { label: 'main' }))
    .then(() => shellCommand('plugin:window|set_focus', { label: 'main' }))
    .catch(() => undefined);
}

export function createTodoActions(store: AppStore, deps: TodoActionsDeps) {
  const ctx: TodoActionContext = {
    token: () => store.token,
    accountEpoch: () => store.accountEpoch,
    data: () => store.state.data,
    setData: (update) => store.updateAppState((s) => ({ ...s, data: update(s.data) })),
    uploadSync: (token, patch) => store.api.uploadSync(token, patch),
    updateTodo: (token, patch) => store.api.updateTodo(token, ((patch.todos as SyncRow[] | undefined)?.[0] ?? {}) as SyncRow),
    queueRows: (patch) => {
      const account = store.account;
      return Promise.all(
        (Object.entries(patch) as [CollectionKey, SyncRow[]][]).flatMap(([key, rows]) =>
          (rows ?? []).map((row) => store.queueLocalMutation(key, String(row.id), row, account)),
        ),
      );
    },
    setMessage: (text) => store.setMessage(text),
    chooseRepeatPolicy: (todo, actionAt) => deps.dialogs.chooseRepeatPolicy(todo, actionAt),
    chooseSeriesEditScope: (todo) => deps.dialogs.chooseSeriesEditScope(todo),
    offerUndo: deps.offerUndo,
    now: deps.now,
    selectedTaskListId: () => store.state.ui.selectedTaskListId,
    selectList: deps.selectList,
    closeDialog: () => store.updateAppState((s) => ({ ...s, ui: { ...s.ui, modal: { type: null } } }), false),
    setLoading: (busy) => store.setLoading(busy),
    openRecordEditor: deps.openRecordEditor,
    showMainWindow: deps.showMainWindow ?? showMainWindow,
  };

  // Every writer starts from the account's stored data: after the load, never from the empty set.
  const guard = <A extends unknown[], R>(run: (...args: A) => Promise<R>, none: R) => (...args: A): Promise<R> =>
    store.afterLoad(() => run(...args), none);

  return {
    saveTodo: guard((form: TodoFormFields, schedule: Partial<Todo> = {}) => saveTodo(ctx, form, schedule), null),
    quickCreateTodo: guard((input: QuickTodoInput) => quickCreateTodo(ctx, input), null),
    createSubTodo: guard((parentId: string, name: string) => createSubTodo(ctx, parentId, name), null),
    updateSubTodo: guard((todo: Todo) => updateSubTodo(ctx, todo), undefined),
    deleteSubTodo: guard((todo: Todo) => deleteSubTodo(ctx, todo), undefined),
    reorderSubTodos: guard((parentId: string, ids: readonly string[]) => reorderSubTodos(ctx, parentId, ids), undefined),
    duplicateTodo: guard((todo: Todo) => duplicateTodo(ctx, todo), null),
    toggleTodo: guard((id: string, options?: ToggleTodoOptions) => toggleTodo(ctx, id, options), undefined),
    updateTodo: guard((todo: Todo) => updateTodo(ctx, todo), null),
    abandonTodo: guard((todo: Todo) => abandonTodo(ctx, todo), undefined),
    deleteTodo: guard((todo: Todo) => deleteTodo(ctx, todo), undefined),
    reorderTodos: guard((input: ReorderTodosInput) => reorderTodos(ctx, input), undefined),
    reorderTodoGroups: guard((listId: string, ids: readonly string[]) => reorderTodoGroups(ctx, listId, ids), undefined),
  };
}
