// The todo creation dialog's rules: its starting list, quadrant and date, the draft todo the
// schedule editor edits, and the texts of its four schedule buttons. Pure functions.
import { isActiveTaskList, listSort, taskListType } from '../core/model_status';
import { inclusiveTodoDayCount, todayKey, type DayKey } from './todo_days';
import { todoDetailScheduleDisplay, todoReminderLabels } from './todo_detail';
import { isRangeTodo, normalizeTodoQuadrant, todoRepeatType, todoStartDay, type Todo, type TodoQuadrant } from './todo_model';
import { todoScheduleEndDate } from './todo_repeat';
import { prepareTodoCreateSchedule, quickTodoSchedule, todoCreateScheduleError, type TodoSchedule } from './todo_schedule';
import { formatTodoRepeat } from './todo_texts';

type Row = Record<string, unknown>;

export const TODO_DRAFT_ID = 'todo-create-draft';
export const NO_TODO_LIST_HINT = '请先在事项页面创建一个待办清单。';

/** The active todo lists, in list order. */
export function todoListChoices(lists: readonly Row[]): Row[] {
  return listSort(lists.filter((l) => isActiveTaskList(l) && taskListType(l) === 'TODO'));
}

export interface TodoCreateDefaults {
  listId: string;
  quadrant: TodoQuadrant;
  /** "YYYY-MM-DD" on the today page, else null. */
  dueDate: DayKey | null;
}

export function todoCreateDefaults(
  lists: readonly Row[], selectedListId: string | null, quadrant: string | null | undefined, page: string, now: number,
): TodoCreateDefaults {
  const choices = todoListChoices(lists);
  const selected = choices.find((l) => String(l.id) === String(selectedListId ?? ''));
  return {
    listId: String((selected ?? choices[0])?.id ?? ''),
    quadrant: quadrant ? normalizeTodoQuadrant(quadrant) : 'NOT_URGENT_NOT_IMPORTANT',
    dueDate: page === 'today' ? todayKey(now) : null,
  };
}

/** The draft the schedule buttons show and the schedule editor edits. */
export function todoCreateDraft(listId: string, dueDate: DayKey | null, now: number): Todo {
  const { quadrant: _quadrant, ...schedule } = quickTodoSchedule({ dueDate }, now);
  return { id: TODO_DRAFT_ID, task_list_id: listId, name: '', status: 'active', ...schedule } as Todo;
}

export interface TodoScheduleButtonTexts {
  date: string;
  time: string;
  repeat: string;
  reminder: string;
  reminderEnabled: boolean;
}

export function todoScheduleButtonTexts(draft: Partial<Todo>, now: number): TodoScheduleButtonTexts {
  const today = todayKey(now);
  const start = todoStartDay(draft);
  let time = '未设置';
  if (isRangeTodo(draft) && draft.is_all_day === true) {
    time = `仅日期 · 跨${inclusiveTodoDayCount(draft.due_date, todoScheduleEndDate(draft))}天`;
  } else if (draft.due_time) {
    time = draft.end_time ? `${draft.due_time} – ${draft.end_time}` : String(draft.due_time);
  }
  const timed = Boolean(draft.due_time) && draft.is_all_day !== true;
  const reminders = todoReminderLabels(draft);
  return {
    date: start ? todoDetailScheduleDisplay({ ...draft, due_time: null, end_time: null }, today).date : '未设置',
    time,
    repeat: todoRepeatType(draft) !== 'NONE' ? formatTodoRepeat(draft, now) : '不重复',
    reminder: timed ? (reminders.length > 0 ? reminders.join('、') : '不提醒') : '先设置时间',
    reminderEnabled: timed,
  };
}

export const todoCreateHint = (draft: Partial<Todo>) => (todoStartDay(draft) ? 'Enter 创建待办' : '可先创建，稍后安排时间');

export type TodoCreateCheck = { ok: true; schedule: TodoSchedule } | { ok: false; message: string };

/** The schedule a submit hands to the todo writer, or the message that stops it. */
export function checkTodoCreateSchedule(draft: Partial<Todo>, now: number): TodoCreateCheck {
  const schedule = prepareTodoCreateSchedule(draft, now);
  const message = todoCreateScheduleError(schedule as unknown as Partial<Todo>);
  return message ? { ok: false, message } : { ok: true, schedule };
}
