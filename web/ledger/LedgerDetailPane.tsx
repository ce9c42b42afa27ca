// A book's detail pane: the month's overview with the budget, the record calendar, category
// shares, the trend chart and the bill summary, with the floating "记一笔".
import { useState } from 'react';
import { Plus } from 'lucide-react';
import { ColumnChart, type DetailPaneMenuItem, DonutChart, MonthField, SegmentedControl } from '../ui';
import { PaneFrame, SectionTitle } from '../events';
import { dateKey } from '../core/time';
import { cash, formatAmount } from './ledger_amount';
import { type DayRange, periodRange } from './ledger_period';
import { deleteRecordPatch, type BookBundle, type LedgerRecord } from './ledger_patches';
import {
  axisLabel, billSummary, budgetStatus, categoryShares, chartScale, type LedgerType, periodPrefix, recordOrder, recordsInRange, totals, trend,
  type TrendKind,
} from './ledger_stats';
import { ledgerCurrency } from './ledger_tables';
import {
  billDate, billRowRange, calendarMonth, dayPanel, overviewBalance, pickedMonthDay, SCOPE_NAMES, type SectionScope, TREND_MEASURES, trendLabels,
  trendPointLabel, typeLabel,
} from './ledger_screens';
import { useLedgerStore } from './ledger_store';
import { CategoryIcon, PeriodControls, RecordDetail, RecordListSheet, RecordRow } from './RecordParts';
import { LedgerRecordEditor } from './LedgerRecordEditor';
import styles from './Ledger.module.css';

export interface LedgerDetailPaneProps {
  bundle: BookBundle;
  onClose(): void;
  onSettings(): void;
  onToggleArchive(): void;
  onToggleHidden(): void;
  onDelete(): void;
  now?: number;
}

type Opened =
  | { kind: 'editor'; record: LedgerRecord | null; day: string | null }
  | { kind: 'detail'; id: string }
  | { kind: 'list'; title: string; records: LedgerRecord[]; withDate: boolean };

interface SectionProps {
  bundle: BookBundle;
  symbol: string;
  today: string;
  open(next: Opened): void;
}

function scopeOptions(scopes: SectionScope[]) {
  return scopes.map((s) => ({ value: s, label: SCOPE_NAMES[s] }));
}

function usePeriod(initial: SectionScope, today: string) {
  const [scope, setScope] = useState<SectionScope>(initial);
  const [offset, setOffset] = useState(0);
  const range: DayRange = periodRange(scope, offset, today);
  return {
    scope, offset, range, setOffset,
    // Another period kind starts again at the current period.
    setScope: (next: SectionScope) => {
      setScope(next);
      setOffset(0);
    },
  };
}

function Overview({ bundle, symbol, today, onSettings }: SectionProps & { onSettings(): void }) {
  const month = totals(recordsInRange(bundle.records, periodRange('MONTH', 0, today)));
  const budget = budgetStatus(bundle.book, bundle.records, today);
  const over = budget !== null && budget.remaining < 0;
  return (
    <section className={styles.overview} aria-label="本月概览">
      <div className={styles.overviewHead}>
        <span>本月支出</span>
        <button type="button" className={styles.linkButton} onClick={onSettings}>
          {budget ? '预算设置' : '设置预算'}
        </button>
      </div>
      <strong className={styles.overviewExpense}>{cash(symbol, month.expense)}</strong>
      <div className={styles.overviewRow}>
        <span>
          本月收入 <b>{cash(symbol, month.income)}</b>
        </span>
        <span>
          月结余 <b>{overviewBalance(symbol, month.balance)}</b>
        </span>
      </div>
      {budget ? (
        <div className={styles.budget}>
          <div className={styles.overviewRow}>
            <span>
              {periodPrefix(bundle.book.budget_period)}预算 <b>{cash(symbol, budget.budget)}</b>
            </span>
            <span data-over={over ? 'true' : undefined}>
              {over ? '已超支 ' : '剩余 '}
              <b>{cash(symbol, Math.abs(budget.remaining))}</b>
            </span>
          </div>
          <span className={styles.budgetTrack} data-over={over ? 'true' : undefined}>
            <span style={{ width: `${Math.max(1, budget.progress * 100)}%` }} />
          </span>
        </div>
      ) : null}
    </section>
  );
}

