// A smoothed line chart with an optional filled area and reference line.
import { useId } from 'react';
import { niceRange, shownLabelIndexes, smoothPath, type ChartItem } from './chart_math';
import { DEFAULT_ACCENT, GridLines } from './chart_parts';
import styles from './Charts.module.css';

export interface SvgLineChartProps {
  items: readonly ChartItem[];
  height?: number;
  accentColor?: string;
  showFill?: boolean;
  referenceLine?: { value: number; label: string };
  valueFormatter?: (value: number) => string;
}

const WIDTH = 400;
const PAD = { left: 40, right: 16, top: 16, bottom: 28 };
const REFERENCE_COLOR = '#ffc107';

export function SvgLineChart({ items, height = 200, accentColor = DEFAULT_ACCENT, showFill = true, referenceLine, valueFormatter }: SvgLineChartProps) {
  const gradientId = `line-fill-${useId().replace(/[^a-zA-Z0-9_-]/g, '')}`;
  const plotWidth = WIDTH - PAD.left - PAD.right;
  const plotHeight = height - PAD.top - PAD.bottom;
  const bottom = PAD.top + plotHeight;
  const n = items.length;
  const valued = items.map((item, i) => ({ item, i })).filter((p): p is { item: ChartItem & { value: number }; i: number } => p.item.value !== null && Number.isFinite(p.item.value));
  const values = valued.map((p) => p.item.value);
  const extra = referenceLine ? [referenceLine.value] : [];
  const range = niceRange(Math.min(0, ...values, ...extra), Math.max(1, ...values, ...extra), 4);
  const x = (i: number) => (n <= 1 ? PAD.left + plotWidth / 2 : PAD.left + (i / (n - 1)) * plotWidth);
  const y = (v: number) => PAD.top + plotHeight * (1 - (v - range.min) / (range.max - range.min));
  const points = valued.map((p) => ({ x: x(p.i), y: y(p.item.value) }));
  const line = smoothPath(points);
  const area =
    showFill && points.length >= 2 ? `${line} L${points[points.length - 1].x},${bottom} L${points[0].x},${bottom} Z` : null;
  const labelled = shownLabelIndexes(n);
  return (
    <svg className={styles.chart} viewBox={`0 0 ${WIDTH} ${height}`} role="img" data-chart="line" preserveAspectRatio="xMidYMid meet">
      <defs>
        <linearGradient id={gradientId} x1="0" y1="0" x2="0" y2="1">
          <stop offset="0%" stopColor={accentColor} stopOpacity={0.35} />
          <stop offset="100%" stopColor={accentColor} stopOpacity={0.02} />
        </linearGradient>
      </defs>
      <GridLines range={range} left={PAD.left} right={PAD.left + plotWidth} top={PAD.top} height={plotHeight} labelX={36} />
      {referenceLine ? (
        <g data-reference="">
          <line
            x1={PAD.left}
            x2={PAD.left + plotWidth}
            y1={y(referenceLine.value)}
            y2={y(referenceLine.value)}
            stroke={REFERENCE_COLOR}
            strokeWidth={1.5}
            strokeDasharray="6 4"
          />
          <text className={styles.referenceText} x={PAD.left + plotWidth - 2} y={y(referenceLine.value) - 4} textAnchor="end">
            {referenceLine.label}
          </text>
        </g>
      ) : null}
      {area ? <path data-area="" d={area} fill={`url(#${gradientId})`} stroke="none" /> : null}
      {points.length >= 2 ? (
        <path data-line="" d={line} fill="none" stroke={accentColor} strokeWidth={2.5} strokeLinecap="round" strokeLinejoin="round" />
      ) : null}
      {valued.map((p, k) => (
        <g key={p.i} data-point={p.i}>
          <circle cx={points[k].x} cy={points[k].y} r={3.5} fill={accentColor} stroke="var(--color-surface)" strokeWidth={1.5} />
          <text className={styles.valueLabel} x={points[k].x} y={points[k].y - 8} textAnchor="middle">
            {valueFormatter ? valueFormatter(p.item.value) : p.item.value.toFixed(1)}
          </text>
        </g>
      ))}
      {items.map((item, i) =>
        labelled.has(i) ? (
          <text key={`label-${i}`} className={styles.axisText} x={x(i)} y={bottom + 16} textAnchor="middle">
            {item.label}
          </text>
        ) : null,
      )}
    </svg>
  );
}
