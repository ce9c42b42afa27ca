// What the ledger's screens compute beside the model: the keypad's key presses with their
// messages, the calendar month, record lines, chart labels and hit-testing. Pure functions.
import { dateKey } from '../core/time';
import { AMOUNT_TOO_LARGE, amountInput, cash, evaluateAmount } from './ledger_amount';
import { type DayRange, dayKeyToUtc, periodRange, shiftDay } from './ledger_period';
import { type LedgerType, recordsOnDate, totals } from './ledger_stats';

type Row = Record<string, unknown>;

/** The largest amount an operand or a result may hold: 8 integer digits. */
const MAX_MINOR = 10_000_000_000;
export const FUTURE_TIME = '不能选择未来的时间~';
/** A chosen time may run ahead of the clock by this much (a minute picked in the current minute). */
export const FUTURE_SLACK_MS = 60_000;

export type KeypadKey = '0' | '1' | '2' | '3' | '4' | '5' | '6' | '7' | '8' | '9' | '.' | '+' | '-' | 'back' | 'main';

export interface KeypadResult {
  text: string;
  /** Shown under the fields; `null` clears the line. */
  error: string | null;
  /** The main key on a text without an operator: the caller saves. */
  save?: true;
}

/** The main key evaluates while the amount holds an operator, else it saves. */
export function mainKeyLabel(text: string, editing: boolean): string {
  if (amountInput.hasOperator(text)) return '=';
  return editing ? '保存修改' : '完成';
}

const tooLarge = (minor: number) => Math.abs(minor) >= MAX_MINOR;

/**
 * One press of the keypad. A press that would leave an amount of more than 8 integer digits, or
 * an expression that cannot be evaluated, keeps the text and says why.
 */
export function keypadPress(text: string, key: KeypadKey): KeypadResult {
  const done = (next: string): KeypadResult => ({ text: next, error: null });
  switch (key) {
    case '.':
      return done(amountInput.dot(text));
    case 'back':
      return done(amountInput.backspace(text));
    case '+':
    case '-': {
      if (amountInput.hasOperator(text) && !/[+-]$/.test(text)) {
        const value = evaluateAmount(text);
        if (!value.ok) return { text, error: value.error };
        if (tooLarge(value.minor)) return { text, error: AMOUNT_TOO_LARGE };
      }
      return done(amountInput.operator(text, key));
    }
    case 'main': {
      if (!amountInput.hasOperator(text)) return { text, error: null, save: true };
      const value = evaluateAmount(text);
      if (!value.ok) return { text, error: value.error };
      if (tooLarge(value.minor)) return { text, error: AMOUNT_TOO_LARGE };
      return done(amountInput.equals(text));
    }
    default: {
      const next = amountInput.digit(text, key);
      if (next !== text) return done(next);
      const operand = amountInput.currentOperand(text);
      // A refused ninth digit is a limit the user should hear about; a third decimal just stops.
      return { text, error: operand.includes('.') ? null : AMOUNT_TOO_LARGE };
    }
  }
}

/** The keypad key of a physical key, or none. */
export function keyOfEvent(key: string): KeypadKey | null {
  if (/^[0-9]$/.test(key)) return key as KeypadKey;
  if (key === '.' || key === '+' || key === '-') return key;
  if (key === 'Backspace') return 'back';
  if (key === 'Enter' || key === '=') return 'main';
  return null;
}


/** A chosen time more than a minute ahead of now is refused. */
export function isFutureTime(at: number, now: number): boolean {
  return at - now > FUTURE_SLACK_MS;
}

/** The time of a new record: now, or the given past day at the current hour and minute. */
export function newRecordTime(day: string | null, now: number): number {
  const today = dateKey(now);
  if (!day || day === today) return now;
  const clock = new Date(now);
  const [y, m, d] = day.split('-').map(Number);
  return new Date(y, m - 1, d, clock.getHours(), clock.getMinutes()).getTime();
}

// ---- the calendar ----

export interface CalendarCell {
  day: string;
  date: number;
  today: boolean;
  future: boolean;
  hasRecords: boolean;
  label: string;
}

export interface CalendarMonth {
  /** Blank cells before the 1st: weeks start on Monday. */
  leading: number;
  cells: CalendarCell[];
}

