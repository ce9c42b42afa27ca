// `FruitBoxStore`: the per-user fruit boxes, collected fruits and recipe cards in local storage,
// bound to the signed-in user. Every access reads the stored value; a value that cannot be parsed
// stops all writes. Granting, opening, crafting and the test boxes are the store's operations.
import { uuid } from '../core/model_ids';
import { cachedCraftCatalog } from './craft_catalog';
import {
  availableFruits, BOX_MIN_MINUTES, type CraftRecipe, DEBUG_SESSION_PREFIX, fruitById, type FruitRewardType,
  type RandomSource, rollFruit, rollRecipe,
} from './fruits';

export const FRUIT_STORE_KEY = 'virodozid.fruitBoxes.v1';
export const FRUIT_STORE_MIGRATED_KEY = 'virodozid.fruitBoxes.v1.migrated';
export const FRUIT_STORE_CORRUPT = '水果本地数据损坏，已停止写入';
export const FRUIT_STORE_WRITE_FAILED = '水果保存失败，本地存储空间不足或不可用';
export const CARD_USED = '配方卡已使用';

export interface FruitBox {
  id: string;
  sessionId: string;
  focusMinutes: number;
  isFirstFocus: boolean;
  boxObtainedAt: number;
  boxOpenedAt: number | null;
  droppedFruitType: string | null;
  isOpened: boolean;
  createdAt: number;
}

export interface FruitCollectionRecord {
  id: string;
  fruitId: string;
  quantity: number;
  sessionId: string | null;
  collectedAt: number;
  rewardType: FruitRewardType | null;
  source: string;
  isServerSynced: boolean;
  syncedAt: number | null;
  status: string;
  createdAt: number;
  updatedAt: number;
  isDirty: boolean;
  consumedByCraftId?: string | null;
}

export interface FruitRecipeCard {
  id: string;
  recipeId: string;
  sourceBoxId: string | null;
  sessionId: string | null;
  obtainedAt: number;
  craftedAt: number | null;
  status: string;
  createdAt: number;
  updatedAt: number;
  isDirty: boolean;
}

export interface FruitStoreValue {
  syncCursor: number;
  boxes: FruitBox[];
  collections: FruitCollectionRecord[];
  recipeCards: FruitRecipeCard[];
}

export interface FruitDrop {
  id: string;
  boxId: string;
  fruitId: string;
  rewardType: FruitRewardType | null;
  recipe: CraftRecipe | null;
}

export type CraftResult = { ok: true } | { ok: false; message: string };

const isObject = (v: unknown): v is Record<string, unknown> => Boolean(v) && typeof v === 'object' && !Array.isArray(v);
const finite = (v: unknown, fallback: number) => (typeof v === 'number' && Number.isFinite(v) ? v : fallback);
const textOr = <T>(v: unknown, fallback: T) => (typeof v === 'string' && v ? v : fallback);

export function newRecordId(now: number, random: RandomSource = Math.random): string {
  return `fruit_record_${now}_${1000 + Math.floor(random() * 9000)}`;
}

/** A stored or received record with every field present (bad values replaced by defaults). */
export function normalizeCollectionRecord(raw: Record<string, unknown>, now: number): FruitCollectionRecord {
  const fruitId = textOr(raw.fruitId, 'TOMATO');
  const collectedAt = finite(raw.collectedAt, now);
  const synced = raw.isServerSynced === true;
  const record: FruitCollectionRecord = {
    ...raw,
    id: textOr(raw.id, uuid()),
    fruitId,
    quantity: finite(raw.quantity, 1),
    sessionId: textOr(raw.sessionId, null),
    collectedAt,
    rewardType: raw.rewardType === undefined ? fruitById(fruitId)?.reward ?? null : (raw.rewardType as FruitRewardType | null),
    source: textOr(raw.source, 'FOCUS_SESSION'),
    isServerSynced: synced,
    syncedAt: typeof raw.syncedAt === 'number' ? raw.syncedAt : null,
    status: textOr(raw.status, 'active'),
    createdAt: finite(raw.createdAt, collectedAt),
    updatedAt: finite(raw.updatedAt, collectedAt),
    isDirty: typeof raw.isDirty === 'boolean' ? raw.isDirty : !synced,
  };
  return record;
}

