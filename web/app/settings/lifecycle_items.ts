// The rows of the settings' archive and trash tabs, computed from the data set. The changes
// themselves are the state store's lifecycle actions.
import { taskListType } from '../../core/model_status';
import { rowsOf, type SyncData, type SyncRow } from '../../core/sync_data';
import { timestampMillis } from '../../core/time';
import { taskListIconKey } from '../../todos';

export type ArchiveTabId = 'abandoned' | 'paused' | 'completed';

export const archiveTabs: readonly { id: ArchiveTabId; label: string; action: string }[] = [
  { id: 'abandoned', label: '已放弃', action: '恢复' },
  { id: 'paused', label: '已暂停', action: '取消暂停' },
  { id: 'completed', label: '已完成', action: '取消完成' },
];

export type LifecycleItemKind =
  | 'todo_task_list' | 'goal_task_list' | 'normal_task_list' | 'plan_group' | 'plan' | 'event'
  | 'task_list' | 'todo' | 'water_goal' | 'weight_goal';

export interface LifecycleListItem {
  key: string;
  id: string;
  kind: LifecycleItemKind;
  name: string;
  subtitle: string;
  typeLabel: string;
  parentName?: string;
  parentDeleted?: boolean;
  parentId?: string;
  updatedAt: number;
  icon: string;
}

export const TRASH_WINDOW_MS = 2_592_000_000;

const DELETED = 'deleted';
const GONE = 'permanently_deleted';
const EVENT_ICON = 'mdi:calendar-check-outline';

const statusOf = (row: SyncRow | undefined) => String(row?.status ?? '').toLowerCase();
const idOf = (value: unknown) => (value === null || value === undefined ? '' : String(value));
const stampOf = (row: SyncRow) => timestampMillis(row.updated_at);
const nameOf = (row: SyncRow | undefined) => (row?.name === null || row?.name === undefined ? '' : String(row.name));
const newestFirst = (items: LifecycleListItem[]) => items.sort((a, b) => b.updatedAt - a.updatedAt);
const countText = (parts: readonly [number, string][], none: string) =>
  parts.filter(([n]) => n > 0).map(([n, label]) => `${n}个${label}`).join('、') || none;

function byId(rows: readonly SyncRow[]): Map<string, SyncRow> {
  const map = new Map<string, SyncRow>();
  for (const row of rows) map.set(String(row.id), row);
  return map;
}

/** Type label, kind and icon of a task list by its type. */
export function taskListPresentation(list: SyncRow): { typeLabel: string; kind: 'todo_task_list' | 'goal_task_list' | 'normal_task_list'; icon: string } {
  const type = taskListType(list);
  if (type === 'TODO') return { typeLabel: '待办清单', kind: 'todo_task_list', icon: taskListIconKey(list) };
  if (type === 'GOAL') return { typeLabel: '目标清单', kind: 'goal_task_list', icon: 'mdi:bullseye' };
  return { typeLabel: '普通清单', kind: 'normal_task_list', icon: taskListIconKey(list) };
}

/** What an archived list holds: its groups and plans, or its cards. */
export function archivedListSubtitle(data: SyncData, list: SyncRow): string {
  const listId = idOf(list.id);
  const type = taskListType(list);
  if (type === 'TODO') return '待办清单';
  const inList = (row: SyncRow) => idOf(row.task_list_id) === listId;
  if (type === 'GOAL') {
    const groups = rowsOf(data, 'plan_groups').filter((g) => inList(g) && statusOf(g) !== DELETED);
    const hasActiveGoal = rowsOf(data, 'goals').some((g) => inList(g) && statusOf(g) === 'active');
    const groupIds = new Set(groups.map((g) => idOf(g.id)));
    const plans = hasActiveGoal
      ? rowsOf(data, 'plans').filter((p) => groupIds.has(idOf(p.plan_group_id)) && statusOf(p) !== DELETED).length
      : 0;
    return `${groups.length}个分组，${plans}个计划`;
  }
  const live = (row: SyncRow) => statusOf(row) !== DELETED && statusOf(row) !== GONE;
  return countText(
    [
      [rowsOf(data, 'focus_items').filter((e) => inList(e) && statusOf(e) !== DELETED).length, '事件'],
      [rowsOf(data, 'water_goals').filter((g) => inList(g) && live(g)).length, '喝水卡片'],
      [rowsOf(data, 'weight_goals').filter((g) => inList(g) && live(g)).length, '体重卡片'],
    ],
    '0个卡片',
  );
}

