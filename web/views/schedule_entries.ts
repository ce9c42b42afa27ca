// The flat list of everything placed in time (event records, focus sessions, todo occurrences,
// plan check-ins, naps) that the schedule views and the tray calendar draw. Pure.
import { appColorToCss } from '../core/model_properties';
import { activeStatus } from '../core/model_status';
import { dateKey, timestamp } from '../core/time';
import {
  addDays, executionRecordDay, executionStatus, isActiveRepeatSeriesMaster, isSeriesTodo, normalizeTodoDate,
  normalizeTodoQuadrant, projectTodoOccurrences, readTodoExecutionSnapshot, scheduledTodoDates, todoDateTimestamp,
  todoScheduleEndDate, todoSpanDays, todoStartDay, todoStartTime, todoEndTime, TODO_QUADRANT_COLORS, type DayKey,
  type Todo, type TodoExecutionRecord,
} from '../todos';

type Row = Record<string, unknown>;

export type ScheduleEntryType = 'event' | 'focus' | 'todo' | 'plan' | 'nap';

export interface ScheduleEntry {
  id: string;
  type: ScheduleEntryType;
  name: string;
  date: string;
  startAt: number;
  endAt: number;
  durationMinutes: number;
  allDay: boolean;
  color: string;
  icon: string;
  taskListId: string | null;
  eventRecord?: Row;
  event?: Row;
  focusSession?: Row;
  todo?: Todo;
  plan?: Row;
  planRecord?: Row;
  continuityKey?: string;
  occurrenceStartDate?: string;
  occurrenceEndDate?: string;
}

export interface ScheduleInput {
  focusItems?: readonly Row[];
  eventRecords?: readonly Row[];
  focusSessions?: readonly Row[];
  todos?: readonly Row[];
  todoExecutionRecords?: readonly Row[];
  plans?: readonly Row[];
  planGroups?: readonly Row[];
  planCompletionRecords?: readonly Row[];
  sleepNaps?: readonly Row[];
  /** Day keys; default 1 January of last year to 31 December of the year after next. */
  projectionStart?: string;
  projectionEnd?: string;
}

export interface TodoDisplayOccurrence {
  key: string;
  todo: Todo;
  dates: DayKey[];
  startDate: DayKey;
  endDate: DayKey;
}

export const SCHEDULE_TYPE_OPTIONS: ReadonlyArray<{ value: 'all' | ScheduleEntryType; label: string }> = [
  { value: 'all', label: '全部' },
  { value: 'event', label: '事件' },
  { value: 'focus', label: '专注' },
  { value: 'todo', label: '待办' },
  { value: 'plan', label: '计划' },
  { value: 'nap', label: '午休' },
];

export function scheduleTypeLabel(type: string): string {
  return SCHEDULE_TYPE_OPTIONS.find((o) => o.value === type && o.value !== 'all')?.label ?? '事项';
}

const THEME_PRIMARY = 'var(--color-primary)';
const MINUTE = 60_000;
const text = (value: unknown) => (value === null || value === undefined ? '' : String(value));
const lower = (value: unknown) => text(value).trim().toLowerCase();
const isActive = (row: Row) => activeStatus(row.status);
const byId = (rows: readonly Row[]) => new Map(rows.map((row) => [text(row.id), row]));
const nameOr = (row: Row | undefined, fallback: string) => (row && text(row.name) ? text(row.name) : fallback);
const listOf = (row: Row | undefined) => (row && text(row.task_list_id) ? text(row.task_list_id) : null);

/** A time of day on a local date: "H:mm" or "HH:mm" at the start counts, anything else is 12:00. */
export function timestampForDate(day: DayKey, time: unknown): number {
  const match = /^(\d{1,2}):(\d{2})/.exec(text(time));
  const [hours, minutes] = match ? [Number(match[1]), Number(match[2])] : [12, 0];
  const [y, m, d] = day.split('-').map(Number);
  return new Date(y, m - 1, d, hours, minutes).getTime();
}

