import { act, cleanup, createEvent, fireEvent, render } from '@testing-library/react';
import { createRef } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { EMPTY_STYLE, type NoteLine, type NoteSpan } from './note_body';
import { RichEditor, type RichEditorHandle, type RichEditorProps } from './RichEditor';
import { caretOf, placeCaret, readLines } from './rich_editor_dom';
import type { Caret } from './rich_editor_model';

afterEach(cleanup);

const line = (kind: NoteLine['kind'], text: string | NoteSpan[], extra: Partial<NoteLine> = {}): NoteLine => ({
  kind,
  spans: typeof text === 'string' ? (text ? [{ text, bold: false }] : []) : text,
  style: { ...EMPTY_STYLE },
  ...(kind === 'check' ? { checked: false } : {}),
  ...extra,
});
const p = (text: string | NoteSpan[], extra: Partial<NoteLine> = {}) => line('p', text, extra);
const img = (id: string): NoteLine => ({ kind: 'img', spans: [], style: { ...EMPTY_STYLE }, imageId: id });

function mount(lines: NoteLine[], renderImage: RichEditorProps['renderImage'] = () => <span>picture</span>) {
  const onChange = vi.fn();
  const ref = createRef<RichEditorHandle>();
  const view = render(<RichEditor ref={ref} lines={lines} onChange={onChange} placeholder="写点什么" renderImage={renderImage} />);
  const root = view.getByRole('textbox');
  root.tabIndex = 0;
  root.focus();
  const last = (): NoteLine[] => onChange.mock.calls.at(-1)?.[0];
  const caret = (): Caret | null => {
    const s = document.getSelection()!;
    return caretOf(root, s.focusNode, s.focusOffset);
  };
  const at = (c: Caret) => placeCaret(root, c);
  const press = (key: string, init: KeyboardEventInit = {}) => {
    const event = createEvent.keyDown(root, { key, bubbles: true, cancelable: true, ...init });
    fireEvent(root, event);
    return event.defaultPrevented;
  };
  return { root, onChange, ref, last, caret, at, press, view, renderImage };
}

const texts = (lines: NoteLine[]) => lines.map((l) => (l.kind === 'img' ? `[img ${l.imageId}]` : `${l.kind}:${l.spans.map((s) => s.text).join('')}`));

