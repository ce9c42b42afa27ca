// Countdown days (`countdowns`): the stored row, the occurrence a repeating countdown points at,
// the parts of its big number and the texts of its target. Pure; the state store's
// `saveCountdown` and `deleteCountdown` write what the edit dialog builds here.
import { lunarDateLabel, lunarToSolar, MAX_LUNAR_YEAR, MIN_YEAR, solarToLunar } from '../core/lunar_calendar';

export interface Countdown {
  id: string;
  task_list_id: string | null;
  title: string;
  calendar_type: string;
  target_at: number;
  lunar_month: number | null;
  lunar_day: number | null;
  lunar_leap: boolean | null;
  repeat_type: string;
  reminders: string;
  reminder_time: number | null;
  background_type: string;
  background_value: string;
  background_full_value: string | null;
  display_unit: string;
  card_style: string;
  status: string;
  created_at: number;
  updated_at: number;
}

/** A countdown as storage or another client hands it over: any field may be missing or odd. */
export type CountdownLike = Partial<Record<keyof Countdown, unknown>> & Record<string, unknown>;

export const COUNTDOWN_COLORS: readonly string[] = ['#e57e2a', '#d9563f', '#d99a2b', '#4c9a6a', '#5b87c7', '#8a6fc9'];
export const COUNTDOWN_FALLBACK_ACCENT = 'var(--color-primary)';

export type CountdownRepeat = 'none' | 'daily' | 'weekly' | 'monthly' | 'yearly';

export const REPEAT_OPTIONS: ReadonlyArray<{ value: CountdownRepeat; label: string }> = [
  { value: 'none', label: '不重复' },
  { value: 'daily', label: '每天' },
  { value: 'weekly', label: '每周' },
  { value: 'monthly', label: '每月' },
  { value: 'yearly', label: '每年' },
];

export interface CountdownReminder {
  code: string;
  label: string;
  /** Reminded at `reminder_time` of a day before, not at an offset of the target's own time. */
  dayLevel: boolean;
}

export const COUNTDOWN_REMINDERS: readonly CountdownReminder[] = [
  { code: 'ON_TIME', label: '准时提醒', dayLevel: false },
  { code: 'FIVE_MINUTES', label: '提前5分钟', dayLevel: false },
  { code: 'TEN_MINUTES', label: '提前10分钟', dayLevel: false },
  { code: 'FIFTEEN_MINUTES', label: '提前15分钟', dayLevel: false },
  { code: 'THIRTY_MINUTES', label: '提前30分钟', dayLevel: false },
  { code: 'ONE_HOUR', label: '提前1小时', dayLevel: false },
  { code: 'TWO_HOURS', label: '提前2小时', dayLevel: false },
  { code: 'ONE_DAY', label: '提前1天', dayLevel: true },
  { code: 'THREE_DAYS', label: '提前3天', dayLevel: true },
  { code: 'ONE_WEEK', label: '提前1周', dayLevel: true },
  { code: 'ONE_MONTH', label: '提前1个月', dayLevel: true },
];

export const DAY_MS = 86_400_000;
const MAX_DATE_MS = 8.64e15;
const HEX_COLOR = /^#[0-9a-fA-F]{6}$/;
const WEEKDAY_CHARS = ['日', '一', '二', '三', '四', '五', '六'];

/** The repeat as a reader takes it: lower-cased, absent or unknown = "none" (it reads 不重复). */
export function countdownRepeatType(countdown: CountdownLike): CountdownRepeat {
  const value = String(countdown.repeat_type ?? 'none').toLowerCase();
  return (REPEAT_OPTIONS.some((o) => o.value === value) ? value : 'none') as CountdownRepeat;
}

export function repeatTypeLabel(repeatType: unknown): string {
  const value = String(repeatType ?? '').toLowerCase();
  return REPEAT_OPTIONS.find((o) => o.value === value)?.label ?? '不重复';
}

