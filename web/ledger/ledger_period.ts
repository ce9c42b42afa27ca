// Ledger periods over local day keys ("YYYY-MM-DD"). The day arithmetic is done on the calendar
// (dates read as UTC midnights), so a clock change never moves a day.

export type PeriodScope = 'DAY' | 'WEEK' | 'MONTH' | 'YEAR' | 'ALL' | string;

export interface DayRange {
  start: string;
  end: string;
}

const DAY_MS = 86_400_000;
const pad = (n: number, w = 2) => String(n).padStart(w, '0');

export function dayKeyToUtc(key: string): number {
  const [y, m, d] = key.split('-').map(Number);
  const date = new Date(0);
  date.setUTCFullYear(y, m - 1, d);
  return date.getTime();
}

export function utcToDayKey(ms: number): string {
  const d = new Date(ms);
  return `${pad(d.getUTCFullYear(), 4)}-${pad(d.getUTCMonth() + 1)}-${pad(d.getUTCDate())}`;
}

export function shiftDay(key: string, days: number): string {
  return utcToDayKey(dayKeyToUtc(key) + days * DAY_MS);
}

export function daysBetween(from: string, to: string): number {
  return Math.round((dayKeyToUtc(to) - dayKeyToUtc(from)) / DAY_MS);
}

function monthStart(year: number, monthIndex: number): string {
  const d = new Date(0);
  d.setUTCFullYear(year, monthIndex, 1);
  return utcToDayKey(d.getTime());
}

function monthEnd(year: number, monthIndex: number): string {
  const d = new Date(0);
  d.setUTCFullYear(year, monthIndex + 1, 0);
  return utcToDayKey(d.getTime());
}

export function periodRange(scope: PeriodScope, offset: number, anchorDay: string): DayRange {
  const [y, m] = anchorDay.split('-').map(Number);
  switch (scope) {
    case 'DAY': {
      const day = shiftDay(anchorDay, offset);
      return { start: day, end: day };
    }
    case 'WEEK': {
      const day = shiftDay(anchorDay, offset * 7);
      const weekday = new Date(dayKeyToUtc(day)).getUTCDay();
      const start = shiftDay(day, -((weekday + 6) % 7));
      return { start, end: shiftDay(start, 6) };
    }
    case 'MONTH':
      return { start: monthStart(y, m - 1 + offset), end: monthEnd(y, m - 1 + offset) };
    case 'YEAR':
      return { start: `${pad(y + offset, 4)}-01-01`, end: `${pad(y + offset, 4)}-12-31` };
    default:
      return { start: '0001-01-01', end: '9999-12-31' };
  }
}

export function dayCount(range: DayRange): number {
  return daysBetween(range.start, range.end) + 1;
}

export function elapsedDays(range: DayRange, today: string): number {
  if (today < range.start || today > range.end) return dayCount(range);
  return daysBetween(range.start, today) + 1;
}

const dotted = (key: string) => key.split('-').join('.');

export function periodTitle(range: DayRange, scope: PeriodScope): string {
  if (scope === 'YEAR') return range.start.slice(0, 4);
  if (scope === 'MONTH') return dotted(range.start.slice(0, 7));
  if (scope === 'DAY') return dotted(range.start);
  return `${dotted(range.start)} - ${dotted(range.end)}`;
}

export function resetLabel(scope: PeriodScope): string {
  if (scope === 'DAY') return '回到今日';
  if (scope === 'WEEK') return '回到本周';
  if (scope === 'YEAR') return '回到本年';
  return '回到本月';
}
