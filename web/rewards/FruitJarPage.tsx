// "罐罐": the month's fruits in a physics jar, 50 to a jar, with the month's harvest beside it and
// the doors to the box vault, crafting, the catalogue book, the 3-D shelf and the skins.
import { useCallback, useEffect, useEffectEvent, useMemo, useRef, useState } from 'react';
import { Button, Checkbox, Modal, Select, Slider, Tooltip } from 'antd';
import dayjs from 'dayjs';
import { BookOpen, Boxes, ChevronLeft, ChevronRight, Flame, Gift, Hammer, Palette, Sparkles, Sprout, Vibrate } from 'lucide-react';
import type { SyncData } from '../core/sync_data';
import { CraftPanel } from './CraftPanel';
import { type CatalogApi, cachedCraftCatalog, refreshCraftCatalog } from './craft_catalog';
import { type EffortAssets, shownSkin, skinInfo, type SkinType } from './effort';
import { FruitBoxHost, useFruitBoxOpener } from './FruitBoxHost';
import { FruitBoxVault, useUnopenedBoxes } from './FruitBoxVault';
import { FruitPicture } from './FruitPicture';
import { FruitPokedex } from './FruitPokedex';
import { FruitShelf3D } from './FruitShelf3D';
import { type FruitBoxStore, fruitBoxStore, type FruitCollectionRecord, type FruitRecipeCard } from './fruit_store';
import { type CraftRecipe, fruitById, FRUITS, RARITY_META, REWARD_META } from './fruits';
import {
  buildJarModel, FRUITS_PER_JAR, type JarItem, jarMonths, monthKeyOf, PREFERENCES_SAVE_FAILED, readJarPreferences, shiftMonth,
  writeJarPreferences,
} from './jar_model';
import { type JarPileCache, PhysicsJar, type PhysicsJarHandle } from './PhysicsJar';
import { REFRESH_FAILED, SkinDialog } from './SkinDialog';
import screens from './FruitBoxScreens.module.css';
import styles from './FruitJarPage.module.css';

export interface JarFocusRules {
  isCounted(session: SessionRow): boolean;
  notes(session: SessionRow): string;
}

interface SessionRow extends Record<string, unknown> {
  id?: unknown;
  start_time?: unknown;
  duration?: unknown;
  status?: unknown;
}

export interface FruitJarPageProps {
  sessions: readonly SessionRow[];
  accountKey: string;
  onOpenFocus(): void;
  assets: EffortAssets;
  data: SyncData | null;
  onRefreshAssets(): Promise<unknown>;
  onRedeemSkin(type: SkinType, id: string): Promise<unknown>;
  onEquipSkin(type: SkinType, id: string): Promise<unknown>;
  /** What the focus domain says of a session: whether it counts, and its notes as written by the user. */
  focusRules: JarFocusRules;
  showMessage(text: string): void;
  catalogApi: CatalogApi;
  apiBase: string;
  token: string | null;
  store?: FruitBoxStore;
  now?: () => number;
  storage?: () => Storage | null;
}

const MOODS: Record<string, string> = { happy: '开心', calm: '平静', tired: '疲惫', distracted: '心猿意马', focused: '全神贯注', normal: '正常发挥' };
const monthLabel = (month: string) => {
  const [y, m] = month.split('-').map(Number);
  return `${y} 年 ${m} 月`;
};

function useFruitStoreRead<T>(store: FruitBoxStore, read: (s: FruitBoxStore) => T, fallback: T): T {
  const get = () => {
    try {
      return read(store);
    } catch {
      return fallback;
    }
  };
  const [value, setValue] = useState(get);
  // `read` is a new arrow each render; only a new store subscribes again.
  const readNow = useEffectEvent(get);
  useEffect(() => {
    setValue(readNow());
    return store.subscribe(() => setValue(readNow()));
  }, [store]);
  return value;
}

const NO_RECORDS: FruitCollectionRecord[] = [];
const NO_CARDS: FruitRecipeCard[] = [];
const defaultStorage = () => {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
};

