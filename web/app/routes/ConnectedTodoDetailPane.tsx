// The detail pane of one todo over the state store: its rows from the data set, its writers
// from the store's actions.
import { useMemo } from 'react';
import { useNavigate } from 'react-router-dom';
import { focusPath } from './app_routes';
import { useAppState } from '../state/main_state';
import { rowsOf } from '../../core/sync_data';
import type { FocusSession } from '../../events';
import { todoExecutionHistory, todoPaneActionsFrom, type TodoPaneActions, type TodoWriters, TodoDetailPane } from '../../todos';
import type { Todo, TodoExecutionRecord, TodoGroup } from '../../todos';

export interface ConnectedTodoDetailPaneProps {
  todoId: string;
  /** The todo writers; the seam until the store carries them. */
  writers?: TodoWriters;
  confirmDelete?: (text: string) => boolean | Promise<boolean>;
  /** Called with the id of the todo that carries an edit, when it is another one. */
  onSelectTodo?: (id: string) => void;
}

export function ConnectedTodoDetailPane({ todoId, writers, confirmDelete, onSelectTodo }: ConnectedTodoDetailPaneProps) {
  const { state, actions } = useAppState();
  const navigate = useNavigate();
  const pane: TodoPaneActions = useMemo(
    () => todoPaneActionsFrom(actions, (todo) => navigate(focusPath({ todoId: String(todo.id) })), writers),
    [actions, navigate, writers],
  );
  const todos = rowsOf(state.data, 'todos') as Todo[];
  const records = rowsOf(state.data, 'todo_execution_records') as TodoExecutionRecord[];
  const todo = useMemo(() => {
    const own = todos.find((t) => t.id === todoId);
    if (own) return own;
    return todoExecutionHistory(todos, records).find((t) => t.id === todoId) ?? null;
  }, [todos, records, todoId]);
  if (!todo) return null;
  const taskList = rowsOf(state.data, 'task_lists').find((l) => String(l.id) === String(todo.task_list_id));
  const linkedEvent = todo.linked_event_id ? rowsOf(state.data, 'focus_items').find((e) => String(e.id) === String(todo.linked_event_id)) : null;
  const subTodos = todos.filter((t) => t.parent_id === todo.id);
  const update = async (next: Todo) => {
    const id = await pane.updateTodo(next);
    if (id && id !== todo.id) onSelectTodo?.(id);
    return id;
  };
  return (
    <TodoDetailPane
      todo={todo}
      subTodos={subTodos}
      groups={rowsOf(state.data, 'todo_groups') as TodoGroup[]}
      taskList={taskList}
      linkedEvent={linkedEvent}
      allTodos={todos}
      executionRecords={records}
      focusSessions={rowsOf(state.data, 'focus_sessions') as FocusSession[]}
      onToggleComplete={(t) => pane.toggleTodo(t.id)}
      onUpdateTodo={update}
      onDeleteTodo={pane.deleteTodo}
      onAbandonTodo={pane.abandonTodo}
      onDuplicateTodo={pane.duplicateTodo}
      onStartFocus={pane.startTodoFocus}
      onCreateSubTodo={pane.createSubTodo}
      onUpdateSubTodo={pane.updateSubTodo}
      onDeleteSubTodo={pane.deleteSubTodo}
      onReorderSubTodos={pane.reorderSubTodos}
      onSaveFocusSession={(s) => pane.saveFocusSession(s)}
      onDeleteFocusSession={(s) => pane.deleteFocusSession(s)}
      confirmDelete={confirmDelete}
    />
  );
}
