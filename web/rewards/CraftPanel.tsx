// The jar page's crafting dialog "水果合成": recipe cards with their ingredients from this month's
// jar, crafted once each. Reads and writes the user's fruit store.
import { useEffect, useState } from 'react';
import { Button, Modal } from 'antd';
import dayjs from 'dayjs';
import { craftPanelRows } from './craft_panel_model';
import { type FruitBoxStore, fruitBoxStore } from './fruit_store';
import { type CraftRecipe, fruitById, RARITY_META } from './fruits';
import { FruitPicture } from './FruitPicture';
import styles from './CraftPanel.module.css';

export const CRAFT_HINT = '只能使用本月罐罐里的水果；合成会用掉这些水果，配方卡只能用一次。';

export interface CraftPanelProps {
  open: boolean;
  onClose(): void;
  catalogue: readonly CraftRecipe[];
  showMessage(text: string): void;
  store?: FruitBoxStore;
  now?: () => number;
}

function useStoreVersion(store: FruitBoxStore): number {
  const [version, setVersion] = useState(0);
  useEffect(() => store.subscribe(() => setVersion((v) => v + 1)), [store]);
  return version;
}

export function CraftPanel({ open, onClose, catalogue, showMessage, store = fruitBoxStore, now = Date.now }: CraftPanelProps) {
  useStoreVersion(store);
  let rows: ReturnType<typeof craftPanelRows> = [];
  let readError: string | null = null;
  try {
    rows = craftPanelRows(store.listRecipeCards(), catalogue, store.listFruitCollections(), now());
  } catch (error) {
    readError = error instanceof Error ? error.message : String(error);
  }

  const craft = (cardId: string, recipe: CraftRecipe) => {
    try {
      const result = store.craftWithCard(cardId, recipe, now());
      showMessage(result.ok ? `「${recipe.name}」已放进本月罐罐` : result.message);
    } catch (error) {
      showMessage(error instanceof Error ? error.message : String(error));
    }
  };

  return (
    <Modal open={open} title="水果合成" width={640} onCancel={onClose} footer={null} destroyOnHidden>
      {readError && <div className={styles.empty}>{readError}</div>}
      {!readError && rows.length === 0 && (
        <div className={styles.empty}>
          <strong>还没有配方卡</strong>
          <span>开水果盲盒时有机会掉落配方卡，专注越久掉率越高。</span>
        </div>
      )}
      {rows.length > 0 && (
        <ul className={styles.list}>
          {rows.map(({ card, recipe, ingredients, crafted, craftable }) => (
            <li key={card.id} className={styles.card} data-crafted={crafted}>
              <img className={styles.image} src={recipe.imageUrl} alt="" draggable={false} />
              <div className={styles.main}>
                <div className={styles.title}>
                  <span>{recipe.name}</span>
                  <span className={styles.grade} style={{ color: RARITY_META[recipe.rarity].color }}>
                    {RARITY_META[recipe.rarity].grade}
                  </span>
                </div>
                <div className={styles.description}>{recipe.description}</div>
                <div className={styles.ingredients}>
                  {ingredients.map((i) => (
                    <span key={i.fruitId} className={styles.ingredient} data-short={!crafted && i.have < i.need}>
                      <FruitPicture fruitId={i.fruitId} size={22} />
                      {fruitById(i.fruitId)?.name ?? i.fruitId}
                      <span className={styles.count}>{crafted ? `×${i.need}` : `${i.have}/${i.need}`}</span>
                    </span>
                  ))}
                </div>
              </div>
              {crafted ? (
                <div className={styles.done}>
                  <Button disabled>已合成</Button>
                  <span>{dayjs(card.craftedAt).format('YYYY-MM-DD')}</span>
                </div>
              ) : (
                <Button type="primary" disabled={!craftable} onClick={() => craft(card.id, recipe)}>
                  {craftable ? '合成' : '材料不足'}
                </Button>
              )}
            </li>
          ))}
        </ul>
      )}
      <p className={styles.hint}>{CRAFT_HINT}</p>
    </Modal>
  );
}
