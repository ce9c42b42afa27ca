// "掉落图鉴": the fruit catalogue with the user's progress and unlock path, and the recipe book.
import { type CSSProperties, useMemo, useState } from 'react';
import { Modal, Tooltip } from 'antd';
import dayjs from 'dayjs';
import { useLayer } from '../ui';
import { RARITY_COPY } from './box_overlay_model';
import { cachedCraftCatalog } from './craft_catalog';
import { type FruitBoxStore, fruitBoxStore } from './fruit_store';
import { fruitById, type FruitRarity, RARITY_META, RARITY_ORDER, type CraftRecipe } from './fruits';
import { buildFruitPokedex, daysToUnlock, type PokedexFruit, recipeBookEntries } from './pokedex';
import styles from './FruitBoxScreens.module.css';

interface SessionRow {
  status?: unknown;
  duration?: unknown;
  start_time?: unknown;
}

export interface FruitPokedexProps {
  sessions: readonly SessionRow[];
  onClose(): void;
  store?: FruitBoxStore;
  catalogue?: () => readonly CraftRecipe[];
  now?: () => number;
}

const safe = <T,>(read: () => T[]): T[] => {
  try {
    return read();
  } catch {
    return [];
  }
};

export function FruitPokedex({ sessions, onClose, store = fruitBoxStore, catalogue = cachedCraftCatalog, now = Date.now }: FruitPokedexProps) {
  const [tab, setTab] = useState<'fruit' | 'recipe'>('fruit');
  const [detail, setDetail] = useState<PokedexFruit | null>(null);
  const { zIndex } = useLayer(true, { onEscape: () => (detail ? setDetail(null) : onClose()) });
  const model = useMemo(() => buildFruitPokedex(sessions, safe(() => store.listFruitCollections()), now()), [sessions, store, now]);
  return (
    <div className={styles.mask} style={{ zIndex }} data-layer-z={zIndex} onMouseDown={(e) => e.target === e.currentTarget && onClose()}>
      <section className={styles.book} role="dialog" aria-modal="true" aria-label="掉落图鉴">
        <header className={styles.bookHead}>
          <div className={styles.kicker}>掉落图鉴</div>
          <div role="tablist" className={styles.tabs}>
            {(['fruit', 'recipe'] as const).map((t) => (
              <button key={t} type="button" role="tab" aria-selected={tab === t} className={styles.tab} onClick={() => setTab(t)}>
                {t === 'fruit' ? '水果图鉴' : '配方图鉴'}
              </button>
            ))}
          </div>
          <button type="button" className={styles.closeX} aria-label="关闭" onClick={onClose}>×</button>
        </header>
        <div className={styles.bookBody}>
          {tab === 'fruit' ? <FruitTab model={model} onOpen={setDetail} /> : <RecipeBook store={store} catalogue={catalogue()} />}
        </div>
      </section>
      {detail && <FruitDetail entry={detail} zIndex={zIndex + 5} onClose={() => setDetail(null)} />}
    </div>
  );
}

function FruitTab({ model, onOpen }: { model: ReturnType<typeof buildFruitPokedex>; onOpen(f: PokedexFruit): void }) {
  const ring = 2 * Math.PI * 34;
  return (
    <>
      <div className={styles.summary}>
        <div className={styles.ring} aria-label="已收集水果种类">
          <svg viewBox="0 0 80 80" width="96" height="96" aria-hidden="true">
            <circle cx="40" cy="40" r="34" className={styles.ringTrack} />
            <circle cx="40" cy="40" r="34" className={styles.ringValue} strokeDasharray={`${(ring * model.completionRate) / 100} ${ring}`} transform="rotate(-90 40 40)" />
          </svg>
          <div className={styles.ringText}>
            <strong>{`${model.completionRate}%`}</strong>
            <span>{`${model.collectedTypes} / ${model.totalTypes} 种`}</span>
          </div>
        </div>
        <div className={styles.summaryText}>
          <div className={styles.next}>
            {model.nextUnlock
              ? <>再坚持<strong>{daysToUnlock(model.nextUnlock, model.focusDays)}</strong>天解锁<strong>{`「${model.nextUnlock.name}」`}</strong></>
              : '🎉 恭喜！已解锁全部水果'}
          </div>
          <div className={styles.stats}>
            <div><span>坚持收集</span><strong>{model.focusDays}</strong>天</div>
            <div><span>累计获得</span><strong>{model.totalCollected}</strong>个</div>
            <div><span>限定收集</span><strong>{`${model.limitedCollected}/${model.limitedTotal}`}</strong>种</div>
          </div>
        </div>
      </div>
      <div className={styles.pathHead}>
        <span>解锁进度</span>
        <span>{`已坚持 ${model.focusDays} 天`}</span>
      </div>
      <ol className={styles.path}>
        {model.unlockPath.map((f) => {
          const state = f.unlockDay <= model.focusDays ? 'unlocked' : f === model.nextUnlock ? 'next' : 'grey';
          return (
            <li key={f.id} data-state={state}>
              <img src={f.image} alt="" />
              <span>{f.name}</span>
              <span>{`${f.unlockDay}天`}</span>
            </li>
          );
        })}
      </ol>
      {RARITY_ORDER.map((rarity) => <RaritySection key={rarity} rarity={rarity} fruits={model.fruits.filter((f) => f.fruit.rarity === rarity)} onOpen={onOpen} />)}
    </>
  );
}

