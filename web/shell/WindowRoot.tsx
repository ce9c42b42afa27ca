// The root view of each window kind. Each kind's view is a chunk of its own, so the tray
// panel and the floating window do not load the main window's pages, nor it theirs.
import { Suspense } from 'react';
import type { WindowKind } from '../core/window_kind';
import { PasswordLockSeam } from './frames/seams';
import { lazyNamed } from './lazy_named';

const App = lazyNamed(() => import('./MainApp'), 'App');
const TrayApp = lazyNamed(() => import('../tray'), 'TrayApp');
const FocusFloatApp = lazyNamed(() => import('../focus/page/FocusFloatApp'), 'FocusFloatApp');
const StorageDebugFrame = lazyNamed(() => import('./frames/EmptyFrames'), 'StorageDebugFrame');

function KindRoot({ kind }: { kind: WindowKind }) {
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
      return (
        <div data-window-kind="focus-float" style={{ display: 'contents' }}>
          <FocusFloatApp />
        </div>
      );
    default:
      return <App />;
  }
}

export function WindowRoot({ kind }: { kind: WindowKind }) {
  return (
    <Suspense fallback={null}>
      <KindRoot kind={kind} />
    </Suspense>
  );
}