export function FruitJarPage(props: FruitJarPageProps) {
  const { sessions, accountKey, onOpenFocus, assets, store = fruitBoxStore, now = Date.now, storage = defaultStorage } = props;
  const records = useFruitStoreRead(store, (s) => s.listFruitCollections(), NO_RECORDS);
  const cards = useFruitStoreRead(store, (s) => s.listRecipeCards(), NO_CARDS);
  const unopened = useUnopenedBoxes(store);
  const [catalogue, setCatalogue] = useState<readonly CraftRecipe[]>(() => cachedCraftCatalog());
  const current = monthKeyOf(now());
  const [month, setMonth] = useState(current);
  const [pageIndex, setPageIndex] = useState(0);
  const [tilt, setTilt] = useState(0);
  const [preferences, setPreferences] = useState(() => readJarPreferences(storage(), accountKey));
  const [prefError, setPrefError] = useState<string | null>(null);
  const [assetError, setAssetError] = useState<string | null>(null);
  const [detail, setDetail] = useState<JarItem | null>(null);
  const [layer, setLayer] = useState<'skin' | 'craft' | 'vault' | 'pokedex' | 'shelf' | null>(null);
  const [cache, setCache] = useState<JarPileCache>(() => new Map());
  const jar = useRef<PhysicsJarHandle>(null);
  const opener = useFruitBoxOpener({ sessions, store, now, showMessage: props.showMessage });

  // The account's own jar: its preferences, an empty pile cache, no detail left open.
  const openAccount = useEffectEvent(() => {
    setPreferences(readJarPreferences(storage(), accountKey));
    setCache(new Map());
    setDetail(null);
    setAssetError(null);
    props.onRefreshAssets().catch((error: unknown) => setAssetError(error instanceof Error && error.message ? error.message : REFRESH_FAILED));
  });
  useEffect(() => openAccount(), [accountKey]);

  const catalogApi = useRef(props.catalogApi);
  useEffect(() => {
    refreshCraftCatalog(catalogApi.current).then(setCatalogue, () => undefined);
  }, []);

  const model = useMemo(
    () => buildJarModel(records, sessions, month, cards, catalogue, props.focusRules.isCounted),
    [records, sessions, month, cards, catalogue, props.focusRules.isCounted],
  );
  const page = Math.min(pageIndex, model.pages.length - 1);
  const items = model.pages[page];
  const months = useMemo(() => jarMonths(records, current, month), [records, current, month]);
  const showMonth = (next: string) => {
    setMonth(next);
    setPageIndex(0);
    setDetail(null);
  };

  const jarSkin = shownSkin(assets, 'jar');
  const fruitSkin = shownSkin(assets, 'fruit');
  const harvest = useMemo(() => {
    const rows = new Map<string, JarItem[]>();
    for (const item of model.items) if (!item.craft) rows.set(item.fruit.id, [...(rows.get(item.fruit.id) ?? []), item]);
    return FRUITS.filter((f) => rows.has(f.id)).map((f) => ({ fruit: f, items: rows.get(f.id)! }));
  }, [model.items]);
  const uncrafted = cards.filter((c) => c.craftedAt === null && catalogue.some((r) => r.id === c.recipeId)).length;

  const setAutoShake = (autoShake: boolean) => {
    const next = { ...preferences, autoShake };
    setPreferences(next);
    try {
      writeJarPreferences(storage(), accountKey, next);
      setPrefError(null);
    } catch {
      setPrefError(PREFERENCES_SAVE_FAILED);
    }
  };

  const openBoxes = useCallback((ids: string[], batchSize: number) => {
    setLayer(null);
    opener.open(ids, batchSize);
  }, [opener]);

  const tip = `今日已获得 ${assets.today_earned} / ${assets.daily_limit}；余额上限 ${assets.balance_limit}`
    + (assets.pending_points > 0 ? `；${assets.pending_points} 点待同步结算` : '');
  const count = (n: number) => (n > 0 ? `（${n}）` : '');

  return (
    <div className={styles.page} data-jar-page>
      <header className={styles.header}>
        <h1 className={styles.title}>罐罐</h1>
        <Tooltip title={tip}>
          <span className={styles.balance} tabIndex={0} aria-label={`${assets.balance} 努力值`}>
            <Flame size={16} aria-hidden="true" />
            {`${assets.balance} 努力值`}
          </span>
        </Tooltip>
        <div className={styles.headerActions}>
          <Button autoInsertSpace={false} icon={<Gift size={15} />} data-guide="jar-boxes" onClick={() => setLayer('vault')}>{` 未开盲盒${count(unopened.length)}`}</Button>
          <Button autoInsertSpace={false} icon={<Hammer size={15} />} onClick={() => setLayer('craft')}>{` 合成${count(uncrafted)}`}</Button>
          <Button autoInsertSpace={false} icon={<BookOpen size={15} />} onClick={() => setLayer('pokedex')}> 掉落图鉴</Button>
          <Button autoInsertSpace={false} icon={<Boxes size={15} />} onClick={() => setLayer('shelf')}> 3D 果架</Button>
          <Button autoInsertSpace={false} icon={<Palette size={15} />} data-guide="jar-skins" onClick={() => setLayer('skin')}> 换肤</Button>
        </div>
      </header>
      <div className={styles.body}>
        <main className={styles.main}>
          <div className={styles.monthBar} data-guide="jar-month">
            <Button autoInsertSpace={false} icon={<ChevronLeft size={15} />} onClick={() => showMonth(shiftMonth(month, -1))}>上个月</Button>
            <Select aria-label="查看月份" value={month} onChange={showMonth} className={styles.monthSelect}
              options={months.map((m) => ({ value: m, label: monthLabel(m) }))} />
            <Button autoInsertSpace={false} disabled={month >= current} onClick={() => showMonth(shiftMonth(month, 1))}>
              下个月<ChevronRight size={15} />
            </Button>
            {month !== current && <Button autoInsertSpace={false} type="link" onClick={() => showMonth(current)}>回到本月</Button>}
          </div>
          <div className={styles.caption}>
            <strong><Sparkles size={15} aria-hidden="true" /> 时间酿成的甜</strong>
            <span>{model.items.length > 0 ? '每一颗，都有认真生活的痕迹' : '下一颗果实，来自下一次专注'}</span>
          </div>
          <div className={styles.jarArea}>
            <div className={styles.jarBox}>
              <PhysicsJar ref={jar} items={items} jarSkin={jarSkin} fruitSkin={fruitSkin} autoShake={preferences.autoShake} tilt={tilt}
                cache={cache} cacheKey={`${month}:${page}`} onSelect={setDetail} />
              {model.items.length === 0 && (
                <div className={styles.emptyJar}>
                  <strong>罐罐空空如也</strong>
                  <span>完成专注并打开水果盲盒，果实就会装进这里。</span>
                  <Button autoInsertSpace={false} type="primary" icon={<Sprout size={15} />} onClick={onOpenFocus}> 去专注，收获第一颗</Button>
                </div>
              )}
            </div>
          </div>
          {model.items.length > 0 && (
            <div className={styles.pager}>
              <Button autoInsertSpace={false} disabled={page === 0} onClick={() => setPageIndex(page - 1)}>上一个罐罐</Button>
              <span>{`罐罐 ${page + 1} / ${model.pages.length}`}</span>
              <span className={styles.muted}>{`这罐装着 ${items.length} 颗果实`}</span>
              <Button autoInsertSpace={false} disabled={page >= model.pages.length - 1} onClick={() => setPageIndex(page + 1)}>下一个罐罐</Button>
            </div>
          )}
          <div className={styles.controls}>
            <Button autoInsertSpace={false} icon={<Vibrate size={15} />} disabled={items.length === 0} onClick={() => jar.current?.shake()}> 摇一摇</Button>
            <label className={styles.tilt}>
              <span>倾斜</span>
              <Slider min={-45} max={45} value={tilt} onChange={setTilt} className={styles.slider} ariaLabelForHandle="倾斜" tooltip={{ open: false }} />
              <span className={styles.tiltValue}>{`${tilt}°`}</span>
            </label>
            <Button autoInsertSpace={false} disabled={tilt === 0} onClick={() => setTilt(0)}>恢复直立</Button>
          </div>
          <div className={styles.hint}> 拖动水果再松手，看它们滚动、碰撞；轻点水果查看专注记忆</div>
        </main>
        <aside className={styles.side} aria-label="本月的收获">
          <section className={styles.card}>
            <div className={styles.cardHead}>
              <strong>本月的收获</strong>
              <span className={styles.muted}>{month.replace('-', ' / ')}</span>
            </div>
            <div className={styles.figures}>
              <div><strong>{model.items.length}</strong><span>颗果实</span></div>
              <div><strong>{model.minutes}</strong><span>专注分钟</span></div>
              <div><strong>{model.days}</strong><span>专注天数</span></div>
            </div>
            {assetError && <div className={styles.error} role="alert">{assetError}</div>}
          </section>
          <section className={styles.card}>
            <div className={styles.cardHead}>
              <strong>收获清单</strong>
              <span className={styles.muted}>{`${model.types} 种 / ${FRUITS.length} 种`}</span>
            </div>
            {harvest.length === 0 ? (
              <div className={styles.muted}>这个月的专注记忆，等你来填满。</div>
            ) : (
              <ul className={styles.harvest}>
                {harvest.map(({ fruit, items: units }) => (
                  <li key={fruit.id}>
                    <button type="button" onClick={() => setDetail(units[units.length - 1])}>
                      <FruitPicture fruitId={fruit.id} skin={fruitSkin} size={28} />
                      <span className={styles.harvestName}>{fruit.name}</span>
                      <span className={styles.muted}>{RARITY_META[fruit.rarity].label}</span>
                      <span className={styles.harvestCount}>{`× ${units.length}`}</span>
                    </button>
                  </li>
                ))}
              </ul>
            )}
          </section>
          <section className={styles.card}>
            <div className={styles.cardHead}><strong>罐罐设置</strong></div>
            <Checkbox checked={preferences.autoShake} onChange={(e) => setAutoShake(e.target.checked)}>轻轻摇晃</Checkbox>
            {prefError && <div className={styles.error} role="alert">{prefError}</div>}
            <div className={styles.muted}>{`每罐容纳 ${FRUITS_PER_JAR} 颗果实，装满后会开启下一罐。`}</div>
            <button type="button" className={styles.skinRow} onClick={() => setLayer('skin')}>
              <span>{skinInfo('jar', jarSkin)?.name}</span>
              <span className={styles.muted}>{skinInfo('fruit', fruitSkin)?.name}</span>
            </button>
          </section>
        </aside>
      </div>

      {detail && <JarItemDetail item={detail} sessions={sessions} rules={props.focusRules} onClose={() => setDetail(null)} />}
      <SkinDialog open={layer === 'skin'} data={props.data} onClose={() => setLayer(null)} refreshEffortAssets={props.onRefreshAssets}
        redeemSkin={props.onRedeemSkin} equipSkin={props.onEquipSkin} showMessage={props.showMessage} now={now} previewItems={model.pages[page]} />
      <CraftPanel open={layer === 'craft'} onClose={() => setLayer(null)} catalogue={catalogue} showMessage={props.showMessage} store={store} now={now} />
      {layer === 'vault' && <FruitBoxVault store={store} onClose={() => setLayer(null)} onOpen={openBoxes} onOpenPokedex={() => setLayer('pokedex')} />}
      {layer === 'pokedex' && <FruitPokedex sessions={sessions} store={store} onClose={() => setLayer(null)} now={now} catalogue={() => catalogue} />}
      {layer === 'shelf' && <FruitShelf3D apiBase={props.apiBase} token={props.token} onClose={() => setLayer(null)} />}
      <FruitBoxHost opener={opener} />
    </div>
  );
}

