// The shell reads and writes the per-device preferences record of the data core.
import type { UiPrefs } from '../core/ui_prefs';

export { UI_PREFS_KEY, loadUiPrefs, saveUiPrefs } from '../core/ui_prefs';

export type UiPrefsRecord = UiPrefs;

export function pageStorage(): Storage | null {
  try {
    return typeof window === 'undefined' ? null : window.localStorage;
  } catch {
    return null;
  }
}
