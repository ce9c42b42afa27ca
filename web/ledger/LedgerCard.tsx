// A book's card on a list: today's expense with the eye toggle, today's income and balance,
// and the budget track with the period's expense.
import type { MouseEvent } from 'react';
import { Eye, EyeOff } from 'lucide-react';
import type { LedgerBook, LedgerRecord } from './ledger_patches';
import { cardView } from './ledger_stats';
import { ledgerCurrency } from './ledger_tables';
import styles from './Ledger.module.css';

export interface LedgerCardProps {
  book: LedgerBook;
  records: readonly LedgerRecord[];
  today: string;
  selected: boolean;
  onOpen(): void;
  onToggleHidden(): void;
  onContextMenu(event: MouseEvent): void;
}

export function LedgerCard({ book, records, today, selected, onOpen, onToggleHidden, onContextMenu }: LedgerCardProps) {
  const view = cardView(book, records, today);
  const symbol = ledgerCurrency(book.currency_id).symbol;
  const hidden = book.amount_hidden === true;
  return (
    <article
      className={styles.card}
      data-appearance={book.appearance_id === 'ledger_bg_2' ? '2' : '1'}
      data-selected={selected ? 'true' : undefined}
      data-ledger-id={book.id}
      tabIndex={0}
      aria-label={`打开${book.name}`}
      onClick={onOpen}
      onKeyDown={(e) => {
        if (e.key === 'Enter' && e.target === e.currentTarget) onOpen();
      }}
      onContextMenu={(e) => {
        e.preventDefault();
        onContextMenu(e);
      }}
    >
      <span className={styles.cardWatermark} aria-hidden>
        {symbol}
      </span>
      <div className={styles.cardTop}>
        <span className={styles.cardName}>{book.name}</span>
        <button
          type="button"
          className={styles.cardEye}
          aria-label={hidden ? '显示金额' : '隐藏金额'}
          title={hidden ? '显示金额' : '隐藏金额'}
          onClick={(e) => {
            e.stopPropagation();
            onToggleHidden();
          }}
        >
          {hidden ? <EyeOff size={16} /> : <Eye size={16} />}
        </button>
      </div>
      <span className={styles.cardLabel}>今日支出</span>
      <strong className={styles.cardToday}>
        {hidden ? null : <span className={styles.cardSymbol}>{symbol}</span>}
        {view.todayExpense}
      </strong>
      <span className={styles.cardLine}>
        今日收入：{view.todayIncome}　今日结余：{view.todayBalance}
      </span>
      <span className={styles.cardTrack} role="progressbar" aria-label="预算进度" aria-valuenow={Math.round(view.budgetProgress * 100)} aria-valuemin={0} aria-valuemax={100}>
        <span style={{ width: `${view.budgetProgress * 100}%` }} />
      </span>
      <span className={styles.cardFooter}>
        <span>
          {view.periodLabel}支出：{view.periodExpense}
        </span>
        <span>{view.hasBudget ? `${view.periodLabel}剩余预算：${view.budgetRemaining}/${view.budgetTotal}` : '未设置预算'}</span>
      </span>
    </article>
  );
}
