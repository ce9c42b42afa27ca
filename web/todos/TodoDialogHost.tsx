// Shows the open questions of a `TodoDialogController`; mounted once by the state store. The
// dialogs (and the component library's modal, form and buttons with them) load with the first
// question, and are drawn once in.
import { useEffect, useState, useSyncExternalStore } from 'react';
import type { TodoDialogController } from './todo_dialog_controller';

type Dialogs = typeof import('./todo_dialogs');

let dialogs: Dialogs | null = null;

function loadDialogs(): Promise<Dialogs> {
  return import('./todo_dialogs').then((module) => (dialogs = module));
}

export function TodoDialogHost({ controller }: { controller: TodoDialogController }) {
  const { repeatDate, seriesEdit } = useSyncExternalStore(controller.subscribe, controller.snapshot);
  const asked = repeatDate !== null || seriesEdit !== null;
  const [views, setViews] = useState(() => dialogs);
  useEffect(() => {
    if (!asked || views) return undefined;
    let live = true;
    loadDialogs().then(
      (loaded) => live && setViews(loaded),
      (error: unknown) => console.error('todo dialogs failed to load', error),
    );
    return () => {
      live = false;
    };
  }, [asked, views]);
  if (!views) return null;
  const { TodoRepeatDateDialog, TodoSeriesEditDialog } = views;
  return (
    <>
      {repeatDate && <TodoRepeatDateDialog key={`${repeatDate.todo.id}:${repeatDate.actionAt}`} todo={repeatDate.todo} actionAt={repeatDate.actionAt} onSelect={repeatDate.answer} />}
      {seriesEdit && <TodoSeriesEditDialog key={seriesEdit.todo.id} todo={seriesEdit.todo} onSelect={seriesEdit.answer} />}
    </>
  );
}
