import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { UI_PREFS_KEY } from '../ui_prefs';
import { applyRuntimeTokenTheme } from './runtime_theme';
import { baseTokens, colorWithAlpha, hexToRgb, mix, normalizeAppThemeColorId, tokens } from './tokens';
import {
  applyWindowBackground,
  currentWindowBackground,
  DEFAULT_DIM,
  fileToBackgroundDataUrl,
  setColorScheme,
  setThemeColor,
  followLookOfOtherWindows,
  setWindowBackground,
  WINDOW_BACKGROUND_CHANGE_EVENT,
  type PictureTools,
} from './window_background';

const bodyProp = (name: string) => document.body.style.getPropertyValue(name);
const storePrefs = (prefs: object) => localStorage.setItem(UI_PREFS_KEY, JSON.stringify(prefs));
const storedPrefs = () => JSON.parse(localStorage.getItem(UI_PREFS_KEY) ?? '{}');
const JPEG = 'data:image/jpeg;base64,/9j/4AAQSkZJRg==';

beforeEach(() => {
  localStorage.clear();
  document.body.removeAttribute('style');
  document.body.removeAttribute('data-window-bg');
  Object.assign(tokens, baseTokens);
});

describe('colour arithmetic', () => {
  it.each([
    ['#009688', '#ffffff', 0.09, '#e8f6f4'],
    ['#009688', '#edeff2', 0.045, '#e2ebed'],
    ['#3376f3', '#000000', 0.86, '#2c65d1'], // 118 × .86 = 101.48,
    ['#000000', '#ffffff', 0.5, '#808080'], // 127.5 rounds up
    ['#ff0000', '#0000ff', 1, '#ff0000'],
    ['#ABCDEF', '#abcdef', 0.3, '#abcdef'], // upper case in, lower case out
  ])('mix(%s, %s, %s) = %s', (a, b, w, want) => {
    expect(mix(a, b, w)).toBe(want);
  });

  it('reads the first six digits and writes rgba with the alpha as given', () => {
    expect(hexToRgb('#1018280f')).toEqual([16, 24, 40]);
    expect(colorWithAlpha('#009688', 0.24)).toBe('rgba(0, 150, 136, 0.24)');
  });
});

describe('applyRuntimeTokenTheme', () => {
  it('writes the TEAL light shades on the body and into tokens', () => {
    applyRuntimeTokenTheme('TEAL', 'light');
    expect(bodyProp('--color-primary')).toBe('#009688');
    expect(bodyProp('--color-primary-soft')).toBe('#e8f6f4');
    expect(bodyProp('--color-background')).toBe('#e2ebed');
    expect(bodyProp('--palette-orange-200')).toBe(mix('#009688', '#ffffff', 0.3));
    expect(bodyProp('--focus-ring')).toBe('0 0 0 3px rgba(0, 150, 136, 0.24)');
    expect(bodyProp('--color-overlay')).toBe('rgba(15, 20, 30, 0.28)');
    expect(tokens.colorPrimarySoft).toBe('#e8f6f4');
    expect(tokens.colorSurface).toBe('#ffffff');
    expect(document.body.dataset.themeColor).toBe('TEAL');
  });

  it('lays the dark neutrals over the light set and marks the scheme for system controls', () => {
    applyRuntimeTokenTheme('TEAL', 'dark');
    expect(tokens.colorSurface).toBe('#1f2125');
    expect(bodyProp('--color-primary-soft')).toBe(mix('#009688', '#1f2125', 0.16));
    expect(bodyProp('--color-background')).toBe(mix('#009688', '#121316', 0.05));
    expect(bodyProp('--calendar-overdue-text')).toBe('#e8877c');
    expect(bodyProp('--focus-ring')).toBe('0 0 0 3px rgba(0, 150, 136, 0.42)');
    expect(document.body.dataset.colorScheme).toBe('dark');
    expect(document.documentElement.style.colorScheme).toBe('dark');
    // Going back to light restores the light neutrals.
    applyRuntimeTokenTheme('TEAL');
    expect(tokens.colorSurface).toBe('#ffffff');
    expect(document.documentElement.style.colorScheme).toBe('light');
  });
});