/** Lists, plan groups, plans and events in the tab's end state, newest first. */
export function createArchivedItems(data: SyncData, tab: ArchiveTabId): LifecycleListItem[] {
  const inTab = (row: SyncRow) => statusOf(row) === tab;
  const lists = rowsOf(data, 'task_lists').filter(inTab);
  const listIds = new Set(lists.map((l) => idOf(l.id)));
  const allLists = byId(rowsOf(data, 'task_lists'));
  const allGroups = byId(rowsOf(data, 'plan_groups'));
  const groups = rowsOf(data, 'plan_groups').filter((g) => inTab(g) && !listIds.has(idOf(g.task_list_id)));
  const groupIds = new Set(groups.map((g) => idOf(g.id)));
  const plans = rowsOf(data, 'plans').filter((p) => {
    if (!inTab(p) || groupIds.has(idOf(p.plan_group_id))) return false;
    return !listIds.has(idOf(allGroups.get(idOf(p.plan_group_id))?.task_list_id));
  });
  const events = rowsOf(data, 'focus_items').filter(
    (e) => (inTab(e) || (tab === 'abandoned' && statusOf(e) === 'archived')) && !listIds.has(idOf(e.task_list_id)),
  );
  const allPlans = rowsOf(data, 'plans');

  const items: LifecycleListItem[] = [
    ...lists.map((list) => {
      const look = taskListPresentation(list);
      return {
        key: `list-${idOf(list.id)}`, id: idOf(list.id), kind: look.kind, name: nameOf(list),
        subtitle: archivedListSubtitle(data, list), typeLabel: look.typeLabel, updatedAt: stampOf(list), icon: look.icon,
      };
    }),
    ...groups.map((group) => ({
      key: `group-${idOf(group.id)}`, id: idOf(group.id), kind: 'plan_group' as const, name: nameOf(group),
      subtitle: `${allPlans.filter((p) => idOf(p.plan_group_id) === idOf(group.id) && statusOf(p) !== DELETED).length}个计划`,
      typeLabel: '计划组', parentName: nameOf(allLists.get(idOf(group.task_list_id))) || undefined,
      updatedAt: stampOf(group), icon: 'mdi:folder-target-outline',
    })),
    ...plans.map((plan) => ({
      key: `plan-${idOf(plan.id)}`, id: idOf(plan.id), kind: 'plan' as const, name: nameOf(plan), subtitle: '计划', typeLabel: '计划',
      parentName: nameOf(allGroups.get(idOf(plan.plan_group_id))) || undefined, updatedAt: stampOf(plan), icon: 'mdi:bullseye',
    })),
    ...events.map((event) => ({
      key: `event-${idOf(event.id)}`, id: idOf(event.id), kind: 'event' as const, name: nameOf(event), subtitle: '事件', typeLabel: '事件',
      parentName: nameOf(allLists.get(idOf(event.task_list_id))) || undefined, updatedAt: stampOf(event),
      icon: String(event.icon ?? '').trim() || EVENT_ICON,
    })),
  ];
  return newestFirst(items);
}

/** What a list in the trash takes back with it: the rows deleted in the same moment. */
export function trashListSubtitle(data: SyncData, list: SyncRow): string {
  const listId = idOf(list.id);
  const stamp = stampOf(list);
  const together = (row: SyncRow) => statusOf(row) === DELETED && stampOf(row) === stamp;
  const inList = (row: SyncRow) => idOf(row.task_list_id) === listId;
  const slotTogether = (type: string) =>
    rowsOf(data, 'task_items').some((s) => inList(s) && String(s.type) === type && together(s)) ? 1 : 0;
  const groups = rowsOf(data, 'plan_groups').filter(inList);
  const deletedGroupIds = new Set(groups.filter((g) => statusOf(g) === DELETED).map((g) => idOf(g.id)));
  return countText(
    [
      [rowsOf(data, 'focus_items').filter((e) => inList(e) && together(e)).length, '事件'],
      [slotTogether('WATER_REMINDER'), '喝水'],
      [slotTogether('WEIGHT_RECORD'), '体重'],
      [rowsOf(data, 'plans').filter((p) => deletedGroupIds.has(idOf(p.plan_group_id)) && together(p)).length, '计划'],
      [groups.filter(together).length, '分组'],
      [rowsOf(data, 'todos').filter((t) => inList(t) && !t.parent_id && together(t)).length, '待办'],
    ],
    '0个事项',
  );
}

