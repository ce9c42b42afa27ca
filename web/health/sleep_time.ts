// Wall-clock arithmetic of sleep records in a named time zone. Records are shown in the zone in
// which they were made; a zone name another client wrote that this runtime does not know falls
// back to the device zone instead of breaking the card.

export const FALLBACK_TIME_ZONE = 'Asia/Shanghai';
const DAY_MS = 86_400_000;
const formatters = new Map<string, Intl.DateTimeFormat | null>();

function formatter(zone: string): Intl.DateTimeFormat | null {
  if (!formatters.has(zone)) {
    try {
      formatters.set(zone, new Intl.DateTimeFormat('en-US', {
        timeZone: zone, hourCycle: 'h23', year: 'numeric', month: '2-digit', day: '2-digit', hour: '2-digit', minute: '2-digit', second: '2-digit',
      }));
    } catch {
      formatters.set(zone, null);
    }
  }
  return formatters.get(zone) ?? null;
}

export function systemTimeZone(): string {
  try {
    const zone = Intl.DateTimeFormat().resolvedOptions().timeZone;
    return zone || FALLBACK_TIME_ZONE;
  } catch {
    return FALLBACK_TIME_ZONE;
  }
}

/** The zone itself when the runtime knows it, else the device zone. */
export function usableTimeZone(zone: unknown): string {
  if (typeof zone === 'string' && zone && formatter(zone)) return zone;
  return systemTimeZone();
}

interface WallClock {
  year: number;
  month: number;
  day: number;
  hour: number;
  minute: number;
  second: number;
}

function wallClock(ms: number, zone: string): WallClock {
  const f = formatter(usableTimeZone(zone)) ?? formatter(FALLBACK_TIME_ZONE)!;
  const parts: Record<string, number> = {};
  for (const p of f.formatToParts(new Date(ms))) if (p.type !== 'literal') parts[p.type] = Number(p.value);
  return { year: parts.year, month: parts.month, day: parts.day, hour: parts.hour === 24 ? 0 : parts.hour, minute: parts.minute, second: parts.second };
}

const pad = (n: number, w = 2) => String(n).padStart(w, '0');

function utcDate(date: string): number {
  const [y, m, d] = date.split('-').map(Number);
  const t = new Date(0);
  t.setUTCFullYear(y, m - 1, d);
  return t.getTime();
}

function dateOfUtc(ms: number): string {
  const d = new Date(ms);
  return `${pad(d.getUTCFullYear(), 4)}-${pad(d.getUTCMonth() + 1)}-${pad(d.getUTCDate())}`;
}

/** The wall-clock date and minute of the day of an instant in a zone. */
export function localDateTime(ms: number, zone: string): { date: string; minute: number } {
  const w = wallClock(ms, zone);
  return { date: `${pad(w.year, 4)}-${pad(w.month)}-${pad(w.day)}`, minute: w.hour * 60 + w.minute };
}

export function addDays(date: string, n: number): string {
  return dateOfUtc(utcDate(date) + n * DAY_MS);
}

/** Whole days from a to b. */
export function daysFrom(a: string, b: string): number {
  return Math.round((utcDate(b) - utcDate(a)) / DAY_MS);
}

function zoneOffset(ms: number, zone: string): number {
  const w = wallClock(ms, zone);
  const asUtc = Date.UTC(w.year, w.month - 1, w.day, w.hour, w.minute, w.second);
  return asUtc - Math.floor(ms / 1000) * 1000;
}

/** The instant whose wall clock in the zone reads that date and minute (two passes for clock changes). */
export function zonedTimestamp(date: string, minute: number, zone: string): number {
  const guess = utcDate(date) + minute * 60_000;
  const first = guess - zoneOffset(guess, zone);
  return guess - zoneOffset(first, zone);
}

export function formatMinute(m: number): string {
  const v = ((Math.round(m) % 1440) + 1440) % 1440;
  return `${pad(Math.floor(v / 60))}:${pad(v % 60)}`;
}

export function formatWindow(start: number, end: number): string {
  return `${formatMinute(start)}–${end <= start ? '次日' : ''}${formatMinute(end)}`;
}

export function formatCardDate(date: string): string {
  const [, m, d] = date.split('-').map(Number);
  return `${m}月${d}日`;
}

export function formatDurationCompact(min: number): string {
  const v = Math.max(0, Math.round(min));
  return `${Math.floor(v / 60)}h${v % 60}m`;
}

export function formatDurationChinese(min: number): string {
  const v = Math.max(0, Math.round(min));
  const h = Math.floor(v / 60);
  const m = v % 60;
  if (h === 0) return `${m}分钟`;
  return m === 0 ? `${h}小时` : `${h}小时${m}分钟`;
}

export function napDuration(min: number): string {
  const v = Math.max(0, Math.round(min));
  if (v < 60) return `${v}分钟`;
  const m = v % 60;
  return `${Math.floor(v / 60)}小时${m ? `${m}分` : ''}`;
}

/** The record's wall-clock time in its own zone, "次日 " first when that date is after the night's. */
export function formatRecordClock(record: { record_time: number; timezone_id?: string | null; cycle_date: string }): string {
  const local = localDateTime(record.record_time, usableTimeZone(record.timezone_id));
  return `${local.date > record.cycle_date ? '次日 ' : ''}${formatMinute(local.minute)}`;
}
