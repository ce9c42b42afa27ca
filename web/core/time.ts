// Time converters and local-calendar helpers of the model. Pure; local time is the page's zone.

function parseDateText(text: string): number {
  const ms = Date.parse(text);
  return Number.isFinite(ms) ? ms : 0;
}

// The value as a number the way the language converts it (true is 1, a Date its
// time); values that cannot be converted give NaN.
function toNumber(value: unknown): number {
  try {
    return Number(value);
  } catch {
    return NaN;
  }
}

/** Milliseconds for sync, merge and cursors: numbers below 10^12 are seconds; truncated. */
export function timestampMillis(value: unknown): number {
  if (value === null || value === undefined || value === '') return 0;
  const n = typeof value === 'string' ? (value.trim() !== '' ? Number(value) : NaN) : toNumber(value);
  if (Number.isFinite(n)) return Math.trunc(n > 0 && n < 1e12 ? n * 1000 : n);
  if (typeof value !== 'string') return 0;
  // "2024-01-02 08:00" parses as local time once the blank becomes "T".
  const text = value.includes('T') ? value : value.replace(' ', 'T');
  return parseDateText(text);
}

/** Milliseconds for display: numbers above 10^10 are milliseconds, other numbers seconds. */
export function timestamp(value: unknown): number {
  if (value === null || value === undefined || value === '') return 0;
  if (value instanceof Date) return value.getTime();
  const n = typeof value === 'number' ? value : typeof value === 'string' && value.trim() !== '' ? Number(value) : NaN;
  if (Number.isFinite(n)) return n > 10_000_000_000 ? n : n * 1000;
  return typeof value === 'string' ? parseDateText(value) : 0;
}

function toDate(value: unknown): Date {
  return value instanceof Date ? value : new Date(timestamp(value));
}

const pad = (n: number, width = 2) => String(n).padStart(width, '0');

/** Local "YYYY-MM-DD". */
export function dateKey(value: unknown): string {
  const d = toDate(value);
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
}

/** Milliseconds of local midnight of the day. */
export function dayStart(value: unknown): number {
  const d = toDate(value);
  return new Date(d.getFullYear(), d.getMonth(), d.getDate()).getTime();
}

/** Monday 00:00 local of the week holding the day (Sunday belongs to the week before). */
export function weekStart(value: unknown): number {
  const d = new Date(dayStart(value));
  const back = (d.getDay() + 6) % 7;
  return new Date(d.getFullYear(), d.getMonth(), d.getDate() - back).getTime();
}

/** Local "YYYY-MM-DDTHH:mm"; time 0 gives "". */
export function formatFullDateTime(value: unknown): string {
  const ms = timestamp(value);
  if (!ms) return '';
  const d = new Date(ms);
  return `${dateKey(d)}T${pad(d.getHours())}:${pad(d.getMinutes())}`;
}

export function minutesLabel(minutes: unknown): string {
  const total = Math.max(0, Math.floor(Number(minutes) || 0));
  const h = Math.floor(total / 60);
  const m = total % 60;
  if (h === 0) return `${m} 分钟`;
  if (m === 0) return `${h} 小时`;
  return `${h} 小时 ${m} 分钟`;
}

function keyToDay(key: string): number | null {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(key);
  return m ? Date.UTC(Number(m[1]), Number(m[2]) - 1, Number(m[3])) / 86_400_000 : null;
}

/** Consecutive local days ending today whose keys are listed. */
export function currentStreak(dayKeys: string[], today: number = Date.now()): number {
  const days = new Set(dayKeys.map(keyToDay).filter((d): d is number => d !== null));
  let day = keyToDay(dateKey(today)) as number;
  let count = 0;
  while (days.has(day)) {
    count += 1;
    day -= 1;
  }
  return count;
}

/** The longest run of consecutive calendar days among the distinct keys. */
export function bestStreak(dayKeys: string[]): number {
  const days = [...new Set(dayKeys.map(keyToDay).filter((d): d is number => d !== null))].sort((a, b) => a - b);
  let best = 0;
  let run = 0;
  for (let i = 0; i < days.length; i += 1) {
    run = i > 0 && days[i] === days[i - 1] + 1 ? run + 1 : 1;
    best = Math.max(best, run);
  }
  return best;
}
