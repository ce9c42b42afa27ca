// The water and weight cards of a normal list, each with its amount dialog.
import { useState, type ReactNode } from 'react';
import { AmountInputModal } from './HealthDialogs';
import { WaterCupLottie } from './WaterCupLottie';
import {
  DEFAULT_WATER_TITLE, DEFAULT_WEIGHT_TITLE, num, oneDecimal, roundWeight, sparklinePoints, todayAmount, waterAmountError,
  waterRemainText, WEEKDAY_LABELS, weeklyAmounts, weightAmountError, weightCaption, weightChange, weightsNewestFirst,
  type WaterGoal, type WaterRecord, type WeightGoal, type WeightRecord,
} from './water_weight';
import styles from './Health.module.css';

export interface HealthCardUi {
  selected: boolean;
  onSelect(): void;
  onContextMenu(x: number, y: number): void;
}

function CardShell({ kind, label, ui, children }: { kind: string; label: string; ui: HealthCardUi; children: ReactNode }) {
  return (
    <section
      role="button"
      tabIndex={0}
      aria-label={label}
      className={styles.card}
      data-card-kind={kind}
      data-selected={ui.selected ? 'true' : undefined}
      onClick={ui.onSelect}
      onKeyDown={(e) => {
        if (e.key === 'Enter' && e.target === e.currentTarget) ui.onSelect();
      }}
      onContextMenu={(e) => {
        e.preventDefault();
        ui.onContextMenu(e.clientX, e.clientY);
      }}
    >
      {children}
    </section>
  );
}

/** Buttons inside a card act without selecting it. */
const own = (fn: () => void) => (e: React.MouseEvent) => {
  e.stopPropagation();
  fn();
};

export interface WaterCardProps {
  goal: WaterGoal;
  records: readonly WaterRecord[];
  ui: HealthCardUi;
  onAdd(ml: number): void;
  now?: number;
}

export function WaterCard({ goal, records, ui, onAdd, now = Date.now() }: WaterCardProps) {
  const [asking, setAsking] = useState(false);
  const title = goal.card_title || DEFAULT_WATER_TITLE;
  const daily = num(goal.daily_goal) ?? 0;
  const today = todayAmount(records, now);
  const week = weeklyAmounts(records, now);
  const todayIndex = (new Date(now).getDay() + 6) % 7;
  const quick = [goal.quick_amount1, goal.quick_amount2, goal.quick_amount3].map((q) => num(q) ?? 0);
  return (
    <CardShell kind="water" label={title} ui={ui}>
      <header className={styles.cardHeader}>
        <span className={styles.cardEmoji}>💧</span>
        <span className={styles.cardTitle}>{title}</span>
      </header>
      <div className={styles.waterBody}>
        <WaterCupLottie progress={daily > 0 ? Math.min(1, today / daily) : 0} />
        <div className={styles.waterFigures}>
          <div className={styles.bigNumber}>
            {today}
            <small>ml</small>
          </div>
          <div className={styles.caption}>{waterRemainText(today, daily)}</div>
        </div>
        <div className={styles.weekChart} aria-label="本周喝水">
          {week.map((ml, i) => (
            <div key={i} className={styles.weekColumn} title={`${ml}ml`} data-today={i === todayIndex ? 'true' : undefined}>
              <span className={styles.weekBarBox}>
                <span className={styles.weekBar} style={{ height: `${Math.min(100, Math.max(ml > 0 ? 8 : 2, daily > 0 ? (ml / daily) * 100 : 0))}%` }} />
              </span>
              <span className={styles.weekLabel}>{WEEKDAY_LABELS[i]}</span>
            </div>
          ))}
        </div>
      </div>
      <footer className={styles.cardFooter}>
        {quick.map((ml, i) => (
          <button key={i} type="button" className={styles.chip} disabled={ml <= 0} title={ml <= 0 ? '快捷水量为 0，可在设置里修改' : undefined} onClick={own(() => onAdd(ml))}>
            +{ml}ml
          </button>
        ))}
        <button type="button" className={styles.chip} onClick={own(() => setAsking(true))}>
          自定义
        </button>
      </footer>
      {asking ? (
        <span onClick={(e) => e.stopPropagation()} onKeyDown={(e) => e.stopPropagation()} role="presentation">
          <AmountInputModal title="记录喝水" unit="ml" placeholder="输入水量，例如 300" check={(v) => waterAmountError(Math.round(v))} onConfirm={(v) => onAdd(Math.round(v))} onClose={() => setAsking(false)} />
        </span>
      ) : null}
    </CardShell>
  );
}

