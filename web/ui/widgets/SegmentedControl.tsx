// A tab list whose selected tab is marked by an indicator that slides between tabs.
import { useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import styles from './Tabs.module.css';

export interface SegmentedOption<T extends string> {
  value: T;
  label: ReactNode;
  icon?: ReactNode;
  title?: string;
}

export interface SegmentedControlProps<T extends string> {
  value: T;
  options: SegmentedOption<T>[];
  onChange: (value: T) => void;
  ariaLabel?: string;
  className?: string;
}

type Measure = { left: number; width: number };

export function SegmentedControl<T extends string>({ value, options, onChange, ariaLabel, className }: SegmentedControlProps<T>) {
  const listRef = useRef<HTMLDivElement>(null);
  const [measure, setMeasure] = useState<Measure | null>(null);
  const [animated, setAnimated] = useState(false);
  const optionKey = options.map((o) => o.value).join('\u0000');

  useLayoutEffect(() => {
    const list = listRef.current;
    if (!list) return;
    const update = () => {
      const tab = list.querySelector<HTMLElement>('[aria-selected="true"]');
      if (!tab) return;
      const next = { left: tab.offsetLeft, width: tab.offsetWidth };
      setMeasure((prev) => (prev && prev.left === next.left && prev.width === next.width ? prev : next));
    };
    update();
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(update);
    observer.observe(list);
    return () => observer.disconnect();
  }, [value, optionKey]);

  // Slide only from the frame after the first measurement, never in from the left.
  useLayoutEffect(() => {
    if (!measure || animated) return;
    const frame = requestAnimationFrame(() => setAnimated(true));
    return () => cancelAnimationFrame(frame);
  }, [measure, animated]);

  const style = measure
    ? ({ '--indicator-left': `${measure.left}px`, '--indicator-width': `${measure.width}px` } as React.CSSProperties)
    : undefined;

  return (
    <div
      ref={listRef}
      role="tablist"
      aria-label={ariaLabel}
      className={[styles.segmented, className].filter(Boolean).join(' ')}
      data-measured={measure ? 'true' : 'false'}
      data-animated={animated ? 'true' : 'false'}
      style={style}
    >
      {options.map((option) => (
        <button
          key={option.value}
          type="button"
          role="tab"
          aria-selected={option.value === value}
          title={option.title}
          className={styles.segment}
          onClick={() => onChange(option.value)}
        >
          {option.icon}
          {option.label}
        </button>
      ))}
    </div>
  );
}
