import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  DOCK_FAILURE_TEXT, dockedSizeFor, FLOAT_DOCKED_SIZE, FocusFloatDock, parseDockClock, type DockWindow, type Rect,
} from './float_dock';

describe('parseDockClock and the tab size', () => {
  it.each<[string, { hours: number; minutes: string; seconds: string | null }]>([
    ['1:05:30', { hours: 1, minutes: '05', seconds: '30' }],
    ['00:30:00', { hours: 0, minutes: '30', seconds: '00' }],
    ['24:59', { hours: 0, minutes: '24', seconds: '59' }],
    ['25', { hours: 0, minutes: '25', seconds: null }],
  ])('%s', (text, clock) => expect(parseDockClock(text)).toEqual(clock));

  it.each<[string, boolean, number]>([['1:05:30', true, 132], ['05:30', true, 112], ['1:05:30', false, 112], ['05:30', false, 92]])(
    'horizontal, %s, seconds %s: %i wide', (text, seconds, width) =>
      expect(dockedSizeFor('horizontal', parseDockClock(text), seconds)).toEqual({ width, height: 40 }));

  it('the vertical tab is 46 × 108 whatever it shows', () => {
    expect(dockedSizeFor('vertical', parseDockClock('1:05:30'), true)).toEqual(FLOAT_DOCKED_SIZE);
  });
});

const AREA: Rect = { x: 0, y: 0, width: 1920, height: 1040 };

/** A window the dock moves; the test moves it like a user drag and sends the move. */
function fakeWindow(start: Rect, scale = 1) {
  const state = { rect: { ...start }, fail: false, sets: [] as Rect[] };
  const win: DockWindow = {
    geometry: async () => ({ win: { ...state.rect }, area: AREA, scale }),
    setRect: async (rect) => {
      if (state.fail) throw new Error('refused');
      state.sets.push(rect);
      state.rect = { ...rect };
    },
  };
  return { state, win };
}

const card = (x: number, y = 400): Rect => ({ x, y, width: 340, height: 156 });

