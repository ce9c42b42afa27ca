// The top bar's search: an in-memory index over the signed-in user's data set, built once per
// data change, and a linear scored scan per query. No service call. The build is a generator of
// small steps, so the panel can run it in idle slices instead of one long frame.
import {
  activeStatus, isActiveEvent, isActiveFocusSession, isActiveTaskList, isDeletedEntityStatus, isRecordVisibleEvent,
  isRetiredTodoSeries,
} from '../../core/model_status';
import { rowsOf, type SyncData, type SyncRow } from '../../core/sync_data';
import { timestampMillis } from '../../core/time';

export type SearchRoute = 'tasks' | 'view';

export interface SearchEntry {
  key: string;
  route: SearchRoute;
  taskListId?: string;
  title: string;
  subtitle: string;
  typeLabel: string;
  icon: string;
  keywords: string;
  updatedAt: number;
}

export const resultLimit = 30;
export const RECENT_LIMIT = 12;

const WHITE_SPACE = /\s+/g;
// Most texts hold no run of white space and no other white space than a blank: the fold is skipped.
const NEEDS_FOLD = /\s\s|[^\S ]/;

/**
 * Trimmed, lower-cased, white space runs folded to one blank; absent is empty. The plain lower
 * case equals the zh-CN locale's (only Turkish, Azeri and Lithuanian differ) at a third of its cost.
 */
export function normalize(text: unknown): string {
  if (text === null || text === undefined) return '';
  const lower = String(text).trim().toLowerCase();
  return NEEDS_FOLD.test(lower) ? lower.replace(WHITE_SPACE, ' ') : lower;
}

const textOf = (value: unknown) => (value === null || value === undefined ? '' : String(value).trim());

/** Parts as text, trimmed, empty ones dropped, joined by " · ". */
export function joinParts(parts: readonly unknown[]): string {
  let out = '';
  for (const part of parts) {
    const t = textOf(part);
    if (t) out = out ? `${out} · ${t}` : t;
  }
  return out;
}

/** Own keyword texts joined by blanks. */
const words = (...parts: unknown[]) => {
  let out = '';
  for (const part of parts) out += ` ${textOf(part)}`;
  return out;
};

const pad = (n: number) => String(n).padStart(2, '0');
const DAY_KEY_START = /^\d{4}-\d{2}-\d{2}/;