function normalizeValue(raw: unknown, now: number): FruitStoreValue {
  const v = isObject(raw) ? raw : {};
  const list = (x: unknown) => (Array.isArray(x) ? x.filter(isObject) : []);
  return {
    syncCursor: finite(v.syncCursor, 0),
    boxes: list(v.boxes) as unknown as FruitBox[],
    collections: list(v.collections).map((r) => normalizeCollectionRecord(r, now)),
    recipeCards: list(v.recipeCards) as unknown as FruitRecipeCard[],
  };
}

export const emptyFruitStore = (): FruitStoreValue => ({ syncCursor: 0, boxes: [], collections: [], recipeCards: [] });

const sameMonth = (t: number, date: Date) => {
  const d = new Date(t);
  return d.getFullYear() === date.getFullYear() && d.getMonth() === date.getMonth();
};

export interface FruitStoreOptions {
  random?: RandomSource;
  now?: () => number;
  catalogue?: () => CraftRecipe[];
}

export class FruitBoxStore {
  private userKey = '';
  private readonly listeners = new Set<() => void>();
  private readonly random: RandomSource;
  private readonly now: () => number;
  private readonly catalogue: () => CraftRecipe[];

  constructor(private readonly storage: () => Storage | null, options: FruitStoreOptions = {}) {
    this.random = options.random ?? Math.random;
    this.now = options.now ?? Date.now;
    this.catalogue = options.catalogue ?? cachedCraftCatalog;
  }

  keyOf(userKey: string = this.userKey): string {
    return userKey ? `${FRUIT_STORE_KEY}:${userKey}` : FRUIT_STORE_KEY;
  }

  get boundUser(): string {
    return this.userKey;
  }

