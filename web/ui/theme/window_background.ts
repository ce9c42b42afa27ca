// The window background (plain colour, three landscape pictures or the user's own
// picture under a dim), the theme colour and the colour scheme: read from the UI
// preferences, applied to the body, and changed through the three setters.
import { loadUiPrefs, saveUiPrefs, UI_PREFS_KEY, type UiPrefsRecord as UiPrefs } from '../ui_prefs';
import { applyRuntimeTokenTheme } from './runtime_theme';
import { colorWithAlpha, normalizeAppThemeColorId, tokens, type AppThemeColorId, type ColorScheme } from './tokens';

export const WINDOW_BACKGROUND_CHANGE_EVENT = 'ziruvivuvu:window-background-change';
export const DEFAULT_DIM = 0.32;

export const WINDOW_BACKGROUND_OPTIONS = [
  { id: 'gradient', label: '纯色背景', description: '当前主题纯色', preview: 'gradient', image: null },
  { id: 'seacoast', label: '海岸暮光', description: '暖色海岸风景', preview: 'image', image: '/backgrounds/seacoast.webp' },
  {
    id: 'snowy-mountains',
    label: '雪岭云岚',
    description: '清透雪山云海',
    preview: 'image',
    image: '/backgrounds/snowy-mountains.webp',
  },
  {
    id: 'sunset-mountains',
    label: '霞光山野',
    description: '暖霞森林山景',
    preview: 'image',
    image: '/backgrounds/sunset-mountains.webp',
  },
  { id: 'custom', label: '自定义图片', description: '使用本地图片', preview: 'image', image: null },
] as const;

export type WindowBackgroundType = (typeof WINDOW_BACKGROUND_OPTIONS)[number]['id'];

export interface WindowBackground {
  type: WindowBackgroundType;
  custom: string | null;
  dim: number;
}

// Only our own JPEG encoding is accepted: the value ends up inside a CSS url(),
// so anything else stored under the key could carry CSS of its own.
const CUSTOM_PICTURE = /^data:image\/jpeg;base64,[A-Za-z0-9+/]+={0,2}$/;

export function isCustomBackgroundPicture(value: unknown): value is string {
  return typeof value === 'string' && CUSTOM_PICTURE.test(value);
}

export function currentWindowBackground(prefs: UiPrefs = loadUiPrefs()): WindowBackground {
  const dim = typeof prefs.windowBackgroundDim === 'number' && Number.isFinite(prefs.windowBackgroundDim)
    ? prefs.windowBackgroundDim
    : DEFAULT_DIM;
  const custom = isCustomBackgroundPicture(prefs.windowBackgroundCustom) ? prefs.windowBackgroundCustom : null;
  const known = WINDOW_BACKGROUND_OPTIONS.find((o) => o.id === prefs.windowBackground);
  let type: WindowBackgroundType = known ? known.id : 'gradient';
  if (type === 'custom' && !custom) type = 'gradient';
  return { type, custom, dim };
}

export function currentThemeColor(prefs: UiPrefs = loadUiPrefs()): AppThemeColorId {
  return normalizeAppThemeColorId(prefs.themeColor);
}

export function currentColorScheme(prefs: UiPrefs = loadUiPrefs()): ColorScheme {
  return prefs.colorScheme === 'dark' ? 'dark' : 'light';
}

// Picture backgrounds make the surfaces translucent so the picture shows through.
function translucentSurfaces(): Record<string, string> {
  const surface = tokens.colorSurface;
  const subtle = tokens.colorSurfaceSubtle;
  return {
    '--color-surface': colorWithAlpha(surface, 0.88),
    '--color-surface-subtle': colorWithAlpha(subtle, 0.72),
    '--color-surface-hover': colorWithAlpha(surface, 0.56),
    '--color-surface-raised': colorWithAlpha(surface, 0.92),
    '--glass-panel': colorWithAlpha(subtle, 0.82),
    '--glass-card': colorWithAlpha(surface, 0.76),
    '--glass-region': colorWithAlpha(surface, 0.58),
    '--glass-raised': colorWithAlpha(surface, 0.92),
    '--card-background': colorWithAlpha(surface, 0.88),
    '--card-glass-background': colorWithAlpha(surface, 0.7),
    '--report-card-background': colorWithAlpha(surface, 0.88),
    '--report-card-background-elevated': colorWithAlpha(subtle, 0.78),
  };
}

