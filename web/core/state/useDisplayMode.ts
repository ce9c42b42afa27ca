// `useDisplayMode`: an account's display preferences, re-read when they change in this window
// ("kavro-display-mode-change") or in another (the storage event).
import { useCallback, useEffect, useMemo, useState } from 'react';
import { pageBridge } from '../bridge';
import {
  DISPLAY_MODE_CHANGE_EVENT, type DisplayPreferences, displayPreferencesIn, readDisplayModesText, saveDisplayPreferences,
  SIGNED_OUT_ACCOUNT,
} from '../display_modes';

export interface DisplayModeHandle {
  preferences: DisplayPreferences;
  revision: string;
  savePreferences(record: DisplayPreferences): void;
}

export function useDisplayMode(account: string | null | undefined, storage: Storage | null = pageBridge().storage): DisplayModeHandle {
  const key = account || SIGNED_OUT_ACCOUNT;
  const [text, setText] = useState(() => readDisplayModesText(storage));
  useEffect(() => {
    const reread = () => setText(readDisplayModesText(storage));
    reread();
    window.addEventListener(DISPLAY_MODE_CHANGE_EVENT, reread);
    window.addEventListener('storage', reread);
    return () => {
      window.removeEventListener(DISPLAY_MODE_CHANGE_EVENT, reread);
      window.removeEventListener('storage', reread);
    };
  }, [storage]);
  // From the stored text, which is what another save changes; the revision names the same text.
  const preferences = useMemo(() => displayPreferencesIn(text, key), [key, text]);
  const savePreferences = useCallback(
    (record: DisplayPreferences) => {
      saveDisplayPreferences(key, record, storage, (name, detail) => window.dispatchEvent(new CustomEvent(name, { detail })));
    },
    [key, storage],
  );
  const revision = `${key}:${text}`;
  return useMemo(() => ({ preferences, revision, savePreferences }), [preferences, revision, savePreferences]);
}
