// The today page over the state store: its model, the store's writers, the editors of the
// editor layer and the todo, plan, event and countdown panes in its drawer.
import { useMemo, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { useAppState } from '../state/main_state';
import { rowsOf, type SyncRow } from '../../core/sync_data';
import { activeStatus, isActiveEvent, listSort } from '../../core/model_status';
import { createTodayPageModel, TodayPage, type TodayPageCallbacks, type TodaySelection } from '../../views';
import { createEventCardItem, planLinkTargets } from '../../todos';
import { eventActionPresentation, type FocusSession } from '../../events';
import { nextPlanSortOrder, PlanDetailPane, PlanEditModal } from '../../plans';
import { ConnectedTodoDetailPane } from './ConnectedTodoDetailPane';
import { ConnectedEventDetailPane } from './ConnectedEventDetailPane';
import { appRoutes, focusPath } from './app_routes';

type Row = Record<string, unknown> & { id: string };

const presentation = (event: Record<string, unknown>) => {
  const shown = eventActionPresentation(event as { action_mode?: unknown });
  return { icon: shown.actionIcon, className: shown.actionClassName, title: shown.actionTitle };
};

export function TodayPageRoute() {
  const { state, actions } = useAppState();
  const navigate = useNavigate();
  const [selectedListId, setSelectedListId] = useState<string | null>(null);
  const [planEditing, setPlanEditing] = useState<{ plan: Row | null; groupId: string } | null>(null);
  const data = state.data;
  const model = useMemo(() => createTodayPageModel(state, selectedListId), [state, selectedListId]);
  const lists = rowsOf(data, 'task_lists');
  // The plan editor's groups: the active groups of active lists, each named after its list.
  const planGroups = useMemo(() => {
    const byId = new Map(lists.filter((l) => activeStatus(l.status)).map((l) => [String(l.id), l]));
    return listSort(rowsOf(data, 'plan_groups').filter((g) => activeStatus(g.status) && byId.has(String(g.task_list_id)))).map((g): Row => ({
      ...g,
      id: String(g.id),
      name: `${String(byId.get(String(g.task_list_id))?.name ?? '')} · ${String(g.name ?? '')}`,
    }));
  }, [data, lists]);
  // Built only while the plan editor is open: the editor's link lists sort every todo.
  const linkTargets = useMemo(
    () => (planEditing ? (planLinkTargets(lists, rowsOf(data, 'focus_items'), rowsOf(data, 'todos')) as { events: Row[]; todos: Row[] }) : { events: [], todos: [] }),
    [data, lists, planEditing],
  );
  const records = rowsOf(data, 'plan_completion_records');
  const sessions = rowsOf(data, 'focus_sessions');

  const openList = (listId: string) => {
    actions.selectList(listId);
    actions.setNav('tasks');
    navigate(appRoutes.tasks);
  };

  const renderDetail = (selection: TodaySelection, close: () => void) => {
    if (selection.kind === 'todo') return <ConnectedTodoDetailPane todoId={selection.id} />;
    if (selection.kind === 'plan') {
      const plan = rowsOf(data, 'plans').find((p) => String(p.id) === selection.id && activeStatus(p.status));
      if (!plan) return null;
      const group = rowsOf(data, 'plan_groups').find((g) => String(g.id) === String(plan.plan_group_id));
      const goal = rowsOf(data, 'goals').find((g) => String(g.task_list_id) === String(group?.task_list_id) && activeStatus(g.status)) ?? null;
      return (
        <PlanDetailPane
          plan={plan as Row}
          goal={goal as Row | null}
          records={records as Row[]}
          focusSessions={sessions as Row[]}
          onClose={close}
          onEdit={() => setPlanEditing({ plan: { ...plan, id: String(plan.id) }, groupId: String(plan.plan_group_id) })}
          onDelete={() => {
            void actions.deletePlan(plan);
            close();
          }}
          onUpdateRecord={(record, amount, time, session) => void actions.updatePlanCompletionRecord(record as SyncRow, amount, time, session)}
          onDeleteRecord={(record) => void actions.deletePlanCompletionRecord(record as SyncRow)}
          onCreateSession={(session) => actions.saveFocusSession(session as unknown as SyncRow)}
        />
      );
    }
    // Only the selected event's card: building every event's card on each change costs a pass over all records per event.
    const event = selection.kind === 'event' ? rowsOf(data, 'focus_items').find((e) => String(e.id) === selection.id && isActiveEvent(e)) : undefined;
    const eventCards = event ? [createEventCardItem(state, event, presentation)] : [];
    return <ConnectedEventDetailPane selection={selection} eventCards={eventCards} onClose={close} onEditCountdown={(c) => openList(String(c.task_list_id ?? ''))} />;
  };

  const callbacks: TodayPageCallbacks = {
    selectList: setSelectedListId,
    toggleTodo: (todo) => void actions.toggleTodo(todo.id),
    deleteTodo: (todo) => void actions.deleteTodo(todo),
    startFocus: (target) => navigate(focusPath(target)),
    openFocusPage: () => navigate(appRoutes.focus),
    createTodo: () => actions.openTodoModal(),
    createEvent: () => actions.openEventModal(null),
    createPlan: () => {
      if (planGroups.length === 0) return actions.setMessage('请先在目标清单中创建计划组');
      const first = planGroups.find((g) => selectedListId !== null && String(g.task_list_id) === selectedListId) ?? planGroups[0];
      setPlanEditing({ plan: null, groupId: first.id });
    },
    checkInPlan: (plan, amount, session) => void actions.checkInPlan(plan as SyncRow, amount, session),
    saveFocusSession: (session: FocusSession) => actions.saveFocusSession(session as unknown as SyncRow),
    openList,
    recordEvent: (event) => actions.openRecordModal(String(event.id)),
    editEvent: (event) => actions.openEventModal(String(event.id)),
    deleteEvent: (event) => void actions.deleteFocusItem(event as SyncRow),
    renderDetail,
  };

  return (
    <>
      <TodayPage
        model={model}
        selectedListId={selectedListId}
        planCompletionRecords={records}
        focusSessions={sessions}
        callbacks={callbacks}
      />
      {planEditing ? (
        <PlanEditModal
          planGroups={planGroups}
          events={linkTargets.events}
          todos={linkTargets.todos}
          initialGroupId={planEditing.groupId}
          plan={planEditing.plan}
          onClose={() => setPlanEditing(null)}
          onSave={(plan) => {
            const plans = rowsOf(data, 'plans');
            void actions.savePlan(planEditing.plan ? plan : { ...plan, sort_order: nextPlanSortOrder(plans, String(plan.plan_group_id)) });
          }}
        />
      ) : null}
    </>
  );
}
