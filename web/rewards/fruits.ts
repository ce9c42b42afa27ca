// The fruit catalogue, rarities and the drop mathematics of fruit boxes: the fruit pool of a day,
// the fruit roll weighted by rarity and session length, and the recipe-card roll with its pity
// guarantee. Pure functions; the random source is passed in.
export type FruitRarity = 'COMMON' | 'RARE' | 'EPIC' | 'LEGENDARY';
export type FruitRewardType = 'MAKEUP_CARD' | 'AVATAR_FRAME';

export const RARITY_ORDER: readonly FruitRarity[] = ['COMMON', 'RARE', 'EPIC', 'LEGENDARY'];

export const RARITY_META: Record<FruitRarity, { label: string; grade: string; color: string; weight: number }> = {
  COMMON: { label: '容易掉落的水果', grade: 'N', color: '#4CAF50', weight: 100 },
  RARE: { label: '很少掉落的水果', grade: 'R', color: '#2196F3', weight: 30 },
  EPIC: { label: '偶尔掉落的水果', grade: 'SR', color: '#9C27B0', weight: 24 },
  LEGENDARY: { label: '极难掉落的水果', grade: 'SSR', color: '#FF9800', weight: 24 },
};

export const REWARD_META: Record<FruitRewardType, { name: string; icon: string }> = {
  MAKEUP_CARD: { name: '补签卡', icon: '🎫' },
  AVATAR_FRAME: { name: '头像框', icon: '🖼' },
};

export interface Fruit {
  id: string;
  name: string;
  rarity: FruitRarity;
  unlockDay: number;
  /** Month-day window "MM-DD" inclusive; limited fruits ignore `unlockDay`. */
  limited: { start: string; end: string } | null;
  reward: FruitRewardType | null;
  image: string;
}

const fruit = (id: string, name: string, rarity: FruitRarity, unlockDay: number, limited: Fruit['limited'] = null,
  reward: FruitRewardType | null = null): Fruit => ({ id, name, rarity, unlockDay, limited, reward, image: fruitImage(id) });

/** Our own drawings, one per fruit. */
export function fruitImage(id: string): string {
  return `/fruits/${id.toLowerCase()}.svg`;
}

export const FRUITS: readonly Fruit[] = [
  fruit('TOMATO', '西红柿', 'COMMON', 0),
  fruit('APPLE', '苹果', 'COMMON', 0),
  fruit('PEAR', '梨', 'COMMON', 0),
  fruit('BANANA', '香蕉', 'COMMON', 1),
  fruit('ORANGE', '橙子', 'COMMON', 2),
  fruit('STRAWBERRY', '草莓', 'COMMON', 3),
  fruit('WATERMELON', '西瓜', 'RARE', 5),
  fruit('LYCHEE', '荔枝', 'RARE', 7),
  fruit('DURIAN', '榴莲', 'RARE', 10),
  fruit('GRAPE', '青提', 'RARE', 12),
  fruit('CANTALOUPE', '哈密瓜', 'RARE', 15),
  fruit('PEACH', '水蜜桃', 'RARE', 18),
  fruit('DRAGON_FRUIT', '火龙果', 'RARE', 21),
  fruit('MANGO', '芒果', 'RARE', 25),
  fruit('MANGOSTEEN', '山竹', 'EPIC', 30),
  fruit('SUGARAPPLE', '释迦', 'EPIC', 40),
  fruit('EGGFRUIT', '蛋黄果', 'EPIC', 50),
  fruit('FOUR_LEAF_CLOVER', '四叶草', 'EPIC', 60),
  fruit('CRYSTAL_APPLE', '水晶苹果', 'LEGENDARY', 90),
  fruit('CHRISTMAS_TREE', '圣诞树', 'EPIC', 0, { start: '12-01', end: '01-06' }, 'AVATAR_FRAME'),
  fruit('GOLD_INGOT', '金元宝', 'EPIC', 0, { start: '01-15', end: '02-28' }),
  fruit('LEMON_TEA', '柠檬茶', 'EPIC', 0, { start: '06-01', end: '08-31' }),
  fruit('ZONGZI', '粽子', 'EPIC', 0, { start: '05-20', end: '06-30' }, 'AVATAR_FRAME'),
  fruit('SOCCER', '足球', 'EPIC', 0, { start: '06-01', end: '07-31' }),
];

const FRUIT_BY_ID = new Map(FRUITS.map((f) => [f.id, f]));
export const fruitById = (id: string | null | undefined): Fruit | null => (id ? FRUIT_BY_ID.get(id) ?? null : null);

export const BOX_MIN_MINUTES = 25;
export const BASE_DROP_CHANCE = 0.12;
export const MAX_DROP_CHANCE = 0.25;
export const BONUS_PER_15_MINUTES = 0.03;
export const FIRST_RECIPE_GUARANTEE_BOXES = 3;
export const RECIPE_PITY_BOXES = 10;
export const DROP_WEIGHT: Record<FruitRarity, number> = { COMMON: 50, RARE: 20, EPIC: 8, LEGENDARY: 2 };
export const DEBUG_SESSION_PREFIX = 'debug-';

export type RandomSource = () => number;

export interface CraftRecipe {
  id: string;
  categoryId: string;
  name: string;
  description: string;
  rarity: FruitRarity;
  ingredients: Record<string, number>;
  imageUrl: string;
  jarWidth: number;
  jarHeight: number;
  isActive: boolean;
  availableFrom: number | null;
  availableUntil: number | null;
}

const monthDay = (key: string) => {
  const [m, d] = key.split('-').map(Number);
  return m * 100 + d;
};