/** The last 7 weights, oldest first, as a small line. */
export function WeightSparkline({ records }: { records: readonly WeightRecord[] }) {
  const points = sparklinePoints(records);
  if (points.length === 0) return <p className={styles.sparkEmpty}>记录后展示近 7 次趋势</p>;
  const newest = points[points.length - 1];
  const line = points.map((p, i) => `${i ? 'L' : 'M'}${p.x.toFixed(1)},${p.y.toFixed(1)}`).join(' ');
  const area = `${line} L${newest.x.toFixed(1)},50 L${points[0].x.toFixed(1)},50 Z`;
  return (
    <svg className={styles.sparkline} viewBox="0 0 200 56" width="100%" height={56} role="img" aria-label="近 7 次体重趋势">
      {points.length > 1 ? (
        <>
          <path d={area} className={styles.sparkArea} />
          <path d={line} className={styles.sparkLine} />
          <circle cx={newest.x} cy={newest.y} r={3.6} className={styles.sparkHalo} />
        </>
      ) : null}
      {points.map((p, i) => (
        <circle key={i} cx={p.x} cy={p.y} r={i === points.length - 1 ? 2.2 : 1.4} className={styles.sparkDot} />
      ))}
      <text x={Math.min(newest.x + 4, 174)} y={Math.max(newest.y - 4, 9)} className={styles.sparkText}>
        {oneDecimal(newest.weight)}
      </text>
    </svg>
  );
}

export interface WeightCardProps {
  goal: WeightGoal;
  records: readonly WeightRecord[];
  ui: HealthCardUi;
  onAdd(kg: number): void;
}

export function WeightCard({ goal, records, ui, onAdd }: WeightCardProps) {
  const [asking, setAsking] = useState(false);
  const title = goal.card_title || DEFAULT_WEIGHT_TITLE;
  const newest = weightsNewestFirst(records)[0];
  const change = weightChange(records);
  return (
    <CardShell kind="weight" label={title} ui={ui}>
      <header className={styles.cardHeader}>
        <span className={styles.cardEmoji}>⚖️</span>
        <span className={styles.cardTitle}>{title}</span>
      </header>
      <div className={styles.weightTop}>
        <div className={styles.bigNumber}>
          {newest ? oneDecimal(Number(newest.weight)) : '--'}
          <small>kg</small>
        </div>
        {change !== null ? (
          <span className={styles.changeChip} data-up={change > 0 ? 'true' : 'false'}>
            {change > 0 ? '↑' : '↓'}
            {Math.abs(change).toFixed(1)}
          </span>
        ) : null}
      </div>
      <div className={styles.caption}>{weightCaption(goal, records)}</div>
      <WeightSparkline records={records} />
      <footer className={styles.cardFooter}>
        <button type="button" className={styles.chip} onClick={own(() => setAsking(true))}>
          + 记录体重
        </button>
      </footer>
      {asking ? (
        <span onClick={(e) => e.stopPropagation()} onKeyDown={(e) => e.stopPropagation()} role="presentation">
          <WeightAmountModal initial={newest ? Number(newest.weight) : null} onAdd={onAdd} onClose={() => setAsking(false)} />
        </span>
      ) : null}
    </CardShell>
  );
}

/** "记录体重": prefilled with the newest weight, rounded to one decimal. */
export function WeightAmountModal({ initial, onAdd, onClose }: { initial: number | null; onAdd(kg: number): void; onClose(): void }) {
  return (
    <AmountInputModal
      title="记录体重"
      unit="kg"
      placeholder="输入体重，例如 65.5"
      step={0.1}
      initial={initial}
      check={(v) => weightAmountError(roundWeight(v))}
      onConfirm={(v) => onAdd(roundWeight(v))}
      onClose={onClose}
    />
  );
}

export interface HealthCardsProps {
  water: { goal: WaterGoal; records: readonly WaterRecord[]; ui: HealthCardUi } | null;
  weight: { goal: WeightGoal; records: readonly WeightRecord[]; ui: HealthCardUi } | null;
  addWater(goalId: string, ml: number): void;
  addWeight(goalId: string, kg: number): void;
  now?: number;
}

/** The list's water and weight cards. */
export function HealthCards({ water, weight, addWater, addWeight, now }: HealthCardsProps) {
  return (
    <>
      {water ? <WaterCard goal={water.goal} records={water.records} ui={water.ui} onAdd={(ml) => addWater(water.goal.id, ml)} now={now} /> : null}
      {weight ? <WeightCard goal={weight.goal} records={weight.records} ui={weight.ui} onAdd={(kg) => addWeight(weight.goal.id, kg)} /> : null}
    </>
  );
}
