// A scrolling column of rows that draws only the rows in view once there are many of them;
// short lists are drawn whole. Rows may differ in height: each is measured when drawn.
import { type ReactNode, useRef } from 'react';
import { useVirtualizer } from '@tanstack/react-virtual';

export interface VirtualRow {
  key: string;
  node: ReactNode;
}

export const WINDOWED_FROM = 80;

export interface VirtualRowsProps {
  rows: VirtualRow[];
  estimate: number;
  className?: string;
  label?: string;
  /** Rows from which on only the visible ones are drawn. */
  windowFrom?: number;
  gap?: number;
}

export function VirtualRows({ rows, estimate, className, label, windowFrom = WINDOWED_FROM, gap = 12 }: VirtualRowsProps) {
  const scroller = useRef<HTMLDivElement>(null);
  const windowed = rows.length >= windowFrom;
  const virtualizer = useVirtualizer({
    count: windowed ? rows.length : 0,
    getScrollElement: () => scroller.current,
    estimateSize: () => estimate,
    overscan: 6,
    gap,
    getItemKey: (i) => rows[i]?.key ?? i,
    initialRect: { width: 800, height: 800 },
  });
  if (!windowed) {
    return (
      <div ref={scroller} className={className} aria-label={label} data-windowed="false" style={{ display: 'flex', flexDirection: 'column', gap }}>
        {rows.map((r) => (
          <div key={r.key} data-row-key={r.key}>{r.node}</div>
        ))}
      </div>
    );
  }
  return (
    <div ref={scroller} className={className} aria-label={label} data-windowed="true">
      <div style={{ position: 'relative', height: virtualizer.getTotalSize() }}>
        {virtualizer.getVirtualItems().map((item) => (
          <div
            key={item.key}
            ref={virtualizer.measureElement}
            data-index={item.index}
            data-row-key={rows[item.index].key}
            style={{ position: 'absolute', top: 0, left: 0, width: '100%', transform: `translateY(${item.start}px)` }}
          >
            {rows[item.index].node}
          </div>
        ))}
      </div>
    </div>
  );
}