describe('Enter and Backspace', () => {
  it.each([
    ['Enter at the end of a bulleted line adds a bulleted line', [line('ul', '买菜')], { line: 0, offset: 2 }, 'Enter', ['ul:买菜', 'ul:'], { line: 1, offset: 0 }],
    ['Enter on an empty bulleted line turns it into a paragraph', [line('ul', '买菜'), line('ul', '')], { line: 1, offset: 0 }, 'Enter', ['ul:买菜', 'p:'], { line: 1, offset: 0 }],
    ['Enter in the middle splits the line', [p('今天天气')], { line: 0, offset: 2 }, 'Enter', ['p:今天', 'p:天气'], { line: 1, offset: 0 }],
    ['Enter on an image line adds a paragraph below it', [p('a'), img('i1')], { line: 1, offset: 0 }, 'Enter', ['p:a', '[img i1]', 'p:'], { line: 2, offset: 0 }],
    ['Backspace at the start of a list line makes it a paragraph', [p('a'), line('ol', '一')], { line: 1, offset: 0 }, 'Backspace', ['p:a', 'p:一'], { line: 1, offset: 0 }],
    ['Backspace below a picture removes the picture', [p('a'), img('i1'), p('b')], { line: 2, offset: 0 }, 'Backspace', ['p:a', 'p:b'], { line: 1, offset: 0 }],
    ['Backspace at a line start joins it to the line above', [p('上'), p('下')], { line: 1, offset: 0 }, 'Backspace', ['p:上下'], { line: 0, offset: 1 }],
    ['Backspace at the start of the first line does nothing', [p('a')], { line: 0, offset: 0 }, 'Backspace', ['p:a'], { line: 0, offset: 0 }],
  ] as const)('%s', (_name, lines, start, key, after, caretAfter) => {
    const e = mount([...lines]);
    e.at(start);
    expect(e.press(key)).toBe(true);
    const result = e.last() ?? lines;
    expect(texts(result)).toEqual(after);
    expect(texts(readLines(e.root, result).lines)).toEqual(after);
    expect(e.caret()).toEqual(caretAfter);
  });

  it('Backspace inside a line is left to the browser', () => {
    const e = mount([p('abc')]);
    e.at({ line: 0, offset: 2 });
    expect(e.press('Backspace')).toBe(false);
    expect(e.onChange).not.toHaveBeenCalled();
  });

  it('Backspace at the start of an indented paragraph first takes one indent step', () => {
    const e = mount([p('a'), p('b', { style: { ...EMPTY_STYLE, indent: 2 } })]);
    e.at({ line: 1, offset: 0 });
    e.press('Backspace');
    expect(e.last()[1].style.indent).toBe(1);
    expect(e.last()).toHaveLength(2);
  });

  it('Enter splits a bold run at the caret; the new heading line is plain and a ticked item comes out unticked', () => {
    const e = mount([p([{ text: 'ab', bold: true }, { text: 'cd', bold: false }], { style: { ...EMPTY_STYLE, heading: 1 } }), line('check', '已买', { checked: true })]);
    e.at({ line: 0, offset: 1 });
    e.press('Enter');
    const [first, second] = e.last();
    expect(first.spans).toEqual([{ text: 'a', bold: true }]);
    expect(second.spans).toEqual([{ text: 'b', bold: true }, { text: 'cd', bold: false }]);
    expect([first.style.heading, second.style.heading]).toEqual([1, 0]);
    e.at({ line: 2, offset: 2 });
    e.press('Enter');
    expect(e.last()[3]).toMatchObject({ kind: 'check', spans: [] });
    expect(e.last()[3].checked).toBeFalsy();
  });
});

describe('line formats through the handle', () => {
  it('lists, checklists, headings and indents, each one undo step', () => {
    const e = mount([p('一'), line('ul', '二'), p('三')]);
    e.at({ line: 1, offset: 0 });
    act(() => e.ref.current!.setLineKind('ul'));
    expect(e.last()[1].kind).toBe('p');
    act(() => e.ref.current!.setLineKind('ol'));
    expect(e.root.querySelector('[data-k="ol"] [data-marker]')?.textContent).toBe('1.');
    act(() => e.ref.current!.toggleCheck());
    expect(e.last()[1]).toMatchObject({ kind: 'check', checked: false });
    act(() => e.ref.current!.toggleCheck());
    expect(e.last()[1].checked).toBe(true);
    expect(e.root.children[1].getAttribute('data-checked')).toBe('true');
    act(() => e.ref.current!.setHeading(1));
    act(() => e.ref.current!.setHeading(1));
    expect(e.last()[1].style.heading).toBe(0);
    for (let i = 0; i < 8; i += 1) act(() => e.ref.current!.indent(1));
    expect(e.last()[1].style.indent).toBe(6);
    expect(e.root.children[1].getAttribute('style')).toContain('--indent: 6');
    // Undo walks back through every step to the start.
    for (let i = 0; i < 20; i += 1) act(() => e.ref.current!.undo());
    expect(texts(e.last())).toEqual(['p:一', 'ul:二', 'p:三']);
  });

  it('a selection over several lines changes each of them, never a picture', () => {
    const e = mount([p('a'), img('i'), p('b')]);
    const s = document.getSelection()!;
    const range = document.createRange();
    range.setStart(e.root.children[0].firstChild!.firstChild!, 0);
    range.setEnd(e.root.children[2].firstChild!.firstChild!, 1);
    s.removeAllRanges();
    s.addRange(range);
    act(() => e.ref.current!.setLineKind('ol'));
    expect(e.last().map((l) => l.kind)).toEqual(['ol', 'img', 'ol']);
    // Numbering restarts after the picture.
    expect(Array.from(e.root.querySelectorAll('[data-marker]')).map((m) => m.textContent)).toEqual(['1.', '1.']);
  });

  it('a pressed check box toggles its tick without moving the caret', () => {
    const e = mount([line('check', '任务'), p('x')]);
    act(() => e.ref.current!.focus());
    e.at({ line: 1, offset: 1 });
    const marker = e.root.querySelector('[data-marker]')!;
    const down = createEvent.mouseDown(marker, { bubbles: true, cancelable: true });
    fireEvent(marker, down);
    expect(down.defaultPrevented).toBe(true);
    expect(e.last()[0].checked).toBe(true);
    expect(e.caret()).toEqual({ line: 1, offset: 1 });
  });
});

