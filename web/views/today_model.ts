// What the today page shows, built from the state: open todos of today, today's plans
// and event goals, the countdowns of the next 30 days, today's focus and what was done. Pure.
import type { AppState } from '../core/app_state';
import { localDayNumber, localMidnight } from '../core/calendar_days';
import { activeStatus, isActiveFocusSession, taskListType } from '../core/model_status';
import { rowsOf, type SyncRow } from '../core/sync_data';
import { pageBridge } from '../core/bridge';
import { dateKey, timestamp } from '../core/time';
import { countdownParts, countdownTargetMs, effectiveTargetAt, countdownRepeatType } from '../events';
import { eventGoalProgress, isCumulativeTargetPlan, isScheduledDay, parseYmd, planDayProgress } from '../plans';
import {
  executionRecordDay, executionStatus, isSeriesTodo, isTodoOverdue, normalizeTodoDate, todoOccursOnDate,
  saveSplitRatio, splitRatio, storedSplitRatio, todoDueFormatter, todoStartDay, type SplitPreferenceKey, type Todo, type TodoExecutionRecord,
} from '../todos';

type Row = Record<string, unknown>;

export interface TodayTodoItem {
  todo: Todo;
  listName: string;
  overdue: boolean;
  dueLabel: string;
  /** The first three open sub-todos' names. */
  subNames: string[];
}

export interface TodayPlanItem {
  plan: Row;
  listId: string | null;
  goalName: string;
  groupName: string;
  completed: number;
  target: number;
  unit: string;
  complete: boolean;
}

export interface TodayEventItem {
  event: Row;
  listId: string | null;
  listName: string;
  recordCount: number;
  recorded: false;
  lastRecordLabel: string;
}

export interface TodayCountdownItem {
  countdown: Row;
  listName: string;
  dayText: string;
  dateText: string;
  relationText: string;
  today: boolean;
  accent: string;
}

export interface TodayPageModel {
  taskLists: Row[];
  overdueTodos: TodayTodoItem[];
  pendingTodos: TodayTodoItem[];
  plans: TodayPlanItem[];
  events: TodayEventItem[];
  countdowns: TodayCountdownItem[];
  completedCount: number;
  completedTodoCount: number;
  completedPlanCount: number;
  completedEventCount: number;
  focusMinutes: number;
  focusCount: number;
}

const COUNTDOWN_HORIZON_DAYS = 30;
const COUNTDOWN_ROWS = 3;

const text = (value: unknown) => (value === null || value === undefined ? '' : String(value));
const sortOrder = (row: Row) => Number(row.sort_order ?? 0) || 0;

/** What todos are ordered by, read once per row: a long list is sorted with thousands of comparisons. */
interface TodoSortKey {
  overdue: boolean;
  day: string;
  time: string;
  order: number;
}

const todoSortKey = (item: Pick<TodayTodoItem, 'todo' | 'overdue'>): TodoSortKey => ({
  overdue: item.overdue,
  day: normalizeTodoDate(item.todo.due_date),
  time: text(item.todo.due_time) || '99:99',
  order: sortOrder(item.todo),
});

function compareTodoKeys(a: TodoSortKey, b: TodoSortKey): number {
  if (a.overdue !== b.overdue) return a.overdue ? -1 : 1;
  if (a.day !== b.day) return a.day < b.day ? -1 : 1;
  if (a.time !== b.time) return a.time < b.time ? -1 : 1;
  return a.order - b.order;
}

/** Overdue first; then due day (none first), due time ("99:99" when none), sort order. */
export function todoSort(a: Pick<TodayTodoItem, 'todo' | 'overdue'>, b: Pick<TodayTodoItem, 'todo' | 'overdue'>): number {
  return compareTodoKeys(todoSortKey(a), todoSortKey(b));
}

/** Rows by key; a row with several keys is under each, and "" is no key. */
function groupBy<T>(rows: readonly T[], keys: (row: T) => string | string[]): Map<string, T[]> {
  const out = new Map<string, T[]>();
  const add = (key: string, row: T) => {
    if (!key) return;
    const list = out.get(key);
    if (list) list.push(row);
    else out.set(key, [row]);
  };
  for (const row of rows) {
    // One key is a string: no array per row of a collection of thousands.
    const key = keys(row);
    if (typeof key === 'string') add(key, row);
    else for (const k of key) add(k, row);
  }
  return out;
}

