// Edge docking of the floating focus window: pushed against the left or right screen edge the
// window becomes a narrow tab, and a click or a drag away expands it again. Geometry is in
// physical pixels; the window operations come in through `DockWindow` so tests can drive it.

export interface Rect {
  x: number;
  y: number;
  width: number;
  height: number;
}
export interface Size {
  width: number;
  height: number;
}
export type DockSide = 'left' | 'right';

export const FLOAT_EXPANDED_SIZE: Size = { width: 340, height: 156 };
export const FLOAT_DOCKED_SIZE: Size = { width: 46, height: 108 };
export const HORIZONTAL_HEIGHT = 40;
export const HORIZONTAL_WIDTH = { none: 92, one: 112, both: 132 } as const;

export const OVERSHOOT_DIP = 24;
export const FLUSH_DIP = 12;
export const UNDOCK_DIP = 48;
export const EDGE_MARGIN_DIP = 8;
export const AUTO_COLLAPSE_MS = 5_000;
export const SETTLE_MS = 350;
export const SELF_MOVE_GUARD_MS = 300;
export const DRAG_THRESHOLD_PX = 4;
export const DOCK_FAILURE_TEXT = '专注小窗折叠/展开失败，按窗口实际尺寸校正';

export interface DockClock {
  hours: number;
  minutes: string;
  seconds: string | null;
}

/** "1:05:30" → 1 h, "05", "30"; "25:00" → 0 h, "25", "00"; anything else is the minutes. */
export function parseDockClock(text: string): DockClock {
  const parts = text.split(':');
  if (parts.length === 3) {
    const hours = Number(parts[0]);
    return { hours: Number.isFinite(hours) ? hours : 0, minutes: parts[1], seconds: parts[2] };
  }
  if (parts.length === 2) return { hours: 0, minutes: parts[0], seconds: parts[1] };
  return { hours: 0, minutes: text, seconds: null };
}

export type DockLayout = 'vertical' | 'horizontal';

export function dockedSizeFor(layout: DockLayout, clock: DockClock, showSeconds: boolean): Size {
  if (layout === 'vertical') return FLOAT_DOCKED_SIZE;
  const shown = (clock.hours > 0 ? 1 : 0) + (showSeconds ? 1 : 0);
  const width = shown === 2 ? HORIZONTAL_WIDTH.both : shown === 1 ? HORIZONTAL_WIDTH.one : HORIZONTAL_WIDTH.none;
  return { width, height: HORIZONTAL_HEIGHT };
}

const clamp = (value: number, min: number, max: number) => Math.min(Math.max(value, min), Math.max(min, max));

/** Expanded when the window is at least half way between the tab and the card in width. */
export function sideOfWindow(win: Rect, area: Rect, scale: number): DockSide | null {
  if (win.width >= ((FLOAT_DOCKED_SIZE.width + FLOAT_EXPANDED_SIZE.width) / 2) * scale) return null;
  return win.x + win.width / 2 < area.x + area.width / 2 ? 'left' : 'right';
}

export function dockedRect(area: Rect, win: Rect, docked: Size, scale: number, side: DockSide): Rect {
  const width = Math.round(docked.width * scale);
  const height = Math.round(docked.height * scale);
  const x = side === 'left' ? area.x : area.x + area.width - width;
  const y = clamp(Math.round(win.y + win.height / 2 - height / 2), area.y, area.y + area.height - height);
  return { x, y, width, height };
}

export function expandedRect(area: Rect, tab: Rect, scale: number, side: DockSide): Rect {
  const width = Math.round(FLOAT_EXPANDED_SIZE.width * scale);
  const height = Math.round(FLOAT_EXPANDED_SIZE.height * scale);
  const margin = EDGE_MARGIN_DIP * scale;
  const x = Math.round(side === 'left' ? area.x + margin : area.x + area.width - width - margin);
  const y = clamp(Math.round(tab.y + tab.height / 2 - height / 2), area.y, area.y + area.height - height);
  return { x, y, width, height };
}

/** The side a window pushed past an edge docks to at once, or null. */
export function overshootSide(win: Rect, area: Rect, scale: number): DockSide | null {
  const left = area.x - win.x;
  const right = win.x + win.width - (area.x + area.width);
  const limit = OVERSHOOT_DIP * scale;
  if (left >= limit && left >= right) return 'left';
  if (right >= limit) return 'right';
  return null;
}

/** The edge the window lies flush with (left on a tie), or null. */
export function flushSide(win: Rect, area: Rect, scale: number): DockSide | null {
  const left = win.x - area.x;
  const right = area.x + area.width - (win.x + win.width);
  const flush = (gap: number) => gap <= FLUSH_DIP * scale && gap > -OVERSHOOT_DIP * scale;
  const l = flush(left);
  const r = flush(right);
  if (l && r) return left <= right ? 'left' : 'right';
  return l ? 'left' : r ? 'right' : null;
}

export interface DockGeometry {
  win: Rect;
  area: Rect;
  scale: number;
}

export interface DockWindow {
  /** Null when the window has no current monitor. */
  geometry(): Promise<DockGeometry | null>;
  setRect(rect: Rect, scale: number): Promise<void>;
}

