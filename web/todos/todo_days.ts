// Day keys ("YYYY-MM-DD" of the local calendar) and their arithmetic. Calendar steps are done
// on the key's fields, never by adding 86,400,000 ms, so a daylight-saving change cannot move a
// day. Only the conversions between a key and local-midnight milliseconds read the time zone.
import { dateKey } from '../core/time';

export type DayKey = string;
export type RepeatUnit = 'DAY' | 'WEEK' | 'MONTH' | 'YEAR';

const KEY = /^(\d{4})-(\d{2})-(\d{2})/;
const pad = (n: number, width = 2) => String(n).padStart(width, '0');

function daysInMonth(year: number, month: number): number {
  return new Date(Date.UTC(year, month, 0)).getUTCDate();
}

function validFields(y: number, m: number, d: number): boolean {
  return m >= 1 && m <= 12 && d >= 1 && d <= daysInMonth(y, m);
}

function fieldsKey(y: number, m: number, d: number): DayKey {
  return `${pad(y, 4)}-${pad(m)}-${pad(d)}`;
}

/** The fields of a valid key, or null. */
export function parseDayKey(key: unknown): { year: number; month: number; day: number } | null {
  if (typeof key !== 'string') return null;
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(key);
  if (!m) return null;
  const [year, month, day] = [Number(m[1]), Number(m[2]), Number(m[3])];
  return validFields(year, month, day) ? { year, month, day } : null;
}

function localKeyOfMillis(ms: number): DayKey {
  // One date object: every stored todo date of a long list passes here, some several times.
  const date = new Date(ms);
  return Number.isNaN(date.getTime()) ? '' : dateKey(date);
}

/**
 * Any stored todo date as a day key, or "" when it holds none. Only explicit forms count: a
 * date or date-time text beginning "YYYY-MM-DD", eight digits, and numbers (above 10^10
 * milliseconds, else seconds). Other texts are no date, so every engine reads rows alike.
 */
export function normalizeTodoDate(value: unknown): DayKey {
  if (value === null || value === undefined || value === '') return '';
  if (value instanceof Date) return localKeyOfMillis(value.getTime());
  if (typeof value === 'number') return Number.isFinite(value) ? localKeyOfMillis(value > 1e10 ? value : value * 1000) : '';
  if (typeof value !== 'string') return '';
  const text = value.trim();
  const eight = /^(\d{4})(\d{2})(\d{2})$/.exec(text);
  if (eight) {
    const [y, m, d] = [Number(eight[1]), Number(eight[2]), Number(eight[3])];
    return validFields(y, m, d) ? fieldsKey(y, m, d) : '';
  }
  const iso = KEY.exec(text);
  if (iso) {
    const [y, m, d] = [Number(iso[1]), Number(iso[2]), Number(iso[3])];
    return validFields(y, m, d) ? fieldsKey(y, m, d) : '';
  }
  if (/^[+-]?\d+(\.\d+)?$/.test(text)) return normalizeTodoDate(Number(text));
  return '';
}

/** Milliseconds of local midnight of a stored date, or null without one. */
export function todoDateTimestamp(value: unknown): number | null {
  const f = parseDayKey(normalizeTodoDate(value));
  return f ? new Date(f.year, f.month - 1, f.day).getTime() : null;
}

/** The day key of "today" (or of any time value). */
export function todayKey(now: number = Date.now()): DayKey {
  return dateKey(new Date(now));
}

/** The calendar day n days later (negative n: earlier). "" for an invalid key. */
export function addDays(day: DayKey, n: number): DayKey {
  const f = parseDayKey(day);
  if (!f) return '';
  const d = new Date(Date.UTC(f.year, f.month - 1, f.day + Math.trunc(n)));
  return fieldsKey(d.getUTCFullYear(), d.getUTCMonth() + 1, d.getUTCDate());
}

/** n units later; months and years keep the day of month, clamped to the target month. */
export function addDate(day: DayKey, n: number, unit: RepeatUnit | string = 'DAY'): DayKey {
  const f = parseDayKey(day);
  if (!f) return '';
  const step = Math.trunc(n);
  switch (unit) {
    case 'WEEK':
      return addDays(day, step * 7);
    case 'MONTH':
    case 'YEAR': {
      const months = f.year * 12 + (f.month - 1) + (unit === 'MONTH' ? step : step * 12);
      const year = Math.floor(months / 12);
      const month = months - year * 12 + 1;
      return fieldsKey(year, month, Math.min(f.day, daysInMonth(year, month)));
    }
    default:
      return addDays(day, step);
  }
}

/** Whole days from a to b (negative when b is before a). */
export function daysFrom(a: DayKey, b: DayKey): number {
  const fa = parseDayKey(a);
  const fb = parseDayKey(b);
  if (!fa || !fb) return 0;
  return Math.round((Date.UTC(fb.year, fb.month - 1, fb.day) - Date.UTC(fa.year, fa.month - 1, fa.day)) / 86_400_000);
}

/** Every key from a to b inclusive; empty when a > b. */
export function datesBetween(a: DayKey, b: DayKey): DayKey[] {
  if (!parseDayKey(a) || !parseDayKey(b)) return [];
  const out: DayKey[] = [];
  for (let k = a; k <= b; k = addDays(k, 1)) out.push(k);
  return out;
}

/** Days from start to end inclusive; 1 when either is missing or the end is before the start. */
export function inclusiveTodoDayCount(start: unknown, end: unknown): number {
  const a = normalizeTodoDate(start);
  const b = normalizeTodoDate(end);
  if (!a || !b || b < a) return 1;
  return daysFrom(a, b) + 1;
}

/** ISO weekday of a key: 1 Monday .. 7 Sunday; 0 for an invalid key. */
export function isoWeekday(day: DayKey): number {
  const f = parseDayKey(day);
  if (!f) return 0;
  const w = new Date(Date.UTC(f.year, f.month - 1, f.day)).getUTCDay();
  return w === 0 ? 7 : w;
}
