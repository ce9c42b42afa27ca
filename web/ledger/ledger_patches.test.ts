import { describe, expect, it } from 'vitest';
import { createEmptySyncData, type SyncData } from '../core/sync_data';
import {
  addCategoryPatch, bookBundle, booksForList, createBookPatch, deleteBookPatch, deleteCategoryPatch, deleteRecordPatch,
  type LedgerBook, type LedgerCategory, type LedgerRecord, renameCategoryPatch, reorderCategoriesPatch, saveRecordPatch, updateBookPatch,
} from './ledger_patches';
import { periodRange } from './ledger_period';
import {
  billSummary, budgetStatus, cardView, categoryShares, chartScale, axisLabel, dailyRows, divideRounded, monthlyRows, recordsOnDate, trend,
} from './ledger_stats';

const NOW = 1_750_000_000_000;
const data = (parts: Partial<SyncData>): SyncData => ({ ...createEmptySyncData(), ...parts });
const at = (day: string, hour = 12) => {
  const [y, m, d] = day.split('-').map(Number);
  return new Date(y, m - 1, d, hour).getTime();
};
let seq = 0;
const rec = (type: 'expense' | 'income', amount: number, day: string, extra: Partial<LedgerRecord> = {}): LedgerRecord => ({
  id: `r${(seq += 1)}`, book_id: 'B', type, amount_minor: amount, occurred_at: at(day), category_id: 0, category_name: '餐饮',
  category_icon_id: 0, notes: '', status: 'active', created_at: 1, updated_at: 1, ...extra,
});

function newBook(extra: Partial<Parameters<typeof createBookPatch>[1]> = {}, d = data({})) {
  const patch = createBookPatch(d, { taskListId: 'L', name: '  日常账本  ', currencyId: 0, budgetPeriod: 'month', budgetMinor: 300000, ...extra }, NOW, () => 'B');
  return { patch, book: patch.ledger_books![0] as LedgerBook };
}

