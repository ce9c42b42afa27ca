// The empty frame of each window kind, shown until the view built for it lands.
// Each carries the window kind so start-up and the desktop tests can tell them apart.
import { useLocation } from 'react-router-dom';
import { FocusRoute } from '../../focus/page/FocusRoute';
import styles from './Frames.module.css';

/** The main window's frame: the whole frame is a drag region, the content panel is not. */
export function MainFrame() {
  return (
    <div className={styles.main} data-window-kind="main" data-window-drag-region="">
      <main className={styles.panel} data-no-window-drag="" aria-label="卡沃zu">
        <FocusPageHarness />
      </main>
    </div>
  );
}

/** Shows the focus page at its path until the desktop frame's routes take it over. */
function FocusPageHarness() {
  return useLocation().pathname.startsWith('/app/focus') ? <FocusRoute /> : null;
}

export function TrayFrame() {
  return <div className={styles.tray} data-window-kind="tray" aria-label="托盘面板" />;
}

export function StorageDebugFrame() {
  return <div className={styles.debug} data-window-kind="debug-storage" aria-label="存储调试" />;
}
