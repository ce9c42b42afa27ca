// The dialogs the signed-in frame owns (settings, display modes), opened from deep inside it.
import { createContext, useContext } from 'react';

export interface FrameDialogs {
  openSettings(): void;
  openDisplayModeDialog(targetMode: 'work' | 'life' | null): void;
}

const inert: FrameDialogs = { openSettings: () => undefined, openDisplayModeDialog: () => undefined };

export const FrameDialogsContext = createContext<FrameDialogs>(inert);

export const useFrameDialogs = () => useContext(FrameDialogsContext);
