// The data snapshot of a review: what the user executed, focused on and recorded in the
// review's span (optionally narrowed to one task list or plan group), computed from the synced
// rows alone, and its text renderings that fill the data blocks of a review body.
import { uuid as makeUuid } from '../core/model_ids';
import type { SyncData, SyncRow } from '../core/sync_data';
import { dateKey, timestamp } from '../core/time';
import { EMPTY_STYLE, emptyParagraph, type NoteLine } from './note_body';
import { type DataKind, parseDayKey, type Review } from './journal_review';

export type ExecutionKind = 'PLAN' | 'TODO' | 'HABIT' | 'EVENT';

export interface SnapshotExecution {
  name: string;
  detail: string;
  kind: ExecutionKind;
  completed?: boolean;
}

export interface SnapshotHistoryEntry {
  id: string;
  timestamp: number;
  name: string;
  detail: string;
  timeKnown: boolean;
}

export interface ReviewSnapshot {
  start: string;
  end: string;
  minutes: number;
  focusCount: number;
  recordCount: number;
  noItemMinutes: number;
  averageDailyFocusMinutes?: number;
  executions: SnapshotExecution[];
  history: SnapshotHistoryEntry[];
  items: { name: string; value: number }[];
  interruptions: { name: string; value: number }[];
  hours: number[];
}

/** A plan's progress as the plan engine sees it; handed in by the caller (plans sit above notes). */
export type PlanProgressOf = (plan: SyncRow, goal: SyncRow | null) => { target: number; ratio: number };

export interface SnapshotOptions {
  planProgress?: PlanProgressOf;
}

type Row = SyncRow;
const rows = (data: SyncData, key: string): Row[] => (Array.isArray(data[key]) ? (data[key] as Row[]) : []);
const str = (v: unknown) => (v === null || v === undefined ? '' : String(v));
const num = (v: unknown) => (typeof v === 'number' && Number.isFinite(v) ? v : Number(v) || 0);
const isActive = (r: Row) => r.status === undefined || r.status === null || String(r.status).toLowerCase() === 'active';
const byId = (list: readonly Row[]) => new Map(list.map((r) => [str(r.id), r]));

/** An integer as is, anything else with one decimal. */
export function numberText(n: number): string {
  return Number.isInteger(n) ? String(n) : n.toFixed(1);
}

export function durationText(minutes: number): string {
  if (minutes < 60) return `${numberText(minutes)}分钟`;
  const hours = Math.floor(minutes / 60);
  const rest = Math.round(minutes - hours * 60);
  return `${hours}小时${rest ? `${rest}分钟` : ''}`;
}

interface Session {
  row: Row;
  id: string;
  type: string;
  target: string;
  minutes: number;
  start: number;
}

function readSession(row: Row): Session | null {
  const status = str(row.status || 'normal').toLowerCase();
  const duration = row.duration;
  if (!(status === 'normal' || status === 'active') || typeof duration !== 'number' || !(duration >= 60)) return null;
  let type = str(row.entity_type).toLowerCase() || 'event_item';
  if (type === 'event') type = 'event_item';
  return {
    row,
    id: str(row.id),
    type,
    target: str(row.entity_id) || str(row.focus_item_id),
    minutes: Math.round(duration / 60),
    start: timestamp(row.start_time),
  };
}

const sessionDuration = (s: Session) => `${s.row.is_manual_entry === true ? '手动记录专注时长' : '专注时长'}：${s.minutes}min`;
const sessionDetail = (s: Session) => {
  const reflection = str(s.row.reflection).trim();
  return `${sessionDuration(s)}${reflection ? `，备注：${reflection}` : ''}`;
};
const recordMinutes = (r: Row) => {
  const start = timestamp(r.start_timestamp);
  const end = timestamp(r.end_timestamp);
  return end > start ? Math.round((end - start) / 60_000) : 0;
};