export function isLunarCountdown(countdown: CountdownLike): boolean {
  return String(countdown.calendar_type ?? 'solar').toLowerCase() === 'lunar';
}

/**
 * `target_at` in milliseconds, or NaN when it is not a finite number. Another client may have
 * stored seconds: values within ±10^10 (until 1970-04-26 as ms, until 2286 as seconds) are seconds.
 */
export function countdownTargetMs(countdown: CountdownLike): number {
  const raw = countdown.target_at;
  const n = typeof raw === 'number' ? raw : typeof raw === 'string' && raw.trim() !== '' ? Number(raw) : Number.NaN;
  if (!Number.isFinite(n)) return Number.NaN;
  const ms = Math.abs(n) <= 1e10 ? n * 1000 : n;
  // Beyond the dates a clock can hold: no target at all.
  return Math.abs(ms) <= MAX_DATE_MS ? ms : Number.NaN;
}

/** The accent of a card: its stored colour when that is "#" and six hex digits, else the theme primary. */
export function countdownAccent(countdown: CountdownLike): string {
  const value = String(countdown.background_value ?? '');
  return HEX_COLOR.test(value) ? value : COUNTDOWN_FALLBACK_ACCENT;
}

const daysIn = (year: number, monthIndex: number) => new Date(year, monthIndex + 1, 0).getDate();

/** n calendar months later, the day of month clamped to the target month's length, the time kept. */
export function addCalendarMonths(date: Date | number, n: number): Date {
  const d = new Date(typeof date === 'number' ? date : date.getTime());
  const day = d.getDate();
  d.setDate(1);
  d.setMonth(d.getMonth() + n);
  d.setDate(Math.min(day, daysIn(d.getFullYear(), d.getMonth())));
  return d;
}

/**
 * The first moment after `now` of `count` repeated steps of `step` months from `start`, each step
 * taken from the one before (a day clamped once stays clamped). The steps before now are jumped:
 * the day after k steps is the least of the start day and the lengths of the months passed.
 */
function nextMonthlyStep(start: number, step: number, now: number): number {
  const first = new Date(start);
  if (!Number.isFinite(first.getTime())) return start;
  const nowDate = new Date(now);
  const monthsBetween = (nowDate.getFullYear() - first.getFullYear()) * 12 + nowDate.getMonth() - first.getMonth();
  const skipped = Math.max(0, Math.floor(monthsBetween / step) - 1);
  let day = first.getDate();
  // Month lengths repeat every 4,800 months (400 years): later steps can clamp no further.
  for (let k = 1; k <= Math.min(skipped, 4800) && day > 28; k += 1) {
    const at = new Date(first.getFullYear(), first.getMonth() + k * step, 1);
    day = Math.min(day, daysIn(at.getFullYear(), at.getMonth()));
  }
  const base = new Date(first.getFullYear(), first.getMonth() + skipped * step, 1, first.getHours(), first.getMinutes(), first.getSeconds(), first.getMilliseconds());
  base.setDate(Math.min(day, daysIn(base.getFullYear(), base.getMonth())));
  let moment = base;
  while (moment.getTime() <= now) moment = addCalendarMonths(moment, step);
  return moment.getTime();
}

/** The next lunar-yearly occurrence after now, at the stored hours and minutes; NaN when none up to 2100. */
function nextLunarYearly(countdown: CountdownLike, target: number, now: number): number {
  const month = Number(countdown.lunar_month);
  const day = Number(countdown.lunar_day);
  const leap = countdown.lunar_leap === true;
  const time = new Date(target);
  for (let year = Math.max(MIN_YEAR, new Date(now).getFullYear() - 1); year <= MAX_LUNAR_YEAR; year += 1) {
    const solar = lunarToSolar(year, month, day, leap);
    if (!solar) continue;
    solar.setHours(time.getHours(), time.getMinutes(), 0, 0);
    if (solar.getTime() > now) return solar.getTime();
  }
  return Number.NaN;
}

