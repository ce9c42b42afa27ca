// Runs a long job given as a generator of small steps in slices of at most a few milliseconds,
// when the page is idle, so that no frame waits for the whole job.

/** The longest a slice may run: half a frame, so input and painting still fit in it. */
export const SLICE_MS = 8;

export interface Slicer {
  now(): number;
  /** Calls `run` later with the milliseconds it may take; returns a function that cancels the call. */
  later(run: (budgetMs: number) => void): () => void;
}

/** Idle callbacks where the engine has them (capped at SLICE_MS), else a task per slice. */
export function pageSlicer(): Slicer {
  const now = () => performance.now();
  if (typeof requestIdleCallback === 'function') {
    return {
      now,
      later(run) {
        // A page that is never idle still gets a slice every 100 ms.
        const id = requestIdleCallback(
          (deadline) => run(deadline.didTimeout ? SLICE_MS : Math.min(SLICE_MS, deadline.timeRemaining())),
          { timeout: 100 },
        );
        return () => cancelIdleCallback(id);
      },
    };
  }
  return {
    now,
    later(run) {
      const id = setTimeout(() => run(SLICE_MS), 0);
      return () => clearTimeout(id);
    },
  };
}

/**
 * Steps through `steps` slice by slice (every slice takes at least one step) and hands its result
 * to `done`. The returned function cancels what is left; `done` is then never called.
 */
export function runInSlices<T>(steps: Iterator<unknown, T>, done: (result: T) => void, slicer: Slicer = pageSlicer()): () => void {
  let cancel: (() => void) | null = null;
  const slice = (budgetMs: number) => {
    const end = slicer.now() + budgetMs;
    for (;;) {
      const step = steps.next();
      if (step.done) {
        cancel = null;
        done(step.value);
        return;
      }
      if (slicer.now() >= end) break;
    }
    cancel = slicer.later(slice);
  };
  cancel = slicer.later(slice);
  return () => {
    cancel?.();
    cancel = null;
  };
}
