// The stored rich-text body of notes and reviews (`NoteBody`): a JSON array with one object per
// line, its reader (which also takes the legacy form and plain text) and its writer with a
// fixed key order. Reading never fails; colours from outside are coerced to 32-bit unsigned.

export type NoteLineKind = 'p' | 'ul' | 'ol' | 'check' | 'img';

export interface InlineStyle {
  i: boolean;
  u: boolean;
  s: boolean;
  c?: number;
  b?: number;
}

export interface NoteSpan {
  text: string;
  bold: boolean;
  style?: InlineStyle;
}

export interface LineStyle {
  heading: number;
  indent: number;
  italic: boolean;
  underline: boolean;
  strike: boolean;
  color?: number;
  background?: number;
  size?: number;
  muted: boolean;
}

export interface ReviewBlock {
  id: string;
  kind: string;
  text: string;
  snapshot?: unknown;
}

export interface NoteLine {
  kind: NoteLineKind;
  spans: NoteSpan[];
  checked?: boolean;
  style: LineStyle;
  imageId?: string;
  imageWidth?: number;
  reviewBlock?: ReviewBlock;
}

export const EMPTY_STYLE: LineStyle = Object.freeze({
  heading: 0, indent: 0, italic: false, underline: false, strike: false, muted: false,
}) as LineStyle;

const KINDS: readonly NoteLineKind[] = ['p', 'ul', 'ol', 'check', 'img'];
const LEGACY_PREFIX = '[{"a":';

type Obj = Record<string, unknown>;
const isObj = (v: unknown): v is Obj => typeof v === 'object' && v !== null && !Array.isArray(v);
const finite = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);
const clamp = (v: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, v));
/** A colour number from outside, as 32-bit unsigned ARGB. */
const argb = (v: unknown): number | undefined => (finite(v) ? Math.trunc(v) >>> 0 : undefined);

export function normalizeKind(kind: unknown): NoteLineKind {
  return KINDS.includes(kind as NoteLineKind) ? (kind as NoteLineKind) : 'p';
}

export function emptyParagraph(): NoteLine {
  return { kind: 'p', spans: [], style: { ...EMPTY_STYLE } };
}

/** Image width as a fraction of the editor: 0.3..1 in hundredths; full width (1) is absent. */
export function normalizeImageWidth(width: unknown): number | undefined {
  if (!finite(width)) return undefined;
  const w = Math.round(clamp(width, 0.3, 1) * 100) / 100;
  return w >= 1 ? undefined : w;
}

function inlineStyle(f: unknown): InlineStyle | undefined {
  if (!isObj(f)) return undefined;
  const style: InlineStyle = { i: f.i === true, u: f.u === true, s: f.s === true };
  const c = argb(f.c);
  const b = argb(f.b);
  if (c !== undefined) style.c = c;
  if (b !== undefined) style.b = b;
  return hasInlineStyle(style) ? style : undefined;
}

function hasInlineStyle(style: InlineStyle | undefined): style is InlineStyle {
  return Boolean(style && (style.i || style.u || style.s || style.c !== undefined || style.b !== undefined));
}

function lineStyle(f: unknown): LineStyle {
  const o = isObj(f) ? f : {};
  const style: LineStyle = {
    heading: finite(o.h) ? clamp(o.h, 0, 2) : 0,
    indent: finite(o.d) ? clamp(o.d, 0, 6) : 0,
    italic: o.i === true,
    underline: o.u === true,
    strike: o.s === true,
    muted: o.m === true,
  };
  const c = argb(o.c);
  const b = argb(o.b);
  if (c !== undefined) style.color = c;
  if (b !== undefined) style.background = b;
  if (finite(o.z)) style.size = clamp(o.z, 12, 28);
  return style;
}

function plainTextLines(text: string): NoteLine[] {
  return text.split('\n').map((part) => ({ ...emptyParagraph(), spans: part ? [{ text: part, bold: false }] : [] }));
}