/**
 * The occurrence the countdown points at now. A one-time countdown, or one whose target still
 * lies ahead, points at its target; a repeating one at its first occurrence after now. An
 * unreadable target comes back as NaN at once.
 */
export function effectiveTargetAt(countdown: CountdownLike, now: number): number {
  const target = countdownTargetMs(countdown);
  if (!Number.isFinite(target) || !Number.isFinite(now)) return target;
  const repeat = countdownRepeatType(countdown);
  if (repeat === 'none' || target > now) return target;
  const hasLunarDate = countdown.lunar_month !== null && countdown.lunar_month !== undefined && countdown.lunar_day !== null && countdown.lunar_day !== undefined;
  if (repeat === 'yearly' && isLunarCountdown(countdown) && hasLunarDate) {
    const next = nextLunarYearly(countdown, target, now);
    return Number.isFinite(next) ? next : target;
  }
  if (repeat === 'daily' || repeat === 'weekly') {
    // Counted, not walked: the number of whole periods passed, then calendar days, so the local
    // time of day survives a daylight-saving change.
    const days = repeat === 'daily' ? 1 : 7;
    const steps = Math.max(0, Math.floor((now - target) / (days * DAY_MS)) - 1);
    const moment = new Date(target);
    moment.setDate(moment.getDate() + steps * days);
    while (moment.getTime() <= now) moment.setDate(moment.getDate() + days);
    return moment.getTime();
  }
  return nextMonthlyStep(target, repeat === 'monthly' ? 1 : 12, now);
}

const pad = (n: number) => String(n).padStart(2, '0');

function timeSuffix(date: Date): string {
  return date.getHours() !== 0 || date.getMinutes() !== 0 ? ` ${pad(date.getHours())}:${pad(date.getMinutes())}` : '';
}

/** The text of the target as the card's caption names it. */
export function formatTargetLabel(countdown: CountdownLike, targetMs: number): string {
  if (!Number.isFinite(targetMs)) return '--';
  const date = new Date(targetMs);
  const suffix = timeSuffix(date);
  const [y, m, d] = [date.getFullYear(), date.getMonth() + 1, date.getDate()];
  switch (countdownRepeatType(countdown)) {
    case 'daily':
      return `每天${suffix}`;
    case 'weekly':
      return `每周${WEEKDAY_CHARS[date.getDay()]}${suffix}`;
    case 'monthly':
      return `每月${d}日${suffix}`;
    case 'yearly':
      return isLunarCountdown(countdown) ? `每年${lunarDateLabel(solarToLunar(y, m, d))}${suffix}` : `每年${m}月${d}日${suffix}`;
    default:
      return `${y}/${m}/${d}${suffix}`;
  }
}

export interface CountdownParts {
  big: string;
  small: string;
  direction: '还有' | '已经';
  caption: string;
  accent: string;
  past: boolean;
}

/** Big number and unit of a future target more than a month away: months (or years and months) and days. */
export function futureCalendarParts(now: number, target: number, days: number): { big: string; small: string } {
  if (days < 31) return { big: String(days), small: '天' };
  const from = new Date(now);
  const to = new Date(target);
  let months = (to.getFullYear() - from.getFullYear()) * 12 + to.getMonth() - from.getMonth();
  let anchor = addCalendarMonths(from, months);
  if (anchor.getTime() > target) {
    months = Math.max(0, months - 1);
    anchor = addCalendarMonths(from, months);
  }
  // Less than a whole month once corrected: the days alone, never "0月31天".
  if (months === 0) return { big: String(days), small: '天' };
  if (months >= 12) return { big: String(Math.floor(months / 12)), small: `年${months % 12 > 0 ? `${months % 12}月` : ''}` };
  const rest = Math.ceil(Math.max(0, target - anchor.getTime()) / DAY_MS);
  return { big: String(months), small: `月${rest > 0 ? `${rest}天` : ''}` };
}

