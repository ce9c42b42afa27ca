// Time-of-day strips: one column per bucket of the period, a tick per record at its start time.
import { useMemo } from 'react';
import { timestamp } from '../../core/time';
import { periodBucketCount, periodBucketIndex, periodBucketLabels, type ChartDimension } from './chart_math';
import { DEFAULT_ACCENT, SUBTLE_BORDER } from './chart_parts';
import styles from './Charts.module.css';

export interface TimePeriodHeatmapProps {
  records: ReadonlyArray<{ start_timestamp?: unknown }>;
  dimension: ChartDimension;
  rangeStart: number;
  accentColor?: string;
}

const WIDTH = 400;
const HEIGHT = 200;
const PAD = { left: 36, right: 4, top: 4, bottom: 20 };
const HOURS = [0, 6, 12, 18, 24];
const MONTH_LABEL_DAYS = new Set([1, 5, 10, 15, 20, 25, 30]);

export interface HeatmapTick {
  column: number;
  /** Fraction of the day, 0 at midnight. */
  dayFraction: number;
}

export function heatmapTicks(records: TimePeriodHeatmapProps['records'], dimension: ChartDimension, rangeStart: number): HeatmapTick[] {
  const ticks: HeatmapTick[] = [];
  for (const record of records) {
    const at = timestamp(record.start_timestamp);
    const column = periodBucketIndex(dimension, rangeStart, at);
    if (column < 0) continue;
    const d = new Date(at);
    ticks.push({ column, dayFraction: (d.getHours() + d.getMinutes() / 60) / 24 });
  }
  return ticks;
}

export function TimePeriodHeatmap({ records, dimension, rangeStart, accentColor = DEFAULT_ACCENT }: TimePeriodHeatmapProps) {
  const ticks = useMemo(() => heatmapTicks(records, dimension, rangeStart), [records, dimension, rangeStart]);
  const n = periodBucketCount(dimension, rangeStart);
  const labels = periodBucketLabels(dimension, rangeStart);
  const plotWidth = WIDTH - PAD.left - PAD.right;
  const plotHeight = HEIGHT - PAD.top - PAD.bottom;
  const column = plotWidth / n;
  const tickWidth = 0.7 * column;
  const right = PAD.left + plotWidth;
  const bottom = PAD.top + plotHeight;
  return (
    <svg className={styles.chart} viewBox={`0 0 ${WIDTH} ${HEIGHT}`} role="img" data-chart="time-of-day" preserveAspectRatio="xMidYMid meet">
      {HOURS.map((h) => {
        const y = PAD.top + (h / 24) * plotHeight;
        return (
          <g key={h}>
            <line x1={PAD.left} x2={right} y1={y} y2={y} stroke={SUBTLE_BORDER} strokeWidth={0.5} strokeDasharray="4 4" />
            <text className={styles.axisText} x={PAD.left - 4} y={y + 3} textAnchor="end">
              {`${String(h).padStart(2, '0')}:00`}
            </text>
          </g>
        );
      })}
      {Array.from({ length: n - 1 }, (_, i) => {
        const x = PAD.left + (i + 1) * column;
        return <line key={`v-${i}`} x1={x} x2={x} y1={PAD.top} y2={bottom} stroke={SUBTLE_BORDER} strokeWidth={0.5} strokeDasharray="4 4" />;
      })}
      {ticks.map((t, i) => {
        const y = Math.min(bottom - 2, Math.max(PAD.top, PAD.top + t.dayFraction * plotHeight - 1));
        return (
          <rect
            key={i}
            data-tick={t.column}
            x={PAD.left + t.column * column + (column - tickWidth) / 2}
            y={y}
            width={tickWidth}
            height={2}
            rx={1}
            opacity={0.8}
            fill={accentColor}
          />
        );
      })}
      {labels.map((label, i) =>
        dimension !== 'month' || MONTH_LABEL_DAYS.has(i + 1) ? (
          <text key={`l-${i}`} className={styles.axisText} x={PAD.left + (i + 0.5) * column} y={bottom + 14} textAnchor="middle">
            {label}
          </text>
        ) : null,
      )}
    </svg>
  );
}
