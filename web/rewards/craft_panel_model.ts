// What the crafting panel lists: the recipe cards whose recipe is in the catalogue, each with
// its ingredients' have/need counts, in the panel's order. Pure.
import type { CraftRecipe } from './fruits';
import { type FruitCollectionRecord, type FruitRecipeCard, unconsumedOfMonth } from './fruit_store';

export interface CraftIngredientRow {
  fruitId: string;
  have: number;
  need: number;
}

export interface CraftCardRow {
  card: FruitRecipeCard;
  recipe: CraftRecipe;
  ingredients: CraftIngredientRow[];
  crafted: boolean;
  craftable: boolean;
}

export function craftPanelRows(
  cards: readonly FruitRecipeCard[],
  catalogue: readonly CraftRecipe[],
  records: readonly FruitCollectionRecord[],
  now: number,
): CraftCardRow[] {
  const singles = unconsumedOfMonth(records, new Date(now)).filter((r) => r.quantity === 1);
  const byId = new Map(catalogue.map((r) => [r.id, r]));
  const rows: CraftCardRow[] = [];
  for (const card of cards) {
    const recipe = byId.get(card.recipeId);
    if (!recipe || card.status !== 'active') continue;
    const ingredients = Object.entries(recipe.ingredients).map(([fruitId, need]) => ({
      fruitId, need, have: singles.filter((r) => r.fruitId === fruitId).length,
    }));
    const crafted = card.craftedAt !== null;
    rows.push({ card, recipe, ingredients, crafted, craftable: !crafted && ingredients.every((i) => i.have >= i.need) });
  }
  return rows.sort((a, b) => {
    if (a.crafted !== b.crafted) return a.crafted ? 1 : -1;
    if (a.crafted) return (b.card.craftedAt ?? 0) - (a.card.craftedAt ?? 0);
    if (a.craftable !== b.craftable) return a.craftable ? -1 : 1;
    return b.card.obtainedAt - a.card.obtainedAt;
  });
}