/**
 * The big number of a card and its caption. A countdown turns past when its effective target is
 * reached: a one-time one at its target; a repeating one only when no later occurrence exists
 * (a lunar date without an occurrence up to 2100), which then counts up from its stored target.
 */
export function countdownParts(countdown: CountdownLike, now: number = Date.now()): CountdownParts {
  const accent = countdownAccent(countdown);
  const target = effectiveTargetAt(countdown, now);
  if (!Number.isFinite(target)) return { big: '--', small: '', direction: '还有', caption: '距离 -- 还有', accent, past: false };
  const past = target <= now;
  const direction = past ? '已经' : '还有';
  const distance = Math.abs(target - now);
  const days = past ? Math.floor(distance / DAY_MS) : Math.ceil(distance / DAY_MS);
  const { big, small } = past ? { big: String(days), small: '' } : futureCalendarParts(now, target, days);
  return { big, small, direction, caption: `距离 ${formatTargetLabel(countdown, target)} ${direction}`, accent, past };
}

/** The card's number text split into runs of digits (drawn large) and of other characters (units). */
export function countdownNumberRuns(parts: Pick<CountdownParts, 'big' | 'small'>): Array<{ text: string; digits: boolean }> {
  const text = `${parts.big}${parts.small || '天'}`;
  return (text.match(/\d+|\D+/g) ?? []).map((run) => ({ text: run, digits: /^\d/.test(run) }));
}

/** Whole days, hours, minutes and seconds of a distance, for the live counter. */
export function countdownClock(distanceMs: number): { days: number; hours: string; minutes: string; seconds: string } {
  const total = Math.max(0, Math.floor(Math.abs(distanceMs) / 1000));
  return {
    days: Math.floor(total / 86_400),
    hours: pad(Math.floor((total % 86_400) / 3600)),
    minutes: pad(Math.floor((total % 3600) / 60)),
    seconds: pad(total % 60),
  };
}

/** What the edit dialog holds. */
export interface CountdownForm {
  title: string;
  /** "YYYY-MM-DD" */
  date: string;
  /** "HH:mm" or "" */
  time: string;
  repeat: CountdownRepeat;
  reminders: readonly string[];
  /** "HH:mm" or "" */
  reminderTime: string;
  color: string;
}

const localDayKey = (ms: number) => {
  const d = new Date(ms);
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
};

/** The dialog's fields for a stored countdown (or a new one). */
export function countdownFormOf(countdown: CountdownLike | null): CountdownForm {
  const target = countdown ? countdownTargetMs(countdown) : Number.NaN;
  const time = Number.isFinite(target) ? timeSuffix(new Date(target)).trim() : '';
  const codes = new Set(String(countdown?.reminders ?? '').split(',').map((c) => c.trim()).filter(Boolean));
  const minutes = Number(countdown?.reminder_time);
  const stored = String(countdown?.background_value ?? '');
  return {
    title: String(countdown?.title ?? ''),
    date: Number.isFinite(target) ? localDayKey(target) : '',
    time,
    repeat: countdown ? countdownRepeatType(countdown) : 'none',
    reminders: COUNTDOWN_REMINDERS.filter((r) => codes.has(r.code)).map((r) => r.code),
    reminderTime:
      countdown?.reminder_time !== null && countdown?.reminder_time !== undefined && Number.isFinite(minutes) && minutes >= 0
        ? `${pad(Math.floor(minutes / 60) % 24)}:${pad(minutes % 60)}`
        : '',
    color: HEX_COLOR.test(stored) ? stored : COUNTDOWN_COLORS[0],
  };
}

export const hasDayLevelReminder = (codes: readonly string[]) => COUNTDOWN_REMINDERS.some((r) => r.dayLevel && codes.includes(r.code));

