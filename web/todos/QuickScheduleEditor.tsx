// The schedule editor of the quick entry's date chip: the detail pane's editor, opened on its
// date tab, over the quick entry's own draft.
import { useState } from 'react';
import { TodoSchedulePopover } from './TodoSchedulePopover';
import type { ScheduleTab } from './todo_detail';
import type { RenderScheduleEditor, ScheduleEditorInput } from './todo_view_types';

export function QuickScheduleEditor({ todo, onChange, onClose, now }: ScheduleEditorInput & { now?: () => number }) {
  const [tab, setTab] = useState<ScheduleTab>('date');
  return <TodoSchedulePopover todo={todo} activeTab={tab} onTabChange={setTab} onUpdateTodo={onChange} onClose={onClose} now={now} />;
}

export const renderQuickScheduleEditor: RenderScheduleEditor = (input) => <QuickScheduleEditor {...input} />;