function legacyLines(text: string): NoteLine[] | null {
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return null;
  }
  if (!Array.isArray(parsed)) return null;
  const lines: NoteLine[] = [];
  for (const el of parsed) {
    if (!isObj(el)) continue;
    const kind = normalizeKind(el.a);
    if (kind === 'img') {
      if (typeof el.d !== 'string') continue;
      const line: NoteLine = { kind, spans: [], style: { ...EMPTY_STYLE }, imageId: el.d };
      const w = normalizeImageWidth(el.e);
      if (w !== undefined) line.imageWidth = w;
      lines.push(line);
      continue;
    }
    const spans = (Array.isArray(el.c) ? el.c : [])
      .filter((s): s is Obj => isObj(s) && typeof s.a === 'string')
      .map((s) => ({ text: s.a as string, bold: s.b === true }));
    const line: NoteLine = { kind, spans, style: { ...EMPTY_STYLE } };
    if (kind === 'check' && el.b === true) line.checked = true;
    lines.push(line);
  }
  return lines.length ? lines : [emptyParagraph()];
}

function currentLine(el: Obj): NoteLine | null {
  const kind = normalizeKind(el.k);
  const style = lineStyle(el.f);
  if (kind === 'img') {
    if (typeof el.i !== 'string') return null;
    const line: NoteLine = { kind, spans: [], style, imageId: el.i };
    const w = normalizeImageWidth(el.w);
    if (w !== undefined) line.imageWidth = w;
    return line;
  }
  const line: NoteLine = { kind, spans: [], style };
  if (isObj(el.r) && typeof el.r.id === 'string') {
    const r = el.r;
    line.reviewBlock = { id: r.id as string, kind: String(r.kind ?? ''), text: String(r.text ?? '') };
    if ('snapshot' in r && r.snapshot !== undefined) line.reviewBlock.snapshot = r.snapshot;
  } else {
    line.spans = (Array.isArray(el.s) ? el.s : [])
      .filter((s): s is Obj => isObj(s) && typeof s.t === 'string')
      .map((s) => {
        const span: NoteSpan = { text: s.t as string, bold: s.b === true };
        const st = inlineStyle(s.f);
        if (st) span.style = st;
        return span;
      });
  }
  if (kind === 'check' && el.c === true) line.checked = true;
  return line;
}

export function decodeBody(text: string | null | undefined): NoteLine[] {
  const source = text ?? '';
  if (source.slice(0, 6) === LEGACY_PREFIX) {
    const legacy = legacyLines(source);
    if (legacy) return legacy;
  }
  let parsed: unknown;
  try {
    parsed = JSON.parse(source);
  } catch {
    return plainTextLines(source);
  }
  if (!Array.isArray(parsed)) return plainTextLines(source);
  const lines = parsed.filter(isObj).map(currentLine).filter((l): l is NoteLine => l !== null);
  return lines.length ? lines : [emptyParagraph()];
}

const sameInline = (a: InlineStyle | undefined, b: InlineStyle | undefined) =>
  Boolean(a?.i) === Boolean(b?.i) && Boolean(a?.u) === Boolean(b?.u) && Boolean(a?.s) === Boolean(b?.s) &&
  a?.c === b?.c && a?.b === b?.b;

function normalizeSpans(spans: readonly NoteSpan[]): NoteSpan[] {
  const out: NoteSpan[] = [];
  for (const span of spans) {
    if (!span.text) continue;
    const style = hasInlineStyle(span.style) ? span.style : undefined;
    const prev = out[out.length - 1];
    if (prev && prev.bold === Boolean(span.bold) && sameInline(prev.style, style)) {
      prev.text += span.text;
      continue;
    }
    const next: NoteSpan = { text: span.text, bold: Boolean(span.bold) };
    if (style) next.style = { ...style };
    out.push(next);
  }
  return out;
}

export function normalizeBody(lines: readonly NoteLine[]): NoteLine[] {
  const out = lines.map((line): NoteLine => {
    const kind = normalizeKind(line.kind);
    if (kind === 'img') {
      const img: NoteLine = { kind, spans: [], style: { ...EMPTY_STYLE }, imageId: line.imageId };
      const w = normalizeImageWidth(line.imageWidth);
      if (w !== undefined) img.imageWidth = w;
      return img;
    }
    const next: NoteLine = { kind, spans: normalizeSpans(line.spans ?? []), style: { ...EMPTY_STYLE, ...line.style } };
    if (kind === 'check') next.checked = line.checked === true;
    if (line.reviewBlock) next.reviewBlock = line.reviewBlock;
    return next;
  });
  return out.length ? out : [emptyParagraph()];
}

