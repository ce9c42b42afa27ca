// The review page's arithmetic: filters, date steps, the Monday weeks and month grids, blocks on
// the hour grids, month bands and chips, and the timeline's groups. Every day is a local
// calendar day ("YYYY-MM-DD"); steps go by calendar days and months, never by 24 hours. Pure.
import { dateKey } from '../core/time';
import { addDays, type DayKey } from '../todos';
import { SCHEDULE_TYPE_OPTIONS, type ScheduleEntry, type ScheduleEntryType } from './schedule_entries';

export type ScheduleViewMode = 'list' | 'timeline' | 'day' | 'week' | 'month';
export type ScheduleTypeFilter = 'all' | ScheduleEntryType;

export const SCHEDULE_VIEW_MODES: ReadonlyArray<{ value: ScheduleViewMode; label: string }> = [
  { value: 'list', label: '列表' },
  { value: 'timeline', label: '时间线' },
  { value: 'day', label: '日' },
  { value: 'week', label: '周' },
  { value: 'month', label: '月' },
];

export const PLAN_AMOUNT_LABELS: Readonly<Record<string, string>> = {
  CHECK_IN: '完成次数',
  QUANTIFIED: '完成量',
  LINKED_EVENT_COUNT: '事件次数',
  LINKED_EVENT_PROP: '属性值',
  LINKED_FOCUS_DURATION: '专注时长',
  LINKED_FOCUS_COUNT: '专注次数',
  LINKED_TODO: '待办完成',
};

export const planAmountLabel = (recordType: unknown) => PLAN_AMOUNT_LABELS[String(recordType ?? '')] ?? '完成量';

// Geometry of the grids.
export const DAY_HOUR_PX = 60;
export const DAY_MIN_BLOCK_PX = 24;
export const WEEK_HOUR_PX = 52;
export const WEEK_MIN_BLOCK_PX = 20;
export const MONTH_CHIP_PX = 18;
export const MONTH_CHIP_GAP = 2;
export const MONTH_MORE_MIN_PX = 11;
export const MONTH_CHIPS_UNMEASURED = 4;
export const MONTH_BAND_PX = 20;

export const WEEKDAY_NAMES = ['周一', '周二', '周三', '周四', '周五', '周六', '周日'];
export const MONDAY_HEADS = ['一', '二', '三', '四', '五', '六', '日'];

export const typeFilterLabel = (type: ScheduleTypeFilter) => SCHEDULE_TYPE_OPTIONS.find((o) => o.value === type)?.label ?? '全部';

/** Entries of the type (all for "all"); with lists chosen, only entries on one of them. */
export function filterScheduleEntries(entries: readonly ScheduleEntry[], type: ScheduleTypeFilter, listIds: readonly string[]): ScheduleEntry[] {
  const lists = new Set(listIds);
  return entries.filter(
    (e) => (type === 'all' || e.type === type) && (lists.size === 0 || (e.taskListId !== null && lists.has(e.taskListId))),
  );
}

const parts = (day: DayKey) => day.split('-').map(Number) as [number, number, number];

/** The view date moved by n months (month view, the day kept inside the month), 7n days (week) or n days. */
export function navigateViewDate(day: DayKey, mode: string, n: number): DayKey {
  const [y, m, d] = parts(day);
  if (mode === 'month') {
    const last = new Date(y, m + n, 0).getDate();
    return dateKey(new Date(y, m - 1 + n, Math.min(d, last)));
  }
  return addDays(day, mode === 'week' ? 7 * n : n);
}

/** Monday of the day's week. */
export function mondayOfDay(day: DayKey): DayKey {
  const [y, m, d] = parts(day);
  return addDays(day, -((new Date(y, m - 1, d).getDay() + 6) % 7));
}

export function weekDays(day: DayKey): DayKey[] {
  const monday = mondayOfDay(day);
  return Array.from({ length: 7 }, (_, i) => addDays(monday, i));
}

/** "M/D - M/D" of the Monday week, "YYYY年M月", or the day itself. */
export function viewDateLabel(day: DayKey, mode: string): string {
  const [y, m] = parts(day);
  if (mode === 'month') return `${y}年${m}月`;
  if (mode === 'week') {
    const days = weekDays(day);
    const short = (key: DayKey) => `${Number(key.slice(5, 7))}/${Number(key.slice(8, 10))}`;
    return `${short(days[0])} - ${short(days[6])}`;
  }
  return day;
}