function parseClock(text: string): [number, number] | null {
  const match = /^(\d{1,2}):(\d{2})$/.exec(text.trim());
  if (!match) return null;
  const [h, m] = [Number(match[1]), Number(match[2])];
  return h < 24 && m < 60 ? [h, m] : null;
}

/**
 * The row the dialog saves, or null when the title is empty or the date is not a real date.
 * `list` is the list the dialog was opened on (kept from the stored row when there is none).
 */
export function buildSavedCountdown(
  form: CountdownForm,
  stored: CountdownLike | null,
  list: { id: string } | null,
  now: number,
  newId: () => string,
): Countdown | null {
  const title = form.title.trim();
  const dateMatch = /^(\d{4})-(\d{2})-(\d{2})$/.exec(form.date.trim());
  if (!title || !dateMatch) return null;
  const [y, m, d] = [Number(dateMatch[1]), Number(dateMatch[2]), Number(dateMatch[3])];
  const clock = form.time.trim() === '' ? [0, 0] : parseClock(form.time);
  if (!clock) return null;
  const target = new Date(y, m - 1, d, clock[0], clock[1], 0, 0);
  if (target.getFullYear() !== y || target.getMonth() !== m - 1 || target.getDate() !== d) return null;

  const lunar = stored !== null && isLunarCountdown(stored);
  const storedTarget = stored ? countdownTargetMs(stored) : Number.NaN;
  const dateChanged = !Number.isFinite(storedTarget) || localDayKey(storedTarget) !== localDayKey(target.getTime());
  let lunarFields = {
    lunar_month: (stored?.lunar_month ?? null) as number | null,
    lunar_day: (stored?.lunar_day ?? null) as number | null,
    lunar_leap: (stored?.lunar_leap ?? null) as boolean | null,
  };
  if (lunar && dateChanged) {
    const l = solarToLunar(y, m, d);
    lunarFields = { lunar_month: l.month, lunar_day: l.day, lunar_leap: l.isLeap };
  }
  const chosen = COUNTDOWN_REMINDERS.filter((r) => form.reminders.includes(r.code));
  const reminderClock = hasDayLevelReminder(form.reminders) && form.reminderTime.trim() !== '' ? parseClock(form.reminderTime) : null;
  // Changed here: unlike what the dialog showed at first (an unreadable stored colour shows as the first).
  const colorChanged = !stored || countdownFormOf(stored).color !== form.color;
  return {
    ...(stored ?? {}),
    id: stored?.id ? String(stored.id) : newId(),
    task_list_id: list ? list.id : ((stored?.task_list_id ?? null) as string | null),
    title,
    calendar_type: stored ? String(stored.calendar_type ?? 'solar') : 'solar',
    target_at: target.getTime(),
    ...lunarFields,
    repeat_type: form.repeat,
    reminders: chosen.map((r) => r.code).join(','),
    reminder_time: reminderClock ? reminderClock[0] * 60 + reminderClock[1] : null,
    background_type: colorChanged ? 'color' : String(stored?.background_type ?? 'color'),
    background_value: colorChanged ? form.color : String(stored?.background_value ?? form.color),
    background_full_value: colorChanged ? null : ((stored?.background_full_value ?? null) as string | null),
    display_unit: String(stored?.display_unit ?? 'd'),
    card_style: String(stored?.card_style ?? 'big_number'),
    status: 'active',
    created_at: Number(stored?.created_at) || now,
    updated_at: now,
  };
}

/** The active countdowns of a list, soonest effective target first. */
export function countdownsForList<T extends CountdownLike>(countdowns: readonly T[], listId: string, now: number): T[] {
  return countdowns
    .filter((c) => String(c.task_list_id ?? '') === listId && String(c.status ?? 'active').toLowerCase() === 'active')
    .map((c) => ({ c, at: effectiveTargetAt(c, now) }))
    .sort((a, b) => (Number.isFinite(a.at) ? a.at : Infinity) - (Number.isFinite(b.at) ? b.at : Infinity))
    .map((x) => x.c);
}