/** A plan record's day: eight digits, a leading "YYYY-MM-DD", or a time turned into its local day. */
function planRecordDay(value: unknown): DayKey {
  const raw = text(value).trim();
  if (raw === '' && typeof value !== 'number') return '';
  if (/^\d{8}$/.test(raw)) return `${raw.slice(0, 4)}-${raw.slice(4, 6)}-${raw.slice(6, 8)}`;
  if (/^\d{4}-\d{2}-\d{2}/.test(raw)) return raw.slice(0, 10);
  const ms = timestamp(value);
  return ms ? dateKey(ms) : '';
}

function todoColor(todo: Row | undefined): string {
  return TODO_QUADRANT_COLORS[normalizeTodoQuadrant(todo?.quadrant)];
}

const todoIcon = (todo: Row | undefined) =>
  todo?.is_completed === true ? 'mdi:checkbox-marked-outline' : 'mdi:checkbox-blank-outline';

function eventEntries(records: readonly Row[], events: Map<string, Row>): ScheduleEntry[] {
  const out: ScheduleEntry[] = [];
  for (const record of records) {
    if (!isActive(record)) continue;
    const startAt = timestamp(record.start_timestamp);
    if (!startAt) continue;
    const end = timestamp(record.end_timestamp);
    const endAt = end ? end : startAt + 30 * MINUTE;
    const event = events.get(text(record.event_id));
    out.push({
      id: `event-${text(record.id)}`,
      type: 'event',
      name: nameOr(event, '未知事件'),
      date: dateKey(startAt),
      startAt,
      endAt,
      durationMinutes: Math.max(1, Math.round((endAt - startAt) / MINUTE)),
      allDay: false,
      color: appColorToCss(event?.color) ?? THEME_PRIMARY,
      icon: text(event?.icon) || '📌',
      taskListId: listOf(event),
      eventRecord: record,
      event,
    });
  }
  return out;
}

type TargetKind = 'event_item' | 'todo' | 'plan';

function focusEntries(
  sessions: readonly Row[],
  events: Map<string, Row>,
  todos: Map<string, Row>,
  plans: Map<string, Row>,
  groups: Map<string, Row>,
): ScheduleEntry[] {
  const out: ScheduleEntry[] = [];
  for (const session of sessions) {
    const status = lower(session.status || 'normal');
    const duration = Number(session.duration);
    if ((status !== 'normal' && status !== 'active') || !Number.isFinite(duration) || duration < 60) continue;
    const targetId = text(session.entity_id) || text(session.focus_item_id);
    const declared = lower(session.entity_type);
    const kind: TargetKind =
      declared === 'event' || declared === 'event_item' ? 'event_item'
        : declared === 'todo' || declared === 'plan' ? declared
          : events.has(targetId) ? 'event_item' : todos.has(targetId) ? 'todo' : plans.has(targetId) ? 'plan' : 'event_item';
    const todo = kind === 'todo' ? todos.get(targetId) : undefined;
    if (todo && text(todo.parent_id)) continue;
    const startAt = timestamp(session.start_time);
    if (!startAt) continue;
    const endAt = timestamp(session.end_time) || startAt + Math.max(1, duration) * 1000;
    const event = kind === 'event_item' ? events.get(targetId) : undefined;
    const plan = kind === 'plan' ? plans.get(targetId) : undefined;
    const sessionName = text(session.focus_item_name);
    const entry: ScheduleEntry = {
      id: `focus-${text(session.id)}`,
      type: 'focus',
      name: '',
      date: dateKey(startAt),
      startAt,
      endAt,
      durationMinutes: Math.max(1, Math.round(duration / 60)),
      allDay: false,
      color: THEME_PRIMARY,
      icon: '📌',
      taskListId: listOf(event) ?? listOf(todo) ?? listOf(plan ? groups.get(text(plan.plan_group_id)) : undefined),
      focusSession: session,
    };
    if (kind === 'todo') {
      Object.assign(entry, {
        name: text(todo?.name) || sessionName || '未命名待办', color: todoColor(todo), icon: todoIcon(todo), todo,
      });
    } else if (kind === 'plan') {
      Object.assign(entry, { name: text(plan?.name) || sessionName || '未命名计划', icon: 'mdi:bullseye', plan });
    } else {
      Object.assign(entry, {
        name: text(event?.name) || sessionName || '未命名事件',
        color: appColorToCss(event?.color) ?? THEME_PRIMARY,
        icon: text(event?.icon) || '📌',
        event,
      });
    }
    out.push(entry);
  }
  return out;
}