/** What was deleted in the 30 days before `now`, newest first; rows deleted with their list fold into it. */
export function createTrashItems(data: SyncData, now = Date.now()): LifecycleListItem[] {
  const since = now - TRASH_WINDOW_MS;
  const inTrash = (row: SyncRow) => statusOf(row) === DELETED && stampOf(row) >= since;
  const lists = byId(rowsOf(data, 'task_lists'));
  const parentOf = (row: SyncRow) => {
    const list = lists.get(idOf(row.task_list_id));
    if (!list) return {};
    return {
      parentId: idOf(list.id),
      parentName: statusOf(list) === GONE ? undefined : nameOf(list) || undefined,
      parentDeleted: statusOf(list) === DELETED,
    };
  };
  // Rows whose list is in the trash and that went with it come back with it.
  const wentWithList = (row: SyncRow) => {
    const list = lists.get(idOf(row.task_list_id));
    return Boolean(list) && inTrash(list!) && stampOf(list!) === stampOf(row);
  };

  const items: LifecycleListItem[] = [];
  for (const list of lists.values()) {
    if (!inTrash(list)) continue;
    const look = taskListPresentation(list);
    items.push({
      key: `list-${idOf(list.id)}`, id: idOf(list.id), kind: 'task_list', name: nameOf(list),
      subtitle: trashListSubtitle(data, list), typeLabel: look.typeLabel, updatedAt: stampOf(list), icon: look.icon,
    });
  }
  for (const todo of rowsOf(data, 'todos')) {
    if (!inTrash(todo) || todo.parent_id) continue;
    items.push({
      key: `todo-${idOf(todo.id)}`, id: idOf(todo.id), kind: 'todo', name: nameOf(todo), subtitle: '待办', typeLabel: '待办',
      updatedAt: stampOf(todo), icon: 'mdi:checkbox-outline', ...parentOf(todo),
    });
  }
  const cards = [
    { collection: 'focus_items', prefix: 'event', kind: 'event', label: '事件', name: (r: SyncRow) => nameOf(r), icon: (r: SyncRow) => String(r.icon ?? '').trim() || EVENT_ICON },
    { collection: 'water_goals', prefix: 'water', kind: 'water_goal', label: '喝水卡片', name: (r: SyncRow) => String(r.card_title ?? '') || '喝水', icon: () => 'mdi:cup-water' },
    { collection: 'weight_goals', prefix: 'weight', kind: 'weight_goal', label: '体重卡片', name: (r: SyncRow) => String(r.card_title ?? '') || '体重记录', icon: () => 'mdi:scale-bathroom' },
  ] as const;
  for (const card of cards) {
    for (const row of rowsOf(data, card.collection)) {
      if (!inTrash(row) || wentWithList(row)) continue;
      items.push({
        key: `${card.prefix}-${idOf(row.id)}`, id: idOf(row.id), kind: card.kind, name: card.name(row), subtitle: card.label,
        typeLabel: card.label, updatedAt: stampOf(row), icon: card.icon(row), ...parentOf(row),
      });
    }
  }
  return newestFirst(items);
}

const pad = (n: number) => String(n).padStart(2, '0');

/** "刚刚", "5分钟前", "3小时前", "2天前", or the month and day. */
export function formatLifecycleTime(time: number, now = Date.now()): string {
  const d = now - time;
  if (d < 60_000) return '刚刚';
  if (d < 3_600_000) return `${Math.max(1, Math.floor(d / 60_000))}分钟前`;
  if (d < 86_400_000) return `${Math.floor(d / 3_600_000)}小时前`;
  if (d < 7 * 86_400_000) return `${Math.floor(d / 86_400_000)}天前`;
  const date = new Date(time);
  return `${pad(date.getMonth() + 1)}月${pad(date.getDate())}日`;
}
