import { describe, expect, it } from 'vitest';
import { readCraftRecipe } from './craft_catalog';
import {
  adjustedWeight, availableFruits, type CraftRecipe, focusMinutesFromSeconds, formatRarityBonus, FRUITS, rarityBonus,
  recipeDropChance, rollFruit, rollRecipe, totalFocusDays,
} from './fruits';

const ids = (fruits: { id: string }[]) => fruits.map((f) => f.id);
const day = (m: number, d: number, y = 2026) => new Date(y, m - 1, d, 12);
const recipe = (id: string, rarity: CraftRecipe['rarity'], ingredients: Record<string, number> = { APPLE: 2 }): CraftRecipe => ({
  id, categoryId: '', name: id, description: '', rarity, ingredients, imageUrl: '', jarWidth: 50, jarHeight: 50,
  isActive: true, availableFrom: null, availableUntil: null,
});

describe('fruit pool', () => {
  it.each([
    ['no focus days, no season', 0, day(3, 10), ['TOMATO', 'APPLE', 'PEAR']],
    ['two days', 2, day(3, 10), ['TOMATO', 'APPLE', 'PEAR', 'BANANA', 'ORANGE']],
    ['Christmas across the new year', 0, day(12, 25), ['TOMATO', 'APPLE', 'PEAR', 'CHRISTMAS_TREE']],
    ['early January, still in the window', 0, day(1, 6), ['TOMATO', 'APPLE', 'PEAR', 'CHRISTMAS_TREE']],
    ['10 January, after it', 0, day(1, 10), ['TOMATO', 'APPLE', 'PEAR']],
    ['mid June holds three limited fruits', 0, day(6, 15), ['TOMATO', 'APPLE', 'PEAR', 'LEMON_TEA', 'ZONGZI', 'SOCCER']],
    ['Spring Festival window', 0, day(2, 28), ['TOMATO', 'APPLE', 'PEAR', 'GOLD_INGOT']],
  ])('%s', (_name, days, date, expected) => {
    expect(ids(availableFruits(days, date))).toEqual(expected);
  });

  it('holds every unlimited fruit after 90 focus days', () => {
    expect(availableFruits(90, day(3, 10))).toHaveLength(19);
  });
});

describe('fruit roll', () => {
  it('weights a 25-minute box at the base and grows the bonus with time', () => {
    expect(['COMMON', 'RARE', 'EPIC', 'LEGENDARY'].map((r) => +adjustedWeight(r as never, 25).toFixed(6))).toEqual([100, 42, 43.2, 52.8]);
    expect(rarityBonus(55)).toBeCloseTo(1.6);
    expect(rarityBonus(10)).toBe(1);
  });

  it.each([[25, '基础几率'], [10, '基础几率'], [40, '稀有加成 +30%'], [55, '稀有加成 +60%']])(
    '%s minutes read %s', (minutes, text) => expect(formatRarityBonus(minutes)).toBe(text),
  );

  it('walks the pool in catalogue order with the draw', () => {
    const pool = availableFruits(7, day(3, 10)); // 6 common (100 each) then watermelon, lychee (42 each)
    expect(rollFruit(25, pool, () => 0).id).toBe('TOMATO');
    expect(rollFruit(25, pool, () => 100 / 684).id).toBe('TOMATO'); // r lands exactly on the first weight
    expect(rollFruit(25, pool, () => 601 / 684).id).toBe('WATERMELON');
    expect(rollFruit(25, pool, () => 1).id).toBe('LYCHEE');
    expect(rollFruit(25, [], () => 0.999).id).toBe('PEAR'); // empty pool: the starting fruits
  });
});