/**
 * One value per collection or row, built on first use. A writer never changes a collection or a
 * row in place (it makes new ones), so an entry holds for as long as its key is alive; a tick
 * leaves every other collection, and every other todo, as it was.
 */
function perObject<K extends object, V>(build: (key: K) => V): (key: K) => V {
  const cache = new WeakMap<K, V>();
  return (key) => {
    let value = cache.get(key);
    if (value === undefined) {
      value = build(key);
      cache.set(key, value);
    }
    return value;
  };
}

/** A value per object that also depends on a few plain inputs (the day, the list filter). */
function perObjectAnd<K extends object, V>(): (key: K, inputs: string, build: () => V) => V {
  const cache = new WeakMap<K, { inputs: string; value: V }>();
  return (key, inputs, build) => {
    const hit = cache.get(key);
    if (hit && hit.inputs === inputs) return hit.value;
    const value = build();
    cache.set(key, { inputs, value });
    return value;
  };
}

const dayOf = (value: unknown) => {
  const at = timestamp(value);
  return at > 0 ? dateKey(at) : '';
};

const openLists = perObject((rows: SyncRow[]) => new Map(rows.filter((l) => activeStatus(l.status)).map((l) => [text(l.id), l as Row])));
const todosById = perObject((rows: SyncRow[]) => new Map(rows.map((t) => [text(t.id), t as unknown as Todo])));
/** The names of each todo's first three open sub-todos, in their order. */
const subNamesByParent = perObject((rows: SyncRow[]) => {
  const children = groupBy(rows.filter((t) => t.parent_id && activeStatus(t.status)), (t) => text(t.parent_id));
  const out = new Map<string, string[]>();
  for (const [parent, subs] of children) {
    out.set(parent, [...subs].sort((a, b) => sortOrder(a) - sortOrder(b)).slice(0, 3).map((t) => text(t.name) || '无标题'));
  }
  return out;
});
/** Completed execution records by the day they count for: their own and the day they were completed. */
const doneExecutionsByDay = perObject((rows: SyncRow[]) =>
  groupBy(rows as unknown as TodoExecutionRecord[], (r) => {
    if (!activeStatus(r.status) || executionStatus(r) !== 'completed') return [];
    const own = executionRecordDay(r);
    const done = dayOf(r.completed_at);
    return own === done ? own : [own, done];
  }),
);
const activeRecordsByEvent = perObject((rows: SyncRow[]) => groupBy(rows.filter((r) => activeStatus(r.status)), (r) => text(r.event_id)));
const sessionsByOwner = perObject((rows: SyncRow[]) =>
  groupBy(rows, (s) => {
    const [entity, item] = [text(s.entity_id), text(s.focus_item_id)];
    return entity === item ? entity : [entity, item];
  }),
);
const sessionsOfDay = perObjectAnd<SyncRow[], SyncRow[]>();
const planRecordsByPlan = perObject((rows: SyncRow[]) => groupBy(rows, (r) => text(r.plan_id)));

/** What an open todo row means for a day, kept per row: a tick re-reads only the row it changed. */
interface TodoDay {
  shown: boolean;
  overdue: boolean;
  dueLabel: string;
  sortKey: TodoSortKey | null;
}
const todoDays = perObjectAnd<Todo, TodoDay>();
function todoDay(todo: Todo, today: string, dueText: () => (todo: Todo) => string): TodoDay {
  return todoDays(todo, today, () => {
    const overdue = isTodoOverdue(todo, today);
    const hasDay = Boolean(todoStartDay(todo));
    const markedToday = !hasDay && !isSeriesTodo(todo) && text(todo.date_type).toUpperCase() === 'TODAY';
    const shown = overdue || todoOccursOnDate(todo, today) || markedToday;
    return {
      shown,
      overdue,
      // Labels and sort keys only for the rows listed: most rows of a large data set are not.
      dueLabel: !shown ? '' : hasDay ? dueText()(todo) : '无日期',
      sortKey: shown ? todoSortKey({ todo, overdue }) : null,
    };
  });
}

