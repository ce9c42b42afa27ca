import { describe, expect, it } from 'vitest';
import {
  accentForMinutes, boxTremble, flashOpacity, FLOOR_PADDING, hash, overlayTimeline, recipeLine, reopenCount, rewardLine, spawnFruit,
  stepOverlayFruits,
} from './box_overlay_model';
import type { FruitCollectionRecord, FruitDrop } from './fruit_store';
import type { CraftRecipe } from './fruits';
import { buildFruitPokedex, daysToUnlock, recipeBookEntries } from './pokedex';

const drop = (fruitId: string, i = 0, over: Partial<FruitDrop> = {}): FruitDrop => ({ id: `d${i}`, boxId: `b${i}`, fruitId, rewardType: null, recipe: null, ...over });

describe('opening timeline', () => {
  it.each([
    // mix, rarity, gather end, first spawn, reveal, rich
    ['one tomato', ['TOMATO'], 'COMMON', 1800, 2200, 3700, false],
    ['a rare among commons', ['APPLE', 'WATERMELON', 'PEAR'], 'RARE', 720 + 1166, 1886 + 400, 1886 + 400 + 440 + 1500, false],
    ['an epic', ['MANGOSTEEN'], 'EPIC', 720 + 1318, 2038 + 400, 2038 + 400 + 1500, true],
    ['a legendary in five', ['APPLE', 'PEAR', 'CRYSTAL_APPLE', 'TOMATO', 'APPLE'], 'LEGENDARY', 720 + 1469, 2189 + 400, 2189 + 400 + 880 + 1500, true],
  ])('%s: %s pace, gather, spawns and reveal', (_name, fruits, rarity, gatherEnd, firstSpawn, reveal, rich) => {
    const tl = overlayTimeline(fruits.map((f, i) => drop(f, i)));
    expect(tl.rarity).toBe(rarity);
    expect(tl.gatherEnd).toBe(gatherEnd);
    expect(tl.lidOpen).toBe(gatherEnd + 260);
    expect(tl.spawns[0]).toBe(firstSpawn);
    expect(tl.spawns.slice(1).map((s, i) => s - tl.spawns[i])).toEqual(fruits.slice(1).map(() => 220));
    expect(tl.reveal).toBe(reveal);
    expect(tl.end).toBe(reveal + 800);
    expect(tl.boxFadeStart).toBe(reveal - 560);
    expect(tl.rich).toBe(rich);
  });

  it('leaves unknown fruits out of the sequence', () => {
    const tl = overlayTimeline([drop('KIWI', 0), drop('APPLE', 1)]);
    expect(tl.spawns).toHaveLength(1);
    expect(tl.rarity).toBe('COMMON');
  });

  it('trembles only in the last 42 % of the gather and flashes to 0.48 then fades', () => {
    const tl = overlayTimeline([drop('APPLE')]);
    const gather = (x: number) => tl.gatherStart + x * (tl.gatherEnd - tl.gatherStart);
    expect(boxTremble(gather(0.5), tl)).toEqual({ angle: 0, dy: 0 });
    expect(Math.abs(boxTremble(gather(0.8), tl).dy)).toBeGreaterThan(0);
    expect(boxTremble(tl.gatherEnd + 1, tl)).toEqual({ angle: 0, dy: 0 });
    expect(flashOpacity(tl.lidOpen - 1, tl)).toBe(0);
    expect(flashOpacity(tl.lidOpen + 0.16 * 680, tl)).toBeCloseTo(0.48);
    expect(flashOpacity(tl.lidOpen + 0.58 * 680, tl)).toBeCloseTo(0.24);
    expect(flashOpacity(tl.lidOpen + 680, tl)).toBe(0);
  });
});

describe('the result', () => {
  it.each([
    ['five opened, three waiting', 5, 3, 3],
    ['five opened, ten waiting', 5, 10, 5],
    ['one opened, four waiting', 1, 4, 1],
    ['ten opened, none waiting', 10, 0, 0],
  ])('%s: 再开 %i of %i → %i', (_name, batch, remaining, n) => {
    expect(reopenCount(batch, remaining)).toBe(n);
  });

  it('sums the extra rewards per type and names the dropped recipe cards', () => {
    const salad = { name: '水果沙拉' } as CraftRecipe;
    const tart = { name: '水果挞' } as CraftRecipe;
    const drops = [
      drop('CHRISTMAS_TREE', 0, { rewardType: 'AVATAR_FRAME', recipe: salad }),
      drop('ZONGZI', 1, { rewardType: 'AVATAR_FRAME' }),
      drop('APPLE', 2, { recipe: tart }),
    ];
    expect(rewardLine(drops)).toBe('额外获得 🖼头像框 ×2');
    expect(recipeLine(drops)).toBe('🍦 掉落配方卡 「水果沙拉」、「水果挞」，可在罐罐「合成」里使用');
    expect([rewardLine([drop('APPLE')]), recipeLine([drop('APPLE')])]).toEqual([null, null]);
  });

  it.each([[25, '#9CCC65'], [30, '#43B77A'], [45, '#26A69A'], [59, '#26A69A'], [60, '#FFB74D']])('a %i-minute box has the accent %s', (m, c) => {
    expect(accentForMinutes(m)).toBe(c);
  });
});