/** The month holding `monthDay`, each day with its marks. */
export function calendarMonth(monthDay: string, today: string, records: readonly Row[]): CalendarMonth {
  const range = periodRange('MONTH', 0, monthDay);
  const withRecords = new Set(records.map((r) => dateKey(Number(r.occurred_at))));
  const leading = (new Date(dayKeyToUtc(range.start)).getUTCDay() + 6) % 7;
  const cells: CalendarCell[] = [];
  for (let day = range.start; day <= range.end; day = shiftDay(day, 1)) {
    const hasRecords = withRecords.has(day);
    const isToday = day === today;
    cells.push({
      day,
      date: Number(day.slice(8)),
      today: isToday,
      future: day > today,
      hasRecords,
      label: `${day}${isToday ? '，今天' : ''}${hasRecords ? '，有记录' : ''}`,
    });
  }
  return { leading, cells };
}

/** The day a month picked in the calendar selects: today in the current month, else its 1st. */
export function pickedMonthDay(month: string, today: string): string {
  return today.startsWith(month) ? today : `${month}-01`;
}

/** The day's records and balance, as the calendar shows them under the month. */
export function dayPanel<T extends Row>(records: readonly T[], day: string) {
  const mine = recordsOnDate(records, day);
  return { balance: totals(mine).balance, first: mine.slice(0, 3), more: mine.length > 3, all: mine };
}

// ---- record lines ----

const pad = (n: number) => String(n).padStart(2, '0');

/** The second line of a record row: time (with the date where dates are shown), notes, photos. */
export function recordSubline(record: Row, withDate: boolean, photoCount: number): string {
  const at = new Date(Number(record.occurred_at));
  const time = `${pad(at.getHours())}:${pad(at.getMinutes())}`;
  const parts = [withDate ? `${pad(at.getMonth() + 1)}/${pad(at.getDate())} ${time}` : time];
  const notes = String(record.notes ?? '').replace(/[\r\n]+/g, ' ').trim();
  if (notes) parts.push(notes);
  if (photoCount > 0) parts.push(`▧ ${photoCount}`);
  return parts.join(' · ');
}

/** "+¥12.50" for income, "−¥12.50" (U+2212) for expense. */
export function signedAmount(record: Row, symbol: string): string {
  return `${record.type === 'income' ? '+' : '\u2212'}${cash(symbol, Math.abs(Number(record.amount_minor) || 0))}`;
}

/** Notes keep one line: line breaks become blanks. */
export function oneLine(text: string): string {
  return text.replace(/\r\n|[\r\n]/g, ' ');
}

// ---- the statistics sections ----

export type SectionScope = 'DAY' | 'WEEK' | 'MONTH' | 'YEAR';

export const SCOPE_NAMES: Readonly<Record<SectionScope, string>> = { DAY: '日', WEEK: '周', MONTH: '月', YEAR: '年' };

/** Under a trend point: "周一".."周日", the month number + "月", or the day + "日" on day 1, the last day and every fifth. */
export function trendPointLabel(scope: SectionScope, date: string, index: number, count: number): string | null {
  if (scope === 'WEEK') return ['周一', '周二', '周三', '周四', '周五', '周六', '周日'][index] ?? null;
  if (scope === 'YEAR') return `${Number(date.slice(5, 7))}月`;
  const day = Number(date.slice(8));
  return day === 1 || index === count - 1 || day % 5 === 0 ? `${day}日` : null;
}

/** A bill row's date: "12.18", or "12月" in a year. */
export function billDate(date: string, monthly: boolean): string {
  return monthly ? `${Number(date.slice(5, 7))}月` : `${date.slice(5, 7)}.${date.slice(8)}`;
}

export const TREND_MEASURES = { EXPENSE: '支出', INCOME: '收入', BALANCE: '结余' } as const;

/** The trend's summary labels for a period and measure. */
export function trendLabels(scope: SectionScope, kind: keyof typeof TREND_MEASURES) {
  const measure = TREND_MEASURES[kind];
  const period = SCOPE_NAMES[scope];
  return {
    total: kind === 'BALANCE' ? `本${period}结余` : `本${period}总${measure}`,
    average: `平均每日${measure}`,
    count: kind === 'BALANCE' ? null : `累积${measure}笔数`,
  };
}

/** The records of a bill row: its day, or its month in a year. */
export function billRowRange(date: string, monthly: boolean): DayRange {
  return monthly ? periodRange('MONTH', 0, date) : { start: date, end: date };
}

export const typeLabel = (type: LedgerType) => (type === 'income' ? '收入' : '支出');

/** An amount of the overview with a "+" before a positive balance. */
export function overviewBalance(symbol: string, balance: number): string {
  return `${balance > 0 ? '+' : ''}${cash(symbol, balance)}`;
}
