// Small building blocks of statistics screens: the card frame, the metric tile, and the measured
// height that a chart fills.
import { useLayoutEffect, useRef, useState, type ReactNode, type RefObject } from 'react';
import styles from './Charts.module.css';

export function StatsCard({ className, children }: { className?: string; children?: ReactNode }) {
  return <section className={['stats-card', styles.statsCard, className].filter(Boolean).join(' ')}>{children}</section>;
}

export function SummaryMetric({ label, value }: { label: ReactNode; value: ReactNode }) {
  return (
    <div className={styles.metric}>
      <span className={styles.metricLabel}>{label}</span>
      <strong className={styles.metricValue}>{value}</strong>
    </div>
  );
}

/** The rounded height of a box, followed as it resizes; a zero height or no box keeps the last value. */
export function useChartHeight<T extends HTMLElement = HTMLDivElement>(initial = 180): [RefObject<T | null>, number] {
  const ref = useRef<T | null>(null);
  const [height, setHeight] = useState(initial);
  useLayoutEffect(() => {
    const box = ref.current;
    if (!box) return;
    const take = (value: number) => {
      const rounded = Math.round(value);
      if (rounded > 0) setHeight(rounded);
    };
    take(box.getBoundingClientRect().height);
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver((entries) => {
      for (const entry of entries) take(entry.contentRect.height);
    });
    observer.observe(box);
    return () => observer.disconnect();
  }, []);
  return [ref, height];
}
