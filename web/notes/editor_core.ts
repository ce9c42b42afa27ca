// The rich editor without React: one editable element, the line model behind it, the caret,
// the undo history and the key rules. The component (RichEditor) owns one and draws the
// pictures and data blocks into the slots it reports.
import { normalizeBody, normalizeImageWidth, type NoteLine, type NoteLineKind } from './note_body';
import {
  type Caret, changeLines, clearLineFormat, deleteRange, EditorHistory, enterAt, type Edit, backspaceAtStart, headingLine, indentLine,
  insertImagesAfter, insertLinesAfter, insertTextAt, isAtomic, setKind, toggleCheckLine,
} from './rich_editor_model';
import { type EditorSlot, isEmptyDocument, lineElements, placeCaret, readLines, renderLines, selectionCarets } from './rich_editor_dom';

export type InlineCommand = 'bold' | 'italic' | 'underline' | 'strikeThrough';

export interface EditorCoreOptions {
  onChange(lines: NoteLine[]): void;
  /** After every drawing: the image and block lines' elements, for their content. */
  onSlots?(slots: EditorSlot[]): void;
  onSelectionChange?(): void;
  blockRenderer?: boolean;
  historyLimit?: number;
}

const json = (lines: readonly NoteLine[]) => JSON.stringify(lines);
const before = (a: Caret, b: Caret) => a.line < b.line || (a.line === b.line && a.offset <= b.offset);

export class EditorCore {
  lines: NoteLine[];
  rendered = '';
  caret: Caret = { line: 0, offset: 0 };
  composing = false;
  readonly history: EditorHistory;

  constructor(readonly root: HTMLElement, lines: NoteLine[], private readonly options: EditorCoreOptions) {
    this.lines = normalizeBody(lines);
    this.history = new EditorHistory(options.historyLimit ?? 100);
    this.render(false);
  }

  private get doc(): Document {
    return this.root.ownerDocument;
  }

  render(restore = true): void {
    const slots = renderLines(this.root, this.lines, Boolean(this.options.blockRenderer));
    this.rendered = json(this.lines);
    this.options.onSlots?.(slots);
    if (restore && this.doc.activeElement === this.root) placeCaret(this.root, this.caret);
  }

  /** A change of the lines from outside; our own echo is ignored. */
  setLines(given: NoteLine[]): void {
    const lines = normalizeBody(given);
    if (json(lines) === this.rendered) return;
    this.lines = lines;
    this.caret = { line: Math.min(this.caret.line, lines.length - 1), offset: this.caret.offset };
    this.render();
  }

  private commit(edit: Edit): void {
    this.history.record(json(this.lines));
    this.lines = normalizeBody(edit.lines);
    this.caret = edit.caret;
    this.render();
    if (this.doc.activeElement === this.root) placeCaret(this.root, this.caret);
    this.options.onChange(this.lines);
  }

  rememberCaret(): void {
    const sel = selectionCarets(this.root);
    if (sel) this.caret = sel.focus;
  }

  /** The lines from the selection's anchor line to its focus line, or the caret's line. */
  private affected(): [number, number] {
    const sel = selectionCarets(this.root);
    if (sel && !sel.collapsed) return [Math.min(sel.anchor.line, sel.focus.line), Math.max(sel.anchor.line, sel.focus.line)];
    const line = sel?.focus.line ?? this.caret.line;
    return [line, line];
  }

  private changeAffected(change: (line: NoteLine) => NoteLine): void {
    this.rememberCaret();
    const [from, to] = this.affected();
    this.commit({ lines: changeLines(this.lines, from, to, change), caret: this.caret });
  }

  /** Reads what the browser made of the lines after typing; one history step when they changed. */
  readBack(): void {
    if (this.composing) return;
    const selection = this.doc.getSelection();
    const read = readLines(this.root, this.lines, { node: selection?.focusNode ?? null, offset: selection?.focusOffset ?? 0 });
    const lines = normalizeBody(read.lines);
    const stray = read.stray;
    this.rememberCaret();
    if (read.caret) this.caret = read.caret;
    const changed = json(lines) !== json(this.lines);
    const redraw = stray || lineElements(this.root).length !== this.lines.length || lines.length !== this.lines.length;
    if (!changed) {
      this.root.setAttribute('data-empty', isEmptyDocument(this.lines) ? 'true' : 'false');
      return;
    }
    this.history.record(json(this.lines));
    this.lines = lines;
    if (redraw) this.render();
    else {
      this.rendered = json(lines);
      this.root.setAttribute('data-empty', isEmptyDocument(lines) ? 'true' : 'false');
    }
    this.options.onChange(this.lines);
  }

  // ---- events ----

