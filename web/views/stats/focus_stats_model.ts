// The focus tab's figures: the period's minutes against the period before, trends, the best
// three-hour slot, moods, the share of the period in the total so far, the minutes per event and
// per day and hour. Only counted sessions (live, at least a minute) take part, so no figure is
// ever negative, NaN or infinite. Pure; "now" is passed in.
import { FOCUS_MOOD_OPTIONS, isActiveFocusSession } from '../../core/model_status';
import { dateKey, dayStart, minutesLabel } from '../../core/time';
import { displayColor } from '../../events';
import { calendarDayIndex, eventStatsRange, shiftEventStatsDate, statsEvents, type StatsDimension, type StatsRange } from './event_stats_model';

type Row = Record<string, unknown>;
const pad = (n: number) => String(n).padStart(2, '0');

/** A counted session with its start and whole minutes. */
export interface CountedSession {
  start: number;
  minutes: number;
  mood: string;
  eventId: string;
}

/** The sessions that count, read once: live, at least a minute long, with a start. */
export function countedSessions(sessions: readonly Row[]): CountedSession[] {
  const out: CountedSession[] = [];
  for (const s of sessions) {
    if (!isActiveFocusSession(s)) continue;
    const start = Number(s.start_time);
    if (!Number.isFinite(start) || start <= 0) continue;
    out.push({ start, minutes: Math.round(Number(s.duration) / 60), mood: String(s.mood ?? '').trim().toLowerCase(), eventId: String(s.focus_item_id ?? '') });
  }
  return out;
}

export const sessionsIn = (sessions: readonly CountedSession[], range: StatsRange) => sessions.filter((s) => s.start >= range.start && s.start < range.end);
export const minutesOf = (sessions: readonly CountedSession[]) => sessions.reduce((n, s) => n + s.minutes, 0);

export interface TrendPoint {
  label: string;
  value: number;
}

export interface FocusOverviewData {
  focusMinutes: number;
  previousFocusMinutes: number;
  sessionCount: number;
  activeDays: number;
  activeDayTarget: number;
  averageSessionMinutes: number;
  longestSessionMinutes: number;
  bestTrendLabel: string;
  bestTrendMinutes: number;
  currentTrend: TrendPoint[];
  previousTrend: TrendPoint[];
  comparisonLabel: string;
  currentPeriodLabel: string;
  previousPeriodLabel: string;
}

const WEEKDAY_CHARS = ['一', '二', '三', '四', '五', '六', '日'];
const PERIOD_TEXTS: Record<StatsDimension, { comparison: string; current: [string, string]; selected: [string, string] }> = {
  week: { comparison: '7天专注对比', current: ['本周', '上周'], selected: ['所选周', '前一周'] },
  month: { comparison: '月度专注对比', current: ['本月', '上月'], selected: ['所选月', '前一月'] },
  year: { comparison: '年度专注对比', current: ['本年', '上年'], selected: ['所选年', '前一年'] },
};

const asDimension = (range: string): StatsDimension => (range === 'week' || range === 'month' ? range : 'year');

/** The period's buckets: days of a week or month, months of a year. */
function trendOf(range: StatsDimension, period: StatsRange, sessions: readonly CountedSession[]): TrendPoint[] {
  const first = new Date(period.start);
  const labels =
    range === 'week'
      ? WEEKDAY_CHARS
      : range === 'month'
        ? Array.from({ length: new Date(first.getFullYear(), first.getMonth() + 1, 0).getDate() }, (_, i) => String(i + 1))
        : Array.from({ length: 12 }, (_, i) => `${i + 1}月`);
  const values = labels.map(() => 0);
  for (const s of sessions) {
    const i = range === 'year' ? new Date(s.start).getMonth() : calendarDayIndex(period.start, s.start);
    if (i >= 0 && i < values.length) values[i] += s.minutes;
  }
  return labels.map((label, i) => ({ label, value: values[i] }));
}

const daysIn = (range: StatsRange) => calendarDayIndex(range.start, range.end);

