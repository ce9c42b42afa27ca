// The dialogs the signed-in frame owns (settings, display modes), opened from deep inside it.
import { createContext, useContext } from 'react';

export interface FrameDialogs {
  openSettings(): void;
  openDisplayModeDialog(targetMode: 'work' | 'life' | null): void;
  /** Says that a piece of the window is not there yet. */
  notAvailable(feature: string): void;
}

const inert: FrameDialogs = { openSettings: () => undefined, openDisplayModeDialog: () => undefined, notAvailable: () => undefined };

export const FrameDialogsContext = createContext<FrameDialogs>(inert);

export const useFrameDialogs = () => useContext(FrameDialogsContext);