function RaritySection({ rarity, fruits, onOpen }: { rarity: FruitRarity; fruits: PokedexFruit[]; onOpen(f: PokedexFruit): void }) {
  const meta = RARITY_META[rarity];
  const collected = fruits.filter((f) => f.count > 0).length;
  return (
    <section className={styles.rarity} aria-label={meta.label}>
      <div className={styles.rarityHead}>
        <strong>{meta.label}</strong>
        <span className={styles.gradeChip} style={{ background: meta.color }}>{meta.grade}</span>
        <span>{collected === fruits.length ? '已集齐' : `${collected}/${fruits.length}`}</span>
        <span className={styles.rarityCopy}>{`${RARITY_COPY[rarity].text} · ${RARITY_COPY[rarity].percent}`}</span>
      </div>
      <div className={styles.tiles}>
        {fruits.map((f) => (
          <button key={f.fruit.id} type="button" className={styles.tile} data-grey={f.grey} data-tone={f.tone} onClick={() => onOpen(f)}>
            <img src={f.fruit.image} alt="" />
            <span className={styles.tileName}>{f.fruit.name}</span>
            <span className={styles.tileStatus}>{f.windowShort && f.count === 0 ? f.windowShort : f.status}</span>
          </button>
        ))}
      </div>
    </section>
  );
}

function FruitDetail({ entry, zIndex, onClose }: { entry: PokedexFruit; zIndex: number; onClose(): void }) {
  const meta = RARITY_META[entry.fruit.rarity];
  const rows: [string, string][] = [['收集状态', entry.status]];
  if (entry.window) rows.push(['限时获取', entry.window]);
  else rows.push(['解锁条件', `坚持收集满 ${entry.fruit.unlockDay} 天`]);
  if (entry.firstCollectedAt !== null) rows.push(['首次获得', dayjs(entry.firstCollectedAt).format('YYYY/M/D')]);
  if (entry.reward) rows.push(['额外奖励', entry.reward]);
  return (
    <Modal open title={entry.fruit.name} width={380} zIndex={zIndex} footer={null} onCancel={onClose}>
      <div className={styles.detail}>
        <img src={entry.fruit.image} alt="" data-grey={entry.grey} />
        <div className={styles.detailName}>{entry.fruit.name}</div>
        <div style={{ color: meta.color }}>{`${meta.grade} · ${meta.label}`}</div>
        <dl>
          {rows.map(([k, v]) => (
            <div key={k}><dt>{k}</dt><dd>{v}</dd></div>
          ))}
        </dl>
      </div>
    </Modal>
  );
}

const BOOK_ORDER: readonly FruitRarity[] = ['LEGENDARY', 'EPIC', 'RARE', 'COMMON'];

/** The recipe tab: every recipe on offer or held, by rarity from SSR down. */
export function RecipeBook({ store = fruitBoxStore, catalogue }: { store?: FruitBoxStore; catalogue: readonly CraftRecipe[] }) {
  const entries = recipeBookEntries(catalogue, safe(() => store.listRecipeCards()));
  if (entries.length === 0) return <div className={styles.empty}>配方目录还没有同步下来，联网后再看看。</div>;
  const obtained = entries.filter((e) => e.obtained > 0).length;
  const crafted = entries.reduce((n, e) => n + e.crafted, 0);
  return (
    <>
      <div className={styles.stats}>
        <div><span>已获得配方</span><strong>{`${obtained}/${entries.length}`}</strong>种</div>
        <div><span>累计合成</span><strong>{crafted}</strong>个</div>
      </div>
      {BOOK_ORDER.map((rarity) => {
        const mine = entries.filter((e) => e.recipe.rarity === rarity);
        if (mine.length === 0) return null;
        const meta = RARITY_META[rarity];
        return (
          <section key={rarity} className={styles.rarity} aria-label={`${meta.grade} 配方`}>
            <div className={styles.rarityHead}>
              <span className={styles.gradeChip} style={{ background: meta.color }}>{meta.grade}</span>
              <span>{`${mine.filter((e) => e.obtained > 0).length}/${mine.length}`}</span>
            </div>
            <div className={styles.tiles}>
              {mine.map((e) => (
                <Tooltip key={e.recipe.id} title={Object.entries(e.recipe.ingredients).map(([id, n]) => `${fruitById(id)?.name ?? id}×${n}`).join(' + ')}>
                  <div className={styles.tile} data-grey={e.obtained === 0} data-recipe={e.recipe.id} tabIndex={0}
                    style={{ '--accent': meta.color } as CSSProperties}>
                    <img src={e.recipe.imageUrl} alt="" />
                    <span className={styles.tileName}>{e.recipe.name}</span>
                    <span className={styles.tileStatus}>{e.obtained > 0 ? `已合成 ${e.crafted} 次` : '未获得'}</span>
                  </div>
                </Tooltip>
              ))}
            </div>
          </section>
        );
      })}
    </>
  );
}
