import { describe, expect, it } from 'vitest';
import { MAX_ROW_DEPTH, ROW_BAD_ID, ROW_NOT_OBJECT, ROW_TOO_DEEP, rowRefusal, wellFormedText, wellFormedValue } from './row_rules';

const nested = (levels: number): unknown => (levels === 0 ? 1 : [nested(levels - 1)]);

describe('rowRefusal: what the service stores', () => {
  it.each<[string, unknown, string]>([
    ['text id', { id: 'a' }, ''],
    ['id with an ideographic space only', { id: '\u3000' }, ''],
    ['integer id', { id: 12 }, ''],
    ['negative integer id', { id: -3 }, ''],
    ['blank id', { id: ' \t\r\n' }, ROW_BAD_ID],
    ['empty id', { id: '' }, ROW_BAD_ID],
    ['fractional id', { id: 1.5 }, ROW_BAD_ID],
    ['id beyond the safe integers', { id: 2 ** 53 }, ROW_BAD_ID],
    ['no id', { name: 'x' }, ROW_BAD_ID],
    ['boolean id', { id: true }, ROW_BAD_ID],
    ['not an object', ['a'], ROW_NOT_OBJECT],
    ['null', null, ROW_NOT_OBJECT],
    ['deepest allowed', { id: 'a', x: nested(MAX_ROW_DEPTH - 1) }, ''],
    ['one level deeper', { id: 'a', x: nested(MAX_ROW_DEPTH) }, ROW_TOO_DEEP],
  ])('%s', (_name, row, reason) => expect(rowRefusal(row)).toBe(reason));
});

describe('well-formed texts', () => {
  it.each<[string, string]>([
    ['\ude00', '\uFFFD'],
    ['a\ud83d', 'a\uFFFD'],
    ['\ud83d\ude00', '\ud83d\ude00'],
    ['\ude00\ud83d', '\uFFFD\uFFFD'],
    ['\ud83d\ud83d\ude00', '\uFFFD\ud83d\ude00'],
    ['plain 文字', 'plain 文字'],
  ])('%j becomes %j', (text, expected) => expect(wellFormedText(text)).toBe(expected));

  it('repairs keys and values at any depth and keeps untouched values as they are', () => {
    const clean = { id: 'a', list: [{ k: 'v' }] };
    expect(wellFormedValue(clean)).toBe(clean);
    expect(wellFormedValue({ id: 'a', ['k\ud800']: ['x', { y: 'cut \ud83d' }], n: 5 })).toEqual({
      id: 'a', ['k\uFFFD']: ['x', { y: 'cut \uFFFD' }], n: 5,
    });
  });
});
