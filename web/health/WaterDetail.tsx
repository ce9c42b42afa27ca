// The water card's detail pane: today against the goal, quick buttons, the month calendar with
// the day panel, and the week or 30-day trend.
import { useMemo, useState } from 'react';
import { dateKey } from '../core/time';
import { PaneFrame } from '../events';
import { SliderTabSwitch, askConfirm } from '../ui';
import { AmountInputModal } from './HealthDialogs';
import {
  amountOnDay, buildWaterMonth, countOnDay, dayLabel, DEFAULT_WATER_TITLE, hourlyAmounts, num, todayAmount, trendDays,
  waterAmountError, waterOnDate, waterProgressLine, WEEKDAY_LABELS, weeklyAmounts, type WaterGoal, type WaterRecord,
} from './water_weight';
import styles from './Health.module.css';

export interface WaterDetailProps {
  goal: WaterGoal;
  records: readonly WaterRecord[];
  onClose(): void;
  onEdit(): void;
  onDelete(): void;
  onAdd(ml: number): void;
  now?: number;
  confirm?: (text: string) => Promise<boolean>;
}

const pad = (n: number) => String(n).padStart(2, '0');
const clock = (t: number) => `${pad(new Date(t).getHours())}:${pad(new Date(t).getMinutes())}`;

/** One day's records: the total, the hourly chart and the list. */
export function WaterDayPanel({ day, records, goal, now }: { day: Date; records: readonly WaterRecord[]; goal: number; now: number }) {
  const { amount, count } = waterOnDate(records, day.getTime());
  const hours = hourlyAmounts(records, day.getTime());
  const max = Math.max(...hours);
  const key = dateKey(day);
  const list = records
    .filter((r) => num(r.record_time) !== null && (num(r.amount) ?? 0) > 0 && dateKey(Number(r.record_time)) === key)
    .sort((a, b) => Number(b.record_time) - Number(a.record_time));
  return (
    <section className={styles.dayPanel} aria-label="当天记录">
      <header className={styles.dayHead}>
        <strong>{dayLabel(day, now)}</strong>
        <span>
          {count > 0 ? `${amount} ml · ${count} 次` : '没有记录'}
          {goal > 0 && amount >= goal ? ' · 已达标' : ''}
        </span>
      </header>
      {list.length > 0 ? (
        <>
          <div className={styles.hourChart} role="img" aria-label="当天各小时饮水量">
            {hours.map((ml, h) => (
              <span key={h} className={styles.hourColumn} title={`${h}时 ${ml} ml`}>
                {ml > 0 ? <span className={styles.hourBar} style={{ height: `${Math.max(12, (ml / max) * 100)}%` }} /> : null}
              </span>
            ))}
          </div>
          <div className={styles.hourAxis} aria-hidden>
            {[0, 6, 12, 18].map((h) => <span key={h} style={{ left: `${(h / 24) * 100}%` }}>{h}</span>)}
          </div>
          <ul className={styles.recordList}>
            {list.map((r) => (
              <li key={r.id}>
                <span>{clock(Number(r.record_time))}</span>
                <strong>+{Number(r.amount)} ml</strong>
              </li>
            ))}
          </ul>
        </>
      ) : (
        <p className={styles.muted}>这一天还没有喝水记录。</p>
      )}
    </section>
  );
}

type TrendRange = 'week' | 'month';

