// The weight card's detail pane: the gauge, the figures, statistics with the record list, and
// the trend line over a chosen period.
import { useState } from 'react';
import { PaneFrame } from '../events';
import { SliderTabSwitch, SvgLineChart, askConfirm } from '../ui';
import { WeightAmountModal } from './HealthCards';
import { Figure } from './WaterDetail';
import {
  bmi, computeWeightStats, dayLabel, DEFAULT_WEIGHT_TITLE, num, oneDecimal, signedFixed, weightGaugeFraction, weightGaugeLine,
  weightsNewestFirst, weightTrend, type WeightGoal, type WeightRecord,
} from './water_weight';
import styles from './Health.module.css';

export interface WeightDetailProps {
  goal: WeightGoal;
  records: readonly WeightRecord[];
  onClose(): void;
  onEdit(): void;
  onDelete(): void;
  onAdd(kg: number): void;
  now?: number;
  confirm?: (text: string) => Promise<boolean>;
}

const SUCCESS = 'var(--color-success)';
export const WEIGHT_PERIODS = [7, 14, 30, 60, 90] as const;
const pad = (n: number) => String(n).padStart(2, '0');

/** A semicircle of radius 60 in a 140 × 90 image, filled to the fraction. */
export function WeightGauge({ fraction, value }: { fraction: number; value: string }) {
  const arc = Math.PI * 60;
  return (
    <svg viewBox="0 0 140 90" width={140} height={90} role="img" aria-label={`体重 ${value} kg`} className={styles.gauge}>
      <path d="M10,80 A60,60 0 0 1 130,80" className={styles.gaugeTrack} />
      <path d="M10,80 A60,60 0 0 1 130,80" className={styles.gaugeValue} strokeDasharray={`${fraction * arc} ${arc}`} data-fraction={fraction.toFixed(3)} />
      <text x="70" y="68" textAnchor="middle" className={styles.gaugeNumber}>{value}</text>
      <text x="70" y="84" textAnchor="middle" className={styles.gaugeUnit}>kg</text>
    </svg>
  );
}