/** An event's goal for a day, kept while the event, its own rows and the day stay the same. */
type KeptProgress = { today: string; records: readonly Row[]; sessions: readonly Row[]; progress: ReturnType<typeof eventGoalProgress> };
const eventProgress = new WeakMap<Row, KeptProgress>();
function eventDayProgress(event: Row, today: string, records: readonly Row[], sessions: readonly Row[]) {
  const kept = eventProgress.get(event);
  if (kept && kept.today === today && kept.records === records && kept.sessions === sessions) return kept.progress;
  const progress = eventGoalProgress(event, today, records, sessions);
  eventProgress.set(event, { today, records, sessions, progress });
  return progress;
}
const NO_ROWS: readonly Row[] = [];

type Section<T> = { inputs: string; sources: readonly unknown[]; value: T };
/** The last value of a section, kept while its collections (by identity) and inputs stay the same. */
function sectionCache<T>() {
  let last: Section<T> | null = null;
  return (sources: readonly unknown[], inputs: string, build: () => T): T => {
    if (last && last.inputs === inputs && last.sources.length === sources.length && last.sources.every((s, i) => s === sources[i])) return last.value;
    const value = build();
    last = { inputs, sources, value };
    return value;
  };
}
const todoSection = sectionCache<{ items: TodayTodoItem[]; completedTodoCount: number }>();
const planSection = sectionCache<TodayPlanItem[]>();
const eventSection = sectionCache<{ events: TodayEventItem[]; completedEventCount: number }>();

/** Two decimals at most, without trailing zeros. */
const amountText = (n: number) => String(Math.round(n * 100) / 100);