describe('stored preferences that are not what they should be', () => {
  it.each([
    [{ themeColor: 'NOT_A_COLOUR' }, 'DEFAULT', '#3376f3', 'light'],
    [{ themeColor: 42, colorScheme: 'DARK' }, 'DEFAULT', '#3376f3', 'light'],
    [{ themeColor: 'LAVENDER', colorScheme: 'dark' }, 'LAVENDER', '#7e57c2', 'dark'],
    [{ colorScheme: 'sepia' }, 'DEFAULT', '#3376f3', 'light'],
  ])('%j reads as %s in %s', (prefs, id, primary, scheme) => {
    storePrefs(prefs);
    applyWindowBackground();
    expect(document.body.dataset.themeColor).toBe(id);
    expect(bodyProp('--color-primary')).toBe(primary);
    expect(document.body.dataset.colorScheme).toBe(scheme);
  });

  it.each([
    [{ windowBackgroundDim: '0.5' }, { type: 'gradient', custom: null, dim: DEFAULT_DIM }],
    [{ windowBackgroundDim: Number.NaN }, { type: 'gradient', custom: null, dim: DEFAULT_DIM }],
    [{ windowBackground: 'seacoast', windowBackgroundDim: 0.5 }, { type: 'seacoast', custom: null, dim: 0.5 }],
    [{ windowBackground: 'moon-base' }, { type: 'gradient', custom: null, dim: DEFAULT_DIM }],
    [{ windowBackground: 'custom', windowBackgroundCustom: JPEG }, { type: 'custom', custom: JPEG, dim: DEFAULT_DIM }],
    // Anything but our JPEG data URL would land inside url(): refused.
    [{ windowBackground: 'custom', windowBackgroundCustom: 'x"); background: url("https://a.example/b' }, { type: 'gradient', custom: null, dim: DEFAULT_DIM }],
    [{ windowBackground: 'custom', windowBackgroundCustom: 'data:image/png;base64,AAAA' }, { type: 'gradient', custom: null, dim: DEFAULT_DIM }],
    [{ windowBackground: 'custom', windowBackgroundCustom: `${JPEG}")` }, { type: 'gradient', custom: null, dim: DEFAULT_DIM }],
    [{ windowBackground: 'custom' }, { type: 'gradient', custom: null, dim: DEFAULT_DIM }],
  ])('%j gives %j', (prefs, want) => {
    storePrefs(prefs);
    expect(currentWindowBackground()).toEqual(want);
  });

  it('normalises theme ids', () => {
    expect(normalizeAppThemeColorId('SAKURA')).toBe('SAKURA');
    expect(normalizeAppThemeColorId('sakura')).toBe('DEFAULT');
    expect(normalizeAppThemeColorId(undefined)).toBe('DEFAULT');
  });

  it('ignores an unparsable preferences record', () => {
    localStorage.setItem(UI_PREFS_KEY, '{not json');
    applyWindowBackground();
    expect(document.body.dataset.windowBg).toBe('gradient');
    expect(bodyProp('--color-primary')).toBe('#3376f3');
  });
});

describe('background switches', () => {
  let events: number;
  const count = () => {
    events += 1;
  };
  beforeEach(() => {
    events = 0;
    window.addEventListener(WINDOW_BACKGROUND_CHANGE_EVENT, count);
  });
  afterEach(() => window.removeEventListener(WINDOW_BACKGROUND_CHANGE_EVENT, count));

  it('makes surfaces translucent for a picture and opaque again for the plain colour', () => {
    setWindowBackground({ type: 'seacoast', dim: 0.4 });
    expect(document.body.dataset.windowBg).toBe('seacoast');
    expect(bodyProp('--color-surface')).toBe('rgba(255, 255, 255, 0.88)');
    expect(bodyProp('--glass-panel')).toBe(colorWithAlpha(tokens.colorSurfaceSubtle, 0.82));
    expect(bodyProp('--window-bg-dim')).toBe('0.4');
    expect(bodyProp('--window-bg-overlay')).toBe(colorWithAlpha(tokens.colorBackground, 0.4));
    expect(bodyProp('--window-bg-image')).toBe('');

    setWindowBackground({ type: 'gradient' });
    expect(document.body.dataset.windowBg).toBe('gradient');
    expect(bodyProp('--color-surface')).toBe('#ffffff');
    expect(bodyProp('--glass-panel')).toContain('color-mix(in srgb');
    expect(storedPrefs()).toMatchObject({ windowBackground: 'gradient', windowBackgroundDim: 0.4 });
    expect(events).toBe(2);
  });

  it('shows a custom picture and removes it when leaving it', () => {
    setWindowBackground({ type: 'custom', custom: JPEG });
    expect(bodyProp('--window-bg-image')).toBe(`url("${JPEG}")`);
    setWindowBackground({ type: 'snowy-mountains' });
    expect(bodyProp('--window-bg-image')).toBe('');
    expect(storedPrefs().windowBackgroundCustom).toBe(JPEG); // kept for a later switch back
  });

  it('a theme colour resets a picture background; other stored fields survive', () => {
    storePrefs({ viewMode: 'week', windowBackground: 'sunset-mountains' });
    setThemeColor('CORAL');
    expect(storedPrefs()).toEqual({ viewMode: 'week', windowBackground: 'gradient', themeColor: 'CORAL' });
    expect(document.body.dataset.windowBg).toBe('gradient');
    expect(bodyProp('--color-primary')).toBe('#ff7043');
    setColorScheme('dark');
    expect(storedPrefs().colorScheme).toBe('dark');
    expect(document.body.dataset.colorScheme).toBe('dark');
    expect(events).toBe(2);
  });
});