function CalendarSection({ bundle, symbol, today, open }: SectionProps) {
  const current = today.slice(0, 7);
  const [month, setMonth] = useState(current);
  const [selected, setSelected] = useState(today);
  const grid = calendarMonth(`${month}-01`, today, bundle.records);
  const panel = dayPanel(bundle.records, selected);
  const goMonth = (next: string) => {
    setMonth(next);
    setSelected(pickedMonthDay(next, today));
  };
  const shift = (delta: number) => goMonth(periodRange('MONTH', delta, `${month}-01`).start.slice(0, 7));
  return (
    <section className={styles.section} aria-label="记账日历">
      <div className={styles.sectionHead}>
        <SectionTitle>记账日历</SectionTitle>
        <div className={styles.periodControls}>
          {month !== current ? (
            <button type="button" className={styles.linkButton} onClick={() => goMonth(current)}>
              回到本月
            </button>
          ) : null}
          <button type="button" className="icon-button" aria-label="上个月" title="上个月" onClick={() => shift(-1)}>
            ‹
          </button>
          <MonthField aria-label="选择月份" className={styles.monthField} value={month} max={current} onChange={(v) => v && goMonth(v)} />
          <button type="button" className="icon-button" aria-label="下个月" title="下个月" disabled={month >= current} onClick={() => shift(1)}>
            ›
          </button>
        </div>
      </div>
      <div className={styles.calendar} role="grid" aria-label={`${month} 记账日历`}>
        {['一', '二', '三', '四', '五', '六', '日'].map((w) => (
          <span key={w} className={styles.weekday} role="columnheader">
            {w}
          </span>
        ))}
        {Array.from({ length: grid.leading }, (_, i) => (
          <span key={`blank-${i}`} />
        ))}
        {grid.cells.map((cell) => (
          <button
            key={cell.day}
            type="button"
            role="gridcell"
            className={styles.day}
            aria-label={cell.label}
            aria-selected={cell.day === selected}
            data-future={cell.future ? 'true' : undefined}
            onClick={() => setSelected(cell.day)}
          >
            <span>{cell.today ? '今' : cell.date}</span>
            {cell.hasRecords ? <i className={styles.dayDot} /> : null}
          </button>
        ))}
      </div>
      <div className={styles.dayHead}>
        <button
          type="button"
          className={styles.linkButton}
          disabled={selected > today}
          title={selected > today ? '不能给未来的日期记账' : undefined}
          onClick={() => open({ kind: 'editor', record: null, day: selected })}
        >
          <Plus size={14} /> 添加记录
        </button>
        <span>结余 {cash(symbol, panel.balance)}</span>
      </div>
      {panel.first.length ? (
        <div className={styles.dayRecords}>
          {panel.first.map((r) => (
            <RecordRow key={r.id} record={r} symbol={symbol} photoCount={bundle.attachments[r.id]?.length ?? 0} onOpen={() => open({ kind: 'detail', id: r.id })} />
          ))}
          {panel.more ? (
            <button type="button" className={styles.linkButton} onClick={() => open({ kind: 'list', title: selected, records: panel.all, withDate: false })}>
              查看更多
            </button>
          ) : null}
        </div>
      ) : (
        <p className={styles.empty}>当天没有收支记录</p>
      )}
    </section>
  );
}

const chartColor = (i: number) => `var(--ledger-chart-${(i % 7) + 1})`;

function SharesSection({ bundle, symbol, today, open }: SectionProps) {
  const period = usePeriod('MONTH', today);
  const [type, setType] = useState<LedgerType>('expense');
  const shares = categoryShares(bundle.records, type, period.range);
  const total = shares.reduce((s, x) => s + x.amount, 0);
  return (
    <section className={styles.section} aria-label="收支分类">
      <div className={styles.sectionHead}>
        <SectionTitle>收支分类</SectionTitle>
        <SegmentedControl ariaLabel="分类周期" value={period.scope} options={scopeOptions(['DAY', 'WEEK', 'MONTH', 'YEAR'])} onChange={period.setScope} />
      </div>
      <div className={styles.sectionHead}>
        <SegmentedControl ariaLabel="分类类型" value={type} options={[{ value: 'expense' as const, label: '支出' }, { value: 'income' as const, label: '收入' }]} onChange={setType} />
        <PeriodControls scope={period.scope} offset={period.offset} range={period.range} onOffset={period.setOffset} />
      </div>
      {shares.length ? (
        <div className={styles.shares}>
          <DonutChart
            size={140}
            ring={{ radius: 54, width: 18 }}
            joined
            label={`${typeLabel(type)}分类占比`}
            items={shares.map((s, i) => ({ label: s.name, value: s.amount, color: chartColor(i) }))}
            centerSecondary="总计"
            centerPrimary={<span className={styles.donutTotal}>{cash(symbol, total)}</span>}
          />
          <ul className={styles.shareList}>
            {shares.map((s, i) => (
              <li key={s.categoryId}>
                <button
                  type="button"
                  className={styles.shareRow}
                  onClick={() =>
                    open({
                      kind: 'list',
                      title: s.name,
                      withDate: true,
                      records: recordsInRange(bundle.records, period.range).filter((r) => r.type === type && Number(r.category_id) === s.categoryId).sort(recordOrder),
                    })
                  }
                >
                  <CategoryIcon iconId={s.iconId} size={24} />
                  <span className={styles.shareName}>{s.name}</span>
                  <span className={styles.sharePercent}>{s.percent.toFixed(1)}%</span>
                  <span className={styles.shareTrack}>
                    <span style={{ width: `${s.percent}%`, background: chartColor(i) }} />
                  </span>
                  <span className={styles.shareAmount}>{cash(symbol, s.amount)}</span>
                </button>
              </li>
            ))}
          </ul>
        </div>
      ) : (
        <p className={styles.empty}>无分类统计</p>
      )}
    </section>
  );
}