export interface MonthCell {
  day: DayKey;
  inMonth: boolean;
}

/** The month of the day as Monday-first weeks, padded with the neighbouring months' days. */
export function monthWeeks(day: DayKey): MonthCell[][] {
  const [y, m] = parts(day);
  const first = `${y}-${String(m).padStart(2, '0')}-01`;
  const last = dateKey(new Date(y, m, 0));
  const weeks: MonthCell[][] = [];
  for (let start = mondayOfDay(first); start <= last; start = addDays(start, 7)) {
    weeks.push(Array.from({ length: 7 }, (_, i) => {
      const key = addDays(start, i);
      return { day: key, inMonth: key.slice(0, 7) === first.slice(0, 7) };
    }));
  }
  return weeks;
}

export function entriesByDate(entries: readonly ScheduleEntry[]): Map<string, ScheduleEntry[]> {
  const out = new Map<string, ScheduleEntry[]>();
  for (const entry of entries) {
    const list = out.get(entry.date);
    if (list) list.push(entry);
    else out.set(entry.date, [entry]);
  }
  return out;
}

const minuteOfDay = (ms: number) => {
  const d = new Date(ms);
  return d.getHours() * 60 + d.getMinutes();
};

/** Where a timed entry sits on an hour grid: its start minute and a span of at least the minimum block. */
export function blockGeometry(entry: Pick<ScheduleEntry, 'startAt' | 'endAt'>, hourPx: number, minPx: number): { top: number; height: number } {
  const start = minuteOfDay(entry.startAt);
  const sameDay = dateKey(entry.endAt) === dateKey(entry.startAt);
  const end = sameDay ? minuteOfDay(entry.endAt) : 24 * 60;
  const minMinutes = (minPx / hourPx) * 60;
  const span = Math.max(end - start, minMinutes);
  return { top: (start / 60) * hourPx, height: Math.max((span / 60) * hourPx, minPx) };
}

/** How many chips fit a month cell of free height h for n entries (the rest behind the "more" line). */
export function visibleChipCount(freeHeight: number | null, n: number): number {
  if (freeHeight === null) return Math.min(n, MONTH_CHIPS_UNMEASURED);
  const step = MONTH_CHIP_PX + MONTH_CHIP_GAP;
  const fit = Math.floor((freeHeight + MONTH_CHIP_GAP) / step);
  if (fit >= n) return n;
  for (let s = fit; s >= 1; s -= 1) if (freeHeight - step * s >= MONTH_MORE_MIN_PX) return s;
  return 1;
}

export interface MonthBand {
  key: string;
  entry: ScheduleEntry;
  start: number;
  end: number;
  lane: number;
}

/** The cross-day todos of one week row as bands: runs of consecutive in-month cells, each in the first free lane. */
export function monthBands(week: readonly MonthCell[], byDate: ReadonlyMap<string, readonly ScheduleEntry[]>): MonthBand[] {
  const spans: Omit<MonthBand, 'lane'>[] = [];
  const open = new Map<string, { start: number; entry: ScheduleEntry; last: number }>();
  const close = (key: string) => {
    const run = open.get(key)!;
    spans.push({ key, entry: run.entry, start: run.start, end: run.last });
    open.delete(key);
  };
  week.forEach((cell, column) => {
    const here = new Map<string, ScheduleEntry>();
    if (cell.inMonth) for (const e of byDate.get(cell.day) ?? []) if (e.continuityKey) here.set(e.continuityKey, e);
    for (const key of [...open.keys()]) if (!here.has(key)) close(key);
    for (const [key, entry] of here) {
      const run = open.get(key);
      if (run) run.last = column;
      else open.set(key, { start: column, entry, last: column });
    }
  });
  for (const key of [...open.keys()]) close(key);
  spans.sort((a, b) => a.start - b.start || a.end - b.end || (a.key < b.key ? -1 : a.key > b.key ? 1 : 0));
  const laneEnds: number[] = [];
  return spans.map((span) => {
    let lane = laneEnds.findIndex((end) => end < span.start);
    if (lane === -1) {
      lane = laneEnds.length;
      laneEnds.push(span.end);
    } else laneEnds[lane] = span.end;
    return { ...span, lane };
  });
}

