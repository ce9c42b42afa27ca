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
