// What the focus page can aim a run at (events, todos, plans) and the timer plan each target
// keeps in its `extra_info` under `focusPreference`. Pure functions over the synced rows.
import { activeStatus, isActiveEvent, isActiveTaskList, isTopLevelTodo, listSort } from '../core/model_status';
import type { SyncData, SyncRow } from '../core/sync_data';
import type { FocusTimerPlan } from './timer_engine';
import type { FocusTargetType, SelectedFocusTarget } from './selected_target';

export type FocusPlan = FocusTimerPlan;
type Row = Record<string, unknown>;

export interface FocusTarget {
  entityType: FocusTargetType;
  entityId: string;
  key: string;
  name: string;
  task_list_id: string | null;
  preference: Row;
  icon: string | null;
  color: string | null;
}

export const TODO_TARGET_ICON = 'mdi:checkbox-marked-outline';
export const PLAN_TARGET_ICON = 'mdi:target';

export function focusTargetKey(entityType: FocusTargetType, entityId: string): string {
  return `${entityType}:${entityId}`;
}

const text = (value: unknown) => (value === undefined || value === null ? '' : String(value));

/** Empty, unknown or active: a list that lets its items be focused on. */
function listAllows(listId: unknown, lists: ReadonlyMap<string, Row>): boolean {
  const id = text(listId);
  if (!id) return true;
  const list = lists.get(id);
  return !list || isActiveTaskList(list);
}

export function buildFocusTargets(
  events: readonly Row[],
  todos: readonly Row[],
  plans: readonly Row[],
  planGroups: readonly Row[],
  taskLists: readonly Row[],
): FocusTarget[] {
  const lists = new Map(taskLists.map((l) => [text(l.id), l]));
  const groups = new Map(planGroups.map((g) => [text(g.id), g]));
  const out: FocusTarget[] = [];
  const add = (entityType: FocusTargetType, row: Row, listId: unknown, icon: string | null, color: string | null) => {
    const entityId = text(row.id);
    out.push({
      entityType,
      entityId,
      key: focusTargetKey(entityType, entityId),
      name: text(row.name ?? row.title),
      task_list_id: text(listId) || null,
      preference: row,
      icon,
      color,
    });
  };
  for (const event of listSort(events as Row[])) {
    if (!isActiveEvent(event) || event.enable_focus === false || !listAllows(event.task_list_id, lists)) continue;
    add('event_item', event, event.task_list_id, text(event.icon) || null, text(event.color) || null);
  }
  for (const todo of listSort(todos as Row[])) {
    if (!isTopLevelTodo(todo) || todo.is_completed === true || !listAllows(todo.task_list_id, lists)) continue;
    add('todo', todo, todo.task_list_id, TODO_TARGET_ICON, null);
  }
  for (const plan of listSort(plans as Row[])) {
    if (!activeStatus(plan.status) || text(plan.record_type).startsWith('LINKED_')) continue;
    const group = groups.get(text(plan.plan_group_id));
    if (!group || !activeStatus(group.status) || !listAllows(group.task_list_id, lists)) continue;
    add('plan', plan, group.task_list_id, PLAN_TARGET_ICON, null);
  }
  return out;
}

export function isAvailableFocusTarget(target: Pick<FocusTarget, 'key'> | null | undefined, targets: readonly FocusTarget[]): boolean {
  return Boolean(target) && targets.some((t) => t.key === target!.key);
}

/** An unreadable or non-object `extra_info` counts as {}. */
export function readExtraInfo(row: Row | null | undefined): Row {
  const raw = row?.extra_info;
  let value: unknown = raw;
  if (typeof raw === 'string') {
    try {
      value = JSON.parse(raw);
    } catch {
      return {};
    }
  }
  return value && typeof value === 'object' && !Array.isArray(value) ? { ...(value as Row) } : {};
}

const TIMER_MODE_WORDS = ['timer', '正计时', '计时器'];
const present = (value: unknown) => value !== undefined && value !== null && value !== '';

