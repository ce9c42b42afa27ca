// Trash and archive patches: pure functions that build the rows the five lifecycle actions
// change, over the 18 collections that have a trash. Ledger, note and period rows have none.
import { taskListType } from './model_status';
import { rowsOf, type CollectionKey, type SyncData, type SyncRow } from './sync_data';
import { timestampMillis } from './time';

export const LIFECYCLE_COLLECTIONS = {
  taskLists: 'task_lists',
  taskItems: 'task_items',
  focusItems: 'focus_items',
  todos: 'todos',
  todoGroups: 'todo_groups',
  todoExecutionRecords: 'todo_execution_records',
  goals: 'goals',
  planGroups: 'plan_groups',
  plans: 'plans',
  planCompletionRecords: 'plan_completion_records',
  countdowns: 'countdowns',
  waterGoals: 'water_goals',
  waterRecords: 'water_records',
  weightGoals: 'weight_goals',
  weightRecords: 'weight_records',
  sleepGoals: 'sleep_goals',
  sleepRecords: 'sleep_records',
  sleepNaps: 'sleep_naps',
} as const satisfies Record<string, CollectionKey>;

export type LifecycleKey = keyof typeof LIFECYCLE_COLLECTIONS;
export type LifecyclePatch = Partial<Record<LifecycleKey, SyncRow[]>>;
export const LIFECYCLE_KEYS = Object.keys(LIFECYCLE_COLLECTIONS) as LifecycleKey[];

export type LifecycleKind =
  | 'task_list' | 'todo_task_list' | 'normal_task_list' | 'goal_task_list'
  | 'plan_group' | 'plan' | 'event' | 'todo' | 'water_goal' | 'weight_goal' | 'sleep_goal';

export interface LifecycleItem {
  kind: LifecycleKind;
  id: string;
}

export const TRASH_RETENTION_MS = 720 * 60 * 60 * 1000;

const DELETED = 'deleted';
const GONE = 'permanently_deleted';

const statusOf = (row: SyncRow, fallback = 'active') => String(row.status ?? fallback).toLowerCase();
const isDeleted = (row: SyncRow) => statusOf(row) === DELETED;
const isGone = (row: SyncRow) => statusOf(row) === GONE;
const isLive = (row: SyncRow) => !isDeleted(row) && !isGone(row);
const same = (a: unknown, b: unknown) => a !== null && a !== undefined && b !== null && b !== undefined && String(a) === String(b);
const sameStamp = (a: SyncRow, b: SyncRow) => timestampMillis(a.updated_at) === timestampMillis(b.updated_at);
const rows = (data: SyncData, key: LifecycleKey) => rowsOf(data, LIFECYCLE_COLLECTIONS[key]);
const find = (data: SyncData, key: LifecycleKey, id: unknown) => rows(data, key).find((r) => same(r.id, id));

/** The health cards with their record collections and the field that points at the card. */
const HEALTH = [
  { goals: 'waterGoals', children: [['waterRecords', 'water_goal_id']], kind: 'water_goal' },
  { goals: 'weightGoals', children: [['weightRecords', 'weight_goal_id']], kind: 'weight_goal' },
  { goals: 'sleepGoals', children: [['sleepRecords', 'sleep_goal_id'], ['sleepNaps', 'sleep_goal_id']], kind: 'sleep_goal' },
] as const satisfies readonly { goals: LifecycleKey; children: readonly (readonly [LifecycleKey, string])[]; kind: string }[];

/** Collects rows per collection; a row added twice keeps its first place and its last form. */
class PatchBuilder {
  private readonly byKey = new Map<LifecycleKey, Map<string, SyncRow>>();

  constructor(private readonly now: number) {}

  set(key: LifecycleKey, row: SyncRow, status: string): void {
    const map = this.byKey.get(key) ?? new Map<string, SyncRow>();
    map.set(String(row.id), { ...row, status, updated_at: this.now });
    this.byKey.set(key, map);
  }

  setAll(key: LifecycleKey, list: readonly SyncRow[], status: string): void {
    for (const row of list) this.set(key, row, status);
  }

  has(key: LifecycleKey, id: unknown): boolean {
    return this.byKey.get(key)?.has(String(id)) ?? false;
  }

