// Built into the page as an inline script after the app's element, so it runs before the first
// paint: when the window opens on the signed-in frame, applies the stored theme colour, scheme
// and background and puts the frame drawn at build time into the page, in the stored rail order.
// Any other window or state is left exactly as the page is.
import { applyWindowBackground, isDesktopRuntime, loadUiPrefs, pageStorage } from '../ui';
import { frameLookOf } from './layout/frame_look';
import { stampFrameShell } from './layout/frame_stamp';

const storage = pageStorage();
const look = frameLookOf(storage, window.location, isDesktopRuntime(window));
if (look) {
  // The font stack the host narrows (see the global stylesheet) applies to this frame too.
  if (look.desktop) document.documentElement.classList.add('desktop-runtime');
  applyWindowBackground(loadUiPrefs(storage));
  stampFrameShell(document, look);
}
