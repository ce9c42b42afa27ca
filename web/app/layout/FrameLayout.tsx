// The signed-in frame as drawn: the main window's root box, the top bar, the rail and the page
// panel around the given parts. Both the store's frame and the one drawn before the store
// exists are this layout.
import type { ReactNode } from 'react';
import styles from './DesktopLayout.module.css';
import bar from './TopBar.module.css';
import frame from '../routes/ProtectedShell.module.css';

/** The main window's view box; `inert` while the frame is only drawn, not yet live. */
export function MainViewBox({ children, inert }: { children?: ReactNode; inert?: boolean }) {
  return (
    <div className="app-root" data-window-kind="main" style={{ height: '100%' }} inert={inert}>
      {children}
    </div>
  );
}

export interface FrameBoxProps {
  settingsOpen?: boolean;
  displayDialogOpen?: boolean;
  children?: ReactNode;
}

export function FrameBox({ settingsOpen = false, displayDialogOpen = false, children }: FrameBoxProps) {
  return (
    <div className={frame.frame} data-settings-open={settingsOpen} data-display-dialog-open={displayDialogOpen}>
      {children}
    </div>
  );
}

export interface FrameLayoutProps {
  active: string;
  /** Inside the desktop host, whose window has its own buttons: the bar's dots are hidden. */
  desktop: boolean;
  search: ReactNode;
  actions: ReactNode;
  rail: ReactNode;
  /** Only drawn, before the app's code runs: it is not marked as the live frame that takes input. */
  drawn?: boolean;
  children?: ReactNode;
}

export function FrameLayout({ active, desktop, search, actions, rail, drawn = false, children }: FrameLayoutProps) {
  return (
    <div
      className={styles.shell}
      data-app-shell={drawn ? undefined : ''}
      data-drawn-frame={drawn ? '' : undefined}
      data-window-drag-region=""
      data-active-page={active}
    >
      <header className={bar.topBar} data-shell-chrome="" data-window-drag-region="">
        <div className={bar.dots} aria-hidden="true" data-hidden={desktop}>
          <span style={{ background: '#ff5f57' }} />
          <span style={{ background: '#febc2e' }} />
          <span style={{ background: '#28c840' }} />
        </div>
        {search}
        <div className={bar.actions} data-top-bar-actions="">
          {actions}
        </div>
      </header>
      {rail}
      <main className={styles.panel} data-no-window-drag="">
        {children}
      </main>
    </div>
  );
}

/** The page's box inside the panel, empty until the page is drawn. */
export function FramePage({ active, children }: { active: string; children?: ReactNode }) {
  return (
    <div className={frame.page} data-page={active}>
      {children}
    </div>
  );
}
