// The window-wide listeners of a pointer drag inside a list: move, release, cancel and keys.
// Returns the function that removes them all.
export interface DragListeners {
  move(e: PointerEvent): void;
  up(e: PointerEvent): void;
  cancel(e: PointerEvent): void;
  key(e: KeyboardEvent): void;
}

export function listenToDrag({ move, up, cancel, key }: DragListeners): () => void {
  window.addEventListener('pointermove', move);
  window.addEventListener('pointerup', up);
  window.addEventListener('pointercancel', cancel);
  window.addEventListener('keydown', key);
  return () => {
    window.removeEventListener('pointermove', move);
    window.removeEventListener('pointerup', up);
    window.removeEventListener('pointercancel', cancel);
    window.removeEventListener('keydown', key);
  };
}
