import { describe, expect, it, vi } from 'vitest';
import { type CraftRecipe, focusMinutesFromSeconds } from './fruits';
import {
  FRUIT_STORE_CORRUPT, FRUIT_STORE_KEY, FRUIT_STORE_MIGRATED_KEY, FRUIT_STORE_WRITE_FAILED, FruitBoxStore,
  type FruitCollectionRecord, isDebugFruitBox,
} from './fruit_store';
import { asMillis, FRUIT_DOWNLOAD_MALFORMED, mergeRemoteRecords, syncFruitCollections } from './fruit_sync';

function memoryStorage(limit = Infinity) {
  const map = new Map<string, string>();
  let quota = limit;
  const storage: Storage = {
    get length() { return map.size; },
    clear: () => map.clear(),
    getItem: (k) => map.get(k) ?? null,
    key: (i) => [...map.keys()][i] ?? null,
    removeItem: (k) => void map.delete(k),
    setItem: (k, v) => {
      if (String(v).length > quota) throw new DOMException('full', 'QuotaExceededError');
      map.set(k, String(v));
    },
  };
  return { storage, map, setQuota: (n: number) => (quota = n) };
}

const NOW = new Date(2026, 2, 10, 9).getTime();
const recipe: CraftRecipe = {
  id: 'salad', categoryId: '', name: '水果沙拉', description: '', rarity: 'RARE', ingredients: { APPLE: 3, PEAR: 1 },
  imageUrl: '', jarWidth: 50, jarHeight: 50, isActive: true, availableFrom: null, availableUntil: null,
};

function makeStore(options: { quota?: number; random?: () => number; catalogue?: CraftRecipe[] } = {}) {
  const { storage, map, setQuota } = memoryStorage(options.quota);
  let clock = NOW;
  const store = new FruitBoxStore(() => storage, {
    random: options.random ?? (() => 0.99), now: () => clock, catalogue: () => options.catalogue ?? [],
  });
  store.bind('u1');
  return { store, storage, map, setQuota, tick: (ms = 1) => (clock += ms) };
}

const record = (id: string, fruitId: string, over: Partial<FruitCollectionRecord> = {}): FruitCollectionRecord => ({
  id, fruitId, quantity: 1, sessionId: 's', collectedAt: NOW - 1000, rewardType: null, source: 'FOCUS_SESSION',
  isServerSynced: true, syncedAt: NOW - 1000, status: 'active', createdAt: NOW - 1000, updatedAt: NOW - 1000, isDirty: false, ...over,
});

describe('granting boxes', () => {
  it.each([
    ['the very first 24-minute session', 24, true, true],
    ['a later 24-minute session', 24, false, false],
    ['24 minutes 30 seconds rounds to 25', focusMinutesFromSeconds(24 * 60 + 30), false, true],
  ])('%s', (_name, minutes, first, granted) => {
    const { store } = makeStore();
    expect(store.grantFruitBox({ sessionId: 's1', focusMinutes: minutes, isFirstFocus: first }) !== null).toBe(granted);
  });

  it('returns the same box for the same session and notifies', () => {
    const { store } = makeStore();
    const seen = vi.fn();
    store.subscribe(seen);
    const box = store.grantFruitBox({ sessionId: 's1', focusMinutes: 30, isFirstFocus: false });
    expect(store.grantFruitBox({ sessionId: 's1', focusMinutes: 30, isFirstFocus: false })).toEqual(box);
    expect(store.listUnopenedBoxes()).toHaveLength(1);
    expect(seen).toHaveBeenCalledTimes(1);
  });
});

