// The figures of the sleep pane: the Sunday-first month, the nightly and nap bands of the
// schedule tab, the duration columns and the advice line.
import { napDaily } from './sleep_naps';
import { type SleepCycle, type SleepNap, type SleepPeriodStats, scheduleOffset, schedulePosition } from './sleep_model';
import { addDays, localDateTime, usableTimeZone } from './sleep_time';

/** The cells of a month ("YYYY-MM"), Sunday first: null for each blank before the 1st. */
export function sleepMonthCells(month: string): (string | null)[] {
  const [y, m] = month.split('-').map(Number);
  const blanks = new Date(y, m - 1, 1).getDay();
  const days = new Date(y, m, 0).getDate();
  return [...Array.from({ length: blanks }, () => null), ...Array.from({ length: days }, (_, i) => `${month}-${String(i + 1).padStart(2, '0')}`)];
}

export const shiftMonth = (month: string, by: number) => {
  const [y, m] = month.split('-').map(Number);
  const d = new Date(y, m - 1 + by, 1);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}`;
};

/** "M/D" of a date text. */
export const shortDate = (date: string) => `${Number(date.slice(5, 7))}/${Number(date.slice(8, 10))}`;

const localMinute = (r: { record_time: number; timezone_id?: string | null }, zone: string) =>
  localDateTime(r.record_time, r.timezone_id ? usableTimeZone(r.timezone_id) : zone).minute;

export interface ScheduleBand {
  date: string;
  /** Percent positions on the 18:00 to 12:00 axis; none when the night has no drawable band. */
  band: { left: number; width: number } | null;
}

/** The last 10 cycles of the period holding a record, in date order, each with its band. */
export function scheduleBands(cycles: readonly SleepCycle[], days: number, today: string, zone: string): ScheduleBand[] {
  const first = addDays(today, -(days - 1));
  const kept = cycles
    .filter((c) => c.cycleDate >= first && c.cycleDate <= today && (c.sleep || c.wake))
    .sort((a, b) => (a.cycleDate < b.cycleDate ? -1 : 1))
    .slice(-10);
  return kept.map((c) => {
    if (!c.sleep || !c.wake) return { date: c.cycleDate, band: null };
    const from = schedulePosition(scheduleOffset(localMinute(c.sleep, zone)));
    const to = schedulePosition(scheduleOffset(localMinute(c.wake, zone)));
    return { date: c.cycleDate, band: to > from ? { left: from * 100, width: (to - from) * 100 } : null };
  });
}

/** The last 10 nap days of the period, each nap placed on 11:00 to 19:00. */
export function napBands(naps: readonly SleepNap[], days: number, today: string): { date: string; bands: { left: number; width: number }[] }[] {
  const first = addDays(today, -(days - 1));
  const pos = (m: number) => Math.min(1, Math.max(0, (m - 660) / 480));
  return napDaily(naps)
    .filter((d) => d.date >= first && d.date <= today)
    .sort((a, b) => (a.date < b.date ? -1 : 1))
    .slice(-10)
    .map((d) => ({
      date: d.date,
      bands: d.spans.map((s) => ({ left: pos(s.start) * 100, width: Math.max(1, (pos(s.end) - pos(s.start)) * 100) })),
    }));
}

export interface DurationColumn {
  date: string;
  nightMinutes: number | null;
  napMinutes: number;
  nightHeight: number | null;
  napHeight: number | null;
}

/** One column per date of the period, oldest first, scaled against max(480, the longest night). */
export function durationColumns(cycles: readonly SleepCycle[], naps: readonly SleepNap[], days: number, today: string): { scale: number; columns: DurationColumn[] } {
  const dates = Array.from({ length: days }, (_, i) => addDays(today, -(days - 1) + i));
  const nights = new Map(cycles.filter((c) => c.durationMinutes !== null).map((c) => [c.cycleDate, c.durationMinutes as number]));
  const napsByDay = new Map(napDaily(naps).map((d) => [d.date, d.minutes]));
  const scale = Math.max(480, ...dates.map((d) => nights.get(d) ?? 0));
  return {
    scale,
    columns: dates.map((date) => {
      const night = nights.get(date) ?? null;
      const nap = napsByDay.get(date) ?? 0;
      return {
        date,
        nightMinutes: night,
        napMinutes: nap,
        nightHeight: night !== null ? Math.max(8, (night / scale) * 100) : null,
        napHeight: nap > 0 ? Math.max(4, (nap / scale) * 100) : null,
      };
    }),
  };
}

/** The advice line under the schedule. */
export function scheduleInsight(stats: SleepPeriodStats): string {
  if (stats.completeCount === 0) return '完成一次睡觉和起床打卡后，可以看作息是否稳定。';
  if (stats.regularityScore !== null && stats.regularityScore >= 80) return '最近作息比较稳定，继续保持这个节奏。';
  if (stats.sleepWindowHitRate !== null && stats.sleepWindowHitRate < 0.5) return '睡觉打卡经常落在设定时段之外，可以看看是不是该调整睡觉时段。';
  return '记录还在积累，规律度会随着完整周期变得更准确。';
}

/** "HH:mm" of a nap instant in device time. */
export const deviceClock = (ms: number) => {
  const d = new Date(ms);
  return `${String(d.getHours()).padStart(2, '0')}:${String(d.getMinutes()).padStart(2, '0')}`;
};

/** Whether a nap started on that date, read in the nap's own zone. */
export const napOnDate = (nap: SleepNap, date: string) => localDateTime(nap.start_time, usableTimeZone(nap.timezone_id)).date === date;