export function createTodayPageModel(state: Pick<AppState, 'data'>, selectedListId: string | null, now: number = Date.now()): TodayPageModel {
  const data = state.data;
  const today = dateKey(now);
  const todayYmd = parseYmd(today)!;
  const todayNumber = localDayNumber(now);
  const listRows = rowsOf(data, 'task_lists');
  const lists = openLists(listRows);
  const inFilter = (listId: unknown) => selectedListId === null || text(listId) === selectedListId;
  const onOpenList = (listId: unknown) => lists.has(text(listId));
  const listName = (listId: unknown, fallback: string) => text(lists.get(text(listId))?.name) || fallback;
  const inputs = `${today}\u0000${selectedListId ?? ''}`;
  // Today as a span of local time: comparing numbers, not day keys, over thousands of rows.
  const [dayStartsAt, dayEndsAt] = [localMidnight(todayNumber), localMidnight(todayNumber + 1)];
  const inToday = (value: unknown) => {
    const at = timestamp(value);
    return at > 0 && at >= dayStartsAt && at < dayEndsAt;
  };

  // Todos still to do, and those done today.
  const todoRows = rowsOf(data, 'todos');
  const executionRows = rowsOf(data, 'todo_execution_records');
  const todoPart = todoSection([todoRows, executionRows, listRows], inputs, () => {
    const todos = todoRows as unknown as Todo[];
    const subs = subNamesByParent(todoRows);
    const countable = (todo: Todo | undefined) =>
      Boolean(todo) && activeStatus(todo!.status) && onOpenList(todo!.task_list_id) && inFilter(todo!.task_list_id);
    // Made on first use: a tick finds every other row's label kept.
    let formatter: ((todo: Todo) => string) | null = null;
    const dueText = () => (formatter ??= todoDueFormatter(now));
    const shown: { item: TodayTodoItem; key: TodoSortKey }[] = [];
    const donePlain: Todo[] = [];
    for (const todo of todos) {
      if (todo.parent_id || !countable(todo)) continue;
      // A completed todo is never listed, only counted on the day it was done: that test is
      // cheaper than a cache, and most rows of a long history are such.
      if (todo.is_completed === true) {
        if (inToday(todo.completed_at)) donePlain.push(todo);
        continue;
      }
      const day = todoDay(todo, today, dueText);
      if (!day.shown) continue;
      const item = {
        todo,
        listName: listName(todo.task_list_id, '待办清单'),
        overdue: day.overdue,
        dueLabel: day.dueLabel,
        subNames: subs.get(text(todo.id)) ?? [],
      };
      shown.push({ item, key: day.sortKey! });
    }
    const items = shown.sort((a, b) => compareTodoKeys(a.key, b.key)).map((s) => s.item);
    const byId = todosById(todoRows);
    const withRecord = new Set<string>();
    let recordCount = 0;
    for (const record of (doneExecutionsByDay(executionRows).get(today) ?? []) as TodoExecutionRecord[]) {
      if (!countable(byId.get(text(record.todo_id)))) continue;
      withRecord.add(text(record.todo_id));
      recordCount += 1;
    }
    const plainCount = donePlain.filter((t) => !withRecord.has(text(t.id))).length;
    return { items, completedTodoCount: recordCount + plainCount };
  });

  // Plans due today.
  const planRows = rowsOf(data, 'plans');
  const groupRows = rowsOf(data, 'plan_groups');
  const goalRows = rowsOf(data, 'goals');
  const planRecordRows = rowsOf(data, 'plan_completion_records');
  const plans = planSection([planRows, groupRows, goalRows, planRecordRows, listRows], inputs, () => {
    const groups = new Map(groupRows.map((g) => [text(g.id), g]));
    const goals = goalRows.filter((g) => activeStatus(g.status));
    const recordsOf = planRecordsByPlan(planRecordRows);
    const out: (TodayPlanItem & { order: number })[] = [];
    for (const plan of planRows) {
      if (!activeStatus(plan.status)) continue;
      const group = groups.get(text(plan.plan_group_id));
      if (!group || !activeStatus(group.status) || !onOpenList(group.task_list_id) || !inFilter(group.task_list_id)) continue;
      if (!isScheduledDay(plan, todayYmd, todayYmd)) continue;
      const progress = planDayProgress(plan, todayYmd, recordsOf.get(text(plan.id)) ?? [], todayYmd);
      if (isCumulativeTargetPlan(plan) && progress.complete && progress.todayAmount <= 0) continue;
      const listId = text(group.task_list_id) || null;
      const goal = goals.find((g) => text(g.task_list_id) === text(listId));
      out.push({
        plan,
        listId,
        goalName: text(goal?.title) || listName(listId, '目标'),
        groupName: text(group.name),
        completed: progress.completed,
        target: progress.target,
        unit: plan.has_target_amount === true ? text(plan.unit) : '次',
        complete: progress.complete,
        order: sortOrder(plan),
      });
    }
    out.sort((a, b) => Number(a.complete) - Number(b.complete) || a.order - b.order);
    return out.map(({ order: _order, ...item }) => item);
  });

  // Events whose goal is due today.
  const eventRows = rowsOf(data, 'focus_items');
  const recordRows = rowsOf(data, 'event_records');
  const sessionRows = rowsOf(data, 'focus_sessions');
  const eventPart = eventSection([eventRows, recordRows, sessionRows, listRows], inputs, () => {
    const recordsOf = activeRecordsByEvent(recordRows);
    const sessionsOf = sessionsByOwner(sessionRows);
    let completedEventCount = 0;
    const events: (TodayEventItem & { order: number })[] = [];
    for (const event of eventRows) {
      if (text(event.status || 'normal').toLowerCase() !== 'normal' || !inFilter(event.task_list_id)) continue;
      const listId = text(event.task_list_id) || null;
      if (listId !== null && !(onOpenList(listId) && taskListType(lists.get(listId)) === 'NORMAL')) continue;
      const id = text(event.id);
      const own = recordsOf.get(id) ?? NO_ROWS;
      const ownSessions = sessionsOf.get(id) ?? NO_ROWS;
      const progress = eventDayProgress(event, today, own, ownSessions);
      if (!progress) continue;
      if (progress.complete || progress.todayComplete) {
        completedEventCount += 1;
        continue;
      }
      events.push({
        event,
        listId,
        listName: listId === null ? '未分类' : listName(listId, '普通清单'),
        recordCount: own.filter((r) => inToday(r.start_timestamp)).length,
        recorded: false,
        lastRecordLabel: `${amountText(progress.current)} / ${amountText(progress.target)} ${progress.unit}`.trim(),
        order: sortOrder(event),
      });
    }
    events.sort((a, b) => a.order - b.order);
    return { events: events.map(({ order: _order, ...item }) => item), completedEventCount };
  });

  // Countdowns of the next 30 days, counted in calendar days so a clock change moves none.
  const countdowns: (TodayCountdownItem & { at: number })[] = [];
  for (const countdown of rowsOf(data, 'countdowns')) {
    if (!activeStatus(countdown.status) || !onOpenList(countdown.task_list_id) || !inFilter(countdown.task_list_id)) continue;
    const effective = effectiveTargetAt(countdown, now);
    if (!Number.isFinite(effective)) continue;
    const stored = countdownTargetMs(countdown);
    // A daily countdown falls on every day, today's included once its time has passed.
    const isToday = dateKey(effective) === today || dateKey(stored) === today || countdownRepeatType(countdown) === 'daily';
    const days = Math.max(0, localDayNumber(effective) - todayNumber);
    if (!isToday && countdownRepeatType(countdown) === 'none' && localDayNumber(effective) < todayNumber) continue;
    if (!isToday && days > COUNTDOWN_HORIZON_DAYS) continue;
    const parts = countdownParts(countdown, now);
    const at = new Date(isToday ? now : effective);
    countdowns.push({
      countdown,
      listName: listName(countdown.task_list_id, '普通清单'),
      dayText: isToday ? '今天' : `${days}天`,
      dateText: `${at.getMonth() + 1}月${at.getDate()}日`,
      relationText: isToday ? '就是今天' : `${parts.direction}${parts.big}${parts.small || '天'}`,
      today: isToday,
      accent: parts.accent,
      at: effective,
    });
  }
  countdowns.sort((a, b) => Number(b.today) - Number(a.today) || a.at - b.at);

  // Today's focus.
  const focusToday = sessionsOfDay(sessionRows, today, () => sessionRows.filter((s) => isActiveFocusSession(s) && inToday(s.start_time)));
  const focusMinutes = focusToday.reduce((sum, s) => sum + Math.round(Number(s.duration) / 60), 0);

  const { items, completedTodoCount } = todoPart;
  const completedPlanCount = plans.filter((p) => p.complete).length;
  const { events, completedEventCount } = eventPart;

  return {
    taskLists: [...lists.values()],
    overdueTodos: items.filter((i) => i.overdue),
    pendingTodos: items.filter((i) => !i.overdue),
    plans,
    events,
    countdowns: countdowns.slice(0, COUNTDOWN_ROWS).map(({ at: _at, ...item }) => item),
    completedCount: completedTodoCount + completedPlanCount + completedEventCount,
    completedTodoCount,
    completedPlanCount,
    completedEventCount,
    focusMinutes,
    focusCount: focusToday.length,
  };
}

