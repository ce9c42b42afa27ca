// Calendar arithmetic on plain days. A day is its number of days since 1970-01-01 in the
// proleptic calendar, so differences never depend on a time zone, daylight saving or a time
// of day. Pure functions.

export interface Ymd {
  y: number;
  m: number;
  d: number;
}

const DAY_MS = 86_400_000;

export function ymd(y: number, m: number, d: number): Ymd {
  return { y, m, d };
}

export function dayNumber(day: Ymd): number {
  return Math.round(Date.UTC(day.y, day.m - 1, day.d) / DAY_MS);
}

export function fromDayNumber(n: number): Ymd {
  const date = new Date(n * DAY_MS);
  return { y: date.getUTCFullYear(), m: date.getUTCMonth() + 1, d: date.getUTCDate() };
}

const pad = (n: number, width = 2) => String(n).padStart(width, '0');

export function ymdKey(day: Ymd): string {
  return `${pad(day.y, 4)}-${pad(day.m)}-${pad(day.d)}`;
}

/** Reads the first ten characters of a "YYYY-MM-DD" text; anything else (or a day that does
 * not exist, such as 02-30) gives null. */
export function parseYmd(text: unknown): Ymd | null {
  if (typeof text !== 'string') return null;
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text.slice(0, 10));
  if (!m) return null;
  const day = { y: Number(m[1]), m: Number(m[2]), d: Number(m[3]) };
  if (day.m < 1 || day.m > 12 || day.d < 1 || day.d > daysInMonth(day.y, day.m)) return null;
  return day;
}

export function keyToDayNumber(key: unknown): number | null {
  const day = parseYmd(key);
  return day ? dayNumber(day) : null;
}

export function dayNumberToKey(n: number): string {
  return ymdKey(fromDayNumber(n));
}

export function daysInMonth(y: number, m: number): number {
  return new Date(Date.UTC(y, m, 0)).getUTCDate();
}

/** ISO weekday of a day number: 1 Monday .. 7 Sunday (1970-01-01 was a Thursday). */
export function isoWeekday(n: number): number {
  return ((((n + 3) % 7) + 7) % 7) + 1;
}

/** The Monday of the week holding the day. */
export function mondayOf(n: number): number {
  return n - isoWeekday(n) + 1;
}

/** The day `months` calendar months on, its day of month clamped to the target month. */
export function addMonthsClamped(n: number, months: number): number {
  const day = fromDayNumber(n);
  const index = day.y * 12 + (day.m - 1) + months;
  const y = Math.floor(index / 12);
  const m = (index % 12) + 1;
  return dayNumber({ y, m, d: Math.min(day.d, daysInMonth(y, m)) });
}

export function monthRange(n: number): [number, number] {
  const day = fromDayNumber(n);
  return [dayNumber({ y: day.y, m: day.m, d: 1 }), dayNumber({ y: day.y, m: day.m, d: daysInMonth(day.y, day.m) })];
}

export function yearRange(n: number): [number, number] {
  const { y } = fromDayNumber(n);
  return [dayNumber({ y, m: 1, d: 1 }), dayNumber({ y, m: 12, d: 31 })];
}

/** The local calendar day of a time in ms (the page's zone). */
export function localDayNumber(ms: number): number {
  const date = new Date(ms);
  return dayNumber({ y: date.getFullYear(), m: date.getMonth() + 1, d: date.getDate() });
}

/** Local midnight, in ms, of a day number. */
export function localMidnight(n: number): number {
  const day = fromDayNumber(n);
  return new Date(day.y, day.m - 1, day.d).getTime();
}

/** Reads "YYYY-MM" into the day numbers of the month's first and last day. */
export function parseMonthKey(month: string): [number, number] | null {
  const m = /^(\d{4})-(\d{2})/.exec(month);
  if (!m || Number(m[2]) < 1 || Number(m[2]) > 12) return null;
  return monthRange(dayNumber({ y: Number(m[1]), m: Number(m[2]), d: 1 }));
}

export function monthKeyOf(n: number): string {
  return dayNumberToKey(n).slice(0, 7);
}
