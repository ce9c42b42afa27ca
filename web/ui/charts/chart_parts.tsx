// Pieces that the bar and line charts share.
import { axisLabel, type AxisRange } from './chart_math';
import styles from './Charts.module.css';

/** The accent of every chart unless given: the pane's "--accent", else the theme primary. */
export const DEFAULT_ACCENT = 'var(--accent, var(--color-primary))';
export const SUBTLE_BORDER = 'var(--color-border-subtle)';

/** Five dashed lines from the plot's bottom to its top, each labelled with its value. */
export function GridLines({ range, left, right, top, height, labelX }: { range: AxisRange; left: number; right: number; top: number; height: number; labelX: number }) {
  return (
    <g data-grid="">
      {[0, 1, 2, 3, 4].map((k) => {
        const y = top + height - (k / 4) * height;
        return (
          <g key={k}>
            <line x1={left} x2={right} y1={y} y2={y} stroke={SUBTLE_BORDER} strokeWidth={0.5} strokeDasharray="4 4" />
            <text className={styles.axisText} x={labelX} y={y + 3} textAnchor="end">
              {axisLabel(range.min + (k / 4) * (range.max - range.min))}
            </text>
          </g>
        );
      })}
    </g>
  );
}
