// A donut of shares with round-capped segments and two centre texts, and its legend.
import type { ReactNode } from 'react';
import { donutSegments, sharePercent, type ChartItem } from './chart_math';
import { DEFAULT_ACCENT, SUBTLE_BORDER } from './chart_parts';
import styles from './Charts.module.css';

export interface DonutChartProps {
  items: readonly ChartItem[];
  centerPrimary?: ReactNode;
  centerSecondary?: ReactNode;
  size?: number;
  /** A ring of its own (radius and stroke width in view units); else 35 % and 6.5 % of the size. */
  ring?: { radius: number; width: number };
  /** Segments meet edge to edge with flat ends instead of round caps with gaps. */
  joined?: boolean;
  label?: string;
}

export function DonutChart({ items, centerPrimary, centerSecondary, size = 180, ring, joined = false, label }: DonutChartProps) {
  const radius = ring?.radius ?? 0.35 * size;
  const width = ring?.width ?? 0.065 * size;
  const circumference = 2 * Math.PI * radius;
  const values = items.map((i) => Math.max(0, Number(i.value) || 0));
  const segments = donutSegments(values, circumference, joined ? 0 : undefined);
  const c = size / 2;
  return (
    <div className={styles.donut} style={{ width: size, height: size }}>
      <svg viewBox={`0 0 ${size} ${size}`} width={size} height={size} role="img" aria-label={label} data-chart="donut">
        {segments.length === 0 ? (
          <circle data-empty="" cx={c} cy={c} r={radius} fill="none" stroke={SUBTLE_BORDER} strokeWidth={width} />
        ) : (
          segments.map((s, i) => (
            <circle
              key={i}
              data-segment={i}
              cx={c}
              cy={c}
              r={radius}
              fill="none"
              stroke={items[i].color ?? DEFAULT_ACCENT}
              strokeWidth={width}
              strokeLinecap={joined ? 'butt' : 'round'}
              strokeDasharray={`${s.length} ${circumference - s.length}`}
              transform={`rotate(${s.startAngle} ${c} ${c})`}
            />
          ))
        )}
      </svg>
      <div className={styles.donutCenter}>
        {centerPrimary !== undefined ? <strong>{centerPrimary}</strong> : null}
        {centerSecondary !== undefined ? <span>{centerSecondary}</span> : null}
      </div>
    </div>
  );
}

export interface DonutLegendProps {
  items: readonly ChartItem[];
  total: number;
}

export function DonutLegend({ items, total }: DonutLegendProps) {
  return (
    <ul className={styles.legend}>
      {items.map((item) => {
        const value = Number(item.value) || 0;
        const share = sharePercent(value, total);
        return (
          <li key={item.label} className={styles.legendItem}>
            <div className={styles.legendRow}>
              <span className={styles.legendDot} style={{ background: item.color ?? DEFAULT_ACCENT }} />
              <span className={styles.legendLabel}>{item.label}</span>
              <span className={styles.legendValue}>{value} 次</span>
            </div>
            <div className={styles.legendBarRow}>
              <span className={styles.legendTrack}>
                <span className={styles.legendBar} style={{ width: `${total > 0 ? (value / total) * 100 : 0}%`, background: item.color ?? DEFAULT_ACCENT }} />
              </span>
              <span className={styles.legendShare}>{share}%</span>
            </div>
          </li>
        );
      })}
    </ul>
  );
}
