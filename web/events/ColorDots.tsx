import styles from './ColorDots.module.css';

export interface ColorDotsProps {
  colors: readonly string[];
  selected: string;
  /** Colours other options use: marked with "·" but still selectable. */
  used?: readonly string[];
  onPick: (color: string) => void;
}

/** The round colour swatches shared by the option and theme colour popups. */
export function ColorDots({ colors, selected, used = [], onPick }: ColorDotsProps) {
  const usedSet = new Set(used.map((c) => c.toLowerCase()));
  return (
    <div className={styles.dots} role="radiogroup" aria-label="颜色">
      {colors.map((color, index) => {
        const isSelected = color.toLowerCase() === selected.toLowerCase();
        const mark = isSelected ? '✓' : usedSet.has(color.toLowerCase()) ? '·' : '';
        return (
          <button
            key={`${color}-${index}`}
            type="button"
            role="radio"
            aria-checked={isSelected}
            aria-label={color}
            data-selected={isSelected}
            className={styles.dot}
            style={{ background: color }}
            onClick={() => onPick(color)}
          >
            {mark}
          </button>
        );
      })}
    </div>
  );
}