describe('recipe roll', () => {
  const catalogue = [recipe('common', 'COMMON'), recipe('rare', 'RARE'), recipe('legend', 'LEGENDARY', { CRYSTAL_APPLE: 1 })];
  const base = { now: 1, focusMinutes: 25, totalFocusDays: 10, boxesSinceLastRecipe: 0, hasEver: false, heldUnused: [] as string[] };
  const draws = (...values: number[]) => () => values.shift() ?? 0;

  it.each([
    [25, 0.12], [39, 0.12], [40, 0.15], [70, 0.21], [300, 0.25],
  ])('a %s-minute box has a drop chance of %s', (minutes, chance) => expect(recipeDropChance(minutes)).toBeCloseTo(chance));

  it.each([
    ['a roll above the chance drops nothing', { }, [0.5], null],
    ['a roll under the chance drops by weight', { }, [0.1, 0], 'common'],
    // A guaranteed card skips the chance roll: the only draw picks the recipe.
    ['the third box without cards is guaranteed', { boxesSinceLastRecipe: 2 }, [0.99], 'rare'],
    ['the tenth box after a card is guaranteed', { hasEver: true, boxesSinceLastRecipe: 9 }, [0.1], 'common'],
    ['the ninth is not', { hasEver: true, boxesSinceLastRecipe: 8 }, [0.99], null],
    // Weights 50 and 20; a held common card halves it to 25, so 0.5 of 45 lands on rare.
    ['a held unused card halves its weight', { boxesSinceLastRecipe: 2, heldUnused: ['common'] }, [0.6], 'rare'],
  ])('%s', (_name, over, values, expected) => {
    expect(rollRecipe(catalogue, { ...base, ...over }, draws(...values))?.id ?? null).toBe(expected);
  });

  it('offers only active recipes in their window, of known fruits, unlocked by focus days', () => {
    const offered = [
      recipe('inactive', 'COMMON'), recipe('future', 'COMMON'), recipe('ended', 'COMMON'),
      recipe('unknown', 'COMMON', { KIWI: 1 }), recipe('locked', 'LEGENDARY', { CRYSTAL_APPLE: 1 }), recipe('ok', 'RARE'),
    ];
    offered[0].isActive = false;
    offered[1].availableFrom = 100;
    offered[2].availableUntil = 50;
    const pick = rollRecipe(offered, { ...base, now: 50, boxesSinceLastRecipe: 2 }, () => 0.99);
    expect(pick?.id).toBe('ok');
    expect(rollRecipe([], { ...base, boxesSinceLastRecipe: 5 }, () => 0)).toBeNull();
  });
});

describe('catalogue entries', () => {
  it('maps the wire fields with their defaults', () => {
    expect(readCraftRecipe({ id: 7, name: '果盘', rarity: 'epic', ingredients: { APPLE: 2 }, is_active: true, available_from: 5 }))
      .toEqual({
        id: '7', categoryId: '', name: '果盘', description: '', rarity: 'EPIC', ingredients: { APPLE: 2 }, imageUrl: '',
        jarWidth: 50, jarHeight: 50, isActive: true, availableFrom: 5, availableUntil: null,
      });
    expect(readCraftRecipe({ id: 'x', rarity: 'MYTHIC', ingredients: { APPLE: 1 } })?.rarity).toBe('COMMON');
  });

  it.each([
    ['no ingredients', undefined], ['an empty recipe', {}], ['a zero count', { APPLE: 0 }], ['a fraction', { APPLE: 1.5 }],
    ['a text count', { APPLE: '2' }], ['a negative count', { APPLE: 2, PEAR: -1 }],
  ])('refuses %s', (_name, ingredients) => {
    expect(readCraftRecipe({ id: 'r', ingredients })).toBeNull();
  });
});

describe('box minutes', () => {
  // A box needs 25 minutes, so 24:30 is the first run that earns one.
  it.each<[unknown, number]>([
    [24 * 60 + 29, 24], [24 * 60 + 30, 25], [25 * 60, 25], ['1530', 26], [29, 0], [30, 1],
    [0, 0], [-600, 0], [Number.NaN, 0], [Number.POSITIVE_INFINITY, 0], ['abc', 0],
  ])('%j seconds are %i minutes', (seconds, minutes) => {
    expect(focusMinutesFromSeconds(seconds)).toBe(minutes);
  });
});

describe('focus days', () => {
  it('counts distinct local start days and the extra day', () => {
    const s = (d: Date) => ({ status: 'normal', duration: 1800, start_time: d.getTime() });
    const sessions = [s(day(3, 1)), s(new Date(2026, 2, 1, 23, 59)), s(day(3, 2))];
    expect(totalFocusDays(sessions)).toBe(2);
    expect(totalFocusDays(sessions, day(3, 2).getTime())).toBe(2);
    expect(totalFocusDays(sessions, day(3, 3).getTime())).toBe(3);
  });

  it('leaves out deleted and empty runs, so no fruit unlocks early', () => {
    const at = (d: number, over: Record<string, unknown>) => ({ status: 'normal', duration: 1800, start_time: day(3, d).getTime(), ...over });
    const sessions = [at(1, {}), at(2, { status: 'deleted' }), at(3, { duration: 20 }), at(4, { status: 'permanently_deleted' })];
    expect(totalFocusDays(sessions)).toBe(1);
  });

  it('keeps the catalogue order and images', () => {
    expect(FRUITS).toHaveLength(24);
    expect(FRUITS.find((f) => f.id === 'DRAGON_FRUIT')?.image).toBe('/fruits/dragon_fruit.svg');
  });
});