describe('statistics', () => {
  it('shares of 1, 1 and 1 are 33.4, 33.3, 33.3 with the extra tenth to the lowest category id', () => {
    const records = [rec('expense', 1, '2025-03-02', { category_id: 7 }), rec('expense', 1, '2025-03-02', { category_id: 3 }), rec('expense', 1, '2025-03-02', { category_id: 5 })];
    const shares = categoryShares(records, 'expense', periodRange('MONTH', 0, '2025-03-01'));
    expect(shares.map((s) => [s.categoryId, s.percent])).toEqual([[3, 33.4], [5, 33.3], [7, 33.3]]);
  });

  it('shares always add up to 1000 tenths, take name and icon from the newest record', () => {
    const records = [
      rec('expense', 333, '2025-03-01', { category_id: 1, category_name: '旧名', category_icon_id: 9 }),
      rec('expense', 333, '2025-03-05', { category_id: 1, category_name: '新名', category_icon_id: 8 }),
      rec('expense', 167, '2025-03-02', { category_id: 2 }),
      rec('expense', 167, '2025-03-02', { category_id: 4 }),
      rec('income', 9999, '2025-03-02', { category_id: 1 }),
      rec('expense', 9999, '2025-04-01', { category_id: 1 }),
    ];
    const shares = categoryShares(records, 'expense', periodRange('MONTH', 0, '2025-03-01'));
    expect(shares.reduce((s, x) => s + x.tenths, 0)).toBe(1000);
    expect(shares.map((s) => [s.categoryId, s.amount, s.percent])).toEqual([[1, 666, 66.6], [2, 167, 16.7], [4, 167, 16.7]]);
    expect(shares[0]).toMatchObject({ name: '新名', iconId: 8 });
    expect(categoryShares([rec('income', 5, '2025-03-01')], 'expense', periodRange('MONTH', 0, '2025-03-01'))).toEqual([]);
  });

  it.each([
    [5, 2, 3], [-5, 2, -3], [-7, 2, -4], [7, 3, 2], [-7, 3, -2], [0, 4, 0], [10, 0, 0], [10, -1, 0],
  ])('divideRounded(%i, %i) = %i', (a, b, q) => {
    expect(divideRounded(a, b)).toBe(q);
  });

  it('daily and monthly rows, filled or not', () => {
    const records = [rec('expense', 100, '2025-03-01'), rec('income', 500, '2025-03-03'), rec('expense', 50, '2025-03-03'), rec('expense', 7, '2025-05-20')];
    const week = { start: '2025-03-01', end: '2025-03-04' };
    expect(dailyRows(records, week, true).map((r) => [r.date, r.balance, r.count])).toEqual([
      ['2025-03-01', -100, 1], ['2025-03-02', 0, 0], ['2025-03-03', 450, 2], ['2025-03-04', 0, 0],
    ]);
    expect(dailyRows(records, week, false).map((r) => r.date)).toEqual(['2025-03-03', '2025-03-01']);
    const spring = { start: '2025-03-01', end: '2025-05-31' };
    expect(monthlyRows(records, spring, true).map((r) => [r.date, r.expense])).toEqual([['2025-03-01', 150], ['2025-04-01', 0], ['2025-05-01', 7]]);
    expect(recordsOnDate(records, '2025-03-03').map((r) => r.type)).toEqual(expect.arrayContaining(['income', 'expense']));
  });

  it('trend and bill averages divide by the days elapsed so far', () => {
    const records = [rec('expense', 1000, '2025-03-01'), rec('expense', 1001, '2025-03-02'), rec('income', 10, '2025-03-02')];
    const march = periodRange('MONTH', 0, '2025-03-01');
    const t = trend(records, 'EXPENSE', march, '2025-03-02', false);
    expect(t.values).toHaveLength(31);
    expect([t.total, t.average, t.count]).toEqual([2001, 1001, 2]);
    const balance = trend(records, 'BALANCE', march, '2025-03-02', false);
    expect([balance.total, balance.average, balance.count]).toEqual([-1991, -996, null]);
    const bill = billSummary(records, march, '2025-03-02', false);
    expect([bill.income, bill.expense, bill.balance, bill.averageExpense, bill.averageBalance]).toEqual([10, 2001, -1991, 1001, -996]);
  });

  it('chart scale and axis labels', () => {
    const s = chartScale([-200, 600]);
    expect([s.low, s.high, s.span, s.ticks]).toEqual([-200, 600, 800, [-200, 0, 200, 400, 600]]);
    expect(s.fraction(0)).toBe(0.25);
    expect(chartScale([]).span).toBe(100);
    expect([axisLabel(120000), axisLabel(150)]).toEqual(['1,200', '1.50']);
  });
});

describe('budget and card', () => {
  it('budget over the period that holds today; card in money and masked', () => {
    const { book } = newBook({ budgetPeriod: 'week', budgetMinor: 10000 });
    const records = [rec('expense', 2500, '2025-03-10'), rec('expense', 1000, '2025-03-12'), rec('income', 800, '2025-03-12'), rec('expense', 99900, '2025-03-09')];
    expect(budgetStatus(book, records, '2025-03-12')).toEqual({
      period: { start: '2025-03-10', end: '2025-03-16' }, budget: 10000, spent: 3500, remaining: 6500, progress: 0.35,
    });
    expect(cardView(book, records, '2025-03-12')).toEqual({
      todayExpense: '10.00', todayIncome: '8.00', todayBalance: '-¥2.00', periodLabel: '本周', periodExpense: '¥35.00',
      hasBudget: true, budgetRemaining: '¥65.00', budgetTotal: '100.00', budgetProgress: 0.35,
    });
    const hidden = cardView({ ...book, amount_hidden: true }, records, '2025-03-12');
    expect(Object.values(hidden).filter((v) => v === '****')).toHaveLength(6);
    const over = budgetStatus({ ...book, budget_amount_minor: 100 }, records, '2025-03-12');
    expect([over?.remaining, over?.progress]).toEqual([-3400, 1]);
  });

  it('without a budget the card shows this month', () => {
    const { book } = newBook({ budgetPeriod: null, currencyId: 4 });
    expect(book).toMatchObject({ budget_enabled: false, budget_period: 'month', budget_amount_minor: 0 });
    expect(budgetStatus(book, [], '2025-03-12')).toBeNull();
    const view = cardView(book, [rec('expense', 1234567, '2025-03-01')], '2025-03-12');
    expect(view).toMatchObject({ periodLabel: '本月', periodExpense: '$12345.67', hasBudget: false, budgetRemaining: '', budgetTotal: '', budgetProgress: 0 });
  });
});

