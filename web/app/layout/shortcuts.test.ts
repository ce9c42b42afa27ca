import { describe, expect, it } from 'vitest';
import { shortcutAction } from './shortcuts';
import { visibleSidebarItems } from './sidebar_navigation';

// Records first, then today; everything else switched off.
const rail = visibleSidebarItems([
  { id: 'records', enabled: true },
  { id: 'today', enabled: true },
  ...['tasks', 'focus', 'stats', 'view', 'jar', 'group'].map((id) => ({ id, enabled: false })),
]);
const full = visibleSidebarItems(undefined);
const key = (k: string, mods: Partial<Record<'metaKey' | 'ctrlKey' | 'altKey' | 'shiftKey', boolean>> = {}) => ({
  key: k, metaKey: false, ctrlKey: false, altKey: false, shiftKey: false, ...mods,
});

describe('shortcutAction', () => {
  it.each([
    ['Cmd+1 opens the first rail entry', key('1', { metaKey: true }), rail, { type: 'navigate', id: 'records' }],
    ['Ctrl+2 the second', key('2', { ctrlKey: true }), rail, { type: 'navigate', id: 'today' }],
    ['Cmd+3 past the rail does nothing', key('3', { metaKey: true }), rail, null],
    ['Ctrl+8 on the full rail', key('8', { ctrlKey: true }), full, { type: 'navigate', id: 'records' }],
    ['Ctrl+9 on the full rail of eight', key('9', { ctrlKey: true }), full, null],
    ['Ctrl+0 is not a position', key('0', { ctrlKey: true }), full, null],
    ['Cmd+, opens the settings', key(',', { metaKey: true }), rail, { type: 'settings' }],
    ['Cmd+Shift+1 does nothing', key('1', { metaKey: true, shiftKey: true }), rail, null],
    ['Ctrl+Alt+1 does nothing', key('1', { ctrlKey: true, altKey: true }), rail, null],
    ['Ctrl+Shift+, does nothing', key(',', { ctrlKey: true, shiftKey: true }), rail, null],
    ['a digit alone does nothing', key('1'), rail, null],
    ['Ctrl+K is not the rail\'s', key('k', { ctrlKey: true }), rail, null],
  ])('%s', (_name, event, items, expected) => {
    expect(shortcutAction(event, items)).toEqual(expected);
  });
});