export function WeightDetail({ goal, records, onClose, onEdit, onDelete, onAdd, now = Date.now(), confirm = (t) => askConfirm(t, { okText: '删除', danger: true }) }: WeightDetailProps) {
  const title = goal.card_title || DEFAULT_WEIGHT_TITLE;
  const [tab, setTab] = useState<'overview' | 'trend'>('overview');
  const [period, setPeriod] = useState<number>(30);
  const [asking, setAsking] = useState(false);
  const sorted = weightsNewestFirst(records);
  const newest = sorted[0];
  const target = num(goal.target_weight);
  const hasTarget = Boolean(goal.has_target_weight) && target !== null && target > 0;
  const bmiValue = newest ? bmi(newest.weight, goal.height) : null;
  const stats = computeWeightStats(records);
  const trend = weightTrend(records, period, now);
  const shown = trend.map((p) => p.value).filter((v): v is number => v !== null);
  const changeTone = (v: number) => (v > 0 ? 'bad' : 'good');
  const remove = async () => {
    if (await confirm(`确定删除体重卡片「${title}」及其记录吗？`)) onDelete();
  };
  return (
    <PaneFrame
      icon="⚖️"
      title={title}
      subtitle={hasTarget ? `目标 ${target} kg` : undefined}
      accent={SUCCESS}
      guideId="weight-detail"
      menuItems={[
        { key: 'edit', label: '设置', onClick: onEdit },
        { key: 'delete', label: '删除', danger: true, onClick: () => void remove() },
      ]}
      onClose={onClose}
      scrollKey={tab}
      overlay={
        <>
          {/* Below the scrolling body, not over the records. */}
          <div className={styles.fabBar}>
            <button type="button" className={styles.fab} aria-label="记录体重" title="记录体重" onClick={() => setAsking(true)}>
              ＋
            </button>
          </div>
          {asking ? <WeightAmountModal initial={newest ? Number(newest.weight) : null} onAdd={onAdd} onClose={() => setAsking(false)} /> : null}
        </>
      }
    >
      <div className={styles.paneBody}>
        <section className={styles.gaugeBlock}>
          <WeightGauge fraction={weightGaugeFraction(goal, records)} value={newest ? oneDecimal(Number(newest.weight)) : '--'} />
          <p className={styles.caption}>{weightGaugeLine(goal, records)}</p>
          <div className={styles.figures}>
            <Figure value={newest ? oneDecimal(Number(newest.weight)) : '--'} unit=" kg" label="最新体重" />
            {hasTarget ? <Figure value={String(target)} unit=" kg" label="目标体重" /> : null}
            {goal.need_show_bmi ? <Figure value={bmiValue !== null ? bmiValue.toFixed(1) : '--'} label="BMI" /> : null}
          </div>
        </section>
        <SliderTabSwitch variant="underline" widthMode="fill" ariaLabel="体重详情视图" value={tab} onChange={setTab} options={[{ value: 'overview', label: '概览' }, { value: 'trend', label: '趋势' }]} />
        {tab === 'overview' ? (
          <>
            <section className={styles.block} aria-label="统计数据">
              <h4>统计数据</h4>
              {stats ? (
                <div className={styles.statGrid}>
                  <Figure value={String(stats.count)} unit=" 次" label="记录次数" />
                  <Figure value={signedFixed(stats.change, 1)} unit=" kg" label="体重变化" tone={changeTone(stats.change)} />
                  <Figure value={signedFixed(stats.dailyChange, 2)} unit=" kg" label="日均变化" tone={changeTone(stats.dailyChange)} />
                  <Figure value={oneDecimal(stats.average)} unit=" kg" label="平均体重" />
                  <Figure value={oneDecimal(stats.max)} unit=" kg" label="最高体重" />
                  <Figure value={oneDecimal(stats.min)} unit=" kg" label="最低体重" />
                </div>
              ) : (
                <p className={styles.muted}>还没有体重记录</p>
              )}
            </section>
            <section className={styles.block} aria-label="体重记录">
              <h4>体重记录</h4>
              <ul className={styles.recordList}>
                {sorted.slice(0, 30).map((r, i) => {
                  const older = sorted[i + 1];
                  const delta = older ? Number(r.weight) - Number(older.weight) : null;
                  const t = new Date(Number(r.record_time));
                  return (
                    <li key={r.id}>
                      <span>
                        {dayLabel(t, now)} {pad(t.getHours())}:{pad(t.getMinutes())}
                      </span>
                      <strong>{oneDecimal(Number(r.weight))} kg</strong>
                      {delta !== null ? (
                        <span className={styles.delta} data-up={delta > 0 ? 'true' : 'false'}>
                          {delta > 0 ? '↑' : '↓'}
                          {Math.abs(delta).toFixed(1)}
                        </span>
                      ) : <span />}
                    </li>
                  );
                })}
              </ul>
            </section>
          </>
        ) : (
          <section className={styles.block} aria-label="体重趋势">
            <div className={styles.periods} role="group" aria-label="统计周期">
              {WEIGHT_PERIODS.map((p) => (
                <button key={p} type="button" className={styles.chip} aria-pressed={p === period} onClick={() => setPeriod(p)}>
                  {p}天
                </button>
              ))}
            </div>
            <h4>体重趋势</h4>
            <SvgLineChart
              items={trend}
              accentColor="#4caf50"
              referenceLine={hasTarget ? { value: target as number, label: `目标 ${target}` } : undefined}
              valueFormatter={(v) => v.toFixed(1)}
            />
            <p className={styles.caption}>
              平均 {shown.length ? oneDecimal(shown.reduce((a, b) => a + b, 0) / shown.length) : '--'} kg
              {hasTarget ? ` · 目标 ${target} kg` : ''} · 变化 {stats ? signedFixed(stats.change, 1) : '--'} kg
            </p>
          </section>
        )}
      </div>
    </PaneFrame>
  );
}
