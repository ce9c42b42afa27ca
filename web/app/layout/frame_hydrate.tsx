// The start-up's side of the frame drawn at build time: hydrates it for the same stored look the
// page's inline script read, inside the window's root, which replaces it once the view is in.
import type { ReactNode } from 'react';
import { createRoot, hydrateRoot, type Root } from 'react-dom/client';
import { isDesktopRuntime, pageStorage } from '../../ui';
import { frameLookOf } from './frame_look';
import { FrameShell } from './FrameShell';

export function hydrateFrameShell(element: HTMLElement, win: Window, rootView: (shell?: ReactNode) => ReactNode): Root {
  const look = frameLookOf(pageStorage(), win.location, isDesktopRuntime(win));
  if (look) return hydrateRoot(element, rootView(<FrameShell look={look} />));
  // The sign-in went away between the inline script and now: start as without a drawn frame.
  element.replaceChildren();
  const root = createRoot(element);
  root.render(rootView());
  return root;
}