  patch(): LifecyclePatch {
    const out: LifecyclePatch = {};
    for (const [key, map] of this.byKey) if (map.size > 0) out[key] = [...map.values()];
    return out;
  }
}

// ---- patch helpers ----

/** Rows of the patch replace the rows of the same id; rows not in the data set are not added. */
export function patchLifecycleData(data: SyncData, patch: LifecyclePatch): SyncData {
  let out = data;
  for (const key of LIFECYCLE_KEYS) {
    const list = patch[key];
    if (!list || list.length === 0) continue;
    const collection = LIFECYCLE_COLLECTIONS[key];
    const byId = new Map(list.map((row) => [String(row.id), row]));
    let changed = false;
    const next = rowsOf(out, collection).map((row) => {
      const replacement = byId.get(String(row.id));
      if (!replacement) return row;
      changed = true;
      return replacement;
    });
    if (changed) out = { ...out, [collection]: next };
  }
  return out;
}

export function lifecyclePatchSize(patch: LifecyclePatch): number {
  return LIFECYCLE_KEYS.reduce((n, key) => n + (patch[key]?.length ?? 0), 0);
}

/** The patch as a partial data set under the collection keys. */
export function lifecyclePatchRows(patch: LifecyclePatch): Partial<Record<CollectionKey, SyncRow[]>> {
  const out: Partial<Record<CollectionKey, SyncRow[]>> = {};
  for (const key of LIFECYCLE_KEYS) if (patch[key]?.length) out[LIFECYCLE_COLLECTIONS[key]] = patch[key];
  return out;
}

export type QueueMutation = (collection: CollectionKey, id: string, row: SyncRow) => Promise<unknown>;

/** Queues every row of the patch (the state store's `queueLocalMutation`). */
export function queueLifecycleEntities(queue: QueueMutation, patch: LifecyclePatch): Promise<unknown[]> {
  const jobs: Promise<unknown>[] = [];
  for (const key of LIFECYCLE_KEYS) for (const row of patch[key] ?? []) jobs.push(queue(LIFECYCLE_COLLECTIONS[key], String(row.id), row));
  return Promise.all(jobs);
}

// ---- the archive ----

export function archivedRestorePatch(data: SyncData, item: LifecycleItem, now: number): LifecyclePatch {
  const b = new PatchBuilder(now);
  // Only rows whose status actually changes are written.
  const bring = (key: LifecycleKey, list: readonly SyncRow[], status = 'active', fallback = 'active') =>
    b.setAll(key, list.filter((r) => isLive(r) && statusOf(r, fallback) !== status), status);
  const slots = (type: string | null, entityId: unknown) =>
    rows(data, 'taskItems').filter((s) => same(s.entity_id, entityId) && (type === null || s.type === type));
  const plansOf = (groupIds: Set<string>) => rows(data, 'plans').filter((p) => groupIds.has(String(p.plan_group_id)));

  if (item.kind.endsWith('task_list')) {
    const list = find(data, 'taskLists', item.id);
    if (!list || !isLive(list)) return {};
    bring('taskLists', [list]);
    bring('taskItems', rows(data, 'taskItems').filter((s) => same(s.task_list_id, list.id)));
    if (item.kind === 'goal_task_list') {
      const groups = rows(data, 'planGroups').filter((g) => same(g.task_list_id, list.id) && isLive(g));
      bring('goals', rows(data, 'goals').filter((g) => same(g.task_list_id, list.id)));
      bring('planGroups', groups);
      bring('plans', plansOf(new Set(groups.map((g) => String(g.id)))));
    }
  } else if (item.kind === 'plan_group') {
    const group = find(data, 'planGroups', item.id);
    if (!group || !isLive(group)) return {};
    bring('planGroups', [group]);
    bring('plans', plansOf(new Set([String(group.id)])));
    bring('taskItems', slots('GOAL_PLAN_GROUP', group.id));
  } else if (item.kind === 'plan') {
    const plan = find(data, 'plans', item.id);
    if (!plan || !isLive(plan)) return {};
    bring('plans', [plan]);
  } else if (item.kind === 'event') {
    const event = find(data, 'focusItems', item.id);
    if (!event || !isLive(event)) return {};
    bring('focusItems', [event], 'normal', 'normal');
    bring('taskItems', slots('EVENT_ITEM', event.id));
  }
  return b.patch();
}

