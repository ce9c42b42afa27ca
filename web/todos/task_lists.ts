// Task lists and card slots (`task_items`): where an entity stands on a list, the one slot writer
// every card type uses so that an entity keeps exactly one live slot, the slot rule of events,
// and the rows of the list writers with their cascade by type. Pure functions.
import { uuid as randomUuid } from '../core/model_ids';
import {
  eventsForList, isActiveTaskItem, isDeletedEntityStatus, listSort, taskListType, todosForList,
} from '../core/model_status';
import { type CollectionKey, rowsOf, type SyncData, type SyncRow } from '../core/sync_data';
import { timestampMillis } from '../core/time';

export { eventsForList, isActiveTaskItem, listSort, taskListType, todosForList };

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

const listOf = (v: unknown) => (v === undefined || v === null || v === '' ? null : String(v));

/** The slot rows to write so that one slot of `type` places the entity on its list with its status. */
export function cardSlotUpdates(taskItems: readonly Row[], type: string, entity: Row, now: number): SyncRow[] {
  const listId = listOf(entity.task_list_id);
  const status = entity.status;
  const entityId = String(entity.id);
  let slot = taskItems.find((item) => item.type === type && String(item.entity_id) === entityId);
  if (!slot) {
    let best = -1;
    for (const item of taskItems) {
      if (String(item.entity_id) !== entityId) continue;
      const at = timestampMillis(item.updated_at);
      if (at > best) {
        best = at;
        slot = item;
      }
    }
  }
  if (slot) {
    if (slot.type === type && listOf(slot.task_list_id) === listId && slot.status === status) return [];
    return [{ ...slot, type, task_list_id: listId, status, updated_at: Math.max(now, timestampMillis(slot.updated_at)) } as unknown as SyncRow];
  }
  let sortOrder = 0;
  if (type !== 'TODO_QUADRANT') {
    const orders = taskItems
      .filter((item) => listOf(item.task_list_id) === listId && listId !== null && item.status === 'active')
      .map((item) => Number(item.sort_order) || 0);
    sortOrder = orders.length > 0 ? Math.max(...orders) + 1 : 0;
  }
  return [{
    id: `${type.toLowerCase()}-${entityId}`,
    task_list_id: listId,
    type,
    entity_id: entityId,
    sort_order: sortOrder,
    is_visible: true,
    is_expanded: true,
    extra_params: '{}',
    status,
    created_at: now,
    updated_at: now,
  } as unknown as SyncRow];
}

/** The slots with the rows applied: new ids first, then the existing ones with each replaced. */
export function upsertTaskItems<T extends Row>(taskItems: readonly T[], rows: readonly T[]): T[] {
  const byId = new Map(rows.map((r) => [String(r.id), r]));
  const known = new Set(taskItems.map((i) => String(i.id)));
  const added = rows.filter((r) => !known.has(String(r.id)));
  return [...added, ...taskItems.map((i) => byId.get(String(i.id)) ?? i)];
}

/** The slot rows of an event save: exactly one live EVENT_ITEM slot while it is on a list, none otherwise. */
export function eventRelationUpdates(taskItems: readonly Row[], event: Row, now: number, uuid: () => string = randomUuid): SyncRow[] {
  const slots = taskItems.filter((i) => isActiveTaskItem(i) && i.type === 'EVENT_ITEM' && String(i.entity_id) === String(event.id));
  const listId = listOf(event.task_list_id);
  const order = typeof event.sort_order === 'number' && Number.isFinite(event.sort_order) ? event.sort_order : null;
  if (listId === null) return slots.map((s) => ({ ...s, status: 'deleted', updated_at: now }) as unknown as SyncRow);
  if (slots.length === 0) {
    return [{
      id: uuid(), task_list_id: listId, type: 'EVENT_ITEM', entity_id: String(event.id), sort_order: order ?? 0,
      is_visible: true, is_expanded: true, status: 'active', created_at: now, updated_at: now,
    } as unknown as SyncRow];
  }
  const [first, ...rest] = slots;
  return [
    { ...first, task_list_id: listId, sort_order: order ?? first.sort_order, status: 'active', updated_at: now } as unknown as SyncRow,
    ...rest.map((s) => ({ ...s, status: 'deleted', updated_at: now }) as unknown as SyncRow),
  ];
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

