// The per-device UI preferences record in local storage, shared by all windows.
// Readers get {} for a missing or unreadable record; writers lay their fields over it.
export const UI_PREFS_KEY = 'ziruvivuvu_ui_prefs';

export type UiPrefsRecord = Record<string, unknown>;

export function pageStorage(): Storage | null {
  try {
    return typeof window === 'undefined' ? null : window.localStorage;
  } catch {
    return null;
  }
}

export function loadUiPrefs(): UiPrefsRecord {
  try {
    const text = pageStorage()?.getItem(UI_PREFS_KEY);
    const parsed: unknown = text ? JSON.parse(text) : {};
    return parsed && typeof parsed === 'object' && !Array.isArray(parsed) ? (parsed as UiPrefsRecord) : {};
  } catch {
    return {};
  }
}

export function saveUiPrefs(partial: UiPrefsRecord): void {
  try {
    pageStorage()?.setItem(UI_PREFS_KEY, JSON.stringify({ ...loadUiPrefs(), ...partial }));
  } catch {
    // A full or refused storage keeps the previous preferences; the page goes on.
  }
}