export function computeSnapshot(data: SyncData, review: Pick<Review, 'startDate' | 'endDate' | 'taskListId' | 'planGroupId'>, options: SnapshotOptions = {}): ReviewSnapshot {
  const from = parseDayKey(review.startDate).getTime();
  const endDay = parseDayKey(review.endDate);
  const to = new Date(endDay.getFullYear(), endDay.getMonth(), endDay.getDate() + 1).getTime() - 1;
  const inWindow = (ms: number) => ms >= from && ms <= to;
  const listId = review.taskListId;

  const groups = rows(data, 'plan_groups').filter(isActive);
  const listGroups = new Set(groups.filter((g) => listId && str(g.task_list_id) === listId).map((g) => str(g.id)));
  const groupFilter = review.planGroupId && listGroups.has(review.planGroupId) ? review.planGroupId : null;
  const groupById = byId(groups);
  const plans = rows(data, 'plans').filter((p) => isActive(p) || str(p.status).toLowerCase() === 'completed');
  const planById = byId(plans);
  const planList = (plan: Row | undefined) => str(groupById.get(str(plan?.plan_group_id))?.task_list_id);
  const todosAll = rows(data, 'todos');
  const todoById = byId(todosAll);
  const eventById = byId(rows(data, 'focus_items'));

  // Focus sessions in the window, narrowed to the scope.
  const allSessions = rows(data, 'focus_sessions').map(readSession).filter((s): s is Session => s !== null);
  const sessionById = new Map(allSessions.map((s) => [s.id, s]));
  const targetList = (s: Session) => {
    if (s.type === 'plan') return planList(planById.get(s.target));
    if (s.type === 'todo') return str(todoById.get(s.target)?.task_list_id);
    return str(eventById.get(s.target)?.task_list_id);
  };
  const sessions = allSessions.filter((s) => {
    if (!inWindow(s.start)) return false;
    if (groupFilter) return s.type === 'plan' && str(planById.get(s.target)?.plan_group_id) === groupFilter;
    if (listId) return targetList(s) === listId;
    return true;
  });
  const sessionName = (s: Session) => {
    const owner = s.type === 'plan' ? planById.get(s.target) : s.type === 'todo' ? todoById.get(s.target) : eventById.get(s.target);
    return str(owner?.name) || str(s.row.focus_item_name);
  };

  // Plan completion records of the span.
  const completions = rows(data, 'plan_completion_records').filter((r) => {
    const day = str(r.date);
    const plan = planById.get(str(r.plan_id));
    if (!isActive(r) || day < review.startDate || day > review.endDate || !plan) return false;
    if (groupFilter) return str(plan.plan_group_id) === groupFilter;
    if (listId) return listGroups.has(str(plan.plan_group_id));
    return true;
  });

  // Todos and event records count only without a plan group.
  const todos = groupFilter
    ? []
    : todosAll.filter((t) => {
      if (!isActive(t) || str(t.parent_id) || (listId && str(t.task_list_id) !== listId)) return false;
      return t.is_completed === true ? inWindow(timestamp(t.completed_at)) : inWindow(timestamp(t.due_date));
    });
  const records = groupFilter
    ? []
    : rows(data, 'event_records').filter(
      (r) => isActive(r) && inWindow(timestamp(r.start_timestamp)) && (!listId || str(eventById.get(str(r.event_id))?.task_list_id) === listId),
    );
  const allRecordById = byId(rows(data, 'event_records'));

  const linkedSessions = new Set([...completions, ...records].map((r) => str(r.focus_session_id)).filter(Boolean));
  const linkedRecords = new Set(completions.map((r) => str(r.event_record_id)).filter(Boolean));

  // History.
  const history: SnapshotHistoryEntry[] = [];
  for (const s of sessions) {
    if (linkedSessions.has(s.id)) continue;
    history.push({ id: `focus:${s.id}`, timestamp: s.start, name: sessionName(s) || '专注', detail: sessionDetail(s), timeKnown: true });
  }
  const completionSession = (r: Row) => {
    const direct = sessionById.get(str(r.focus_session_id));
    if (direct) return direct;
    const record = allRecordById.get(str(r.event_record_id));
    return record ? sessionById.get(str(record.focus_session_id)) : undefined;
  };
  for (const r of completions) {
    const plan = planById.get(str(r.plan_id))!;
    const session = completionSession(r);
    const record = allRecordById.get(str(r.event_record_id));
    const time = session ? session.start : record ? timestamp(record.start_timestamp) : parseDayKey(str(r.date)).getTime();
    let detail = session ? sessionDuration(session) : record && recordMinutes(record) > 0 ? `记录时长：${recordMinutes(record)}min` : '直接记录';
    detail += `，完成量：${numberText(num(r.completed_amount))}${str(plan.unit)}`;
    const remark = str(r.note).trim() || str(session?.row.reflection).trim();
    if (remark) detail += `，备注：${remark}`;
    history.push({ id: `plan:${str(r.id)}`, timestamp: time, name: str(plan.name), detail, timeKnown: Boolean(session || record) });
  }
  for (const t of todos) {
    if (t.is_completed !== true) continue;
    const note = str(t.note || t.description).trim();
    const known = t.completed_at !== undefined && t.completed_at !== null && t.completed_at !== '';
    history.push({
      id: `todo:${str(t.id)}`, timestamp: timestamp(known ? t.completed_at : t.updated_at), name: str(t.name),
      detail: `已完成${note ? `，备注：${note}` : ''}`, timeKnown: known,
    });
  }
  for (const r of records) {
    if (linkedRecords.has(str(r.id))) continue;
    const session = sessionById.get(str(r.focus_session_id));
    const minutes = recordMinutes(r);
    history.push({
      id: `event:${str(r.id)}`, timestamp: timestamp(r.start_timestamp), name: str(eventById.get(str(r.event_id))?.name) || '事件',
      detail: session ? sessionDetail(session) : minutes > 0 ? `记录时长：${minutes}min` : '直接记录', timeKnown: true,
    });
  }
  history.sort((a, b) => a.timestamp - b.timestamp || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));

  // Executions.
  const executions: SnapshotExecution[] = [];
  const minutesOf = (list: Iterable<Session>) => [...list].reduce((sum, s) => sum + s.minutes, 0);
  const planIdsWithRecords: string[] = [];
  for (const r of completions) if (!planIdsWithRecords.includes(str(r.plan_id))) planIdsWithRecords.push(str(r.plan_id));
  const goals = rows(data, 'goals').filter(isActive);
  for (const planId of planIdsWithRecords) {
    const plan = planById.get(planId)!;
    const own = completions.filter((r) => str(r.plan_id) === planId);
    const amount = own.reduce((sum, r) => sum + num(r.completed_amount), 0);
    const credited = new Map<string, Session>();
    for (const s of sessions) if (s.type === 'plan' && s.target === planId) credited.set(s.id, s);
    for (const r of own) {
      const s = completionSession(r);
      if (s) credited.set(s.id, s);
    }
    const minutes = minutesOf(credited.values());
    if (amount === 0 && minutes === 0) continue;
    const unit = str(plan.unit);
    const parts: string[] = [];
    if (amount > 0) parts.push(`${str(plan.record_type || 'CHECK_IN').toUpperCase() === 'CHECK_IN' ? '打卡' : '完成'}${numberText(amount)}${unit}`);
    if (minutes > 0 && unit !== '分钟') parts.push(`专注${minutes}分钟`);
    const goal = goals.find((g) => str(g.task_list_id) === planList(plan)) ?? null;
    const progress = options.planProgress?.(plan, goal);
    if (progress && progress.target > 0) parts.push(`当前进度${numberText(Math.round(progress.ratio * 1000) / 10)}%`);
    executions.push({ name: str(plan.name), detail: parts.join('，'), kind: 'PLAN' });
  }
  const sessionsOn = (type: string, id: string) => sessions.filter((s) => s.type === type && s.target === id);
  const plannedSessions = new Map<string, Session[]>();
  for (const s of sessions) {
    if (s.type !== 'plan' || planIdsWithRecords.includes(s.target)) continue;
    plannedSessions.set(s.target, [...(plannedSessions.get(s.target) ?? []), s]);
  }
  for (const [planId, list] of plannedSessions) {
    executions.push({ name: str(planById.get(planId)?.name) || '计划', detail: `专注${minutesOf(list)}分钟`, kind: 'PLAN' });
  }
  const todoIds = new Set(todos.map((t) => str(t.id)));
  for (const t of todos) {
    const m = minutesOf(sessionsOn('todo', str(t.id)));
    const done = t.is_completed === true;
    executions.push({ name: str(t.name), detail: `${done ? '已完成' : '未完成'}${m > 0 ? `，专注${m}分钟` : ''}`, kind: 'TODO', completed: done });
  }
  const otherTodos = new Map<string, Session[]>();
  for (const s of sessions) {
    if (s.type !== 'todo' || todoIds.has(s.target)) continue;
    otherTodos.set(s.target, [...(otherTodos.get(s.target) ?? []), s]);
  }
  for (const list of otherTodos.values()) {
    executions.push({ name: sessionName(list[0]) || '待办', detail: `专注${minutesOf(list)}分钟`, kind: 'TODO' });
  }
  const eventIds: string[] = [];
  for (const r of records) if (!eventIds.includes(str(r.event_id))) eventIds.push(str(r.event_id));
  for (const eventId of eventIds) {
    const own = records.filter((r) => str(r.event_id) === eventId);
    const linked = new Set(own.map((r) => str(r.focus_session_id)).filter(Boolean));
    const list = sessionsOn('event_item', eventId);
    const count = own.length + list.filter((s) => !linked.has(s.id)).length;
    const m = minutesOf(list);
    executions.push({ name: str(eventById.get(eventId)?.name) || '事件', detail: `记录${count}次${m > 0 ? `，专注${m}分钟` : ''}`, kind: 'EVENT' });
  }
  const eventSessions = new Map<string, Session[]>();
  for (const s of sessions) {
    if (s.type !== 'event_item' || eventIds.includes(s.target)) continue;
    eventSessions.set(s.target, [...(eventSessions.get(s.target) ?? []), s]);
  }
  for (const [eventId, list] of eventSessions) {
    executions.push({ name: str(eventById.get(eventId)?.name) || '事件', detail: `记录${list.length}次，专注${minutesOf(list)}分钟`, kind: 'EVENT' });
  }

  // Totals.
  const minutes = minutesOf(sessions);
  const days = new Set(sessions.map((s) => dateKey(s.start)));
  const items = new Map<string, number>();
  const hours = Array.from({ length: 24 }, () => 0);
  for (const s of sessions) {
    const name = sessionName(s) || '未关联事项';
    items.set(name, (items.get(name) ?? 0) + s.minutes);
    hours[new Date(s.start).getHours()] += s.minutes;
  }
  return {
    start: review.startDate,
    end: review.endDate,
    minutes,
    focusCount: sessions.length,
    recordCount: history.length,
    noItemMinutes: 0,
    averageDailyFocusMinutes: days.size ? Math.floor(minutes / days.size) : 0,
    executions,
    history,
    items: [...items].map(([name, value]) => ({ name, value })).sort((a, b) => b.value - a.value),
    interruptions: [],
    hours,
  };
}

