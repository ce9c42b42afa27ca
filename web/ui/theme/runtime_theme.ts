// Derives the primary shades from the theme colour and writes the custom properties
// on the body's inline style, so they win over every style sheet and every style
// module follows at once.
import {
  baseTokens,
  colorWithAlpha,
  darkNeutrals,
  getAppThemeColor,
  mix,
  tokens,
  type ColorScheme,
  type DesignTokens,
} from './tokens';
import { isDesktopRuntime } from '../host/shell_ipc';
import { steppedShadow } from './stepped_shadow';

const WHITE = '#ffffff';
const BLACK = '#000000';
const DARK_SURFACE = '#1f2125';

const NOTE_PAPER = {
  dark: ['#38312b', '#fff5e7', '#d7c5b0', '#e4c095', '#6f5d4f', '#443a31'],
  light: ['#f9f3e8', '#514936', '#756b59', '#796348', '#e7dfd2', 'rgba(255, 252, 245, 0.85)'],
};

function tokenSet(primary: string, dark: boolean): DesignTokens {
  const background = dark ? mix(primary, '#121316', 0.05) : mix(primary, '#edeff2', 0.045);
  const set: DesignTokens = { ...baseTokens, ...(dark ? darkNeutrals : {}) };
  return {
    ...set,
    colorPrimary: primary,
    colorPrimaryDark: dark ? mix(primary, WHITE, 0.86) : mix(primary, BLACK, 0.86),
    colorPrimaryDarker: dark ? mix(primary, WHITE, 0.7) : mix(primary, BLACK, 0.72),
    colorPrimaryLight: dark ? mix(primary, WHITE, 0.72) : mix(primary, WHITE, 0.8),
    colorPrimarySoft: dark ? mix(primary, DARK_SURFACE, 0.16) : mix(primary, WHITE, 0.09),
    colorPrimaryTint: dark ? mix(primary, DARK_SURFACE, 0.28) : mix(primary, WHITE, 0.17),
    colorBackground: background,
    colorSurfaceSubtle: dark ? set.colorSurfaceSubtle : mix(primary, '#f6f7f9', 0.018),
    colorSurfaceHover: dark ? set.colorSurfaceHover : mix(primary, '#f2f4f7', 0.03),
    colorBorderFocus: primary,
    ...(dark
      ? {
          calendarOverdueBackground: mix('#e8877c', DARK_SURFACE, 0.24),
          calendarOverdueText: '#e8877c',
          calendarCompletedBackground: mix('#6bc8a3', DARK_SURFACE, 0.24),
          calendarCompletedText: '#b8e6d0',
        }
      : {}),
  };
}

const over = (color: string, percent: number) => `color-mix(in srgb, ${color} ${percent}%, transparent)`;

