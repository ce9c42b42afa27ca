// Pure rules of the tasks page: sidebar width and order, the normal-list content's "新建" menu,
// card order, deletion texts and the week card's labels.
import { listSort } from '../core/model_status';
import { dateKey } from '../core/time';
import { loadUiPrefs, saveUiPrefs } from '../core/ui_prefs';
import { MIN_DETAIL_PANE_WIDTH, SPLIT_RESIZER } from './split_pane';
import type { TaskListType } from './task_lists';

export const SIDEBAR_DEFAULT_WIDTH = 280;
export const SIDEBAR_MIN_WIDTH = 240;
export const SIDEBAR_MAX_WIDTH = 500;
export const MIN_EVENT_GRID_WIDTH = 320;
export const EVENT_SPLIT_BREAKPOINT = MIN_EVENT_GRID_WIDTH + MIN_DETAIL_PANE_WIDTH + SPLIT_RESIZER;
export const DRAG_THRESHOLD_PX = 5;
export const LONG_PRESS_MS = 260;
export const MOVE_CANCEL_PX = 6;

export function clampSidebarWidth(width: number): number {
  return Math.round(Math.min(SIDEBAR_MAX_WIDTH, Math.max(SIDEBAR_MIN_WIDTH, width)));
}

export function loadSidebarWidth(storage?: Storage | null): number {
  const stored = loadUiPrefs(storage).sidebarWidth;
  return typeof stored === 'number' && Number.isFinite(stored) ? clampSidebarWidth(stored) : SIDEBAR_DEFAULT_WIDTH;
}

export function saveSidebarWidth(width: number, storage?: Storage | null): void {
  saveUiPrefs({ sidebarWidth: clampSidebarWidth(width) }, storage);
}

export interface SidebarEntry<L> {
  list: L;
  count: number;
  selected: boolean;
  type: TaskListType;
}

/** All three kinds together by sort order, then name in Chinese collation. */
export function sidebarOrder<L extends Record<string, unknown>>(groups: ReadonlyArray<readonly SidebarEntry<L>[]>): SidebarEntry<L>[] {
  const entries = groups.flat();
  const sorted = listSort(entries.map((e) => e.list));
  return sorted.map((list) => entries.find((e) => e.list === list)!);
}

/** The order after dropping `dragged` before or after `target`. */
export function moveIdNextTo(ids: readonly string[], dragged: string, target: string, after: boolean): string[] {
  if (dragged === target) return [...ids];
  const rest = ids.filter((id) => id !== dragged);
  const at = rest.indexOf(target);
  if (at < 0) return [...ids];
  rest.splice(after ? at + 1 : at, 0, dragged);
  return rest;
}

export const sameOrder = (a: readonly string[], b: readonly string[]) => a.length === b.length && a.every((id, i) => id === b[i]);

/** The confirmation text before a list is deleted. */
export function taskListDeleteText(name: string, kind: TaskListType): string {
  const tail =
    kind === 'TODO' ? '」吗？清单内的待办会移入最近删除。' : kind === 'GOAL' ? '」吗？清单内的目标与计划会一并删除。' : '」吗？清单内的事件会移动到未分类。';
  return `确定删除「${name}${tail}`;
}

export type EventCardKind = 'event' | 'countdown' | 'water' | 'weight' | 'sleep' | 'ledger' | 'period' | 'note-group';

/** The confirmation text before a card of the normal-list content is deleted. */
export function cardDeleteText(kind: 'event' | 'countdown' | 'water' | 'weight' | 'sleep', title: string): string {
  switch (kind) {
    case 'countdown':
      return `确定删除倒数日「${title}」吗？`;
    case 'water':
      return `确定删除喝水卡片「${title || '喝水'}」及其记录吗？`;
    case 'weight':
      return `确定删除体重卡片「${title || '体重'}」及其记录吗？`;
    case 'sleep':
      return `确定删除起床睡觉卡片「${title || '起床睡觉打卡'}」及其记录吗？`;
    default:
      return `确定删除事件「${title}」吗？`;
  }
}

