// What the today page shows, built from the state in one pass: open todos of today, today's plans
// and event goals, the countdowns of the next 30 days, today's focus and what was done. Pure.
import type { AppState } from '../core/app_state';
import { localDayNumber } from '../core/calendar_days';
import { activeStatus, isActiveFocusSession, taskListType } from '../core/model_status';
import { rowsOf, type SyncData } from '../core/sync_data';
import { pageBridge } from '../core/bridge';
import { dateKey, timestamp } from '../core/time';
import { countdownParts, countdownTargetMs, effectiveTargetAt, countdownRepeatType } from '../events';
import { eventGoalProgress, isCumulativeTargetPlan, isScheduledDay, parseYmd, planDayProgress } from '../plans';
import {
  executionRecordDay, executionStatus, formatTodoDue, isSeriesTodo, isTodoOverdue, normalizeTodoDate, todoOccursOnDate,
  saveSplitRatio, splitRatio, storedSplitRatio, todoStartDay, type SplitPreferenceKey, type Todo, type TodoExecutionRecord,
} from '../todos';

type Row = Record<string, unknown>;

export interface TodayTodoItem {
  todo: Todo;
  listName: string;
  overdue: boolean;
  dueLabel: string;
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

/** Overdue first; then due day (none first), due time ("99:99" when none), sort order. */
export function todoSort(a: Pick<TodayTodoItem, 'todo' | 'overdue'>, b: Pick<TodayTodoItem, 'todo' | 'overdue'>): number {
  if (a.overdue !== b.overdue) return a.overdue ? -1 : 1;
  const dayA = normalizeTodoDate(a.todo.due_date);
  const dayB = normalizeTodoDate(b.todo.due_date);
  if (dayA !== dayB) return dayA < dayB ? -1 : 1;
  const timeA = text(a.todo.due_time) || '99:99';
  const timeB = text(b.todo.due_time) || '99:99';
  if (timeA !== timeB) return timeA < timeB ? -1 : 1;
  return sortOrder(a.todo) - sortOrder(b.todo);
}

function groupBy<T>(rows: readonly T[], keys: (row: T) => string[]): Map<string, T[]> {
  const out = new Map<string, T[]>();
  for (const row of rows) {
    for (const key of keys(row)) {
      if (!key) continue;
      const list = out.get(key);
      if (list) list.push(row);
      else out.set(key, [row]);
    }
  }
  return out;
}

/** Two decimals at most, without trailing zeros. */
const amountText = (n: number) => String(Math.round(n * 100) / 100);

function openLists(data: SyncData): Map<string, Row> {
  return new Map(rowsOf(data, 'task_lists').filter((l) => activeStatus(l.status)).map((l) => [text(l.id), l]));
}

export function createTodayPageModel(state: Pick<AppState, 'data'>, selectedListId: string | null, now: number = Date.now()): TodayPageModel {
  const data = state.data;
  const today = dateKey(now);
  const todayYmd = parseYmd(today)!;
  const todayNumber = localDayNumber(now);
  const lists = openLists(data);
  const inFilter = (listId: unknown) => selectedListId === null || text(listId) === selectedListId;
  const onOpenList = (listId: unknown) => lists.has(text(listId));
  const listName = (listId: unknown, fallback: string) => text(lists.get(text(listId))?.name) || fallback;

  // Todos still to do.
  const todos = rowsOf(data, 'todos') as unknown as Todo[];
  const items: TodayTodoItem[] = [];
  for (const todo of todos) {
    if (todo.parent_id || !activeStatus(todo.status) || todo.is_completed === true) continue;
    if (!onOpenList(todo.task_list_id) || !inFilter(todo.task_list_id)) continue;
    const overdue = isTodoOverdue(todo, today);
    const hasDay = Boolean(todoStartDay(todo));
    const markedToday = !hasDay && !isSeriesTodo(todo) && text(todo.date_type).toUpperCase() === 'TODAY';
    if (!overdue && !todoOccursOnDate(todo, today) && !markedToday) continue;
    items.push({
      todo,
      listName: listName(todo.task_list_id, '待办清单'),
      overdue,
      dueLabel: hasDay ? formatTodoDue(todo, now) : '无日期',
    });
  }
  items.sort(todoSort);

  // Plans due today.
  const groups = new Map(rowsOf(data, 'plan_groups').map((g) => [text(g.id), g]));
  const goals = rowsOf(data, 'goals').filter((g) => activeStatus(g.status));
  const records = rowsOf(data, 'plan_completion_records');
  const plans: (TodayPlanItem & { order: number })[] = [];
  for (const plan of rowsOf(data, 'plans')) {
    if (!activeStatus(plan.status)) continue;
    const group = groups.get(text(plan.plan_group_id));
    if (!group || !activeStatus(group.status) || !onOpenList(group.task_list_id) || !inFilter(group.task_list_id)) continue;
    if (!isScheduledDay(plan, todayYmd, todayYmd)) continue;
    const progress = planDayProgress(plan, todayYmd, records, todayYmd);
    if (isCumulativeTargetPlan(plan) && progress.complete && progress.todayAmount <= 0) continue;
    const listId = text(group.task_list_id) || null;
    const goal = goals.find((g) => text(g.task_list_id) === text(listId));
    plans.push({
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
  plans.sort((a, b) => Number(a.complete) - Number(b.complete) || a.order - b.order);

  // Events whose goal is due today.
  const eventRecords = rowsOf(data, 'event_records').filter((r) => activeStatus(r.status));
  const sessions = rowsOf(data, 'focus_sessions');
  // Each event's own rows, gathered once: the goal engine then reads a few hundred, not all.
  const recordsOf = groupBy(eventRecords, (r) => [text(r.event_id)]);
  const sessionsOf = groupBy(sessions, (s) => [...new Set([text(s.entity_id), text(s.focus_item_id)])]);
  let completedEventCount = 0;
  const events: (TodayEventItem & { order: number })[] = [];
  for (const event of rowsOf(data, 'focus_items')) {
    if (text(event.status || 'normal').toLowerCase() !== 'normal' || !inFilter(event.task_list_id)) continue;
    const listId = text(event.task_list_id) || null;
    if (listId !== null && !(onOpenList(listId) && taskListType(lists.get(listId)) === 'NORMAL')) continue;
    const own = recordsOf.get(text(event.id)) ?? [];
    const progress = eventGoalProgress(event, today, own, sessionsOf.get(text(event.id)) ?? []);
    if (!progress) continue;
    if (progress.complete || progress.todayComplete) {
      completedEventCount += 1;
      continue;
    }
    events.push({
      event,
      listId,
      listName: listId === null ? '未分类' : listName(listId, '普通清单'),
      recordCount: own.filter((r) => dateKey(timestamp(r.start_timestamp)) === today && timestamp(r.start_timestamp) > 0).length,
      recorded: false,
      lastRecordLabel: `${amountText(progress.current)} / ${amountText(progress.target)} ${progress.unit}`.trim(),
      order: sortOrder(event),
    });
  }
  events.sort((a, b) => a.order - b.order);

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
  const focusToday = sessions.filter((s) => isActiveFocusSession(s) && dateKey(timestamp(s.start_time)) === today && timestamp(s.start_time) > 0);
  const focusMinutes = focusToday.reduce((sum, s) => sum + Math.round(Number(s.duration) / 60), 0);

  // Done today.
  const byId = new Map(todos.map((t) => [text(t.id), t]));
  const countable = (todo: Todo | undefined) =>
    Boolean(todo) && activeStatus(todo!.status) && onOpenList(todo!.task_list_id) && inFilter(todo!.task_list_id);
  const withRecord = new Set<string>();
  let recordCount = 0;
  for (const record of rowsOf(data, 'todo_execution_records') as unknown as TodoExecutionRecord[]) {
    if (!activeStatus(record.status) || executionStatus(record) !== 'completed') continue;
    if (!countable(byId.get(text(record.todo_id)))) continue;
    if (executionRecordDay(record) !== today && dateKey(timestamp(record.completed_at)) !== today) continue;
    withRecord.add(text(record.todo_id));
    recordCount += 1;
  }
  const plainCount = todos.filter(
    (t) => !t.parent_id && t.is_completed === true && countable(t) && dateKey(timestamp(t.completed_at)) === today && !withRecord.has(text(t.id)),
  ).length;
  const completedTodoCount = recordCount + plainCount;
  const completedPlanCount = plans.filter((p) => p.complete).length;

  return {
    taskLists: [...lists.values()],
    overdueTodos: items.filter((i) => i.overdue),
    pendingTodos: items.filter((i) => !i.overdue),
    plans: plans.map(({ order: _order, ...item }) => item),
    events: events.map(({ order: _order, ...item }) => item),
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
