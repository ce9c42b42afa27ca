// The ledger's records, what the screens select from the data set, and the pure patch builders
// they hand to `saveEntities`. The ledger has no trash: a deletion is "permanently_deleted".
import { cardSlotUpdates } from '../core/card_slots';
import { cutChars } from '../core/chars';
import { uuid as makeUuid } from '../core/model_ids';
import { type EntityPatch, stampAfter } from '../core/patch_stamp';
import type { SyncData, SyncRow } from '../core/sync_data';
import { timestampMillis } from '../core/time';
import {
  DEFAULT_EXPENSE, DEFAULT_INCOME, type DefaultCategory, LEDGER_APPEARANCES, MAX_BOOK_NAME_LENGTH, MAX_CATEGORIES_PER_TYPE,
  MAX_CATEGORY_NAME_LENGTH, NEXT_EXPENSE_CATEGORY_ID, NEXT_INCOME_CATEGORY_ID,
} from './ledger_tables';
import type { LedgerType } from './ledger_stats';

export type BudgetPeriod = 'week' | 'month' | 'year' | 'all';

export interface LedgerBook extends SyncRow {
  id: string;
  task_list_id: string | null;
  name: string;
  currency_id: number;
  budget_enabled: boolean;
  budget_period: BudgetPeriod | string;
  budget_amount_minor: number;
  appearance_id: string;
  archived: boolean;
  amount_hidden: boolean;
  next_expense_category_id: number;
  next_income_category_id: number;
  reminder_mode: string;
  reminder_weekdays: string;
  reminder_month_days: string;
  reminder_month_end: boolean;
  reminder_dates: string;
  reminder_start_minute: number;
  reminder_duration_minutes: number;
  reminder_advances: string;
  reminder_custom_advances: string;
  status: string;
  created_at: number;
  updated_at: number;
}

export interface LedgerCategory extends SyncRow {
  id: string;
  book_id: string;
  type: LedgerType;
  category_id: number;
  name: string;
  icon_id: number;
  sort_index: number;
  status: string;
  created_at: number;
  updated_at: number;
}

export interface LedgerRecord extends SyncRow {
  id: string;
  book_id: string;
  type: LedgerType;
  amount_minor: number;
  occurred_at: number;
  category_id: number;
  category_name: string;
  category_icon_id: number;
  notes: string;
  status: string;
  created_at: number;
  updated_at: number;
}

export interface LedgerAttachment extends SyncRow {
  id: string;
  record_id: string;
  book_id: string;
  remote_key: string | null;
  mime_type: string;
  width: number;
  height: number;
  sort_index: number;
  status: string;
  created_at: number;
  updated_at: number;
}

export interface NewAttachment {
  id: string;
  mime_type?: string;
  width?: number;
  height?: number;
}

export interface BookBundle {
  book: LedgerBook;
  expense: LedgerCategory[];
  income: LedgerCategory[];
  records: LedgerRecord[];
  attachments: Record<string, LedgerAttachment[]>;
}

export interface NewBook {
  taskListId: string;
  name: string;
  currencyId: number;
  budgetPeriod: BudgetPeriod | null;
  budgetMinor: number;
}

type Row = Record<string, unknown>;
const GONE = 'permanently_deleted';
const rows = <T = SyncRow>(data: SyncData, key: string): T[] => (Array.isArray(data[key]) ? (data[key] as T[]) : []);
const isActive = (r: Row) => r.status === 'active';
const sameId = (a: unknown, b: unknown) => String(a ?? '') === String(b ?? '');
const num = (v: unknown) => (Number.isFinite(Number(v)) ? Number(v) : 0);
const retire = <T extends SyncRow>(row: T, now: number): T => ({ ...row, status: GONE, updated_at: stampAfter(row, now) });

export function categoryRowId(bookId: string, type: LedgerType, categoryId: number): string {
  return `${bookId}:${type}:${categoryId}`;
}

export function bookBundle(data: SyncData, book: LedgerBook): BookBundle {
  const categories = rows<LedgerCategory>(data, 'ledger_categories')
    .filter((c) => isActive(c) && sameId(c.book_id, book.id))
    .sort((a, b) => num(a.sort_index) - num(b.sort_index));
  const attachments: Record<string, LedgerAttachment[]> = {};
  for (const a of rows<LedgerAttachment>(data, 'ledger_attachments')) {
    if (!isActive(a) || !sameId(a.book_id, book.id)) continue;
    (attachments[String(a.record_id)] ??= []).push(a);
  }
  for (const list of Object.values(attachments)) list.sort((a, b) => num(a.sort_index) - num(b.sort_index));
  return {
    book,
    expense: categories.filter((c) => c.type === 'expense'),
    income: categories.filter((c) => c.type === 'income'),
    records: rows<LedgerRecord>(data, 'ledger_records').filter((r) => isActive(r) && sameId(r.book_id, book.id)),
    attachments,
  };
}