const TREND_COLORS: Record<TrendKind, string> = { EXPENSE: 'var(--ledger-expense)', INCOME: 'var(--ledger-income)', BALANCE: 'var(--color-primary)' };

function TrendSection({ bundle, symbol, today }: SectionProps) {
  const period = usePeriod('WEEK', today);
  const [kind, setKind] = useState<TrendKind>('EXPENSE');
  const [style, setStyle] = useState<'line' | 'bar'>('line');
  const [selected, setSelected] = useState<number | null>(null);
  const monthly = period.scope === 'YEAR';
  const t = trend(bundle.records, kind, period.range, today, monthly);
  const any = recordsInRange(bundle.records, period.range).length > 0;
  const labels = trendLabels(period.scope, kind);
  const pick = selected !== null && selected < t.rows.length ? selected : null;
  const reset = <T,>(set: (v: T) => void) => (v: T) => {
    set(v);
    setSelected(null);
  };
  return (
    <section className={styles.section} aria-label="收支统计">
      <div className={styles.sectionHead}>
        <SectionTitle>收支统计</SectionTitle>
        <SegmentedControl ariaLabel="统计周期" value={period.scope} options={scopeOptions(['WEEK', 'MONTH', 'YEAR'])} onChange={reset(period.setScope)} />
      </div>
      <div className={styles.sectionHead}>
        <SegmentedControl
          ariaLabel="统计项"
          value={kind}
          options={(Object.keys(TREND_MEASURES) as TrendKind[]).map((k) => ({ value: k, label: TREND_MEASURES[k] }))}
          onChange={reset(setKind)}
        />
        <SegmentedControl ariaLabel="图表样式" value={style} options={[{ value: 'line' as const, label: '折线图' }, { value: 'bar' as const, label: '柱状图' }]} onChange={setStyle} />
      </div>
      <PeriodControls scope={period.scope} offset={period.offset} range={period.range} onOffset={reset(period.setOffset)} />
      {any ? (
        <>
          <p className={styles.trendCaption} aria-live="polite">
            {pick !== null
              ? `${monthly ? t.rows[pick].date.slice(0, 7) : t.rows[pick].date} ${TREND_MEASURES[kind]} ${cash(symbol, t.values[pick])}`
              : '点击图表查看当日数据'}
          </p>
          <ColumnChart
            label={`${TREND_MEASURES[kind]}趋势`}
            values={t.values}
            labels={t.rows.map((r, i) => trendPointLabel(period.scope, r.date, i, t.rows.length))}
            scale={chartScale(t.values)}
            tickLabel={axisLabel}
            mode={style}
            color={TREND_COLORS[kind]}
            selected={pick}
            onSelect={setSelected}
          />
        </>
      ) : (
        <p className={styles.empty}>无收支统计</p>
      )}
      <div className={styles.metrics}>
        <span>
          <b>{cash(symbol, t.total)}</b>
          {labels.total}
        </span>
        <span>
          <b>{cash(symbol, t.average)}</b>
          {labels.average}
        </span>
        {labels.count !== null ? (
          <span>
            <b>{t.count}</b>
            {labels.count}
          </span>
        ) : null}
      </div>
    </section>
  );
}

