// Providers and layers of the main window and the tray panel that later work fills
// in. Each renders its children unchanged until then.
import type { ReactNode } from 'react';

type Children = { children?: ReactNode };

/** Component library configuration, locale and theme. */
export function AppProvidersSeam({ children }: Children) {
  return <>{children}</>;
}

/** The password lock; `auxiliary` in the tray panel. Marks its scope so the wrapping shows. */
export function PasswordLockSeam({ children, auxiliary = false }: Children & { auxiliary?: boolean }) {
  return (
    <div data-lock-scope={auxiliary ? 'auxiliary' : 'main'} style={{ display: 'contents' }}>
      {children}
    </div>
  );
}

/** The interface guides around the routes. */
export function InterfaceGuideSeam({ children }: Children) {
  return <>{children}</>;
}

/** The update prompt of the desktop host; renders nothing yet. */
export function DesktopUpdatePromptSeam() {
  return null;
}