export function hasData(snapshot: ReviewSnapshot, kind: string): boolean {
  switch (kind) {
    case 'HISTORY':
      return snapshot.history.length > 0;
    case 'FOCUS_ITEMS':
      return snapshot.items.length > 0;
    case 'FOCUS_HOURS':
      return snapshot.hours.some((m) => m > 0);
    case 'INTERRUPTIONS':
      return snapshot.interruptions.length > 0;
    default:
      return true;
  }
}

/** The span as "M.D" or "M.D-M.D"; with years when they differ. */
export function snapshotRange(start: string, end: string): string {
  const years = start.slice(0, 4) !== end.slice(0, 4);
  const one = (key: string) => {
    const d = parseDayKey(key);
    return `${years ? `${d.getFullYear()}.` : ''}${d.getMonth() + 1}.${d.getDate()}`;
  };
  return start === end ? one(start) : `${one(start)}-${one(end)}`;
}

const clock = (ms: number) => {
  const d = new Date(ms);
  return `${String(d.getHours()).padStart(2, '0')}:${String(d.getMinutes()).padStart(2, '0')}`;
};
const historyTime = (e: SnapshotHistoryEntry) => (e.timeKnown ? `${dateKey(e.timestamp)} ${clock(e.timestamp)}` : dateKey(e.timestamp));
const executionLine = (e: SnapshotExecution) => `${e.completed === true ? '✅' : e.completed === false ? '❌' : ''}【${e.name}】${e.detail}`;

