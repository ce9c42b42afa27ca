// The compiled-in statutory holiday table: the only holiday source of todo repeats and event
// goals. Days outside the table follow the plain Monday-to-Friday rule.
import { addDays, datesBetween, isoWeekday, parseDayKey, type DayKey } from './todo_days';

const HOLIDAY_RANGES: ReadonlyArray<readonly [DayKey, DayKey]> = [
  ['2025-01-01', '2025-01-01'],
  ['2025-01-28', '2025-02-04'],
  ['2025-04-04', '2025-04-06'],
  ['2025-05-01', '2025-05-05'],
  ['2025-05-31', '2025-06-02'],
  ['2025-10-01', '2025-10-08'],
  ['2026-01-01', '2026-01-03'],
  ['2026-02-15', '2026-02-23'],
  ['2026-04-04', '2026-04-06'],
  ['2026-05-01', '2026-05-05'],
  ['2026-06-19', '2026-06-21'],
  ['2026-09-25', '2026-09-27'],
  ['2026-10-01', '2026-10-07'],
];

export const HOLIDAYS: ReadonlySet<DayKey> = new Set(HOLIDAY_RANGES.flatMap(([a, b]) => datesBetween(a, b)));

export const ADJUSTED_WORKDAYS: ReadonlySet<DayKey> = new Set([
  '2025-01-26', '2025-02-08', '2025-04-27', '2025-09-28', '2025-10-11',
  '2026-01-04', '2026-02-14', '2026-02-28', '2026-05-09', '2026-09-20', '2026-10-10',
]);

export function isWorkday(day: DayKey): boolean {
  if (ADJUSTED_WORKDAYS.has(day)) return true;
  if (HOLIDAYS.has(day)) return false;
  const w = isoWeekday(day);
  return w >= 1 && w <= 5;
}

/** The day itself when it is a working day, else the first working day after it. */
export function nextWorkdayOrSame(day: DayKey): DayKey {
  if (!parseDayKey(day)) return '';
  let k = day;
  // A run of non-working days is never longer than the longest holiday plus a weekend.
  for (let i = 0; i < 31 && !isWorkday(k); i += 1) k = addDays(k, 1);
  return k;
}