export function booksForList(data: SyncData, listId: string, archived: boolean): LedgerBook[] {
  const order = (book: LedgerBook) => {
    const slot = rows(data, 'task_items').find((s) => s.type === 'LEDGER' && sameId(s.entity_id, book.id) && isActive(s));
    return slot ? num(slot.sort_order) : 0;
  };
  return rows<LedgerBook>(data, 'ledger_books')
    .filter((b) => isActive(b) && sameId(b.task_list_id, listId) && (b.archived === true) === archived)
    .map((b) => ({ b, o: order(b) }))
    .sort((x, y) => x.o - y.o || timestampMillis(x.b.created_at) - timestampMillis(y.b.created_at))
    .map((x) => x.b);
}

function defaultCategories(bookId: string, type: LedgerType, table: readonly DefaultCategory[], now: number): LedgerCategory[] {
  return table.map((c, index) => ({
    id: categoryRowId(bookId, type, c.id), book_id: bookId, type, category_id: c.id, name: c.name, icon_id: c.icon,
    sort_index: index, status: 'active', created_at: now, updated_at: now,
  }));
}

export function createBookPatch(data: SyncData, draft: NewBook, now: number = Date.now(), uuid = makeUuid): EntityPatch {
  const budgetEnabled = draft.budgetPeriod !== null;
  const book: LedgerBook = {
    id: uuid(),
    task_list_id: draft.taskListId,
    name: cutChars(draft.name.trim(), MAX_BOOK_NAME_LENGTH),
    currency_id: draft.currencyId,
    budget_enabled: budgetEnabled,
    budget_period: draft.budgetPeriod ?? 'month',
    budget_amount_minor: budgetEnabled ? draft.budgetMinor : 0,
    appearance_id: LEDGER_APPEARANCES[0],
    archived: false,
    amount_hidden: false,
    next_expense_category_id: NEXT_EXPENSE_CATEGORY_ID,
    next_income_category_id: NEXT_INCOME_CATEGORY_ID,
    reminder_mode: '',
    reminder_weekdays: '',
    reminder_month_days: '',
    reminder_month_end: false,
    reminder_dates: '',
    reminder_start_minute: 0,
    reminder_duration_minutes: 0,
    reminder_advances: '',
    reminder_custom_advances: '',
    status: 'active',
    created_at: now,
    updated_at: now,
  };
  return {
    ledger_books: [book],
    ledger_categories: [...defaultCategories(book.id, 'expense', DEFAULT_EXPENSE, now), ...defaultCategories(book.id, 'income', DEFAULT_INCOME, now)],
    task_items: cardSlotUpdates(rows(data, 'task_items'), 'LEDGER', book, now),
  };
}

export function updateBookPatch(data: SyncData, book: LedgerBook, now: number = Date.now()): EntityPatch {
  const stored = rows(data, 'ledger_books').find((b) => sameId(b.id, book.id));
  const next = { ...book, updated_at: stampAfter(stored ?? book, now) };
  return { ledger_books: [next], task_items: cardSlotUpdates(rows(data, 'task_items'), 'LEDGER', next, now) };
}

export function deleteBookPatch(data: SyncData, book: LedgerBook, now: number = Date.now()): EntityPatch {
  const own = (key: string) => rows(data, key).filter((r) => sameId(r.book_id, book.id) && r.status !== GONE).map((r) => retire(r, now));
  const stored = rows(data, 'ledger_books').find((b) => sameId(b.id, book.id)) ?? book;
  return {
    ledger_books: stored.status === GONE ? [] : [retire(stored, now)],
    ledger_categories: own('ledger_categories'),
    ledger_records: own('ledger_records'),
    ledger_attachments: own('ledger_attachments'),
    task_items: rows(data, 'task_items')
      .filter((s) => s.type === 'LEDGER' && sameId(s.entity_id, book.id) && s.status !== GONE)
      .map((s) => retire(s, now)),
  };
}