describe('opening boxes', () => {
  it('fixes the fruit, adds a dirty record and answers in the order asked', () => {
    const { store, tick } = makeStore({ random: () => 0 });
    const a = store.grantFruitBox({ sessionId: 'a', focusMinutes: 30, isFirstFocus: false })!;
    tick();
    const b = store.grantFruitBox({ sessionId: 'b', focusMinutes: 30, isFirstFocus: false })!;
    const drops = store.openFruitBoxes([a.id, b.id, 'missing'], 0, NOW + 5);
    expect(drops.map((d) => d.boxId)).toEqual([a.id, b.id]);
    expect(drops.every((d) => d.fruitId === 'TOMATO' && d.recipe === null)).toBe(true);
    expect(store.listUnopenedBoxes()).toEqual([]);
    expect(store.listFruitCollections().map((r) => [r.sessionId, r.isDirty, r.collectedAt])).toEqual([['b', true, NOW + 5], ['a', true, NOW + 5]]);
    expect(store.openFruitBoxes([a.id], 0)).toEqual([]); // a box opens once
  });

  it('guarantees a card on the third box ever, one at a time', () => {
    // Draws never pass the chance roll (0.99 > 25 %): only the pity rule drops cards.
    const { store, tick } = makeStore({ catalogue: [recipe] });
    const cards: number[] = [];
    for (let i = 0; i < 13; i += 1) {
      tick(10);
      const box = store.grantFruitBox({ sessionId: `s${i}`, focusMinutes: 30, isFirstFocus: false })!;
      tick(10);
      const [drop] = store.openFruitBoxes([box.id], 0);
      if (drop.recipe) cards.push(i + 1);
    }
    expect(cards).toEqual([3, 13]);
    expect(store.listRecipeCards()).toHaveLength(2);
  });

  it('shows nothing as collected when the store cannot be written', () => {
    const { store, storage, setQuota } = makeStore();
    const box = store.grantFruitBox({ sessionId: 's', focusMinutes: 30, isFirstFocus: false })!;
    setQuota(storage.getItem(`${FRUIT_STORE_KEY}:u1`)!.length + 20);
    expect(() => store.openFruitBoxes([box.id], 0)).toThrow(FRUIT_STORE_WRITE_FAILED);
    expect(JSON.parse(storage.getItem(`${FRUIT_STORE_KEY}:u1`)!).boxes[0].isOpened).toBe(false);
  });
});

describe('store access', () => {
  it('stops every write on a corrupt value and keeps it', () => {
    const { store, map } = makeStore();
    map.set(`${FRUIT_STORE_KEY}:u1`, '{"boxes": [');
    expect(() => store.listUnopenedBoxes()).toThrow(FRUIT_STORE_CORRUPT);
    expect(() => store.grantFruitBox({ sessionId: 's', focusMinutes: 30, isFirstFocus: false })).toThrow(FRUIT_STORE_CORRUPT);
    expect(() => store.createDebugFruitBoxes(2, 30, false)).toThrow(FRUIT_STORE_CORRUPT);
    expect(map.get(`${FRUIT_STORE_KEY}:u1`)).toBe('{"boxes": [');
  });

  it('moves the unscoped boxes to the first user once per machine', () => {
    const { storage, map } = memoryStorage();
    map.set(FRUIT_STORE_KEY, JSON.stringify({ syncCursor: 0, boxes: [{ id: 'old', sessionId: 'x', isOpened: false, boxObtainedAt: 1 }], collections: [], recipeCards: [] }));
    const store = new FruitBoxStore(() => storage, { now: () => NOW });
    const seen = vi.fn();
    store.subscribe(seen);
    store.bind('first');
    expect(store.listUnopenedBoxes().map((b) => b.id)).toEqual(['old']);
    expect(map.has(FRUIT_STORE_KEY)).toBe(false);
    expect(map.get(FRUIT_STORE_MIGRATED_KEY)).toBe('first');
    map.set(FRUIT_STORE_KEY, '{"boxes":[]}');
    store.bind('second');
    expect(store.listUnopenedBoxes()).toEqual([]);
    expect(map.has(FRUIT_STORE_KEY)).toBe(true);
    expect(seen).toHaveBeenCalledTimes(2);
  });

  it('fills defaults into stored records', () => {
    const { store, map } = makeStore();
    map.set(`${FRUIT_STORE_KEY}:u1`, JSON.stringify({ collections: [{ id: 'r', fruitId: 'CHRISTMAS_TREE', collectedAt: 5 }, {}] }));
    const [tree, blank] = store.listFruitCollections();
    expect(tree).toMatchObject({ quantity: 1, rewardType: 'AVATAR_FRAME', source: 'FOCUS_SESSION', status: 'active', createdAt: 5, updatedAt: 5, isDirty: true });
    expect(blank).toMatchObject({ fruitId: 'TOMATO', collectedAt: NOW, sessionId: null });
    expect(blank.id).toMatch(/^[0-9a-f-]{36}$/);
  });
});