  bind(userKey: string): void {
    if (userKey === this.userKey) return;
    this.userKey = userKey;
    const storage = this.storage();
    if (userKey && storage && storage.getItem(FRUIT_STORE_MIGRATED_KEY) === null) {
      // Once per machine: boxes kept before any sign-in go to the first user bound.
      const unscoped = storage.getItem(FRUIT_STORE_KEY);
      try {
        if (unscoped !== null && storage.getItem(this.keyOf(userKey)) === null) storage.setItem(this.keyOf(userKey), unscoped);
        storage.setItem(FRUIT_STORE_MIGRATED_KEY, userKey);
        storage.removeItem(FRUIT_STORE_KEY);
      } catch {
        // Left for the next binding: nothing was removed before it was copied.
      }
    }
    this.notify();
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  private notify(): void {
    for (const listener of [...this.listeners]) listener();
  }

  read(userKey: string = this.userKey): FruitStoreValue {
    const text = this.storage()?.getItem(this.keyOf(userKey)) ?? null;
    if (text === null) return emptyFruitStore();
    let parsed: unknown;
    try {
      parsed = JSON.parse(text);
    } catch {
      throw new Error(FRUIT_STORE_CORRUPT);
    }
    if (!isObject(parsed)) throw new Error(FRUIT_STORE_CORRUPT);
    return normalizeValue(parsed, this.now());
  }

  write(value: FruitStoreValue, userKey: string = this.userKey): void {
    const storage = this.storage();
    if (!storage) throw new Error(FRUIT_STORE_WRITE_FAILED);
    try {
      storage.setItem(this.keyOf(userKey), JSON.stringify(value));
    } catch {
      throw new Error(FRUIT_STORE_WRITE_FAILED);
    }
    if (userKey === this.userKey) this.notify();
  }

  /** Reads, changes and writes the bound user's value; a corrupt value is never written over. */
  update<T>(change: (value: FruitStoreValue) => T, userKey: string = this.userKey): T {
    const value = this.read(userKey);
    const result = change(value);
    this.write(value, userKey);
    return result;
  }

  listUnopenedBoxes(): FruitBox[] {
    return this.read().boxes.filter((b) => !b.isOpened).sort((a, b) => b.boxObtainedAt - a.boxObtainedAt);
  }

  listFruitCollections(): FruitCollectionRecord[] {
    return this.read().collections;
  }

  listRecipeCards(): FruitRecipeCard[] {
    return this.read().recipeCards.filter((c) => c.status === 'active');
  }

  grantFruitBox(input: { sessionId: string; focusMinutes: number; isFirstFocus: boolean; now?: number }): FruitBox | null {
    const value = this.read();
    const existing = value.boxes.find((b) => b.sessionId === input.sessionId);
    if (existing) return existing;
    if (input.focusMinutes < BOX_MIN_MINUTES && !input.isFirstFocus) return null;
    const now = input.now ?? this.now();
    const box: FruitBox = {
      id: uuid(), sessionId: input.sessionId, focusMinutes: input.focusMinutes, isFirstFocus: input.isFirstFocus,
      boxObtainedAt: now, boxOpenedAt: null, droppedFruitType: null, isOpened: false, createdAt: now,
    };
    value.boxes.unshift(box);
    this.write(value);
    return box;
  }

  openFruitBoxes(ids: readonly string[], totalFocusDays: number, now: number = this.now()): FruitDrop[] {
    if (ids.length === 0) return [];
    const value = this.read();
    const pool = availableFruits(totalFocusDays, new Date(now));
    const catalogue = this.catalogue();
    const newestCard = Math.max(-Infinity, ...value.recipeCards.map((c) => c.obtainedAt));
    // Without any card every opened box counts, so the third box ever really is a guaranteed card.
    let counter = value.boxes.filter((b) => b.isOpened && (b.boxOpenedAt ?? 0) > newestCard).length;
    const wanted = new Set(ids);
    const drops: FruitDrop[] = [];
    for (const box of value.boxes) {
      if (box.isOpened || !wanted.has(box.id)) continue;
      const fruit = rollFruit(box.focusMinutes, pool, this.random);
      const recipe = rollRecipe(catalogue, {
        now,
        focusMinutes: box.focusMinutes,
        totalFocusDays,
        boxesSinceLastRecipe: counter,
        hasEver: value.recipeCards.length > 0,
        heldUnused: value.recipeCards.filter((c) => c.status === 'active' && c.craftedAt === null).map((c) => c.recipeId),
      }, this.random);
      if (recipe) {
        value.recipeCards.unshift({
          id: uuid(), recipeId: recipe.id, sourceBoxId: box.id, sessionId: box.sessionId, obtainedAt: now,
          craftedAt: null, status: 'active', createdAt: now, updatedAt: now, isDirty: true,
        });
        counter = 0;
      } else {
        counter += 1;
      }
      const record: FruitCollectionRecord = {
        id: newRecordId(now, this.random), fruitId: fruit.id, quantity: 1, sessionId: box.sessionId, collectedAt: now,
        rewardType: fruit.reward, source: 'FOCUS_SESSION', isServerSynced: false, syncedAt: null, status: 'active',
        createdAt: now, updatedAt: now, isDirty: true,
      };
      value.collections.push(record);
      box.isOpened = true;
      box.boxOpenedAt = now;
      box.droppedFruitType = fruit.id;
      drops.push({ id: record.id, boxId: box.id, fruitId: fruit.id, rewardType: fruit.reward, recipe });
    }
    if (drops.length === 0) return [];
    // Throws when storage is full: the caller then shows the error instead of the drops.
    this.write(value);
    const order = (id: string) => ids.indexOf(id);
    return drops.filter((d) => fruitById(d.fruitId)).sort((a, b) => order(a.boxId) - order(b.boxId));
  }

  currentMonthUnconsumed(date: Date = new Date(this.now())): FruitCollectionRecord[] {
    return unconsumedOfMonth(this.read().collections, date);
  }

  craftWithCard(cardId: string, recipe: CraftRecipe, now: number = this.now()): CraftResult {
    const value = this.read();
    const card = value.recipeCards.find((c) => c.id === cardId);
    if (!card || card.status !== 'active' || card.craftedAt !== null) return { ok: false, message: CARD_USED };
    const available = unconsumedOfMonth(value.collections, new Date(now));
    const used: FruitCollectionRecord[] = [];
    for (const [fruitId, count] of Object.entries(recipe.ingredients)) {
      const singles = available.filter((r) => r.fruitId === fruitId && r.quantity === 1);
      if (singles.length < count) {
        return { ok: false, message: `${fruitById(fruitId)?.name ?? fruitId}还差 ${count - singles.length} 个` };
      }
      used.push(...singles.slice(0, count));
    }
    for (const record of used) Object.assign(record, { consumedByCraftId: card.id, updatedAt: now, isDirty: true });
    Object.assign(card, { craftedAt: now, updatedAt: now, isDirty: true });
    this.write(value);
    return { ok: true };
  }

  createDebugFruitBoxes(count: number, minutes: number, firstFocus: boolean): FruitBox[] {
    const n = Math.min(50, Math.max(0, Math.floor(Number(count) || 0)));
    const m = Math.min(300, Math.max(1, Math.floor(Number(minutes) || 0)));
    const now = this.now();
    const boxes: FruitBox[] = [];
    for (let i = n - 1; i >= 0; i -= 1) {
      boxes.push({
        id: uuid(), sessionId: DEBUG_SESSION_PREFIX + uuid(), focusMinutes: m, isFirstFocus: firstFocus,
        boxObtainedAt: now + i, boxOpenedAt: null, droppedFruitType: null, isOpened: false, createdAt: now + i,
      });
    }
    if (boxes.length > 0) this.update((value) => value.boxes.unshift(...boxes));
    return boxes;
  }

  removeUnopenedDebugFruitBoxes(): number {
    return this.update((value) => {
      const before = value.boxes.length;
      value.boxes = value.boxes.filter((b) => b.isOpened || !isDebugFruitBox(b));
      return before - value.boxes.length;
    });
  }
}

export function isDebugFruitBox(box: Pick<FruitBox, 'sessionId'>): boolean {
  return typeof box.sessionId === 'string' && box.sessionId.startsWith(DEBUG_SESSION_PREFIX);
}

export function unconsumedOfMonth(records: readonly FruitCollectionRecord[], date: Date): FruitCollectionRecord[] {
  return records
    .filter((r) => r.status === 'active' && !r.consumedByCraftId && sameMonth(r.collectedAt, date))
    .sort((a, b) => a.collectedAt - b.collectedAt);
}

const pageStorage = () => (typeof localStorage === 'undefined' ? null : localStorage);

/** The page's store; the state store binds it to the signed-in user. */
export const fruitBoxStore = new FruitBoxStore(pageStorage);

export const bindFruitBoxUser = (userKey: string) => fruitBoxStore.bind(userKey);
export const subscribeFruitBoxes = (listener: () => void) => fruitBoxStore.subscribe(listener);
export const listUnopenedBoxes = () => fruitBoxStore.listUnopenedBoxes();
export const listFruitCollections = () => fruitBoxStore.listFruitCollections();
export const listRecipeCards = () => fruitBoxStore.listRecipeCards();
export const grantFruitBox = (input: Parameters<FruitBoxStore['grantFruitBox']>[0]) => fruitBoxStore.grantFruitBox(input);
export const openFruitBoxes = (ids: readonly string[], totalFocusDays: number, now?: number) =>
  fruitBoxStore.openFruitBoxes(ids, totalFocusDays, now);
export const craftWithCard = (cardId: string, recipe: CraftRecipe, now?: number) => fruitBoxStore.craftWithCard(cardId, recipe, now);
export const currentMonthUnconsumed = (date?: Date) => fruitBoxStore.currentMonthUnconsumed(date);
export const createDebugFruitBoxes = (count: number, minutes: number, firstFocus: boolean) =>
  fruitBoxStore.createDebugFruitBoxes(count, minutes, firstFocus);
export const removeUnopenedDebugFruitBoxes = () => fruitBoxStore.removeUnopenedDebugFruitBoxes();
