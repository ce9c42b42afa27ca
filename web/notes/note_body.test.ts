import { describe, expect, it } from 'vitest';
import {
  decodeBody, EMPTY_STYLE, encodeBody, isBlankBody, type NoteLine, normalizeBody, numberedIndex, plainText, withImageLines,
} from './note_body';
import { argbToCss, cssColorToArgb, cssHexToArgb } from './note_color';

const p = (text: string, extra: Partial<NoteLine> = {}): NoteLine => ({
  kind: 'p', spans: text ? [{ text, bold: false }] : [], style: { ...EMPTY_STYLE }, ...extra,
});
const img = (id: string, imageWidth?: number): NoteLine => ({ kind: 'img', spans: [], style: { ...EMPTY_STYLE }, imageId: id, imageWidth });

describe('encodeBody', () => {
  it.each([
    ['an image at full width has no w', [img('a', 1)], '[{"k":"img","i":"a"}]'],
    ['a width below 0.3 is stored as 0.3', [img('a', 0.25)], '[{"k":"img","i":"a","w":0.3}]'],
    ['widths round to hundredths', [img('a', 0.456)], '[{"k":"img","i":"a","w":0.46}]'],
    ['a check line always stores c', [{ ...p('x'), kind: 'check' as const, checked: false }], '[{"k":"check","c":false,"s":[{"t":"x"}]}]'],
    ['a p line never stores c', [{ ...p('x'), checked: true }], '[{"k":"p","s":[{"t":"x"}]}]'],
    ['heading 1 writes all five line-style keys', [p('T', { style: { ...EMPTY_STYLE, heading: 1 } })],
      '[{"k":"p","s":[{"t":"T"}],"f":{"h":1,"d":0,"i":false,"u":false,"s":false}}]'],
    ['colour, background, size and muted follow in order',
      [p('T', { style: { ...EMPTY_STYLE, muted: true, size: 14, background: 2, color: 1 } })],
      '[{"k":"p","s":[{"t":"T"}],"f":{"h":0,"d":0,"i":false,"u":false,"s":false,"c":1,"b":2,"z":14,"m":true}}]'],
    ['an inline style writes i, u, s and only set colours',
      [{ ...p(''), spans: [{ text: 'a', bold: true, style: { i: true, u: false, s: false, c: 5 } }] }],
      '[{"k":"p","s":[{"t":"a","b":true,"f":{"i":true,"u":false,"s":false,"c":5}}]}]'],
    ['a review block writes its text as one span and the block last',
      [{ ...p('ignored'), reviewBlock: { id: 'r1', kind: 'todo', text: '完成 3 项' } }],
      '[{"k":"p","s":[{"t":"完成 3 项"}],"r":{"id":"r1","kind":"todo","text":"完成 3 项"}}]'],
    ['an empty list is one empty paragraph', [], '[{"k":"p","s":[]}]'],
  ])('%s', (_name, lines, expected) => {
    expect(encodeBody(lines as NoteLine[])).toBe(expected);
  });

  it('merges adjacent spans of the same look and drops empty ones', () => {
    const lines: NoteLine[] = [{
      ...p(''),
      spans: [
        { text: 'a', bold: true }, { text: '', bold: false }, { text: 'b', bold: true },
        { text: 'c', bold: false }, { text: 'd', bold: false, style: { i: false, u: false, s: false } },
        { text: 'e', bold: false, style: { i: true, u: false, s: false, c: 1 } },
        { text: 'f', bold: false, style: { i: true, u: false, s: false, c: 2 } },
      ],
    }];
    expect(normalizeBody(lines)[0].spans).toEqual([
      { text: 'ab', bold: true },
      { text: 'cd', bold: false },
      { text: 'e', bold: false, style: { i: true, u: false, s: false, c: 1 } },
      { text: 'f', bold: false, style: { i: true, u: false, s: false, c: 2 } },
    ]);
  });

  it('an image line keeps only kind, id and width', () => {
    const dirty = { ...img('a', 0.5), spans: [{ text: 'x', bold: false }], checked: true, style: { ...EMPTY_STYLE, heading: 2 } };
    expect(encodeBody([dirty])).toBe('[{"k":"img","i":"a","w":0.5}]');
  });
});