function roundsOf(value: unknown): number {
  const match = /^(\d+)次?$/.exec(text(value).trim());
  return match ? Number(match[1]) : 0;
}

export function readEventFocusPlan(row: Row | null | undefined, autoNext: boolean): FocusPlan {
  const pref = readExtraInfo(row).focusPreference;
  const p = pref && typeof pref === 'object' && !Array.isArray(pref) ? (pref as Row) : {};
  const modeSource = present(p.timerMode) ? p.timerMode : present(row?.focus_item_mode) ? row!.focus_item_mode : row?.mode;
  const timer = TIMER_MODE_WORDS.includes(text(modeSource));
  const focusSource = present(p.focusDuration)
    ? p.focusDuration
    : timer
      ? 0
      : present(row?.target_duration)
        ? row!.target_duration
        : 25;
  const restSource = present(p.restDuration) ? p.restDuration : present(row?.rest_duration) ? row!.rest_duration : 5;
  const roundsSource = present(p.repeatType) ? p.repeatType : present(row?.repeatType) ? row!.repeatType : '无限';
  const focus = Math.round(Number(focusSource));
  const rest = Math.round(Number(restSource));
  if (timer) {
    return {
      mode: 'timer',
      focusMinutes: Number.isFinite(focus) ? Math.min(240, Math.max(0, focus)) : 0,
      restMinutes: 0,
      pomodoroCount: roundsOf(roundsSource),
      autoNext,
    };
  }
  return {
    mode: 'pomodoro',
    focusMinutes: Math.min(120, Number.isFinite(focus) && focus >= 5 ? focus : 25),
    restMinutes: Math.min(60, Number.isFinite(rest) && rest > 0 ? rest : 5),
    pomodoroCount: roundsOf(roundsSource),
    autoNext,
  };
}

/** The row with the plan written into `focusPreference`; other keys are kept. */
export function writeEventFocusPlan<T extends Row>(row: T, plan: FocusPlan): T {
  const extra = readExtraInfo(row);
  const old = extra.focusPreference;
  const kept = old && typeof old === 'object' && !Array.isArray(old) ? (old as Row) : {};
  extra.focusPreference = {
    ...kept,
    timerMode: plan.mode,
    focusDuration: plan.focusMinutes,
    restDuration: plan.restMinutes,
    repeatType: plan.pomodoroCount > 0 ? `${plan.pomodoroCount}次` : '无限',
  };
  return { ...row, extra_info: JSON.stringify(extra) };
}

const TARGET_COLLECTION = { event_item: 'focus_items', todo: 'todos', plan: 'plans' } as const;

export function updateFocusTargetPreference(data: SyncData, target: SelectedFocusTarget, plan: FocusPlan, now: number): SyncData {
  const key = TARGET_COLLECTION[target.entityType];
  const rows = (data[key] as SyncRow[] | undefined) ?? [];
  const index = rows.findIndex((r) => text(r.id) === target.entityId);
  if (index < 0) return data;
  const row = rows[index];
  const current = readEventFocusPlan(row, plan.autoNext);
  if (
    current.mode === plan.mode &&
    current.focusMinutes === plan.focusMinutes &&
    current.restMinutes === plan.restMinutes &&
    current.pomodoroCount === plan.pomodoroCount
  ) {
    return data;
  }
  const next = rows.slice();
  next[index] = { ...writeEventFocusPlan(row, plan), updated_at: now };
  return { ...data, [key]: next };
}

/** The header's mode switch: a count-up has no rest; a pomodoro keeps sensible minimums. */
export function switchPlanMode(plan: FocusPlan, mode: FocusPlan['mode']): FocusPlan {
  if (mode === 'timer') return { ...plan, mode, focusMinutes: 0, restMinutes: 0 };
  return { ...plan, mode, focusMinutes: Math.min(120, Math.max(5, plan.focusMinutes)), restMinutes: Math.max(5, plan.restMinutes) };
}

