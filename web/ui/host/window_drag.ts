// Moves the native window when the user presses on an empty drag region of the page.
import { desktopIpc } from './shell_ipc';

export const DRAG_REGION_SELECTOR = '[data-window-drag-region]';
export const NO_DRAG_SELECTOR = [
  'a',
  'button',
  'input',
  'select',
  'textarea',
  'label',
  'summary',
  'iframe',
  "[role='button']",
  "[role='link']",
  "[role='menuitem']",
  "[role='textbox']",
  "[contenteditable='true']",
  '[data-no-window-drag]',
].join(', ');

type PressLike = Pick<MouseEvent, 'button' | 'metaKey' | 'ctrlKey' | 'altKey' | 'shiftKey' | 'target'>;

export function shouldStartWindowDrag(event: PressLike): boolean {
  if (event.button !== 0) return false;
  if (event.metaKey || event.ctrlKey || event.altKey || event.shiftKey) return false;
  const target = event.target;
  if (!(target instanceof Element)) return false;
  if (!target.closest(DRAG_REGION_SELECTOR)) return false;
  return !target.closest(NO_DRAG_SELECTOR);
}

/** Installs the capture-phase handler; returns its removal for tests. */
export function installWindowDrag(win: Window = window): () => void {
  // The window handle is asked for once; every drag reuses the pending answer.
  const current = Promise.resolve(desktopIpc(win));
  const onPress = (event: MouseEvent) => {
    if (!shouldStartWindowDrag(event)) return;
    event.preventDefault();
    void current
      .then((ipc) => ipc?.invoke('plugin:window|start_dragging', {}))
      .catch(() => undefined);
  };
  win.document.addEventListener('mousedown', onPress, true);
  return () => win.document.removeEventListener('mousedown', onPress, true);
}
