// The font size level, applied as the zoom factor of the current webview inside the desktop
// host (a plain browser keeps its own zoom). Failures of the shell are ignored.
import { type Bridge, pageBridge } from './bridge';

export const FONT_LEVEL_KEY = 'ziruvivuvu.font-size-level';

export type FontLevel = 'SMALL' | 'STANDARD' | 'MEDIUM' | 'LARGE';

export const FONT_LEVELS: readonly { level: FontLevel; label: string; zoom: number }[] = [
  { level: 'SMALL', label: '小', zoom: 0.9 },
  { level: 'STANDARD', label: '标准', zoom: 1 },
  { level: 'MEDIUM', label: '中', zoom: 1.15 },
  { level: 'LARGE', label: '大', zoom: 1.3 },
];

export function fontLevel(bridge: Bridge = pageBridge()): string {
  try {
    return bridge.storage?.getItem(FONT_LEVEL_KEY) || 'STANDARD';
  } catch {
    return 'STANDARD';
  }
}

export function fontZoom(level: string): number {
  return FONT_LEVELS.find((entry) => entry.level === level)?.zoom ?? 1;
}

export async function applyFontLevel(level?: string, bridge: Bridge = pageBridge()): Promise<void> {
  if (!bridge.desktop) return;
  try {
    await bridge.invoke('plugin:webview|set_webview_zoom', { value: fontZoom(level ?? fontLevel(bridge)) });
  } catch {
    // A refused zoom leaves the page at its current size.
  }
}

export async function setFontLevel(level: FontLevel, bridge: Bridge = pageBridge()): Promise<void> {
  try {
    bridge.storage?.setItem(FONT_LEVEL_KEY, level);
  } catch {
    // Applied for this session even when it cannot be kept.
  }
  await applyFontLevel(level, bridge);
}
