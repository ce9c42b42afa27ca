// The rich editor's operations on the line model, apart from the page: where the caret goes
// after Enter, Backspace, pasted text and inserted lines, and the line-level formats. Every
// function takes lines and returns new ones; nothing here touches the document.
import { EMPTY_STYLE, emptyParagraph, type LineStyle, type NoteLine, type NoteLineKind, type NoteSpan } from './note_body';

export interface Caret {
  line: number;
  offset: number;
}

export interface Edit {
  lines: NoteLine[];
  caret: Caret;
}

/** Image and data-block lines are never edited as text. */
export const isAtomic = (line: NoteLine | undefined) => Boolean(line && (line.kind === 'img' || line.reviewBlock));

export const spansLength = (spans: readonly NoteSpan[]) => spans.reduce((n, s) => n + s.text.length, 0);

const copySpan = (span: NoteSpan, text: string): NoteSpan => (span.style ? { text, bold: span.bold, style: { ...span.style } } : { text, bold: span.bold });

/** The spans before and after a text offset; a span across the offset is cut in two. */
export function splitSpans(spans: readonly NoteSpan[], offset: number): [NoteSpan[], NoteSpan[]] {
  const left: NoteSpan[] = [];
  const right: NoteSpan[] = [];
  let at = 0;
  for (const span of spans) {
    const end = at + span.text.length;
    if (end <= offset) left.push(copySpan(span, span.text));
    else if (at >= offset) right.push(copySpan(span, span.text));
    else {
      left.push(copySpan(span, span.text.slice(0, offset - at)));
      right.push(copySpan(span, span.text.slice(offset - at)));
    }
    at = end;
  }
  return [left, right];
}

const paragraph = (text: string): NoteLine => ({ ...emptyParagraph(), spans: text ? [{ text, bold: false }] : [] });

/** The line without a tick: a check line unticked, any other without the flag. */
function untick(line: NoteLine): NoteLine {
  const next = { ...line };
  if (next.kind === 'check') next.checked = false;
  else delete next.checked;
  return next;
}

export function enterAt(lines: readonly NoteLine[], caret: Caret): Edit {
  const line = lines[caret.line];
  const out = [...lines];
  if (isAtomic(line)) {
    out.splice(caret.line + 1, 0, emptyParagraph());
    return { lines: out, caret: { line: caret.line + 1, offset: 0 } };
  }
  if (line.kind !== 'p' && spansLength(line.spans) === 0) {
    out[caret.line] = untick({ ...line, kind: 'p' });
    return { lines: out, caret: { line: caret.line, offset: 0 } };
  }
  const [left, right] = splitSpans(line.spans, caret.offset);
  out[caret.line] = { ...line, spans: left };
  const below: NoteLine = untick({ ...line, spans: right, style: { ...line.style, heading: 0 } });
  delete below.imageId;
  delete below.imageWidth;
  out.splice(caret.line + 1, 0, below);
  return { lines: out, caret: { line: caret.line + 1, offset: 0 } };
}

/** Backspace with the caret at the start of a line; null where the browser's own action stands. */
export function backspaceAtStart(lines: readonly NoteLine[], caret: Caret): Edit | null {
  if (caret.offset !== 0) return null;
  const line = lines[caret.line];
  if (!line) return null;
  const out = [...lines];
  if (line.kind !== 'p' && line.kind !== 'img') {
    out[caret.line] = untick({ ...line, kind: 'p' });
    return { lines: out, caret };
  }
  if (line.kind === 'p' && line.style.indent > 0) {
    out[caret.line] = { ...line, style: { ...line.style, indent: line.style.indent - 1 } };
    return { lines: out, caret };
  }
  if (caret.line === 0) return { lines: out, caret };
  const above = lines[caret.line - 1];
  if (isAtomic(above)) {
    out.splice(caret.line - 1, 1);
    return { lines: out, caret: { line: caret.line - 1, offset: 0 } };
  }
  if (isAtomic(line)) return { lines: out, caret };
  const junction = spansLength(above.spans);
  out[caret.line - 1] = { ...above, spans: [...above.spans, ...line.spans] };
  out.splice(caret.line, 1);
  return { lines: out, caret: { line: caret.line - 1, offset: junction } };
}

