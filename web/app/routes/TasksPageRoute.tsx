// The tasks page fed from the main window's store: the page model, the list, todo and event
// writers, the editors of the editor layer, and the todo and card detail panes.
import { useMemo, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { useAppState } from '../state/main_state';
import { rowsOf } from '../../core/sync_data';
import { activeTags, type EventSelection, type Tag, TasksPage, createTasksPageModel } from '../../todos';
import { useLedgerSection } from '../../ledger';
import { CardContextMenu } from '../../ui';
import { ConnectedTodoDetailPane } from './ConnectedTodoDetailPane';
import { ConnectedEventDetailPane } from './ConnectedEventDetailPane';
import { ConnectedGoalContent } from './ConnectedGoalContent';
import type { TodoViewActions } from '../../todos';
import { eventActionMode, eventActionPresentation } from '../../events';
import { focusPath } from './app_routes';
import { useNoteSection } from '../../notes';
import { taskListType } from '../../core/model_status';
import { cardsForList, type HealthKind, useHealthSection, usePeriodSection } from '../../health';

type Row = Record<string, unknown> & { id: string };

const isHealthKind = (kind: string): kind is HealthKind => kind === 'water' || kind === 'weight' || kind === 'sleep';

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
  const selected = model.selectedList as (Record<string, unknown> & { id: string }) | null;
  const normalList = selected && !['TODO', 'GOAL'].includes(taskListType(selected)) ? selected : null;
  const moveTargets = useMemo(() => model.sidebar.normal.map((e) => e.list as Record<string, unknown> & { id: string }), [model]);
  const notes = useNoteSection({ list: normalList, moveTargets });
  const [countdownEditing, setCountdownEditing] = useState<'new' | Row | null>(null);
  const health = useHealthSection({ list: normalList });
  // A cycle card just created comes into the pane.
  const [selectRequest, setSelectRequest] = useState<EventSelection | null>(null);
  // The selected card of the normal list lives here, so that the ledger's cards select through it.
  const [cardSelection, setCardSelection] = useState<EventSelection | null>(null);
  const [ledgerMenu, setLedgerMenu] = useState<{ bookId: string; x: number; y: number } | null>(null);
  const ledger = useLedgerSection({
    list: normalList,
    selectedId: cardSelection?.kind === 'ledger' ? cardSelection.id : null,
    onSelect: (id) => setCardSelection({ kind: 'ledger', id }),
    onClearSelection: () => setCardSelection(null),
    onContextMenu: (bookId, event) => setLedgerMenu({ bookId, x: event.clientX, y: event.clientY }),
  });
  const period = usePeriodSection({
    list: normalList,
    moveTargets,
    selectedId: null,
    onSelect: (id) => setSelectRequest({ kind: 'period', id }),
    // The grid drops a selection whose card left the list.
    onClearSelection: () => undefined,
  });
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
  const periodCards = useMemo(() => (normalList ? cardsForList(state.data, normalList.id).map((c) => ({ id: c.id, name: c.name })) : []), [state.data, normalList]);
  return (
    <>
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
          onCreate: (key) => {
            if (key === 'event') actions.openEventModal(null);
            else if (key === 'countdown') setCountdownEditing('new');
            else if (key === 'note-group') notes.create();
            else if (isHealthKind(key)) health.create(key);
            else if (key === 'period') period.create();
            else if (key === 'ledger') ledger.create();
          },
          onEventAction: (event, day) => {
            const id = String(event.id);
            if (day) actions.openRecordModal(id, day);
            else if (eventActionMode(event) === 'focus') navigate(focusPath({ eventId: id }));
            else void actions.quickRecord(id);
          },
          onEdit: (kind, row) => {
            if (kind === 'event') actions.openEventModal(row.id);
            else if (kind === 'countdown') setCountdownEditing(row);
            else if (isHealthKind(kind)) health.edit(kind, row.id);
          },
          onMove: (kind, row, taskListId) => {
            if (kind === 'event') void actions.updateFocusItem({ ...row, task_list_id: taskListId });
            else if (kind === 'countdown') void actions.saveCountdown({ ...row, task_list_id: taskListId });
            else if (isHealthKind(kind)) health.move(kind, row.id, taskListId);
          },
          onDelete: (kind, row) => {
            if (kind === 'event') void actions.deleteFocusItem(row);
            else if (kind === 'countdown') void actions.deleteCountdown(row);
            else if (isHealthKind(kind)) health.remove(kind, row.id);
          },
          saveCountdown: (countdown) => void actions.saveCountdown(countdown as unknown as Row),
          reorderEvents: (input) => void actions.reorderEvents(input),
        }}
        renderTodoDetail={({ todo, onEdited }) => (
          <ConnectedTodoDetailPane todoId={String(todo.id)} onSelectTodo={(id) => onEdited(id)} />
        )}
        renderEventDetail={(selection, onClose) => (
          <ConnectedEventDetailPane
            selection={selection}
            eventCards={model.normal?.eventCards ?? []}
            onClose={onClose}
            onEditCountdown={setCountdownEditing}
            panes={{
              water: (id, close) => health.renderPane('water', id, close),
              weight: (id, close) => health.renderPane('weight', id, close),
              sleep: (id, close) => health.renderPane('sleep', id, close),
              period: (id, close) => period.paneOf(id, close),
              ledger: () => ledger.pane,
            }}
          />
        )}
        renderGoalContent={(list) => <ConnectedGoalContent list={list} model={model} />}
        renderCard={(kind, id, ui) => (isHealthKind(kind) ? health.renderCard(kind, id, ui) : period.card(id, ui))}
        selectRequest={selectRequest}
        sectionCards={{ noteCards: notes.cards, periodCards, ledger: { cards: ledger.cards, exists: ledger.exists } }}
        cardSelection={cardSelection}
        onCardSelectionChange={setCardSelection}
        countdownEditing={countdownEditing}
        onCountdownEditingChange={setCountdownEditing}
      />
      {notes.overlays}
      {health.overlays}
      {period.overlays}
      {ledger.overlays}
      {ledgerMenu ? (
        <CardContextMenu x={ledgerMenu.x} y={ledgerMenu.y} items={ledger.menuItems(ledgerMenu.bookId, moveTargets)} onClose={() => setLedgerMenu(null)} />
      ) : null}
    </>
  );
}
