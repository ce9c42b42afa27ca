import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { setPageBridge } from '../../core/bridge';
import { createFakeBridge, MemoryStorage } from '../../core/bridge_fake';
import { UI_PREFS_KEY } from '../../core/ui_prefs';
import {
  defaultSidebarNavigation, isNavPage, moveSidebarItem, NAV_ITEMS, NAV_ROUTE, normalizeSidebarNavigation, saveSidebarNavigation,
  setSidebarItemEnabled, SIDEBAR_NAVIGATION_CHANGE_EVENT, useSidebarNavigation, visibleSidebarItems,
} from './sidebar_navigation';

const ALL = NAV_ITEMS.map((n) => n.id);
/** Rail order as "id" for enabled and "-id" for disabled entries. */
const spell = (entries: { id: string; enabled: boolean }[]) => entries.map((e) => (e.enabled ? e.id : `-${e.id}`)).join(' ');
const parse = (text: string) => text.split(' ').map((t) => ({ id: t.replace(/^-/, ''), enabled: !t.startsWith('-') }));

describe('normalizeSidebarNavigation', () => {
  it.each([
    ['not an array', { today: true }, ALL.join(' ')],
    ['null', null, ALL.join(' ')],
    ['skips non-objects, unknown and repeated ids', [7, 'jar', null, [1], { id: 'mail' }, { id: 'records' }, { id: 'records', enabled: false }], `records ${ALL.filter((i) => i !== 'records').join(' ')}`],
    ['a non-boolean enabled counts as true', [{ id: 'stats', enabled: 'no' }, { id: 'today', enabled: 0 }], `stats today ${ALL.filter((i) => i !== 'stats' && i !== 'today').join(' ')}`],
    ['keeps disabled entries where they stand', [{ id: 'view', enabled: false }, { id: 'today' }], `-view today ${ALL.filter((i) => i !== 'view' && i !== 'today').join(' ')}`],
    // Only the jar, disabled: the jar stays first and off, the rest follow enabled.
    ['only the jar, disabled', [{ id: 'jar', enabled: false }], `-jar ${ALL.filter((i) => i !== 'jar').join(' ')}`],
    ['nothing enabled enables the first', ALL.map((id) => ({ id, enabled: false })), ALL.map((id, i) => (i === 0 ? id : `-${id}`)).join(' ')],
  ])('%s', (_name, stored, expected) => {
    expect(spell(normalizeSidebarNavigation(stored))).toBe(expected);
  });

  it('the default is every entry in table order, enabled, and the rail shows them in that order', () => {
    expect(spell(defaultSidebarNavigation())).toBe(ALL.join(' '));
    expect(visibleSidebarItems([{ id: 'jar', enabled: false }]).map((i) => i.id)).toEqual(ALL.filter((i) => i !== 'jar'));
    expect(visibleSidebarItems(undefined).map((i) => i.label)).toEqual(['今天', '事项', '专注', '统计', '回顾', '罐罐', '自习室', '记录']);
  });
});

describe('rail edits', () => {
  const START = 'today tasks focus stats -view -jar group records';
  it.each([
    ['disables: to the very end', 'tasks', false, 'today focus stats group records -view -jar -tasks'],
    ['enables: to the end of the enabled run', 'jar', true, 'today tasks focus stats group records jar -view'],
    ['already in that state: unchanged', 'today', true, START],
    ['unknown id: unchanged', 'mail', false, START],
  ])('setSidebarItemEnabled %s', (_name, id, enabled, expected) => {
    expect(spell(setSidebarItemEnabled({ sidebarNavigation: parse(START) }, id, enabled))).toBe(expected);
  });

  it('disabling the last enabled entry changes nothing', () => {
    const one = parse('records -today -tasks -focus -stats -view -jar -group');
    expect(spell(setSidebarItemEnabled({ sidebarNavigation: one }, 'records', false))).toBe(spell(one));
  });

  it.each([
    ['down: after the target', 'today', 'stats', 'tasks focus stats today group records -view -jar'],
    ['up: before the target', 'records', 'tasks', 'today records tasks focus stats group -view -jar'],
    ['to its neighbour below', 'today', 'tasks', 'tasks today focus stats group records -view -jar'],
    ['the same id: unchanged', 'focus', 'focus', START],
    ['a disabled entry does not move', 'view', 'today', START],
    ['onto a disabled target: unchanged', 'today', 'jar', START],
  ])('moveSidebarItem %s', (_name, id, target, expected) => {
    expect(spell(moveSidebarItem({ sidebarNavigation: parse(START) }, id, target))).toBe(expected);
  });

  it('NAV_ROUTE covers every rail id; isNavPage knows only those', () => {
    expect(Object.keys(NAV_ROUTE).sort()).toEqual([...ALL].sort());
    expect(NAV_ROUTE.stats).toBe('/app/stats');
    expect([isNavPage('group'), isNavPage('login'), isNavPage('toString'), isNavPage(3)]).toEqual([true, false, false, false]);
  });
});

describe('stored rail', () => {
  let storage: MemoryStorage;
  beforeEach(() => {
    storage = new MemoryStorage();
    setPageBridge(createFakeBridge({ storage }));
  });
  afterEach(() => setPageBridge(null));

  it('save writes the normal form beside the other preferences and tells this window', () => {
    storage.setItem(UI_PREFS_KEY, JSON.stringify({ colorScheme: 'dark' }));
    let told = 0;
    const count = () => (told += 1);
    window.addEventListener(SIDEBAR_NAVIGATION_CHANGE_EVENT, count);
    saveSidebarNavigation({ sidebarNavigation: [{ id: 'records' }, { id: 'records' }, { id: 'bogus' }] });
    window.removeEventListener(SIDEBAR_NAVIGATION_CHANGE_EVENT, count);
    const stored = JSON.parse(storage.getItem(UI_PREFS_KEY) ?? '{}');
    expect(stored.colorScheme).toBe('dark');
    expect(spell(stored.sidebarNavigation)).toBe(`records ${ALL.filter((i) => i !== 'records').join(' ')}`);
    expect(told).toBe(1);
  });

  it('the hook follows a save here and another window\'s write, but not other keys', () => {
    const { result } = renderHook(() => useSidebarNavigation());
    expect(spell(result.current)).toBe(ALL.join(' '));
    act(() => void saveSidebarNavigation({ sidebarNavigation: setSidebarItemEnabled({}, 'jar', false) }));
    expect(result.current.find((e) => e.id === 'jar')?.enabled).toBe(false);
    // Another window writes the record: only the storage event tells this one.
    storage.setItem(UI_PREFS_KEY, JSON.stringify({ sidebarNavigation: [{ id: 'group' }] }));
    act(() => void window.dispatchEvent(new StorageEvent('storage', { key: 'something-else' })));
    expect(result.current[0].id).toBe('today');
    act(() => void window.dispatchEvent(new StorageEvent('storage', { key: UI_PREFS_KEY })));
    expect(result.current[0].id).toBe('group');
    storage.setItem(UI_PREFS_KEY, JSON.stringify({ sidebarNavigation: [{ id: 'view' }] }));
    act(() => void window.dispatchEvent(new StorageEvent('storage', { key: null })));
    expect(result.current[0].id).toBe('view');
  });
});