export function createFocusOverviewData(sessions: readonly CountedSession[], range: string, anchor: Date, now: number = Date.now()): FocusOverviewData {
  const dimension = asDimension(range);
  const period = eventStatsRange(dimension, anchor);
  const previous = eventStatsRange(dimension, shiftEventStatsDate(dimension, anchor, -1));
  const current = sessionsIn(sessions, period);
  const before = sessionsIn(sessions, previous);
  const currentTrend = trendOf(dimension, period, current);
  const focusMinutes = minutesOf(current);
  const best = currentTrend.reduce((top, p) => (p.value > top.value ? p : top), { label: '--', value: 0 });
  const texts = PERIOD_TEXTS[dimension];
  const [currentPeriodLabel, previousPeriodLabel] = period.start === eventStatsRange(dimension, new Date(now)).start ? texts.current : texts.selected;
  return {
    focusMinutes,
    previousFocusMinutes: minutesOf(before),
    sessionCount: current.length,
    activeDays: new Set(current.map((s) => dateKey(s.start))).size,
    activeDayTarget: dimension === 'year' ? daysIn(period) : currentTrend.length,
    averageSessionMinutes: current.length ? Math.floor(focusMinutes / current.length) : 0,
    longestSessionMinutes: current.reduce((n, s) => Math.max(n, s.minutes), 0),
    bestTrendLabel: best.label,
    bestTrendMinutes: best.value,
    currentTrend,
    previousTrend: trendOf(dimension, previous, before),
    comparisonLabel: texts.comparison,
    currentPeriodLabel,
    previousPeriodLabel,
  };
}

export const MOOD_META: readonly { key: string; label: string }[] = FOCUS_MOOD_OPTIONS.map((o) => ({ key: o.value, label: o.label }));

export interface FocusMoodShare {
  key: string;
  label: string;
  count: number;
  minutes: number;
}

export interface FocusReportData extends FocusOverviewData {
  timeSlots: TrendPoint[];
  bestTimeText: string;
  bestTimeSessionCount: number;
  bestTimeSharePercent: number;
  moods: FocusMoodShare[];
}

export function createFocusReportData(sessions: readonly CountedSession[], range: string, anchor: Date, now: number = Date.now()): FocusReportData {
  const overview = createFocusOverviewData(sessions, range, anchor, now);
  const current = sessionsIn(sessions, eventStatsRange(asDimension(range), anchor));
  const slotOf = (s: CountedSession) => Math.floor(new Date(s.start).getHours() / 3);
  const timeSlots = Array.from({ length: 8 }, (_, i) => ({ label: pad(3 * i), value: 0 }));
  for (const s of current) timeSlots[slotOf(s)].value += s.minutes;
  let best = 0;
  timeSlots.forEach((slot, i) => {
    if (slot.value > timeSlots[best].value) best = i;
  });
  const bestTimeSessionCount = current.filter((s) => slotOf(s) === best).length;
  const moods = MOOD_META.map((m) => ({ ...m, count: 0, minutes: 0 }));
  for (const s of current) {
    // Anything but the two marked states (a value another client wrote, or none) is the normal one.
    const mood = moods.find((m) => m.key === s.mood && m.key !== 'normal') ?? moods.find((m) => m.key === 'normal')!;
    mood.count += 1;
    mood.minutes += s.minutes;
  }
  return {
    ...overview,
    timeSlots,
    bestTimeText: `${pad(3 * best)}:00–${pad(3 * best + 3)}:00`,
    bestTimeSessionCount,
    bestTimeSharePercent: current.length ? Math.floor((bestTimeSessionCount * 100) / current.length) : 0,
    moods,
  };
}

/** The truncated change in percent, or null against nothing. */
export function percentageChange(current: number, previous: number): number | null {
  if (!(previous > 0) || !Number.isFinite(current)) return null;
  return Math.trunc(((current - previous) * 100) / previous);
}

export function durationComparison(current: number, previous: number): string {
  if (!(current > 0)) return '暂无新增';
  if (!(previous > 0)) return '暂无基准';
  const change = Math.round(((current - previous) * 100) / previous);
  if (change === 0) return '持平';
  return change > 0 ? `+${change}%` : `-${Math.abs(change)}%`;
}

/** "2h5m", "2h" or "45m". */
export function formatReportDuration(minutes: number): string {
  const m = Math.max(0, Math.round(Number.isFinite(minutes) ? minutes : 0));
  const h = Math.floor(m / 60);
  const rest = m % 60;
  if (h && rest) return `${h}h${rest}m`;
  return h ? `${h}h` : `${rest}m`;
}

