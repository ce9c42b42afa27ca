// Which layer owns Escape: a modal dialog (of the component library or our popups) opened
// above a drawer or pane takes the key, and the layer below leaves it alone.

/** Whether a modal dialog outside `base` is open, so Escape belongs to it. */
export function modalLayerAbove(base: Element | null): boolean {
  return Array.from(document.querySelectorAll('[aria-modal="true"]')).some((dialog) => dialog !== base && !base?.contains(dialog));
}
