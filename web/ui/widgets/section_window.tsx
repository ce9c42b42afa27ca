// Windowing for a scrolling column of sections (a header, then rows): past a few hundred rows
// only the rows in view (and a few around them) are drawn, while the sections, their headers
// and the column's height stay as they are. A section's body stands in for the rows it does not
// draw with its padding (and a spacer between two runs of rows), so the markup keeps its nesting
// (drop targets, selectors and styles of a section keep working) and rows stay in normal flow.
//
// Layout the views keep: within the scroller the sections follow one another with no margins
// between them (a header carries the space above and below it in its own padding), and the
// body's rows are apart by `gap`, which each row's element holds as its bottom padding.
import {
  createContext, useCallback, useContext, useEffect, useLayoutEffect, useMemo, useRef, useState, type CSSProperties, type ReactNode, type RefObject,
} from 'react';
import { defaultRangeExtractor, useVirtualizer, type Range } from '@tanstack/react-virtual';

/** From this many rows in all sections together, only the rows in view are drawn. */
export const WINDOW_ROWS_FROM = 150;

export interface WindowSection {
  key: string;
  rowKeys: readonly string[];
}

/** What one section's body draws: runs of rows, the space of the rows between runs, and its padding. */
export interface SectionSlice {
  parts: Array<{ row: number } | { space: number }>;
  padTop: number;
  padBottom: number;
}

export interface SectionWindowOptions {
  scroller: RefObject<HTMLElement | null>;
  sections: readonly WindowSection[];
  headerEstimate: number;
  rowEstimate: number;
  /** Space between two rows of a section, in px. */
  gap: number;
  /** Called after each render whose drawn rows changed. */
  onRangeChange?(): void;
  windowFrom?: number;
}

export interface SectionWindow {
  windowed: boolean;
  slices: SectionSlice[];
  /** Props for a section's header element (measured as drawn). */
  headerProps(section: number): { 'data-window-index': number; ref(el: Element | null): void };
  /** The style of a section's body. */
  bodyStyle(section: number): CSSProperties;
  /** A section's drawn rows, each in an element of its own, with spacers between runs. */
  rows(section: number, draw: (row: number) => ReactNode): ReactNode[];
  /** Keeps a row drawn while it is in use (completing, dragged, focused) wherever the view is. */
  pin(key: string, on: boolean): void;
}

const OVERSCAN = 8;
const HEADER = '\u0000header:';

function flatten(sections: readonly WindowSection[]) {
  const keys: string[] = [];
  const headers: number[] = [];
  for (const s of sections) {
    headers.push(keys.length);
    keys.push(HEADER + s.key);
    for (const k of s.rowKeys) keys.push(k);
  }
  return { keys, headers, headerSet: new Set(headers), indexOf: new Map(keys.map((k, i) => [k, i])) };
}

/**
 * What each section draws, given every item's place (`all`: headers and rows in order, starts
 * and ends in the scrolled content) and the items to draw. Undrawn rows before, between and
 * after the drawn ones become the body's padding or a spacer, so that every drawn item lands
 * where `all` puts it.
 */
export function sliceSections(
  sections: readonly WindowSection[],
  headers: readonly number[],
  all: ReadonlyArray<{ start: number; end: number }>,
  shown: ReadonlySet<number>,
): SectionSlice[] {
  const end = all[all.length - 1]?.end ?? 0;
  // The drawn rows by section, in order: the work follows what is drawn, not the list's length.
  const drawnBySection = sections.map((): number[] => []);
  let si = 0;
  for (const index of [...shown].sort((a, b) => a - b)) {
    while (si + 1 < headers.length && index >= headers[si + 1]) si += 1;
    const row = index - headers[si] - 1;
    if (row >= 0 && row < sections[si].rowKeys.length) drawnBySection[si].push(row);
  }
  return sections.map((_, s) => {
    const head = headers[s];
    const headEnd = all[head]?.end ?? 0;
    const next = s + 1 < sections.length ? (all[headers[s + 1]]?.start ?? end) : end;
    const parts: SectionSlice['parts'] = [];
    let firstStart = -1;
    let lastEnd = -1;
    for (const r of drawnBySection[s]) {
      const item = all[head + 1 + r];
      if (!item) continue;
      if (firstStart < 0) firstStart = item.start;
      // A pinned row away from the others: the rows between become one spacer.
      else if (item.start - lastEnd > 0.5) parts.push({ space: item.start - lastEnd });
      parts.push({ row: r });
      lastEnd = item.end;
    }
    if (firstStart < 0) return { parts, padTop: Math.max(0, next - headEnd), padBottom: 0 };
    return { parts, padTop: Math.max(0, firstStart - headEnd), padBottom: Math.max(0, next - lastEnd) };
  });
}