describe('crafting', () => {
  const seeded = (records: FruitCollectionRecord[]) => {
    const made = makeStore();
    made.map.set(`${FRUIT_STORE_KEY}:u1`, JSON.stringify({
      syncCursor: 0, boxes: [], collections: records,
      recipeCards: [{ id: 'card', recipeId: 'salad', status: 'active', craftedAt: null, obtainedAt: 1, createdAt: 1, updatedAt: 1, isDirty: false }],
    }));
    return made;
  };

  it('reports the missing fruit by name', () => {
    const { store } = seeded([record('a1', 'APPLE'), record('a2', 'APPLE'), record('p', 'PEAR'), record('a3', 'APPLE', { quantity: 2 })]);
    expect(store.craftWithCard('card', recipe, NOW)).toEqual({ ok: false, message: '苹果还差 1 个' });
  });

  it('uses the oldest of this month only and the card once', () => {
    const lastMonth = new Date(2026, 1, 27).getTime();
    const { store } = seeded([
      record('old', 'APPLE', { collectedAt: lastMonth }), record('a3', 'APPLE', { collectedAt: NOW - 10 }),
      record('a1', 'APPLE', { collectedAt: NOW - 30 }), record('a2', 'APPLE', { collectedAt: NOW - 20 }),
      record('a4', 'APPLE', { collectedAt: NOW - 5 }), record('p', 'PEAR'),
    ]);
    expect(store.craftWithCard('card', recipe, NOW)).toEqual({ ok: true });
    const used = store.listFruitCollections().filter((r) => r.consumedByCraftId === 'card').map((r) => r.id).sort();
    expect(used).toEqual(['a1', 'a2', 'a3', 'p']);
    expect(store.currentMonthUnconsumed(new Date(NOW)).map((r) => r.id)).toEqual(['a4']);
    expect(store.listRecipeCards()[0]).toMatchObject({ craftedAt: NOW, isDirty: true });
    expect(store.craftWithCard('card', recipe, NOW)).toEqual({ ok: false, message: '配方卡已使用' });
  });
});

describe('test boxes', () => {
  it.each([[3.7, 500, 3, 300], [-1, 0, 0, 1], [80, 30.9, 50, 30]])('count %s minutes %s give %s boxes of %s', (count, minutes, n, m) => {
    const { store } = makeStore();
    const made = store.createDebugFruitBoxes(count, minutes, false);
    expect(made).toHaveLength(n);
    expect(made.every((b) => b.focusMinutes === m && isDebugFruitBox(b))).toBe(true);
    expect(made.map((b) => b.boxObtainedAt)).toEqual([...made.map((b) => b.boxObtainedAt)].sort((a, b) => b - a));
  });

  it('removes only unopened test boxes', () => {
    const { store } = makeStore();
    store.grantFruitBox({ sessionId: 'real', focusMinutes: 30, isFirstFocus: false });
    const [opened] = store.createDebugFruitBoxes(3, 30, false);
    store.openFruitBoxes([opened.id], 0);
    expect(store.removeUnopenedDebugFruitBoxes()).toBe(2);
    expect(store.listUnopenedBoxes().map((b) => b.sessionId)).toEqual(['real']);
  });
});

