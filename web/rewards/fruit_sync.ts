// Fruit sync after each sync run: upload the changed collected fruits and recipe cards, download
// what changed on the service since the fruit cursor, and merge it into the user's fruit store.
import { AccountChangedError } from '../core/sync_coordinator';
import { fruitById } from './fruits';
import {
  type FruitBoxStore, type FruitCollectionRecord, type FruitRecipeCard, fruitBoxStore, isDebugFruitBox,
  normalizeCollectionRecord,
} from './fruit_store';

export const FRUIT_DOWNLOAD_MALFORMED = '水果下载接口返回格式错误';

export interface FruitApi {
  uploadFruitData(token: string, records: unknown[], cards?: unknown[]): Promise<unknown>;
  downloadFruitData(token: string, cursor?: number | null): Promise<unknown>;
}

const isObject = (v: unknown): v is Record<string, unknown> => Boolean(v) && typeof v === 'object' && !Array.isArray(v);

/** ms from a number, numeric text (below 10^12 read as seconds) or a date text; else 0. */
export function asMillis(value: unknown): number {
  let n: number | null = null;
  if (typeof value === 'number') n = value;
  else if (typeof value === 'string' && value.trim() !== '' && Number.isFinite(Number(value.trim()))) n = Number(value.trim());
  if (n !== null) {
    if (!Number.isFinite(n)) return 0;
    return n < 1e12 ? n * 1000 : n;
  }
  if (typeof value === 'string' && value.trim() !== '') {
    const parsed = Date.parse(value.trim().replace(' ', 'T'));
    return Number.isFinite(parsed) ? parsed : 0;
  }
  return 0;
}

export function recordToWire(r: FruitCollectionRecord): Record<string, unknown> {
  const wire: Record<string, unknown> = {
    id: r.id, fruit_id: r.fruitId, quantity: r.quantity, session_id: r.sessionId, source: r.source,
    collected_at: r.collectedAt, is_server_synced: r.isServerSynced, synced_at: r.syncedAt, status: r.status || 'active',
    updated_at: r.updatedAt, created_at: r.createdAt,
  };
  if (r.consumedByCraftId) wire.consumed_by_craft_id = r.consumedByCraftId;
  return wire;
}

export function cardToWire(c: FruitRecipeCard): Record<string, unknown> {
  return {
    id: c.id, recipe_id: c.recipeId, source_box_id: c.sourceBoxId, session_id: c.sessionId, obtained_at: c.obtainedAt,
    crafted_at: c.craftedAt, status: c.status, created_at: c.createdAt, updated_at: c.updatedAt,
  };
}

export function recordFromWire(w: Record<string, unknown>, now: number): FruitCollectionRecord {
  const collectedAt = asMillis(w.collected_at);
  const fruitId = String(w.fruit_id);
  return normalizeCollectionRecord({
    id: String(w.id),
    fruitId,
    quantity: typeof w.quantity === 'number' ? w.quantity : 1,
    sessionId: typeof w.session_id === 'string' ? w.session_id : null,
    collectedAt,
    rewardType: fruitById(fruitId)?.reward ?? null,
    source: typeof w.source === 'string' && w.source ? w.source : 'FOCUS_SESSION',
    isServerSynced: true,
    syncedAt: w.synced_at === null || w.synced_at === undefined ? null : asMillis(w.synced_at),
    status: typeof w.status === 'string' && w.status ? w.status : 'active',
    createdAt: w.created_at === undefined || w.created_at === null ? collectedAt : asMillis(w.created_at),
    updatedAt: w.updated_at === undefined || w.updated_at === null ? collectedAt : asMillis(w.updated_at),
    isDirty: false,
    consumedByCraftId: typeof w.consumed_by_craft_id === 'string' ? w.consumed_by_craft_id : null,
  }, now);
}

export function cardFromWire(w: Record<string, unknown>): FruitRecipeCard {
  const opt = (v: unknown) => (v === null || v === undefined ? null : asMillis(v));
  const obtainedAt = asMillis(w.obtained_at);
  return {
    id: String(w.id), recipeId: String(w.recipe_id),
    sourceBoxId: typeof w.source_box_id === 'string' ? w.source_box_id : null,
    sessionId: typeof w.session_id === 'string' ? w.session_id : null,
    obtainedAt, craftedAt: opt(w.crafted_at), status: typeof w.status === 'string' && w.status ? w.status : 'active',
    createdAt: opt(w.created_at) ?? obtainedAt, updatedAt: opt(w.updated_at) ?? obtainedAt, isDirty: false,
  };
}

