// The design tokens views compute with (charts, heat maps, the component library's
// theme), the 21 theme colours and the colour arithmetic the runtime theme uses.
// `tokens` always holds the last applied set; style sheets read the custom properties.

export const APP_THEME_COLORS = [
  { id: 'DEFAULT', label: '默认', primary: '#3376f3' },
  { id: 'EMERALD_GREEN', label: '翠绿', primary: '#00c853' },
  { id: 'INDIGO', label: '靛蓝', primary: '#3f51b5' },
  { id: 'TEAL', label: '青绿', primary: '#009688' },
  { id: 'CAMELLIA', label: '茶花红', primary: '#e57373' },
  { id: 'APRICOT', label: '杏黄', primary: '#ff9800' },
  { id: 'GLAZE_BLUE', label: '釉蓝', primary: '#2196f3' },
  { id: 'ALBIZIA', label: '合欢', primary: '#f48fb1' },
  { id: 'BAMBOO', label: '竹绿', primary: '#81c784' },
  { id: 'STAR_BLUE', label: '星蓝', primary: '#5c6bc0' },
  { id: 'CORAL', label: '珊瑚橙', primary: '#ff7043' },
  { id: 'VIOLET', label: '紫罗兰', primary: '#9c27b0' },
  { id: 'MINT', label: '薄荷绿', primary: '#4db6ac' },
  { id: 'ROSE_GOLD', label: '玫瑰金', primary: '#e91e63' },
  { id: 'AMBER', label: '琥珀', primary: '#ffc107' },
  { id: 'OCEAN', label: '深海蓝', primary: '#0277bd' },
  { id: 'GRAPHITE', label: '石墨灰', primary: '#607d8b' },
  { id: 'SAKURA', label: '樱花粉', primary: '#ffb7c5' },
  { id: 'EMERALD', label: '翡翠绿', primary: '#00897b' },
  { id: 'SUNSET', label: '落日红', primary: '#ff5722' },
  { id: 'LAVENDER', label: '薰衣草', primary: '#7e57c2' },
] as const;

export type AppThemeColor = (typeof APP_THEME_COLORS)[number];
export type AppThemeColorId = AppThemeColor['id'];
export type ColorScheme = 'light' | 'dark';

export function normalizeAppThemeColorId(id: unknown): AppThemeColorId {
  const found = APP_THEME_COLORS.find((c) => c.id === id);
  return found ? found.id : 'DEFAULT';
}

export function getAppThemeColor(id: unknown): AppThemeColor {
  return APP_THEME_COLORS.find((c) => c.id === id) ?? APP_THEME_COLORS[0];
}

