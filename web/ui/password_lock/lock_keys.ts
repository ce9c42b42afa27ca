// Keys while the lock screen shows: nothing reaches the page under it. Only typing, the clipboard
// keys inside the screen and Tab (kept inside the screen) do anything.

export type LockKeyAction = 'swallow' | 'cycle-forward' | 'cycle-back' | 'contain';

type KeyLike = Pick<KeyboardEvent, 'key' | 'altKey' | 'ctrlKey' | 'metaKey' | 'shiftKey'>;

const CLIPBOARD_KEYS = new Set(['a', 'c', 'v', 'x']);

/** `contain`: the key keeps its default action but no other handler sees it. */
export function lockScreenKeyAction(event: KeyLike, insideScreen: boolean): LockKeyAction {
  if (!insideScreen || event.key === 'Escape' || event.altKey) return 'swallow';
  if ((event.metaKey || event.ctrlKey) && !CLIPBOARD_KEYS.has(event.key.toLowerCase())) return 'swallow';
  if (event.key === 'Tab') return event.shiftKey ? 'cycle-back' : 'cycle-forward';
  return 'contain';
}

const FOCUSABLE = 'input:not([disabled]), button:not([disabled]), [tabindex="0"]';

/** The next element of the cycle from `current` (the first or last one when it is outside). */
export function cycleFocus(root: Element, current: Element | null, back: boolean): HTMLElement | null {
  const all = [...root.querySelectorAll<HTMLElement>(FOCUSABLE)];
  if (all.length === 0) return null;
  const at = current ? all.indexOf(current as HTMLElement) : -1;
  if (at < 0) return back ? all[all.length - 1] : all[0];
  return all[(at + (back ? all.length - 1 : 1)) % all.length];
}

/**
 * Makes every child of `parent` but `keep` inert, children added later too; the returned
 * function restores each child's own inert flag.
 */
export function inertSiblings(parent: HTMLElement, keep: Element): () => void {
  const previous = new Map<Element, boolean>();
  const cover = (node: Node) => {
    if (!(node instanceof Element) || node === keep || previous.has(node)) return;
    previous.set(node, node.hasAttribute('inert'));
    node.setAttribute('inert', '');
  };
  for (const child of [...parent.children]) cover(child);
  const observer = new MutationObserver((records) => {
    for (const record of records) record.addedNodes.forEach(cover);
  });
  observer.observe(parent, { childList: true });
  return () => {
    observer.disconnect();
    for (const [node, was] of previous) if (!was) node.removeAttribute('inert');
  };
}