describe('book patches', () => {
  it('createBookPatch writes the book fields in order, 49 categories and a slot even on an unknown list', () => {
    const { patch, book } = newBook({ taskListId: 'nowhere' });
    expect(Object.keys(book)).toEqual([
      'id', 'task_list_id', 'name', 'currency_id', 'budget_enabled', 'budget_period', 'budget_amount_minor', 'appearance_id', 'archived',
      'amount_hidden', 'next_expense_category_id', 'next_income_category_id', 'reminder_mode', 'reminder_weekdays', 'reminder_month_days',
      'reminder_month_end', 'reminder_dates', 'reminder_start_minute', 'reminder_duration_minutes', 'reminder_advances',
      'reminder_custom_advances', 'status', 'created_at', 'updated_at',
    ]);
    expect(book).toMatchObject({ name: '日常账本', appearance_id: 'ledger_bg_1', next_expense_category_id: 37, next_income_category_id: 12, budget_amount_minor: 300000 });
    const cats = patch.ledger_categories as LedgerCategory[];
    expect(cats).toHaveLength(49);
    expect(cats[36]).toMatchObject({ id: 'B:expense:36', name: '借出', icon_id: 107, sort_index: 36 });
    expect(cats[43]).toMatchObject({ id: 'B:income:6', name: '兼职/副业', icon_id: 144, sort_index: 6 });
    expect(patch.task_items).toMatchObject([{ id: 'ledger-B', task_list_id: 'nowhere', type: 'LEDGER', entity_id: 'B', status: 'active' }]);
  });

  it('updateBookPatch stamps forward and moves the slot', () => {
    const { patch, book } = newBook();
    const d = data({ ledger_books: patch.ledger_books, task_items: patch.task_items });
    const moved = updateBookPatch(d, { ...book, task_list_id: 'M', archived: true }, NOW);
    expect(moved.ledger_books?.[0]).toMatchObject({ archived: true, updated_at: NOW + 1 });
    expect(moved.task_items).toMatchObject([{ id: 'ledger-B', task_list_id: 'M' }]);
    expect(booksForList(data({ ledger_books: moved.ledger_books }), 'M', true).map((b) => b.id)).toEqual(['B']);
    expect(booksForList(data({ ledger_books: moved.ledger_books }), 'M', false)).toEqual([]);
  });

  it('deleteBookPatch retires every row of the book that is not yet gone', () => {
    const { patch, book } = newBook();
    const d = data({
      ...patch,
      ledger_records: [rec('expense', 1, '2025-03-01', { id: 'x1' }), rec('expense', 1, '2025-03-01', { id: 'x2', status: 'permanently_deleted' }), rec('expense', 1, '2025-03-01', { id: 'o', book_id: 'other' })],
      ledger_attachments: [{ id: 'a1', record_id: 'x1', book_id: 'B', status: 'active', sort_index: 0, updated_at: NOW + 40 }],
    });
    const del = deleteBookPatch(d, book, NOW);
    expect([del.ledger_books, del.ledger_categories, del.ledger_records, del.ledger_attachments, del.task_items].map((r) => r?.length)).toEqual([1, 49, 1, 1, 1]);
    expect(del.ledger_attachments?.[0]).toMatchObject({ status: 'permanently_deleted', updated_at: NOW + 41 });
    expect(Object.values(del).flat().every((r) => r.status === 'permanently_deleted')).toBe(true);
  });
});

