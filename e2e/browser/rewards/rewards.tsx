// Test entry for the browser route: a completed focus session is recorded and uploaded as the app
// does (effort record, outbox, focus upload), the skin dialog is shown for the user to redeem in,
// and a room is joined with the presence loop mounted. Exposed to Playwright as `window.kavroRewards`.
import '../../../web/ui/theme/global.css';
import { useEffect, useState } from 'react';
import { createRoot } from 'react-dom/client';
import { readAuthRecord, userStorageId, writeAuthRecord } from '../../../web/core/account';
import { KavroApi } from '../../../web/core/api_client';
import { createBridge } from '../../../web/core/bridge';
import { LocalStore } from '../../../web/core/local_store';
import { SyncCoordinator } from '../../../web/core/sync_coordinator';
import { mergeSyncData, type SyncData } from '../../../web/core/sync_data';
import {
  bindFruitBoxUser, cachedCraftCatalog, CraftPanel, effortAssets, fruitBoxStore, grantFruitBox, isFirstFocus, openFruitBoxes,
  refreshCraftCatalog, runEffortAction, settleCompletedEffort, SkinDialog, syncFruitCollections, totalFocusDays,
  focusMinutesFromSeconds, type EffortActionDeps, type SkinType,
} from '../../../web/rewards';
import { FocusGroupSync, roomMethods } from '../../../web/rooms';

const bridge = createBridge(window as never);
const store = new LocalStore(bridge);
const coordinator = new SyncCoordinator(store, bridge.locks);
let api: KavroApi | null = null;
let setData: (d: SyncData) => void = () => undefined;
let current: SyncData = {};
let setRoomToken: (t: string | null) => void = () => undefined;
let messages: string[] = [];

function session() {
  const auth = readAuthRecord(bridge.storage);
  if (!auth || !api) throw new Error('未登录');
  return { token: auth.token, userId: userStorageId(auth.user) };
}

async function reload(): Promise<SyncData> {
  const { userId } = session();
  current = (await store.loadSnapshot(userId)) ?? {};
  setData(current);
  return current;
}

const flushOutbox = async () => {
  const { token, userId } = session();
  await coordinator.run(() => coordinator.flush(api!, token, userId, () => true));
};

function effortDeps(): EffortActionDeps {
  const { token, userId } = session();
  return {
    token, userId, isCurrent: () => true, api: api!,
    runLocked: (job) => coordinator.run(job),
    store, flushOutbox,
    mergeIntoState: (partial) => {
      current = mergeSyncData(current, partial);
      setData(current);
    },
    storage: bridge.storage,
  };
}

const kavroRewards = {
  async signIn(apiBase: string, email: string, code: string) {
    api = new KavroApi(apiBase, bridge);
    const reply = (await api.emailLogin(email, code)) as { token: string; user: Record<string, unknown> };
    writeAuthRecord(bridge.storage, { token: reply.token, user: reply.user });
    await reload();
    bindFruitBoxUser(userStorageId(reply.user));
    return userStorageId(reply.user);
  },
  /** A completed run recorded as the focus page records it: the session and its effort record, uploaded. */
  async recordSession(id: string, durationSeconds: number, at: number) {
    const { userId } = session();
    const row = { id, start_time: at - durationSeconds * 1000, end_time: at, duration: durationSeconds, status: 'normal', focus_mode: 'relaxed', created_at: at, updated_at: at };
    // The focus page grants the run's box against the sessions recorded before it.
    const before = (current.focus_sessions as { status?: unknown; duration?: unknown }[] | undefined) ?? [];
    grantFruitBox({ sessionId: id, focusMinutes: focusMinutesFromSeconds(durationSeconds), isFirstFocus: isFirstFocus(before), now: at });
    const base = mergeSyncData(current, { focus_sessions: [row] });
    current = base;
    const { record } = settleCompletedEffort(base, row, at);
    await coordinator.stage(userId, { focus_sessions: [row], ...(record ? { effort_records: [record] } : {}) });
    await flushOutbox();
    return record;
  },
  async refresh() {
    await runEffortAction(effortDeps(), { kind: 'refresh' });
    return effortAssets(current);
  },
  assets: () => effortAssets(current),
  /** Opens every unopened box as the box screens do, then runs the fruit sync of a sync run. */
  async openAllBoxes() {
    const { token, userId } = session();
    await refreshCraftCatalog(api!);
    const boxes = fruitBoxStore.listUnopenedBoxes();
    const sessions = (current.focus_sessions as { start_time?: unknown }[] | undefined) ?? [];
    const drops = openFruitBoxes(boxes.map((b) => b.id), totalFocusDays(sessions));
    await syncFruitCollections(api!, token, userId, 'incremental', () => true);
    return { drops, catalogue: cachedCraftCatalog().length, collections: fruitBoxStore.listFruitCollections() };
  },
  messages: () => [...messages],
  async joinRoom(roomId: string, inviteCode: string) {
    const { token } = session();
    await roomMethods.join(api!, token, roomId, { inviteCode });
    await roomMethods.selectGroup(api!, token, roomId);
    return roomMethods.listJoined(api!, token);
  },
  startPresence() {
    setRoomToken(session().token);
  },
};
(window as unknown as { kavroRewards: typeof kavroRewards }).kavroRewards = kavroRewards;

function Page() {
  const [data, setState] = useState<SyncData>({});
  const [open, setOpen] = useState(false);
  const [crafting, setCrafting] = useState(false);
  const [roomToken, setToken] = useState<string | null>(null);
  useEffect(() => {
    setData = setState;
    setRoomToken = setToken;
  }, []);
  const act = (kind: 'redeem' | 'equip') => (type: SkinType, id: string) => runEffortAction(effortDeps(), { kind, type, id });
  return (
    <div style={{ padding: 24 }}>
      <button type="button" onClick={() => setOpen(true)}>换肤</button>
      <button type="button" onClick={() => setCrafting(true)}>合成台</button>
      <CraftPanel open={crafting} onClose={() => setCrafting(false)} catalogue={cachedCraftCatalog()} showMessage={(text) => (messages = [...messages, text])} />
      <SkinDialog
        open={open}
        data={data}
        onClose={() => setOpen(false)}
        refreshEffortAssets={() => runEffortAction(effortDeps(), { kind: 'refresh' })}
        redeemSkin={act('redeem')}
        equipSkin={act('equip')}
        showMessage={(text) => (messages = [...messages, text])}
      />
      {api && (
        <FocusGroupSync api={api} token={roomToken} timer={{ status: 'focusing', totalFocusTime: 1500 }} flushOutbox={flushOutbox} />
      )}
    </div>
  );
}

createRoot(document.getElementById('root')!).render(<Page />);
