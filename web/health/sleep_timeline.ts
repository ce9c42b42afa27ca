// Geometry of the sleep card's 48-hour timeline: yesterday 00:00 to tomorrow 00:00 in the
// device zone, every position a percentage of that span.
import { buildCycles, type SleepNap, type SleepRecord } from './sleep_model';
import { isPendingNap } from './sleep_naps';
import {
  addDays, formatCardDate, formatDurationCompact, formatMinute, localDateTime, usableTimeZone, zonedTimestamp,
} from './sleep_time';

export const TIMELINE_MIN_NAP_WIDTH = 0.6;
export const TIMELINE_AXIS_LABELS = [
  { at: 0, text: '00:00' }, { at: 25, text: '12:00' }, { at: 50, text: '00:00' }, { at: 75, text: '12:00' }, { at: 100, text: '00:00' },
];

export interface TimelineBar {
  key: string;
  left: number;
  width: number;
  label: string;
}

export interface TimelineMarker {
  key: string;
  kind: 'sleep' | 'wake';
  position: number;
  label: string;
}

export interface TimelineGeometry {
  sleepBars: TimelineBar[];
  napBars: TimelineBar[];
  markers: TimelineMarker[];
  ticks: { position: number; tall: boolean }[];
  dateLabels: [string, string];
}

export function timelineGeometry(records: readonly SleepRecord[], naps: readonly SleepNap[], now: number, deviceZone: string): TimelineGeometry {
  const zone = usableTimeZone(deviceZone);
  const today = localDateTime(now, zone).date;
  const yesterday = addDays(today, -1);
  const start = zonedTimestamp(yesterday, 0, zone);
  const end = zonedTimestamp(addDays(today, 1), 0, zone);
  const pct = (t: number) => Math.min(100, Math.max(0, ((t - start) / (end - start)) * 100));
  const overlaps = (a: number, b: number) => a < end && b > start;

  const sleepBars: TimelineBar[] = [];
  for (const c of buildCycles(records)) {
    if (!c.sleep || !c.wake || c.durationMinutes === null) continue;
    if (!overlaps(c.sleep.record_time, c.wake.record_time)) continue;
    const left = pct(c.sleep.record_time);
    sleepBars.push({ key: c.cycleDate, left, width: pct(c.wake.record_time) - left, label: formatDurationCompact(c.durationMinutes) });
  }

  const napBars: TimelineBar[] = [];
  for (const nap of naps) {
    if (isPendingNap(nap, now)) continue;
    const napEnd = typeof nap.end_time === 'number' ? nap.end_time : now;
    if (!overlaps(nap.start_time, napEnd)) continue;
    const left = pct(nap.start_time);
    napBars.push({ key: nap.id, left, width: Math.max(TIMELINE_MIN_NAP_WIDTH, pct(napEnd) - left), label: '午休' });
  }

  const markers = records
    .filter((r) => r.status !== 'deleted' && r.status !== 'permanently_deleted' && r.record_time >= start && r.record_time <= end)
    .map((r): TimelineMarker => ({
      key: r.id,
      kind: r.record_type === 'SLEEP' ? 'sleep' : 'wake',
      position: pct(r.record_time),
      label: formatMinute(localDateTime(r.record_time, usableTimeZone(r.timezone_id)).minute),
    }));

  return {
    sleepBars, napBars, markers,
    ticks: Array.from({ length: 49 }, (_, i) => ({ position: (i * 100) / 48, tall: i % 12 === 0 })),
    dateLabels: [`昨天，${formatCardDate(yesterday)}`, `今天，${formatCardDate(today)}`],
  };
}