/** The text of a target's card in the picker. */
export function focusPlanText(plan: FocusPlan): string {
  if (plan.mode === 'timer') return plan.focusMinutes > 0 ? `正计时 · ${plan.focusMinutes} 分钟` : '正计时 · 持续计时';
  return `番茄钟 · ${plan.focusMinutes} 分钟`;
}

/** "45 分钟", "2 小时", "1 小时 5 分钟". */
export function focusTotalText(minutes: number): string {
  if (minutes < 60) return `${minutes} 分钟`;
  const hours = Math.floor(minutes / 60);
  const rest = minutes % 60;
  return rest ? `${hours} 小时 ${rest} 分钟` : `${hours} 小时`;
}

export interface FocusQuery {
  eventId?: string | null;
  todoId?: string | null;
  planId?: string | null;
}

/** What the URL selects while the timer is idle: a todo before a plan before an event. */
export function targetFromQuery(query: FocusQuery, targets: readonly FocusTarget[]): SelectedFocusTarget | null {
  const has = (type: FocusTargetType, id: string | null | undefined) =>
    Boolean(id) && targets.some((t) => t.key === focusTargetKey(type, id!));
  if (has('todo', query.todoId)) return { entityType: 'todo', entityId: query.todoId! };
  if (has('plan', query.planId)) return { entityType: 'plan', entityId: query.planId! };
  if (has('event_item', query.eventId)) return { entityType: 'event_item', entityId: query.eventId! };
  return null;
}

/**
 * The target the page shows: the selected todo or plan when available (or while a session runs,
 * even when it no longer is), else the selected event, else the first event, else none.
 */
export function shownFocusTarget(
  selected: SelectedFocusTarget | null,
  selectedEventId: string | null,
  targets: readonly FocusTarget[],
  sessionActive: boolean,
  lookup: (target: SelectedFocusTarget) => FocusTarget | null = () => null,
): FocusTarget | null {
  if (selected && selected.entityType !== 'event_item') {
    const key = focusTargetKey(selected.entityType, selected.entityId);
    const found = targets.find((t) => t.key === key);
    if (found) return found;
    if (sessionActive) {
      const kept = lookup(selected);
      if (kept) return kept;
    }
  }
  const events = targets.filter((t) => t.entityType === 'event_item');
  return events.find((t) => t.entityId === selectedEventId) ?? events[0] ?? null;
}

/** A target built from a row outside the available ones (a todo completed during its run). */
export function targetOfRow(entityType: FocusTargetType, row: Row): FocusTarget {
  const entityId = text(row.id);
  return {
    entityType,
    entityId,
    key: focusTargetKey(entityType, entityId),
    name: text(row.name ?? row.title),
    task_list_id: text(row.task_list_id) || null,
    preference: row,
    icon: entityType === 'todo' ? TODO_TARGET_ICON : entityType === 'plan' ? PLAN_TARGET_ICON : text(row.icon) || null,
    color: entityType === 'event_item' ? text(row.color) || null : null,
  };
}

/** Per target key, the minutes of its counted sessions (rounded per session). */
export function focusMinutesByTarget(sessions: readonly Row[]): Map<string, number> {
  const out = new Map<string, number>();
  for (const s of sessions) {
    const status = String(s.status ?? 'normal').toLowerCase();
    const duration = Number(s.duration);
    if ((status !== 'normal' && status !== 'active') || !Number.isFinite(duration) || duration < 60) continue;
    const type = s.entity_type === 'todo' || s.entity_type === 'plan' ? s.entity_type : 'event_item';
    const id = text(type === 'event_item' ? s.entity_id || s.focus_item_id : s.entity_id);
    if (!id) continue;
    const key = focusTargetKey(type, id);
    out.set(key, (out.get(key) ?? 0) + Math.round(duration / 60));
  }
  return out;
}
