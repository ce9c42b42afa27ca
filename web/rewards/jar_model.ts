// What the jar page shows: the month's fruits and crafted items cut into jars of 50, the month's
// focus figures, the jar's geometry and fruit sizes, the skinned fruit pictures and the page's
// per-account preferences. Pure functions apart from the preference storage.
import { FRUIT_SKINS, JAR_SKINS } from './effort';
import type { FruitCollectionRecord, FruitRecipeCard } from './fruit_store';
import { type CraftRecipe, type FruitRarity, fruitById, fruitImage } from './fruits';

export const JAR_GEOMETRY = { width: 350, left: 40.25, right: 308, top: 115, bottom: 485, radius: 84 } as const;
export const FRUITS_PER_JAR = 50;

export const FRUIT_SIZES: Readonly<Record<string, readonly [number, number]>> = {
  TOMATO: [33, 30], APPLE: [29, 30], PEAR: [27, 35], BANANA: [38, 40], ORANGE: [29, 30], STRAWBERRY: [22, 26],
  WATERMELON: [50, 50], MANGOSTEEN: [28, 30], LYCHEE: [19, 22], DURIAN: [35, 40], GRAPE: [25, 30],
  CANTALOUPE: [31, 36], PEACH: [27, 30], DRAGON_FRUIT: [29, 34], MANGO: [25, 32], ZONGZI: [30, 30],
  SUGARAPPLE: [29, 30], EGGFRUIT: [25, 30], FOUR_LEAF_CLOVER: [33, 40], CRYSTAL_APPLE: [32, 35],
  CHRISTMAS_TREE: [51, 60], GOLD_INGOT: [50, 35], LEMON_TEA: [57, 60], SOCCER: [50, 50],
};

export const SKIN_FRUITS: readonly string[] = [
  'APPLE', 'BANANA', 'CANTALOUPE', 'DRAGON_FRUIT', 'DURIAN', 'GRAPE', 'LYCHEE', 'MANGO', 'MANGOSTEEN', 'ORANGE', 'PEACH', 'STRAWBERRY',
];

/**
 * The picture of a fruit in a fruit skin. Our skins are drawn as an overlay cut to the fruit's
 * outline, so the picture is the fruit's own drawing plus that overlay (null where the skin does
 * not apply: the default skin, or a fruit outside the skinned twelve).
 */
export function fruitSkinImage(fruitId: string, skin: string): { image: string; overlay: string | null } {
  const skinned = skin !== 'default' && SKIN_FRUITS.includes(fruitId) && FRUIT_SKINS.some((s) => s.id === skin);
  return { image: fruitImage(fruitId), overlay: skinned ? `/fruit-skins/${skin}.svg` : null };
}

export interface JarFruit {
  id: string;
  name: string;
  rarity: FruitRarity;
  image: string;
}

export interface JarItem {
  key: string;
  fruit: JarFruit;
  record: FruitCollectionRecord;
  craft?: { recipe: CraftRecipe; card: FruitRecipeCard };
}

export interface JarModel {
  items: JarItem[];
  pages: JarItem[][];
  minutes: number;
  days: number;
  types: number;
}

/** The item's size in jar units. */
export function jarItemSize(item: Pick<JarItem, 'fruit' | 'craft'>): readonly [number, number] {
  if (item.craft) return [item.craft.recipe.jarWidth || 50, item.craft.recipe.jarHeight || 50];
  return FRUIT_SIZES[item.fruit.id] ?? [30, 30];
}