// ---- the trash ----

/** The "deleted" card slots of an entity (of one type when given) back to "active". */
export function deletedRelationRestorePatch(taskItems: readonly SyncRow[], entityId: unknown, now: number, type?: string): SyncRow[] {
  return taskItems
    .filter((s) => same(s.entity_id, entityId) && isDeleted(s) && (type === undefined || s.type === type))
    .map((s) => ({ ...s, status: 'active', updated_at: now }));
}

function restoreHealthGoal(data: SyncData, b: PatchBuilder, health: (typeof HEALTH)[number], goal: SyncRow): void {
  b.set(health.goals, goal, 'active');
  for (const [key, field] of health.children) b.setAll(key, rows(data, key).filter((r) => same(r[field], goal.id) && isDeleted(r)), 'active');
}

function restoreDeletedList(data: SyncData, b: PatchBuilder, list: SyncRow): void {
  const onList = (r: SyncRow) => same(r.task_list_id, list.id);
  const withList = (r: SyncRow) => onList(r) && isDeleted(r) && sameStamp(r, list);
  const type = taskListType(list);
  b.set('taskLists', list, 'active');
  b.setAll('taskItems', rows(data, 'taskItems').filter((s) => onList(s) && isDeleted(s) && (type !== 'NORMAL' || sameStamp(s, list))), 'active');
  if (type === 'GOAL') {
    const groups = rows(data, 'planGroups').filter((g) => onList(g) && isDeleted(g));
    const groupIds = new Set(groups.map((g) => String(g.id)));
    b.setAll('goals', rows(data, 'goals').filter((g) => onList(g) && isDeleted(g)), 'active');
    b.setAll('planGroups', groups, 'active');
    b.setAll('plans', rows(data, 'plans').filter((p) => groupIds.has(String(p.plan_group_id)) && isDeleted(p)), 'active');
  }
  b.setAll('focusItems', rows(data, 'focusItems').filter(withList), 'normal');
  for (const health of HEALTH) for (const goal of rows(data, health.goals).filter(withList)) restoreHealthGoal(data, b, health, goal);
}

export function deletedRestorePatch(data: SyncData, item: LifecycleItem, now: number, withList = false): LifecyclePatch {
  const b = new PatchBuilder(now);
  const health = HEALTH.find((h) => h.kind === item.kind);
  if (item.kind === 'task_list') {
    const list = find(data, 'taskLists', item.id);
    if (!list || !isDeleted(list)) return {};
    restoreDeletedList(data, b, list);
  } else if (item.kind === 'todo') {
    const todo = find(data, 'todos', item.id);
    if (!todo || !isDeleted(todo)) return {};
    if (withList) {
      const list = find(data, 'taskLists', todo.task_list_id);
      if (list && isDeleted(list)) restoreDeletedList(data, b, list);
    }
    const subTodos = rows(data, 'todos').filter((t) => same(t.parent_id, todo.id) && isDeleted(t));
    const todoIds = new Set([todo, ...subTodos].map((t) => String(t.id)));
    b.set('todos', todo, 'active');
    b.setAll('todos', subTodos, 'active');
    b.setAll('todoExecutionRecords', rows(data, 'todoExecutionRecords').filter((r) => todoIds.has(String(r.todo_id)) && isDeleted(r)), 'active');
  } else if (item.kind === 'event') {
    const event = find(data, 'focusItems', item.id);
    if (!event || !isDeleted(event)) return {};
    b.set('focusItems', event, 'normal');
    for (const slot of deletedRelationRestorePatch(rows(data, 'taskItems'), event.id, now, 'EVENT_ITEM')) b.set('taskItems', slot, 'active');
  } else if (health) {
    const goal = find(data, health.goals, item.id);
    if (!goal || !isDeleted(goal)) return {};
    restoreHealthGoal(data, b, health, goal);
    for (const slot of deletedRelationRestorePatch(rows(data, 'taskItems'), goal.id, now)) b.set('taskItems', slot, 'active');
  }
  return b.patch();
}

function eraseTodos(data: SyncData, b: PatchBuilder, todos: readonly SyncRow[]): void {
  b.setAll('todos', todos, GONE);
  const ids = new Set(todos.map((t) => String(t.id)));
  b.setAll('todoExecutionRecords', rows(data, 'todoExecutionRecords').filter((r) => ids.has(String(r.todo_id)) && !isGone(r)), GONE);
}

