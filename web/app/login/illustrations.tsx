// The three showcase drawings of the login view, 420 x 320 units each. Neutral shapes take
// the login greys; accent strokes take the login's primary colour.
const ACCENT = 'var(--login-default-primary)';
const CARD = 'var(--login-card, #ffffff)';
const LINE = 'var(--login-line, #e3e6eb)';
const BAR = 'var(--login-bar, #d5d9e0)';
const SOFT = 'var(--login-accent-soft, rgba(51, 118, 243, 0.12))';

function Frame({ label, children }: { label: string; children: React.ReactNode }) {
  return (
    <svg role="img" aria-label={label} viewBox="0 0 420 320" width="420" height="320" xmlns="http://www.w3.org/2000/svg">
      <ellipse cx="210" cy="292" rx="150" ry="12" fill={LINE} opacity="0.6" />
      {children}
    </svg>
  );
}

/** A list card with two ticked rows and a plus button. */
export function ListIllustration() {
  const row = (y: number, done: boolean, width: number) => (
    <g key={y}>
      <rect x="104" y={y} width="212" height="44" rx="12" fill={CARD} stroke={LINE} strokeWidth="2" />
      <circle cx="130" cy={y + 22} r="10" fill={done ? ACCENT : 'none'} stroke={done ? ACCENT : BAR} strokeWidth="3" />
      {done ? <path d={`M125 ${y + 22} l4 4 l7 -8`} fill="none" stroke="#fff" strokeWidth="3" strokeLinecap="round" strokeLinejoin="round" /> : null}
      <rect x="152" y={y + 16} width={width} height="12" rx="6" fill={BAR} opacity={done ? 0.55 : 1} />
    </g>
  );
  return (
    <Frame label="清单视图插画">
      <rect x="80" y="36" width="260" height="240" rx="20" fill={CARD} stroke={LINE} strokeWidth="2" />
      <rect x="104" y="60" width="96" height="14" rx="7" fill={ACCENT} />
      <rect x="104" y="82" width="60" height="10" rx="5" fill={BAR} />
      {row(108, true, 120)}
      {row(162, true, 90)}
      {row(216, false, 132)}
      <circle cx="334" cy="258" r="26" fill={ACCENT} />
      <path d="M334 246 v24 M322 258 h24" stroke="#fff" strokeWidth="4" strokeLinecap="round" />
    </Frame>
  );
}

/** A record card with a plus tile, text bars and a large tick. */
export function RecordIllustration() {
  return (
    <Frame label="事件记录插画">
      <rect x="70" y="44" width="280" height="226" rx="20" fill={CARD} stroke={LINE} strokeWidth="2" />
      <rect x="94" y="68" width="84" height="84" rx="16" fill={SOFT} stroke={ACCENT} strokeWidth="2" strokeDasharray="6 6" />
      <path d="M136 94 v32 M120 110 h32" stroke={ACCENT} strokeWidth="4" strokeLinecap="round" />
      <rect x="196" y="74" width="120" height="14" rx="7" fill={BAR} />
      <rect x="196" y="100" width="90" height="12" rx="6" fill={LINE} />
      <rect x="196" y="124" width="104" height="12" rx="6" fill={LINE} />
      <rect x="94" y="176" width="150" height="12" rx="6" fill={BAR} />
      <rect x="94" y="200" width="118" height="12" rx="6" fill={LINE} />
      <rect x="94" y="224" width="134" height="12" rx="6" fill={LINE} />
      <circle cx="300" cy="214" r="36" fill={SOFT} />
      <path d="M282 214 l12 12 l24 -26" fill="none" stroke={ACCENT} strokeWidth="8" strokeLinecap="round" strokeLinejoin="round" />
    </Frame>
  );
}

/** A chart card with four bars, a trend line and a ring. */
export function StatsIllustration() {
  const bars = [
    [104, 70],
    [140, 110],
    [176, 86],
    [212, 140],
  ];
  return (
    <Frame label="统计复盘插画">
      <rect x="70" y="44" width="280" height="226" rx="20" fill={CARD} stroke={LINE} strokeWidth="2" />
      <rect x="94" y="66" width="96" height="12" rx="6" fill={BAR} />
      <path d="M94 236 H260" stroke={LINE} strokeWidth="2" />
      {bars.map(([x, h]) => (
        <rect key={x} x={x} y={236 - h} width="24" height={h} rx="6" fill={BAR} />
      ))}
      <path d="M104 180 L152 140 L188 156 L224 100" fill="none" stroke={ACCENT} strokeWidth="4" strokeLinecap="round" strokeLinejoin="round" />
      {[[104, 180], [152, 140], [188, 156], [224, 100]].map(([x, y]) => (
        <circle key={x} cx={x} cy={y} r="5" fill={CARD} stroke={ACCENT} strokeWidth="3" />
      ))}
      <circle cx="302" cy="120" r="30" fill="none" stroke={LINE} strokeWidth="12" />
      <path d="M302 90 A30 30 0 1 1 274 130" fill="none" stroke={ACCENT} strokeWidth="12" strokeLinecap="round" />
      <rect x="278" y="176" width="48" height="10" rx="5" fill={BAR} />
      <rect x="278" y="196" width="36" height="10" rx="5" fill={LINE} />
    </Frame>
  );
}