function customProperties(p: DesignTokens, g: string, dark: boolean, stepShadows: boolean): Record<string, string> {
  const shadowSm = stepShadows ? steppedShadow(p.shadowSm) : p.shadowSm;
  const s = p.colorBackground;
  const fill = dark ? 'rgba(255, 255, 255, ' : 'rgba(16, 24, 40, ';
  const [fillQuiet, fillHover, fillPressed] = dark ? [0.05, 0.08, 0.12] : [0.035, 0.055, 0.08];
  const note = dark ? NOTE_PAPER.dark : NOTE_PAPER.light;
  return {
    '--palette-orange-50': p.colorPrimarySoft,
    '--palette-orange-100': p.colorPrimaryTint,
    '--palette-orange-200': dark ? mix(g, s, 0.4) : mix(g, WHITE, 0.3),
    '--palette-orange-300': dark ? mix(g, s, 0.55) : mix(g, WHITE, 0.5),
    '--palette-orange-400': p.colorPrimaryLight,
    '--palette-orange-500': g,
    '--palette-orange-600': p.colorPrimaryDark,
    '--palette-orange-700': p.colorPrimaryDarker,
    '--color-primary': g,
    '--color-primary-dark': p.colorPrimaryDark,
    '--color-primary-darker': p.colorPrimaryDarker,
    '--color-primary-light': p.colorPrimaryLight,
    '--color-primary-soft': p.colorPrimarySoft,
    '--color-primary-tint': p.colorPrimaryTint,
    '--color-background': s,
    '--color-surface': p.colorSurface,
    '--color-surface-subtle': p.colorSurfaceSubtle,
    '--color-surface-hover': p.colorSurfaceHover,
    '--color-surface-raised': p.colorSurfaceRaised,
    '--color-text-default': p.colorTextDefault,
    '--color-text-primary': p.colorTextPrimary,
    '--color-text-secondary': p.colorTextSecondary,
    '--color-text-tertiary': p.colorTextTertiary,
    '--color-text-disabled': p.colorTextDisabled,
    '--color-text-inverse': p.colorTextInverse,
    '--color-border': p.colorBorder,
    '--color-border-subtle': p.colorBorderSubtle,
    '--color-border-input': p.colorBorderInput,
    '--color-border-focus': g,
    '--color-outline-variant': p.colorOutlineVariant,
    '--color-divider': p.colorOutlineVariant,
    '--color-error': p.colorError,
    '--color-success': p.colorSuccess,
    '--color-warning': p.colorWarning,
    '--color-info': p.colorInfo,
    '--calendar-overdue-background': p.calendarOverdueBackground,
    '--calendar-overdue-border': p.calendarOverdueBorder,
    '--calendar-overdue-text': p.calendarOverdueText,
    '--calendar-completed-background': p.calendarCompletedBackground,
    '--calendar-completed-border': p.calendarCompletedBorder,
    '--calendar-completed-text': p.calendarCompletedText,
    '--calendar-period-radius': `${p.calendarPeriodRadius}px`,
    '--color-overlay': dark ? 'rgba(6, 7, 9, 0.62)' : 'rgba(15, 20, 30, 0.28)',
    '--modal-background': p.colorSurfaceRaised,
    '--focus-ring': '0 0 0 3px ' + colorWithAlpha(g, dark ? 0.42 : 0.24),
    '--color-primary-alpha-8': colorWithAlpha(g, 0.08),
    '--color-primary-alpha-14': colorWithAlpha(g, 0.14),
    '--color-primary-alpha-24': colorWithAlpha(g, 0.24),
    '--note-paper': note[0],
    '--note-ink': note[1],
    '--note-secondary': note[2],
    '--note-accent': note[3],
    '--note-edge': note[4],
    '--note-surface': note[5],
    '--color-fill-quiet': `${fill}${fillQuiet})`,
    '--color-fill-hover': `${fill}${fillHover})`,
    '--color-fill-pressed': `${fill}${fillPressed})`,
    '--panel-border-color': dark ? 'rgba(255, 255, 255, 0.06)' : 'rgba(16, 24, 40, 0.07)',
    '--glass-panel': over(s, 70),
    '--glass-card': over(p.colorSurface, 70),
    '--glass-region': over(p.colorSurface, 45),
    '--glass-raised': over(p.colorSurfaceSubtle, 85),
    '--card-background': p.colorSurface,
    '--tile-background': p.colorSurfaceSubtle,
    '--card-glass-background': over(p.colorSurface, 30),
    '--card-glass-border': '1px solid ' + over(p.colorSurface, 55),
    '--report-card-background': p.colorSurface,
    '--report-card-background-elevated': p.colorSurfaceSubtle,
    '--report-card-primary': g,
    '--report-card-purple': '#7469cc',
    '--report-card-orange': g,
    '--report-card-pink': '#ce668a',
    '--report-card-text': p.colorTextPrimary,
    '--report-card-text-secondary': p.colorTextSecondary,
    '--report-card-text-tertiary': p.colorTextTertiary,
    '--report-card-border': p.colorBorderSubtle,
    '--report-card-track': over(p.colorBorder, 72),
    '--report-card-grid': over(p.colorBorder, 58),
    '--shadow-sm': shadowSm,
    '--shadow-md': p.shadowMd,
    '--shadow-lg': p.shadowLg,
    '--shadow-xl': p.shadowXl,
    '--card-shadow': shadowSm,
  };
}

/** Updates `tokens` and the body's custom properties for a theme colour and scheme. */
export function applyRuntimeTokenTheme(themeColorId: unknown, scheme: ColorScheme = 'light'): DesignTokens {
  const theme = getAppThemeColor(themeColorId);
  const dark = scheme === 'dark';
  const set = tokenSet(theme.primary, dark);
  Object.assign(tokens, set);
  if (typeof document !== 'undefined' && document.body) {
    const style = document.body.style;
    // The desktop host's engine blurs shadows on the CPU; its small shadow is drawn in rings.
    const stepShadows = typeof window !== 'undefined' && isDesktopRuntime(window);
    for (const [name, value] of Object.entries(customProperties(set, theme.primary, dark, stepShadows))) {
      style.setProperty(name, value);
    }
    document.body.dataset.themeColor = theme.id;
    document.body.dataset.colorScheme = dark ? 'dark' : 'light';
    document.documentElement.style.colorScheme = dark ? 'dark' : 'light';
  }
  return set;
}