export function formatContribution(percent: number): string {
  if (percent > 0 && percent < 0.1) return '<0.1%';
  return `${(Number.isFinite(percent) ? percent : 0).toFixed(1)}%`;
}

/** A value on the line chart: "45m" below an hour, else hours to one decimal. */
export function formatAxisDuration(minutes: number): string {
  return minutes < 60 ? `${Math.round(minutes)}m` : `${(minutes / 60).toFixed(1)}h`;
}

/** [top, middle, 0] of a minute axis whose largest value is `max`. */
export function minuteAxisTicks(max: number): [number, number, number] {
  const m = Math.max(0, Number.isFinite(max) ? max : 0);
  const step = Math.max(15, Math.ceil(m / 2 / 15) * 15);
  const top = Math.max(2 * step, Math.ceil(m / step) * step);
  return [top, Math.round(top / 2), 0];
}

/** A tick or a day's minutes: "45分", "1时", "1时30分". */
export function minuteTickLabel(minutes: number): string {
  if (minutes < 60) return `${minutes}分`;
  const rest = minutes % 60;
  return `${Math.floor(minutes / 60)}时${rest ? `${rest}分` : ''}`;
}

/** A duration as `minutesLabel` without blanks: "1小时5分钟". */
export const compactMinutes = (minutes: number) => minutesLabel(minutes).replace(/\s+/g, '');

export interface Accumulation {
  historyMinutes: number;
  periodMinutes: number;
  previousMinutes: number;
  totalMinutes: number;
  /** The period's share of the total so far, 0 to 100. */
  periodShare: number;
  historyShare: number;
}

export function createAccumulation(sessions: readonly CountedSession[], range: string, anchor: Date): Accumulation {
  const dimension = asDimension(range);
  const period = eventStatsRange(dimension, anchor);
  const historyMinutes = minutesOf(sessions.filter((s) => s.start < period.start));
  const periodMinutes = minutesOf(sessionsIn(sessions, period));
  const previousMinutes = minutesOf(sessionsIn(sessions, eventStatsRange(dimension, shiftEventStatsDate(dimension, anchor, -1))));
  const total = historyMinutes + periodMinutes;
  const periodShare = total > 0 ? (periodMinutes * 100) / total : 0;
  return { historyMinutes, periodMinutes, previousMinutes, totalMinutes: total, periodShare, historyShare: Math.max(0, 100 - periodShare) };
}

export interface EventMinutes {
  eventId: string;
  label: string;
  minutes: number;
  share: number;
  color: string;
}

/** The period's minutes per event, largest first, the first eight. Todo and plan sessions are not listed. */
export function eventFocusContributions(events: readonly Row[], periodSessions: readonly CountedSession[]): EventMinutes[] {
  const total = minutesOf(periodSessions);
  const byEvent = new Map<string, number>();
  for (const s of periodSessions) byEvent.set(s.eventId, (byEvent.get(s.eventId) ?? 0) + s.minutes);
  return statsEvents(events)
    .map((e) => {
      const minutes = byEvent.get(String(e.id)) ?? 0;
      return { eventId: String(e.id), label: String(e.name ?? ''), minutes, share: total > 0 ? Math.round((minutes * 100) / total) : 0, color: displayColor(e.color) };
    })
    .filter((e) => e.minutes > 0)
    .sort((a, b) => b.minutes - a.minutes)
    .slice(0, 8);
}

/** Minutes per local day key. */
export function minutesByDay(sessions: readonly CountedSession[]): Map<string, number> {
  const out = new Map<string, number>();
  for (const s of sessions) {
    const key = dateKey(s.start);
    out.set(key, (out.get(key) ?? 0) + s.minutes);
  }
  return out;
}

/** Minutes of the sessions that start in each hour of the day. */
export function hourlyMinutes(sessions: readonly CountedSession[], day: number): number[] {
  const start = dayStart(day);
  const hours = Array<number>(24).fill(0);
  for (const s of sessions) if (dayStart(s.start) === start) hours[new Date(s.start).getHours()] += s.minutes;
  return hours;
}

/** The grid level of a day's minutes: one step per half hour, at most 4. */
export const focusLevel = (minutes: number) => Math.min(4, Math.ceil(minutes / 30));
