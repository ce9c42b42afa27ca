// Start-up of every window: logging, icons, rendering effects, colours and zoom,
// then the root view of the window kind named by the `window` URL parameter.
import { createRoot, type Root } from 'react-dom/client';
import { afterNextPaint } from '../core/after_paint';
import { APP_VERSION_NAME } from '../core/api_client';
import { installGlobalLogging } from '../core/global_logging';
import { windowKindFromSearch, type WindowKind } from '../core/window_kind';
import {
  applyWindowBackground, applyFontLevel, registerOfflineIcons, applyRenderingEffects, isDesktopRuntime, installWindowDrag,
  followLookOfOtherWindows,
} from '../ui';
import { frameDrawn } from './layout/frame_styles';
import { loadWindowView, WindowRoot } from './WindowRoot';

const windowParam = (search: string) => new URLSearchParams(search).get('window');

export const isStorageDebugWindow = (search = window.location.search) => windowParam(search) === 'debug-storage';
export const isTrayWindow = (search = window.location.search) => windowParam(search) === 'tray';
export const isFocusFloatWindow = (search = window.location.search) => windowParam(search) === 'focus-float';

/** Whether the window kind may be moved by its drag regions (main and floating focus). */
export function draggableWindow(kind: WindowKind): boolean {
  return kind === 'main' || kind === 'focus-float';
}

export interface StartedWindow {
  kind: WindowKind;
  /** Unmounts and removes the drag handler (tests). */
  stop(): void;
}

export function startWindow(win: Window = window): StartedWindow {
  const kind = windowKindFromSearch(win.location.search);
  // The view's chunk is fetched while the steps below run; the root renders it once it is in.
  void loadWindowView(kind).catch(() => undefined);
  installGlobalLogging(APP_VERSION_NAME, { win });
  registerOfflineIcons();
  // Effects are decided from the frames of the page's first animation, which the start-up's own
  // work would slow down: the watch begins once the first frame is on screen.
  let stopEffects = () => undefined as void;
  const cancelEffects = afterNextPaint(() => {
    stopEffects = applyRenderingEffects(win);
  }, win);
  applyWindowBackground();
  const stopFollowingLook = followLookOfOtherWindows(win);
  void applyFontLevel();

  const doc = win.document;
  const element = doc.getElementById('app');
  if (!element) throw new Error('App root not found');

  let removeDrag = () => undefined as void;
  if (isDesktopRuntime(win)) {
    doc.documentElement.classList.add('desktop-runtime');
    if (draggableWindow(kind)) removeDrag = installWindowDrag(win);
  }
  if (kind === 'tray') doc.body.setAttribute('data-tray-window', '1');
  if (kind === 'focus-float') doc.body.setAttribute('data-focus-float', '1');

  let root: Root | null = null;
  let stopped = false;
  const render = () => {
    if (stopped) return;
    root = createRoot(element);
    root.render(<WindowRoot kind={kind} />);
  };
  if (kind === 'main' && frameDrawn(element)) {
    // The page's inline script drew the signed-in frame for the stored look: the frame's code
    // (a chunk of its own, fetched beside the view's) hydrates it, and the view replaces it.
    import('./layout/frame_hydrate').then(
      ({ hydrateFrameShell }) => {
        if (!stopped) root = hydrateFrameShell(element, win, (shell) => <WindowRoot kind={kind} shell={shell} />);
      },
      () => {
        element.replaceChildren();
        render();
      },
    );
  } else {
    render();
  }
  return {
    kind,
    stop() {
      stopped = true;
      cancelEffects();
      stopEffects();
      stopFollowingLook();
      root?.unmount();
      removeDrag();
    },
  };
}