describe('FocusFloatDock', () => {
  let logged: string[];
  beforeEach(() => {
    vi.useFakeTimers();
    logged = [];
  });
  afterEach(() => vi.useRealTimers());

  async function setup(start: Rect, scale = 1) {
    const w = fakeWindow(start, scale);
    const dock = new FocusFloatDock(w.win, FLOAT_DOCKED_SIZE, undefined, (text) => logged.push(text));
    await dock.start();
    const drag = async (rect: Rect) => {
      w.state.rect = rect;
      dock.onMoved();
    };
    return { ...w, dock, drag };
  }

  it('docks at once, 350 ms after the last move, when pushed 24 past the right edge', async () => {
    const { dock, drag, state } = await setup(card(1000));
    await drag(card(1920 - 340 + 30));
    await vi.advanceTimersByTimeAsync(349);
    expect(dock.side).toBeNull();
    await vi.advanceTimersByTimeAsync(1);
    expect(dock.side).toBe('right');
    expect(state.rect).toEqual({ x: 1920 - 46, y: 478 - 54, width: 46, height: 108 });
  });

  it('23 past the edge is flush, not an overshoot: it collapses only after 5 s without input', async () => {
    const { dock, drag } = await setup(card(1000));
    await drag(card(1920 - 340 + 23));
    await vi.advanceTimersByTimeAsync(350);
    expect(dock.side).toBeNull();
    expect(dock.collapsePending).toBe('right');
    await vi.advanceTimersByTimeAsync(4_999);
    expect(dock.side).toBeNull();
    await vi.advanceTimersByTimeAsync(1);
    expect(dock.side).toBe('right');
  });

  it('a card left 5 from the left edge waits while the pointer is over it and input restarts the delay', async () => {
    const { dock, drag } = await setup(card(1000));
    await drag(card(5));
    await vi.advanceTimersByTimeAsync(350);
    dock.setPointerInside(true);
    await vi.advanceTimersByTimeAsync(12_000);
    expect(dock.side).toBeNull();
    dock.setPointerInside(false);
    dock.onInput();
    await vi.advanceTimersByTimeAsync(3_000);
    dock.onInput();
    await vi.advanceTimersByTimeAsync(4_999);
    expect(dock.side).toBeNull();
    await vi.advanceTimersByTimeAsync(1);
    expect(dock.side).toBe('left');
  });

  it('a card away from both edges cancels a scheduled collapse', async () => {
    const { dock, drag } = await setup(card(1000));
    await drag(card(5));
    await vi.advanceTimersByTimeAsync(350);
    await drag(card(600));
    await vi.advanceTimersByTimeAsync(10_000);
    expect(dock.side).toBeNull();
    expect(dock.collapsePending).toBeNull();
  });

  it.each<[number, 'snap' | 'expand']>([[47, 'snap'], [48, 'expand']])('a tab dragged %i from its edge: %s', async (distance, outcome) => {
    const { dock, drag, state } = await setup({ x: 1920 - 46, y: 300, width: 46, height: 108 });
    expect(dock.side).toBe('right');
    await drag({ x: 1920 - 46 - distance, y: 500, width: 46, height: 108 });
    await vi.advanceTimersByTimeAsync(350);
    if (outcome === 'snap') {
      expect(dock.side).toBe('right');
      expect(state.rect).toEqual({ x: 1920 - 46, y: 500, width: 46, height: 108 });
    } else {
      expect(dock.side).toBeNull();
      expect(state.rect).toEqual({ x: 1920 - 340 - 8, y: 554 - 78, width: 340, height: 156 });
      expect(dock.collapsePending).toBe('right');
    }
  });

  it('ignores the moves its own resize causes for 300 ms, so docking never bounces', async () => {
    const { dock, drag, state } = await setup(card(1000));
    await drag(card(1920 - 340 + 30));
    await vi.advanceTimersByTimeAsync(350);
    expect(dock.guarded).toBe(true);
    dock.onMoved();
    await vi.advanceTimersByTimeAsync(299);
    expect(dock.guarded).toBe(true);
    await vi.advanceTimersByTimeAsync(1);
    expect(dock.guarded).toBe(false);
    await vi.advanceTimersByTimeAsync(1_000);
    expect(state.sets).toHaveLength(1);
    await drag({ ...state.rect });
    await vi.advanceTimersByTimeAsync(350);
    expect(dock.side).toBe('right');
    expect(state.sets).toHaveLength(2);
    expect(state.sets[1]).toEqual(state.sets[0]);
  });

  it('expands from the tab at its side and collapses back after 5 s', async () => {
    const { dock, state } = await setup({ x: 0, y: 300, width: 46, height: 108 });
    await dock.expand();
    expect(dock.side).toBeNull();
    expect(state.rect).toEqual({ x: 8, y: 354 - 78, width: 340, height: 156 });
    await vi.advanceTimersByTimeAsync(5_300);
    expect(dock.side).toBe('left');
  });

  it('works in physical pixels at a scale of 2', async () => {
    const { dock, drag, state } = await setup({ x: 1000, y: 400, width: 680, height: 312 }, 2);
    await drag({ x: 1920 - 680 + 47, y: 400, width: 680, height: 312 });
    await vi.advanceTimersByTimeAsync(350);
    expect(dock.side).toBeNull();
    await drag({ x: 1920 - 680 + 48, y: 400, width: 680, height: 312 });
    await vi.advanceTimersByTimeAsync(350);
    expect(dock.side).toBe('right');
    expect(state.rect).toMatchObject({ width: 92, height: 216 });
  });

  it('a failed resize logs the text and reads the side from the real window', async () => {
    const { dock, drag, state } = await setup(card(1000));
    state.fail = true;
    await drag(card(1920 - 340 + 30));
    await vi.advanceTimersByTimeAsync(350);
    expect(logged).toEqual([DOCK_FAILURE_TEXT]);
    expect(dock.side).toBeNull();
  });

  it('resizes a docked tab when its size changes, and leaves a matching one alone', async () => {
    const { dock, state } = await setup({ x: 1920 - 46, y: 300, width: 46, height: 108 });
    await dock.setDockedSize({ width: 112, height: 40 });
    expect(state.rect).toEqual({ x: 1920 - 112, y: 334, width: 112, height: 40 });
    await vi.advanceTimersByTimeAsync(300);
    await dock.setDockedSize({ width: 112, height: 40 });
    expect(state.sets).toHaveLength(1);
  });

  it('does nothing without a monitor', async () => {
    const dock = new FocusFloatDock({ geometry: async () => null, setRect: async () => { throw new Error('never'); } }, FLOAT_DOCKED_SIZE);
    await dock.start();
    dock.onMoved();
    await vi.advanceTimersByTimeAsync(10_000);
    expect(dock.side).toBeNull();
  });
});
