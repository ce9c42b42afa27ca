// Note colours are 32-bit ARGB numbers (alpha in the top byte), stored unsigned. These helpers
// turn them into CSS and back; any number from outside is coerced to 32-bit unsigned first.

const toUnsigned = (v: number) => Math.trunc(v) >>> 0;

/** rgba(r, g, b, a) with a = alpha / 255 to three decimals; no colour gives no CSS value. */
export function argbToCss(value: number | null | undefined): string | undefined {
  if (typeof value !== 'number' || !Number.isFinite(value)) return undefined;
  const v = toUnsigned(value);
  const a = (v >>> 24) & 0xff;
  return `rgba(${(v >>> 16) & 0xff}, ${(v >>> 8) & 0xff}, ${v & 0xff}, ${(a / 255).toFixed(3)})`;
}

/** "#" and six hex digits (only the first six used) to opaque ARGB. */
export function cssHexToArgb(hex: string): number | undefined {
  const digits = hex.replace(/^#/, '').slice(0, 6);
  if (!/^[0-9a-fA-F]{6}$/.test(digits)) return undefined;
  return (0xff000000 | parseInt(digits, 16)) >>> 0;
}

const channel = (text: string) => Math.min(255, Math.max(0, Math.round(Number(text))));

/** The editor's CSS colour text (rgb(), rgba() or #rrggbb) read back as ARGB; anything else none. */
export function cssColorToArgb(css: string | null | undefined): number | undefined {
  const text = (css ?? '').trim();
  const m = /^rgba?\(\s*([\d.]+)\s*,\s*([\d.]+)\s*,\s*([\d.]+)\s*(?:,\s*([\d.]+)\s*)?\)$/i.exec(text);
  if (m) {
    const alpha = m[4] === undefined ? 1 : Math.min(1, Math.max(0, Number(m[4])));
    if (![m[1], m[2], m[3]].every((x) => Number.isFinite(Number(x))) || !Number.isFinite(alpha)) return undefined;
    return ((Math.round(alpha * 255) << 24) | (channel(m[1]) << 16) | (channel(m[2]) << 8) | channel(m[3])) >>> 0;
  }
  if (/^#[0-9a-fA-F]{6}$/.test(text)) return cssHexToArgb(text);
  return undefined;
}
