// The style sheets of the frame drawn at build time belong in the page's first style sheet: that
// frame is on screen before any chunk has loaded. The entry uses them (below), so the bundler
// puts them there; the build checks that every class of the drawn frame is defined in it.
import desktop from './DesktopLayout.module.css';
import bar from './TopBar.module.css';
import rail from './SidebarNav.module.css';
import frame from '../routes/ProtectedShell.module.css';
import search from '../search/GlobalSearch.module.css';
import messages from '../messages/MessageCenter.module.css';

const FRAME_SHEETS = [desktop, bar, rail, frame, search, messages];

export const FRAME_SHELL_ATTRIBUTE = 'data-frame-shell';

/** Whether the page's inline script drew the frame into the app's element. */
export function frameDrawn(element: HTMLElement): boolean {
  return FRAME_SHEETS.every((sheet) => sheet !== undefined) && element.hasAttribute(FRAME_SHELL_ATTRIBUTE);
}
