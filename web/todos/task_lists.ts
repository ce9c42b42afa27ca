// Task lists: their types and icons, and the rows of the list writers with their cascade by type.
// The card slots they hold are written by the data core's slot writers. Pure functions.
import { cardSlotUpdates, eventRelationUpdates, upsertTaskItems } from '../core/card_slots';
import {
  eventsForList, isActiveTaskItem, isDeletedEntityStatus, listSort, taskListType, todosForList,
} from '../core/model_status';
import { type CollectionKey, rowsOf, type SyncData, type SyncRow } from '../core/sync_data';
import { uuid as randomUuid } from '../core/model_ids';

export { cardSlotUpdates, eventRelationUpdates, eventsForList, isActiveTaskItem, listSort, taskListType, todosForList, upsertTaskItems };

type Row = Record<string, unknown>;

export type TaskListType = 'NORMAL' | 'TODO' | 'GOAL';

export interface TaskList extends Row {
  id: string;
  name: string;
  type?: string;
  icon?: string;
  sort_order?: number;
  status?: string;
  created_at?: number;
  updated_at?: number;
}

export interface TaskItem extends Row {
  id: string;
  task_list_id: string | null;
  type: string;
  entity_id: string;
  sort_order: number;
  is_visible?: boolean;
  is_expanded?: boolean;
  extra_params?: string;
  status: string;
  created_at?: number;
  updated_at?: number;
}

export const TASK_LIST_TYPE_LABELS: Readonly<Record<TaskListType, string>> = {
  NORMAL: '普通清单',
  TODO: '待办清单',
  GOAL: '目标清单',
};

export function defaultTaskListIconKey(type: unknown): string {
  const t = String(type ?? '').toUpperCase();
  return t === 'TODO' ? 'mdi:clipboard-check-outline' : t === 'GOAL' ? 'mdi:target' : 'mdi:briefcase-outline';
}

/** The icon key a list shows: its own, or the default of its type. */
export function taskListIconKey(list: Row): string {
  const icon = typeof list?.icon === 'string' ? list.icon.trim() : '';
  return icon || defaultTaskListIconKey(taskListType(list));
}

// ---- list writers ----

export type ListPatch = Partial<Record<CollectionKey, SyncRow[]>>;

/** The type of a list form: anything but TODO and GOAL is a normal list. */
export function taskListFormType(value: unknown): TaskListType {
  const t = String(value ?? '').toUpperCase();
  return t === 'TODO' || t === 'GOAL' ? t : 'NORMAL';
}

/** A new normal or todo list, with the quadrant slot a todo list carries. */
export function newTaskListRows(
  data: SyncData, input: { name: string; type: TaskListType; icon: string }, now: number, uuid: () => string = randomUuid,
): { list: TaskList; slots: SyncRow[] } {
  const list: TaskList = {
    id: uuid(), name: input.name, type: input.type, icon: input.icon, sort_order: rowsOf(data, 'task_lists').length,
    status: 'active', created_at: now, updated_at: now,
  };
  const slots = input.type === 'TODO'
    ? cardSlotUpdates(rowsOf(data, 'task_items'), 'TODO_QUADRANT', { ...list, task_list_id: list.id }, now)
    : [];
  return { list, slots };
}

/** Cards of a normal list other than events, each with the field that files it on a list. */
const NORMAL_LIST_CARDS: readonly CollectionKey[] = [
  'countdowns', 'water_goals', 'weight_goals', 'sleep_goals', 'ledger_books', 'note_groups', 'period_settings',
];

export const TASK_LIST_DELETED: Readonly<Record<TaskListType, string>> = {
  NORMAL: '普通清单已删除',
  TODO: '待办清单已删除',
  GOAL: '目标清单已删除',
};

export interface TaskListDeletion {
  /** Rows uploaded with the task, event, todo and card domains. */
  rows: ListPatch;
  /** Goal-domain rows, uploaded after `rows`. */
  goalRows: ListPatch;
  message: string;
}

/**
 * Deleting a list: the list to the trash, then by type. A todo list takes its todos and slots
 * along; a goal list its goal, plan groups, plans and slots; a normal list keeps everything it
 * held, moved to no list, so that no card is left pointing at a list in the trash.
 */
export function taskListDeletion(data: SyncData, list: Row, now: number): TaskListDeletion {
  const type = taskListFormType(taskListType(list));
  const del = (row: Row) => ({ ...row, status: 'deleted', updated_at: now }) as unknown as SyncRow;
  const unfile = (row: Row) => ({ ...row, task_list_id: null, updated_at: now }) as unknown as SyncRow;
  const onList = (row: Row) => row.task_list_id !== null && row.task_list_id !== undefined && String(row.task_list_id) === String(list.id);
  const live = (row: Row) => !isDeletedEntityStatus(row.status);
  const slots = rowsOf(data, 'task_items').filter((i) => onList(i) && live(i));
  const rows: ListPatch = { task_lists: [del(list)] };
  const goalRows: ListPatch = {};
  if (type === 'TODO') {
    rows.task_items = slots.map(del);
    rows.todos = rowsOf(data, 'todos').filter((t) => onList(t) && live(t)).map(del);
  } else if (type === 'GOAL') {
    rows.task_items = slots.map(del);
    const groups = rowsOf(data, 'plan_groups').filter((g) => onList(g) && live(g));
    const groupIds = new Set(groups.map((g) => String(g.id)));
    goalRows.goals = rowsOf(data, 'goals').filter((g) => onList(g) && live(g)).map(del);
    goalRows.plan_groups = groups.map(del);
    goalRows.plans = rowsOf(data, 'plans').filter((p) => groupIds.has(String(p.plan_group_id)) && live(p)).map(del);
  } else {
    rows.task_items = slots.map(unfile);
    rows.focus_items = rowsOf(data, 'focus_items')
      .filter((e) => onList(e) && String(e.status ?? 'normal').toLowerCase() === 'normal')
      .map(unfile);
    for (const key of NORMAL_LIST_CARDS) {
      const cards = rowsOf(data, key).filter((c) => onList(c) && live(c)).map(unfile);
      if (cards.length > 0) rows[key] = cards;
    }
  }
  return { rows, goalRows, message: TASK_LIST_DELETED[type] };
}

/** The question the sidebar asks before deleting a list. */
export function taskListDeleteConfirmText(list: Row): string {
  const name = String(list?.name ?? '');
  switch (taskListFormType(taskListType(list))) {
    case 'TODO':
      return `确定删除「${name}」吗？清单内的待办会移入最近删除。`;
    case 'GOAL':
      return `确定删除「${name}」吗？清单内的目标与计划会一并删除。`;
    default:
      return `确定删除「${name}」吗？清单内的事件和卡片会移动到未分类。`;
  }
}

export const TASK_LIST_DELETE_TITLE = '删除清单？';

