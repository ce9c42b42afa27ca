// The tick-then-toggle delay of open todos and the slide of rows into the completed section.
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type DependencyList, type RefObject } from 'react';
import type { Todo } from './todo_model';
import { TODO_COMPLETE_ANIMATION_MS } from './todo_views';

export interface TodoCompletionAnimation {
  completing: boolean;
  /** The check box changed. */
  onCheck(): void;
  /** Caught before the row: another button or Control cancels a pending completion. */
  onPointerDownCapture(event: { button: number; ctrlKey: boolean }): void;
  onContextMenuCapture(): void;
}

/** Ticking an open todo shows it ticked and fading, and toggles it after 720 ms. */
export function useTodoCompletionAnimation(todo: Todo, toggle: (id: string) => unknown): TodoCompletionAnimation {
  const [completing, setCompleting] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const toggleRef = useRef(toggle);
  toggleRef.current = toggle;
  const cancel = useCallback(() => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
    setCompleting(false);
  }, []);
  const identity = [todo.id, todo.is_completed, todo.due_date, todo.due_time, todo.end_date, todo.end_time, todo.status].join('|');
  useEffect(() => cancel, [identity, cancel]);

  const onCheck = useCallback(() => {
    if (todo.is_completed === true) {
      void toggleRef.current(todo.id);
      return;
    }
    if (timer.current !== null) return;
    setCompleting(true);
    const id = todo.id;
    timer.current = setTimeout(() => {
      timer.current = null;
      // Stays ticked until the toggle settles; a cancelled repeat choice leaves it open again.
      void Promise.resolve(toggleRef.current(id)).finally(() => setCompleting(false));
    }, TODO_COMPLETE_ANIMATION_MS);
  }, [todo.id, todo.is_completed]);

  return {
    completing,
    onCheck,
    onPointerDownCapture: (event) => {
      if (timer.current !== null && (event.button !== 0 || event.ctrlKey)) cancel();
    },
    onContextMenuCapture: () => {
      if (timer.current !== null) cancel();
    },
  };
}

function cssDurationMs(value: string): number | null {
  const text = value.trim();
  if (!text) return null;
  const n = parseFloat(text);
  if (!Number.isFinite(n)) return null;
  return text.endsWith('s') && !text.endsWith('ms') ? n * 1000 : n;
}

type RowSpot = { top: number; left: number; archived: boolean; el: HTMLElement };

/** Where each row with an occurrence key sits in the scrolled content. */
function rowSpots(root: HTMLElement): Map<string, RowSpot> {
  const box = root.getBoundingClientRect();
  const rows = new Map<string, RowSpot>();
  root.querySelectorAll<HTMLElement>('[data-todo-occurrence]').forEach((el) => {
    const r = el.getBoundingClientRect();
    rows.set(el.dataset.todoOccurrence!, {
      top: r.top - box.top + root.scrollTop,
      left: r.left - box.left + root.scrollLeft,
      archived: el.dataset.todoArchived === 'true',
      el,
    });
  });
  return rows;
}

/**
 * After each render, rows that just became archived slide from where they were to where they
 * are now, and new rows fade in; nothing moves unless a row was archived since the last pass.
 * Returns a call that notes the rows on screen again without animating: a windowed list calls
 * it when it draws other rows, so that a row scrolled into view since still slides from its place.
 */
export function useTodoArchiveTransition(container: RefObject<HTMLElement | null>, listId: string, deps: DependencyList): () => void {
  const last = useRef<{ listId: string; rows: Map<string, { top: number; left: number; archived: boolean }> } | null>(null);
  const running = useRef<Animation[]>([]);
  useLayoutEffect(() => {
    const root = container.current;
    if (!root) return;
    for (const a of running.current) a.cancel();
    running.current = [];
    const rows = rowSpots(root);
    const before = last.current;
    last.current = { listId, rows };
    if (!before || before.listId !== listId) return;
    const newlyArchived = [...rows].some(([key, row]) => row.archived && before.rows.get(key)?.archived === false);
    if (!newlyArchived) return;
    const style = getComputedStyle(root);
    const duration = cssDurationMs(style.getPropertyValue('--duration-slow'));
    const easing = style.getPropertyValue('--ease-out').trim();
    if (duration === null || !easing) return;
    if (typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches) return;
    for (const [key, row] of rows) {
      if (typeof row.el.animate !== 'function') continue;
      const old = before.rows.get(key);
      if (old && !old.archived && row.archived) {
        const dx = old.left - row.left;
        const dy = old.top - row.top;
        running.current.push(
          row.el.animate(
            [
              { transform: `translate(${dx}px, ${dy}px)`, opacity: 0.7 },
              { transform: 'translate(0, 0)', opacity: 1 },
            ],
            { duration, easing },
          ),
        );
      } else if (!old && !row.archived) {
        running.current.push(row.el.animate([{ opacity: 0 }, { opacity: 1 }], { duration, easing }));
      }
    }
    // The caller's values say when rows may have moved; the container is a ref.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [listId, ...deps]);
  return useCallback(() => {
    const root = container.current;
    if (root && last.current?.listId === listId) last.current = { listId, rows: rowSpots(root) };
  }, [container, listId]);
}