export function isDefaultStyle(style: LineStyle): boolean {
  return !style.heading && !style.indent && !style.italic && !style.underline && !style.strike && !style.muted &&
    style.color === undefined && style.background === undefined && style.size === undefined;
}

function encodeInline(style: InlineStyle): Obj {
  const f: Obj = { i: style.i, u: style.u, s: style.s };
  if (style.c !== undefined) f.c = style.c;
  if (style.b !== undefined) f.b = style.b;
  return f;
}

function encodeLineStyle(style: LineStyle): Obj {
  const f: Obj = { h: style.heading, d: style.indent, i: style.italic, u: style.underline, s: style.strike };
  if (style.color !== undefined) f.c = style.color;
  if (style.background !== undefined) f.b = style.background;
  if (style.size !== undefined) f.z = style.size;
  if (style.muted) f.m = true;
  return f;
}

function encodeSpan(span: NoteSpan): Obj {
  const s: Obj = { t: span.text };
  if (span.bold) s.b = true;
  if (span.style) s.f = encodeInline(span.style);
  return s;
}

export function encodeBody(lines: readonly NoteLine[]): string {
  const encoded = normalizeBody(lines).map((line) => {
    const o: Obj = { k: line.kind };
    if (line.kind === 'check') o.c = line.checked === true;
    if (line.kind !== 'img') o.s = line.reviewBlock ? [{ t: line.reviewBlock.text }] : line.spans.map(encodeSpan);
    if (line.kind === 'img') {
      o.i = line.imageId;
      if (line.imageWidth !== undefined) o.w = line.imageWidth;
    }
    if (line.kind !== 'img' && !isDefaultStyle(line.style)) o.f = encodeLineStyle(line.style);
    if (line.reviewBlock) o.r = line.reviewBlock;
    return o;
  });
  return JSON.stringify(encoded);
}

export function lineText(line: NoteLine): string {
  return line.reviewBlock ? line.reviewBlock.text : (line.spans ?? []).map((s) => s.text).join('');
}

export function plainText(lines: readonly NoteLine[]): string {
  return lines.filter((l) => l.kind !== 'img').map(lineText).join('\n');
}

export function isBlankBody(lines: readonly NoteLine[]): boolean {
  return lines.every((l) => l.kind === 'img' || lineText(l).trim() === '');
}

const isEmptyParagraph = (l: NoteLine) => l.kind === 'p' && !l.reviewBlock && lineText(l) === '';

/** Makes the body agree with the image records: drops unknown image lines, appends missing ones. */
export function withImageLines(lines: readonly NoteLine[], imageIds: readonly string[]): NoteLine[] {
  const ids = new Set(imageIds);
  const kept = lines.filter((l) => l.kind !== 'img' || (l.imageId !== undefined && ids.has(l.imageId)));
  const present = new Set(kept.filter((l) => l.kind === 'img').map((l) => l.imageId));
  const missing = imageIds.filter((id, i) => !present.has(id) && imageIds.indexOf(id) === i);
  if (!missing.length) return kept.length ? kept : [emptyParagraph()];
  let end = kept.length;
  while (end > 0 && isEmptyParagraph(kept[end - 1])) end -= 1;
  return [
    ...kept.slice(0, end),
    ...missing.map((id): NoteLine => ({ kind: 'img', spans: [], style: { ...EMPTY_STYLE }, imageId: id })),
    emptyParagraph(),
  ];
}

/** The number shown before a numbered line: the run of "ol" lines ending at line i. */
export function numberedIndex(lines: readonly NoteLine[], i: number): number {
  let n = 0;
  for (let j = i; j >= 0 && lines[j]?.kind === 'ol'; j -= 1) n += 1;
  return n;
}