describe('decodeBody', () => {
  it.each([
    ['empty text', '', [p('')]],
    ['missing text', null, [p('')]],
    ['plain text', 'hello', [p('hello')]],
    ['plain text lines, empty parts without spans', 'a\n\nb', [p('a'), p(''), p('b')]],
    ['JSON that is not an array reads as text', '{"k":"p"}', [p('{"k":"p"}')]],
    ['an array without usable lines is one empty paragraph', '[1, null, {"k":"img"}]', [p('')]],
  ])('%s', (_name, text, expected) => {
    expect(decodeBody(text as string | null)).toEqual(expected);
  });

  it('clamps line styles and coerces colours to unsigned', () => {
    const [line] = decodeBody('[{"k":"zz","s":[{"t":"x","f":{"i":1,"u":true,"c":-1}}],"f":{"h":5,"d":9,"z":40,"c":-16777216,"m":"yes"}}]');
    expect(line.kind).toBe('p');
    expect(line.style).toEqual({ heading: 2, indent: 6, italic: false, underline: false, strike: false, muted: false, size: 28, color: 0xff000000 });
    expect(line.spans).toEqual([{ text: 'x', bold: false, style: { i: false, u: true, s: false, c: 0xffffffff } }]);
  });

  it('reads size below the range as 12, checks only "check" lines with c exactly true', () => {
    const lines = decodeBody('[{"k":"check","c":true,"s":[]},{"k":"check","c":"true","s":[]},{"k":"ul","c":true,"s":[],"f":{"z":3}}]');
    expect(lines.map((l) => l.checked)).toEqual([true, undefined, undefined]);
    expect(lines[2].style.size).toBe(12);
  });

  it('reads a review block without spans', () => {
    const [line] = decodeBody('[{"k":"p","s":[{"t":"x"}],"r":{"id":"b1","kind":"plan","text":"计划"}}]');
    expect(line.spans).toEqual([]);
    expect(line.reviewBlock).toEqual({ id: 'b1', kind: 'plan', text: '计划' });
    expect(plainText([line])).toBe('计划');
  });

  it('reads the legacy form', () => {
    const legacy = '[{"a":"check","b":true,"c":[{"a":"买菜","b":true},{"a":5},{"a":"，回家"}]},{"a":"img","d":"i1","e":0.5},{"a":"img"},{"a":"ol","b":true,"c":[]}]';
    expect(decodeBody(legacy)).toEqual([
      { kind: 'check', checked: true, style: EMPTY_STYLE, spans: [{ text: '买菜', bold: true }, { text: '，回家', bold: false }] },
      { kind: 'img', spans: [], style: EMPTY_STYLE, imageId: 'i1', imageWidth: 0.5 },
      { kind: 'ol', spans: [], style: EMPTY_STYLE },
    ]);
  });

  it.each([
    ['b true', true, true],
    ['b "true"', '"true"', undefined],
    ['b 1', 1, undefined],
    ['b false', false, undefined],
    ['b missing', null, undefined],
  ])('a legacy check line with %s', (_name, b, checked) => {
    const el = b === null ? '{"a":"check","c":[{"a":"x"}]}' : `{"a":"check","b":${String(b)},"c":[{"a":"x"}]}`;
    expect(decodeBody(`[${el}]`)[0].checked).toBe(checked);
  });

  it('a broken legacy text reads as plain text', () => {
    expect(decodeBody('[{"a":"p",')).toEqual([p('[{"a":"p",')]);
  });

  it('round-trips what it writes', () => {
    const lines: NoteLine[] = [
      p('标题', { style: { ...EMPTY_STYLE, heading: 1, color: 4281562867 } }),
      { kind: 'check', checked: true, style: { ...EMPTY_STYLE, indent: 2 }, spans: [{ text: '🍎 苹果', bold: false, style: { i: false, u: true, s: false } }] },
      img('i1', 0.72),
    ];
    expect(decodeBody(encodeBody(lines))).toEqual(normalizeBody(lines));
  });
});

describe('body queries', () => {
  it('isBlankBody ignores images and white space', () => {
    expect(isBlankBody([img('a'), p('  \n ')])).toBe(true);
    expect(isBlankBody([img('a'), p(' x ')])).toBe(false);
  });

  it('numberedIndex counts the run of numbered lines', () => {
    const ol = (t: string): NoteLine => ({ ...p(t), kind: 'ol' });
    const lines = [ol('a'), ol('b'), p('c'), ol('d'), ol('e'), ol('f')];
    expect([0, 1, 2, 3, 4, 5].map((i) => numberedIndex(lines, i))).toEqual([1, 2, 0, 1, 2, 3]);
  });

  it('withImageLines drops unknown images and appends missing ones before one empty paragraph', () => {
    const lines = [p('a'), img('gone'), img('keep'), p(''), p('')];
    expect(withImageLines(lines, ['keep', 'new1', 'new2'])).toEqual([
      p('a'), img('keep'), img('new1'), img('new2'), p(''),
    ]);
    expect(withImageLines([img('gone')], [])).toEqual([p('')]);
    expect(withImageLines([p('a'), p('')], [])).toEqual([p('a'), p('')]);
  });
});

describe('note colours', () => {
  it.each([
    ['#3376f3', 4281562867],
    ['#3376F3aa', 4281562867],
    ['3376f3', 4281562867],
    ['#xyz', undefined],
  ])('cssHexToArgb(%s)', (hex, value) => {
    expect(cssHexToArgb(hex)).toBe(value);
  });

  it.each([
    [4281562867, 'rgba(51, 118, 243, 1.000)'],
    [0x80ff0000, 'rgba(255, 0, 0, 0.502)'],
    [-13404429, 'rgba(51, 118, 243, 1.000)'],
    [undefined, undefined],
  ])('argbToCss(%s)', (argb, css) => {
    expect(argbToCss(argb)).toBe(css);
  });

  it.each([
    ['rgb(51, 118, 243)', 4281562867],
    ['rgba(255, 0, 0, 0.5)', 0x80ff0000],
    ['#3376f3', 4281562867],
    ['red', undefined],
    ['', undefined],
  ])('cssColorToArgb(%s)', (css, argb) => {
    expect(cssColorToArgb(css)).toBe(argb);
  });
});
