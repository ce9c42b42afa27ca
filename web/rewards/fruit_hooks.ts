// The two places the rest of the app calls into fruit rewards: the focus page after a session is
// recorded (its box, opened at once), and the sync loop after each run (catalogue and fruit sync).
import { log } from '../core/log';
import { type CatalogApi, refreshCraftCatalog } from './craft_catalog';
import { focusMinutesFromSeconds, isFirstFocus, totalFocusDays } from './fruits';
import { type FruitBoxStore, type FruitDrop, fruitBoxStore } from './fruit_store';
import { type FruitApi, syncFruitCollections } from './fruit_sync';

export const FRUIT_SYNC_PART = '水果图鉴';

interface RecordedSession {
  id: string | number;
  duration?: unknown;
  start_time?: unknown;
  status?: unknown;
}

/**
 * The box of a just-recorded session, opened at once: granted against the sessions recorded
 * before it, opened with the focus days including this session's start day. [] when the run
 * earns no box or its box was opened already.
 */
export function openBoxOfRecordedSession(
  session: RecordedSession,
  earlierSessions: readonly RecordedSession[],
  now: number = Date.now(),
  store: FruitBoxStore = fruitBoxStore,
): FruitDrop[] {
  const box = store.grantFruitBox({
    sessionId: String(session.id),
    focusMinutes: focusMinutesFromSeconds(session.duration),
    isFirstFocus: isFirstFocus(earlierSessions),
    now,
  });
  if (!box || box.isOpened) return [];
  const start = Number(session.start_time);
  return store.openFruitBoxes([box.id], totalFocusDays(earlierSessions, Number.isFinite(start) ? start : now), now);
}

/**
 * The fruit part of a sync run: the recipe catalogue (failures ignored) and the fruit sync. A
 * failure comes back as an Error whose message names the part, for the run's failure list.
 */
export async function runFruitSync(
  api: CatalogApi & FruitApi,
  token: string,
  userKey: string,
  mode: 'full' | 'incremental',
  isCurrent: () => boolean,
  store: FruitBoxStore = fruitBoxStore,
): Promise<Error | null> {
  try {
    await refreshCraftCatalog(api);
  } catch (error) {
    log('WARN', '配方目录刷新失败', error);
  }
  try {
    await syncFruitCollections(api, token, userKey, mode, isCurrent, store);
    return null;
  } catch (error) {
    return new Error(`${FRUIT_SYNC_PART}：${error instanceof Error ? error.message : String(error)}`);
  }
}