export function useSectionWindow(options: SectionWindowOptions): SectionWindow {
  const { scroller, sections, headerEstimate, rowEstimate, gap, onRangeChange, windowFrom = WINDOW_ROWS_FROM } = options;
  const windowed = sections.reduce((n, s) => n + s.rowKeys.length, 0) >= windowFrom;
  const flat = useMemo(() => flatten(sections), [sections]);
  const [pinned, setPinned] = useState<ReadonlySet<string>>(() => new Set());
  const [margin, setMargin] = useState(0);

  const rangeExtractor = useCallback(
    (range: Range) => {
      const out = new Set(defaultRangeExtractor(range));
      for (const key of pinned) {
        const i = flat.indexOf.get(key);
        if (i === undefined) continue;
        // Its neighbours too, so that Tab and Shift+Tab from it reach the next row.
        for (const j of [i - 1, i, i + 1]) if (j >= 0 && j < flat.keys.length) out.add(j);
      }
      return [...out].sort((a, b) => a - b);
    },
    [pinned, flat],
  );
  const virtualizer = useVirtualizer({
    enabled: windowed,
    count: windowed ? flat.keys.length : 0,
    getScrollElement: () => scroller.current,
    estimateSize: (i) => (flat.headerSet.has(i) ? headerEstimate : rowEstimate + gap),
    getItemKey: (i) => flat.keys[i] ?? i,
    overscan: OVERSCAN,
    scrollMargin: margin,
    indexAttribute: 'data-window-index',
    rangeExtractor,
    initialRect: { width: 800, height: 1000 },
  });

  // Where the first header sits in the scrolled content (below anything drawn above the sections).
  const firstHeader = useRef<Element | null>(null);
  useLayoutEffect(() => {
    const root = scroller.current;
    const head = firstHeader.current;
    if (!windowed || !root || !head) return;
    const top = head.getBoundingClientRect().top - root.getBoundingClientRect().top + root.scrollTop;
    if (Math.abs(top - margin) > 0.5) setMargin(top);
  }, [scroller, windowed, margin, sections]);

  const drawn = windowed ? virtualizer.getVirtualItems() : null;
  const slices = useMemo((): SectionSlice[] => {
    if (!drawn) return sections.map((s) => ({ parts: s.rowKeys.map((_, row) => ({ row })), padTop: 0, padBottom: 0 }));
    return sliceSections(sections, flat.headers, virtualizer.measurementsCache, new Set(drawn.map((d) => d.index)));
    // `drawn` is a new array whenever the drawn rows or a measured size change.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [sections, flat, drawn]);

  const signature = windowed ? slices.map((s) => s.parts.map((p) => ('row' in p ? p.row : '~')).join(' ')).join(',') : '';
  const rangeChanged = useRef(onRangeChange);
  rangeChanged.current = onRangeChange;
  useLayoutEffect(() => {
    if (signature) rangeChanged.current?.();
  }, [signature]);

  const pin = useCallback((key: string, on: boolean) => {
    setPinned((current) => {
      if (current.has(key) === on) return current;
      const next = new Set(current);
      if (on) next.add(key);
      else next.delete(key);
      return next;
    });
  }, []);

  // Focus and a drag hold the row they start on; listened on the scroller so rows need no wiring.
  useEffect(() => {
    const root = scroller.current;
    if (!root || !windowed) return;
    const keyOf = (e: Event) => (e.target instanceof Element ? e.target.closest('[data-window-key]')?.getAttribute('data-window-key') : null) ?? null;
    let focused: string | null = null;
    let dragged: string | null = null;
    const release = (key: string | null) => {
      if (key && key !== focused && key !== dragged) pin(key, false);
    };
    const onFocusIn = (e: Event) => {
      const was = focused;
      focused = keyOf(e);
      if (focused) pin(focused, true);
      release(was);
    };
    const onFocusOut = (e: FocusEvent) => {
      if (e.relatedTarget instanceof Node && root.contains(e.relatedTarget)) return;
      const was = focused;
      focused = null;
      release(was);
    };
    const onDragStart = (e: Event) => {
      dragged = keyOf(e);
      if (dragged) pin(dragged, true);
    };
    const onDragEnd = () => {
      const was = dragged;
      dragged = null;
      release(was);
    };
    root.addEventListener('focusin', onFocusIn);
    root.addEventListener('focusout', onFocusOut);
    root.addEventListener('dragstart', onDragStart);
    root.addEventListener('dragend', onDragEnd);
    return () => {
      root.removeEventListener('focusin', onFocusIn);
      root.removeEventListener('focusout', onFocusOut);
      root.removeEventListener('dragstart', onDragStart);
      root.removeEventListener('dragend', onDragEnd);
    };
  }, [scroller, windowed, pin]);

  const measure = virtualizer.measureElement;
  return {
    windowed,
    slices,
    headerProps: (section) => ({
      'data-window-index': flat.headers[section],
      ref: (el: Element | null) => {
        if (section === 0) firstHeader.current = el;
        if (el && windowed) measure(el);
      },
    }),
    bodyStyle: (section) => {
      const slice = slices[section];
      return { gap: 0, paddingTop: slice?.padTop || undefined, paddingBottom: slice?.padBottom || undefined };
    },
    rows: (section, draw) => {
      const count = sections[section]?.rowKeys.length ?? 0;
      return (slices[section]?.parts ?? []).map((part, i) => {
        if ('space' in part) return <div key={`space-${i}`} aria-hidden="true" style={{ height: part.space, flexShrink: 0 }} />;
        const index = flat.headers[section] + 1 + part.row;
        const key = flat.keys[index];
        return (
          <div
            key={key}
            data-window-index={index}
            data-window-key={key}
            // The gap is part of the row's own box, so that measuring it measures the gap too.
            style={part.row < count - 1 ? { paddingBottom: gap } : undefined}
            ref={(el) => {
              if (el && windowed) measure(el);
            }}
          >
            {draw(part.row)}
          </div>
        );
      });
    },
    pin,
  };
}

/** The window's `pin`, for rows whose own state (a running completion) must keep them drawn. */
export const WindowPinContext = createContext<((key: string, on: boolean) => void) | null>(null);

/** Holds the row `key` drawn while `on`. */
export function useWindowPin(key: string, on: boolean): void {
  const pin = useContext(WindowPinContext);
  useEffect(() => {
    if (!pin || !on) return;
    pin(key, true);
    return () => pin(key, false);
  }, [pin, key, on]);
}
