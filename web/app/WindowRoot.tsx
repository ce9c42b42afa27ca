// The root view of each window kind. Each kind's view is a chunk of its own, so the tray
// panel and the floating window do not load the main window's pages, nor it theirs. The
// view is rendered once its chunk is in rather than through a suspended first render:
// React holds back the content that replaces a shown fallback for 300 ms, which was
// most of every window's time to its first frame.
import { type ComponentType, type ReactNode, useEffect, useState } from 'react';
import type { WindowKind } from '../core/window_kind';
import { type Loader, loader, PasswordLockProvider, SharedLockCover, useLoaded } from '../ui';

const viewLoaders: Record<WindowKind, Loader<ComponentType>> = {
  main: loader(() => import('./MainApp').then((module) => module.App)),
  tray: loader(() => import('../tray/TrayApp').then((module) => module.TrayApp)),
  'focus-float': loader(() => import('../float/FocusFloatApp').then((module) => module.FocusFloatApp)),
  'debug-storage': loader(() => import('./storage_debug/StorageDebugPage').then((module) => module.StorageDebugWindow)),
};

/** The window kind's view, once its chunk has loaded. */
export function loadWindowView(kind: WindowKind): Promise<ComponentType> {
  return viewLoaders[kind]();
}

function KindRoot({ kind, View }: { kind: WindowKind; View: ComponentType }) {
  switch (kind) {
    case 'tray':
      return (
        <PasswordLockProvider auxiliary>
          <View />
        </PasswordLockProvider>
      );
    case 'focus-float':
      return (
        <div data-window-kind="focus-float" style={{ display: 'contents' }}>
          <View />
        </div>
      );
    case 'debug-storage':
      // The viewer shows stored user data: covered while the lock holds.
      return (
        <SharedLockCover>
          <View />
        </SharedLockCover>
      );
    default:
      return <View />;
  }
}

/**
 * `shell`: a frame already in the page, hydrated as it is by the first render (even when the
 * view's chunk is in by then) and shown until the view replaces it.
 */
export function WindowRoot({ kind, shell }: { kind: WindowKind; shell?: ReactNode }) {
  const View = useLoaded(viewLoaders[kind]);
  const [hydrated, setHydrated] = useState(shell === undefined);
  useEffect(() => {
    if (!hydrated) setHydrated(true);
  }, [hydrated]);
  return View && hydrated ? <KindRoot kind={kind} View={View} /> : (shell ?? null);
}
