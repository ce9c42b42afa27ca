// The editors fed from the main window's store: each reads what its modal names, starts its
// form once, and hands the form to the store's writer. Loaded with the first editor opened.
import { Modal } from 'antd';
import { useMemo, useRef, useState } from 'react';
import type { ModalState } from '../../core/app_state';
import { isActiveEvent } from '../../core/model_status';
import { rowsOf, type SyncRow } from '../../core/sync_data';
import { dateKey } from '../../core/time';
import {
  ADOPT_SESSION_QUESTION, adoptSessionTimes, fromLocalInput, initialRecordEditorState, recordClock, recordEditorChoices, RecordModal,
  sessionClockMismatch, shiftedEndValue, type FocusSession, type RecordEditorState,
} from '../../events';
import {
  initialTaskListEditorState, TaskListModal, TodoCreateModal, todoCreateDefaults, todoListChoices, type Todo,
} from '../../todos';
import { askConfirm, tokens, useCloseGuard } from '../../ui';
import { useRawAppState } from '../state/main_state';
import { EventModal } from './EventModal';
import { eventListChoices, initialEventEditorState } from './event_editor';

type Row = Record<string, unknown>;
type Of<T extends ModalState['type']> = Extract<ModalState, { type: T }>;

const byId = (rows: readonly Row[], id: unknown) =>
  id === null || id === undefined || id === '' ? undefined : rows.find((r) => String(r.id) === String(id));

/** A small dialog saying why an editor cannot open. */
function EditorNotice({ text, onClose }: { text: string; onClose(): void }) {
  return (
    <Modal open title={text} width={320} centered destroyOnHidden onCancel={onClose} footer={<button type="button" className="soft-button" onClick={onClose}>关闭</button>}>
      {null}
    </Modal>
  );
}

// ---- records ----

export function RecordModalContainer({ modal }: { modal: Of<'record'> }) {
  const { state, actions } = useRawAppState();
  const event = byId(rowsOf(state.data, 'focus_items'), modal.eventId ?? state.ui.selectedEventId);
  if (!event) return <EditorNotice text="未选择事件" onClose={actions.closeModal} />;
  const record = modal.recordId ? byId(rowsOf(state.data, 'event_records'), modal.recordId) : undefined;
  if (modal.recordId && (!record || String(record.event_id) !== String(event.id))) {
    return <EditorNotice text="事件记录不存在" onClose={actions.closeModal} />;
  }
  return <RecordEditor event={event} record={record ?? null} recordDate={modal.recordDate} />;
}

function RecordEditor({ event, record, recordDate }: { event: Row; record: Row | null; recordDate: string | null }) {
  const { state, actions } = useRawAppState();
  const [initial] = useState(() => initialRecordEditorState(record, recordDate, Date.now()));
  const [form, setForm] = useState<RecordEditorState>(initial);
  const [touched, setTouched] = useState(false);
  const records = rowsOf(state.data, 'event_records');
  const sessions = rowsOf(state.data, 'focus_sessions') as FocusSession[];
  const choices = useMemo(() => recordEditorChoices({ event, record, records, sessions }), [event, record, records, sessions]);
  // A session made by hand is linked before the store's state reaches this render.
  const created = useRef(new Map<string, FocusSession>());
  const guard = useCloseGuard(touched || JSON.stringify(form) !== JSON.stringify(initial), actions.closeModal);
  const set = (patch: Partial<RecordEditorState>) => setForm((f) => ({ ...f, ...patch }));

  const link = (sessionId: string | null) => {
    if (!sessionId) return set({ focusSessionId: null });
    const session = choices.focusSessions.find((s) => String(s.id) === sessionId) ?? created.current.get(sessionId);
    if (!session) return;
    set({ focusSessionId: sessionId });
    const clock = recordClock(form);
    if (clock && sessionClockMismatch(session, clock.start, clock.end)) {
      void askConfirm(ADOPT_SESSION_QUESTION, { title: '调整记录时间', okText: '按专注调整', cancelText: '保持不变' }).then((adopt) => {
        if (adopt) setForm((f) => adoptSessionTimes(f, session));
      });
    }
  };

  return (
    <RecordModal
      event={event}
      record={record}
      startValue={form.startValue}
      endValue={form.endValue}
      properties={choices.properties}
      initialPropertyValues={choices.initialPropertyValues}
      hasEndTime={form.hasEnd}
      focusSessions={choices.focusSessions}
      focusSessionId={form.focusSessionId}
      takenFocusIds={choices.takenIds(form.focusSessionId)}
      anchorMs={fromLocalInput(form.startValue) ?? Date.now()}
      onFocusSessionChange={link}
      onCreateFocusSession={async (session) => {
        created.current.set(String(session.id), session);
        await actions.saveFocusSession(session as SyncRow);
      }}
      onClose={guard.requestClose}
      onSave={(element) => void actions.saveRecord(new FormData(element))}
      onEndTimeToggle={(hasEnd) => set({ hasEnd })}
      onDateTimeChange={(field, value) => set(field === 'start' ? { startValue: value } : { endValue: value })}
      onShiftEndTime={(minutes) => setForm((f) => ({ ...f, endValue: shiftedEndValue(f.endValue, minutes) }))}
      onFieldsTouched={() => setTouched(true)}
    />
  );
}

// ---- events ----

export function EventModalContainer({ modal }: { modal: Of<'event'> }) {
  const { state, actions } = useRawAppState();
  const lists = rowsOf(state.data, 'task_lists');
  const event = byId(rowsOf(state.data, 'focus_items'), modal.eventId) ?? null;
  const [initial] = useState(() =>
    initialEventEditorState(event, { lists, selectedTaskListId: state.ui.selectedTaskListId, primary: tokens.colorPrimary }),
  );
  return (
    <EventModal
      eventId={event ? String(event.id) : null}
      initial={initial}
      lists={eventListChoices(lists)}
      today={dateKey(Date.now())}
      onClose={actions.closeModal}
      onSave={(form, properties) => void actions.saveEvent(form, properties)}
    />
  );
}

// ---- task lists ----

export function TaskListModalContainer({ modal }: { modal: Of<'task-list'> }) {
  const { state, actions, display } = useRawAppState();
  const list = byId(rowsOf(state.data, 'task_lists'), modal.taskListId) ?? null;
  const [initial] = useState(() => {
    const prefs = display.preferences;
    const flags = list ? (prefs.lists[String(list.id)] ?? { work: false, life: false }) : { work: prefs.mode === 'work', life: prefs.mode === 'life' };
    return initialTaskListEditorState(list, modal.taskListType, { work: flags.work, life: flags.life });
  });
  return <TaskListModal list={list} initial={initial} onClose={actions.closeModal} onSave={(form) => void actions.saveTaskList(form)} />;
}

// ---- todos ----

export function TodoModalContainer({ modal }: { modal: Of<'todo'> }) {
  const { state, actions } = useRawAppState();
  const lists = useMemo(() => todoListChoices(rowsOf(state.data, 'task_lists')), [state.data]);
  const [initial] = useState(() => todoCreateDefaults(lists, state.ui.selectedTaskListId, modal.quadrant, state.ui.nav, Date.now()));
  const events = useMemo(() => rowsOf(state.data, 'focus_items').filter(isActiveEvent), [state.data]);
  return (
    <TodoCreateModal
      taskLists={lists}
      groups={rowsOf(state.data, 'todo_groups')}
      events={events}
      initial={initial}
      onClose={actions.closeModal}
      onSave={(form, draft) => void actions.saveTodo(form, draft as Partial<Todo>)}
    />
  );
}