/** The overview ring's share and heading, from the model's counts. */
export function todayOverview(model: TodayPageModel): { open: number; done: number; percent: number; heading: string } {
  const open = model.overdueTodos.length + model.pendingTodos.length + model.plans.filter((p) => !p.complete).length + model.events.length;
  const done = model.completedCount;
  const percent = open + done === 0 ? 100 : Math.round((done / (open + done)) * 100);
  return { open, done, percent, heading: open > 0 ? `还有 ${open} 项需要处理` : '今天的安排都完成了' };
}

// Column widths of the wide layout.
export const MIN_TODO_COLUMN = 280;
export const MIN_PLAN_COLUMN = 270;
export const MIN_SIDE_COLUMN = 250;
export const COLUMN_RESIZER = 4;
export const WIDE_LAYOUT_QUERY = '(min-width: 981px)';

/** A stored width fraction: a number strictly between 0 and 1, else none. */
export const readColumnRatio = storedSplitRatio;
/** A released width as a fraction of its container, three decimals, kept inside (0, 1). */
export const columnRatio = splitRatio;

export type TodayRatioKey = Extract<SplitPreferenceKey, 'todayTodoRatio' | 'todaySideRatio'>;

/** Stores a column's fraction and drops the pixel width older versions kept. */
export function saveColumnRatio(key: TodayRatioKey, fraction: number, storage: Storage | null = pageBridge().storage): void {
  saveSplitRatio(key, fraction, storage);
}

export function clampWidth(width: number, min: number, room: number): number {
  return Math.min(Math.max(min, room), Math.max(min, width));
}
