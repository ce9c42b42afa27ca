// The rich editor's document side: lines drawn as blocks of one editable element, lines read
// back from whatever the browser made of them, and the caret as {line, offset} in visible
// characters. Stored text is only ever set as text content, never parsed as markup.
import { argbToCss, cssColorToArgb } from './note_color';
import { EMPTY_STYLE, type InlineStyle, type LineStyle, type NoteLine, type NoteSpan, normalizeKind, numberedIndex, type ReviewBlock } from './note_body';
import type { Caret } from './rich_editor_model';

const ZWSP = /\u200B/g;
const visible = (text: string) => text.replace(ZWSP, '').length;

export const lineElements = (root: HTMLElement): HTMLElement[] =>
  Array.from(root.children).filter((el): el is HTMLElement => el instanceof HTMLElement && el.hasAttribute('data-line'));

function lineCss(el: HTMLElement, style: LineStyle): void {
  if (style.indent) el.style.setProperty('--indent', String(style.indent));
  if (style.italic) el.style.fontStyle = 'italic';
  const decoration = [style.underline ? 'underline' : '', style.strike ? 'line-through' : ''].filter(Boolean).join(' ');
  if (decoration) el.style.textDecoration = decoration;
  const color = argbToCss(style.color);
  const background = argbToCss(style.background);
  if (color) el.style.color = color;
  if (background) el.style.background = background;
  if (style.size !== undefined) el.style.fontSize = `${style.size}px`;
}

function spanElement(doc: Document, span: NoteSpan): HTMLElement {
  const el = doc.createElement('span');
  el.textContent = span.text;
  if (span.bold) el.style.fontWeight = '600';
  const s = span.style;
  if (s?.i) el.style.fontStyle = 'italic';
  const decoration = [s?.u ? 'underline' : '', s?.s ? 'line-through' : ''].filter(Boolean).join(' ');
  if (decoration) el.style.textDecoration = decoration;
  const color = argbToCss(s?.c);
  const background = argbToCss(s?.b);
  if (color) el.style.color = color;
  if (background) el.style.backgroundColor = background;
  return el;
}

function marker(doc: Document, text: string, className: string): HTMLElement {
  const el = doc.createElement('span');
  el.setAttribute('data-marker', '');
  el.setAttribute('contenteditable', 'false');
  el.className = className;
  el.textContent = text;
  return el;
}

/** A drawn image or data-block line and the element its content goes into. */
export interface EditorSlot {
  index: number;
  line: NoteLine;
  element: HTMLElement;
}

export function renderLine(doc: Document, lines: readonly NoteLine[], index: number, blockRenderer: boolean): { element: HTMLElement; slot?: HTMLElement } {
  const line = lines[index];
  const el = doc.createElement('div');
  el.setAttribute('data-line', '');
  el.setAttribute('data-k', line.kind);
  if (line.kind === 'img') {
    el.setAttribute('contenteditable', 'false');
    el.setAttribute('data-i', line.imageId ?? '');
    if (line.imageWidth !== undefined) el.setAttribute('data-w', String(line.imageWidth));
    return { element: el, slot: el };
  }
  if (line.reviewBlock) {
    el.setAttribute('contenteditable', 'false');
    el.setAttribute('data-r', JSON.stringify(line.reviewBlock));
    if (blockRenderer) return { element: el, slot: el };
    el.textContent = line.reviewBlock.text;
    return { element: el };
  }
  el.setAttribute('data-style', JSON.stringify(line.style));
  const classes = [line.kind === 'p' ? '' : `kind-${line.kind}`, line.style.heading ? `heading-${line.style.heading}` : '', line.style.muted ? 'muted' : ''];
  el.className = classes.filter(Boolean).join(' ');
  lineCss(el, line.style);
  if (line.kind === 'check') {
    el.setAttribute('data-checked', line.checked ? 'true' : 'false');
    el.appendChild(marker(doc, '', line.checked ? 'check checked' : 'check'));
  } else if (line.kind === 'ol') {
    el.appendChild(marker(doc, `${numberedIndex(lines, index)}.`, 'number'));
  }
  for (const span of line.spans) if (span.text) el.appendChild(spanElement(doc, span));
  if (!line.spans.some((s) => s.text)) el.appendChild(doc.createElement('br'));
  return { element: el };
}

export function isEmptyDocument(lines: readonly NoteLine[]): boolean {
  const only = lines[0];
  return lines.length === 1 && only.kind === 'p' && !only.reviewBlock && !only.spans.some((s) => s.text);
}

