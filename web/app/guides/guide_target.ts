// Finding what a guide points at: an element marked with the anchor that is really on screen.

export const GUIDE_OVERLAY_CLASS = 'interface-guide-overlay';

const hasSize = (box: DOMRect) => box.width > 0 && box.height > 0;

function insideWindow(box: DOMRect, win: Window): boolean {
  return box.right > 0 && box.bottom > 0 && box.left < win.innerWidth && box.top < win.innerHeight;
}

/** Hidden by an ancestor (or itself): the hidden attribute, aria-hidden, or no layout box. */
function hiddenWithin(element: Element, win: Window): boolean {
  for (let el: Element | null = element; el; el = el.parentElement) {
    if (el.hasAttribute('hidden') || el.getAttribute('aria-hidden') === 'true') return true;
    const style = win.getComputedStyle(el);
    if (style.visibility === 'hidden' || style.display === 'none') return true;
  }
  return false;
}

/** The first element with this `data-guide` value that is on screen, visible and has a size. */
export function findGuideTarget(anchor: string, doc: Document = document): HTMLElement | null {
  const win = doc.defaultView ?? window;
  for (const element of doc.querySelectorAll<HTMLElement>('[data-guide]')) {
    if (element.getAttribute('data-guide') !== anchor) continue;
    const box = element.getBoundingClientRect();
    if (hasSize(box) && insideWindow(box, win) && !hiddenWithin(element, win)) return element;
  }
  return null;
}

/** Whether a dialog (or the lock screen) is open: the guides never run under one. */
export function dialogVisible(doc: Document = document): boolean {
  for (const element of doc.querySelectorAll('[role="dialog"], .modal-backdrop')) {
    if (element.closest(`.${GUIDE_OVERLAY_CLASS}`)) continue;
    if (hasSize(element.getBoundingClientRect())) return true;
  }
  return false;
}
