// Pill or underline tabs with an indicator under the selected one.
import { useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import styles from './Tabs.module.css';

export interface SliderTabOption<T extends string> {
  value: T;
  label: ReactNode;
}

export interface SliderTabSwitchProps<T extends string> {
  options: SliderTabOption<T>[];
  value: T;
  onChange: (value: T) => void;
  size?: 'medium' | 'small';
  widthMode?: 'wrap-content' | 'fill';
  variant?: 'pill' | 'underline';
  ariaLabel?: string;
  className?: string;
}

export function selectedTabIndex<T>(options: { value: T }[], value: T): number {
  const index = options.findIndex((o) => o.value === value);
  return index < 0 ? 0 : index;
}

export function SliderTabSwitch<T extends string>({
  options,
  value,
  onChange,
  size = 'medium',
  widthMode = 'wrap-content',
  variant = 'pill',
  ariaLabel,
  className,
}: SliderTabSwitchProps<T>) {
  const selected = selectedTabIndex(options, value);
  const buttons = useRef<(HTMLButtonElement | null)[]>([]);
  const [indicator, setIndicator] = useState({ left: 0, width: 0 });

  useLayoutEffect(() => {
    const button = buttons.current[selected];
    if (!button) return;
    const update = () => setIndicator({ left: button.offsetLeft, width: button.offsetWidth });
    update();
    window.addEventListener('resize', update);
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(update);
    observer?.observe(button);
    return () => {
      window.removeEventListener('resize', update);
      observer?.disconnect();
    };
  }, [selected, options.length, size, widthMode, variant]);

  return (
    <div
      role="tablist"
      aria-label={ariaLabel}
      className={[styles.slider, className].filter(Boolean).join(' ')}
      data-size={size}
      data-width-mode={widthMode}
      data-variant={variant}
    >
      {indicator.width > 0 ? (
        <span
          className={styles.indicator}
          aria-hidden="true"
          style={{ width: indicator.width, transform: `translateX(${indicator.left}px)` }}
        />
      ) : null}
      {options.map((option, index) => (
        <button
          key={option.value}
          ref={(el) => {
            buttons.current[index] = el;
          }}
          type="button"
          role="tab"
          aria-selected={index === selected}
          className={styles.sliderTab}
          onClick={() => onChange(option.value)}
        >
          {option.label}
        </button>
      ))}
    </div>
  );
}