/** Every todo occurrence to draw in [from, to]: completed executions, projections and one-off completions. */
export function todoDisplayOccurrences(
  todoRows: readonly Row[],
  executionRecords: readonly Row[],
  from: DayKey,
  to: DayKey,
): TodoDisplayOccurrence[] {
  const todos = (todoRows as readonly Todo[])
    .map((todo) => ({ ...todo, id: text(todo.id) }) as Todo)
    .filter((todo) => !text(todo.parent_id) && !['deleted', 'permanently_deleted'].includes(lower(todo.status)));
  const known = new Map(todos.map((todo) => [todo.id, todo]));
  const covered = new Set<string>();
  const out: TodoDisplayOccurrence[] = [];
  const occurrence = (key: string, todo: Todo): TodoDisplayOccurrence => {
    const dates = scheduledTodoDates(todo);
    return { key, todo, dates, startDate: dates[0] ?? '', endDate: dates[dates.length - 1] ?? '' };
  };

  for (const record of executionRecords as readonly TodoExecutionRecord[]) {
    if (!activeStatus(record.status)) continue;
    const day = executionRecordDay(record);
    if (!day) continue;
    const key = `${text(record.todo_id)}:${day}`;
    const status = executionStatus(record);
    if (status === 'cancelled' || status === 'abandoned') {
      covered.add(key);
      continue;
    }
    const todo = known.get(text(record.todo_id));
    if (status !== 'completed' || !todo || day < from || day > to) continue;
    const snapshot = readTodoExecutionSnapshot(record.sub_todo_snapshot).todo;
    const base = { ...todo, ...(snapshot ?? {}), id: todo.id } as Todo;
    const copy: Todo = {
      ...base,
      due_date: todoDateTimestamp(day),
      is_completed: true,
      completed_at: record.completed_at ?? null,
    };
    if (String(base.schedule_mode ?? '').toUpperCase() === 'RANGE') {
      copy.end_date = todoDateTimestamp(addDays(day, todoSpanDays(base)));
    }
    out.push(occurrence(key, copy));
    covered.add(key);
  }

  for (const todo of todos) {
    if (todo.is_completed === true || lower(todo.status || 'active') !== 'active') continue;
    const start = todoStartDay(todo);
    if (!start || start > to) continue;
    const seriesEnd = normalizeTodoDate(todo.series_end_at) || normalizeTodoDate(todo.repeat_end_date);
    const overlaps =
      (todoScheduleEndDate(todo) || start) >= from || (isActiveRepeatSeriesMaster(todo) && (!seriesEnd || seriesEnd >= from));
    if (!overlaps) continue;
    for (const projected of projectTodoOccurrences(todo, from, to)) {
      if (covered.has(projected.occurrenceKey)) continue;
      out.push(occurrence(projected.occurrenceKey, projected.todo));
    }
  }

  for (const todo of todos) {
    if (todo.is_completed !== true || isSeriesTodo(todo)) continue;
    const at = timestamp(todo.completed_at);
    if (!at) continue;
    const day = dateKey(at);
    if (day < from || day > to) continue;
    out.push({ key: `${todo.id}:completed:${day}`, todo, dates: [day], startDate: day, endDate: day });
  }
  return out;
}

function todoEntries(occurrences: readonly TodoDisplayOccurrence[]): ScheduleEntry[] {
  const out: ScheduleEntry[] = [];
  for (const { key, todo, dates, startDate, endDate } of occurrences) {
    const crossDay = dates.length > 1;
    const timed = Boolean(todo.due_time) && todo.is_all_day !== true;
    const completedAt = timestamp(todo.completed_at);
    dates.forEach((day, index) => {
      let startAt: number;
      let endAt: number;
      if (timed) {
        startAt = timestampForDate(day, todoStartTime(todo, day));
        endAt = timestampForDate(day, todoEndTime(todo, day));
      } else {
        startAt = completedAt && dateKey(completedAt) === day ? completedAt : timestampForDate(day, '12:00');
        endAt = startAt;
      }
      out.push({
        id: `todo-${key}-${index}`,
        type: 'todo',
        name: text(todo.name) || '未命名待办',
        date: day,
        startAt,
        endAt,
        durationMinutes: timed ? Math.max(0, Math.round((endAt - startAt) / MINUTE)) : 0,
        allDay: !timed,
        color: todoColor(todo),
        icon: todoIcon(todo),
        taskListId: listOf(todo),
        todo,
        ...(crossDay ? { continuityKey: `todo:${key}` } : {}),
        occurrenceStartDate: startDate,
        occurrenceEndDate: endDate,
      });
    });
  }
  return out;
}