const fromDebug = (sessionId: string | null) => isDebugFruitBox({ sessionId: sessionId ?? '' });

/** Remote records merged over the local ones (dirty local records always stay). */
export function mergeRemoteRecords(local: FruitCollectionRecord[], remote: FruitCollectionRecord[]): FruitCollectionRecord[] {
  const out = [...local];
  for (const r of remote) {
    const at = out.findIndex((l) => l.id === r.id);
    const mine = at >= 0 ? out[at] : null;
    if (r.status !== 'active') {
      if (mine && !mine.isDirty) out.splice(at, 1);
    } else if (!mine) {
      out.push(r);
    } else if (!mine.isDirty && r.updatedAt > mine.updatedAt) {
      out[at] = { ...r, rewardType: r.rewardType ?? mine.rewardType };
    }
  }
  return out;
}

export function mergeRemoteCards(local: FruitRecipeCard[], remote: FruitRecipeCard[]): FruitRecipeCard[] {
  const out = [...local];
  for (const c of remote) {
    const at = out.findIndex((l) => l.id === c.id);
    if (at < 0) out.push(c);
    else if (!out[at].isDirty && c.updatedAt > out[at].updatedAt) out[at] = c;
  }
  return out;
}

export async function syncFruitCollections(
  api: FruitApi,
  token: string,
  userKey: string,
  mode: 'full' | 'incremental',
  isCurrent: () => boolean,
  store: FruitBoxStore = fruitBoxStore,
  now: () => number = Date.now,
): Promise<void> {
  const check = () => {
    if (!isCurrent()) throw new AccountChangedError();
  };
  const full = mode === 'full';
  const value = store.read(userKey);
  const records = value.collections.filter(
    (r) => !fromDebug(r.sessionId) && !(r.status !== 'active' && !r.isDirty) && (full || r.isDirty),
  );
  const cards = value.recipeCards.filter((c) => !fromDebug(c.sessionId) && (full || c.isDirty));
  if (records.length > 0 || cards.length > 0) {
    const sentRecords = new Map(records.map((r) => [r.id, JSON.stringify(r)]));
    const sentCards = new Map(cards.map((c) => [c.id, JSON.stringify(c)]));
    await api.uploadFruitData(token, records.map(recordToWire), cards.map(cardToWire));
    check();
    const at = now();
    store.update((v) => {
      // Only what is unchanged since it was sent counts as synced; a later edit stays dirty.
      v.collections = v.collections.map((r) =>
        sentRecords.get(r.id) === JSON.stringify(r) ? { ...r, isDirty: false, isServerSynced: true, syncedAt: at } : r);
      v.recipeCards = v.recipeCards.map((c) => (sentCards.get(c.id) === JSON.stringify(c) ? { ...c, isDirty: false } : c));
    }, userKey);
  }
  const cursor = store.read(userKey).syncCursor;
  const reply = await api.downloadFruitData(token, !full && cursor > 0 ? cursor : null);
  check();
  const remoteRecords = isObject(reply) ? reply.fruit_collection_records : undefined;
  if (!Array.isArray(remoteRecords) || !remoteRecords.every((r) => isObject(r) && r.id && r.fruit_id)) {
    throw new Error(FRUIT_DOWNLOAD_MALFORMED);
  }
  const remoteCards = (Array.isArray((reply as Record<string, unknown>).fruit_recipe_cards)
    ? ((reply as Record<string, unknown>).fruit_recipe_cards as unknown[])
    : []).filter((c): c is Record<string, unknown> => isObject(c) && Boolean(c.id) && Boolean(c.recipe_id));
  const at = now();
  const last = asMillis((reply as Record<string, unknown>).last_sync_timestamp);
  store.update((v) => {
    v.collections = mergeRemoteRecords(v.collections, (remoteRecords as Record<string, unknown>[]).map((w) => recordFromWire(w, at)));
    v.recipeCards = mergeRemoteCards(v.recipeCards, remoteCards.map(cardFromWire));
    if (last > 0) v.syncCursor = Math.max(v.syncCursor, last);
  }, userKey);
}
