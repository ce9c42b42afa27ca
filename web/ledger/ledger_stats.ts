// Ledger statistics, budget and card figures. All sums are integers in minor units; shares are
// whole tenths of a percent that add up to exactly 100.0.
import { dateKey } from '../core/time';
import { cash, formatAmount, HIDDEN_MASK } from './ledger_amount';
import { type DayRange, dayKeyToUtc, elapsedDays, periodRange, shiftDay, utcToDayKey } from './ledger_period';
import { ledgerCurrency } from './ledger_tables';

type Row = Record<string, unknown>;
export type LedgerType = 'expense' | 'income';

export interface DayTotals {
  date: string;
  income: number;
  expense: number;
  balance: number;
  count: number;
}

export interface CategoryShare {
  categoryId: number;
  name: string;
  iconId: number;
  amount: number;
  tenths: number;
  percent: number;
}

const num = (v: unknown) => {
  const n = Number(v);
  return Number.isFinite(n) ? n : 0;
};
const amountOf = (r: Row) => num(r.amount_minor);
const dayOf = (r: Row) => dateKey(num(r.occurred_at));

/** Newest first: `occurred_at`, then `created_at`, then id (text), all descending. */
export function recordOrder(a: Row, b: Row): number {
  const d = num(b.occurred_at) - num(a.occurred_at) || num(b.created_at) - num(a.created_at);
  if (d) return d;
  const ia = String(a.id ?? '');
  const ib = String(b.id ?? '');
  return ia < ib ? 1 : ia > ib ? -1 : 0;
}

export function totals(records: readonly Row[]): { income: number; expense: number; balance: number } {
  let income = 0;
  let expense = 0;
  for (const r of records) {
    if (r.type === 'income') income += amountOf(r);
    else if (r.type === 'expense') expense += amountOf(r);
  }
  return { income, expense, balance: income - expense };
}

export function recordsInRange<T extends Row>(records: readonly T[], range: DayRange): T[] {
  return records.filter((r) => {
    const day = dayOf(r);
    return day >= range.start && day <= range.end;
  });
}

export function recordsOnDate<T extends Row>(records: readonly T[], day: string): T[] {
  return recordsInRange(records, { start: day, end: day }).sort(recordOrder);
}

export function recordsInMonth<T extends Row>(records: readonly T[], day: string): T[] {
  return recordsInRange(records, periodRange('MONTH', 0, day)).sort(recordOrder);
}

function rowsBy(records: readonly Row[], keyOf: (r: Row) => string): Map<string, DayTotals> {
  const map = new Map<string, DayTotals>();
  for (const r of records) {
    const key = keyOf(r);
    const row = map.get(key) ?? { date: key, income: 0, expense: 0, balance: 0, count: 0 };
    if (r.type === 'income') row.income += amountOf(r);
    if (r.type === 'expense') row.expense += amountOf(r);
    row.balance = row.income - row.expense;
    row.count += 1;
    map.set(key, row);
  }
  return map;
}

const emptyRow = (date: string): DayTotals => ({ date, income: 0, expense: 0, balance: 0, count: 0 });

export function dailyRows(records: readonly Row[], range: DayRange, fill: boolean): DayTotals[] {
  const map = rowsBy(recordsInRange(records, range), dayOf);
  if (!fill) return [...map.values()].sort((a, b) => (a.date < b.date ? 1 : -1));
  const out: DayTotals[] = [];
  for (let day = range.start; day <= range.end; day = shiftDay(day, 1)) out.push(map.get(day) ?? emptyRow(day));
  return out;
}

const monthKey = (day: string) => `${day.slice(0, 7)}-01`;

function nextMonth(key: string): string {
  const d = new Date(dayKeyToUtc(key));
  d.setUTCMonth(d.getUTCMonth() + 1, 1);
  return utcToDayKey(d.getTime());
}

export function monthlyRows(records: readonly Row[], range: DayRange, fill: boolean): DayTotals[] {
  const map = rowsBy(recordsInRange(records, range), (r) => monthKey(dayOf(r)));
  if (!fill) return [...map.values()].sort((a, b) => (a.date < b.date ? 1 : -1));
  const out: DayTotals[] = [];
  for (let month = monthKey(range.start); month <= range.end; month = nextMonth(month)) out.push(map.get(month) ?? emptyRow(month));
  return out;
}

export function categoryShares(records: readonly Row[], type: LedgerType, range: DayRange): CategoryShare[] {
  const mine = recordsInRange(records, range).filter((r) => r.type === type).sort(recordOrder);
  const groups = new Map<number, CategoryShare>();
  for (const r of mine) {
    const id = num(r.category_id);
    const share = groups.get(id);
    if (share) share.amount += amountOf(r);
    else groups.set(id, { categoryId: id, name: String(r.category_name ?? ''), iconId: num(r.category_icon_id), amount: amountOf(r), tenths: 0, percent: 0 });
  }
  const shares = [...groups.values()].sort((a, b) => b.amount - a.amount || a.categoryId - b.categoryId);
  const total = BigInt(shares.reduce((s, x) => s + x.amount, 0));
  if (total <= 0n) return [];
  const remainders = shares.map((s) => {
    const scaled = BigInt(s.amount) * 1000n;
    s.tenths = Number(scaled / total);
    return scaled % total;
  });
  let missing = 1000 - shares.reduce((s, x) => s + x.tenths, 0);
  const byRemainder = shares.map((_, i) => i).sort((a, b) => (remainders[b] > remainders[a] ? 1 : remainders[b] < remainders[a] ? -1 : a - b));
  for (const i of byRemainder) {
    if (missing <= 0) break;
    shares[i].tenths += 1;
    missing -= 1;
  }
  for (const s of shares) s.percent = s.tenths / 10;
  return shares;
}