export function inSeason(f: Fruit, date: Date): boolean {
  if (!f.limited) return false;
  const today = (date.getMonth() + 1) * 100 + date.getDate();
  const start = monthDay(f.limited.start);
  const end = monthDay(f.limited.end);
  return start <= end ? start <= today && today <= end : today >= start || today <= end;
}

/** The fruits a box can hold on `date` (local day) after `totalFocusDays` days of focus. */
export function availableFruits(totalFocusDays: number, date: Date): Fruit[] {
  const pool = FRUITS.filter((f) => (f.limited ? inSeason(f, date) : f.unlockDay <= totalFocusDays));
  return pool.length > 0 ? pool : FRUITS.filter((f) => !f.limited && f.unlockDay <= 0);
}

export function rarityBonus(minutes: number): number {
  return 1 + Math.max(0, ((minutes - BOX_MIN_MINUTES) / 15) * 0.3);
}

export function adjustedWeight(rarity: FruitRarity, minutes: number): number {
  const b = rarityBonus(minutes);
  switch (rarity) {
    case 'RARE': return 30 * (1 + 0.4 * b);
    case 'EPIC': return 24 * (1 + 0.8 * b);
    case 'LEGENDARY': return 24 * (1 + 1.2 * b);
    default: return 100;
  }
}

export function rollFruit(minutes: number, pool: readonly Fruit[], random: RandomSource): Fruit {
  const fruits = pool.length > 0 ? pool : FRUITS.filter((f) => !f.limited && f.unlockDay <= 0);
  const weights = fruits.map((f) => adjustedWeight(f.rarity, minutes));
  let r = Math.min(0.999999, Math.max(0, random())) * weights.reduce((a, b) => a + b, 0);
  for (let i = 0; i < fruits.length; i += 1) {
    r -= weights[i];
    if (r <= 0) return fruits[i];
  }
  return fruits[fruits.length - 1];
}

export function formatRarityBonus(minutes: number): string {
  const percent = Math.round((rarityBonus(minutes) - 1) * 100);
  return percent <= 0 ? '基础几率' : `稀有加成 +${percent}%`;
}

export function recipeDropChance(minutes: number): number {
  return Math.min(MAX_DROP_CHANCE, BASE_DROP_CHANCE + Math.floor(Math.max(0, minutes - BOX_MIN_MINUTES) / 15) * BONUS_PER_15_MINUTES);
}

export function recipeUnlockDay(recipe: CraftRecipe): number {
  return Math.max(0, ...Object.keys(recipe.ingredients).map((id) => fruitById(id)?.unlockDay ?? 0));
}

export interface RecipeRollContext {
  now: number;
  focusMinutes: number;
  totalFocusDays: number;
  boxesSinceLastRecipe: number;
  hasEver: boolean;
  heldUnused: ReadonlySet<string> | readonly string[];
}

export function recipeCandidates(catalogue: readonly CraftRecipe[], now: number, totalFocusDays: number): CraftRecipe[] {
  return catalogue.filter((r) =>
    r.isActive &&
    (r.availableFrom === null || r.availableFrom <= now) &&
    (r.availableUntil === null || r.availableUntil > now) &&
    Object.keys(r.ingredients).every((id) => FRUIT_BY_ID.has(id)) &&
    recipeUnlockDay(r) <= totalFocusDays);
}

export function rollRecipe(catalogue: readonly CraftRecipe[], context: RecipeRollContext, random: RandomSource): CraftRecipe | null {
  const candidates = recipeCandidates(catalogue, context.now, context.totalFocusDays);
  if (candidates.length === 0) return null;
  const pity = context.hasEver ? RECIPE_PITY_BOXES : FIRST_RECIPE_GUARANTEE_BOXES;
  const guaranteed = context.boxesSinceLastRecipe + 1 >= pity;
  if (!guaranteed && !(random() < recipeDropChance(context.focusMinutes))) return null;
  const held = new Set(context.heldUnused);
  const weights = candidates.map((r) => (DROP_WEIGHT[r.rarity] ?? 50) / (held.has(r.id) ? 2 : 1));
  let pick = random() * weights.reduce((a, b) => a + b, 0);
  for (let i = 0; i < candidates.length; i += 1) {
    pick -= weights[i];
    if (pick <= 0) return candidates[i];
  }
  return candidates[candidates.length - 1];
}

export function focusMinutesFromSeconds(seconds: unknown): number {
  const s = Number(seconds);
  return Number.isFinite(s) && s > 0 ? Math.round(s / 60) : 0;
}

interface SessionLike {
  status?: unknown;
  duration?: unknown;
  start_time?: unknown;
}

export function isValidFocusSession(session: SessionLike | null | undefined): boolean {
  return session?.status === 'normal' && focusMinutesFromSeconds(session.duration) > 0;
}

export function isFirstFocus(sessions: readonly SessionLike[]): boolean {
  return !sessions.some(isValidFocusSession);
}

const localDay = (t: number) => {
  const d = new Date(t);
  return `${d.getFullYear()}-${d.getMonth() + 1}-${d.getDate()}`;
};

/**
 * Distinct local start days of the valid sessions (deleted or empty runs never count, so no fruit
 * unlocks early), plus the day of `extra` when given.
 */
export function totalFocusDays(sessions: readonly SessionLike[], extra?: number | null): number {
  const days = new Set<string>();
  for (const s of sessions) {
    if (!isValidFocusSession(s)) continue;
    const start = Number(s.start_time);
    if (Number.isFinite(start) && start > 0) days.add(localDay(start < 1e12 ? start * 1000 : start));
  }
  if (typeof extra === 'number' && Number.isFinite(extra)) days.add(localDay(extra));
  return days.size;
}
