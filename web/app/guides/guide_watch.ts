// The timing of the guides: a page's guide starts once the page has been quiet for a moment, a
// step shows once its target is there (and, in a menu, has stopped moving), and a step whose
// target never comes or goes away ends the guide instead of blocking the window.
import type { GuideStep } from './interface_guides';

export const QUIET_MS = 550;
export const LOSS_MS = 400;
export const STEP_TIMEOUT_MS = 1_500;
export const STABLE_PX = 0.5;

export interface Timers {
  setTimeout(run: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

export const windowTimers: Timers = {
  setTimeout: (run, ms) => window.setTimeout(run, ms),
  clearTimeout: (handle) => window.clearTimeout(handle as number),
};

/** Runs `run` once `ms` have passed since the last poke; the first poke is the watch's start. */
export function createQuietTrigger(run: () => void, ms: number = QUIET_MS, timers: Timers = windowTimers) {
  let handle: unknown = null;
  let disposed = false;
  return {
    poke() {
      if (disposed) return;
      if (handle !== null) timers.clearTimeout(handle);
      handle = timers.setTimeout(() => {
        handle = null;
        if (!disposed) run();
      }, ms);
    },
    dispose() {
      disposed = true;
      if (handle !== null) timers.clearTimeout(handle);
      handle = null;
    },
  };
}

export interface Box {
  x: number;
  y: number;
  width: number;
  height: number;
}

export interface StepWatchEnv {
  find(anchor: string): HTMLElement | null;
  dialogVisible(): boolean;
  measure(element: HTMLElement): Box;
  timers: Timers;
}

export interface StepWatchCallbacks {
  show(target: HTMLElement): void;
  /** The guide ends without a result. */
  end(): void;
}

const sameBox = (a: Box, b: Box) =>
  Math.abs(a.x - b.x) <= STABLE_PX && Math.abs(a.y - b.y) <= STABLE_PX && Math.abs(a.width - b.width) <= STABLE_PX && Math.abs(a.height - b.height) <= STABLE_PX;

/**
 * Watches one step. `changed` runs on every change of the document, `frame` on the animation
 * frames that follow a change for as long as it asks for more; the owner calls them and `dispose`
 * when the step is left.
 */
export function createStepWatch(step: GuideStep, env: StepWatchEnv, on: StepWatchCallbacks) {
  let shown: HTMLElement | null = null;
  let done = false;
  let loss: unknown = null;
  let lastBox: Box | null = null;
  let steady = 0;

  const stopTimer = (handle: unknown) => {
    if (handle !== null) env.timers.clearTimeout(handle);
  };
  const end = () => {
    if (done) return;
    dispose();
    on.end();
  };
  const show = (target: HTMLElement) => {
    if (done || shown === target) return;
    shown = target;
    stopTimer(timeout);
    on.show(target);
  };
  const timeout = env.timers.setTimeout(() => {
    if (!shown) end();
  }, STEP_TIMEOUT_MS);

  /** The same check on a change and on a frame; returns the target when it is there. */
  const check = (): HTMLElement | null => {
    if (done) return null;
    if (env.dialogVisible()) {
      end();
      return null;
    }
    const target = env.find(step.target);
    if (target) {
      stopTimer(loss);
      loss = null;
      if (!step.menu) show(target);
    } else if (shown && loss === null) {
      loss = env.timers.setTimeout(() => {
        loss = null;
        if (!env.find(step.target)) end();
      }, LOSS_MS);
    }
    return target;
  };

  function dispose() {
    done = true;
    stopTimer(timeout);
    stopTimer(loss);
    loss = null;
  }

  return {
    changed() {
      check();
    },
    /** Whether another frame is wanted: only while a menu's target may still be moving. */
    frame(): boolean {
      const target = check();
      if (!target || !step.menu || shown === target) return false;
      // A menu opens with an animation: the highlight waits until its box holds still.
      const box = env.measure(target);
      steady = lastBox && sameBox(lastBox, box) ? steady + 1 : 0;
      lastBox = box;
      if (steady < 1) return true;
      show(target);
      return false;
    },
    dispose,
  };
}
