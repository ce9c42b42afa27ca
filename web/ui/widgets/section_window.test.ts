import { describe, expect, it } from 'vitest';
import { sliceSections, type WindowSection } from './section_window';

// Two sections: A (header 0, rows 1-4) and B (header 5, rows 6-7). Headers 40 px; rows 50 px
// with the gap, the last row of a section 48 (no gap below it).
const sections: WindowSection[] = [
  { key: 'a', rowKeys: ['a0', 'a1', 'a2', 'a3'] },
  { key: 'b', rowKeys: ['b0', 'b1'] },
];
const headers = [0, 5];
const sizes = [40, 50, 50, 50, 48, 40, 50, 48];
const all = sizes.reduce<Array<{ start: number; end: number }>>((out, size) => {
  const start = out.length ? out[out.length - 1].end : 0;
  return [...out, { start, end: start + size }];
}, []);

/** Where the drawn items land when the slices are laid out in flow, as the views do. */
function layOut(shown: number[]) {
  const slices = sliceSections(sections, headers, all, new Set(shown));
  const placed = new Map<number, number>();
  let y = 0;
  slices.forEach((slice, si) => {
    placed.set(headers[si], y);
    y += sizes[headers[si]] + slice.padTop;
    for (const part of slice.parts) {
      if ('space' in part) {
        y += part.space;
        continue;
      }
      const index = headers[si] + 1 + part.row;
      placed.set(index, y);
      y += sizes[index];
    }
    y += slice.padBottom;
  });
  return { slices, placed, height: y };
}

describe('sliceSections', () => {
  it.each([
    ['everything drawn', [0, 1, 2, 3, 4, 5, 6, 7]],
    ['the middle of A', [0, 2, 3, 5]],
    ['only B', [0, 5, 6, 7]],
    ['the top of A and a row of B held far away', [0, 1, 5, 7]],
    ['two runs inside A', [0, 1, 4, 5]],
    ['no rows at all', [0, 5]],
  ])('%s: each drawn item lands where the measurements put it, and the column keeps its height', (_name, shown) => {
    const { placed, height } = layOut(shown);
    expect(height).toBe(all[all.length - 1].end);
    for (const [index, y] of placed) expect(y).toBe(all[index].start);
  });

  it('draws runs with one spacer for the rows between them, and nothing of a section with no rows drawn', () => {
    const { slices } = layOut([0, 1, 4, 5]);
    expect(slices[0]).toEqual({ parts: [{ row: 0 }, { space: 100 }, { row: 3 }], padTop: 0, padBottom: 0 });
    expect(slices[1]).toEqual({ parts: [], padTop: 98, padBottom: 0 });
  });
});