function JarItemDetail({ item, sessions, rules, onClose }: {
  item: JarItem; sessions: readonly SessionRow[]; rules: JarFocusRules; onClose(): void;
}) {
  const time = (t: unknown) => dayjs(Number(t)).format('YYYY-MM-DD HH:mm');
  const meta = RARITY_META[item.fruit.rarity];
  if (item.craft) {
    return (
      <Modal open title="合成物" width={430} footer={null} onCancel={onClose}>
        <div className={screens.detail}>
          <img src={item.craft.recipe.imageUrl} alt="" />
          <div className={screens.detailName}>{item.craft.recipe.name}</div>
          <div style={{ color: meta.color }}>{meta.grade}</div>
          <dl>
            <div><dt>合成时间</dt><dd>{time(item.record.collectedAt)}</dd></div>
            {item.craft.recipe.description && <div><dt>说明</dt><dd>{item.craft.recipe.description}</dd></div>}
          </dl>
        </div>
      </Modal>
    );
  }
  const session = sessions.find((s) => s.id !== undefined && String(s.id) === item.record.sessionId && rules.isCounted(s));
  const thoughts = session ? String(session.reflection || '') || rules.notes(session) : '';
  const reward = fruitById(item.fruit.id)?.reward ?? item.record.rewardType;
  return (
    <Modal open title="一颗果实，一段专注" width={430} footer={null} onCancel={onClose}>
      <div className={screens.detail}>
        <img src={item.fruit.image} alt="" />
        <div className={screens.detailName}>{item.fruit.name}</div>
        <div style={{ color: meta.color }}>{`${meta.grade} · ${meta.label}`}</div>
        <dl>
          <div><dt>收获时间</dt><dd>{time(item.record.collectedAt)}</dd></div>
          {session ? (
            <>
              <div><dt>专注事项</dt><dd>{String(session.focus_item_name || '专注')}</dd></div>
              <div><dt>专注时长</dt><dd>{`${Math.round(Number(session.duration) / 60)} 分钟`}</dd></div>
              <div><dt>开始时间</dt><dd>{time(session.start_time)}</dd></div>
              {session.mood ? <div><dt>专注心情</dt><dd>{MOODS[String(session.mood)] ?? String(session.mood)}</dd></div> : null}
              {thoughts ? <div><dt>专注感想</dt><dd>{thoughts}</dd></div> : null}
            </>
          ) : (
            <div><dt>专注记录</dt><dd>暂无关联记录</dd></div>
          )}
          {reward && <div><dt>额外奖励</dt><dd>{`${REWARD_META[reward].icon} ${REWARD_META[reward].name}`}</dd></div>}
        </dl>
      </div>
    </Modal>
  );
}
