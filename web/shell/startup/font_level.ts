// The font size level, applied as the zoom factor of the window's webview.
import { pageStorage } from '../ui_prefs';
import { shellCommand } from './shell_ipc';

export const FONT_LEVEL_KEY = 'ziruvivuvu.font-size-level';

export const FONT_LEVELS = [
  { id: 'SMALL', label: '小', zoom: 0.9 },
  { id: 'STANDARD', label: '标准', zoom: 1 },
  { id: 'MEDIUM', label: '中', zoom: 1.15 },
  { id: 'LARGE', label: '大', zoom: 1.3 },
] as const;

export type FontLevel = (typeof FONT_LEVELS)[number]['id'];

export function fontLevel(): string {
  try {
    return pageStorage()?.getItem(FONT_LEVEL_KEY) || 'STANDARD';
  } catch {
    return 'STANDARD';
  }
}

export function fontLevelZoom(level: string): number {
  return FONT_LEVELS.find((l) => l.id === level)?.zoom ?? 1;
}

/** Inside the desktop host only; a refused zoom is ignored. */
export async function applyFontLevel(level: string = fontLevel()): Promise<void> {
  try {
    await shellCommand('plugin:webview|set_webview_zoom', { value: fontLevelZoom(level) });
  } catch {
    // The page stays at its current zoom.
  }
}

export async function setFontLevel(level: FontLevel): Promise<void> {
  try {
    pageStorage()?.setItem(FONT_LEVEL_KEY, level);
  } catch {
    // Not stored: still applied for this page.
  }
  await applyFontLevel(level);
}
