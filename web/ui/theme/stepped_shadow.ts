// WebKitGTK paints a blurred box shadow by blurring a layer the size of the element on the
// CPU, however small the blur: the main panel's two-pixel shadow took about 160 ms of the
// signed-in frame's first paint. A shadow whose blur spans a few pixels is drawn just as well
// by unblurred rings, one pixel apart, whose opacities step down as the blur's edge does.

/** Blurs above this many pixels are left to the engine: rings would not pay off there. */
export const MAX_STEPPED_BLUR_PX = 4;

// Below half a level of 255 a ring changes no pixel.
const LEAST_ALPHA = 0.5 / 255;

interface ShadowLayer {
  x: number;
  y: number;
  blur: number;
  spread: number;
  rgb: string;
  alpha: number;
}

const LAYER = /^(-?[\d.]+)(?:px)?\s+(-?[\d.]+)(?:px)?\s+([\d.]+)(?:px)?(?:\s+(-?[\d.]+)(?:px)?)?\s+rgba\(\s*([\d.]+)\s*,\s*([\d.]+)\s*,\s*([\d.]+)\s*,\s*([\d.]+)\s*\)$/;

function parseLayer(text: string): ShadowLayer | null {
  const m = LAYER.exec(text.trim());
  if (!m) return null;
  return {
    x: Number(m[1]),
    y: Number(m[2]),
    blur: Number(m[3]),
    spread: Number(m[4] ?? 0),
    rgb: `${m[5]}, ${m[6]}, ${m[7]}`,
    alpha: Number(m[8]),
  };
}

// Abramowitz and Stegun 7.1.26; good to about 1e-7, far below one level of 255.
function erf(x: number): number {
  const sign = x < 0 ? -1 : 1;
  const a = Math.abs(x);
  const t = 1 / (1 + 0.3275911 * a);
  const poly = t * (0.254829592 + t * (-0.284496736 + t * (1.421413741 + t * (-1.453152027 + t * 1.061405429))));
  return sign * (1 - poly * Math.exp(-a * a));
}

/** Share of a blurred edge's colour at `d` pixels outside it (negative: inside). */
function edgeCover(d: number, sigma: number): number {
  return 0.5 * (1 - erf(d / (sigma * Math.SQRT2)));
}

const round = (n: number) => Number(n.toFixed(4));
const px = (n: number) => (n === 0 ? '0' : `${n}px`);

function ringsOf(layer: ShadowLayer): string[] {
  // CSS takes the standard deviation of the blur as half its radius.
  const sigma = layer.blur / 2;
  // Wanted opacity of the pixel band k pixels out from the shadow's edge; band 0 lies inside.
  const wanted: number[] = [layer.alpha * edgeCover(-0.5, sigma)];
  for (let k = 1; ; k++) {
    const a = layer.alpha * edgeCover(k - 0.5, sigma);
    if (a < LEAST_ALPHA) break;
    wanted.push(a);
  }
  // Band k is covered by the rings k and wider, so the opacities are settled from the outside in.
  const rings: number[] = new Array(wanted.length).fill(0);
  let outer = 1;
  for (let k = wanted.length - 1; k >= 0; k--) {
    rings[k] = Math.max(0, 1 - (1 - wanted[k]) / outer);
    outer *= 1 - rings[k];
  }
  return rings.map(
    (alpha, k) => `${px(layer.x)} ${px(layer.y)} 0 ${px(layer.spread + k)} rgba(${layer.rgb}, ${round(alpha)})`,
  );
}

/**
 * The shadow with each layer of a small blur drawn as unblurred rings. Layers with a larger blur,
 * inset layers and text that does not parse are left as they are.
 */
export function steppedShadow(shadow: string): string {
  const layers = shadow.split(/,(?![^(]*\))/);
  return layers
    .flatMap((text) => {
      const layer = parseLayer(text);
      if (!layer || layer.blur === 0 || layer.blur > MAX_STEPPED_BLUR_PX) return [text.trim()];
      return ringsOf(layer);
    })
    .join(', ');
}
