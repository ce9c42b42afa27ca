// Everything that opens over the page (drawers, sheets, popups, menus, pickers) is a layer on one
// stack: a layer is drawn above the layer or dialog it was opened from, and Escape goes to the
// top layer only. The component library's own dialogs and drop-downs keep their own Escape.
import {
  createContext, useContext, useEffect, useLayoutEffect, useRef, useState, type ReactNode, type RefObject,
} from 'react';

/** The lowest layer: drawers over the page. The library's dialogs (1000) open above it. */
export const LAYER_BASE = 900;
export const LAYER_STEP = 10;

interface LayerEntry {
  token: symbol;
  z: number;
  escape: () => void;
}

const stack: LayerEntry[] = [];

/** The library's own open pop-ups: a key pressed inside one is theirs. */
const LIBRARY_POPUPS = '.ant-modal-wrap, .ant-select-dropdown, .ant-picker-dropdown, .ant-dropdown, .ant-select-open, .ant-popover';

/** The z-index of the layer a value was rendered in, for the layers it opens. */
export const LayerZContext = createContext<number | null>(null);

export function LayerZ({ z, children }: { z: number; children?: ReactNode }) {
  return <LayerZContext.Provider value={z}>{children}</LayerZContext.Provider>;
}

export function openLayerCount(): number {
  return stack.length;
}

export function topLayerZ(): number | null {
  return stack.length ? stack[stack.length - 1].z : null;
}

function zOf(element: Element | null): number | null {
  if (!element) return null;
  const host = element.closest<HTMLElement>('[data-layer-z], .ant-modal-wrap');
  if (!host) return null;
  const declared = Number.parseInt(host.dataset.layerZ ?? getComputedStyle(host).zIndex, 10);
  return Number.isFinite(declared) ? declared : null;
}

/** The z-index a new layer takes: above the top layer, the layer it was rendered in and the dialog holding its anchor. */
export function nextLayerZ(parentZ: number | null, anchor: Element | null): number {
  const below = Math.max(LAYER_BASE - LAYER_STEP, topLayerZ() ?? -Infinity, parentZ ?? -Infinity, zOf(anchor) ?? -Infinity);
  return below + LAYER_STEP;
}

/** Whether a press or key at this element belongs to a layer above the given z-index. */
export function isInUpperLayer(target: EventTarget | null, z: number): boolean {
  if (!(target instanceof Element)) return false;
  if (target.closest(LIBRARY_POPUPS)) return true;
  const owner = zOf(target);
  return owner !== null && owner > z;
}

/** The lock screen and a running interface guide take the keys before any layer. */
export const KEYS_HELD_SELECTOR = 'body[data-password-locked="true"], body[data-interface-guide-active]';

function onKeyDown(event: KeyboardEvent) {
  if (event.key !== 'Escape' || stack.length === 0) return;
  if (document.querySelector(KEYS_HELD_SELECTOR)) return;
  const target = event.target instanceof Element ? event.target : null;
  if (target?.closest(LIBRARY_POPUPS)) return;
  event.preventDefault();
  event.stopImmediatePropagation();
  stack[stack.length - 1].escape();
}

let listening = false;
function listen() {
  if (listening || typeof window === 'undefined') return;
  listening = true;
  window.addEventListener('keydown', onKeyDown, true);
}

export interface LayerOptions {
  /** What Escape does while this layer is on top; nothing when absent. */
  onEscape?: () => void;
  /** An element rendered where the layer was opened (for a layer opened inside a library dialog). */
  anchor?: RefObject<Element | null>;
}

/**
 * Puts an open layer on the stack. Returns its z-index (stable while open) and whether it is on top.
 */
export function useLayer(open: boolean, { onEscape, anchor }: LayerOptions = {}): { zIndex: number; isTop: () => boolean } {
  const parentZ = useContext(LayerZContext);
  const escape = useRef(onEscape);
  escape.current = onEscape;
  const token = useRef(Symbol('layer')).current;
  const [zIndex, setZIndex] = useState(() => (open ? nextLayerZ(parentZ, null) : LAYER_BASE));

  useLayoutEffect(() => {
    if (!open) return;
    listen();
    const z = nextLayerZ(parentZ, anchor?.current ?? null);
    setZIndex(z);
    stack.push({ token, z, escape: () => escape.current?.() });
    return () => {
      const at = stack.findIndex((entry) => entry.token === token);
      if (at >= 0) stack.splice(at, 1);
    };
    // The z-index is fixed when the layer opens: a new parent z or anchor must not restack it.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [open, token]);

  return { zIndex, isTop: () => stack.length > 0 && stack[stack.length - 1].token === token };
}

/**
 * A pop-up anchored in the page: it closes on Escape while it is the top layer and on a press
 * outside `area` that does not land in a layer above it.
 */
export function useDismiss(open: boolean, area: RefObject<HTMLElement | null>, close: () => void): { zIndex: number } {
  const closeRef = useRef(close);
  closeRef.current = close;
  const { zIndex } = useLayer(open, { onEscape: () => closeRef.current() });
  useEffect(() => {
    if (!open) return;
    const onPress = (event: MouseEvent) => {
      const target = event.target;
      if (!(target instanceof Node) || !area.current || area.current.contains(target)) return;
      if (isInUpperLayer(target, zIndex)) return;
      closeRef.current();
    };
    document.addEventListener('mousedown', onPress);
    return () => document.removeEventListener('mousedown', onPress);
  }, [open, area, zIndex]);
  return { zIndex };
}