/** Draws the lines into the editor; returns the image and block lines' slots. */
export function renderLines(root: HTMLElement, lines: readonly NoteLine[], blockRenderer: boolean): EditorSlot[] {
  const doc = root.ownerDocument;
  const slots: EditorSlot[] = [];
  const fragment = doc.createDocumentFragment();
  lines.forEach((line, index) => {
    const { element, slot } = renderLine(doc, lines, index, blockRenderer);
    if (slot) slots.push({ index, line, element: slot });
    fragment.appendChild(element);
  });
  root.replaceChildren(fragment);
  root.setAttribute('data-empty', isEmptyDocument(lines) ? 'true' : 'false');
  return slots;
}

// ---- reading back ----

interface SpanState {
  bold: boolean;
  i: boolean;
  u: boolean;
  s: boolean;
  c?: number;
  b?: number;
}

/** A colour read back from the page; a fully transparent one is no colour. */
function readColor(text: string | null | undefined): number | undefined {
  const argb = cssColorToArgb(text);
  return argb !== undefined && argb >>> 24 === 0 ? undefined : argb;
}

function elementState(el: HTMLElement, parent: SpanState): SpanState {
  const next = { ...parent };
  const tag = el.tagName;
  const weight = el.style.fontWeight;
  if (tag === 'B' || tag === 'STRONG' || weight === 'bold' || Number(weight) >= 600) next.bold = true;
  if (weight === 'normal' || weight === '400') next.bold = false;
  if (tag === 'I' || tag === 'EM' || el.style.fontStyle === 'italic') next.i = true;
  if (el.style.fontStyle === 'normal') next.i = false;
  const decoration = `${el.style.textDecoration} ${el.style.textDecorationLine}`;
  if (tag === 'U' || decoration.includes('underline')) next.u = true;
  if (tag === 'S' || tag === 'STRIKE' || tag === 'DEL' || decoration.includes('line-through')) next.s = true;
  const fontColor = tag === 'FONT' ? el.getAttribute('color') : null;
  if (fontColor) next.c = readColor(fontColor) ?? next.c;
  if (el.style.color) next.c = el.style.color === 'inherit' ? undefined : readColor(el.style.color);
  if (el.style.backgroundColor) next.b = readColor(el.style.backgroundColor);
  return next;
}

function spanOf(text: string, state: SpanState): NoteSpan {
  const span: NoteSpan = { text, bold: state.bold };
  if (state.i || state.u || state.s || state.c !== undefined || state.b !== undefined) {
    const style: InlineStyle = { i: state.i, u: state.u, s: state.s };
    if (state.c !== undefined) style.c = state.c;
    if (state.b !== undefined) style.b = state.b;
    span.style = style;
  }
  return span;
}

export function readSpans(node: Node, state: SpanState = { bold: false, i: false, u: false, s: false }, out: NoteSpan[] = []): NoteSpan[] {
  for (const child of Array.from(node.childNodes)) {
    if (child.nodeType === 3) {
      const text = (child.textContent ?? '').replace(ZWSP, '').replace(/\n/g, ' ');
      if (text) out.push(spanOf(text, state));
    } else if (child instanceof HTMLElement) {
      if (child.hasAttribute('data-marker')) continue;
      readSpans(child, elementState(child, state), out);
    }
  }
  return out;
}

function parseJson<T>(text: string | null): T | null {
  if (!text) return null;
  try {
    return JSON.parse(text) as T;
  } catch {
    return null;
  }
}

function readStyle(el: HTMLElement, fallback: LineStyle | undefined): LineStyle {
  const stored = parseJson<LineStyle>(el.getAttribute('data-style'));
  return stored && typeof stored === 'object' ? { ...EMPTY_STYLE, ...stored } : { ...(fallback ?? EMPTY_STYLE) };
}

export interface ReadResult {
  lines: NoteLine[];
  /** The editor holds children that are not line elements. */
  stray: boolean;
  /** The caret when it lies in text outside any line (where it will be once that text is a line). */
  caret?: Caret;
}

export function readLines(root: HTMLElement, model: readonly NoteLine[], focus?: { node: Node | null; offset: number }): ReadResult {
  const lines: NoteLine[] = [];
  let stray = false;
  let caret: Caret | undefined;
  for (const child of Array.from(root.childNodes)) {
    if (!(child instanceof HTMLElement) || !child.hasAttribute('data-line')) {
      if (child.nodeType === 3 || child instanceof HTMLElement) {
        // An input method may replace a whole line by its text: that text becomes a line again.
        stray = true;
        const text = (child.textContent ?? '').replace(ZWSP, '');
        if (!text.trim()) continue;
        lines.push({ kind: 'p', spans: [{ text: text.replace(/\n/g, ' '), bold: false }], style: { ...(model[lines.length]?.style ?? EMPTY_STYLE) } });
        if (focus?.node && (child === focus.node || child.contains(focus.node))) {
          const range = root.ownerDocument.createRange();
          range.setStart(child, 0);
          range.setEnd(focus.node, focus.offset);
          caret = { line: lines.length - 1, offset: visible(range.toString()) };
        }
      }
      continue;
    }
    const kind = normalizeKind(child.getAttribute('data-k'));
    const style = readStyle(child, model[lines.length]?.style);
    if (kind === 'img') {
      const line: NoteLine = { kind, spans: [], style: { ...EMPTY_STYLE }, imageId: child.getAttribute('data-i') ?? '' };
      const w = child.getAttribute('data-w');
      if (w !== null && w !== '') line.imageWidth = Number(w);
      lines.push(line);
      continue;
    }
    const block = parseJson<ReviewBlock>(child.getAttribute('data-r'));
    if (block && typeof block.id === 'string') {
      lines.push({ kind, spans: [], style, reviewBlock: block });
      continue;
    }
    const line: NoteLine = { kind, spans: readSpans(child), style };
    if (kind === 'check') line.checked = child.getAttribute('data-checked') === 'true';
    lines.push(line);
  }
  if (!lines.length) lines.push({ kind: 'p', spans: [], style: { ...EMPTY_STYLE } });
  return { lines, stray, caret };
}

