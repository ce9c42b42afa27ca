// The root view of each window kind. The main window's `App` is the one place where
// the application-wide providers wrap the routes, from the outside in.
import { BrowserRouter } from 'react-router-dom';
import type { WindowKind } from '../core/window_kind';
import { FocusTimerProvider } from '../focus';
import { TrayApp } from '../tray';
import { FocusFloatFrame, MainFrame, StorageDebugFrame } from './frames/EmptyFrames';
import {
  AppProvidersSeam,
  DesktopUpdatePromptSeam,
  FocusGroupSyncSeam,
  InterfaceGuideSeam,
  PasswordLockSeam,
} from './frames/seams';
import { GlobalFeedback } from './widgets/GlobalFeedback';
import { BoundTrayBridge } from './tray/state_binding_seams';

export function App() {
  return (
    <AppProvidersSeam>
      <PasswordLockSeam>
        {/* AppStateProvider wraps both groups below. */}
        <FocusTimerProvider>
          <BrowserRouter>
            <InterfaceGuideSeam>
              <MainFrame />
              <BoundTrayBridge />
              <FocusGroupSyncSeam />
            </InterfaceGuideSeam>
          </BrowserRouter>
        </FocusTimerProvider>
        <DesktopUpdatePromptSeam />
        <GlobalFeedback />
      </PasswordLockSeam>
    </AppProvidersSeam>
  );
}

export function WindowRoot({ kind }: { kind: WindowKind }) {
  switch (kind) {
    case 'debug-storage':
      return <StorageDebugFrame />;
    case 'tray':
      return (
        <PasswordLockSeam auxiliary>
          <TrayApp />
        </PasswordLockSeam>
      );
    case 'focus-float':
      return <FocusFloatFrame />;
    default:
      return <App />;
  }
}
