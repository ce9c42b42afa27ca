// The review page over the state store: the view mode and date of the store's UI state, the
// rows the entries are built from, the todo pane and the record writers.
import { useMemo } from 'react';
import { useAppState } from '../state/main_state';
import { rowsOf, type SyncRow } from '../../core/sync_data';
import { ViewPage, type ScheduleViewMode, type ViewPageCallbacks, type ViewPageData } from '../../views';
import { EditRecordDialog, planUnit, allowsDecimalCompletion } from '../../plans';
import { ConnectedTodoDetailPane } from './ConnectedTodoDetailPane';

type Row = Record<string, unknown> & { id: string };

export function ViewPageRoute() {
  const { state, actions } = useAppState();
  const data = state.data;
  const pageData = useMemo<ViewPageData>(
    () => ({
      focusItems: rowsOf(data, 'focus_items'),
      eventRecords: rowsOf(data, 'event_records'),
      focusSessions: rowsOf(data, 'focus_sessions'),
      todos: rowsOf(data, 'todos'),
      todoExecutionRecords: rowsOf(data, 'todo_execution_records'),
      plans: rowsOf(data, 'plans'),
      planGroups: rowsOf(data, 'plan_groups'),
      planCompletionRecords: rowsOf(data, 'plan_completion_records'),
      sleepNaps: rowsOf(data, 'sleep_naps'),
      taskLists: rowsOf(data, 'task_lists'),
    }),
    [data],
  );
  const callbacks: ViewPageCallbacks = {
    setViewMode: (mode) => actions.setViewMode(mode),
    setViewDate: (day) => actions.setViewDate(day),
    navigateViewDate: (n) => actions.navigateViewDate(n),
    goToToday: () => actions.goToToday(),
    renderTodoDetail: (todo) => <ConnectedTodoDetailPane todoId={String(todo.id)} />,
    editEventRecord: (record) => actions.openRecordModal(String(record.event_id), null, String(record.id)),
    renderPlanRecordEditor: (record, plan, close) => {
      const sessions = rowsOf(data, 'focus_sessions') as Row[];
      const taken = new Set(
        rowsOf(data, 'plan_completion_records')
          .filter((r) => String(r.id) !== String(record.id) && r.focus_session_id)
          .map((r) => String(r.focus_session_id)),
      );
      return (
        <EditRecordDialog
          record={record as Row}
          plan={plan as Row}
          unit={planUnit(plan)}
          decimal={allowsDecimalCompletion(plan)}
          sessions={sessions}
          takenIds={taken}
          onClose={close}
          onSave={(amount, time, session) => {
            void actions.updatePlanCompletionRecord(record as SyncRow, amount, time, session);
            close();
          }}
          onCreateSession={(session) => actions.saveFocusSession(session as unknown as SyncRow)}
        />
      );
    },
    saveFocusSession: (session) => actions.saveFocusSession(session as unknown as SyncRow),
    deleteFocusSession: (session) => void actions.deleteFocusSession(session as SyncRow),
    deleteTodo: (todo) => void actions.deleteTodo(todo as never),
    deleteEventRecord: (record) => void actions.deleteEventRecord(record as SyncRow),
    deletePlanRecord: (record) => void actions.deletePlanCompletionRecord(record as SyncRow),
  };
  return <ViewPage date={state.ui.viewDate} mode={state.ui.viewMode as ScheduleViewMode} data={pageData} callbacks={callbacks} />;
}
