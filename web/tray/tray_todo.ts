// A todo as the tray panel lists it (`TrayTodo`). Read from the synced row shape with the todo
// model's own day keys, labels and rules; pure, "today" passed in.
import {
  formatTodoDue, isTodoOverdue, normalizeTodoQuadrant, todayKey, todoRepeatType, todoScheduleEndDate, todoStartDay,
  TODO_QUADRANT_COLORS, type Todo,
} from '../todos';

export interface TrayTodo {
  id: string;
  name: string;
  listId: string;
  groupId: string | null;
  isCompleted: boolean;
  isOverdue: boolean;
  dueDate: string | null;
  endDate: string | null;
  dueLabel: string | null;
  hasRepeat: boolean;
  hasReminder: boolean;
  hasNote: boolean;
  hasLinkedEvent: boolean;
  color: string;
  completedLabel: string | null;
  sortOrder: number;
}

/** The synced todo fields the tray row reads. */
export type TodoRow = Record<string, unknown> & { id: string | number };

const blank = (value: unknown) => typeof value !== 'string' || value.trim() === '';
const hasValue = (value: unknown) => !(value === null || value === undefined || value === '');

export function completedLabel(completedAt: unknown): string | null {
  const n = typeof completedAt === 'number' ? completedAt : Number.NaN;
  if (!Number.isFinite(n) || n <= 0) return null;
  const d = new Date(n > 1e10 ? n : n * 1000);
  return `${d.getMonth() + 1}月${d.getDate()}日`;
}

export function toTrayTodo(row: TodoRow, today: number = Date.now()): TrayTodo {
  const todo = { ...row, id: String(row.id) } as Todo;
  const start = todoStartDay(todo);
  const isCompleted = todo.is_completed === true;
  const sortOrder = Number(todo.sort_order ?? 0);
  return {
    id: todo.id,
    name: String(todo.name ?? ''),
    listId: String(todo.task_list_id ?? ''),
    groupId: hasValue(todo.group_id) ? String(todo.group_id) : null,
    isCompleted,
    isOverdue: isTodoOverdue(todo, todayKey(today)),
    dueDate: start || null,
    endDate: start ? todoScheduleEndDate(todo) : null,
    dueLabel: start ? formatTodoDue(todo, today) : null,
    hasRepeat: todoRepeatType(todo) !== 'NONE',
    hasReminder: !blank(todo.reminders),
    hasNote: !blank(todo.description),
    hasLinkedEvent: hasValue(todo.linked_event_id),
    color: TODO_QUADRANT_COLORS[normalizeTodoQuadrant(todo.quadrant)],
    completedLabel: isCompleted ? completedLabel(todo.completed_at) : null,
    sortOrder: Number.isFinite(sortOrder) ? sortOrder : 0,
  };
}