function planEntries(records: readonly Row[], plans: Map<string, Row>, groups: Map<string, Row>): ScheduleEntry[] {
  const out: ScheduleEntry[] = [];
  for (const record of records) {
    if (!isActive(record)) continue;
    const plan = plans.get(text(record.plan_id));
    if (!plan || ['deleted', 'permanently_deleted'].includes(lower(plan.status))) continue;
    const day = planRecordDay(record.date);
    if (!day) continue;
    const created = timestamp(record.created_at);
    const timed = created > 0 && dateKey(created) === day;
    const startAt = timed ? created : timestampForDate(day, '12:00');
    out.push({
      id: `plan-${text(record.id)}`,
      type: 'plan',
      name: text(plan.name) || '未命名计划',
      date: day,
      startAt,
      endAt: startAt + 30 * MINUTE,
      durationMinutes: 0,
      allDay: !timed,
      color: THEME_PRIMARY,
      icon: 'mdi:bullseye',
      taskListId: listOf(groups.get(text(plan.plan_group_id))),
      plan,
      planRecord: record,
    });
  }
  return out;
}

function napEntries(naps: readonly Row[]): ScheduleEntry[] {
  const out: ScheduleEntry[] = [];
  for (const nap of naps) {
    if (!isActive(nap)) continue;
    const startAt = timestamp(nap.start_time);
    const endAt = timestamp(nap.end_time);
    if (!startAt || !(endAt > startAt)) continue;
    out.push({
      id: `nap-${text(nap.id)}`,
      type: 'nap',
      name: '午休',
      date: dateKey(startAt),
      startAt,
      endAt,
      durationMinutes: Math.round((endAt - startAt) / MINUTE),
      allDay: false,
      color: 'var(--color-nap)',
      icon: 'mdi:weather-night',
      taskListId: null,
    });
  }
  return out;
}

function defaultProjection(now: number): [DayKey, DayKey] {
  const year = new Date(now).getFullYear();
  return [`${year - 1}-01-01`, `${year + 2}-12-31`];
}

export function createScheduleEntries(input: ScheduleInput, now: number = Date.now()): ScheduleEntry[] {
  const events = byId(input.focusItems ?? []);
  const todos = byId(input.todos ?? []);
  const plans = byId(input.plans ?? []);
  const groups = byId(input.planGroups ?? []);
  const [defaultStart, defaultEnd] = defaultProjection(now);
  const entries = [
    ...eventEntries(input.eventRecords ?? [], events),
    ...focusEntries(input.focusSessions ?? [], events, todos, plans, groups),
    ...todoEntries(
      todoDisplayOccurrences(
        input.todos ?? [],
        input.todoExecutionRecords ?? [],
        input.projectionStart ?? defaultStart,
        input.projectionEnd ?? defaultEnd,
      ),
    ),
    ...planEntries(input.planCompletionRecords ?? [], plans, groups),
    ...(input.sleepNaps ? napEntries(input.sleepNaps) : []),
  ];
  return entries.sort((a, b) => b.startAt - a.startAt);
}

export function scheduleTimeLabel(entry: Pick<ScheduleEntry, 'allDay' | 'startAt' | 'endAt'> & { type: string }): string {
  const clock = (ms: number) => {
    const d = new Date(ms);
    return `${String(d.getHours()).padStart(2, '0')}:${String(d.getMinutes()).padStart(2, '0')}`;
  };
  if (entry.allDay) return '全天';
  if (entry.type === 'todo' || entry.type === 'plan') return clock(entry.startAt);
  return `${clock(entry.startAt)}–${clock(entry.endAt)}`;
}
