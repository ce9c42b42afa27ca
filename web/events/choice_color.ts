// Readable text on a choice chip: the chip is the option colour washed towards white, the text
// the colour darkened towards our ink until it reaches a contrast of 3.4. Pure.

export type Rgb = [number, number, number];

const INK: Rgb = [24, 31, 45];
const MIN_CONTRAST = 3.4;

function luminance([r, g, b]: Rgb): number {
  const lin = (c: number) => {
    const v = c / 255;
    return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

/** The WCAG 2 contrast ratio of two colours. */
export function contrastRatio(a: Rgb, b: Rgb): number {
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

function parseHex(colour: string): Rgb | null {
  const m = /^#([0-9a-f]{3}|[0-9a-f]{6})$/i.exec(colour.trim());
  if (!m) return null;
  const digits = m[1].length === 3 ? [...m[1]].map((d) => d + d).join('') : m[1];
  return [0, 2, 4].map((i) => parseInt(digits.slice(i, i + 2), 16)) as Rgb;
}

export function readableChoiceColor(colour: string): string {
  const rgb = parseHex(colour);
  if (!rgb) return `color-mix(in srgb, ${colour} 62%, var(--color-text-primary))`;
  const background = rgb.map((c) => Math.round(0.18 * c + 0.82 * 255)) as Rgb;
  for (let step = 0; step <= 10; step += 1) {
    const k = step * 0.08;
    const text = rgb.map((c, i) => Math.round(c * (1 - k) + INK[i] * k)) as Rgb;
    if (contrastRatio(text, background) >= MIN_CONTRAST) return `rgb(${text.join(' ')})`;
  }
  return `rgb(${INK.join(' ')})`;
}
