// The tasks page fed from the main window's store: the page model, the list, todo and event
// writers, and the todo detail pane. Editors and card panes of later screens are not bound yet.
import { useMemo } from 'react';
import { useNavigate } from 'react-router-dom';
import { useAppState } from '../state/main_state';
import { rowsOf } from '../../core/sync_data';
import { activeTags, type Tag, TasksPage, createTasksPageModel } from '../../todos';
import { ConnectedTodoDetailPane } from './ConnectedTodoDetailPane';
import type { TodoViewActions } from '../../todos';
import { eventActionPresentation } from '../../events';
import { focusPath } from './app_routes';

export function TasksPageRoute() {
  const { state, actions } = useAppState();
  const navigate = useNavigate();
  const model = useMemo(
    () =>
      createTasksPageModel(state, (event) => {
        const shown = eventActionPresentation(event as { action_mode?: unknown });
        return { icon: shown.actionIcon, className: shown.actionClassName, title: shown.actionTitle };
      }),
    [state],
  );
  const tags = useMemo(() => activeTags(rowsOf(state.data, 'tags') as Tag[]), [state.data]);
  const todoActions = useMemo<TodoViewActions>(
    () => ({
      toggleTodo: (id) => actions.toggleTodo(id),
      quickCreateTodo: (input) => actions.quickCreateTodo(input),
      updateTodo: (todo) => actions.updateTodo(todo),
      deleteTodo: (todo) => actions.deleteTodo(todo),
      abandonTodo: (todo) => actions.abandonTodo(todo),
      reorderTodos: (input) => actions.reorderTodos(input),
      reorderTodoGroups: (listId, ids) => actions.reorderTodoGroups(listId, ids),
      setTodoViewMode: (mode) => actions.setTodoViewMode(mode),
      setTodoFilterId: (id) => actions.setTodoFilterId(id),
      openTodoModal: (quadrant) => actions.openTodoModal(quadrant),
      startTodoFocus: (todo) => navigate(focusPath({ todoId: String(todo.id) })),
    }),
    [actions, navigate],
  );
  return (
    <TasksPage
      model={model}
      tags={tags}
      todoFilterId={state.ui.todoFilterId}
      todoViewMode={state.ui.todoViewMode}
      listActions={{
        selectList: (id) => actions.selectList(id),
        openTaskListModal: (id, type) => actions.openTaskListModal(id ?? null, type ?? null),
        deleteTaskList: (list) => void actions.deleteTaskList(list),
        reorderTaskLists: (ids) => void actions.reorderTaskLists(ids),
      }}
      todoActions={todoActions}
      eventActions={{
        onCreate: (key) => (key === 'event' ? actions.openEventModal(null) : undefined),
        onEventAction: (event, day) => actions.openRecordModal(String(event.id), day ?? null),
        onEdit: () => undefined,
        onMove: () => undefined,
        onDelete: () => undefined,
        reorderEvents: (input) => void actions.reorderEvents(input),
      }}
      renderTodoDetail={({ todo, onEdited }) => (
        <ConnectedTodoDetailPane todoId={String(todo.id)} onSelectTodo={(id) => onEdited(id)} />
      )}
      renderEventDetail={() => null}
    />
  );
}
