// The list/detail split of the todo content and the normal-list content: the columns for a
// container width and a remembered ratio, and the hook that drags the handle and saves it.
import { type RefObject, useCallback, useEffect, useRef, useState } from 'react';
import { loadUiPrefs, saveUiPrefs, UI_PREFS_KEY } from '../core/ui_prefs';
import { pageBridge } from '../core/bridge';

export const MIN_TODO_LIST_WIDTH = 320;
export const MIN_DETAIL_PANE_WIDTH = 360;
export const SPLIT_RESIZER = 4;
export const DETAIL_SPLIT_BREAKPOINT = MIN_TODO_LIST_WIDTH + MIN_DETAIL_PANE_WIDTH + SPLIT_RESIZER;

export type SplitPreferenceKey = 'todoListRatio' | 'eventListRatio' | 'todayTodoRatio' | 'todaySideRatio';

/** The key each ratio replaced. */
const OLDER_KEYS: Readonly<Record<SplitPreferenceKey, string>> = {
  todoListRatio: 'todoListWidth',
  eventListRatio: 'eventCardsWidth',
  todayTodoRatio: 'todayTodoWidth',
  todaySideRatio: 'todaySideWidth',
};

/** A stored ratio counts only as a number strictly between 0 and 1. */
export function storedSplitRatio(value: unknown): number | null {
  return typeof value === 'number' && Number.isFinite(value) && value > 0 && value < 1 ? value : null;
}

function clampWidth(width: number, container: number, minimum: number): number {
  const greatest = Math.max(minimum, container - MIN_DETAIL_PANE_WIDTH - SPLIT_RESIZER);
  return Math.round(Math.min(greatest, Math.max(minimum, width)));
}

/** The grid columns of the split: list, handle, pane. */
export function splitColumns(container: number, ratio: number | null, minimum: number): string {
  if (ratio === null) return `minmax(${minimum}px, 1fr) ${SPLIT_RESIZER}px 1fr`;
  return `${clampWidth(ratio * container, container, minimum)}px ${SPLIT_RESIZER}px 1fr`;
}

/** The ratio saved when a drag ends. */
export function splitRatio(width: number, container: number): number {
  if (!(container > 0)) return 0.5;
  return Math.min(0.999, Math.max(0.001, Math.round((width / container) * 1000) / 1000));
}

export function saveSplitRatio(key: SplitPreferenceKey, ratio: number, storage: Storage | null = pageBridge().storage): void {
  saveUiPrefs({ [key]: ratio }, storage);
  try {
    const prefs = loadUiPrefs(storage);
    if (OLDER_KEYS[key] in prefs) {
      delete prefs[OLDER_KEYS[key]];
      storage?.setItem(UI_PREFS_KEY, JSON.stringify(prefs));
    }
  } catch {
    // Preferences are never essential.
  }
}

export interface SplitPaneWidth {
  columns: string | undefined;
  dragging: boolean;
  onDragStart: (event: { clientX: number; preventDefault(): void }) => void;
}

export function useSplitPaneWidth(
  enabled: boolean,
  container: RefObject<HTMLElement | null>,
  preferenceKey: SplitPreferenceKey,
  minimumListWidth: number,
  storage: Storage | null = pageBridge().storage,
): SplitPaneWidth {
  const [width, setWidth] = useState(0);
  const [ratio, setRatio] = useState<number | null>(() => storedSplitRatio(loadUiPrefs(storage)[preferenceKey]));
  const [dragging, setDragging] = useState(false);
  const dragWidth = useRef<number | null>(null);

  useEffect(() => {
    const element = container.current;
    if (!enabled || !element) return;
    setWidth(element.getBoundingClientRect().width);
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver((entries) => setWidth(entries[0]?.contentRect.width ?? element.getBoundingClientRect().width));
    observer.observe(element);
    return () => observer.disconnect();
  }, [enabled, container]);

  const onDragStart = useCallback(
    (event: { clientX: number; preventDefault(): void }) => {
      const element = container.current;
      if (!enabled || !element) return;
      event.preventDefault();
      const total = element.getBoundingClientRect().width;
      const list = element.firstElementChild as HTMLElement | null;
      const startWidth = list ? list.getBoundingClientRect().width : total / 2;
      const startX = event.clientX;
      const body = element.ownerDocument.body;
      const previousCursor = body.style.cursor;
      const previousSelect = body.style.userSelect;
      body.style.cursor = 'col-resize';
      body.style.userSelect = 'none';
      setDragging(true);
      dragWidth.current = startWidth;
      const move = (e: MouseEvent) => {
        const next = clampWidth(startWidth + e.clientX - startX, total, minimumListWidth);
        dragWidth.current = next;
        setRatio(next / (total || 1));
      };
      const up = () => {
        const view = element.ownerDocument.defaultView ?? window;
        view.removeEventListener('mousemove', move);
        view.removeEventListener('mouseup', up);
        body.style.cursor = previousCursor;
        body.style.userSelect = previousSelect;
        setDragging(false);
        const saved = splitRatio(dragWidth.current ?? startWidth, total);
        setRatio(saved);
        saveSplitRatio(preferenceKey, saved, storage);
      };
      const view = element.ownerDocument.defaultView ?? window;
      view.addEventListener('mousemove', move);
      view.addEventListener('mouseup', up);
    },
    [enabled, container, minimumListWidth, preferenceKey, storage],
  );

  return { columns: enabled && width > 0 ? splitColumns(width, ratio, minimumListWidth) : undefined, dragging, onDragStart };
}
