// The handle between a list and its detail pane; the window-drag region leaves it alone.
import type { MouseEvent } from 'react';
import styles from './SplitResizer.module.css';

export function SplitResizer({ dragging, onDragStart }: { dragging: boolean; onDragStart: (event: MouseEvent) => void }) {
  return (
    <div
      role="separator"
      aria-orientation="vertical"
      aria-label="调整列表宽度"
      className={styles.resizer}
      data-dragging={dragging ? 'true' : undefined}
      data-no-window-drag=""
      onMouseDown={(event) => {
        if (event.button === 0) onDragStart(event);
      }}
    />
  );
}
