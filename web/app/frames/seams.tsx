// Providers and layers of the main window and the tray panel that later work fills
// in. Each renders its children unchanged until then.
import type { ReactNode } from 'react';

type Children = { children?: ReactNode };

/** The interface guides around the routes. */
export function InterfaceGuideSeam({ children }: Children) {
  return <>{children}</>;
}

// ---- the signed-in frame's neighbours ----

/** What a button of a piece still to come says when it is used. */
export const notAvailableText = (feature: string) => `${feature}尚未开放`;

export interface SettingsModalSeamProps {
  open: boolean;
  onClose(): void;
  onLogout(): void;
}

/** The settings dialog; opening it only says that it is not there yet. */
export function SettingsModalSeam(_props: SettingsModalSeamProps) {
  return null;
}

/** The display-mode dialog of the settings; as above. */
export function DisplayModeDialogSeam(_props: { targetMode: 'work' | 'life' | null; onClose(): void }) {
  return null;
}

