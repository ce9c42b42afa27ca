// Work that the first frame does not need waits until that frame is on screen: in the desktop
// host every millisecond of script before it delays the window's first paint.

/**
 * Runs `fn` once the frame being drawn now is on screen (the task after the next frame). A
 * hidden page draws no frames, so there it runs in the next task. Returns a cancel function.
 */
export function afterNextPaint(fn: () => void, win: Window = window): () => void {
  let timer: number | null = null;
  let frame: number | null = null;
  if (win.document.visibilityState === 'hidden') {
    timer = win.setTimeout(fn, 0);
  } else {
    frame = win.requestAnimationFrame(() => {
      frame = null;
      timer = win.setTimeout(fn, 0);
    });
  }
  return () => {
    if (frame !== null) win.cancelAnimationFrame(frame);
    if (timer !== null) win.clearTimeout(timer);
  };
}

/** The longest a deferred write waits for the page to be idle before it waits for a paint only. */
export const IDLE_WAIT_MS = 1_000;

/**
 * Runs `fn` once the page has had nothing left to do and then drew a frame: what was already
 * under way (a change still being rendered over several tasks) is on screen before `fn` runs.
 * Without idle callbacks, or after `timeout`, only the next paint is waited for.
 */
export function afterIdlePaint(fn: () => void, win: Window = window, timeout: number = IDLE_WAIT_MS): () => void {
  let idle: number | null = null;
  let cancelPaint: () => void = () => undefined;
  const paint = () => {
    idle = null;
    cancelPaint = afterNextPaint(fn, win);
  };
  if (typeof win.requestIdleCallback === 'function') idle = win.requestIdleCallback(paint, { timeout });
  else paint();
  return () => {
    if (idle !== null) win.cancelIdleCallback(idle);
    cancelPaint();
  };
}
