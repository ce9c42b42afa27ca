// The geometry of dragging a rail entry in the settings: when a press becomes a drag, how the
// list scrolls near its edges, where the row may go and which place it takes.

export const DRAG_START_PX = 4;
export const EDGE_ZONE_PX = 48;
export const MAX_FRAME_MS = 32;
export const EDGE_SPEED = 0.5;

/** A press becomes a drag once the pointer has moved more than 4 px up or down. */
export const isDrag = (dy: number) => Math.abs(dy) > DRAG_START_PX;

/** Scroll step of one frame near the container's edges: negative at the top, 0 outside the zones. */
export function edgeScroll(pointerY: number, top: number, bottom: number, frameMs: number): number {
  const frame = Math.min(MAX_FRAME_MS, Math.max(0, frameMs));
  const intoTop = top + EDGE_ZONE_PX - pointerY;
  if (intoTop > 0) return -Math.min(1, intoTop / EDGE_ZONE_PX) * frame * EDGE_SPEED;
  const intoBottom = pointerY - (bottom - EDGE_ZONE_PX);
  if (intoBottom > 0) return Math.min(1, intoBottom / EDGE_ZONE_PX) * frame * EDGE_SPEED;
  return 0;
}

/** Keeps the dragged row between the first and the last row. `tops` are relative to the first row. */
export function clampOffset(offset: number, start: number, tops: readonly number[]): number {
  const min = tops[0] - tops[start];
  const max = tops[tops.length - 1] - tops[start];
  return Math.min(max, Math.max(min, offset));
}

/** The row whose top is nearest the dragged row's new top; the start row wins a tie. */
export function targetIndex(offset: number, start: number, tops: readonly number[]): number {
  const top = tops[start] + offset;
  let best = start;
  let distance = Math.abs(tops[start] - top);
  tops.forEach((t, i) => {
    const d = Math.abs(t - top);
    if (d < distance) {
      best = i;
      distance = d;
    }
  });
  return best;
}

/** How far row `index` moves while the row from `start` hovers over `target`: one step towards the start. */
export function rowShift(index: number, start: number, target: number, step: number): number {
  if (target > start && index > start && index <= target) return -step;
  if (target < start && index >= target && index < start) return step;
  return 0;
}

/** What the polite live region says after a change of the rail. */
export const railAnnouncement = {
  toggled: (label: string, enabled: boolean) => `${label}已${enabled ? '显示' : '隐藏'}`,
  moved: '导航顺序已更新',
  reset: '已恢复默认导航',
} as const;
