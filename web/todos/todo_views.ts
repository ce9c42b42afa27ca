// Pure rules of the todo list, board and quadrant views: sections, buckets, drop orders,
// the history order and the row identity used by the animations.
import { activeStatus, activeTodoGroups, isRetiredTodoSeries, listSort } from '../core/model_status';
import { todayKey, todoDateTimestamp, type DayKey } from './todo_days';
import { EXECUTION_ROW_PREFIX } from './todo_execution';
import { isAbandonedTodo, normalizeTodoQuadrant, todoStartDay, type Todo, type TodoGroup, type TodoQuadrant } from './todo_model';
import { todoOccursOnDate } from './todo_repeat';
import { filterTodosForGroup, isTodoOverdue } from './todo_texts';

export type TodoViewModeName = 'list' | 'board' | 'quadrant';

export const TODO_VIEW_MODE_OPTIONS: ReadonlyArray<{ value: TodoViewModeName; label: string }> = [
  { value: 'list', label: '列表视图' },
  { value: 'board', label: '看板视图' },
  { value: 'quadrant', label: '四象限视图' },
];

export const TODO_COMPLETE_ANIMATION_MS = 720;

/** Stands for `group_id` null in sections, columns and drops; never stored. */
export const UNGROUPED_ID = '__ungrouped__';

export const quadrants: ReadonlyArray<{ key: TodoQuadrant; title: string; tone: 'red' | 'orange' | 'blue' | 'green'; mark: string }> = [
  { key: 'URGENT_IMPORTANT', title: '重要且紧急', tone: 'red', mark: 'I' },
  { key: 'NOT_URGENT_IMPORTANT', title: '重要不紧急', tone: 'orange', mark: 'II' },
  { key: 'URGENT_NOT_IMPORTANT', title: '不重要但紧急', tone: 'blue', mark: 'III' },
  { key: 'NOT_URGENT_NOT_IMPORTANT', title: '不重要不紧急', tone: 'green', mark: 'IV' },
];

export type QuadrantBucketKey = 'overdue' | 'week' | 'later' | 'none';

export const QUADRANT_BUCKETS: ReadonlyArray<{ key: QuadrantBucketKey; title: string }> = [
  { key: 'overdue', title: '已过期' },
  { key: 'week', title: '最近 7 天' },
  { key: 'later', title: '更远' },
  { key: 'none', title: '无日期' },
];

const DAY_MS = 86_400_000;

export const isHistoryRow = (todo: Partial<Todo>): boolean => String(todo.id ?? '').startsWith(EXECUTION_ROW_PREFIX);
export const isOpenTodo = (todo: Partial<Todo>): boolean => activeStatus(todo.status) && todo.is_completed !== true;
export const isFinishedTodo = (todo: Partial<Todo>): boolean => activeStatus(todo.status) && todo.is_completed === true;
export const isArchivedTodo = (todo: Partial<Todo>): boolean => todo.is_completed === true || isAbandonedTodo(todo);

/** The open todos of one quadrant split into date buckets, empty buckets left out. */
export function groupedQuadrantTodos<T extends Todo>(
  open: readonly T[],
  now: number = Date.now(),
): Array<{ key: QuadrantBucketKey; title: string; todos: T[] }> {
  const today = todayKey(now);
  const horizon = todayKey(now + 7 * DAY_MS);
  const buckets = new Map<QuadrantBucketKey, T[]>(QUADRANT_BUCKETS.map((b) => [b.key, []]));
  for (const todo of open) {
    const start = todoStartDay(todo);
    let key: QuadrantBucketKey;
    if (!start) key = 'none';
    else if (isTodoOverdue(todo, today)) key = 'overdue';
    else if (start <= horizon) key = 'week';
    else key = 'later';
    buckets.get(key)!.push(todo);
  }
  return QUADRANT_BUCKETS.map((b) => ({ ...b, todos: buckets.get(b.key)! })).filter((b) => b.todos.length > 0);
}

/** The open todos of a quadrant column: active, not completed, in that quadrant. */
export function quadrantOpenTodos<T extends Todo>(todos: readonly T[], key: TodoQuadrant): T[] {
  return todos.filter((t) => isOpenTodo(t) && normalizeTodoQuadrant(t.quadrant) === key);
}

/** Identity of a row across re-renders and moves: series (or id), start day and start time. */
export function todoAnimationOccurrenceKey(todo: Partial<Todo>): string {
  const series = todo.repeat_series_id || todo.id || '';
  return `${series}:${todoStartDay(todo)}:${todo.due_time ?? ''}`;
}

export type DropPlacement = 'before' | 'after';

/**
 * The ids of the target group's open todos after the drop: the dragged id taken out, then put
 * before or after the target row, or at the end when there is no target row.
 */
export function todoDropOrder(
  groupOpenIds: readonly string[],
  draggedId: string,
  targetId: string | null,
  placement: DropPlacement = 'before',
): string[] {
  const rest = groupOpenIds.filter((id) => id !== draggedId);
  const at = targetId === null ? -1 : rest.indexOf(targetId);
  if (at < 0) return [...rest, draggedId];
  rest.splice(placement === 'before' ? at : at + 1, 0, draggedId);
  return rest;
}

export type TodoDragPayload = { kind: 'todo' | 'group'; id: string };

export function todoDragText(payload: TodoDragPayload): string {
  return `${payload.kind}:${payload.id}`;
}

/**
 * Reads a drop's plain text. Only ids of the given open todos or real groups of this list are
 * accepted; text dragged in from another application is ignored.
 */
