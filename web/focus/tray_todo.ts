// A todo as the tray panel lists it (`TrayTodo`), with the day arithmetic and texts of the todo
// model that the row needs. Read from the synced row shape only; pure, "today" passed in.
import { dateKey } from '../core/time';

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

export const TODO_QUADRANT_COLORS: Record<string, string> = {
  URGENT_IMPORTANT: '#e53935',
  NOT_URGENT_IMPORTANT: '#ffa726',
  URGENT_NOT_IMPORTANT: '#42a5f5',
  NOT_URGENT_NOT_IMPORTANT: '#9e9e9e',
};
const QUADRANT_DIGITS: Record<string, string> = {
  '1': 'URGENT_IMPORTANT',
  '2': 'NOT_URGENT_IMPORTANT',
  '3': 'URGENT_NOT_IMPORTANT',
  '4': 'NOT_URGENT_NOT_IMPORTANT',
};

export function quadrantColor(quadrant: unknown): string {
  const value = String(quadrant ?? '').trim();
  const key = QUADRANT_DIGITS[value] ?? value;
  return TODO_QUADRANT_COLORS[key] ?? TODO_QUADRANT_COLORS.NOT_URGENT_NOT_IMPORTANT;
}

/** A stored todo day in any of its forms as a local "YYYY-MM-DD", or "" when it is none. */
export function todoDayKey(value: unknown): string {
  if (value === null || value === undefined || value === '') return '';
  if (typeof value === 'string') {
    if (/^\d{8}$/.test(value)) return `${value.slice(0, 4)}-${value.slice(4, 6)}-${value.slice(6, 8)}`;
    if (/^\d{4}-\d{2}-\d{2}/.test(value)) return value.slice(0, 10);
  }
  const n = typeof value === 'number' ? value : typeof value === 'string' && value.trim() !== '' ? Number(value) : NaN;
  const ms = Number.isFinite(n) ? (n > 1e10 ? n : n * 1000) : typeof value === 'string' ? Date.parse(value) : NaN;
  return Number.isFinite(ms) ? dateKey(ms) : '';
}

const isRange = (todo: TodoRow) => String(todo.schedule_mode ?? '').toUpperCase() === 'RANGE';

function scheduleEndDay(todo: TodoRow, start: string): string {
  if (!start) return '';
  if (!isRange(todo)) return start;
  const end = todoDayKey(todo.end_date);
  return end && end >= start ? end : start;
}

function dayLabel(day: string, today: number): string {
  const [y, m, d] = day.split('-').map(Number);
  const label = `${m}月${d}日`;
  return y === new Date(today).getFullYear() ? label : `${y}年${label}`;
}

const timeText = (value: unknown) => (typeof value === 'string' && value.trim() !== '' ? value.trim() : '');

function scheduleLabel(todo: TodoRow, start: string, end: string, today: number): string {
  const a = dayLabel(start, today);
  const b = dayLabel(end, today);
  const t1 = timeText(todo.due_time);
  const t2 = timeText(todo.end_time);
  if (isRange(todo) && todo.is_all_day === true) return start === end ? a : `${a} - ${b}`;
  if (start !== end) return `${t1 ? `${a} ${t1}` : a} - ${t2 ? `${b} ${t2}` : b}`;
  if (t1 && t2) return `${a} ${t1} - ${t2}`;
  return t1 ? `${a} ${t1}` : a;
}

function dueLabel(todo: TodoRow, start: string, end: string, today: number): string {
  if (isRange(todo)) return scheduleLabel(todo, start, end, today);
  const todayKey = dateKey(today);
  const tomorrow = new Date(today);
  tomorrow.setDate(tomorrow.getDate() + 1);
  const day = start === todayKey ? '今天' : start === dateKey(tomorrow) ? '明天' : dayLabel(start, today);
  const time = timeText(todo.due_time);
  return time ? `${day} ${time}` : day;
}

// Repeat kinds other than "NONE"; an unknown kind reads as "NONE".
const REPEAT_KINDS = new Set([
  'DAILY', 'WEEKLY', 'MONTHLY', 'YEARLY', 'WORKDAY', 'EBBINGHAUS', 'CUSTOM', 'CROSS_DAY_SMART', 'CROSS_DAY_CUSTOM',
]);
const blank = (value: unknown) => typeof value !== 'string' || value.trim() === '';
const lowerStatus = (todo: TodoRow) => String(todo.status ?? 'active').toLowerCase();

export function completedLabel(completedAt: unknown): string | null {
  const n = typeof completedAt === 'number' ? completedAt : Number.NaN;
  if (!Number.isFinite(n) || n <= 0) return null;
  const d = new Date(n > 1e10 ? n : n * 1000);
  return `${d.getMonth() + 1}月${d.getDate()}日`;
}

export function toTrayTodo(todo: TodoRow, today: number = Date.now()): TrayTodo {
  const start = todoDayKey(todo.due_date);
  const end = scheduleEndDay(todo, start);
  const isCompleted = todo.is_completed === true;
  const sortOrder = Number(todo.sort_order ?? 0);
  return {
    id: String(todo.id),
    name: String(todo.name ?? ''),
    listId: String(todo.task_list_id ?? ''),
    groupId: todo.group_id === null || todo.group_id === undefined || todo.group_id === '' ? null : String(todo.group_id),
    isCompleted,
    isOverdue: lowerStatus(todo) === 'active' && !isCompleted && start !== '' && end < dateKey(today),
    dueDate: start || null,
    endDate: start ? end : null,
    dueLabel: start ? dueLabel(todo, start, end, today) : null,
    hasRepeat: REPEAT_KINDS.has(String(todo.repeat_type ?? '').toUpperCase()),
    hasReminder: !blank(todo.reminders),
    hasNote: !blank(todo.description),
    hasLinkedEvent: !(todo.linked_event_id === null || todo.linked_event_id === undefined || todo.linked_event_id === ''),
    color: quadrantColor(todo.quadrant),
    completedLabel: isCompleted ? completedLabel(todo.completed_at) : null,
    sortOrder: Number.isFinite(sortOrder) ? sortOrder : 0,
  };
}