export function WaterDetail({ goal, records, onClose, onEdit, onDelete, onAdd, now = Date.now(), confirm = (t) => askConfirm(t, { okText: '删除', danger: true }) }: WaterDetailProps) {
  const title = goal.card_title || DEFAULT_WATER_TITLE;
  const daily = num(goal.daily_goal) ?? 0;
  const today = todayAmount(records, now);
  const [asking, setAsking] = useState(false);
  const [selected, setSelected] = useState(() => new Date(new Date(now).setHours(0, 0, 0, 0)));
  const [month, setMonth] = useState(() => ({ year: new Date(now).getFullYear(), month: new Date(now).getMonth() + 1 }));
  const [range, setRange] = useState<TrendRange>('week');
  const quick = [goal.quick_amount1, goal.quick_amount2, goal.quick_amount3].map((q) => num(q) ?? 0).filter((q) => q > 0);
  const diff = today - amountOnDay(records, 1, now);
  const week = weeklyAmounts(records, now);
  const cells = useMemo(() => buildWaterMonth(month.year, month.month), [month]);
  const todayKey = dateKey(now);
  const showingToday = dateKey(selected) === todayKey && month.year === new Date(now).getFullYear() && month.month === new Date(now).getMonth() + 1;
  const choose = (d: Date) => {
    setSelected(d);
    setMonth({ year: d.getFullYear(), month: d.getMonth() + 1 });
  };
  const shiftMonth = (by: number) => setMonth((m) => {
    const d = new Date(m.year, m.month - 1 + by, 1);
    return { year: d.getFullYear(), month: d.getMonth() + 1 };
  });
  const days = trendDays(range, now);
  const values = days.map((d) => waterOnDate(records, d.getTime()).amount);
  const scale = Math.max(daily, ...values, 1);
  const total = values.reduce((a, b) => a + b, 0);
  const met = values.filter((v) => daily > 0 && v >= daily).length;
  const remove = async () => {
    if (await confirm(`确定删除喝水卡片「${title}」及其记录吗？`)) onDelete();
  };
  return (
    <PaneFrame
      icon="💧"
      title={title}
      subtitle={daily > 0 ? `每日目标 ${daily} ml` : '喝水'}
      guideId="water-detail"
      menuItems={[
        { key: 'edit', label: '设置', onClick: onEdit },
        { key: 'delete', label: '删除', danger: true, onClick: () => void remove() },
      ]}
      onClose={onClose}
      overlay={
        asking ? (
          <AmountInputModal title="记录喝水" unit="ml" placeholder="输入水量，例如 300" check={(v) => waterAmountError(Math.round(v))} onConfirm={(v) => onAdd(Math.round(v))} onClose={() => setAsking(false)} />
        ) : null
      }
    >
      <div className={styles.paneBody}>
        <section className={styles.block} aria-label="今日已喝">
          <div className={styles.todayRow}>
            <span className={styles.muted}>今日已喝</span>
            <strong className={styles.bigNumber}>{today}</strong>
            <span className={styles.muted}>/ {daily} ml</span>
            <span className={styles.percent}>{daily > 0 ? `${Math.round((today / daily) * 100)}%` : '--'}</span>
          </div>
          <div className={styles.progress} data-done={daily > 0 && today >= daily ? 'true' : 'false'}>
            <span style={{ width: `${daily > 0 ? Math.min(100, (today / daily) * 100) : 0}%` }} />
          </div>
          <p className={styles.caption}>{waterProgressLine(today, daily)}</p>
          <div className={styles.figures}>
            <Figure value={`${diff > 0 ? '+' : ''}${diff}`} unit=" ml" label="较昨日" />
            <Figure value={String(countOnDay(records, 0, now))} unit=" 次" label="今日次数" />
            {daily > 0 ? (
              <Figure value={`${week.filter((v) => v >= daily).length}/7`} unit=" 天" label="本周达标" />
            ) : (
              <Figure value={String(week.reduce((a, b) => a + b, 0))} unit=" ml" label="本周合计" />
            )}
          </div>
          <div className={styles.quickRow}>
            {quick.map((ml, i) => (
              <button key={i} type="button" className={styles.chip} onClick={() => onAdd(ml)}>
                + {ml} ml
              </button>
            ))}
            <button type="button" className={styles.chip} onClick={() => setAsking(true)}>
              自定义
            </button>
          </div>
        </section>

        <section className={styles.block} aria-label="喝水日历">
          <header className={styles.blockHead}>
            <h4>喝水日历</h4>
            <div className={styles.monthNav}>
              <button type="button" className={styles.navButton} aria-label="上个月" onClick={() => shiftMonth(-1)}>‹</button>
              <span>{month.year}年{month.month}月</span>
              <button type="button" className={styles.navButton} aria-label="下个月" onClick={() => shiftMonth(1)}>›</button>
              {!showingToday ? (
                <button type="button" className={styles.textButton} onClick={() => choose(new Date(new Date(now).setHours(0, 0, 0, 0)))}>今天</button>
              ) : null}
            </div>
          </header>
          <div className={styles.calendar}>
            {WEEKDAY_LABELS.map((w) => <span key={w} className={styles.weekHead}>{w}</span>)}
            {cells.map((d) => {
              const ml = waterOnDate(records, d.getTime()).amount;
              const inMonth = d.getMonth() + 1 === month.month;
              const label = `${d.getMonth() + 1}月${d.getDate()}日${ml > 0 ? ` ${ml} 毫升` : ''}`;
              return (
                <button
                  key={d.getTime()}
                  type="button"
                  className={styles.dayCell}
                  aria-label={label}
                  aria-pressed={dateKey(d) === dateKey(selected)}
                  data-outside={inMonth ? undefined : 'true'}
                  data-met={daily > 0 && ml >= daily ? 'true' : undefined}
                  data-today={dateKey(d) === todayKey ? 'true' : undefined}
                  onClick={() => choose(d)}
                >
                  <span>{d.getDate()}</span>
                  {ml > 0 ? (
                    <span className={styles.dayBarBox}>
                      <span className={styles.dayBar} style={{ width: `${daily > 0 ? Math.max(18, Math.min(100, (ml / daily) * 100)) : 100}%` }} />
                    </span>
                  ) : null}
                </button>
              );
            })}
          </div>
          <WaterDayPanel day={selected} records={records} goal={daily} now={now} />
        </section>

        <section className={styles.block} aria-label="喝水趋势">
          <header className={styles.blockHead}>
            <h4>喝水趋势</h4>
            <SliderTabSwitch ariaLabel="趋势范围" value={range} onChange={setRange} options={[{ value: 'week', label: '本周' }, { value: 'month', label: '近 30 天' }]} />
          </header>
          <div className={styles.trend} data-range={range}>
            {daily > 0 && values.some((v) => v > daily) ? <span className={styles.goalLine} style={{ bottom: `${(daily / scale) * 100}%` }} /> : null}
            {days.map((d, i) => {
              const v = values[i];
              const showLabel =
                range === 'week' || d.getDate() === 1 || d.getDate() % 5 === 0 || dateKey(d) === dateKey(selected) || dateKey(d) === todayKey;
              return (
                <button key={d.getTime()} type="button" className={styles.trendColumn} title={`${d.getMonth() + 1}月${d.getDate()}日 ${v} ml`} onClick={() => choose(d)} data-selected={dateKey(d) === dateKey(selected) ? 'true' : undefined}>
                  {range === 'week' ? <span className={styles.trendValue}>{v > 0 ? v : ''}</span> : null}
                  <span className={styles.trendBarBox}>
                    <span className={styles.trendBar} style={{ height: `${v > 0 ? Math.max(6, (v / scale) * 100) : 0}%` }} />
                  </span>
                  <span className={styles.trendLabel}>{showLabel ? (range === 'week' ? WEEKDAY_LABELS[i] : d.getDate()) : ''}</span>
                </button>
              );
            })}
          </div>
          <p className={styles.caption}>
            {total > 0
              ? `${daily > 0 ? `按每日目标 ${daily} ml 绘制 · ` : ''}合计 ${total} ml · 日均 ${Math.round(total / days.length)} ml${daily > 0 ? ` · 达标 ${met} 天` : ''}。点某一天可以在日历里查看。`
              : '这段时间还没有喝水记录'}
          </p>
        </section>
      </div>
    </PaneFrame>
  );
}

export function Figure({ value, unit, label, tone }: { value: string; unit?: string; label: string; tone?: 'good' | 'bad' }) {
  return (
    <div className={styles.figure} data-tone={tone}>
      <strong>
        {value}
        {unit ? <small>{unit}</small> : null}
      </strong>
      <span>{label}</span>
    </div>
  );
}