export function readTodoDragPayload(
  text: string,
  openTodoIds: ReadonlySet<string>,
  groupIds: ReadonlySet<string>,
): TodoDragPayload | null {
  const match = /^(todo|group):(.+)$/s.exec(text);
  if (!match) return null;
  const kind = match[1] as 'todo' | 'group';
  const id = match[2];
  if (kind === 'todo' ? !openTodoIds.has(id) : !groupIds.has(id) || id === UNGROUPED_ID) return null;
  return { kind, id };
}

/** Newest first: abandoned by update time, completed by completion time. */
export function sortTodoHistory<T extends Todo>(todos: readonly T[]): T[] {
  const when = (t: T) =>
    Number(isAbandonedTodo(t) ? t.updated_at ?? t.created_at : t.completed_at ?? t.updated_at ?? t.created_at) || 0;
  return [...todos].sort((a, b) => when(b) - when(a));
}

/** Open todos and those of them occurring today (overdue or running), for the headers. */
/**
 * "N 项待办" counts the open todos (top-level, active, not completed) in every view, the board
 * and quadrant headers and the sidebar too: one number for one list, whichever way it is shown.
 */
export function openTodoCounts(todos: readonly Todo[], today: DayKey): { open: number; dueToday: number } {
  const open = todos.filter((t) => !t.parent_id && !isHistoryRow(t) && isOpenTodo(t));
  return { open: open.length, dueToday: open.filter((t) => todoOccursOnDate(t, today)).length };
}


export interface TodoListSection<T extends Todo> {
  id: string;
  title: string;
  group: TodoGroup | null;
  todos: T[];
}

export interface TodoListSections<T extends Todo> {
  filterId: string;
  sections: TodoListSection<T>[];
  /** "已完成 & 已放弃": abandoned always, completed while shown, newest first. */
  history: T[];
  open: T[];
}

/** The list view's sections over the list's top-level todos (history rows included). */
export function todoListSections<T extends Todo>(input: {
  todos: readonly T[];
  groups: readonly TodoGroup[];
  filterIds: readonly string[];
  filterId: string;
  listId: string;
  showCompleted: boolean;
  today: DayKey;
}): TodoListSections<T> {
  const filterId = input.filterIds.includes(input.filterId) ? input.filterId : 'all';
  const top = listSort(input.todos.filter((t) => !t.parent_id && !isRetiredTodoSeries(t)));
  const filtered = filterTodosForGroup(top, filterId, input.today);
  const open = filtered.filter(isOpenTodo);
  const sections: TodoListSection<T>[] = [];
  const ungrouped = open.filter((t) => !t.group_id);
  if (ungrouped.length) sections.push({ id: UNGROUPED_ID, title: '未分组', group: null, todos: ungrouped });
  for (const group of activeTodoGroups(input.groups, input.listId)) {
    const own = open.filter((t) => String(t.group_id ?? '') === String(group.id));
    if (filterId === String(group.id) || filterId === 'all' || own.length > 0) {
      sections.push({ id: String(group.id), title: String(group.name ?? ''), group, todos: own });
    }
  }
  const history = sortTodoHistory(
    filtered.filter((t) => isAbandonedTodo(t) || (input.showCompleted && isFinishedTodo(t))),
  );
  return { filterId, sections, history, open };
}

/** Sub-todos by parent id, for the rows of one render (one pass instead of one per row). */
export function subTodosByParent(todos: readonly Todo[]): Map<string, Todo[]> {
  const map = new Map<string, Todo[]>();
  for (const t of todos) {
    if (!t.parent_id || String(t.status ?? 'active').toLowerCase() !== 'active') continue;
    const key = String(t.parent_id);
    const list = map.get(key);
    if (list) list.push(t);
    else map.set(key, [t]);
  }
  return map;
}

/** "- a / b / c": the first three active sub-todos of a todo, completed ones included. */
export function subTodoSummary(todo: Partial<Todo>, todos: readonly Todo[] | Map<string, Todo[]>): string {
  if (isHistoryRow(todo)) return '';
  const own = todos instanceof Map ? todos.get(String(todo.id)) ?? [] : subTodosByParent(todos).get(String(todo.id)) ?? [];
  const subs = listSort(own);
  return subs.length ? `- ${subs.slice(0, 3).map((s) => s.name || '无标题').join(' / ')}` : '';
}

/** The board's columns: "未分组" then each live group, with their open and finished cards. */
export function boardColumns<T extends Todo>(
  todos: readonly T[],
  groups: readonly TodoGroup[],
  listId: string,
): Array<{ id: string; title: string; open: T[]; done: T[] }> {
  const top = listSort(todos.filter((t) => !t.parent_id && !isRetiredTodoSeries(t) && activeStatusOrAbandoned(t)));
  const column = (id: string, title: string, match: (t: T) => boolean) => {
    const own = top.filter(match);
    return { id, title, open: own.filter(isOpenTodo), done: sortTodoHistory(own.filter((t) => !isOpenTodo(t))) };
  };
  return [
    column(UNGROUPED_ID, '未分组', (t) => !t.group_id),
    ...activeTodoGroups(groups, listId).map((g) => column(String(g.id), String(g.name ?? ''), (t) => String(t.group_id ?? '') === String(g.id))),
  ];
}

function activeStatusOrAbandoned(todo: Partial<Todo>): boolean {
  const s = String(todo.status ?? 'active').toLowerCase();
  return s === 'active' || s === 'abandoned';
}

/** The quick entry's draft todo: starts today, all day. */
export function quickDraftTodo(listId: string, now: number = Date.now()): Todo {
  return {
    id: `quick-${listId}`,
    task_list_id: listId,
    date_type: 'TODAY',
    due_date: todoDateTimestamp(todayKey(now)),
    is_all_day: true,
    schedule_mode: 'DATE',
    repeat_type: 'NONE',
    quadrant: 'NOT_URGENT_NOT_IMPORTANT',
  };
}
