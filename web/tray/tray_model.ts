// The tray panel's pure rules: panel size, sync label, shortcuts, the today tab's groups, quick
// add choices, the focus card's texts and the calendar's grid and agenda. Day keys are local
// "YYYY-MM-DD" and their arithmetic runs on the todo model's key helpers.
import type { FocusTimerStatus } from '../focus';
import type { TrayCalendarEntry, TraySyncStatus, TrayTasksSnapshot, TrayTaskList } from './tray_read_models';
import type { TrayTodo } from './tray_todo';
import { addDays, isoWeekday, parseDayKey, type DayKey } from '../todos';

export const TRAY_PANEL_WIDTH = 340;
export const TRAY_PANEL_HEIGHT = 580;
export const TRAY_PANEL_SCREEN_GAP = 24;
const TRAY_PANEL_MIN_HEIGHT = 360;

export type TrayTab = 'today' | 'focus' | 'calendar';
export const TABS: ReadonlyArray<{ id: TrayTab; label: string }> = [
  { id: 'today', label: '今天' },
  { id: 'focus', label: '专注' },
  { id: 'calendar', label: '日历' },
];

export function readTab(value: string | null): TrayTab {
  return TABS.some((tab) => tab.id === value) ? (value as TrayTab) : 'today';
}

export const STATUS_TEXT: Readonly<Record<FocusTimerStatus, string>> = {
  idle: '准备开始',
  focusing: '专注中',
  paused: '已暂停',
  resting: '休息中',
  resting_paused: '休息已暂停',
  awaiting_rest: '专注结束，休息一下？',
  awaiting_focus: '休息结束，继续专注？',
  completed: '本次专注已结束',
};

export const MODE_LABEL = { pomodoro: '番茄钟', timer: '正计时' } as const;

/** The panel height for a work area height in logical pixels (null: no monitor known). */
export function trayPanelHeight(workAreaHeight: number | null | undefined): number {
  if (typeof workAreaHeight !== 'number' || !Number.isFinite(workAreaHeight)) return TRAY_PANEL_HEIGHT;
  return Math.round(Math.min(TRAY_PANEL_HEIGHT, Math.max(TRAY_PANEL_MIN_HEIGHT, workAreaHeight - TRAY_PANEL_SCREEN_GAP)));
}

// ---- header ----

export const WEEKDAY_NAMES = ['日', '一', '二', '三', '四', '五', '六'] as const;

export function weekdayName(day: DayKey): string {
  return WEEKDAY_NAMES[isoWeekday(day) % 7];
}

export function monthDayText(day: DayKey): string {
  const f = parseDayKey(day);
  return f ? `${f.month}月${f.day}日` : '';
}

export type SyncPillState = 'off' | 'busy' | 'ok';

export function syncPillState(status: TraySyncStatus): SyncPillState {
  if (!status.signedIn) return 'off';
  return status.syncing ? 'busy' : 'ok';
}

export function syncLabel(status: TraySyncStatus, now: number): string {
  if (!status.signedIn) return '未登录';
  if (status.syncing) return '同步中…';
  if (status.lastSyncAt === null) return '尚未同步';
  const minutes = Math.floor(Math.max(0, now - status.lastSyncAt) / 60_000);
  if (minutes < 1) return '刚刚同步';
  if (minutes < 60) return `${minutes} 分钟前同步`;
  if (minutes < 24 * 60) return `${Math.floor(minutes / 60)} 小时前同步`;
  return `${Math.floor(minutes / (24 * 60))} 天前同步`;
}

// ---- keyboard ----

export type TrayAction = 'sync' | 'settings' | 'main' | 'logout' | 'quit';
export type TrayKeyCommand = { kind: 'escape' } | { kind: 'tab'; tab: TrayTab } | { kind: 'action'; action: TrayAction };

type KeyLike = Pick<KeyboardEvent, 'key' | 'metaKey' | 'ctrlKey' | 'shiftKey' | 'altKey'>;

/** The panel's window-wide shortcuts; null for any other key. */
export function trayKeyCommand(event: KeyLike): TrayKeyCommand | null {
  if (event.key === 'Escape') return { kind: 'escape' };
  if (!(event.metaKey || event.ctrlKey)) return null;
  const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
  if (!event.shiftKey && ['1', '2', '3'].includes(key)) return { kind: 'tab', tab: TABS[Number(key) - 1].id };
  if (event.shiftKey && key === 'e') return { kind: 'action', action: 'main' };
  if (event.shiftKey) return null;
  if (key === 's') return { kind: 'action', action: 'sync' };
  if (key === ',') return { kind: 'action', action: 'settings' };
  if (key === 'q') return { kind: 'action', action: 'quit' };
  return null;
}

