// The running timer's faces: the ring and the flip digits (the room lives in its own chunk).
import { useEffect, useRef, useState } from 'react';
import { FLIP_MS, flipLabel, flipParts } from '../focus_faces';
import styles from './focus.module.css';

export interface TimerRingProps {
  progress: number;
  displayTime: string;
  color?: string;
  isResting: boolean;
  caption: string | null;
  isIdle: boolean;
  onClickTime?: () => void;
}

const SIZE = 296;
const STROKE = 10;
const RADIUS = 143;
const TICKS = 60;

export function TimerRing({ progress, displayTime, color, isResting, caption, isIdle, onClickTime }: TimerRingProps) {
  const c = SIZE / 2;
  const circumference = 2 * Math.PI * RADIUS;
  const p = Math.min(1, Math.max(0, Number.isFinite(progress) ? progress : 0));
  const tone = isResting ? 'var(--color-primary-light)' : color || 'var(--color-primary)';
  const tickOuter = RADIUS - STROKE / 2 - 6;
  const ticks = Array.from({ length: TICKS }, (_, i) => {
    const major = i % 5 === 0;
    const length = major ? 7 : 3.5;
    const a = (i / TICKS) * Math.PI * 2;
    const sx = Math.sin(a);
    const cy = -Math.cos(a);
    return (
      <line
        key={i}
        x1={c + sx * tickOuter}
        y1={c + cy * tickOuter}
        x2={c + sx * (tickOuter - length)}
        y2={c + cy * (tickOuter - length)}
        strokeWidth={major ? 1.6 : 1}
        className={styles.ringTick}
      />
    );
  });
  const sub = caption ?? (isResting ? '休息中' : null);
  return (
    <div className={styles.ring} data-face="ring">
      <svg viewBox={`0 0 ${SIZE} ${SIZE}`} width={SIZE} height={SIZE} aria-hidden="true">
        <circle cx={c} cy={c} r={RADIUS} className={styles.ringTrack} strokeWidth={STROKE} fill="none" />
        <circle
          cx={c}
          cy={c}
          r={RADIUS}
          fill="none"
          stroke={tone}
          strokeWidth={STROKE}
          strokeLinecap="round"
          strokeDasharray={circumference}
          strokeDashoffset={circumference * (1 - p)}
          transform={`rotate(-90 ${c} ${c})`}
          data-testid="ring-progress"
        />
        {ticks}
      </svg>
      <div className={styles.ringCenter}>
        {onClickTime ? (
          <button type="button" className={styles.timeButton} title="点击修改时长" onClick={onClickTime}>
            {displayTime}
          </button>
        ) : (
          <span className={styles.time} aria-live="off">
            {displayTime}
          </span>
        )}
        {sub && !isIdle ? <span className={styles.caption}>{sub}</span> : null}
      </div>
    </div>
  );
}

const reducedMotion = () =>
  typeof window !== 'undefined' && typeof window.matchMedia === 'function' && window.matchMedia('(prefers-reduced-motion: reduce)').matches;

/** One digit card: a changed digit folds over (top half down, then the bottom half). */
function FlipDigit({ digit, compact }: { digit: string; compact: boolean }) {
  const [shown, setShown] = useState(digit);
  const [previous, setPrevious] = useState<string | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => {
    if (digit === shown) return;
    if (reducedMotion()) {
      setShown(digit);
      return;
    }
    setPrevious(shown);
    setShown(digit);
    if (timer.current) clearTimeout(timer.current);
    timer.current = setTimeout(() => setPrevious(null), FLIP_MS);
  }, [digit, shown]);
  useEffect(() => () => {
    if (timer.current) clearTimeout(timer.current);
  }, []);
  return (
    <span className={`${styles.flipCard} ${compact ? styles.flipCompact : ''}`} data-flipping={previous !== null ? '1' : undefined}>
      <span className={styles.flipValue}>{shown}</span>
      {previous !== null ? (
        <>
          <span className={styles.flipTop} style={{ animationDuration: `${FLIP_MS / 2}ms` }}>{previous}</span>
          <span className={styles.flipBottom} style={{ animationDuration: `${FLIP_MS / 2}ms`, animationDelay: `${FLIP_MS / 2}ms` }}>
            {shown}
          </span>
        </>
      ) : null}
    </span>
  );
}

export interface FlipFocusTimerProps {
  displayTime: string;
  isResting: boolean;
  caption: string | null;
  editable?: boolean;
  compact?: boolean;
  onClick?: () => void;
}

export function FlipFocusTimer({ displayTime, isResting, caption, editable = false, compact = false, onClick }: FlipFocusTimerProps) {
  const { hours, minutes, seconds } = flipParts(displayTime);
  const groups = [...(hours > 0 ? [String(hours).padStart(2, '0')] : []), minutes, seconds];
  const digits = (
    <span className={styles.flipRow} aria-label={flipLabel(displayTime, isResting)} role="timer">
      {groups.map((pair, g) => (
        <span key={g} className={styles.flipGroup}>
          {g > 0 ? <span className={styles.flipColon}>:</span> : null}
          {pair.split('').map((d, i) => (
            <FlipDigit key={i} digit={d} compact={compact} />
          ))}
        </span>
      ))}
    </span>
  );
  const sub = caption ?? (isResting ? '休息中' : null);
  return (
    <div className={`${styles.flip} ${compact ? styles.flipSmall : ''}`} data-face="flip">
      {editable && onClick ? (
        <button type="button" className={styles.flipButton} title="点击修改时长" onClick={onClick}>
          {digits}
        </button>
      ) : (
        digits
      )}
      {sub && !compact ? <span className={styles.caption}>{sub}</span> : null}
    </div>
  );
}