/** Applies the stored theme colour, scheme and background to the page. */
export function applyWindowBackground(prefs: UiPrefs = loadUiPrefs()): void {
  const background = currentWindowBackground(prefs);
  applyRuntimeTokenTheme(currentThemeColor(prefs), currentColorScheme(prefs));
  if (typeof document === 'undefined' || !document.body) return;
  const style = document.body.style;
  if (background.type !== 'gradient') {
    for (const [name, value] of Object.entries(translucentSurfaces())) style.setProperty(name, value);
  }
  document.body.dataset.windowBg = background.type;
  style.setProperty('--window-bg-dim', String(background.dim));
  style.setProperty('--window-bg-overlay', colorWithAlpha(tokens.colorBackground, background.dim));
  if (background.type === 'custom' && background.custom) {
    style.setProperty('--window-bg-image', `url("${background.custom}")`);
  } else {
    style.removeProperty('--window-bg-image');
  }
}

function announceChange(): void {
  if (typeof window !== 'undefined') window.dispatchEvent(new Event(WINDOW_BACKGROUND_CHANGE_EVENT));
}

export function setColorScheme(scheme: ColorScheme): void {
  saveUiPrefs({ colorScheme: scheme === 'dark' ? 'dark' : 'light' });
  applyWindowBackground();
  announceChange();
}

/** A new theme colour also goes back to the plain background. */
export function setThemeColor(id: AppThemeColorId): void {
  saveUiPrefs({ themeColor: normalizeAppThemeColorId(id), windowBackground: 'gradient' });
  applyWindowBackground();
  announceChange();
}

/** Whether the choice was stored; the page shows what is stored either way. */
export function setWindowBackground(next: { type: WindowBackgroundType; custom?: string; dim?: number }): boolean {
  const fields: Record<string, unknown> = { windowBackground: next.type };
  if (next.custom !== undefined) fields.windowBackgroundCustom = next.custom;
  if (next.dim !== undefined) fields.windowBackgroundDim = next.dim;
  const saved = saveUiPrefs(fields);
  applyWindowBackground();
  announceChange();
  return saved;
}

const lookOf = () => JSON.stringify([currentThemeColor(), currentColorScheme(), currentWindowBackground()]);

/**
 * Applies a look another window chose as soon as it is stored (every window shares the
 * preferences record, and its storage event reaches the others), so the tray panel and the
 * floating window follow a switch made in the main window at once. Returns the removal.
 */
export function followLookOfOtherWindows(win: Window = window): () => void {
  let shown = lookOf();
  const onStorage = (event: StorageEvent) => {
    if (event.key !== null && event.key !== UI_PREFS_KEY) return;
    const look = lookOf();
    if (look === shown) return;
    shown = look;
    applyWindowBackground();
    announceChange();
  };
  win.addEventListener('storage', onStorage);
  return () => win.removeEventListener('storage', onStorage);
}

/** The platform pieces picture preparation needs; tests hand in their own. */
export interface PictureTools {
  readAsDataUrl(file: Blob): Promise<string>;
  decode(url: string): Promise<{ width: number; height: number; source: CanvasImageSource }>;
  canvas(width: number, height: number): {
    getContext(kind: '2d'): Pick<CanvasRenderingContext2D, 'drawImage'> | null;
    toDataURL(type: string, quality: number): string;
  };
}

const browserPictureTools: PictureTools = {
  readAsDataUrl: (file) =>
    new Promise((resolve, reject) => {
      const reader = new FileReader();
      reader.onload = () => (typeof reader.result === 'string' ? resolve(reader.result) : reject(new Error()));
      reader.onerror = () => reject(reader.error ?? new Error());
      reader.readAsDataURL(file);
    }),
  decode: (url) =>
    new Promise((resolve, reject) => {
      const image = new Image();
      image.onload = () => resolve({ width: image.naturalWidth, height: image.naturalHeight, source: image });
      image.onerror = () => reject(new Error());
      image.src = url;
    }),
  canvas: (width, height) => {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    return canvas as unknown as ReturnType<PictureTools['canvas']>;
  },
};

/** Reads the user's picture, scales it to at most `maxWidth` and encodes it as JPEG. */
export async function fileToBackgroundDataUrl(
  file: Blob,
  maxWidth = 1920,
  quality = 0.82,
  tools: PictureTools = browserPictureTools,
): Promise<string> {
  let url: string;
  try {
    url = await tools.readAsDataUrl(file);
  } catch {
    throw new Error('读取图片失败');
  }
  let picture: Awaited<ReturnType<PictureTools['decode']>>;
  try {
    picture = await tools.decode(url);
  } catch {
    throw new Error('图片解析失败');
  }
  const scale = Math.min(1, maxWidth / picture.width);
  const width = Math.round(picture.width * scale);
  const height = Math.round(picture.height * scale);
  const canvas = tools.canvas(width, height);
  const context = canvas.getContext('2d');
  if (!context) throw new Error('图片处理失败');
  context.drawImage(picture.source, 0, 0, width, height);
  return canvas.toDataURL('image/jpeg', quality);
}