// ---- today tab ----

export interface TrayTodayModel {
  overdue: TrayTodo[];
  open: TrayTodo[];
  done: TrayTodo[];
  total: number;
  doneCount: number;
  percent: number;
  emptyText: string | null;
}

export const effectiveCompleted = (todo: TrayTodo, toggles: ReadonlyMap<string, boolean>) =>
  toggles.get(todo.id) ?? todo.isCompleted;

/** A dated todo occurs today when its due day ≤ today ≤ its end day (or due day). */
export function occursToday(todo: TrayTodo, today: DayKey): boolean {
  if (!todo.dueDate) return false;
  return todo.dueDate <= today && today <= (todo.endDate ?? todo.dueDate);
}

const bySortOrder = (a: TrayTodo, b: TrayTodo) => a.sortOrder - b.sortOrder;

export function trayTodayModel(todos: readonly TrayTodo[], today: DayKey, toggles: ReadonlyMap<string, boolean>): TrayTodayModel {
  const dated = todos.filter((todo) => todo.dueDate);
  const overdue = dated
    .filter((todo) => !effectiveCompleted(todo, toggles) && (todo.endDate ?? todo.dueDate ?? '') < today)
    .sort(bySortOrder);
  const todays = dated.filter((todo) => occursToday(todo, today));
  const open = todays.filter((todo) => !effectiveCompleted(todo, toggles)).sort(bySortOrder);
  const done = todays.filter((todo) => effectiveCompleted(todo, toggles)).sort(bySortOrder);
  const total = todays.length;
  let emptyText: string | null = null;
  if (overdue.length === 0 && total === 0) emptyText = '今天没有待办，下面可以随手记一条';
  else if (overdue.length === 0 && open.length === 0) emptyText = '今天的待办都完成了 🎉';
  return {
    overdue, open, done, total, doneCount: done.length, percent: total === 0 ? 0 : Math.round((done.length / total) * 100),
    emptyText,
  };
}

/** The due text of a row: overdue rows the full label, others without "今天" and spaces; null for none. */
export function rowDueText(todo: TrayTodo, overdue: boolean): string | null {
  if (!todo.dueLabel) return null;
  if (overdue) return todo.dueLabel;
  const text = todo.dueLabel.replace(/^今天/, '').replace(/\s+/g, '');
  return text === '' ? null : text;
}

/** A fingerprint of the published list: local toggles are forgotten when it changes. */
export function todoListFingerprint(todos: readonly TrayTodo[]): string {
  return todos.map((todo) => `${todo.id}:${todo.isCompleted ? 1 : 0}`).join('|');
}

// ---- quick add ----

export function quickAddTarget(tasks: TrayTasksSnapshot, storedListId: string | null): TrayTaskList | null {
  return (
    tasks.lists.find((list) => list.id === storedListId) ??
    tasks.lists.find((list) => list.id === tasks.defaultListId) ??
    tasks.lists[0] ??
    null
  );
}

/** The first Monday strictly after the day. */
export function nextMonday(today: DayKey): DayKey {
  const weekday = isoWeekday(today);
  return addDays(today, 8 - weekday);
}

export type QuickDateChoice = 'today' | 'tomorrow' | 'after' | 'monday' | 'none';

export const QUICK_DATE_CHOICES: ReadonlyArray<{ id: QuickDateChoice; label: string }> = [
  { id: 'today', label: '今天' },
  { id: 'tomorrow', label: '明天' },
  { id: 'after', label: '后天' },
  { id: 'monday', label: '下周一' },
  { id: 'none', label: '无日期' },
];

export function quickDate(choice: QuickDateChoice, today: DayKey): DayKey | null {
  switch (choice) {
    case 'today':
      return today;
    case 'tomorrow':
      return addDays(today, 1);
    case 'after':
      return addDays(today, 2);
    case 'monday':
      return nextMonday(today);
    default:
      return null;
  }
}

export function dateChipLabel(dueDate: DayKey | null, today: DayKey): string {
  if (!dueDate) return '无日期';
  if (dueDate === today) return '今天';
  if (dueDate === addDays(today, 1)) return '明天';
  return monthDayText(dueDate);
}

// ---- focus card ----