/** A day key: a text that starts with one keeps it; anything else is read as milliseconds, local day. */
export function formatDateValue(value: unknown): string {
  if (value === null || value === undefined || value === '') return '';
  if (typeof value === 'string' && DAY_KEY_START.test(value)) return value.slice(0, 10);
  const date = new Date(Number(value));
  if (Number.isNaN(date.getTime())) return String(value);
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

/** Seconds as "45秒", "12分钟", "2小时" or "1小时2分钟". */
export function formatDuration(seconds: unknown): string {
  const raw = Number(seconds);
  const s = Number.isFinite(raw) && raw > 0 ? raw : 0;
  if (s < 60) return `${Math.round(s)}秒`;
  // Whole minutes first, so 7,170 s reads "2小时" and never "1小时60分钟".
  const minutes = Math.round(s / 60);
  if (minutes < 60) return `${minutes}分钟`;
  const hours = Math.floor(minutes / 60);
  const rest = minutes % 60;
  return rest ? `${hours}小时${rest}分钟` : `${hours}小时`;
}

const idOf = (value: unknown) => (value === null || value === undefined ? '' : String(value));

// Entries handled per step by the builder's cheap loops (map inserts, merging).
const BATCH = 256;

function* byId(rows: readonly SyncRow[]): Generator<void, Map<string, SyncRow>, void> {
  const map = new Map<string, SyncRow>();
  for (let i = 0; i < rows.length; i += 1) {
    map.set(String(rows[i].id), rows[i]);
    if (i % BATCH === BATCH - 1) yield;
  }
  return map;
}

/**
 * Newest first, equal times in their order, as a stable `sort` would give: sorted runs merged
 * pairwise, a batch per step, because one sort of 20,000 entries takes several milliseconds.
 */
function* newestFirst(entries: SearchEntry[]): Generator<void, SearchEntry[], void> {
  const newer = (a: SearchEntry, b: SearchEntry) => b.updatedAt - a.updatedAt;
  let from = entries;
  for (let i = 0; i < from.length; i += BATCH) {
    const run = from.slice(i, i + BATCH).sort(newer);
    for (let j = 0; j < run.length; j += 1) from[i + j] = run[j];
    yield;
  }
  let to: SearchEntry[] = new Array<SearchEntry>(from.length);
  for (let width = BATCH; width < from.length; width *= 2) {
    let done = 0;
    for (let lo = 0; lo < from.length; lo += 2 * width) {
      const mid = Math.min(lo + width, from.length);
      const hi = Math.min(lo + 2 * width, from.length);
      let a = lo;
      let b = mid;
      for (let k = lo; k < hi; k += 1) {
        // The left run wins ties: that keeps equal times in source order.
        to[k] = b >= hi || (a < mid && from[a].updatedAt >= from[b].updatedAt) ? from[a++] : from[b++];
        done += 1;
        if (done % BATCH === 0) yield;
      }
    }
    [from, to] = [to, from];
  }
  return from;
}

const EVENT_ICON = 'mdi:calendar-check-outline';

/** Every searchable row of the data set, newest first, in one go. */
export function createSearchIndex(data: SyncData): SearchEntry[] {
  const steps = searchIndexSteps(data);
  let step = steps.next();
  while (!step.done) step = steps.next();
  return step.value;
}

/**
 * The same build as `createSearchIndex`, one row (or a few hundred map inserts or merged entries)
 * per `next()`. Data sets are never changed in place, so a build may be spread over many tasks.
 */
export function* searchIndexSteps(data: SyncData): Generator<void, SearchEntry[], void> {
  const lists = yield* byId(rowsOf(data, 'task_lists'));
  const events = yield* byId(rowsOf(data, 'focus_items'));
  const todos = yield* byId(rowsOf(data, 'todos'));
  const groups = yield* byId(rowsOf(data, 'plan_groups'));
  const plans = yield* byId(rowsOf(data, 'plans'));
  const waterGoals = yield* byId(rowsOf(data, 'water_goals'));
  const weightGoals = yield* byId(rowsOf(data, 'weight_goals'));
  const sleepGoals = yield* byId(rowsOf(data, 'sleep_goals'));

  const listOk = (listId: unknown) => {
    const id = idOf(listId);
    if (!id) return true;
    const list = lists.get(id);
    return Boolean(list) && isActiveTaskList(list);
  };
  const listName = (listId: unknown) => textOf(lists.get(idOf(listId))?.name);
  const listIdOf = (listId: unknown) => idOf(listId) || undefined;
  const stamp = (row: SyncRow, fallback?: unknown) =>
    timestampMillis(row.updated_at) || timestampMillis(row.created_at) || timestampMillis(fallback) || 0;
  const liveGroup = (groupId: unknown) => {
    const group = groups.get(idOf(groupId));
    return group && activeStatus(group.status) && listOk(group.task_list_id) ? group : undefined;
  };
  const liveGoal = (map: Map<string, SyncRow>, goalId: unknown) => {
    const goal = map.get(idOf(goalId));
    return goal && activeStatus(goal.status) && listOk(goal.task_list_id) ? goal : undefined;
  };

  const entries: SearchEntry[] = [];
  // One entry: the subtitle parts and own keywords are passed as they are, so that a build over
  // tens of thousands of rows makes no arrays on the way (it ran mostly in the collector).
  const add = (
    prefix: string, row: SyncRow, route: SearchRoute, taskListId: string | undefined, title: string,
    subtitle: string, typeLabel: string, icon: string, own: string, fallbackTime?: unknown,
  ) => {
    entries.push({
      key: `${prefix}-${String(row.id)}`, route, taskListId, title, subtitle, typeLabel, icon,
      keywords: normalize(`${title} ${subtitle} ${typeLabel} ${own}`),
      updatedAt: stamp(row, fallbackTime),
    });
  };

  for (const event of events.values()) {
    yield;
    if (!isActiveEvent(event) || !listOk(event.task_list_id)) continue;
    add('event', event, 'tasks', listIdOf(event.task_list_id), textOf(event.name),
      joinParts([listName(event.task_list_id), event.tags]), '事件', textOf(event.icon) || EVENT_ICON,
      words(event.extra_info, event.dynamic_properties));
  }

  for (const todo of todos.values()) {
    yield;
    if (!activeStatus(todo.status) || isRetiredTodoSeries(todo) || !listOk(todo.task_list_id)) continue;
    if (todo.parent_id) {
      const parent = todos.get(idOf(todo.parent_id));
      if (parent && (isDeletedEntityStatus(parent.status) || isRetiredTodoSeries(parent))) continue;
    }
    add('todo', todo, 'tasks', listIdOf(todo.task_list_id), textOf(todo.name),
      joinParts([listName(todo.task_list_id), textOf(todo.note) || todo.description]), '待办', 'mdi:checkbox-outline',
      words(todo.extra_info, formatDateValue(todo.due_date)));
  }

  for (const plan of plans.values()) {
    yield;
    if (!activeStatus(plan.status)) continue;
    const group = liveGroup(plan.plan_group_id);
    if (!group) continue;
    add('plan', plan, 'tasks', listIdOf(group.task_list_id), textOf(plan.name),
      joinParts([group.name, listName(group.task_list_id), plan.unit]), '计划', 'mdi:bullseye',
      words(plan.extra_info, plan.linked_entity_name, plan.linked_property_name));
  }

  for (const countdown of rowsOf(data, 'countdowns')) {
    yield;
    if (!activeStatus(countdown.status) || !listOk(countdown.task_list_id)) continue;
    add('countdown', countdown, 'tasks', listIdOf(countdown.task_list_id), textOf(countdown.title),
      joinParts([formatDateValue(countdown.target_at), listName(countdown.task_list_id)]), '倒数日',
      'mdi:calendar-clock-outline', words(countdown.repeat_type, countdown.display_unit));
  }

  for (const record of rowsOf(data, 'event_records')) {
    yield;
    if (!activeStatus(record.status)) continue;
    const event = events.get(idOf(record.event_id));
    if (!isRecordVisibleEvent(event)) continue;
    add('event-record', record, 'view', listIdOf(event?.task_list_id), textOf(event?.name) || '事件记录',
      joinParts([formatDateValue(record.start_timestamp), '事件记录']), '事件记录', textOf(event?.icon) || EVENT_ICON,
      words(record.property_values), record.start_timestamp);
  }

  for (const record of rowsOf(data, 'plan_completion_records')) {
    yield;
    if (!activeStatus(record.status)) continue;
    const plan = plans.get(idOf(record.plan_id));
    if (!plan || isDeletedEntityStatus(plan.status)) continue;
    add('plan-record', record, 'view', listIdOf(groups.get(idOf(plan.plan_group_id))?.task_list_id),
      textOf(plan.name) || '计划记录',
      joinParts([record.date, `${textOf(record.completed_amount) || 0}${textOf(plan.unit)}`, record.note]), '计划记录',
      'mdi:bullseye', words(record.record_type, record.target_amount));
  }

  for (const session of rowsOf(data, 'focus_sessions')) {
    yield;
    if (!isActiveFocusSession(session)) continue;
    const event = events.get(idOf(session.focus_item_id));
    const type = textOf(session.entity_type).toLowerCase();
    const todo = type === 'todo' ? todos.get(idOf(session.entity_id)) : undefined;
    const plan = type === 'plan' ? plans.get(idOf(session.entity_id)) : undefined;
    const listId = event?.task_list_id ?? todo?.task_list_id ?? groups.get(idOf(plan?.plan_group_id))?.task_list_id;
    add('focus-record', session, 'view', listIdOf(listId),
      textOf(session.focus_item_name) || textOf(event?.name) || textOf(todo?.name) || textOf(plan?.name) || '专注记录',
      joinParts([formatDateValue(session.start_time), formatDuration(session.duration)]), '专注记录',
      textOf(event?.icon) || 'mdi:timer-outline', words(session.notes, session.reflection, session.mood));
  }

  for (const record of rowsOf(data, 'todo_execution_records')) {
    yield;
    if (!activeStatus(record.status) || textOf(record.execution_status).toLowerCase() === 'cancelled') continue;
    const todo = todos.get(idOf(record.todo_id));
    add('todo-record', record, 'view', listIdOf(todo?.task_list_id), textOf(todo?.name) || '待办记录',
      joinParts([formatDateValue(record.scheduled_at) || formatDateValue(record.completed_at), record.execution_status]),
      '待办记录', 'mdi:checkbox-marked-outline', words(record.sub_todo_snapshot));
  }

  const healthRecords = [
    { collection: 'water_records', goals: waterGoals, field: 'water_goal_id', prefix: 'water-record', fallback: '喝水记录', value: 'amount', unit: 'ml', icon: 'mdi:cup-water' },
    { collection: 'weight_records', goals: weightGoals, field: 'weight_goal_id', prefix: 'weight-record', fallback: '体重记录', value: 'weight', unit: 'kg', icon: 'mdi:scale-bathroom' },
  ] as const;
  for (const h of healthRecords) {
    for (const record of rowsOf(data, h.collection)) {
      yield;
      if (!activeStatus(record.status)) continue;
      const goal = liveGoal(h.goals, record[h.field]);
      if (!goal) continue;
      add(h.prefix, record, 'tasks', listIdOf(goal.task_list_id), textOf(goal.card_title) || h.fallback,
        joinParts([formatDateValue(record.record_time), `${textOf(record[h.value])}${h.unit}`]), h.fallback, h.icon,
        words(record[h.value]), record.record_time);
    }
  }

  for (const goal of sleepGoals.values()) {
    yield;
    if (!liveGoal(sleepGoals, goal.id)) continue;
    add('sleep', goal, 'tasks', listIdOf(goal.task_list_id), textOf(goal.card_title) || '起床睡觉打卡',
      joinParts([listName(goal.task_list_id), '起床睡觉']), '起床睡觉', 'mdi:sleep', '睡觉 起床 睡眠');
  }

  for (const record of rowsOf(data, 'sleep_records')) {
    yield;
    if (!activeStatus(record.status)) continue;
    const goal = liveGoal(sleepGoals, record.sleep_goal_id);
    if (!goal) continue;
    add('sleep-record', record, 'tasks', listIdOf(goal.task_list_id), textOf(goal.card_title) || '起床睡觉打卡',
      joinParts([record.cycle_date, record.record_type === 'WAKE' ? '起床' : '睡觉']), '睡眠记录', 'mdi:sleep',
      words(record.record_type, record.cycle_date), record.record_time);
  }

  return yield* newestFirst(entries);
}

/** The matching entries, best first: 100 equal, 60 begins with, 30 contains; at most 30. */
export function searchIndex(entries: readonly SearchEntry[], query: string): SearchEntry[] {
  const q = normalize(query);
  if (!q) return entries.slice(0, RECENT_LIMIT);
  const scored: { entry: SearchEntry; score: number }[] = [];
  for (const entry of entries) {
    const k = entry.keywords;
    const score = k === q ? 100 : k.startsWith(q) ? 60 : k.includes(q) ? 30 : 0;
    if (score) scored.push({ entry, score });
  }
  scored.sort((a, b) => b.score - a.score || b.entry.updatedAt - a.entry.updatedAt);
  return scored.slice(0, resultLimit).map((s) => s.entry);
}