/** A day's chips: all-day first, then by start. */
export function chipOrder(entries: readonly ScheduleEntry[]): ScheduleEntry[] {
  return [...entries].sort((a, b) => Number(b.allDay) - Number(a.allDay) || a.startAt - b.startAt);
}

export type TimelineRow =
  | { kind: 'group'; day: DayKey; label: string; weekday: string }
  | { kind: 'entry'; entry: ScheduleEntry }
  | { kind: 'now'; at: number };

const pad = (n: number) => String(n).padStart(2, '0');
const SUNDAY_FIRST = ['周日', '周一', '周二', '周三', '周四', '周五', '周六'];

/** Entries grouped by date, newest first, with the "now" marker in today's group (or where today would be). */
export function timelineRows(entries: readonly ScheduleEntry[], now: number): TimelineRow[] {
  const today = dateKey(now);
  const sorted = [...entries].sort((a, b) => (a.date === b.date ? b.startAt - a.startAt : a.date < b.date ? 1 : -1));
  const rows: TimelineRow[] = [];
  let placed = false;
  const marker = () => {
    if (!placed) rows.push({ kind: 'now', at: now });
    placed = true;
  };
  let current = '';
  for (const entry of sorted) {
    if (entry.date !== current) {
      if (current === today) marker();
      if (!placed && entry.date < today) marker();
      current = entry.date;
      const [y, m, d] = parts(entry.date);
      rows.push({ kind: 'group', day: entry.date, label: `${pad(m)}/${pad(d)}`, weekday: SUNDAY_FIRST[new Date(y, m - 1, d).getDay()] });
    }
    if (entry.date === today && !placed && entry.startAt <= now) marker();
    rows.push({ kind: 'entry', entry });
  }
  marker();
  return rows;
}

/** "当天", "明天", "昨天", "N天后" or "N天前" of a day against the view date. */
export function relativeDayLabel(day: DayKey, viewDate: DayKey): string {
  const [y1, m1, d1] = parts(day);
  const [y2, m2, d2] = parts(viewDate);
  const diff = Math.round((Date.UTC(y1, m1 - 1, d1) - Date.UTC(y2, m2 - 1, d2)) / 86_400_000);
  if (diff === 0) return '当天';
  if (diff === 1) return '明天';
  if (diff === -1) return '昨天';
  return diff > 0 ? `${diff}天后` : `${-diff}天前`;
}

/** The view date's entries in time order, or else the 6 entries nearest to its noon. */
export function timelineFocusEntries(entries: readonly ScheduleEntry[], viewDate: DayKey): { nearby: boolean; items: ScheduleEntry[] } {
  const own = entries.filter((e) => e.date === viewDate).sort((a, b) => a.startAt - b.startAt);
  if (own.length > 0) return { nearby: false, items: own.slice(0, 6) };
  const [y, m, d] = parts(viewDate);
  const noon = new Date(y, m - 1, d, 12).getTime();
  return { nearby: true, items: [...entries].sort((a, b) => Math.abs(a.startAt - noon) - Math.abs(b.startAt - noon)).slice(0, 6) };
}

/** The date range of the timeline's overview: "MM/DD", two of them, or "暂无". */
export function timelineRangeLabel(entries: readonly ScheduleEntry[]): string {
  if (entries.length === 0) return '暂无';
  const days = entries.map((e) => e.date).sort();
  const short = (key: string) => `${key.slice(5, 7)}/${key.slice(8, 10)}`;
  return days[0] === days[days.length - 1] ? short(days[0]) : `${short(days[0])} - ${short(days[days.length - 1])}`;
}

/** The month of the projection window around the view date: from the first day of month -12 to the last of month +12. */
export function projectionWindow(viewDate: DayKey): [DayKey, DayKey] {
  const [y, m] = parts(viewDate);
  return [dateKey(new Date(y, m - 13, 1)), dateKey(new Date(y, m + 12, 0))];
}

/** "M月D日 周X". */
export function listDayTitle(day: DayKey): string {
  const [y, m, d] = parts(day);
  return `${m}月${d}日 ${WEEKDAY_NAMES[(new Date(y, m - 1, d).getDay() + 6) % 7]}`;
}
