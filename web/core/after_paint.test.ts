import { describe, expect, it, vi } from 'vitest';
import { afterIdlePaint, afterNextPaint } from './after_paint';

// A window whose frames and tasks run only when the test says so.
function fakeWindow(visibility: 'visible' | 'hidden', withIdle = true) {
  const frames = new Map<number, FrameRequestCallback>();
  const tasks = new Map<number, () => void>();
  const idles = new Map<number, () => void>();
  let next = 1;
  const win = {
    document: { visibilityState: visibility },
    ...(withIdle && {
      requestIdleCallback: (fn: () => void) => (idles.set(next, fn), next++),
      cancelIdleCallback: (id: number) => void idles.delete(id),
    }),
    requestAnimationFrame: (fn: FrameRequestCallback) => (frames.set(next, fn), next++),
    cancelAnimationFrame: (id: number) => void frames.delete(id),
    setTimeout: (fn: () => void) => (tasks.set(next, fn), next++),
    clearTimeout: (id: number) => void tasks.delete(id),
  };
  const drain = (queue: Map<number, (t: number) => void>) => {
    const due = [...queue.values()];
    queue.clear();
    due.forEach((fn) => fn(0));
  };
  return {
    win: win as unknown as Window,
    frame: () => drain(frames),
    task: () => drain(tasks),
    idle: () => drain(idles),
  };
}

describe('afterNextPaint', () => {
  it('runs in the task after the next frame of a shown page', () => {
    const page = fakeWindow('visible');
    const fn = vi.fn();
    afterNextPaint(fn, page.win);
    page.task();
    expect(fn).not.toHaveBeenCalled();
    page.frame();
    expect(fn).not.toHaveBeenCalled();
    page.task();
    expect(fn).toHaveBeenCalledTimes(1);
  });

  it('runs in the next task of a hidden page, which draws no frames', () => {
    const page = fakeWindow('hidden');
    const fn = vi.fn();
    afterNextPaint(fn, page.win);
    page.task();
    expect(fn).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['before the frame', (page: ReturnType<typeof fakeWindow>) => void page],
    ['between the frame and its task', (page: ReturnType<typeof fakeWindow>) => page.frame()],
  ])('never runs once cancelled %s', (_when, advance) => {
    const page = fakeWindow('visible');
    const fn = vi.fn();
    const cancel = afterNextPaint(fn, page.win);
    advance(page);
    cancel();
    page.frame();
    page.task();
    expect(fn).not.toHaveBeenCalled();
  });
});

describe('afterIdlePaint', () => {
  type Page = ReturnType<typeof fakeWindow>;
  const steps: Record<string, (page: Page) => void> = { idle: (p) => p.idle(), frame: (p) => p.frame(), task: (p) => p.task() };

  it.each<[string, boolean, string[]]>([
    ['a page with idle callbacks: idle, then the next frame, then its task', true, ['task', 'frame', 'idle', 'task', 'frame', 'task']],
    ['a page without them: the next frame and its task', false, ['task', 'frame', 'task']],
  ])('%s', (_name, withIdle, order) => {
    const page = fakeWindow('visible', withIdle);
    const fn = vi.fn();
    afterIdlePaint(fn, page.win);
    // Runs at the last step only: a frame or a task before the idle time does not count.
    order.forEach((step, i) => {
      expect(fn).not.toHaveBeenCalled();
      steps[step](page);
      expect(fn).toHaveBeenCalledTimes(i === order.length - 1 ? 1 : 0);
    });
  });

  it.each(['idle', 'frame'])('never runs once cancelled before its %s', (at) => {
    const page = fakeWindow('visible');
    const fn = vi.fn();
    const cancel = afterIdlePaint(fn, page.win);
    if (at === 'frame') page.idle();
    cancel();
    page.idle();
    page.frame();
    page.task();
    expect(fn).not.toHaveBeenCalled();
  });
});