describe('a look chosen in another window', () => {
  it('applies at once when its stored preferences arrive, and not again for other preferences', () => {
    applyWindowBackground();
    const stop = followLookOfOtherWindows();
    let events = 0;
    const count = () => (events += 1);
    window.addEventListener(WINDOW_BACKGROUND_CHANGE_EVENT, count);
    const arrive = (prefs: object) => {
      storePrefs(prefs);
      window.dispatchEvent(new StorageEvent('storage', { key: UI_PREFS_KEY }));
    };
    arrive({ colorScheme: 'dark' });
    expect(document.body.dataset.colorScheme).toBe('dark');
    expect(bodyProp('--color-surface')).toBe('#1f2125');
    arrive({ colorScheme: 'dark', sidebarWidth: 300 });
    arrive({ colorScheme: 'dark', windowBackground: 'seacoast' });
    expect(document.body.dataset.windowBg).toBe('seacoast');
    expect(events).toBe(2);
    stop();
    window.removeEventListener(WINDOW_BACKGROUND_CHANGE_EVENT, count);
    arrive({ colorScheme: 'light' });
    expect(document.body.dataset.colorScheme).toBe('dark');
  });
});

describe('fileToBackgroundDataUrl', () => {
  function tools(width: number, height: number, overrides: Partial<PictureTools> = {}) {
    const drawn: number[][] = [];
    const canvases: number[][] = [];
    const encoded: unknown[][] = [];
    const fake: PictureTools = {
      readAsDataUrl: async () => 'data:image/png;base64,AAAA',
      decode: async () => ({ width, height, source: {} as CanvasImageSource }),
      canvas: (w, h) => {
        canvases.push([w, h]);
        return {
          getContext: () => ({ drawImage: (_s: unknown, ...rest: number[]) => drawn.push(rest) }) as never,
          toDataURL: (...args: unknown[]) => {
            encoded.push(args);
            return JPEG;
          },
        };
      },
      ...overrides,
    };
    return { fake, drawn, canvases, encoded };
  }
  const file = new Blob(['x']);

  it.each([
    [3840, 2160, [1920, 1080]],
    [800, 600, [800, 600]],
    [1921, 1001, [1920, 1000]],
  ])('a %ix%i picture is stored at %j', async (w, h, size) => {
    const t = tools(w, h);
    await expect(fileToBackgroundDataUrl(file, 1920, 0.82, t.fake)).resolves.toBe(JPEG);
    expect(t.canvases).toEqual([size]);
    expect(t.drawn).toEqual([[0, 0, ...size]]);
    expect(t.encoded).toEqual([['image/jpeg', 0.82]]);
  });

  it.each([
    ['读取图片失败', { readAsDataUrl: () => Promise.reject(new Error('io')) }],
    ['图片解析失败', { decode: () => Promise.reject(new Error('bad')) }],
    ['图片处理失败', { canvas: () => ({ getContext: () => null, toDataURL: vi.fn() }) }],
  ])('fails with %s', async (message, overrides) => {
    await expect(fileToBackgroundDataUrl(file, 1920, 0.82, tools(10, 10, overrides as Partial<PictureTools>).fake)).rejects.toThrow(message);
  });
});

describe('global stylesheet', () => {
  it('declares a default for every property the runtime theme and the picture backgrounds write', async () => {
    const { readFileSync } = await import('node:fs');
    const { join } = await import('node:path');
    const css = readFileSync(join(import.meta.dirname, 'global.css'), 'utf8');
    const rootBlock = /:root, body \{([\s\S]*?)\n\}/.exec(css)![1];
    const declared = new Set(Array.from(rootBlock.matchAll(/^\s*(--[\w-]+):/gm), (m) => m[1]));
    applyRuntimeTokenTheme('TEAL', 'dark');
    setWindowBackground({ type: 'sunset-mountains' });
    const written = Array.from(document.body.style).filter((name) => name.startsWith('--'));
    const ownPicture = ['--window-bg-dim', '--window-bg-overlay'];
    expect(written).toEqual(expect.arrayContaining(['--palette-orange-50', '--report-card-grid', '--card-shadow', '--window-bg-overlay']));
    expect(written.filter((name) => !declared.has(name) && !ownPicture.includes(name))).toEqual([]);
  });
});
