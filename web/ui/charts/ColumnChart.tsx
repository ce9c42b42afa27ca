// Values over columns (days or months) as a line or as bars on a 560 x 230 canvas that scales with
// its box; a click selects the column under the pointer.
import type { MouseEvent } from 'react';
import { COLUMN_CHART as C, columnIndexAt } from './chart_math';
import { SUBTLE_BORDER } from './chart_parts';
import styles from './Charts.module.css';

export interface ColumnScale {
  ticks: readonly number[];
  fraction(value: number): number;
}

export interface ColumnChartProps {
  values: readonly number[];
  /** The label under each column; `null` leaves it out. */
  labels: readonly (string | null)[];
  scale: ColumnScale;
  tickLabel(value: number): string;
  mode: 'line' | 'bar';
  color: string;
  selected: number | null;
  onSelect(index: number): void;
  label?: string;
}

export function ColumnChart({ values, labels, scale, tickLabel, mode, color, selected, onSelect, label }: ColumnChartProps) {
  const n = Math.max(1, values.length);
  const w = (C.right - C.left) / n;
  const x = (i: number) => C.left + w * (i + 0.5);
  const y = (v: number) => C.base - C.plotHeight * scale.fraction(v);
  const onClick = (event: MouseEvent<SVGSVGElement>) => {
    const box = event.currentTarget.getBoundingClientRect();
    if (box.width <= 0) return;
    onSelect(columnIndexAt(((event.clientX - box.left) * C.width) / box.width, values.length));
  };
  const bar = Math.min(16, 0.6 * w);
  return (
    <svg className={styles.chart} viewBox={`0 0 ${C.width} ${C.height}`} role="img" aria-label={label} data-chart={mode} onClick={onClick} style={{ cursor: 'pointer' }}>
      <g data-grid="">
        {scale.ticks.map((tick, k) => (
          <g key={k}>
            <line x1={C.left} x2={C.right} y1={y(tick)} y2={y(tick)} stroke={SUBTLE_BORDER} strokeWidth={0.5} strokeDasharray="4 4" />
            <text className={styles.columnText} x={C.tickX} y={y(tick) + 3} textAnchor="end">
              {tickLabel(tick)}
            </text>
          </g>
        ))}
      </g>
      {selected !== null && selected < values.length ? (
        <line data-selected-line="" x1={x(selected)} x2={x(selected)} y1={C.top} y2={C.base} stroke={color} strokeWidth={1} strokeDasharray="3 3" />
      ) : null}
      {mode === 'line' ? (
        <>
          <polyline points={values.map((v, i) => `${x(i)},${y(v)}`).join(' ')} fill="none" stroke={color} strokeWidth={1.6} strokeLinejoin="round" strokeLinecap="round" />
          {values.map((v, i) => (
            <circle key={i} data-column={i} cx={x(i)} cy={y(v)} r={i === selected ? 5 : 2.5} fill={color} />
          ))}
        </>
      ) : (
        values.map((v, i) => {
          const top = Math.min(y(0), y(v));
          const height = Math.max(1, Math.abs(y(v) - y(0)));
          return (
            <rect
              key={i}
              data-column={i}
              x={x(i) - bar / 2}
              y={top}
              width={bar}
              height={height}
              rx={2}
              fill={color}
              opacity={selected !== null && selected !== i ? 0.55 : 1}
            />
          );
        })
      )}
      {labels.map((text, i) =>
        text === null ? null : (
          <text key={`label-${i}`} className={styles.columnText} x={x(i)} y={C.labelY} textAnchor="middle">
            {text}
          </text>
        ),
      )}
    </svg>
  );
}
