import { describe, expect, it, vi } from 'vitest';
import { afterNextPaint } from './after_paint';

// A window whose frames and tasks run only when the test says so.
function fakeWindow(visibility: 'visible' | 'hidden') {
  const frames = new Map<number, FrameRequestCallback>();
  const tasks = new Map<number, () => void>();
  let next = 1;
  const win = {
    document: { visibilityState: visibility },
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