function eraseHealthGoals(data: SyncData, b: PatchBuilder, health: (typeof HEALTH)[number], goals: readonly SyncRow[]): void {
  b.setAll(health.goals, goals, GONE);
  const ids = new Set(goals.map((g) => String(g.id)));
  // Whatever their own status: records of an erased card must not outlive it.
  for (const [key, field] of health.children) b.setAll(key, rows(data, key).filter((r) => ids.has(String(r[field])) && !isGone(r)), GONE);
}

export function permanentDeletePatch(data: SyncData, item: LifecycleItem, now: number): LifecyclePatch {
  const b = new PatchBuilder(now);
  const health = HEALTH.find((h) => h.kind === item.kind);
  const notGone = (list: readonly SyncRow[]) => list.filter((r) => !isGone(r));
  if (item.kind === 'task_list') {
    const list = find(data, 'taskLists', item.id);
    if (!list || isGone(list)) return {};
    const deletedOnList = (key: LifecycleKey) => rows(data, key).filter((r) => same(r.task_list_id, list.id) && isDeleted(r));
    b.set('taskLists', list, GONE);
    b.setAll('taskItems', deletedOnList('taskItems'), GONE);
    eraseTodos(data, b, deletedOnList('todos'));
    b.setAll('todoGroups', deletedOnList('todoGroups'), GONE);
    b.setAll('focusItems', deletedOnList('focusItems'), GONE);
    b.setAll('goals', deletedOnList('goals'), GONE);
    const groups = deletedOnList('planGroups');
    const groupIds = new Set(groups.map((g) => String(g.id)));
    b.setAll('planGroups', groups, GONE);
    const plans = rows(data, 'plans').filter((p) => groupIds.has(String(p.plan_group_id)) && isDeleted(p));
    const planIds = new Set(plans.map((p) => String(p.id)));
    b.setAll('plans', plans, GONE);
    b.setAll('planCompletionRecords', rows(data, 'planCompletionRecords').filter((r) => planIds.has(String(r.plan_id)) && isDeleted(r)), GONE);
    for (const h of HEALTH) eraseHealthGoals(data, b, h, deletedOnList(h.goals));
  } else if (item.kind === 'todo') {
    const todo = find(data, 'todos', item.id);
    if (!todo || isGone(todo)) return {};
    eraseTodos(data, b, [todo, ...notGone(rows(data, 'todos').filter((t) => same(t.parent_id, todo.id)))]);
  } else if (item.kind === 'event') {
    const event = find(data, 'focusItems', item.id);
    if (!event || isGone(event)) return {};
    b.set('focusItems', event, GONE);
    b.setAll('taskItems', notGone(rows(data, 'taskItems').filter((s) => same(s.entity_id, event.id) && s.type === 'EVENT_ITEM')), GONE);
  } else if (health) {
    const goal = find(data, health.goals, item.id);
    if (!goal || isGone(goal)) return {};
    eraseHealthGoals(data, b, health, [goal]);
    b.setAll('taskItems', notGone(rows(data, 'taskItems').filter((s) => same(s.entity_id, goal.id))), GONE);
  }
  return b.patch();
}

/** Every "deleted" row of the 18 collections that `keep` does not hold back, made permanent. */
function eraseDeleted(data: SyncData, now: number, keep: (row: SyncRow) => boolean = () => false): LifecyclePatch {
  const b = new PatchBuilder(now);
  for (const key of LIFECYCLE_KEYS) b.setAll(key, rows(data, key).filter((r) => isDeleted(r) && !keep(r)), GONE);
  return b.patch();
}

export function emptyTrashPatch(data: SyncData, now: number): LifecyclePatch {
  return eraseDeleted(data, now);
}

/**
 * Rows deleted more than 720 hours ago. A row without a usable `updated_at` cannot be dated:
 * it stays in the trash until the user empties it or deletes it for good.
 */
export function expiredTrashPatch(data: SyncData, now: number): LifecyclePatch {
  const limit = now - TRASH_RETENTION_MS;
  return eraseDeleted(data, now, (row) => {
    const at = timestampMillis(row.updated_at);
    return !(at > 0 && at < limit);
  });
}