export function insertTextAt(lines: readonly NoteLine[], caret: Caret, text: string): Edit {
  if (!text) return { lines: [...lines], caret };
  const parts = text.replace(/\r/g, '').split('\n');
  const line = lines[caret.line];
  const out = [...lines];
  if (!line || isAtomic(line)) {
    const at = line ? caret.line + 1 : out.length;
    out.splice(at, 0, ...parts.map(paragraph));
    const last = parts[parts.length - 1];
    return { lines: out, caret: { line: at + parts.length - 1, offset: last.length } };
  }
  const [left, right] = splitSpans(line.spans, caret.offset);
  if (parts.length === 1) {
    out[caret.line] = { ...line, spans: [...left, { text: parts[0], bold: false }, ...right] };
    return { lines: out, caret: { line: caret.line, offset: caret.offset + parts[0].length } };
  }
  const first: NoteLine = { ...line, spans: [...left, ...(parts[0] ? [{ text: parts[0], bold: false }] : [])] };
  const middle = parts.slice(1, -1).map(paragraph);
  const lastText = parts[parts.length - 1];
  const last: NoteLine = { ...paragraph(lastText), spans: [...(lastText ? [{ text: lastText, bold: false }] : []), ...right] };
  out.splice(caret.line, 1, first, ...middle, last);
  return { lines: out, caret: { line: caret.line + parts.length - 1, offset: lastText.length } };
}

/** Removes the text between two carets (start before end), joining their lines. */
export function deleteRange(lines: readonly NoteLine[], start: Caret, end: Caret): Edit {
  const out = [...lines];
  const first = lines[start.line];
  const last = lines[end.line];
  const keepLeft = isAtomic(first) ? [] : splitSpans(first.spans, start.offset)[0];
  const keepRight = isAtomic(last) ? [] : splitSpans(last.spans, end.offset)[1];
  const base = isAtomic(first) ? emptyParagraph() : first;
  out.splice(start.line, end.line - start.line + 1, { ...base, spans: [...keepLeft, ...keepRight] });
  return { lines: out, caret: { line: start.line, offset: isAtomic(first) ? 0 : start.offset } };
}

/** Lines to insert after the caret's line; the caret goes to the end of the last one. */
export function insertLinesAfter(lines: readonly NoteLine[], caret: Caret, added: readonly NoteLine[]): Edit {
  if (!added.length) return { lines: [...lines], caret };
  const out = [...lines];
  const at = Math.min(caret.line + 1, out.length);
  out.splice(at, 0, ...added);
  const last = added[added.length - 1];
  return { lines: out, caret: { line: at + added.length - 1, offset: isAtomic(last) ? 0 : spansLength(last.spans) } };
}

export function insertImagesAfter(lines: readonly NoteLine[], caret: Caret, ids: readonly string[]): Edit {
  if (!ids.length) return { lines: [...lines], caret };
  const images = ids.map((id): NoteLine => ({ kind: 'img', spans: [], style: { ...EMPTY_STYLE }, imageId: id }));
  const out = [...lines];
  const at = Math.min(caret.line + 1, out.length);
  const next = out[at];
  const tail = !next || next.kind === 'img' ? [emptyParagraph()] : [];
  out.splice(at, 0, ...images, ...tail);
  return { lines: out, caret: { line: at + images.length, offset: 0 } };
}

type LineChange = (line: NoteLine) => NoteLine;

/** Applies a change to the lines from..to that are neither images nor data blocks. */
export function changeLines(lines: readonly NoteLine[], from: number, to: number, change: LineChange): NoteLine[] {
  const [a, b] = from <= to ? [from, to] : [to, from];
  return lines.map((line, i) => (i >= a && i <= b && !isAtomic(line) ? change(line) : line));
}

export const setKind = (kind: NoteLineKind): LineChange => (line) => untick({ ...line, kind: line.kind === kind ? 'p' : kind });

export const toggleCheckLine: LineChange = (line) =>
  line.kind === 'check' ? { ...line, checked: !line.checked } : untick({ ...line, kind: 'check' });

export const headingLine = (level: number): LineChange => (line) => ({
  ...line, style: { ...line.style, heading: line.style.heading === level ? 0 : level },
});

export const indentLine = (delta: number): LineChange => (line) => ({
  ...line, style: { ...line.style, indent: Math.min(6, Math.max(0, line.style.indent + delta)) },
});

/** Clear format: spans lose bold and inline style; the line keeps only its indent, size and muted state. */
export const clearLineFormat: LineChange = (line) => {
  const style: LineStyle = { ...EMPTY_STYLE, indent: line.style.indent, muted: line.style.muted };
  if (line.style.size !== undefined) style.size = line.style.size;
  return { ...line, spans: line.spans.map((s) => ({ text: s.text, bold: false })), style };
};

/** The undo history: JSON texts of past and future states, at most `limit` past ones. */
export class EditorHistory {
  past: string[] = [];
  future: string[] = [];

  constructor(readonly limit = 100) {}

  /** Called before a change with the state it leaves. */
  record(current: string): void {
    if (this.past[this.past.length - 1] !== current) {
      this.past.push(current);
      if (this.past.length > this.limit) this.past.shift();
    }
    this.future = [];
  }

  undo(current: string): string | null {
    const state = this.past.pop();
    if (state === undefined) return null;
    this.future.push(current);
    return state;
  }

  redo(current: string): string | null {
    const state = this.future.pop();
    if (state === undefined) return null;
    this.past.push(current);
    return state;
  }
}
