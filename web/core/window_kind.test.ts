import { describe, expect, it } from 'vitest';
import { windowKindFromSearch } from './window_kind';

describe('windowKindFromSearch', () => {
  it.each([
    ['', 'main'],
    ['?window=tray', 'tray'],
    ['?window=focus-float', 'focus-float'],
    ['?window=debug-storage', 'debug-storage'],
    ['?window=TRAY', 'main'],
    ['?window=', 'main'],
    ['?other=1&window=tray', 'tray'],
  ])('%s -> %s', (search, kind) => {
    expect(windowKindFromSearch(search)).toBe(kind);
  });
});