describe('history', () => {
  it('keeps 100 past states; a change after an undo clears redo', () => {
    const e = mount([p('')]);
    for (let i = 1; i <= 101; i += 1) act(() => e.ref.current!.insertText('x'));
    expect(e.last()[0].spans).toEqual([{ text: 'x'.repeat(101), bold: false }]);
    for (let i = 0; i < 150; i += 1) act(() => e.ref.current!.undo());
    // The oldest state (the empty line) was dropped: the first state left has one character.
    expect(e.last()[0].spans[0].text).toBe('x');
    act(() => e.ref.current!.redo());
    expect(e.last()[0].spans[0].text).toBe('xx');
    act(() => e.ref.current!.insertText('y'));
    const before = e.onChange.mock.calls.length;
    act(() => e.ref.current!.redo());
    expect(e.onChange.mock.calls.length).toBe(before);
  });

  it('Ctrl+Z and Ctrl+Shift+Z undo and redo', () => {
    const e = mount([p('a')]);
    e.at({ line: 0, offset: 1 });
    e.press('Enter');
    expect(e.press('z', { ctrlKey: true })).toBe(true);
    expect(texts(e.last())).toEqual(['p:a']);
    e.press('Z', { ctrlKey: true, shiftKey: true });
    expect(texts(e.last())).toEqual(['p:a', 'p:']);
  });
});

