// The rich editor of notes and reviews: one editable element over the line model, with the
// pictures and data blocks drawn by the host into their lines.
import { type ReactNode, type Ref, useEffect, useImperativeHandle, useLayoutEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import type { NoteLine, NoteLineKind } from './note_body';
import { EditorCore, type InlineCommand } from './editor_core';
import type { EditorSlot } from './rich_editor_dom';
import styles from './RichEditor.module.css';

export interface ImageControls {
  remove(): void;
  resize(width: number): void;
}

export interface RichEditorHandle {
  focus(): void;
  currentLine(): number;
  setLineKind(kind: NoteLineKind): void;
  toggleCheck(): void;
  setHeading(level: number): void;
  indent(delta: number): void;
  inline(command: InlineCommand): void;
  /** A CSS colour, or none to clear. */
  color(css: string | null, highlight: boolean): void;
  clearFormat(): void;
  insertImages(ids: readonly string[]): void;
  insertText(text: string): void;
  insertLines(lines: readonly NoteLine[]): void;
  undo(): void;
  redo(): void;
  isBold(): boolean;
}

export interface RichEditorProps {
  lines: NoteLine[];
  onChange(lines: NoteLine[]): void;
  placeholder?: string;
  renderImage(imageId: string, width: number | undefined, controls: ImageControls): ReactNode;
  renderReviewBlock?: (line: NoteLine) => ReactNode;
  onSelectionChange?: () => void;
  className?: string;
  autoFocus?: boolean;
  label?: string;
  ref?: Ref<RichEditorHandle>;
}

export function RichEditor({ lines, onChange, placeholder, renderImage, renderReviewBlock, onSelectionChange, className, autoFocus, label, ref }: RichEditorProps) {
  const root = useRef<HTMLDivElement>(null);
  const core = useRef<EditorCore | null>(null);
  const [slots, setSlots] = useState<EditorSlot[]>([]);
  const callbacks = useRef({ onChange, onSelectionChange });
  callbacks.current = { onChange, onSelectionChange };

  useLayoutEffect(() => {
    const el = root.current!;
    const editor = new EditorCore(el, lines, {
      onChange: (next) => callbacks.current.onChange(next),
      onSlots: setSlots,
      onSelectionChange: () => callbacks.current.onSelectionChange?.(),
      blockRenderer: Boolean(renderReviewBlock),
    });
    core.current = editor;
    if (autoFocus) editor.focus();
    const select = () => {
      editor.rememberCaret();
      callbacks.current.onSelectionChange?.();
    };
    const listeners: [string, EventListener][] = [
      ['keydown', (e) => editor.keyDown(e as KeyboardEvent)],
      ['keyup', select],
      ['mouseup', select],
      ['blur', () => editor.rememberCaret()],
      ['input', (e) => {
        if (!(e as InputEvent).isComposing) editor.readBack();
      }],
      ['compositionstart', () => editor.compositionStart()],
      ['compositionend', () => editor.compositionEnd()],
      ['paste', (e) => editor.paste(e as ClipboardEvent)],
      ['mousedown', (e) => editor.markerDown(e as MouseEvent)],
      // Nothing dropped lands in the text: pictures come through the toolbar.
      ['dragover', (e) => e.preventDefault()],
      ['drop', (e) => e.preventDefault()],
    ];
    for (const [name, fn] of listeners) el.addEventListener(name, fn);
    return () => {
      for (const [name, fn] of listeners) el.removeEventListener(name, fn);
      core.current = null;
    };
    // The editor is made once; later lines arrive through setLines below.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  useEffect(() => {
    core.current?.setLines(lines);
  }, [lines]);

  useImperativeHandle(ref, (): RichEditorHandle => {
    const c = () => core.current!;
    return {
      focus: () => c().focus(),
      currentLine: () => c().currentLine(),
      setLineKind: (kind) => c().setLineKind(kind),
      toggleCheck: () => c().toggleCheck(),
      setHeading: (level) => c().setHeading(level),
      indent: (delta) => c().indent(delta),
      inline: (command) => c().inline(command),
      color: (css, highlight) => c().color(css, highlight),
      clearFormat: () => c().clearFormat(),
      insertImages: (ids) => c().insertImages(ids),
      insertText: (text) => c().insertText(text),
      insertLines: (added) => c().insertLines(added),
      undo: () => c().undo(),
      redo: () => c().redo(),
      isBold: () => c().isBold(),
    };
  }, []);

  return (
    <>
      <div
        ref={root}
        className={[styles.editor, className].filter(Boolean).join(' ')}
        contentEditable
        suppressContentEditableWarning
        role="textbox"
        aria-multiline="true"
        aria-label={label}
        spellCheck={false}
        data-placeholder={placeholder}
      />
      {slots.map((slot) =>
        createPortal(
          slot.line.kind === 'img'
            ? renderImage(slot.line.imageId ?? '', slot.line.imageWidth, {
              remove: () => core.current?.removeImage(slot.line.imageId ?? ''),
              resize: (width) => core.current?.resizeImage(slot.line.imageId ?? '', width),
            })
            : renderReviewBlock?.(slot.line),
          slot.element,
          `${slot.index}-${slot.line.imageId ?? slot.line.reviewBlock?.id}`,
        ),
      )}
    </>
  );
}
