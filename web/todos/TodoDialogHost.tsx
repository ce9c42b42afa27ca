// Shows the open questions of a `TodoDialogController`; mounted once by the state store. The
// dialogs (and the component library's modal, form and buttons with them) load with the first
// question, and are drawn once in.
import { useSyncExternalStore } from 'react';
import { loader, useLoaded } from '../ui';
import type { TodoDialogController } from './todo_dialog_controller';

const dialogs = loader(() => import('./todo_dialogs'));

export function TodoDialogHost({ controller }: { controller: TodoDialogController }) {
  const { repeatDate, seriesEdit } = useSyncExternalStore(controller.subscribe, controller.snapshot);
  const views = useLoaded(dialogs, repeatDate !== null || seriesEdit !== null);
  if (!views) return null;
  const { TodoRepeatDateDialog, TodoSeriesEditDialog } = views;
  return (
    <>
      {repeatDate && <TodoRepeatDateDialog key={`${repeatDate.todo.id}:${repeatDate.actionAt}`} todo={repeatDate.todo} actionAt={repeatDate.actionAt} onSelect={repeatDate.answer} />}
      {seriesEdit && <TodoSeriesEditDialog key={seriesEdit.todo.id} todo={seriesEdit.todo} onSelect={seriesEdit.answer} />}
    </>
  );
}