export interface DockTimers {
  setTimeout(fn: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

const realTimers: DockTimers = {
  setTimeout: (fn, ms) => setTimeout(fn, ms),
  clearTimeout: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
};

/** The docking state machine of the floating window. */
export class FocusFloatDock {
  side: DockSide | null = null;
  private guards = 0;
  private settleTimer: unknown = null;
  private collapseTimer: unknown = null;
  private collapseSide: DockSide | null = null;
  private pointerInside = false;
  private disposed = false;
  private readonly listeners = new Set<() => void>();

  constructor(
    private readonly win: DockWindow,
    private dockedSize: Size,
    private readonly timers: DockTimers = realTimers,
    private readonly logFailure: (text: string, error: unknown) => void = (text, error) => console.error(text, error),
  ) {}

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  get guarded(): boolean {
    return this.guards > 0;
  }

  get collapsePending(): DockSide | null {
    return this.collapseTimer === null ? null : this.collapseSide;
  }

  private setSide(side: DockSide | null): void {
    if (this.side === side) return;
    this.side = side;
    for (const listener of [...this.listeners]) listener();
  }

  /** Reads the side from the real window; the geometry, or null without a monitor. */
  async readSide(): Promise<DockGeometry | null> {
    const g = await this.win.geometry().catch(() => null);
    if (g && !this.disposed) this.setSide(sideOfWindow(g.win, g.area, g.scale));
    return g;
  }

  start(): Promise<DockGeometry | null> {
    return this.readSide();
  }

  dispose(): void {
    this.disposed = true;
    this.cancelCollapse();
    if (this.settleTimer !== null) this.timers.clearTimeout(this.settleTimer);
    this.settleTimer = null;
    this.listeners.clear();
  }

  /** A size or position change made by the view: moves it causes are ignored. */
  private async selfMove(rect: Rect, scale: number, side: DockSide | null): Promise<void> {
    this.guards += 1;
    try {
      await this.win.setRect(rect, scale);
      this.setSide(side);
    } catch (error) {
      this.logFailure(DOCK_FAILURE_TEXT, error);
      await this.readSide();
    } finally {
      this.timers.setTimeout(() => {
        this.guards -= 1;
      }, SELF_MOVE_GUARD_MS);
    }
  }

  onMoved(): void {
    if (this.guarded || this.disposed) return;
    this.cancelCollapse();
    if (this.settleTimer !== null) this.timers.clearTimeout(this.settleTimer);
    this.settleTimer = this.timers.setTimeout(() => {
      this.settleTimer = null;
      void this.judge();
    }, SETTLE_MS);
  }

  private async judge(): Promise<void> {
    const g = await this.readSide();
    if (!g || this.disposed || this.guarded) return;
    const { win, area, scale } = g;
    if (this.side === null) {
      const over = overshootSide(win, area, scale);
      if (over) {
        await this.dock(over, g);
        return;
      }
      const flush = flushSide(win, area, scale);
      if (flush) this.scheduleCollapse(flush);
      else this.cancelCollapse();
      return;
    }
    const side = this.side;
    const distance = side === 'left' ? win.x - area.x : area.x + area.width - (win.x + win.width);
    if (distance >= UNDOCK_DIP * scale) {
      await this.selfMove(expandedRect(area, win, scale, side), scale, null);
      this.scheduleCollapse(side);
    } else {
      await this.selfMove(dockedRect(area, win, this.dockedSize, scale, side), scale, side);
    }
  }

  private async dock(side: DockSide, g: DockGeometry): Promise<void> {
    this.cancelCollapse();
    await this.selfMove(dockedRect(g.area, g.win, this.dockedSize, g.scale, side), g.scale, side);
  }

  scheduleCollapse(side: DockSide): void {
    this.collapseSide = side;
    this.restartCollapse();
  }

  private restartCollapse(): void {
    if (this.collapseTimer !== null) this.timers.clearTimeout(this.collapseTimer);
    this.collapseTimer = this.timers.setTimeout(() => {
      this.collapseTimer = null;
      void this.collapseFired();
    }, AUTO_COLLAPSE_MS);
  }

  cancelCollapse(): void {
    if (this.collapseTimer !== null) this.timers.clearTimeout(this.collapseTimer);
    this.collapseTimer = null;
    this.collapseSide = null;
  }

  /** Pointer moves and presses, keys and the wheel in the window postpone a pending collapse. */
  onInput(): void {
    if (this.collapseTimer !== null) this.restartCollapse();
  }

  setPointerInside(inside: boolean): void {
    this.pointerInside = inside;
  }

  private async collapseFired(): Promise<void> {
    if (this.disposed) return;
    if (this.pointerInside) {
      this.restartCollapse();
      return;
    }
    if (this.guarded || this.side !== null) {
      this.collapseSide = null;
      return;
    }
    const g = await this.win.geometry().catch(() => null);
    if (!g || this.disposed) return;
    const flush = flushSide(g.win, g.area, g.scale);
    if (!flush) {
      this.collapseSide = null;
      return;
    }
    await this.dock(flush, g);
  }

  /** From the tab: back to the card at the same side, collapsing again when left alone. */
  async expand(): Promise<void> {
    const side = this.side;
    if (side === null || this.guarded || this.disposed) return;
    const g = await this.win.geometry().catch(() => null);
    if (!g) return;
    await this.selfMove(expandedRect(g.area, g.win, g.scale, side), g.scale, null);
    this.scheduleCollapse(side);
  }

  /** A new tab size (layout, hours or seconds shown) resizes a docked window. */
  async setDockedSize(size: Size): Promise<void> {
    const changed = size.width !== this.dockedSize.width || size.height !== this.dockedSize.height;
    this.dockedSize = size;
    if (!changed || this.side === null || this.guarded || this.disposed) return;
    const g = await this.win.geometry().catch(() => null);
    if (!g || this.side === null) return;
    const target = dockedRect(g.area, g.win, size, g.scale, this.side);
    if (target.width === g.win.width && target.height === g.win.height) return;
    await this.selfMove(target, g.scale, this.side);
  }
}
