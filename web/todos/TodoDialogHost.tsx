// Shows the open questions of a `TodoDialogController`; mounted once by the state store.
import { useSyncExternalStore } from 'react';
import type { TodoDialogController } from './todo_dialog_controller';
import { TodoRepeatDateDialog } from './TodoRepeatDateDialog';
import { TodoSeriesEditDialog } from './TodoSeriesEditDialog';

export function TodoDialogHost({ controller }: { controller: TodoDialogController }) {
  const { repeatDate, seriesEdit } = useSyncExternalStore(controller.subscribe, controller.snapshot);
  return (
    <>
      {repeatDate && <TodoRepeatDateDialog key={`${repeatDate.todo.id}:${repeatDate.actionAt}`} todo={repeatDate.todo} actionAt={repeatDate.actionAt} onSelect={repeatDate.answer} />}
      {seriesEdit && <TodoSeriesEditDialog key={seriesEdit.todo.id} todo={seriesEdit.todo} onSelect={seriesEdit.answer} />}
    </>
  );
}