// ---- the caret ----

function textNodes(line: HTMLElement): Text[] {
  const out: Text[] = [];
  const walk = (node: Node) => {
    for (const child of Array.from(node.childNodes)) {
      if (child.nodeType === 3) out.push(child as Text);
      else if (child instanceof HTMLElement && !child.hasAttribute('data-marker')) walk(child);
    }
  };
  walk(line);
  return out;
}


/** The line element holding a node, and the line's index. */
export function lineOf(root: HTMLElement, node: Node | null): number {
  let n: Node | null = node;
  while (n && n.parentNode !== root) n = n.parentNode;
  if (!n) return -1;
  return lineElements(root).indexOf(n as HTMLElement);
}

/** The caret of a DOM position inside the editor, or null when it lies outside. */
export function caretOf(root: HTMLElement, node: Node | null, offset: number): Caret | null {
  if (!node || !root.contains(node)) return null;
  const lines = lineElements(root);
  if (node === root) {
    const children = Array.from(root.childNodes).slice(0, offset);
    const before = children.filter((c) => c instanceof HTMLElement && c.hasAttribute('data-line')).length;
    return { line: Math.max(0, Math.min(before, lines.length - 1)), offset: 0 };
  }
  const index = lineOf(root, node);
  if (index < 0) return null;
  const line = lines[index];
  let count = 0;
  const range = root.ownerDocument.createRange();
  for (const text of textNodes(line)) {
    if (text === node) return { line: index, offset: count + visible((text.textContent ?? '').slice(0, offset)) };
    range.setStart(node, offset);
    range.collapse(true);
    // Text wholly before the position counts in full.
    if (range.comparePoint(text, 0) < 0) count += visible(text.textContent ?? '');
  }
  return { line: index, offset: count };
}

export interface SelectionCarets {
  anchor: Caret;
  focus: Caret;
  collapsed: boolean;
}

export function selectionCarets(root: HTMLElement): SelectionCarets | null {
  const selection = root.ownerDocument.getSelection();
  if (!selection || selection.rangeCount === 0) return null;
  const anchor = caretOf(root, selection.anchorNode, selection.anchorOffset);
  const focus = caretOf(root, selection.focusNode, selection.focusOffset);
  if (!anchor || !focus) return null;
  return { anchor, focus, collapsed: selection.isCollapsed };
}

/** The DOM point of a caret: inside the line's text, after its marker on an empty line. */
export function pointOf(root: HTMLElement, caret: Caret): { node: Node; offset: number } | null {
  const lines = lineElements(root);
  const line = lines[Math.max(0, Math.min(caret.line, lines.length - 1))];
  if (!line) return null;
  if (line.getAttribute('contenteditable') === 'false') {
    return { node: root, offset: Array.from(root.childNodes).indexOf(line) + 1 };
  }
  let left = caret.offset;
  let last: Text | null = null;
  for (const text of textNodes(line)) {
    const content = text.textContent ?? '';
    const length = visible(content);
    if (left <= length) {
      let i = 0;
      let seen = 0;
      while (seen < left && i < content.length) {
        if (content[i] !== '\u200B') seen += 1;
        i += 1;
      }
      return { node: text, offset: i };
    }
    left -= length;
    last = text;
  }
  if (last) return { node: last, offset: (last.textContent ?? '').length };
  const markers = Array.from(line.childNodes).filter((c) => c instanceof HTMLElement && c.hasAttribute('data-marker')).length;
  return { node: line, offset: markers };
}

export function placeCaret(root: HTMLElement, caret: Caret): void {
  const point = pointOf(root, caret);
  const selection = root.ownerDocument.getSelection();
  if (!point || !selection) return;
  const range = root.ownerDocument.createRange();
  range.setStart(point.node, point.offset);
  range.collapse(true);
  selection.removeAllRanges();
  selection.addRange(range);
}
