// The list/detail split of a list content: columns from a stored ratio, a draggable handle.
import { useCallback, useEffect, useRef, useState, type MouseEvent as ReactMouseEvent, type RefObject } from 'react';
import { loadUiPrefs, saveUiPrefs, type UiPrefs } from '../core/ui_prefs';

export const MIN_TODO_LIST_WIDTH = 320;
export const MIN_DETAIL_PANE_WIDTH = 360;
export const SPLIT_RESIZER = 4;
export const DETAIL_SPLIT_BREAKPOINT = MIN_TODO_LIST_WIDTH + MIN_DETAIL_PANE_WIDTH + SPLIT_RESIZER;
export type SplitPreferenceKey = 'todoListRatio' | 'eventListRatio';

const OLDER_KEYS: Record<string, string> = { todoListRatio: 'todoListWidth', eventListRatio: 'eventCardsWidth' };

function storedRatio(key: string): number | null {
  const value = loadUiPrefs()[key];
  return typeof value === 'number' && value > 0 && value < 1 ? value : null;
}

/** List width for a ratio, kept between the minimum and what leaves the pane its 360 px. */
export function splitListWidth(ratio: number, containerWidth: number, minimum: number): number {
  const greatest = Math.max(minimum, containerWidth - MIN_DETAIL_PANE_WIDTH - SPLIT_RESIZER);
  return Math.round(Math.min(greatest, Math.max(minimum, ratio * containerWidth)));
}

export function useSplitPaneWidth(
  enabled: boolean,
  container: RefObject<HTMLElement | null>,
  key: SplitPreferenceKey,
  minimum: number,
): { columns: string; dragging: boolean; onDragStart: (event: ReactMouseEvent) => void } {
  const [width, setWidth] = useState(0);
  const [ratio, setRatio] = useState<number | null>(() => storedRatio(key));
  const [dragWidth, setDragWidth] = useState<number | null>(null);
  const widthRef = useRef(0);
  useEffect(() => {
    const el = container.current;
    if (!enabled || !el) return;
    const measure = () => {
      widthRef.current = el.getBoundingClientRect().width;
      setWidth(widthRef.current);
    };
    measure();
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(measure);
    observer.observe(el);
    return () => observer.disconnect();
  }, [enabled, container]);

  const onDragStart = useCallback(
    (event: ReactMouseEvent) => {
      const el = container.current;
      if (!el) return;
      event.preventDefault();
      const listColumn = el.firstElementChild as HTMLElement | null;
      const startWidth = listColumn?.getBoundingClientRect().width ?? 0;
      const startX = event.clientX;
      const total = el.getBoundingClientRect().width;
      let current = startWidth;
      document.body.style.cursor = 'col-resize';
      document.body.style.userSelect = 'none';
      const move = (e: MouseEvent) => {
        current = splitListWidth((startWidth + e.clientX - startX) / (total || 1), total, minimum);
        setDragWidth(current);
      };
      const up = () => {
        window.removeEventListener('mousemove', move);
        window.removeEventListener('mouseup', up);
        document.body.style.cursor = '';
        document.body.style.userSelect = '';
        const next = total > 0 ? Math.min(0.999, Math.max(0.001, Math.round((current / total) * 1000) / 1000)) : 0.5;
        setRatio(next);
        setDragWidth(null);
        const prefs: Partial<UiPrefs> = { [key]: next, [OLDER_KEYS[key]]: undefined };
        saveUiPrefs(prefs);
      };
      window.addEventListener('mousemove', move);
      window.addEventListener('mouseup', up);
      setDragWidth(startWidth);
    },
    [container, key, minimum],
  );

  let columns: string;
  if (dragWidth !== null) columns = `${dragWidth}px ${SPLIT_RESIZER}px minmax(0, 1fr)`;
  else if (ratio !== null && width > 0) columns = `${splitListWidth(ratio, width, minimum)}px ${SPLIT_RESIZER}px minmax(0, 1fr)`;
  else columns = `minmax(${minimum}px, 1fr) ${SPLIT_RESIZER}px minmax(0, 1fr)`;
  return { columns, dragging: dragWidth !== null, onDragStart };
}
