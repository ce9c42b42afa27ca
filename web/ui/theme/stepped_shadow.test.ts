import { afterEach, describe, expect, it } from 'vitest';
import { applyRuntimeTokenTheme } from './runtime_theme';
import { steppedShadow } from './stepped_shadow';
import { baseTokens, darkNeutrals } from './tokens';

interface Ring {
  y: number;
  blur: number;
  spread: number;
  alpha: number;
}

function ringsOf(shadow: string): Ring[] {
  return shadow.split(/,(?![^(]*\))/).map((layer) => {
    const m = /^\s*(\S+) (\S+) (\S+) (\S+) rgba\([^,]+,[^,]+,[^,]+, ([\d.]+)\)\s*$/.exec(layer);
    if (!m) throw new Error(`not a ring: ${layer}`);
    return { y: parseFloat(m[2]), blur: parseFloat(m[3]), spread: parseFloat(m[4]), alpha: Number(m[5]) };
  });
}

// The blurred edge by plain numeric integration of the Gaussian (not the error function the
// code uses): the share of colour `d` pixels outside an edge blurred with standard deviation `sigma`.
function blurredEdge(d: number, sigma: number): number {
  let sum = 0;
  const step = 0.001;
  for (let t = d; t < d + 12 * sigma; t += step) {
    sum += Math.exp(-((t + step / 2) ** 2) / (2 * sigma * sigma)) * step;
  }
  return sum / (sigma * Math.sqrt(2 * Math.PI));
}

// Opacity the stacked rings give a pixel `k` pixels out from the shadow's offset edge.
function ringOpacity(rings: Ring[], k: number): number {
  return 1 - rings.filter((r) => r.spread >= k).reduce((clear, r) => clear * (1 - r.alpha), 1);
}

describe('steppedShadow', () => {
  it.each([
    ['light', baseTokens.shadowSm, [{ alpha: 0.05, blur: 2 }, { alpha: 0.04, blur: 3 }]],
    ['dark', darkNeutrals.shadowSm as string, [{ alpha: 0.4, blur: 2 }]],
  ])('draws the %s small shadow unblurred, within a level of 255 of the blur at every pixel', (_, shadow, layers) => {
    const rings = ringsOf(steppedShadow(shadow));
    expect(rings.every((r) => r.blur === 0 && r.y === 1)).toBe(true);
    // The rings of each source layer come one after another, spreads counting up from 0.
    const groups: Ring[][] = [];
    for (const r of rings) {
      if (r.spread === 0) groups.push([r]);
      else groups[groups.length - 1].push(r);
    }
    expect(groups).toHaveLength(layers.length);
    groups.forEach((group, i) => {
      const { alpha, blur } = layers[i];
      for (let k = 0; k <= 5; k++) {
        // Pixel centres: band 0 lies just inside the offset edge, band k > 0 lies k - 0.5 outside.
        const wanted = alpha * blurredEdge(k - 0.5, blur / 2);
        expect(Math.abs(ringOpacity(group, k) - wanted) * 255).toBeLessThan(1);
      }
    });
  });

  it.each([
    ['a larger blur', '0 4px 14px rgba(16, 24, 40, 0.06)'],
    ['no blur', '0 1px 0 rgba(16, 24, 40, 0.06)'],
    ['an inset layer', 'inset 0 1px 2px rgba(0, 0, 0, 0.4)'],
    ['a named colour', '0 1px 2px black'],
    ['no shadow', 'none'],
  ])('leaves %s as it is', (_, shadow) => {
    expect(steppedShadow(shadow)).toBe(shadow);
  });

  it('keeps the layers it does not step and their order, splitting only between layers', () => {
    const out = steppedShadow('0 4px 14px rgba(16, 24, 40, 0.06), 2px 1px 2px 1px rgba(1, 2, 3, 0.5)');
    const [first, ...rest] = out.split(/,(?![^(]*\))/).map((s) => s.trim());
    expect(first).toBe('0 4px 14px rgba(16, 24, 40, 0.06)');
    expect(rest.length).toBeGreaterThan(1);
    // Offsets and the layer's own spread carry over to each ring.
    expect(rest.every((r) => r.startsWith('2px 1px 0 ') && r.includes('rgba(1, 2, 3, '))).toBe(true);
    expect(rest[0].startsWith('2px 1px 0 1px')).toBe(true);
  });
});

describe('small shadow of the runtime theme', () => {
  const win = window as Window & { __KAVRO_IPC__?: unknown };
  afterEach(() => {
    delete win.__KAVRO_IPC__;
    applyRuntimeTokenTheme('TEAL', 'light');
  });
  const prop = (name: string) => document.body.style.getPropertyValue(name);

  it('is the token in the browser and rings in the desktop host; the larger shadows stay blurred', () => {
    applyRuntimeTokenTheme('TEAL', 'light');
    expect(prop('--shadow-sm')).toBe(baseTokens.shadowSm);
    win.__KAVRO_IPC__ = {};
    for (const scheme of ['light', 'dark'] as const) {
      applyRuntimeTokenTheme('TEAL', scheme);
      const token = scheme === 'dark' ? (darkNeutrals.shadowSm as string) : baseTokens.shadowSm;
      expect(prop('--shadow-sm')).toBe(steppedShadow(token));
      expect(prop('--card-shadow')).toBe(prop('--shadow-sm'));
      expect(ringsOf(prop('--shadow-sm')).every((r) => r.blur === 0)).toBe(true);
      expect(prop('--shadow-md')).toBe(scheme === 'dark' ? darkNeutrals.shadowMd : baseTokens.shadowMd);
    }
  });
});
