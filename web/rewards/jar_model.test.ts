import { describe, expect, it } from 'vitest';
import type { FruitCollectionRecord, FruitRecipeCard } from './fruit_store';
import type { CraftRecipe } from './fruits';
import {
  buildJarModel, DEFAULT_PREFERENCES, fruitSkinImage, JAR_PREFERENCES_PREFIX, JAR_SKIN_PREVIEW_FRUITS, jarMonths, readJarPreferences,
  seed, shiftMonth, writeJarPreferences,
} from './jar_model';

const at = (month: number, day: number, hour = 10) => new Date(2026, month - 1, day, hour).getTime();
const record = (id: string, fruitId: string, collectedAt: number, over: Partial<FruitCollectionRecord> = {}): FruitCollectionRecord => ({
  id, fruitId, quantity: 1, sessionId: null, collectedAt, rewardType: null, source: 'FOCUS_SESSION', isServerSynced: false,
  syncedAt: null, status: 'active', createdAt: collectedAt, updatedAt: collectedAt, isDirty: true, ...over,
});
const recipe: CraftRecipe = {
  id: 'salad', categoryId: '', name: '水果沙拉', description: '', rarity: 'RARE', ingredients: { APPLE: 2 }, imageUrl: '/crafts/fruit_salad.svg',
  jarWidth: 60, jarHeight: 44, isActive: true, availableFrom: null, availableUntil: null,
};
const card = (id: string, craftedAt: number | null): FruitRecipeCard => ({
  id, recipeId: 'salad', sourceBoxId: null, sessionId: null, obtainedAt: at(3, 1), craftedAt, status: 'active', createdAt: 0, updatedAt: 0, isDirty: false,
});
const counted = (s: { status?: unknown; duration?: unknown }) => s.status === 'normal' && Number(s.duration) >= 60;

describe('jar model', () => {
  it('cuts 51 fruits into a jar of 50 and a jar of 1, in collection order', () => {
    const records = Array.from({ length: 51 }, (_, i) => record(`r${String(i).padStart(2, '0')}`, 'APPLE', at(3, 1) + (50 - i) * 1000));
    const model = buildJarModel(records, [], '2026-03', [], [], counted);
    expect(model.pages.map((p) => p.length)).toEqual([50, 1]);
    expect(model.pages[0][0].key).toBe('r50:0');
    expect(model.pages[1][0].key).toBe('r00:0');
  });

  it.each([
    ['quantity 3 gives three units', record('a', 'PEAR', at(3, 2), { quantity: 3 }), ['a:0', 'a:1', 'a:2']],
    ['quantity 0 gives none', record('b', 'PEAR', at(3, 2), { quantity: 0 }), []],
    ['a fraction is floored', record('c', 'PEAR', at(3, 2), { quantity: 2.7 }), ['c:0', 'c:1']],
    ['an unknown fruit is left out', record('d', 'KIWI', at(3, 2)), []],
    ['an inactive record is left out', record('e', 'PEAR', at(3, 2), { status: 'deleted' }), []],
    ['upper-case ACTIVE counts', record('f', 'PEAR', at(3, 2), { status: 'ACTIVE' }), ['f:0']],
    ['another month is left out', record('g', 'PEAR', at(4, 1)), []],
    ['a fruit used by a craft leaves the jar', record('h', 'APPLE', at(3, 2), { consumedByCraftId: 'c1' }), []],
  ])('%s', (_name, r, keys) => {
    expect(buildJarModel([r], [], '2026-03', [], [], counted).items.map((i) => i.key)).toEqual(keys);
  });

  it('shows a crafted item in the month of its craft with the recipe as its fruit, and always one page', () => {
    const march = buildJarModel([record('a', 'APPLE', at(3, 5))], [], '2026-03', [card('c1', at(3, 4)), card('c2', null)], [recipe], counted);
    expect(march.items.map((i) => i.key)).toEqual(['craft:c1', 'a:0']);
    expect(march.items[0].fruit).toMatchObject({ id: 'salad', name: '水果沙拉', image: '/crafts/fruit_salad.svg' });
    expect(march.items[0].record.source).toBe('CRAFT');
    expect(march.types).toBe(1);
    // Not in the catalogue: not shown.
    expect(buildJarModel([], [], '2026-03', [card('c1', at(3, 4))], [], counted).pages).toEqual([[]]);
  });

  it('counts the minutes and distinct days of the month\'s counted sessions by start time', () => {
    const s = (start: number, duration: number, status = 'normal') => ({ start_time: start, duration, status });
    const model = buildJarModel([], [
      s(at(3, 1, 8), 1500), s(at(3, 1, 20), 1830), s(at(3, 9), 600), s(at(3, 9), 30), s(at(3, 10), 3600, 'deleted'), s(at(4, 1), 3600),
    ], '2026-03', [], [], counted);
    expect([model.minutes, model.days]).toEqual([25 + 31 + 10, 2]);
  });

  it('lists this month, the shown month and every month with an active record, newest first', () => {
    const records = [record('a', 'APPLE', at(1, 3)), record('b', 'APPLE', at(1, 9)), record('c', 'APPLE', at(11, 2) - 365 * 86_400_000), record('d', 'PEAR', at(2, 2), { status: 'deleted' })];
    expect(jarMonths(records, '2026-03', '2025-06')).toEqual(['2026-03', '2026-01', '2025-11', '2025-06']);
    expect([shiftMonth('2026-01', -1), shiftMonth('2025-12', 1)]).toEqual(['2025-12', '2026-01']);
  });
});