/** a / b rounded half away from zero; 0 when b <= 0. */
export function divideRounded(a: number, b: number): number {
  if (!(b > 0)) return 0;
  const abs = Math.abs(a);
  const q = Math.floor(abs / b);
  const r = abs - q * b;
  const rounded = 2 * r >= b ? q + 1 : q;
  return a < 0 ? -rounded : rounded;
}

export type TrendKind = 'EXPENSE' | 'INCOME' | 'BALANCE';

export function trend(records: readonly Row[], kind: TrendKind, range: DayRange, today: string, monthly: boolean) {
  const rows = monthly ? monthlyRows(records, range, true) : dailyRows(records, range, true);
  const pick = (r: DayTotals) => (kind === 'INCOME' ? r.income : kind === 'EXPENSE' ? r.expense : r.balance);
  const values = rows.map(pick);
  const total = values.reduce((s, v) => s + v, 0);
  const type = kind === 'INCOME' ? 'income' : 'expense';
  const count = kind === 'BALANCE' ? null : recordsInRange(records, range).filter((r) => r.type === type).length;
  return { rows, values, total, average: divideRounded(total, elapsedDays(range, today)), count };
}

export function billSummary(records: readonly Row[], range: DayRange, today: string, monthly: boolean) {
  const rows = monthly ? monthlyRows(records, range, false) : dailyRows(records, range, false);
  const sums = totals(recordsInRange(records, range));
  const days = elapsedDays(range, today);
  return {
    rows, ...sums,
    averageIncome: divideRounded(sums.income, days),
    averageExpense: divideRounded(sums.expense, days),
    averageBalance: divideRounded(sums.balance, days),
  };
}

export function chartScale(values: readonly number[]) {
  const low = Math.min(0, ...values);
  const high = Math.max(0, ...values);
  const span = high - low || 100;
  return {
    low, high, span,
    ticks: [0, 1, 2, 3, 4].map((i) => low + (span * i) / 4),
    fraction: (value: number) => (value - low) / span,
  };
}

export function axisLabel(value: number): string {
  return formatAmount(Math.round(value)).replace(/\.00$/, '');
}

export function budgetPeriodScope(period: unknown): 'WEEK' | 'MONTH' | 'YEAR' | 'ALL' {
  return period === 'week' ? 'WEEK' : period === 'year' ? 'YEAR' : period === 'all' ? 'ALL' : 'MONTH';
}

export function periodPrefix(period: unknown): string {
  return period === 'week' ? '本周' : period === 'year' ? '本年' : period === 'all' ? '累计' : '本月';
}

export function budgetPeriodLabel(period: unknown): string {
  return period === 'week' ? '每周' : period === 'year' ? '每年' : period === 'all' ? '无日期' : '每月';
}

export interface BudgetStatus {
  period: DayRange;
  budget: number;
  spent: number;
  remaining: number;
  progress: number;
}

export function budgetStatus(book: Row, records: readonly Row[], today: string): BudgetStatus | null {
  const budget = num(book.budget_amount_minor);
  if (book.budget_enabled !== true || budget <= 0) return null;
  const period = periodRange(budgetPeriodScope(book.budget_period), 0, today);
  const spent = totals(recordsInRange(records, period)).expense;
  return { period, budget, spent, remaining: budget - spent, progress: Math.min(1, Math.max(0, spent / budget)) };
}

export interface LedgerCardView {
  todayExpense: string;
  todayIncome: string;
  todayBalance: string;
  periodLabel: string;
  periodExpense: string;
  hasBudget: boolean;
  budgetRemaining: string;
  budgetTotal: string;
  budgetProgress: number;
}

export function cardView(book: Row, records: readonly Row[], today: string): LedgerCardView {
  const symbol = ledgerCurrency(book.currency_id).symbol;
  const hidden = book.amount_hidden === true;
  const money = (v: number) => (hidden ? HIDDEN_MASK : cash(symbol, v));
  const day = totals(recordsInRange(records, { start: today, end: today }));
  const budget = budgetStatus(book, records, today);
  const month = totals(recordsInRange(records, periodRange('MONTH', 0, today)));
  return {
    todayExpense: hidden ? HIDDEN_MASK : formatAmount(day.expense),
    todayIncome: hidden ? HIDDEN_MASK : formatAmount(day.income),
    todayBalance: money(day.balance),
    periodLabel: budget ? periodPrefix(book.budget_period) : '本月',
    periodExpense: money(budget ? budget.spent : month.expense),
    hasBudget: Boolean(budget),
    budgetRemaining: budget ? money(budget.remaining) : '',
    budgetTotal: budget ? (hidden ? HIDDEN_MASK : cash('', budget.budget)) : '',
    budgetProgress: budget ? budget.progress : 0,
  };
}