export function saveRecordPatch(
  data: SyncData, record: LedgerRecord, keptIds: readonly string[], newAttachments: readonly NewAttachment[], now: number = Date.now(),
): EntityPatch {
  const stored = rows(data, 'ledger_records').find((r) => sameId(r.id, record.id));
  const next: LedgerRecord = {
    ...record,
    notes: String(record.notes ?? '').trim(),
    created_at: stored ? num(stored.created_at) : num(record.created_at) || now,
    updated_at: stored ? stampAfter(stored, now) : now,
  };
  const order = [...keptIds, ...newAttachments.map((a) => a.id)];
  const current = rows<LedgerAttachment>(data, 'ledger_attachments').filter((a) => sameId(a.record_id, record.id) && isActive(a));
  const attachments: LedgerAttachment[] = [];
  for (const a of current) {
    const index = keptIds.indexOf(String(a.id));
    if (index < 0) attachments.push(retire(a, now));
    else if (num(a.sort_index) !== index) attachments.push({ ...a, sort_index: index, updated_at: stampAfter(a, now) });
  }
  for (const a of newAttachments) {
    attachments.push({
      id: a.id, record_id: record.id, book_id: record.book_id, remote_key: null, mime_type: a.mime_type || 'image/jpeg',
      width: a.width ?? 0, height: a.height ?? 0, sort_index: order.indexOf(a.id), status: 'active', created_at: now, updated_at: now,
    });
  }
  return { ledger_records: [next], ledger_attachments: attachments };
}

export function deleteRecordPatch(data: SyncData, record: LedgerRecord, now: number = Date.now()): EntityPatch {
  const stored = rows<LedgerRecord>(data, 'ledger_records').find((r) => sameId(r.id, record.id)) ?? record;
  return {
    ledger_records: [retire(stored, now)],
    ledger_attachments: rows<LedgerAttachment>(data, 'ledger_attachments')
      .filter((a) => sameId(a.record_id, record.id) && a.status !== GONE)
      .map((a) => retire(a, now)),
  };
}

function categoryName(name: string): string {
  const cleaned = cutChars(name.trim(), MAX_CATEGORY_NAME_LENGTH);
  if (!cleaned) throw new Error('名称不能为空');
  return cleaned;
}

const ofType = (bundle: BookBundle, type: LedgerType) => (type === 'expense' ? bundle.expense : bundle.income);

/** A custom category; its id is random in [1,000,000, 1,000,000,000) and not yet taken in the book and type. */
export function addCategoryPatch(
  bundle: BookBundle, type: LedgerType, name: string, iconId: number, now: number = Date.now(), random: () => number = Math.random,
): EntityPatch {
  const cleaned = categoryName(name);
  const existing = ofType(bundle, type);
  if (existing.length >= MAX_CATEGORIES_PER_TYPE) throw new Error(`分类最多${MAX_CATEGORIES_PER_TYPE}个`);
  const taken = new Set(existing.map((c) => num(c.category_id)));
  let categoryId = 0;
  do categoryId = 1_000_000 + Math.floor(random() * 999_000_000);
  while (taken.has(categoryId));
  const row: LedgerCategory = {
    id: categoryRowId(bundle.book.id, type, categoryId), book_id: bundle.book.id, type, category_id: categoryId, name: cleaned,
    icon_id: iconId, sort_index: existing.length, status: 'active', created_at: now, updated_at: now,
  };
  return { ledger_categories: [row] };
}

export function renameCategoryPatch(category: LedgerCategory, name: string, now: number = Date.now()): EntityPatch {
  return { ledger_categories: [{ ...category, name: categoryName(name), updated_at: stampAfter(category, now) }] };
}

function renumbered(categories: readonly LedgerCategory[], now: number): LedgerCategory[] {
  return categories
    .map((c, index) => (num(c.sort_index) === index ? null : { ...c, sort_index: index, updated_at: stampAfter(c, now) }))
    .filter((c): c is LedgerCategory => c !== null);
}

export function deleteCategoryPatch(bundle: BookBundle, category: LedgerCategory, now: number = Date.now()): EntityPatch {
  const same = ofType(bundle, category.type);
  if (same.length <= 1) throw new Error('至少有一个分类');
  const rest = same.filter((c) => c.id !== category.id);
  return { ledger_categories: [retire(category, now), ...renumbered(rest, now)] };
}

export function reorderCategoriesPatch(categories: readonly LedgerCategory[], orderedIds: readonly string[], now: number = Date.now()): EntityPatch {
  const named = [...new Set(orderedIds)].map((id) => categories.find((c) => c.id === id)).filter((c): c is LedgerCategory => Boolean(c));
  const rest = categories.filter((c) => !orderedIds.includes(c.id)).sort((a, b) => num(a.sort_index) - num(b.sort_index));
  return { ledger_categories: renumbered([...named, ...rest], now) };
}
