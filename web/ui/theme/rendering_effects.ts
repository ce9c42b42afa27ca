// Decides once per page whether blur and fixed pictures are affordable: a forced
// choice in local storage, else a WebGL probe for a software renderer.
import { pageStorage } from '../ui_prefs';

export const REDUCED_EFFECTS_KEY = 'ziruvivuvu_reduced_effects';
export const SOFTWARE_RENDERER = /swiftshader|llvmpipe|software|basic render|microsoft basic|softpipe|gdi generic/i;

export function readOverride(): boolean | null {
  try {
    const value = pageStorage()?.getItem(REDUCED_EFFECTS_KEY);
    if (value === '1') return true;
    if (value === '0') return false;
    return null;
  } catch {
    return null;
  }
}

type CanvasFactory = () => Pick<HTMLCanvasElement, 'getContext'>;

const offscreenCanvas: CanvasFactory = () => document.createElement('canvas');

export function usesSoftwareRendering(createCanvas: CanvasFactory = offscreenCanvas): boolean {
  try {
    const canvas = createCanvas();
    const gl = (canvas.getContext('webgl') ?? canvas.getContext('experimental-webgl')) as WebGLRenderingContext | null;
    if (!gl) return true;
    const info = gl.getExtension('WEBGL_debug_renderer_info');
    const renderer = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL) ?? '') : '';
    return SOFTWARE_RENDERER.test(renderer);
  } catch {
    return false;
  }
}

/** Sets `data-reduced-effects` on the html element when reduced effects apply; never removes it. */
export function applyRenderingEffects(createCanvas: CanvasFactory = offscreenCanvas): boolean {
  const forced = readOverride();
  const reduced = forced ?? usesSoftwareRendering(createCanvas);
  if (reduced) document.documentElement.setAttribute('data-reduced-effects', '1');
  return reduced;
}
