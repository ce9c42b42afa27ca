// The state store with a 20,000-row data set on a file stand-in of the host (fsync, atomic
// rename; bench/sync/file_store.ts): the initial load, and one action that changes one row,
// split into its synchronous part in the page and the road to the file. Prints figures only.
import { mkdtempSync, statSync, readdirSync } from 'node:fs';
import { tmpdir, loadavg } from 'node:os';
import { join } from 'node:path';
import { it } from 'vitest';
import { AUTH_STORAGE_KEY } from '../../web/core/account';
import { createAppStateActions } from '../../web/app/actions/app_actions';
import { AppStore } from '../../web/core/app_store';
import { MemoryStorage } from '../../web/core/bridge_fake';
import { DISPLAY_MODES_KEY, filterDisplayData, type DisplayPreferences } from '../../web/core/display_modes';
import { LocalStore } from '../../web/core/local_store';
import { fileStoreBridge } from '../sync/file_store';
// @ts-expect-error plain module shared with the desktop bench
import { benchDataSet, median, USER_ID, workModePreferences } from './dataset.mjs';

const fmt = (xs: number[]) => `median ${median(xs).toFixed(2)} ms, min ${Math.min(...xs).toFixed(2)}, max ${Math.max(...xs).toFixed(2)} (n=${xs.length})`;

it('state store figures', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'kavro-state-bench-'));
  const storage = new MemoryStorage();
  storage.setItem(AUTH_STORAGE_KEY, JSON.stringify({ token: 'bench', user: { id: USER_ID } }));
  const preferences = workModePreferences() as DisplayPreferences;
  storage.setItem(DISPLAY_MODES_KEY, JSON.stringify({ [USER_ID]: preferences }));
  const base = fileStoreBridge(dir);
  // Notes when each store write reached the file: the first after an action puts its row in the outbox.
  const writes: number[] = [];
  const bridge = {
    ...base,
    storage,
    invoke: (async (command: string, args: unknown) => {
      const reply = await base.invoke(command as never, args as never);
      if (command === 'storage_save_state' && reply === true) writes.push(performance.now());
      return reply;
    }) as typeof base.invoke,
  };
  const data = benchDataSet();
  await new LocalStore(bridge).saveSnapshot(USER_ID, { ...data });
  const file = readdirSync(dir).find((n) => n.endsWith('.json'))!;
  console.log(`load average ${loadavg().map((x) => x.toFixed(2)).join(' ')}; store file ${(statSync(join(dir, file)).size / 1e6).toFixed(1)} MB`);

  const loads: number[] = [];
  let store: AppStore | null = null;
  for (let n = 0; n < 5; n += 1) {
    store?.dispose();
    const started = performance.now();
    store = new AppStore({ bridge, events: null, online: () => false });
    store.start();
    while (!store.ready) await new Promise((r) => setTimeout(r, 1));
    loads.push(performance.now() - started);
    await store.settled();
  }
  console.log(`initial load of 20,000 rows from the file (page share + file read): ${fmt(loads)}`);
  const actions = createAppStateActions(store!);
  const todos = store!.state.data.todos as Record<string, unknown>[];

  const syncParts: number[] = [];
  const roads: number[] = [];
  const outboxes: number[] = [];
  for (let n = 0; n < 40; n += 1) {
    const row = { ...todos[n * 97], name: `改动 ${n}`, updated_at: Date.now() };
    writes.length = 0;
    const started = performance.now();
    const action = actions.saveEntities({ todos: [row] });
    filterDisplayData(store!.state.data, preferences);
    syncParts.push(performance.now() - started);
    await store!.snapshotSaved();
    roads.push(performance.now() - started);
    outboxes.push(writes[0] - started);
    await action;
    await store!.settled();
  }
  console.log(`one action, synchronous part (setter, track, overlay, work-mode filter): ${fmt(syncParts)}`);
  console.log(`one action, its row in the outbox in the file (first write, fsync): ${fmt(outboxes)}`);
  console.log(`one action, also the snapshot saved in the file (fsync): ${fmt(roads)}`);
  store!.dispose();
});
