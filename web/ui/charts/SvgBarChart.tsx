// A bar chart on a 400-unit-wide canvas that scales with its box.
import { axisLabel, niceRange, shownLabelIndexes, type ChartItem } from './chart_math';
import { DEFAULT_ACCENT, GridLines } from './chart_parts';
import styles from './Charts.module.css';

export interface SvgBarChartProps {
  items: readonly ChartItem[];
  height?: number;
  accentColor?: string;
  valueFormatter?: (value: number) => string;
  showGrid?: boolean;
}

const WIDTH = 400;
const LEFT = 36;
const PLOT_WIDTH = 356;
const TOP = 8;

export function SvgBarChart({ items, height = 200, accentColor = DEFAULT_ACCENT, valueFormatter, showGrid = true }: SvgBarChartProps) {
  const plotHeight = height - 36;
  const bottom = TOP + plotHeight;
  const values = items.map((i) => Number(i.value) || 0);
  const range = niceRange(0, Math.max(1, ...values), 4);
  const n = items.length;
  const slot = n > 0 ? PLOT_WIDTH / n : PLOT_WIDTH;
  const barWidth = Math.min(16, 0.6 * slot);
  const labelled = shownLabelIndexes(n);
  return (
    <svg className={styles.chart} viewBox={`0 0 ${WIDTH} ${height}`} role="img" data-chart="bar" preserveAspectRatio="xMidYMid meet">
      {showGrid ? <GridLines range={range} left={LEFT} right={LEFT + PLOT_WIDTH} top={TOP} height={plotHeight} labelX={32} /> : null}
      {items.map((item, i) => {
        const value = values[i];
        const fraction = (value - range.min) / (range.max - range.min);
        const barHeight = Math.max(value > range.min ? 2 : 1, fraction * plotHeight);
        const cx = LEFT + (i + 0.5) * slot;
        return (
          <g key={i} data-bar={i}>
            <rect
              x={cx - barWidth / 2}
              y={bottom - barHeight}
              width={barWidth}
              height={barHeight}
              rx={3}
              opacity={0.85}
              fill={item.color ?? accentColor}
            />
            {value > 0 ? (
              <text className={styles.valueLabel} x={cx} y={bottom - barHeight - 4} textAnchor="middle">
                {valueFormatter ? valueFormatter(value) : axisLabel(value)}
              </text>
            ) : null}
            {labelled.has(i) ? (
              <text className={styles.axisText} x={cx} y={bottom + 14} textAnchor="middle">
                {item.label}
              </text>
            ) : null}
          </g>
        );
      })}
    </svg>
  );
}