export function snapshotText(snapshot: ReviewSnapshot, kind: string): string {
  const range = snapshotRange(snapshot.start, snapshot.end);
  switch (kind) {
    case 'EXECUTION':
      return [`累计专注：${durationText(snapshot.minutes)}`, ...snapshot.executions.map(executionLine)].join('\n');
    case 'HISTORY':
      return [`时间轴：${range}`, ...snapshot.history.map((e) => `${historyTime(e)} ${e.name}\n${e.detail}`)].join('\n');
    case 'FOCUS_DATA':
      return [`专注数据：${range}`, `执行记录：${snapshot.recordCount}`, `专注次数：${snapshot.focusCount}`, `专注时长：${snapshot.minutes}min`].join('\n');
    case 'FOCUS_ITEMS':
      return [`专注事项数据详情：${range}`, ...snapshot.items.map((i) => `${i.name}：${i.value}分钟`)].join('\n');
    case 'FOCUS_HOURS':
      return [
        `专注时段分布：${range}`,
        ...snapshot.hours.flatMap((m, h) => (m > 0 ? [`${String(h).padStart(2, '0')}:00 ${m}分钟`] : [])),
      ].join('\n');
    case 'INTERRUPTIONS':
      return [`打断原因分布：${range}`, ...snapshot.interruptions.map((i) => `${i.name}：${i.value}次`)].join('\n');
    default:
      return '';
  }
}

