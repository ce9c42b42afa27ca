// The model the tasks page is drawn from: the lists by kind for the sidebar, and what the
// selected list holds (todos with their filters, a goal with its plans, or the cards of a
// normal list). Cards of kinds built elsewhere are read here by their row shape only.
import type { AppState } from '../core/app_state';
import { log } from '../core/log';
import {
  activeStatus, activeTodoGroups, eventRecordsForEvent, eventsForList, isActiveTaskList, isRetiredTodoSeries, isVisibleTodo,
  listSort, sessionsForEvent, taskListType, todosForList,
} from '../core/model_status';
import { rowsOf, type SyncData, type SyncRow } from '../core/sync_data';
import { timestamp } from '../core/time';
import { countdownsForList } from '../events';
import { todoExecutionHistory } from './todo_execution';
import type { Todo, TodoExecutionRecord } from './todo_model';
import type { TaskListType } from './task_lists';

type Row = SyncRow;

export const WEEK_MS = 7 * 86_400_000;

export interface EventActionPresentation {
  icon: string;
  className: string;
  title: string;
}

export interface SidebarItem {
  list: Row;
  count: number;
  selected: boolean;
  type: TaskListType;
}

export interface TodoFilterItem {
  id: string;
  label: string;
}

export interface EventCardItem {
  event: Row;
  records: Row[];
  sessions: Row[];
  action: EventActionPresentation;
  /** Fill of the card's circular action button, percent. */
  actionValue: number;
}

export interface PlanLinkTargets {
  events: Row[];
  todos: Row[];
}

/** The events and todos a plan may link to: live events on no list or on an active list; active todos of active lists, top-level or under one of those. */
export function planLinkTargets(lists: readonly Row[], events: readonly Row[], todos: readonly Row[]): PlanLinkTargets {
  const activeLists = new Set(lists.filter(isActiveTaskList).map((l) => String(l.id)));
  const onActive = (row: Row) => activeLists.has(String(row.task_list_id ?? ''));
  const liveEvents = events.filter((e) => String(e.status ?? 'normal').toLowerCase() === 'normal' && (!e.task_list_id || onActive(e)));
  const activeTodos = todos.filter((t) => String(t.status ?? 'active').toLowerCase() === 'active' && onActive(t));
  const topLevel = new Set(activeTodos.filter((t) => !t.parent_id).map((t) => String(t.id)));
  return { events: listSort(liveEvents), todos: listSort(activeTodos.filter((t) => !t.parent_id || topLevel.has(String(t.parent_id)))) };
}

export interface TasksPageModel {
  lists: Row[];
  selectedList: Row | null;
  sidebar: { normal: SidebarItem[]; todo: SidebarItem[]; goal: SidebarItem[] };
  goal: { goal: Row | null; planGroups: Row[]; plans: Row[]; completionRecords: Row[] } | null;
  todo: { todos: Row[]; groups: Row[]; filters: TodoFilterItem[] } | null;
  normal: {
    eventCards: EventCardItem[];
    countdowns: Row[];
    waterGoal: { goal: Row; records: Row[] } | null;
    weightGoal: { goal: Row; records: Row[] } | null;
    sleepGoal: { goal: Row; records: Row[] } | null;
    weekRecordCount: number;
  } | null;
  focusSessions: Row[];
  focusItems: Row[];
  planLinkTargets: PlanLinkTargets;
}

const onList = (row: Row, list: Row) => String(row.task_list_id) === String(list.id);
const isActive = (row: Row) => activeStatus(row.status);

function kindOf(list: Row): TaskListType {
  const t = taskListType(list);
  return t === 'TODO' || t === 'GOAL' ? t : 'NORMAL';
}

/** The list's active countdowns, the soonest occurrence first (a repeating one by its next one). */
function activeCountdowns(data: SyncData, list: Row, now: number = Date.now()): Row[] {
  return countdownsForList(rowsOf(data, 'countdowns'), String(list.id), now);
}

export function createSidebarItem(data: SyncData, list: Row, selectedId: string | null): SidebarItem {
  const type = kindOf(list);
  let count: number;
  // The open todos, the number the list's own header gives.
  if (type === 'TODO') count = todosForList(list, rowsOf(data, 'todos')).filter((t) => t.is_completed !== true).length;
  else if (type === 'GOAL') count = rowsOf(data, 'plan_groups').filter((g) => onList(g, list) && isActive(g)).length;
  else count = eventsForList(list, rowsOf(data, 'task_items'), rowsOf(data, 'focus_items')).length + activeCountdowns(data, list).length;
  return { list, count, selected: selectedId !== null && String(list.id) === String(selectedId), type };
}

export function createTodoFilters(groups: readonly Row[]): TodoFilterItem[] {
  return [
    { id: 'all', label: '全部' },
    { id: 'today', label: '今天' },
    { id: 'unscheduled', label: '未排期' },
    { id: 'overdue', label: '已逾期' },
    ...groups.map((g) => ({ id: String(g.id), label: String(g.name ?? '') })),
  ];
}

