// A book's settings, or a new book: name, currency, the expense budget with its period and
// amount, and for an existing book its appearance.
import { useState } from 'react';
import { Button, Input, Select, Switch } from 'antd';
import { Sheet } from '../ui';
import { BUDGET_REQUIRED, parseBudget, toInputText } from './ledger_amount';
import { type BudgetPeriod, createBookPatch, type LedgerBook, updateBookPatch } from './ledger_patches';
import { LEDGER_APPEARANCES, LEDGER_CURRENCIES, MAX_BOOK_NAME_LENGTH } from './ledger_tables';
import { useLedgerStore } from './ledger_store';
import { cutChars } from '../core/chars';
import styles from './Ledger.module.css';

export const BUDGET_INPUT_MAX = 7;
const PERIODS: { value: BudgetPeriod; label: string }[] = [
  { value: 'week', label: '每周' },
  { value: 'month', label: '每月' },
  { value: 'year', label: '每年' },
  { value: 'all', label: '无日期' },
];

/** What the budget field keeps of typed text: digits and ".", at most 7 characters. */
export const budgetInputText = (text: string) => text.replace(/[^0-9.]/g, '').slice(0, BUDGET_INPUT_MAX);

export interface LedgerSettingsProps {
  /** The book to change; a new book on `listId` when absent. */
  book: LedgerBook | null;
  listId: string;
  onClose(): void;
  onCreated?(bookId: string): void;
}

export function LedgerSettings({ book, listId, onClose, onCreated }: LedgerSettingsProps) {
  const store = useLedgerStore();
  const [name, setName] = useState(book?.name ?? '');
  const [currencyId, setCurrencyId] = useState(Number(book?.currency_id ?? 0));
  const [budgetOn, setBudgetOn] = useState(book?.budget_enabled === true);
  const [period, setPeriod] = useState<BudgetPeriod>(PERIODS.some((p) => p.value === book?.budget_period) ? (book!.budget_period as BudgetPeriod) : 'month');
  const [amount, setAmount] = useState(book && book.budget_amount_minor > 0 ? toInputText(book.budget_amount_minor) : '');
  const [appearance, setAppearance] = useState(book?.appearance_id ?? LEDGER_APPEARANCES[0]);
  const [error, setError] = useState<string | null>(null);

  const submit = (skipBudget: boolean) => {
    if (!name.trim()) return setError('卡片不能为空哦~');
    const withBudget = budgetOn && !skipBudget;
    let minor = 0;
    if (withBudget) {
      const parsed = parseBudget(amount);
      if (!parsed.ok) return setError(parsed.error || BUDGET_REQUIRED);
      minor = parsed.minor;
    }
    if (!book) {
      const patch = createBookPatch(store.data, { taskListId: listId, name, currencyId, budgetPeriod: withBudget ? period : null, budgetMinor: minor });
      void store.save(patch, '记账卡片已创建');
      onCreated?.(String(patch.ledger_books?.[0]?.id ?? ''));
      return onClose();
    }
    const next: LedgerBook = {
      ...book,
      name: cutChars(name.trim(), MAX_BOOK_NAME_LENGTH),
      currency_id: currencyId,
      appearance_id: appearance,
      budget_enabled: budgetOn,
      budget_period: period,
      budget_amount_minor: budgetOn ? minor : book.budget_amount_minor,
    };
    void store.save(updateBookPatch(store.data, next), '设置已保存');
    onClose();
  };

  return (
    <Sheet title={book ? '设置' : '新建记账卡片'} onClose={onClose}>
      <div className={styles.settings}>
        <label className={styles.field}>
          <span>卡片名称</span>
          <Input
            autoFocus
            aria-label="卡片名称"
            maxLength={MAX_BOOK_NAME_LENGTH}
            placeholder="请输入卡片名称，如 生活账本"
            value={name}
            onChange={(e) => {
              setName(e.target.value);
              setError(null);
            }}
          />
        </label>
        <label className={styles.field}>
          <span>币种</span>
          <Select
            aria-label="币种"
            value={currencyId}
            onChange={setCurrencyId}
            options={LEDGER_CURRENCIES.map((c) => ({ value: c.id, label: `${c.name}（${c.symbol}）` }))}
          />
        </label>
        <div className={styles.fieldRow}>
          <span>支出预算设置</span>
          <Switch aria-label="支出预算设置" checked={budgetOn} onChange={(on) => { setBudgetOn(on); setError(null); }} />
        </div>
        {budgetOn ? (
          <>
            <div className={styles.pills} role="group" aria-label="预算周期">
              {PERIODS.map((p) => (
                <button key={p.value} type="button" className={styles.pill} aria-pressed={period === p.value} onClick={() => setPeriod(p.value)}>
                  {p.label}
                </button>
              ))}
            </div>
            <Input
              aria-label="预算金额"
              inputMode="decimal"
              placeholder="请输入预算金额"
              value={amount}
              onChange={(e) => {
                setAmount(budgetInputText(e.target.value));
                setError(null);
              }}
            />
          </>
        ) : null}
        {book ? (
          <div className={styles.fieldRow}>
            <span>外观</span>
            <div className={styles.pills} role="group" aria-label="外观">
              {LEDGER_APPEARANCES.map((a, i) => (
                <button key={a} type="button" className={styles.pill} aria-pressed={appearance === a} onClick={() => setAppearance(a)}>
                  外观{i + 1}
                </button>
              ))}
            </div>
          </div>
        ) : null}
        <p className={styles.errorLine} role={error ? 'alert' : undefined}>{error ?? ''}</p>
        <div className={styles.sheetActions}>
          {book ? (
            <>
              <Button autoInsertSpace={false} onClick={onClose}>取消</Button>
              <Button autoInsertSpace={false} type="primary" onClick={() => submit(false)}>保存</Button>
            </>
          ) : (
            <>
              <Button autoInsertSpace={false} onClick={() => submit(true)}>跳过预算</Button>
              <Button autoInsertSpace={false} type="primary" onClick={() => submit(false)}>创建</Button>
            </>
          )}
        </div>
      </div>
    </Sheet>
  );
}