describe('falling fruits', () => {
  it('hashes as the fractional part of sin(127.1 x) × 43758.5453', () => {
    const expected = (x: number) => {
      const v = Math.sin(127.1 * x) * 43758.5453;
      return v - Math.floor(v);
    };
    for (const x of [1, 2, 5, 17]) expect(hash(x)).toBe(expected(x));
    expect(spawnFruit(0, 400, 200)).toMatchObject({ y: 200, vy: -(150 + 120 * hash(5)), vx: 196 * (hash(1) - 0.5) });
  });

  it('lands every fruit on the floor inside the walls, apart from each other', () => {
    const width = 600;
    const height = 500;
    const fruits = Array.from({ length: 10 }, (_, i) => spawnFruit(i, width / 2, height * 0.27));
    for (let t = 0; t < 8; t += 0.016) stepOverlayFruits(fruits, 0.016, width, height);
    for (const f of fruits) {
      expect(f.x).toBeGreaterThanOrEqual(f.r - 1e-6);
      expect(f.x).toBeLessThanOrEqual(width - f.r + 1e-6);
      expect(f.y + f.r).toBeLessThanOrEqual(height - FLOOR_PADDING + 1e-6);
      expect(Math.abs(f.vy)).toBeLessThan(80);
    }
    for (let i = 0; i < fruits.length; i += 1) {
      for (let j = i + 1; j < fruits.length; j += 1) {
        expect(Math.hypot(fruits[i].x - fruits[j].x, fruits[i].y - fruits[j].y)).toBeGreaterThan(fruits[i].r * 2 - 4);
      }
    }
  });

  it('takes at most 0.033 s per step', () => {
    const a = [spawnFruit(0, 300, 100)];
    const b = [spawnFruit(0, 300, 100)];
    stepOverlayFruits(a, 5, 600, 500);
    stepOverlayFruits(b, 0.033, 600, 500);
    expect(a).toEqual(b);
  });
});

describe('catalogue book', () => {
  const DAY = 86_400_000;
  const start = new Date(2026, 2, 1, 9).getTime();
  const sessions = (days: number) => Array.from({ length: days }, (_, i) => ({ status: 'normal', duration: 1800, start_time: start + i * DAY }));
  const rec = (fruitId: string, quantity = 1, collectedAt = start): FruitCollectionRecord => ({
    id: `${fruitId}-${collectedAt}`, fruitId, quantity, sessionId: null, collectedAt, rewardType: null, source: 'FOCUS_SESSION',
    isServerSynced: true, syncedAt: null, status: 'active', createdAt: 0, updatedAt: 0, isDirty: false,
  });
  const status = (model: ReturnType<typeof buildFruitPokedex>, id: string) => {
    const f = model.fruits.find((x) => x.fruit.id === id)!;
    return [f.status, f.tone, f.grey];
  };

  it.each([
    ['collected', 'APPLE', ['已收集 ×3', 'collected', false]],
    ['unlocked, not yet dropped', 'BANANA', ['未获得', 'ready', false]],
    ['still locked', 'MANGOSTEEN', ['未解锁', 'locked', true]],
    ['limited and in season (Christmas, in December)', 'CHRISTMAS_TREE', ['未获得', 'season', false]],
    ['limited out of season', 'LEMON_TEA', ['限时未开启', 'locked', true]],
  ])('%s', (_name, id, expected) => {
    const model = buildFruitPokedex(sessions(3), [rec('APPLE', 2), rec('APPLE', 1, start + DAY)], new Date(2026, 11, 20).getTime());
    expect(status(model, id)).toEqual(expected);
  });

  it('totals the collection and finds the next unlock', () => {
    const model = buildFruitPokedex(sessions(28), [rec('APPLE', 2), rec('PEAR'), rec('ZONGZI')], new Date(2026, 2, 28).getTime());
    expect(model).toMatchObject({
      collectedTypes: 3, totalTypes: 24, totalCollected: 4, completionRate: 13, focusDays: 28, limitedCollected: 1, limitedTotal: 5,
    });
    expect(model.nextUnlock?.id).toBe('MANGOSTEEN');
    expect(model.unlockPath[0].id).toBe('BANANA');
    expect(daysToUnlock(model.nextUnlock!, 28)).toBe(2);
    expect(daysToUnlock(model.nextUnlock!, 29)).toBe(1);
    expect(daysToUnlock(model.nextUnlock!, 30)).toBe(1);
    const zongzi = model.fruits.find((f) => f.fruit.id === 'ZONGZI')!;
    expect([zongzi.window, zongzi.windowShort, zongzi.reward]).toEqual(['5月20日 ~ 6月30日', '限时5/20~6/30', '🖼 头像框']);
    expect(buildFruitPokedex(sessions(90), [], start).nextUnlock).toBeNull();
  });

  it('does not unlock fruits for deleted sessions', () => {
    const rows = [...sessions(1), ...sessions(10).slice(1).map((s) => ({ ...s, status: 'deleted' }))];
    expect(status(buildFruitPokedex(rows, [], start), 'BANANA')).toEqual(['未获得', 'ready', false]);
    expect(status(buildFruitPokedex(rows, [], start), 'ORANGE')).toEqual(['未解锁', 'locked', true]);
  });

  it('lists active recipes and retired ones the user holds, with cards obtained and crafted', () => {
    const r = (id: string, isActive: boolean) => ({ id, isActive, rarity: 'RARE', ingredients: {} }) as unknown as CraftRecipe;
    const c = (recipeId: string, craftedAt: number | null) => ({ recipeId, craftedAt }) as never;
    const entries = recipeBookEntries([r('a', true), r('b', false), r('c', false)], [c('a', 1), c('a', null), c('b', null)]);
    expect(entries.map((e) => [e.recipe.id, e.obtained, e.crafted])).toEqual([['a', 2, 1], ['b', 1, 0]]);
  });
});