describe('jar pictures and seed', () => {
  it.each([
    ['APPLE', 'pearl', '/fruit-skins/pearl.svg'],
    ['APPLE', 'default', null],
    ['TOMATO', 'pearl', null],
    ['MANGOSTEEN', 'galaxy', '/fruit-skins/galaxy.svg'],
    ['APPLE', 'no-such-skin', null],
  ])('%s in skin %s has the overlay %s', (fruit, skin, overlay) => {
    expect(fruitSkinImage(fruit, skin)).toEqual({ image: `/fruits/${fruit.toLowerCase()}.svg`, overlay });
  });

  it('seeds with FNV-1a into [0, 1)', () => {
    // FNV-1a of "" is the offset basis; of "a" the published 0xe40c292c.
    expect(seed('')).toBe(2166136261 / 2 ** 32);
    expect(seed('a')).toBe(0xe40c292c / 2 ** 32);
    expect(seed('r1:0')).not.toBe(seed('r1:1'));
    for (const key of ['x', 'craft:abc', '苹果', 'skin-preview-25']) {
      expect(seed(key)).toBeGreaterThanOrEqual(0);
      expect(seed(key)).toBeLessThan(1);
    }
  });

  it('has 25 sample fruits keyed skin-preview-1 to -25', () => {
    expect(JAR_SKIN_PREVIEW_FRUITS).toHaveLength(25);
    expect(JAR_SKIN_PREVIEW_FRUITS[24]).toMatchObject({ key: 'skin-preview-25', fruit: { id: 'WATERMELON' } });
  });
});

describe('jar preferences', () => {
  const memory = () => {
    const map = new Map<string, string>();
    return {
      getItem: (k: string) => map.get(k) ?? null,
      setItem: (k: string, v: string) => void map.set(k, v),
      removeItem: (k: string) => void map.delete(k),
      map,
    } as unknown as Storage & { map: Map<string, string> };
  };

  it('keeps each account\'s own preferences', () => {
    const storage = memory();
    writeJarPreferences(storage, 'u1', { jar: 'GREEN', fruit: 'pearl', autoShake: false });
    expect(readJarPreferences(storage, 'u1')).toEqual({ jar: 'GREEN', fruit: 'pearl', autoShake: false });
    expect(readJarPreferences(storage, 'u2')).toEqual(DEFAULT_PREFERENCES);
    expect(storage.map.has(`${JAR_PREFERENCES_PREFIX}u1`)).toBe(true);
  });

  it.each([
    ['unreadable JSON', '{', DEFAULT_PREFERENCES],
    ['unknown skins and a text flag', '{"jar":"GOLD","fruit":"neon","autoShake":"no"}', DEFAULT_PREFERENCES],
    ['a partial value', '{"autoShake":false}', { ...DEFAULT_PREFERENCES, autoShake: false }],
  ])('reads %s as the defaults where it is wrong', (_name, text, expected) => {
    const storage = memory();
    storage.setItem(`${JAR_PREFERENCES_PREFIX}u`, text);
    expect(readJarPreferences(storage, 'u')).toEqual(expected);
  });

  it('reports a refused write with the text the page shows', () => {
    const full = { setItem: () => { throw new Error('quota'); } } as unknown as Storage;
    expect(() => writeJarPreferences(full, 'u', DEFAULT_PREFERENCES)).toThrow('皮肤设置未能保存，请检查本机存储空间后重试。');
  });
});
