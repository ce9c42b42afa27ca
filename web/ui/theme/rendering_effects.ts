// Decides whether blur and fixed pictures are affordable: a forced choice in local storage, else
// the frame times of the first animation the page plays. Whether WebGL or a software renderer is
// there says little (WebKitGTK names every renderer "Apple GPU", and a loaded machine with a GPU
// can be as slow); what the user sees is whether frames keep up. The decision holds for the
// session (session storage), so a page loaded again does not measure again.
import { pageStorage } from '../ui_prefs';

export const REDUCED_EFFECTS_KEY = 'ziruvivuvu_reduced_effects';
/** Session storage: "1" reduced effects were decided in this session, "0" full effects. */
export const REDUCED_EFFECTS_SESSION_KEY = 'kavro_reduced_effects_session';
/** Frames measured at the start of the first animation. */
export const EFFECTS_PROBE_FRAMES = 6;
/** The longest median frame time (ms) at which effects stay: 20 frames a second. */
export const EFFECTS_FRAME_BUDGET_MS = 50;

export function readOverride(): boolean | null {
  try {
    const value = pageStorage()?.getItem(REDUCED_EFFECTS_KEY);
    if (value === '1') return true;
    if (value === '0') return false;
    return null;
  } catch {
    return null;
  }
}

function sessionStore(win: Window): Storage | null {
  try {
    return win.sessionStorage ?? null;
  } catch {
    return null;
  }
}

/** This session's decision, if one was made. */
export function readSessionDecision(win: Window = window): boolean | null {
  try {
    const value = sessionStore(win)?.getItem(REDUCED_EFFECTS_SESSION_KEY);
    return value === '1' ? true : value === '0' ? false : null;
  } catch {
    return null;
  }
}

/** Whether frames at these times (ms, in order) are too slow for the effects: their median gap. */
export function framesTooSlow(times: readonly number[]): boolean {
  const gaps = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
  if (gaps.length === 0) return false;
  const mid = gaps.length >> 1;
  const median = gaps.length % 2 ? gaps[mid] : (gaps[mid - 1] + gaps[mid]) / 2;
  return median > EFFECTS_FRAME_BUDGET_MS;
}

const mark = (win: Window) => win.document.documentElement.setAttribute('data-reduced-effects', '1');

type FrameSource = (cb: (time: number) => void) => number;

/**
 * Sets `data-reduced-effects` on the html element when reduced effects apply (never removes it):
 * at once for the override or this session's decision, else once the first animation's first
 * frames are measured. Returns a call that stops waiting.
 */
export function applyRenderingEffects(win: Window = window, requestFrame: FrameSource = (cb) => win.requestAnimationFrame(cb)): () => void {
  const known = readOverride() ?? readSessionDecision(win);
  if (known !== null) {
    if (known) mark(win);
    return () => undefined;
  }
  const doc = win.document;
  let stopped = false;
  let probing = false;
  const events = ['animationstart', 'transitionstart'] as const;
  const stop = () => {
    stopped = true;
    for (const e of events) doc.removeEventListener(e, onAnimation, true);
  };
  function onAnimation() {
    if (probing || stopped || doc.visibilityState === 'hidden') return;
    probing = true;
    const times: number[] = [];
    const frame = (time: number) => {
      if (stopped) return;
      // A hidden page draws no frames: what was measured says nothing; wait for another animation.
      if (doc.visibilityState === 'hidden') {
        probing = false;
        return;
      }
      times.push(time);
      if (times.length <= EFFECTS_PROBE_FRAMES) {
        requestFrame(frame);
        return;
      }
      const reduced = framesTooSlow(times);
      stop();
      try {
        sessionStore(win)?.setItem(REDUCED_EFFECTS_SESSION_KEY, reduced ? '1' : '0');
      } catch {
        // Without session storage the decision lasts for this page.
      }
      if (reduced) mark(win);
    };
    requestFrame(frame);
  }
  for (const e of events) doc.addEventListener(e, onAnimation, true);
  return stop;
}