export function createEventCardItem(
  state: Pick<AppState, 'data'>,
  event: Row,
  presentation: (event: Row) => EventActionPresentation,
): EventCardItem {
  let records = eventRecordsForEvent(event.id, rowsOf(state.data, 'event_records'));
  const sessions = sessionsForEvent(event.id, rowsOf(state.data, 'focus_sessions'));
  if (records.length === 0 && sessions.length > 0) {
    const start = sessions[0].start_time;
    // Only for the card's day strip and last time: no event_id, so no pane reads it as a record.
    records = [{ id: 'session-fallback', start_timestamp: start, end_timestamp: start, status: 'active' } as Row];
  }
  const actionValue = records.length > 0 ? Math.min(92, 34 + (records.length % 7) * 8) : 18;
  return { event, records, sessions, action: presentation(event), actionValue };
}

function healthCard(data: SyncData, list: Row, goals: 'water_goals' | 'weight_goals' | 'sleep_goals', records: 'water_records' | 'weight_records' | 'sleep_records', field: string) {
  const goal = rowsOf(data, goals).find((g) => onList(g, list) && isActive(g));
  if (!goal) return null;
  return { goal, records: rowsOf(data, records).filter((r) => String(r[field]) === String(goal.id) && isActive(r)) };
}

let lastSleepLine = '';

export function createTasksPageModel(state: AppState, presentation: (event: Row) => EventActionPresentation, now: number = Date.now()): TasksPageModel {
  const data = state.data;
  const lists = listSort(rowsOf(data, 'task_lists').filter(isActiveTaskList));
  const selectedList = lists.find((l) => String(l.id) === String(state.ui.selectedTaskListId)) ?? lists[0] ?? null;
  const selectedId = selectedList ? String(selectedList.id) : null;
  const items = lists.map((l) => createSidebarItem(data, l, selectedId));
  const sidebar = {
    normal: items.filter((i) => i.type === 'NORMAL'),
    todo: items.filter((i) => i.type === 'TODO'),
    goal: items.filter((i) => i.type === 'GOAL'),
  };
  const model: TasksPageModel = {
    lists,
    selectedList,
    sidebar,
    goal: null,
    todo: null,
    normal: null,
    focusSessions: rowsOf(data, 'focus_sessions'),
    focusItems: rowsOf(data, 'focus_items'),
    planLinkTargets: planLinkTargets(rowsOf(data, 'task_lists'), rowsOf(data, 'focus_items'), rowsOf(data, 'todos')),
  };
  if (!selectedList) return model;
  const kind = kindOf(selectedList);
  if (kind === 'GOAL') {
    const planGroups = rowsOf(data, 'plan_groups')
      .filter((g) => onList(g, selectedList) && isActive(g))
      .sort((a, b) => (Number(a.sort_order) || 0) - (Number(b.sort_order) || 0));
    const groupIds = new Set(planGroups.map((g) => String(g.id)));
    model.goal = {
      goal: rowsOf(data, 'goals').find((g) => onList(g, selectedList) && String(g.status ?? 'active').toLowerCase() === 'active') ?? null,
      planGroups,
      plans: rowsOf(data, 'plans').filter((p) => groupIds.has(String(p.plan_group_id)) && ['active', 'completed'].includes(String(p.status ?? 'active').toLowerCase())),
      completionRecords: rowsOf(data, 'plan_completion_records'),
    };
  } else if (kind === 'TODO') {
    const todos = rowsOf(data, 'todos') as Todo[];
    const own = todos.filter((t) => onList(t, selectedList));
    const visible = own.filter((t) => isVisibleTodo(t) && !isRetiredTodoSeries(t));
    const history = todoExecutionHistory(own, rowsOf(data, 'todo_execution_records') as TodoExecutionRecord[]);
    const groups = activeTodoGroups(rowsOf(data, 'todo_groups'), selectedList.id);
    model.todo = { todos: [...visible, ...history] as Row[], groups, filters: createTodoFilters(groups) };
  } else {
    const events = eventsForList(selectedList, rowsOf(data, 'task_items'), rowsOf(data, 'focus_items'));
    const eventIds = new Set(events.map((e) => String(e.id)));
    const sleepGoal = healthCard(data, selectedList, 'sleep_goals', 'sleep_records', 'sleep_goal_id');
    model.normal = {
      eventCards: events.map((e) => createEventCardItem(state, e, presentation)),
      countdowns: activeCountdowns(data, selectedList, now),
      waterGoal: healthCard(data, selectedList, 'water_goals', 'water_records', 'water_goal_id'),
      weightGoal: healthCard(data, selectedList, 'weight_goals', 'weight_records', 'weight_goal_id'),
      sleepGoal,
      weekRecordCount: rowsOf(data, 'event_records').filter(
        (r) => eventIds.has(String(r.event_id)) && isActive(r) && timestamp(r.start_timestamp) >= now - WEEK_MS,
      ).length,
    };
    const line = JSON.stringify({ list: selectedId, hasSleepCard: Boolean(sleepGoal), records: sleepGoal?.records.length ?? 0 });
    if (line !== lastSleepLine) {
      lastSleepLine = line;
      log('INFO', '[起床睡觉]', '清单起床睡觉卡片', { hasSleepCard: Boolean(sleepGoal), records: sleepGoal?.records.length ?? 0 });
    }
  }
  return model;
}
