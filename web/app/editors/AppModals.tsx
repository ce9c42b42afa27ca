// The main window's editor layer: at most one editor, the one the state's modal names. The
// editors and the component library's dialogs come as a chunk of their own with the first one.
import type { ModalState } from '../../core/app_state';
import { loader, useLoaded } from '../../ui';
import { useRawAppState } from '../state/main_state';

const editors = loader(() => import('./editor_containers'));

/** One key per editor opened, so another record or event starts a fresh form. */
export function modalKey(modal: ModalState): string {
  switch (modal.type) {
    case 'record':
      return `record:${modal.eventId ?? ''}:${modal.recordId ?? ''}:${modal.recordDate ?? ''}`;
    case 'event':
      return `event:${modal.eventId ?? ''}`;
    case 'task-list':
      return `task-list:${modal.taskListId ?? ''}:${modal.taskListType ?? ''}`;
    case 'todo':
      return `todo:${modal.quadrant ?? ''}`;
    default:
      return '';
  }
}

export function AppModals() {
  const { state } = useRawAppState();
  const modal = state.ui.modal;
  const views = useLoaded(editors, modal.type !== null);
  if (!views || modal.type === null) return null;
  const key = modalKey(modal);
  switch (modal.type) {
    case 'record':
      return <views.RecordModalContainer key={key} modal={modal} />;
    case 'event':
      return <views.EventModalContainer key={key} modal={modal} />;
    case 'task-list':
      return <views.TaskListModalContainer key={key} modal={modal} />;
    case 'todo':
      return <views.TodoModalContainer key={key} modal={modal} />;
    default:
      return null;
  }
}