describe('text coming in', () => {
  const paste = (root: HTMLElement, text: string) => {
    const event = createEvent.paste(root, { bubbles: true, cancelable: true });
    Object.defineProperty(event, 'clipboardData', { value: { getData: (type: string) => (type === 'text/plain' ? text : '<b>html</b>') } });
    fireEvent(root, event);
    return event.defaultPrevented;
  };

  it('pasting three lines into the middle of a line', () => {
    const e = mount([p('左右')]);
    e.at({ line: 0, offset: 1 });
    expect(paste(e.root, '一\r\n二\n三')).toBe(true);
    expect(texts(e.last())).toEqual(['p:左一', 'p:二', 'p:三右']);
    expect(e.caret()).toEqual({ line: 2, offset: 1 });
  });

  it('pasted and stored markup stays text', () => {
    const e = mount([p('<img src=x onerror=alert(1)>')]);
    e.at({ line: 0, offset: 0 });
    paste(e.root, '<b>粗</b>');
    expect(e.root.querySelector('img, b')).toBeNull();
    expect(e.last()[0].spans.map((s) => s.text).join('')).toBe('<b>粗</b><img src=x onerror=alert(1)>');
  });

  it('typing is read back from the page: runs, their formats, and text outside any line', () => {
    const e = mount([p('ab'), p('cd')]);
    const first = e.root.children[0] as HTMLElement;
    first.innerHTML = '<span>a</span><b>粗<i>斜</i></b><span style="color: rgb(229, 72, 77)">红</span><font color="#30a46c">绿</font><span style="background-color: rgba(0, 0, 0, 0)">透</span>\u200B';
    fireEvent.input(e.root);
    expect(e.last()[0].spans).toEqual([
      { text: 'a', bold: false },
      { text: '粗', bold: true },
      { text: '斜', bold: true, style: { i: true, u: false, s: false } },
      { text: '红', bold: false, style: { i: false, u: false, s: false, c: 0xffe5484d } },
      { text: '绿', bold: false, style: { i: false, u: false, s: false, c: 0xff30a46c } },
      { text: '透', bold: false },
    ]);
    e.root.appendChild(document.createTextNode('散落'));
    fireEvent.input(e.root);
    expect(texts(e.last())).toEqual(['p:a粗斜红绿透', 'p:cd', 'p:散落']);
    // Drawn again: every child is a line.
    expect(Array.from(e.root.childNodes).every((n) => n instanceof HTMLElement && n.hasAttribute('data-line'))).toBe(true);
  });

  it('an input method composes without splitting lines, and the text is read once it ends', () => {
    const e = mount([p('我')]);
    e.at({ line: 0, offset: 1 });
    fireEvent.compositionStart(e.root);
    const span = e.root.querySelector('span')!;
    span.textContent = '我zh';
    fireEvent.input(e.root, { isComposing: true });
    expect(e.press('Enter', { isComposing: true, keyCode: 229 })).toBe(false);
    expect(e.press('Backspace', { keyCode: 229 })).toBe(false);
    expect(e.onChange).not.toHaveBeenCalled();
    span.textContent = '我们';
    fireEvent.compositionEnd(e.root);
    expect(texts(e.last())).toEqual(['p:我们']);
    expect(e.onChange).toHaveBeenCalledTimes(1);
  });

  it('a composition that replaced the empty line by its text becomes that line again, the caret after the text', () => {
    // What WebKit does with GTK's Unicode entry in an empty line: the line element goes, the text stays.
    const e = mount([p('')]);
    e.at({ line: 0, offset: 0 });
    fireEvent.compositionStart(e.root);
    const text = document.createTextNode('第');
    e.root.replaceChildren(text);
    const range = document.createRange();
    range.setStart(text, 1);
    document.getSelection()!.removeAllRanges();
    document.getSelection()!.addRange(range);
    fireEvent.compositionEnd(e.root);
    expect(texts(e.last())).toEqual(['p:第']);
    expect(e.root.children[0].hasAttribute('data-line')).toBe(true);
    expect(e.caret()).toEqual({ line: 0, offset: 1 });
  });

  it('refuses anything dropped on it', () => {
    const e = mount([p('a')]);
    const drop = createEvent.drop(e.root, { bubbles: true, cancelable: true });
    fireEvent(e.root, drop);
    expect(drop.defaultPrevented).toBe(true);
  });
});

describe('pictures and empty state', () => {
  it('pictures go in after the caret line with a paragraph to follow, and draw through the host', () => {
    const renderImage: RichEditorProps['renderImage'] = (id, _w, controls) => (
      <button type="button" onClick={() => (id === 'b' ? controls.remove() : controls.resize(0.5))}>{id}</button>
    );
    const e = mount([p('a')], renderImage);
    e.at({ line: 0, offset: 1 });
    act(() => e.ref.current!.insertImages(['a', 'b']));
    expect(texts(e.last())).toEqual(['p:a', '[img a]', '[img b]', 'p:']);
    expect(e.root.querySelector('[data-i="b"]')?.textContent).toBe('b');
    fireEvent.click(e.view.getByRole('button', { name: 'a' }));
    expect(e.last()[1].imageWidth).toBe(0.5);
    expect(e.root.querySelector('[data-i="a"]')?.getAttribute('data-w')).toBe('0.5');
    fireEvent.click(e.view.getByRole('button', { name: 'b' }));
    expect(texts(e.last())).toEqual(['p:a', '[img a]', 'p:']);
  });

  it('marks the empty document for its placeholder', () => {
    const e = mount([p('')]);
    expect(e.root.getAttribute('data-empty')).toBe('true');
    expect(e.root.getAttribute('data-placeholder')).toBe('写点什么');
    act(() => e.ref.current!.insertText('x'));
    expect(e.root.getAttribute('data-empty')).toBe('false');
  });
});