  keyDown(event: KeyboardEvent): void {
    if (this.composing || event.isComposing || event.keyCode === 229) return;
    const mod = event.metaKey || event.ctrlKey;
    const key = event.key.toLowerCase();
    if (mod && key === 'z') {
      event.preventDefault();
      if (event.shiftKey) this.redo();
      else this.undo();
      return;
    }
    if (mod && !event.shiftKey && !event.altKey && (key === 'b' || key === 'i' || key === 'u')) {
      event.preventDefault();
      this.inline(key === 'b' ? 'bold' : key === 'i' ? 'italic' : 'underline');
      return;
    }
    if (event.key !== 'Enter' && event.key !== 'Backspace') return;
    const sel = selectionCarets(this.root);
    if (sel && !sel.collapsed) return;
    const caret = sel?.focus ?? this.caret;
    if (event.key === 'Enter') {
      event.preventDefault();
      this.readBack();
      this.commit(enterAt(this.lines, caret));
      return;
    }
    const edit = backspaceAtStart(this.lines, caret);
    if (!edit) return;
    event.preventDefault();
    this.readBack();
    this.commit(edit);
  }

  /** Pressing a check box toggles its tick and leaves the caret where it was. */
  markerDown(event: MouseEvent): void {
    const target = event.target instanceof Element ? event.target.closest('[data-marker]') : null;
    if (!target || !target.classList.contains('check')) return;
    event.preventDefault();
    this.rememberCaret();
    const index = lineElements(this.root).indexOf(target.parentElement as HTMLElement);
    if (index < 0) return;
    this.commit({ lines: changeLines(this.lines, index, index, toggleCheckLine), caret: this.caret });
  }

  paste(event: ClipboardEvent): void {
    event.preventDefault();
    this.insertText(event.clipboardData?.getData('text/plain') ?? '');
  }

  compositionStart(): void {
    this.composing = true;
  }

  compositionEnd(): void {
    this.composing = false;
    this.readBack();
  }

  // ---- operations of the handle ----

  focus(): void {
    this.root.focus();
    placeCaret(this.root, this.caret);
  }

  currentLine(): number {
    this.rememberCaret();
    return this.caret.line;
  }

  setLineKind(kind: NoteLineKind): void {
    this.changeAffected(setKind(kind));
  }

  toggleCheck(): void {
    this.changeAffected(toggleCheckLine);
  }

  setHeading(level: number): void {
    this.changeAffected(headingLine(level));
  }

  indent(delta: number): void {
    this.changeAffected(indentLine(delta));
  }

  private exec(command: string, value?: string, css = false): void {
    const doc = this.doc as Document & { execCommand?: Document['execCommand'] };
    if (typeof doc.execCommand !== 'function') return;
    try {
      doc.execCommand('styleWithCSS', false, css ? 'true' : 'false');
      doc.execCommand(command, false, value);
    } catch {
      // An engine without the command leaves the text as it is.
    }
  }

  inline(command: InlineCommand): void {
    this.exec(command);
    this.readBack();
    this.options.onSelectionChange?.();
  }

  color(css: string | null, highlight: boolean): void {
    this.exec(highlight ? 'hiliteColor' : 'foreColor', css ?? (highlight ? 'transparent' : 'inherit'), true);
    this.readBack();
  }

  clearFormat(): void {
    this.exec('removeFormat');
    this.readBack();
    this.changeAffected(clearLineFormat);
  }

  insertImages(ids: readonly string[]): void {
    this.commit(insertImagesAfter(this.lines, this.caret, ids));
  }

  insertText(text: string): void {
    if (!text) return;
    const sel = selectionCarets(this.root);
    let lines = this.lines;
    let caret = sel?.focus ?? this.caret;
    if (sel && !sel.collapsed) {
      const [start, end] = before(sel.anchor, sel.focus) ? [sel.anchor, sel.focus] : [sel.focus, sel.anchor];
      ({ lines, caret } = deleteRange(lines, start, end));
    }
    this.commit(insertTextAt(lines, caret, text));
  }

  insertLines(lines: readonly NoteLine[]): void {
    this.rememberCaret();
    this.commit(insertLinesAfter(this.lines, this.caret, lines));
  }

  removeImage(imageId: string): void {
    const at = this.lines.findIndex((l) => l.kind === 'img' && l.imageId === imageId);
    if (at < 0) return;
    const lines = this.lines.filter((_, i) => i !== at);
    this.commit({ lines: lines.length ? lines : [{ kind: 'p', spans: [], style: this.lines[0].style }], caret: { line: Math.max(0, at - 1), offset: 0 } });
  }

  resizeImage(imageId: string, width: number): void {
    const lines = this.lines.map((l): NoteLine => {
      if (l.kind !== 'img' || l.imageId !== imageId) return l;
      const next = { ...l };
      const w = normalizeImageWidth(width);
      if (w === undefined) delete next.imageWidth;
      else next.imageWidth = w;
      return next;
    });
    this.commit({ lines, caret: this.caret });
  }

  undo(): void {
    this.step(this.history.undo(json(this.lines)));
  }

  redo(): void {
    this.step(this.history.redo(json(this.lines)));
  }

  private step(state: string | null): void {
    if (state === null) return;
    this.lines = JSON.parse(state) as NoteLine[];
    this.caret = { line: Math.min(this.caret.line, this.lines.length - 1), offset: this.caret.offset };
    this.render();
    this.options.onChange(this.lines);
  }

  isBold(): boolean {
    try {
      return this.doc.queryCommandState?.('bold') === true;
    } catch {
      return false;
    }
  }

  /** Whether the caret's line is atomic (a picture or data block). */
  onAtomicLine(): boolean {
    return isAtomic(this.lines[this.caret.line]);
  }
}
