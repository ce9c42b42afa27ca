// The records page's rules apart from the page: which tabs show in which order, search and
// filters over reviews and notes, and the points of the mood trend.
import type { SyncData } from '../core/sync_data';
import type { Review, ReviewKind, ReviewPeriod } from './journal_review';
import { reviewPlainText } from './journal_review';
import { decodeBody, plainText } from './note_body';
import { allGroups, type Note, UNGROUPED_NOTE_GROUP_ID } from './note_model';

export type RecordTabId = 'review' | 'note';
export const TAB_LABELS: Readonly<Record<RecordTabId, string>> = { review: '复盘', note: '笔记' };
export const RECORD_TAB_SETTING = 'recordTabConfig';

export interface RecordTab {
  id: RecordTabId;
  visible: boolean;
}

const DEFAULT_TABS: readonly RecordTab[] = [{ id: 'review', visible: true }, { id: 'note', visible: true }];

/** The tabs from the synced setting's text: known ids once each, missing ones appended as visible. */
export function loadTabs(text: string | null | undefined): RecordTab[] {
  let parsed: unknown = [];
  if (text !== null && text !== undefined) {
    try {
      parsed = JSON.parse(text);
    } catch {
      return DEFAULT_TABS.map((t) => ({ ...t }));
    }
  }
  const tabs: RecordTab[] = [];
  for (const entry of Array.isArray(parsed) ? parsed : []) {
    const id = entry && typeof entry === 'object' ? (entry as { id?: unknown }).id : undefined;
    if ((id !== 'review' && id !== 'note') || tabs.some((t) => t.id === id)) continue;
    tabs.push({ id, visible: (entry as { visible?: unknown }).visible !== false });
  }
  for (const t of DEFAULT_TABS) if (!tabs.some((x) => x.id === t.id)) tabs.push({ ...t });
  return tabs;
}

export const NO_VISIBLE_TAB = '请在自定义设置中开启复盘或笔记';

/** A change of the tab list, refused when it would leave nothing to show. */
export function changeTabs(tabs: readonly RecordTab[], change: { move?: { id: RecordTabId; by: -1 | 1 }; toggle?: RecordTabId }): RecordTab[] | typeof NO_VISIBLE_TAB {
  const next = tabs.map((t) => ({ ...t }));
  if (change.move) {
    const at = next.findIndex((t) => t.id === change.move!.id);
    const to = at + change.move.by;
    if (at >= 0 && to >= 0 && to < next.length) [next[at], next[to]] = [next[to], next[at]];
  }
  if (change.toggle) {
    const tab = next.find((t) => t.id === change.toggle);
    if (tab) tab.visible = !tab.visible;
  }
  return next.some((t) => t.visible) ? next : NO_VISIBLE_TAB;
}

export interface ReviewFilter {
  group: string | null;
  period: ReviewPeriod | null;
  kind: ReviewKind;
  ascending: boolean;
}

export interface NoteFilter {
  group: string | null;
  tag: string | null;
  ascending: boolean;
  columns: 1 | 2;
}

export const DEFAULT_REVIEW_FILTER: ReviewFilter = { group: null, period: null, kind: 'ENTRY', ascending: false };
export const DEFAULT_NOTE_FILTER: NoteFilter = { group: null, tag: null, ascending: false, columns: 1 };

export const normalizeQuery = (query: string) => query.trim().toLowerCase();
const matches = (q: string, title: string, text: string) => !q || `${title}\n${text}`.toLowerCase().includes(q);

/** Reviews in the page's order; filters count only while not searching. */
export function filterReviews(reviews: readonly Review[], filter: ReviewFilter, query: string): Review[] {
  const q = normalizeQuery(query);
  const searching = q !== '';
  return reviews
    .filter((r) => searching || (r.kind === filter.kind && (!filter.group || r.taskListId === filter.group) && (!filter.period || r.period === filter.period)))
    .filter((r) => matches(q, r.title, reviewPlainText(r)))
    .sort((a, b) => {
      const d = a.endDate < b.endDate ? -1 : a.endDate > b.endDate ? 1 : a.createdAt - b.createdAt;
      return filter.ascending ? d : -d;
    });
}

/** Notes of live groups (or none), in the page's order; filters count only while not searching. */
export function filterNotes(data: SyncData, filter: NoteFilter, query: string): Note[] {
  const q = normalizeQuery(query);
  const searching = q !== '';
  const groups = new Set(allGroups(data).map((g) => g.id));
  const notes = (Array.isArray(data.notes) ? (data.notes as Note[]) : []).filter((n) => {
    if (n.status !== 'active') return false;
    const group = String(n.group_id || UNGROUPED_NOTE_GROUP_ID);
    return group === UNGROUPED_NOTE_GROUP_ID || groups.has(group);
  });
  return notes
    .filter((n) => {
      if (searching) return true;
      if (filter.group && String(n.group_id || UNGROUPED_NOTE_GROUP_ID) !== filter.group) return false;
      return !filter.tag || (Array.isArray(n.tag_ids) && n.tag_ids.map(String).includes(filter.tag));
    })
    .filter((n) => matches(q, String(n.title ?? ''), plainText(decodeBody(n.content))))
    .sort((a, b) => {
      const d = (Number(a.created_at) || 0) - (Number(b.created_at) || 0);
      return filter.ascending ? d : -d;
    });
}

/** Active task lists that have at least one review, in list order. */
export function reviewListPills(data: SyncData, reviews: readonly Review[]): { id: string; name: string }[] {
  const used = new Set(reviews.map((r) => r.taskListId).filter(Boolean));
  return (Array.isArray(data.task_lists) ? data.task_lists : [])
    .filter((l) => (l.status === undefined || l.status === null || l.status === 'active') && used.has(String(l.id)))
    .sort((a, b) => (Number(a.sort_order) || 0) - (Number(b.sort_order) || 0))
    .map((l) => ({ id: String(l.id), name: String(l.name ?? '') }));
}

export interface TrendPoint {
  id: string;
  x: number;
  y: number;
  value: number;
  label: string;
  tip: string;
}

export const TREND = { width: 600, height: 120, padding: 24 };

/** The last ten reviews with a mood (else a rating), oldest first, placed in the 600 × 120 image. */
export function moodTrendPoints(reviews: readonly Review[]): TrendPoint[] {
  const valued = reviews
    .map((r) => ({ r, v: r.mood !== null && r.mood > 0 ? r.mood : r.rating }))
    .filter((x) => x.v > 0)
    .sort((a, b) => (a.r.endDate < b.r.endDate ? -1 : a.r.endDate > b.r.endDate ? 1 : a.r.createdAt - b.r.createdAt))
    .slice(-10);
  const n = valued.length;
  if (n < 2) return [];
  return valued.map(({ r, v }, i) => {
    const value = Math.min(5, Math.max(1, Math.round(v)));
    const [, m, d] = r.endDate.split('-').map(Number);
    return {
      id: r.id,
      x: TREND.padding + (552 * i) / (n - 1),
      y: 96 - (72 * (value - 1)) / 4,
      value,
      label: `${m}/${d}`,
      tip: `${r.endDate} 心情 ${value} 分`,
    };
  });
}