describe('record and category patches', () => {
  const att = (id: string, sortIndex: number) => ({ id, record_id: 'R', book_id: 'B', remote_key: 'k', mime_type: 'image/jpeg', width: 1, height: 1, sort_index: sortIndex, status: 'active', created_at: 1, updated_at: 5 });

  it('saveRecordPatch: dropped photos retired, kept ones renumbered only when moved, new ones appended', () => {
    const stored = rec('expense', 100, '2025-03-01', { id: 'R', created_at: 3, updated_at: NOW + 10 });
    const d = data({ ledger_records: [stored], ledger_attachments: [att('p0', 0), att('p1', 1), att('p2', 2)] });
    const patch = saveRecordPatch(d, { ...stored, amount_minor: 250, notes: '  午饭 ' }, ['p2', 'p1'], [{ id: 'n1', mime_type: 'image/png', width: 8, height: 6 }], NOW);
    expect(patch.ledger_records?.[0]).toMatchObject({ amount_minor: 250, notes: '午饭', created_at: 3, updated_at: NOW + 11 });
    expect(patch.ledger_attachments?.map((a) => [a.id, a.sort_index, a.status])).toEqual([
      ['p0', 0, 'permanently_deleted'], ['p2', 0, 'active'], ['n1', 2, 'active'],
    ]);
    expect(patch.ledger_attachments?.[2]).toMatchObject({ record_id: 'R', book_id: 'B', remote_key: null, width: 8, created_at: NOW });
    const del = deleteRecordPatch(d, stored, NOW);
    expect(del.ledger_attachments).toHaveLength(3);
  });

  it('categories: add with a fresh id, rename, refuse the last one, renumber on delete and reorder', () => {
    const { patch, book } = newBook();
    const bundle = bookBundle(data(patch), book);
    expect([bundle.expense.length, bundle.income.length]).toEqual([37, 12]);
    const values = [0.5, 0.5, 0.25];
    const taken = { ...bundle, expense: [...bundle.expense, { ...bundle.expense[0], category_id: 500_500_000 }] };
    const added = addCategoryPatch(taken, 'expense', '  夜宵宵夜啊 ', 12, NOW, () => values.shift() ?? 0);
    expect(added.ledger_categories?.[0]).toMatchObject({ id: 'B:expense:250750000', category_id: 250_750_000, name: '夜宵宵夜', sort_index: 38 });
    expect(() => addCategoryPatch(bundle, 'income', '   ', 1, NOW)).toThrow('名称不能为空');
    expect(renameCategoryPatch(bundle.income[0], ' 薪水 ', NOW).ledger_categories?.[0]).toMatchObject({ name: '薪水', updated_at: NOW + 1 });

    const three = bundle.income.slice(0, 3);
    const threeBundle = { ...bundle, income: three };
    expect(deleteCategoryPatch(threeBundle, three[0], NOW).ledger_categories?.map((c) => [c.id, c.sort_index, c.status])).toEqual([
      ['B:income:0', 0, 'permanently_deleted'], ['B:income:1', 0, 'active'], ['B:income:2', 1, 'active'],
    ]);
    expect(deleteCategoryPatch(threeBundle, three[2], NOW).ledger_categories).toHaveLength(1);
    expect(() => deleteCategoryPatch({ ...bundle, income: [three[0]] }, three[0], NOW)).toThrow('至少有一个分类');
    expect(reorderCategoriesPatch(three, ['B:income:2'], NOW).ledger_categories?.map((c) => [c.id, c.sort_index])).toEqual([
      ['B:income:2', 0], ['B:income:0', 1], ['B:income:1', 2],
    ]);
    expect(reorderCategoriesPatch(three, ['B:income:0'], NOW).ledger_categories).toEqual([]);
  });
});