export const monthKeyOf = (t: number | Date): string => {
  const d = new Date(t);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}`;
};

const inMonth = (t: number | null | undefined, month: string) => typeof t === 'number' && Number.isFinite(t) && monthKeyOf(t) === month;
const isActive = (status: unknown) => status === undefined || status === null || String(status).toLowerCase() === 'active';
const dayOf = (t: number) => {
  const d = new Date(t);
  return `${d.getFullYear()}-${d.getMonth() + 1}-${d.getDate()}`;
};

interface SessionRow {
  start_time?: unknown;
  duration?: unknown;
}

export function buildJarModel<S extends SessionRow>(
  collections: readonly FruitCollectionRecord[],
  sessions: readonly S[],
  month: string,
  cards: readonly FruitRecipeCard[],
  catalogue: readonly CraftRecipe[],
  isCounted: (session: S) => boolean,
): JarModel {
  const fruitRecords = collections
    .filter((r) => isActive(r.status) && !r.consumedByCraftId && inMonth(r.collectedAt, month) && fruitById(r.fruitId)
      && Number.isFinite(r.quantity) && r.quantity > 0)
    .sort((a, b) => a.collectedAt - b.collectedAt || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
  const items: JarItem[] = [];
  for (const record of fruitRecords) {
    const f = fruitById(record.fruitId)!;
    for (let i = 0; i < Math.floor(record.quantity); i += 1) {
      items.push({ key: `${record.id}:${i}`, fruit: { id: f.id, name: f.name, rarity: f.rarity, image: f.image }, record });
    }
  }
  const recipes = new Map(catalogue.map((r) => [r.id, r]));
  for (const card of cards) {
    const recipe = recipes.get(card.recipeId);
    if (!recipe || card.craftedAt === null || !inMonth(card.craftedAt, month)) continue;
    items.push({
      key: `craft:${card.id}`,
      fruit: { id: recipe.id, name: recipe.name, rarity: recipe.rarity, image: recipe.imageUrl },
      record: {
        id: `craft:${card.id}`, fruitId: recipe.id, quantity: 1, sessionId: card.sessionId, collectedAt: card.craftedAt,
        rewardType: null, source: 'CRAFT', isServerSynced: true, syncedAt: null, status: 'active',
        createdAt: card.craftedAt, updatedAt: card.updatedAt, isDirty: false,
      },
      craft: { recipe, card },
    });
  }
  // Stable: fruits of the same time keep their record order.
  items.sort((a, b) => a.record.collectedAt - b.record.collectedAt);
  const pages: JarItem[][] = [];
  for (let i = 0; i < items.length; i += FRUITS_PER_JAR) pages.push(items.slice(i, i + FRUITS_PER_JAR));
  if (pages.length === 0) pages.push([]);
  const counted = sessions.filter((s) => isCounted(s) && inMonth(Number(s.start_time), month));
  return {
    items,
    pages,
    minutes: counted.reduce((n, s) => n + Math.round(Number(s.duration) / 60), 0),
    days: new Set(counted.map((s) => dayOf(Number(s.start_time)))).size,
    types: new Set(items.filter((i) => !i.craft).map((i) => i.fruit.id)).size,
  };
}

/** The months the month select lists: this month, the shown one and every month with an active record, newest first. */
export function jarMonths(collections: readonly FruitCollectionRecord[], current: string, shown: string): string[] {
  const months = new Set([current, shown]);
  for (const r of collections) if (isActive(r.status) && Number.isFinite(r.collectedAt)) months.add(monthKeyOf(r.collectedAt));
  return [...months].sort().reverse();
}

export function shiftMonth(month: string, by: number): string {
  const [y, m] = month.split('-').map(Number);
  return monthKeyOf(new Date(y, m - 1 + by, 1));
}

const PREVIEW_ORDER = [
  'TOMATO', 'APPLE', 'PEAR', 'BANANA', 'ORANGE', 'STRAWBERRY', 'WATERMELON', 'LYCHEE', 'GRAPE', 'PEACH', 'TOMATO', 'APPLE', 'MANGO',
  'DRAGON_FRUIT', 'CANTALOUPE', 'STRAWBERRY', 'ORANGE', 'BANANA', 'PEAR', 'GRAPE', 'PEACH', 'LYCHEE', 'APPLE', 'TOMATO', 'WATERMELON',
];

/** The sample fruits of the skin preview while the jar is empty. */
export const JAR_SKIN_PREVIEW_FRUITS: readonly JarItem[] = PREVIEW_ORDER.map((id, i) => {
  const f = fruitById(id)!;
  const key = `skin-preview-${i + 1}`;
  return {
    key,
    fruit: { id: f.id, name: f.name, rarity: f.rarity, image: f.image },
    record: {
      id: key, fruitId: id, quantity: 1, sessionId: null, collectedAt: 0, rewardType: null, source: 'PREVIEW',
      isServerSynced: false, syncedAt: null, status: 'active', createdAt: 0, updatedAt: 0, isDirty: false,
    },
  };
});

/** FNV-1a over the text's UTF-16 units, as a number in [0, 1). */
export function seed(text: string): number {
  let h = 2166136261;
  for (let i = 0; i < text.length; i += 1) {
    h ^= text.charCodeAt(i);
    h = Math.imul(h, 16777619);
  }
  return (h >>> 0) / 4294967296;
}

// ---- preferences ----

export const JAR_PREFERENCES_PREFIX = 'virodozid.fruitJar.preferences.v1:';
export const PREFERENCES_SAVE_FAILED = '皮肤设置未能保存，请检查本机存储空间后重试。';

export interface FruitJarPreferences {
  jar: string;
  fruit: string;
  autoShake: boolean;
}

export const DEFAULT_PREFERENCES: FruitJarPreferences = { jar: 'GRAY', fruit: 'default', autoShake: true };

export function readJarPreferences(storage: Storage | null, accountKey: string): FruitJarPreferences {
  let parsed: unknown;
  try {
    parsed = JSON.parse(storage?.getItem(JAR_PREFERENCES_PREFIX + accountKey) ?? 'null');
  } catch {
    return { ...DEFAULT_PREFERENCES };
  }
  if (!parsed || typeof parsed !== 'object') return { ...DEFAULT_PREFERENCES };
  const p = parsed as Record<string, unknown>;
  return {
    jar: JAR_SKINS.some((s) => s.id === p.jar) ? String(p.jar) : DEFAULT_PREFERENCES.jar,
    fruit: FRUIT_SKINS.some((s) => s.id === p.fruit) ? String(p.fruit) : DEFAULT_PREFERENCES.fruit,
    autoShake: typeof p.autoShake === 'boolean' ? p.autoShake : DEFAULT_PREFERENCES.autoShake,
  };
}

/** Stores the preferences; throws `PREFERENCES_SAVE_FAILED` when the storage refuses. */
export function writeJarPreferences(storage: Storage | null, accountKey: string, preferences: FruitJarPreferences): void {
  try {
    if (!storage) throw new Error('no storage');
    storage.setItem(JAR_PREFERENCES_PREFIX + accountKey, JSON.stringify(preferences));
  } catch {
    throw new Error(PREFERENCES_SAVE_FAILED);
  }
}

/** Jar glass colours per jar skin: rim, glass tint and highlight. */
export const JAR_GLASS: Readonly<Record<string, { rim: string; glass: string; shine: string }>> = {
  GRAY: { rim: '#8c8782', glass: '#b0aca8', shine: '#ffffff' },
  DEFAULT: { rim: '#e07b39', glass: '#f6a66b', shine: '#fff4e8' },
  GREEN: { rim: '#4fb98a', glass: '#9fe0c3', shine: '#f0fff8' },
  CHERRY_PEARL_PINK: { rim: '#ec7fa6', glass: '#f8bbd0', shine: '#fff0f6' },
  IRIDESCENT_AURORA_PURPLE: { rim: '#8e6bd8', glass: '#d1b3ff', shine: '#f6efff' },
  FOREST_AMBER_GREEN: { rim: '#6f8f2f', glass: '#c5d86d', shine: '#fbffe8' },
  STARLIGHT_BLUE: { rim: '#2f4f9e', glass: '#90a9e8', shine: '#eef3ff' },
};