export type CreateMenuKey = 'event' | 'countdown' | 'water' | 'weight' | 'sleep' | 'ledger' | 'note-group' | 'period';

/** The entries of the "新建" menu; a list holds at most one water, weight and sleep card. */
export function createMenuEntries(has: { water: boolean; weight: boolean; sleep: boolean }): Array<{ key: CreateMenuKey; label: string }> {
  const entries: Array<{ key: CreateMenuKey; label: string; hidden?: boolean }> = [
    { key: 'event', label: '新建事件' },
    { key: 'countdown', label: '新建倒数日' },
    { key: 'water', label: '喝水卡片', hidden: has.water },
    { key: 'weight', label: '体重卡片', hidden: has.weight },
    { key: 'sleep', label: '起床睡觉', hidden: has.sleep },
    { key: 'ledger', label: '记账卡片' },
    { key: 'note-group', label: '笔记组' },
    { key: 'period', label: '生理期' },
  ];
  return entries.filter((e) => !e.hidden).map(({ key, label }) => ({ key, label }));
}

export const CREATE_MENU_WIDTH = 120;
export const CREATE_MENU_GAP = 6;

/** The "新建" menu sits under the button, its right part aligned with the button's right edge. */
export function createMenuPosition(button: { right: number; bottom: number }): { x: number; y: number } {
  return { x: button.right - CREATE_MENU_WIDTH, y: button.bottom + CREATE_MENU_GAP };
}

/** "今天 09:05", "昨天 …", "3天前 …", else "M/D …"; "无记录" without a time. */
export function relativeTimeLabel(at: number | null | undefined, now: number = Date.now()): string {
  if (at === null || at === undefined || !Number.isFinite(at)) return '无记录';
  const then = new Date(at);
  const dayStart = (d: Date) => new Date(d.getFullYear(), d.getMonth(), d.getDate()).getTime();
  const days = Math.round((dayStart(new Date(now)) - dayStart(then)) / 86_400_000);
  const hhmm = `${String(then.getHours()).padStart(2, '0')}:${String(then.getMinutes()).padStart(2, '0')}`;
  let day: string;
  if (days === 0) day = '今天';
  else if (days === 1) day = '昨天';
  else if (days >= 2 && days <= 6) day = `${days}天前`;
  else day = `${then.getMonth() + 1}/${then.getDate()}`;
  return `${day} ${hhmm}`;
}

export const WEEKDAY_LABELS = ['一', '二', '三', '四', '五', '六', '日'] as const;

/** Monday to Sunday of the week holding `now`, with the records' count per day. */
export function weekStrip(recordTimes: readonly number[], now: number = Date.now()): Array<{ day: string; label: string; count: number; today: boolean }> {
  const today = new Date(now);
  const offset = (today.getDay() + 6) % 7;
  const monday = new Date(today.getFullYear(), today.getMonth(), today.getDate() - offset);
  const counts = new Map<string, number>();
  for (const t of recordTimes) counts.set(dateKey(t), (counts.get(dateKey(t)) ?? 0) + 1);
  const todayKey = dateKey(now);
  return WEEKDAY_LABELS.map((label, i) => {
    const day = dateKey(new Date(monday.getFullYear(), monday.getMonth(), monday.getDate() + i));
    return { day, label, count: counts.get(day) ?? 0, today: day === todayKey };
  });
}

/** The first two of the event's comma-separated tags. */
export function eventCardTags(tags: unknown): string[] {
  return String(tags ?? '')
    .split(',')
    .map((t) => t.trim())
    .filter(Boolean)
    .slice(0, 2);
}

/**
 * The week card's accent: a stored "#RRGGBB", or "#AARRGGBB" with alpha first, as CSS; the
 * light primary colour otherwise.
 */
export function eventAccentColor(color: unknown): string {
  const text = String(color ?? '').trim();
  if (/^#[0-9a-f]{6}$/i.test(text)) return text;
  const m = /^#([0-9a-f]{2})([0-9a-f]{6})$/i.exec(text);
  if (m) return `#${m[2]}${m[1]}`;
  return 'var(--color-primary-light)';
}