function BillSection({ bundle, today, open }: SectionProps) {
  const period = usePeriod('MONTH', today);
  const monthly = period.scope === 'YEAR';
  const bill = billSummary(bundle.records, period.range, today, monthly);
  return (
    <section className={styles.section} aria-label="账单汇总">
      <div className={styles.sectionHead}>
        <SectionTitle>账单汇总</SectionTitle>
        <SegmentedControl ariaLabel="账单周期" value={period.scope} options={scopeOptions(['WEEK', 'MONTH', 'YEAR'])} onChange={period.setScope} />
      </div>
      <PeriodControls scope={period.scope} offset={period.offset} range={period.range} onOffset={period.setOffset} />
      <table className={styles.bill}>
        <thead>
          <tr>
            <th>日期</th>
            <th>支出</th>
            <th>收入</th>
            <th>结余</th>
          </tr>
        </thead>
        <tbody>
          {bill.rows.length ? (
            bill.rows.map((row) => (
              <tr
                key={row.date}
                tabIndex={0}
                data-bill-date={row.date}
                onClick={() => open({ kind: 'list', title: monthly ? row.date.slice(0, 7) : row.date, withDate: monthly, records: recordsInRange(bundle.records, billRowRange(row.date, monthly)).sort(recordOrder) })}
                onKeyDown={(e) => e.key === 'Enter' && e.currentTarget.click()}
              >
                <td>{billDate(row.date, monthly)}</td>
                <td>{formatAmount(row.expense)}</td>
                <td>{formatAmount(row.income)}</td>
                <td>{formatAmount(row.balance)}</td>
              </tr>
            ))
          ) : (
            <tr>
              <td colSpan={4} className={styles.empty}>
                暂无账单
              </td>
            </tr>
          )}
        </tbody>
        <tfoot>
          <tr>
            <th>合计</th>
            <td>{formatAmount(bill.expense)}</td>
            <td>{formatAmount(bill.income)}</td>
            <td>{formatAmount(bill.balance)}</td>
          </tr>
          <tr>
            <th>日均</th>
            <td>{formatAmount(bill.averageExpense)}</td>
            <td>{formatAmount(bill.averageIncome)}</td>
            <td>{formatAmount(bill.averageBalance)}</td>
          </tr>
        </tfoot>
      </table>
    </section>
  );
}

export function LedgerDetailPane({ bundle, onClose, onSettings, onToggleArchive, onToggleHidden, onDelete, now }: LedgerDetailPaneProps) {
  const store = useLedgerStore();
  const [opened, setOpened] = useState<Opened[]>([]);
  const today = dateKey(now ?? Date.now());
  const { book } = bundle;
  const currency = ledgerCurrency(book.currency_id);
  const open = (next: Opened) => setOpened((stack) => [...stack, next]);
  const closeTop = () => setOpened((stack) => stack.slice(0, -1));
  const archived = book.archived === true;
  const menuItems: DetailPaneMenuItem[] = [
    { key: 'settings', label: '设置', onClick: onSettings },
    { key: 'archive', label: archived ? '恢复' : '归档', onClick: onToggleArchive },
    { key: 'hidden', label: book.amount_hidden ? '显示金额' : '隐藏金额', onClick: onToggleHidden },
    { key: 'delete', label: '删除', danger: true, onClick: onDelete },
    { key: 'close', label: '关闭', onClick: onClose },
  ];
  const section = { bundle, symbol: currency.symbol, today, open };

  const overlay = (
    <>
      <button type="button" className={styles.addFloating} onClick={() => open({ kind: 'editor', record: null, day: null })}>
        <Plus size={16} /> 记一笔
      </button>
      {opened.map((o, i) => {
        const key = `${o.kind}-${i}`;
        if (o.kind === 'editor') return <LedgerRecordEditor key={key} bundle={bundle} record={o.record} day={o.day} onClose={closeTop} />;
        if (o.kind === 'list') {
          return <RecordListSheet key={key} title={o.title} records={o.records} bundle={bundle} symbol={currency.symbol} withDate={o.withDate} onOpen={(r) => open({ kind: 'detail', id: r.id })} onClose={closeTop} />;
        }
        return (
          <RecordDetail
            key={key}
            recordId={o.id}
            bundle={bundle}
            symbol={currency.symbol}
            onClose={closeTop}
            onEdit={(record) => setOpened((stack) => [...stack.slice(0, -1), { kind: 'editor', record, day: null }])}
            onDelete={(record) => {
              void store.save(deleteRecordPatch(store.data, record), '已删除');
              closeTop();
            }}
          />
        );
      })}
    </>
  );

  return (
    <PaneFrame
      icon={<span className={styles.paneSymbol}>{currency.symbol}</span>}
      title={book.name}
      subtitle={`记账 · ${currency.name}${archived ? ' · 已归档' : ''}`}
      accent="var(--ledger-expense)"
      menuItems={menuItems}
      overlay={overlay}
      scrollKey={book.id}
      className={styles.pane}
    >
      <Overview {...section} onSettings={onSettings} />
      <CalendarSection {...section} />
      <SharesSection {...section} />
      <TrendSection {...section} />
      <BillSection {...section} />
      {/* Room under the last section for the floating button. */}
      <div className={styles.paneTail} />
    </PaneFrame>
  );
}