const textLine = (text: string, bold: boolean, style: Partial<NoteLine['style']> = {}): NoteLine => ({
  kind: 'p', spans: text ? [{ text, bold }] : [], style: { ...EMPTY_STYLE, ...style },
});

const GROUP_HEADINGS: Readonly<Record<ExecutionKind, string>> = { PLAN: '计划：', TODO: '待办：', HABIT: '习惯：', EVENT: '事项：' };

export function snapshotBody(snapshot: ReviewSnapshot, kind: DataKind | string, uuid: () => string = makeUuid): NoteLine[] {
  if (kind !== 'EXECUTION') {
    return [{ kind: 'p', spans: [], style: { ...EMPTY_STYLE }, reviewBlock: { id: uuid(), kind, text: snapshotText(snapshot, kind), snapshot } }];
  }
  const lines = [textLine(`累计专注：${durationText(snapshot.minutes)}`, true, { size: 16, muted: true }), emptyParagraph()];
  const order: ExecutionKind[] = [];
  for (const e of snapshot.executions) if (!order.includes(e.kind)) order.push(e.kind);
  for (const k of order) {
    lines.push(textLine(GROUP_HEADINGS[k], true, { size: 16 }));
    for (const e of snapshot.executions.filter((x) => x.kind === k)) lines.push(textLine(executionLine(e), true, { size: 16, muted: true }));
    lines.push(emptyParagraph());
  }
  return lines;
}

export function historyBody(entry: SnapshotHistoryEntry): NoteLine[] {
  return [textLine(historyTime(entry), false, { size: 12, muted: true }), textLine(entry.name, true, { size: 16 }), textLine(entry.detail, false)];
}

/** Each placeholder replaced by the snapshot's block, or removed when its kind has no data. */
export function resolvePlaceholders(lines: readonly NoteLine[], snapshot: ReviewSnapshot, uuid: () => string = makeUuid): NoteLine[] {
  return lines.flatMap((line) => {
    const block = line.reviewBlock;
    if (!block || block.snapshot !== undefined) return [line];
    return hasData(snapshot, block.kind) ? snapshotBody(snapshot, block.kind, uuid) : [];
  });
}

export interface HierarchyNode {
  id: string;
  text: string;
  level: 0 | 1 | 2;
}

const bySortOrder = (a: Row, b: Row) => num(a.sort_order) - num(b.sort_order);

/** The goal outline: objectives (goal lists), key results (plan groups) and their plans. */
export function hierarchy(data: SyncData): HierarchyNode[] {
  const out: HierarchyNode[] = [];
  const lists = rows(data, 'task_lists')
    .filter((l) => isActive(l) && str(l.type || 'NORMAL').toUpperCase() === 'GOAL')
    .sort(bySortOrder);
  const goals = rows(data, 'goals').filter(isActive);
  const groups = rows(data, 'plan_groups').filter(isActive).sort(bySortOrder);
  const plans = rows(data, 'plans').filter((p) => isActive(p) || str(p.status).toLowerCase() === 'completed').sort(bySortOrder);
  lists.forEach((list, i) => {
    const goal = goals.find((g) => str(g.task_list_id) === str(list.id));
    out.push({ id: `list:${str(list.id)}`, text: `O${i + 1} ${str(goal?.title) || str(list.name)}`, level: 0 });
    groups.filter((g) => str(g.task_list_id) === str(list.id)).forEach((group, j) => {
      out.push({ id: `group:${str(group.id)}`, text: `KR${j + 1} ${str(group.name)}`, level: 1 });
      for (const plan of plans.filter((p) => str(p.plan_group_id) === str(group.id))) {
        out.push({ id: `plan:${str(plan.id)}`, text: `#${str(plan.name)}`, level: 2 });
      }
    });
  });
  return out;
}
