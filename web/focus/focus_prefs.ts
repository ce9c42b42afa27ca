// The focus screens' per-device preferences in `UiPrefs`: the face, the room's choices and the
// floating window's dock look. Unreadable values fall back to the defaults.
import { loadUiPrefs, saveUiPrefs, type UiPrefs } from '../core/ui_prefs';
import type { DockLayout } from './float_dock';
import { readTimerStyle, type FocusTimerStyle } from './focus_faces';
import type { FocusActivity, RestActivity, RoomGender } from './room_walk';

export interface FocusFloatDockPrefs {
  layout: DockLayout;
  showSeconds: boolean;
}

export function readFocusFloatDockPrefs(prefs: UiPrefs = loadUiPrefs()): FocusFloatDockPrefs {
  return { layout: prefs.focusFloatDockLayout === 'horizontal' ? 'horizontal' : 'vertical', showSeconds: prefs.focusFloatDockSeconds !== false };
}

export function saveFocusFloatDockPrefs(value: FocusFloatDockPrefs, storage?: Storage | null): void {
  saveUiPrefs({ focusFloatDockLayout: value.layout, focusFloatDockSeconds: value.showSeconds }, storage);
}

export interface FocusRoomPrefs {
  style: FocusTimerStyle;
  focusActivity: FocusActivity;
  restActivity: RestActivity;
  isDay: boolean;
  gender: RoomGender;
}

export function readFocusRoomPrefs(prefs: UiPrefs = loadUiPrefs()): FocusRoomPrefs {
  return {
    style: readTimerStyle(prefs.focusTimerStyle),
    focusActivity: prefs.focusRoomFocusActivity === 'sofa' ? 'sofa' : 'desk',
    restActivity: prefs.focusRoomRestActivity === 'window' ? 'window' : 'plant',
    isDay: prefs.focusRoomIsDay === true,
    gender: prefs.focusRoomGender === 'female' ? 'female' : 'male',
  };
}