export const baseTokens = {
  colorPrimary: '#3376f3',
  colorPrimaryDark: '#2b64cf',
  colorPrimaryDarker: '#2253ab',
  colorPrimaryLight: '#5c91f5',
  colorPrimarySoft: '#edf3fe',
  colorPrimaryTint: '#dbe6fd',

  colorBackground: '#eef0f3',
  colorSurface: '#ffffff',
  colorSurfaceSubtle: '#f6f7f9',
  colorSurfaceHover: '#f2f4f7',
  colorSurfaceRaised: '#ffffff',
  colorTextDefault: '#2a2e35',
  colorTextPrimary: '#15171c',
  colorTextSecondary: '#5d6470',
  colorTextTertiary: '#8a909b',
  colorTextDisabled: '#b0b5be',
  colorTextInverse: '#ffffff',
  colorBorder: '#e2e5ea',
  colorBorderSubtle: '#eceef2',
  colorBorderInput: '#d6dae1',
  colorBorderFocus: '#3376f3',
  colorOutlineVariant: '#1018280f',

  colorSuccess: '#2f9e6a',
  colorWarning: '#d98b1f',
  colorError: '#e5484d',
  colorInfo: '#3e7bd6',

  calendarOverdueBackground: '#fde8e6',
  calendarOverdueBorder: '#e8877c',
  calendarOverdueText: '#bc564c',
  calendarPeriodRadius: 3,
  calendarCompletedBackground: '#b8e6d0',
  calendarCompletedBorder: '#6bc8a3',
  calendarCompletedText: '#5ba88a',

  fontSize2xs: 9,
  fontSizeXs: 11,
  fontSizeSm: 12,
  fontSizeCompact: 13,
  fontSizeBase: 14,
  fontSizeMd: 15,
  fontSizeLg: 16,
  fontSizeXl: 18,
  fontSize2xl: 20,

  borderRadius: 8,
  borderRadiusSm: 6,
  borderRadiusLg: 12,
  controlHeight: 32,
  controlHeightSm: 28,
  controlHeightLg: 36,

  flipDigitFontFamily: '"Kavro Impact Digits", "Impact", sans-serif',
  fontFamily:
    '-apple-system, BlinkMacSystemFont, "SF Pro Text", "Segoe UI Variable Text", "Segoe UI", "PingFang SC", "Hiragino Sans GB", "Microsoft YaHei UI", "Microsoft YaHei", "Noto Sans CJK SC", "Noto Sans SC", Arial, sans-serif',
  easeFlip: 'cubic-bezier(0.4, 0, 0.2, 1)',

  shadowSm: '0 1px 2px rgba(16, 24, 40, 0.05), 0 1px 3px rgba(16, 24, 40, 0.04)',
  shadowMd: '0 1px 2px rgba(16, 24, 40, 0.04), 0 4px 14px rgba(16, 24, 40, 0.06)',
  shadowLg: '0 4px 10px rgba(16, 24, 40, 0.04), 0 14px 36px rgba(16, 24, 40, 0.11)',
  shadowXl: '0 8px 18px rgba(16, 24, 40, 0.06), 0 28px 72px rgba(16, 24, 40, 0.2)',
};

export type DesignTokens = typeof baseTokens;

export const darkNeutrals: Partial<DesignTokens> = {
  colorSurface: '#1f2125',
  colorSurfaceSubtle: '#191a1e',
  colorSurfaceHover: '#272a2f',
  colorSurfaceRaised: '#2a2d32',
  colorTextDefault: '#dfe2e7',
  colorTextPrimary: '#f4f5f7',
  colorTextSecondary: '#a3a9b3',
  colorTextTertiary: '#7d838d',
  colorTextDisabled: '#5c6169',
  colorTextInverse: '#ffffff',
  colorBorder: '#34373d',
  colorBorderSubtle: '#2b2e33',
  colorBorderInput: '#41454c',
  colorOutlineVariant: '#ffffff14',
  shadowSm: '0 1px 2px rgba(0, 0, 0, 0.4)',
  shadowMd: '0 1px 2px rgba(0, 0, 0, 0.3), 0 6px 18px rgba(0, 0, 0, 0.35)',
  shadowLg: '0 6px 14px rgba(0, 0, 0, 0.35), 0 18px 44px rgba(0, 0, 0, 0.45)',
  shadowXl: '0 10px 24px rgba(0, 0, 0, 0.4), 0 30px 80px rgba(0, 0, 0, 0.55)',
};

/** The current token set; replaced in place so every importer sees the last theme. */
export const tokens: DesignTokens = { ...baseTokens };

/** Reads the first six hexadecimal digits after "#" as [r, g, b]. */
export function hexToRgb(hex: string): [number, number, number] {
  const digits = hex.replace(/^#/, '').slice(0, 6);
  const value = Number.parseInt(digits, 16);
  return [(value >> 16) & 255, (value >> 8) & 255, value & 255];
}

function hexByte(n: number): string {
  return Math.min(255, Math.max(0, n)).toString(16).padStart(2, '0');
}

/** Each channel a × w + b × (1 − w), rounded to a whole number. */
export function mix(a: string, b: string, weight: number): string {
  const ca = hexToRgb(a);
  const cb = hexToRgb(b);
  return '#' + ca.map((channel, i) => hexByte(Math.round(channel * weight + cb[i] * (1 - weight)))).join('');
}

export function colorWithAlpha(hex: string, alpha: number): string {
  const [r, g, b] = hexToRgb(hex);
  return `rgba(${r}, ${g}, ${b}, ${alpha})`;
}
