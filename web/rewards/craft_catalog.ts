// The recipe catalogue from the service, kept in memory and in local storage for offline use.
import type { CraftRecipe, FruitRarity } from './fruits';

export const CRAFT_CATALOG_KEY = 'ziruvivuvu.craft-catalog';

const RARE_RARITIES: readonly FruitRarity[] = ['RARE', 'EPIC', 'LEGENDARY'];
const isObject = (v: unknown): v is Record<string, unknown> => Boolean(v) && typeof v === 'object' && !Array.isArray(v);
const text = (v: unknown, fallback = '') => (typeof v === 'string' ? v : v === undefined || v === null ? fallback : String(v));
const num = (v: unknown, fallback: number) => (typeof v === 'number' && Number.isFinite(v) ? v : fallback);
const numOrNull = (v: unknown) => (typeof v === 'number' && Number.isFinite(v) ? v : null);

/** Whole counts of at least 1; null when any count is not (a recipe must consume something real). */
function readIngredients(value: unknown): Record<string, number> | null {
  if (value === undefined || value === null) return null;
  if (!isObject(value)) return null;
  const out: Record<string, number> = {};
  for (const [id, count] of Object.entries(value)) {
    if (!Number.isSafeInteger(count) || (count as number) < 1) return null;
    out[id] = count as number;
  }
  return Object.keys(out).length > 0 ? out : null;
}

/** One catalogue entry, or null when it cannot be crafted sensibly (no id, no or bad ingredients). */
export function readCraftRecipe(entry: unknown): CraftRecipe | null {
  if (!isObject(entry)) return null;
  const id = text(entry.id);
  const ingredients = readIngredients(entry.ingredients);
  if (!id || !ingredients) return null;
  const rarity = text(entry.rarity).toUpperCase() as FruitRarity;
  return {
    id,
    categoryId: text(entry.category_id),
    name: text(entry.name),
    description: text(entry.description),
    rarity: RARE_RARITIES.includes(rarity) ? rarity : 'COMMON',
    ingredients,
    imageUrl: text(entry.image_url),
    jarWidth: num(entry.jar_width, 50),
    jarHeight: num(entry.jar_height, 50),
    isActive: entry.is_active === true,
    availableFrom: numOrNull(entry.available_from),
    availableUntil: numOrNull(entry.available_until),
  };
}

export interface CatalogApi {
  request(path: string, options?: { token?: string | null }): Promise<unknown>;
}

export class CraftCatalog {
  private memory: CraftRecipe[] | null = null;

  constructor(private readonly storage: () => Storage | null) {}

  async refresh(api: CatalogApi): Promise<CraftRecipe[]> {
    const reply = await api.request('api/craft-catalog');
    const entries = isObject(reply) && Array.isArray(reply.recipes) ? reply.recipes : [];
    const recipes = entries.map(readCraftRecipe).filter((r): r is CraftRecipe => r !== null);
    this.memory = recipes;
    try {
      this.storage()?.setItem(CRAFT_CATALOG_KEY, JSON.stringify(recipes));
    } catch {
      // The memory copy serves this page; a full storage only costs the offline copy.
    }
    return recipes;
  }

  cached(): CraftRecipe[] {
    if (this.memory) return this.memory;
    try {
      const stored = JSON.parse(this.storage()?.getItem(CRAFT_CATALOG_KEY) ?? '[]');
      return Array.isArray(stored) ? stored.filter((r) => isObject(r) && typeof r.id === 'string' && isObject(r.ingredients)) : [];
    } catch {
      return [];
    }
  }
}

const pageStorage = () => (typeof localStorage === 'undefined' ? null : localStorage);
export const craftCatalog = new CraftCatalog(pageStorage);
export const refreshCraftCatalog = (api: CatalogApi) => craftCatalog.refresh(api);
export const cachedCraftCatalog = () => craftCatalog.cached();