describe('fruit sync', () => {
  it.each([
    [1_700_000_000, 1_700_000_000_000], ['1700000000', 1_700_000_000_000], [1_700_000_000_123, 1_700_000_000_123],
    // 10^12 is the first value read as milliseconds.
    [999_999_999_999, 999_999_999_999_000], [1_000_000_000_000, 1_000_000_000_000], ['1000000000000', 1_000_000_000_000],
    ['2026-03-10 08:00:00Z', Date.UTC(2026, 2, 10, 8)], ['soon', 0], [null, 0], [Number.NaN, 0], [true, 0],
  ])('asMillis(%s) is %s', (value, ms) => expect(asMillis(value)).toBe(ms));

  const api = (reply: unknown) => ({
    uploadFruitData: vi.fn(async () => ({})),
    downloadFruitData: vi.fn(async () => reply),
  });

  it('uploads dirty non-test records, marks them synced and merges the download', async () => {
    const { store, map } = makeStore();
    map.set(`${FRUIT_STORE_KEY}:u1`, JSON.stringify({
      syncCursor: 1_700_000_000_500, boxes: [],
      collections: [record('dirty', 'APPLE', { isDirty: true }), record('clean', 'PEAR'), record('test', 'APPLE', { isDirty: true, sessionId: 'debug-1' }), record('gone', 'PEAR')],
      recipeCards: [],
    }));
    const remote = api({
      fruit_collection_records: [
        { id: 'new', fruit_id: 'CHRISTMAS_TREE', collected_at: 1_700_000_000 },
        { id: 'gone', fruit_id: 'PEAR', status: 'deleted' },
      ],
      fruit_recipe_cards: [{ id: 'c', recipe_id: 'salad', obtained_at: '1700000000' }, { id: 'bad' }],
      last_sync_timestamp: 1_700_000_000_900,
    });
    await syncFruitCollections(remote, 'tok', 'u1', 'incremental', () => true, store, () => NOW);
    const [, records] = remote.uploadFruitData.mock.calls[0] as unknown as [string, Record<string, unknown>[]];
    expect(records.map((r) => r.id)).toEqual(['dirty']);
    expect(records[0]).not.toHaveProperty('consumed_by_craft_id');
    expect(remote.downloadFruitData).toHaveBeenCalledWith('tok', 1_700_000_000_500);
    const value = store.read();
    expect(value.collections.map((r) => [r.id, r.isDirty])).toEqual([['dirty', false], ['clean', false], ['test', true], ['new', false]]);
    expect(value.collections[3]).toMatchObject({ rewardType: 'AVATAR_FRAME', collectedAt: 1_700_000_000_000, source: 'FOCUS_SESSION' });
    expect(value.recipeCards.map((c) => c.id)).toEqual(['c']);
    expect(value.syncCursor).toBe(1_700_000_000_900);
  });

  it('keeps records dirty when the upload is refused or the download is malformed', async () => {
    const { store, map } = makeStore();
    map.set(`${FRUIT_STORE_KEY}:u1`, JSON.stringify({ syncCursor: 0, boxes: [], collections: [record('d', 'APPLE', { isDirty: true })], recipeCards: [] }));
    const refused = api({});
    refused.uploadFruitData.mockRejectedValueOnce(new Error('服务器未接受全部数据：坏记录'));
    await expect(syncFruitCollections(refused, 'tok', 'u1', 'full', () => true, store)).rejects.toThrow('服务器未接受全部数据：坏记录');
    expect(store.read().collections[0].isDirty).toBe(true);
    for (const reply of [null, { fruit_collection_records: [{ id: 'x' }] }, { fruit_collection_records: {} }]) {
      await expect(syncFruitCollections(api(reply), 'tok', 'u1', 'full', () => true, store)).rejects.toThrow(FRUIT_DOWNLOAD_MALFORMED);
    }
  });

  it('stops when the account changes during the upload', async () => {
    const { store, map } = makeStore();
    map.set(`${FRUIT_STORE_KEY}:u1`, JSON.stringify({ syncCursor: 0, boxes: [], collections: [record('d', 'APPLE', { isDirty: true })], recipeCards: [] }));
    let current = true;
    const remote = api({ fruit_collection_records: [] });
    remote.uploadFruitData.mockImplementation(async () => ((current = false), {}));
    await expect(syncFruitCollections(remote, 'tok', 'u1', 'full', () => current, store)).rejects.toThrow('账号已切换，本次同步已停止');
    expect(remote.downloadFruitData).not.toHaveBeenCalled();
    expect(store.read().collections[0].isDirty).toBe(true);
  });

  it.each([
    ['a newer remote replaces a clean copy', record('r', 'APPLE'), { updatedAt: NOW }, 'PEAR'],
    ['an older remote does not', record('r', 'APPLE'), { updatedAt: NOW - 5000 }, 'APPLE'],
    ['a dirty copy always stays', record('r', 'APPLE', { isDirty: true }), { updatedAt: NOW }, 'APPLE'],
    ['an inactive remote keeps a dirty copy', record('r', 'APPLE', { isDirty: true }), { status: 'deleted' }, 'APPLE'],
    ['an inactive remote drops a clean copy', record('r', 'APPLE'), { status: 'deleted' }, null],
  ])('%s', (_name, local, over, fruit) => {
    const merged = mergeRemoteRecords([local], [record('r', 'PEAR', over)]);
    expect(merged[0]?.fruitId ?? null).toBe(fruit);
  });
});

describe('hooks for the focus page and the sync loop', () => {
  it('opens the box of a recorded session once, counting its day', async () => {
    const { openBoxOfRecordedSession } = await import('./fruit_hooks');
    const { store } = makeStore({ random: () => 0.999 });
    const earlier = [{ id: 'e', status: 'normal', duration: 1800, start_time: NOW - 86_400_000 }];
    const session = { id: 'now', status: 'normal', duration: 1800, start_time: NOW - 1_800_000 };
    const drops = openBoxOfRecordedSession(session, earlier, NOW, store);
    // Two focus days unlock banana and orange: the top draw lands on the last fruit of the pool.
    expect(drops.map((d) => d.fruitId)).toEqual(['ORANGE']);
    expect(openBoxOfRecordedSession(session, earlier, NOW, store)).toEqual([]);
    expect(openBoxOfRecordedSession({ id: 'short', duration: 600 }, earlier, NOW, store)).toEqual([]);
  });

  it('names the fruit part when the fruit sync fails and ignores a catalogue failure', async () => {
    const { runFruitSync } = await import('./fruit_hooks');
    const { store } = makeStore();
    const api = {
      request: vi.fn(async () => Promise.reject(new Error('offline'))),
      uploadFruitData: vi.fn(async () => ({})),
      downloadFruitData: vi.fn(async (): Promise<unknown> => ({ fruit_collection_records: 'x' })),
    };
    const error = await runFruitSync(api, 'tok', 'u1', 'full', () => true, store);
    expect(error?.message).toBe('水果图鉴：水果下载接口返回格式错误');
    api.downloadFruitData.mockResolvedValueOnce({ fruit_collection_records: [] });
    expect(await runFruitSync(api, 'tok', 'u1', 'full', () => true, store)).toBeNull();
  });
});
