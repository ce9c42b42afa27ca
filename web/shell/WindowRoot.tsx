// The root view of each window kind. Each kind's view is a chunk of its own, so the tray
// panel and the floating window do not load the main window's pages, nor it theirs.
import { lazy, Suspense } from 'react';
import type { WindowKind } from '../core/window_kind';
import { PasswordLockSeam } from './frames/seams';

const App = lazy(() => import('./MainApp').then((m) => ({ default: m.App })));
const TrayApp = lazy(() => import('../tray').then((m) => ({ default: m.TrayApp })));
const FocusFloatApp = lazy(() => import('../focus/page/FocusFloatApp').then((m) => ({ default: m.FocusFloatApp })));
const StorageDebugFrame = lazy(() =>
  import('./frames/EmptyFrames').then((m) => ({ default: m.StorageDebugFrame })),
);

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