export function durationText(minutes: number): string {
  if (minutes < 60) return `${minutes} 分钟`;
  const hours = Math.floor(minutes / 60);
  const rest = minutes % 60;
  return rest > 0 ? `${hours} 小时 ${rest} 分钟` : `${hours} 小时`;
}

export function focusTodayLine(entries: readonly TrayCalendarEntry[], today: DayKey): string {
  const focus = entries.filter((entry) => entry.type === 'focus' && entry.date === today);
  if (focus.length === 0) return '今天还没有专注记录，开始第一个吧';
  const minutes = focus.reduce((sum, entry) => sum + Math.max(0, Math.round((entry.endAt - entry.startAt) / 60_000)), 0);
  return `今天已专注 ${durationText(minutes)} · ${focus.length} 次`;
}

export interface PrimaryButton {
  label: string;
  run: 'start' | 'pause' | 'resume' | 'beginRest' | 'beginNextFocus';
}

export function primaryButton(status: FocusTimerStatus): PrimaryButton | null {
  switch (status) {
    case 'idle':
      return { label: '开始专注', run: 'start' };
    case 'focusing':
    case 'resting':
      return { label: '暂停', run: 'pause' };
    case 'paused':
    case 'resting_paused':
      return { label: '继续', run: 'resume' };
    case 'awaiting_rest':
      return { label: '开始休息', run: 'beginRest' };
    case 'awaiting_focus':
      return { label: '下一轮', run: 'beginNextFocus' };
    default:
      return null;
  }
}

export function secondaryButton(status: FocusTimerStatus): { label: string; run: 'skipRest' | 'stop' } | null {
  if (status === 'idle' || status === 'completed') return null;
  return status === 'resting' ? { label: '跳过休息', run: 'skipRest' } : { label: '结束', run: 'stop' };
}

// ---- calendar ----

export interface CalendarCell {
  day: DayKey;
  dayOfMonth: number;
  inMonth: boolean;
}

/** Monday on or before the day. */
export function mondayOf(day: DayKey): DayKey {
  return addDays(day, 1 - isoWeekday(day));
}

export function weekCells(selected: DayKey): CalendarCell[] {
  const month = parseDayKey(selected)?.month;
  const monday = mondayOf(selected);
  return Array.from({ length: 7 }, (_, i) => cell(addDays(monday, i), month));
}

function cell(day: DayKey, month: number | undefined): CalendarCell {
  const f = parseDayKey(day);
  return { day, dayOfMonth: f?.day ?? 0, inMonth: f?.month === month };
}

/** 42 days: six weeks from the Monday on or before the 1st. */
export function monthCells(year: number, month: number): CalendarCell[] {
  const first = `${String(year).padStart(4, '0')}-${String(month).padStart(2, '0')}-01`;
  const monday = mondayOf(first);
  return Array.from({ length: 42 }, (_, i) => cell(addDays(monday, i), month));
}

export function shiftMonth(year: number, month: number, by: number): { year: number; month: number } {
  const index = year * 12 + (month - 1) + by;
  return { year: Math.floor(index / 12), month: (index % 12 + 12) % 12 + 1 };
}

export type AgendaState = 'past' | 'now' | 'next' | 'later';

export interface AgendaRow {
  entry: TrayCalendarEntry;
  state: AgendaState | null;
  meta: string;
}

/** The entries of a day, all-day first then by start; on today without todos and with a state each. */
export function agendaRows(entries: readonly TrayCalendarEntry[], day: DayKey, today: DayKey, now: number): AgendaRow[] {
  const isToday = day === today;
  const rows = entries
    .filter((entry) => entry.date === day && !(isToday && entry.type === 'todo'))
    .sort((a, b) => Number(b.allDay) - Number(a.allDay) || a.startAt - b.startAt);
  let nextGiven = false;
  return rows.map((entry) => {
    const meta = !entry.allDay && entry.endAt > entry.startAt ? `${entry.typeLabel} · ${entry.timeLabel}` : entry.typeLabel;
    if (!isToday) return { entry, state: null, meta };
    let state: AgendaState;
    if (entry.allDay) state = 'later';
    else if (entry.endAt < now && entry.type !== 'todo') state = 'past';
    else if (entry.startAt <= now) state = 'now';
    else if (!nextGiven) {
      state = 'next';
      nextGiven = true;
    } else state = 'later';
    return { entry, state, meta };
  });
}

export function agendaTitle(day: DayKey, today: DayKey): string {
  return `${day === today ? '今天' : monthDayText(day)} · 周${weekdayName(day)}`;
}
