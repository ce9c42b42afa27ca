// The catalogue book's model: per fruit what the user has collected, whether it can drop now,
// its status line, and the totals with the unlock path; per recipe the cards obtained and crafted.
import type { FruitCollectionRecord, FruitRecipeCard } from './fruit_store';
import { type CraftRecipe, type Fruit, FRUITS, inSeason, REWARD_META, totalFocusDays } from './fruits';

export type PokedexTone = 'collected' | 'season' | 'locked' | 'ready';

export interface PokedexFruit {
  fruit: Fruit;
  count: number;
  firstCollectedAt: number | null;
  inSeason: boolean;
  unlocked: boolean;
  grey: boolean;
  window: string | null;
  windowShort: string | null;
  reward: string | null;
  status: string;
  tone: PokedexTone;
}

export interface FruitPokedexModel {
  fruits: PokedexFruit[];
  collectedTypes: number;
  totalTypes: number;
  totalCollected: number;
  completionRate: number;
  focusDays: number;
  limitedCollected: number;
  limitedTotal: number;
  unlockPath: Fruit[];
  nextUnlock: Fruit | null;
}

const monthDay = (key: string) => key.split('-').map(Number) as [number, number];

interface SessionRow {
  status?: unknown;
  duration?: unknown;
  start_time?: unknown;
}

export function buildFruitPokedex(sessions: readonly SessionRow[], records: readonly FruitCollectionRecord[], now: number): FruitPokedexModel {
  const date = new Date(now);
  const days = totalFocusDays(sessions);
  const fruits = FRUITS.map((fruit): PokedexFruit => {
    const mine = records.filter((r) => r.fruitId === fruit.id);
    const count = mine.reduce((n, r) => n + (Number.isFinite(r.quantity) ? r.quantity : 0), 0);
    const first = mine.length ? Math.min(...mine.map((r) => r.collectedAt)) : null;
    const season = inSeason(fruit, date);
    const unlocked = fruit.limited ? season : days >= fruit.unlockDay;
    let window: string | null = null;
    let windowShort: string | null = null;
    if (fruit.limited) {
      const [sm, sd] = monthDay(fruit.limited.start);
      const [em, ed] = monthDay(fruit.limited.end);
      window = `${sm}月${sd}日 ~ ${em}月${ed}日`;
      windowShort = `限时${sm}/${sd}~${em}/${ed}`;
    }
    let status: string;
    let tone: PokedexTone;
    if (count > 0) [status, tone] = [`已收集 ×${count}`, 'collected'];
    else if (fruit.limited && season) [status, tone] = ['未获得', 'season'];
    else if (fruit.limited) [status, tone] = ['限时未开启', 'locked'];
    else if (unlocked) [status, tone] = ['未获得', 'ready'];
    else [status, tone] = ['未解锁', 'locked'];
    return {
      fruit, count, firstCollectedAt: first, inSeason: season, unlocked,
      grey: count === 0 && !unlocked && !(fruit.limited && season),
      window, windowShort,
      reward: fruit.reward ? `${REWARD_META[fruit.reward].icon} ${REWARD_META[fruit.reward].name}` : null,
      status, tone,
    };
  });
  const collectedTypes = fruits.filter((f) => f.count > 0).length;
  const limited = fruits.filter((f) => f.fruit.limited);
  const unlockPath = FRUITS.filter((f) => !f.limited && f.unlockDay > 0).sort((a, b) => a.unlockDay - b.unlockDay);
  return {
    fruits,
    collectedTypes,
    totalTypes: FRUITS.length,
    totalCollected: fruits.reduce((n, f) => n + f.count, 0),
    completionRate: Math.round((collectedTypes / FRUITS.length) * 100),
    focusDays: days,
    limitedCollected: limited.filter((f) => f.count > 0).length,
    limitedTotal: limited.length,
    unlockPath,
    nextUnlock: unlockPath.find((f) => f.unlockDay > days) ?? null,
  };
}

/** Days still to go for the next unlock, at least 1. */
export const daysToUnlock = (fruit: Fruit, focusDays: number) => Math.max(1, fruit.unlockDay - focusDays);

export interface RecipeBookEntry {
  recipe: CraftRecipe;
  obtained: number;
  crafted: number;
}

/** The recipes that are active or of which the user holds a card. */
export function recipeBookEntries(catalogue: readonly CraftRecipe[], cards: readonly FruitRecipeCard[]): RecipeBookEntry[] {
  return catalogue
    .map((recipe) => {
      const mine = cards.filter((c) => c.recipeId === recipe.id);
      return { recipe, obtained: mine.length, crafted: mine.filter((c) => c.craftedAt !== null).length };
    })
    .filter((e) => e.recipe.isActive || e.obtained > 0);
}
