// A ring of shares with its labels outside on short connectors, and a total in the middle; the
// statistics page's distributions over events.
import { DEFAULT_ACCENT } from '../../ui';
import styles from './Stats.module.css';

export interface ShareSlice {
  key: string;
  label: string;
  value: number;
  /** Whole percent shown beside the label. */
  percentage: number;
  color: string;
  /** The hover text of the slice. */
  hint: string;
}

const W = 360;
const H = 240;
const BASE = 100;
const OUTER = 0.78 * BASE;
const INNER = 0.62 * BASE;

const polar = (r: number, angle: number) => [W / 2 + r * Math.cos(angle), H / 2 + r * Math.sin(angle)] as const;

function arcPath(from: number, to: number): string {
  // A full ring is drawn as two halves: an arc cannot start and end at one point.
  if (to - from >= 2 * Math.PI - 1e-6) return `${arcPath(from, from + Math.PI)} ${arcPath(from + Math.PI, to)}`;
  const large = to - from > Math.PI ? 1 : 0;
  const [x1, y1] = polar(OUTER, from);
  const [x2, y2] = polar(OUTER, to);
  const [x3, y3] = polar(INNER, to);
  const [x4, y4] = polar(INNER, from);
  return `M${x1},${y1} A${OUTER},${OUTER} 0 ${large} 1 ${x2},${y2} L${x3},${y3} A${INNER},${INNER} 0 ${large} 0 ${x4},${y4} Z`;
}

interface Part {
  slice: ShareSlice;
  from: number;
  to: number;
  mid: number;
}

/** Two lines of text need this much height: labels on one side are pushed apart to it. */
const LABEL_GAP = 26;

/** The outside labels, each at the height of its slice's middle unless a neighbour on its side is too close. */
export function labelsOf(parts: readonly Part[], minPercent: number) {
  const shown = parts
    .filter((p) => p.to > p.from && p.slice.percentage >= minPercent)
    .map((p) => ({ ...p, right: Math.cos(p.mid) >= 0, y: polar(OUTER + 14, p.mid)[1] }));
  for (const right of [true, false]) {
    const side = shown.filter((l) => l.right === right).sort((a, b) => a.y - b.y);
    for (let i = 1; i < side.length; i += 1) side[i].y = Math.max(side[i].y, side[i - 1].y + LABEL_GAP);
    // Pushed past the bottom: move the column up as a whole.
    const over = side.length ? side[side.length - 1].y - (H - 16) : 0;
    if (over > 0) for (const l of side) l.y -= over;
  }
  return shown;
}

export interface ShareDonutProps {
  slices: readonly ShareSlice[];
  centerPrimary: string;
  centerSecondary: string;
  /** Slices below this share (percent) get no outside label. */
  labelMinPercent?: number;
  label: string;
}

export function ShareDonut({ slices, centerPrimary, centerSecondary, labelMinPercent = 0, label }: ShareDonutProps) {
  const total = slices.reduce((n, s) => n + Math.max(0, s.value), 0);
  let angle = -Math.PI / 2;
  const parts = slices.map((slice) => {
    const sweep = total > 0 ? (Math.max(0, slice.value) / total) * 2 * Math.PI : 0;
    const from = angle;
    angle += sweep;
    return { slice, from, to: angle, mid: from + sweep / 2 };
  });
  return (
    <svg className={styles.shareDonut} viewBox={`0 0 ${W} ${H}`} role="img" aria-label={label} data-chart="share-donut">
      {total <= 0 ? <circle cx={W / 2} cy={H / 2} r={(OUTER + INNER) / 2} fill="none" stroke="var(--color-border-subtle)" strokeWidth={OUTER - INNER} /> : null}
      {parts.map(({ slice, from, to }) =>
        to > from ? (
          <path key={slice.key} d={arcPath(from, to)} fill={slice.color || DEFAULT_ACCENT} stroke="var(--card-background, var(--color-surface))" strokeWidth={1}>
            <title>{slice.hint}</title>
          </path>
        ) : null,
      )}
      {labelsOf(parts, labelMinPercent).map(({ slice, mid, y, right }) => {
        const [x1, y1] = polar(OUTER + 2, mid);
        const [x2] = polar(OUTER + 14, mid);
        const x3 = x2 + (right ? 12 : -12);
        const tx = x3 + (right ? 3 : -3);
        return (
          <g key={`label-${slice.key}`} data-slice-label="">
            <polyline points={`${x1},${y1} ${x2},${y} ${x3},${y}`} fill="none" stroke={slice.color} strokeWidth={1} />
            <text className={styles.donutLabel} x={tx} y={y - 2} textAnchor={right ? 'start' : 'end'}>
              <tspan>{slice.label}</tspan>
              <tspan x={tx} dy={13} className={styles.donutShare}>{`${slice.percentage}%`}</tspan>
            </text>
          </g>
        );
      })}
      <text className={styles.donutPrimary} x={W / 2} y={H / 2 + 2} textAnchor="middle">
        {centerPrimary}
      </text>
      <text className={styles.donutSecondary} x={W / 2} y={H / 2 + 20} textAnchor="middle">
        {centerSecondary}
      </text>
    </svg>
  );
}
