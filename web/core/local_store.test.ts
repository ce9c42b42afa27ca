import { describe, expect, it } from 'vitest';
import { createFakeBridge, memoryLocks } from './bridge_fake';
import { DEFAULT_EFFORT_ACCOUNT } from './effort_account';
import { createHostStoreFake } from './host_store_fake';
import type { OutboxEntry } from './ipc_commands';
import { LocalStore, STORAGE_UNAVAILABLE, SYNC_STATE_PREFIX, WRITE_CONTENDED } from './local_store';
import { OUTBOX_CORRUPT, SNAPSHOT_CORRUPT } from './outbox';
import type { SyncRow } from './sync_data';

const entry = (entityId: string, payload: Record<string, unknown>, extra: Partial<OutboxEntry> = {}): OutboxEntry => ({
  id: `entry-${entityId}-${JSON.stringify(payload)}`,
  entity: 'todos',
  entityId,
  op: 'upsert',
  payload: { id: entityId, ...payload },
  createdAt: 1,
  ...extra,
});

function desktopStore() {
  const host = createHostStoreFake();
  const bridge = createFakeBridge({ handlers: host.handlers });
  return { host, bridge, store: new LocalStore(bridge, { now: () => 1_000 }) };
}

describe('compare-and-set', () => {
  it('re-runs the mutation on a fresh load when another window wrote first', async () => {
    const { host, store } = desktopStore();
    let foreignWrites = 0;
    host.beforeSave = (userId) => {
      if (foreignWrites >= 3) return;
      foreignWrites += 1;
      const record = host.read(userId);
      record.outbox.push(entry(`other-${foreignWrites}`, { updated_at: 5 }));
      record.revision += 1;
      host.write(userId, record);
    };
    await store.stage('u1', [entry('mine', { updated_at: 9 })]);
    const saved = host.read('u1');
    expect(host.refused).toBe(3);
    expect(saved.revision).toBe(4);
    expect(saved.outbox.map((e) => e.entityId)).toEqual(['other-1', 'other-2', 'other-3', 'mine']);
    expect((saved.data!.todos as SyncRow[]).map((r) => r.id).sort()).toEqual(['mine', 'other-1', 'other-2', 'other-3']);
  });

  it('gives up after 20 refused attempts and leaves the outbox as it was', async () => {
    const { host, store } = desktopStore();
    host.write('u1', { outbox: [entry('kept', { updated_at: 1 })], revision: 7 });
    host.beforeSave = (userId) => {
      const record = host.read(userId);
      record.revision += 1;
      host.write(userId, record);
    };
    await expect(store.stage('u1', [entry('lost', { updated_at: 2 })])).rejects.toThrow(WRITE_CONTENDED);
    expect(host.refused).toBe(20);
    expect(host.read('u1').outbox.map((e) => e.entityId)).toEqual(['kept']);
  });

  it('runs the updates of one user strictly in call order within the page', async () => {
    const { store } = desktopStore();
    const order: number[] = [];
    await Promise.all([1, 2, 3].map((n) => store.update('u1', (r) => {
      order.push(n);
      r.cursors[`k${n}`] = r.revision;
    })));
    expect(order).toEqual([1, 2, 3]);
    expect((await store.loadState('u1')).cursors).toEqual({ k1: 0, k2: 1, k3: 2 });
  });

  it('a failed mutation does not stop the next queued update', async () => {
    const { store } = desktopStore();
    const failing = store.update('u1', () => {
      throw new Error('boom');
    });
    const next = store.update('u1', (r) => (r.cursors.x = 1));
    await expect(failing).rejects.toThrow('boom');
    await expect(next).resolves.toBe(1);
  });
});

describe('writing from the last written record', () => {
  function countingStore() {
    const { host, bridge, store } = desktopStore();
    const loads = { count: 0 };
    const load = host.handlers.storage_load_state!;
    host.handlers.storage_load_state = (args) => {
      loads.count += 1;
      return load(args);
    };
    return { host, bridge, store, loads };
  }

  it('a load prepares the next write: loading, then staging, reads the record once', async () => {
    const { host, store, loads } = countingStore();
    host.write('u1', { outbox: [entry('kept', { updated_at: 1 })], revision: 5 });
    const loaded = await store.loadState('u1');
    loaded.outbox.length = 0;
    await store.stage('u1', [entry('new', { updated_at: 2 })]);
    expect(loads.count).toBe(1);
    expect(host.refused).toBe(0);
    expect(host.read('u1').outbox.map((e) => e.entityId)).toEqual(['kept', 'new']);
  });

  it('a load that began before the page\'s own write finished does not take the place of that write', async () => {
    const { host, store } = countingStore();
    const before = host.read('u1');
    const load = host.handlers.storage_load_state!;
    let answer: (record: typeof before) => void = () => undefined;
    host.handlers.storage_load_state = () => {
      host.handlers.storage_load_state = load;
      return new Promise((resolve) => (answer = resolve));
    };
    const loading = store.loadState('u1');
    await store.stage('u1', [entry('a', { updated_at: 1 })]);
    answer(before);
    await loading;
    await store.stage('u1', [entry('b', { updated_at: 2 })]);
    expect(host.refused).toBe(0);
    expect(host.read('u1').outbox.map((e) => e.entityId)).toEqual(['a', 'b']);
  });

  it('after the file was reset, the record cached before never overwrites what others wrote since', async () => {
    const { host, store } = countingStore();
    await store.stage('u1', [entry('mine', { updated_at: 1 })]);
    host.files.delete('u1'); // reset while the program runs
    expect((await store.loadState('u1')).revision).toBe(0);
    host.write('u1', { outbox: [entry('theirs', { updated_at: 3 })], revision: 1 });
    await store.stage('u1', [entry('mine-2', { updated_at: 2 })]);
    const saved = host.read('u1');
    expect(saved.outbox.map((e) => e.entityId)).toEqual(['theirs', 'mine-2']);
    expect(saved.revision).toBe(2);
  });

  it('consecutive writes of a page load the record once and store what fresh loads would', async () => {
    const { host, store, loads } = countingStore();
    await store.stage('u1', [entry('a', { updated_at: 1 })]);
    await store.commitDownload('u1', 'todo', { todos: [{ id: 'b', updated_at: 2 }], last_sync_timestamp: 50 });
    await store.acknowledge('u1', [entry('a', { updated_at: 1 }).id]);
    await store.saveAuxiliary('u1', 'quotes', [1]);
    expect(loads.count).toBe(1);
    const saved = host.read('u1');
    expect(saved.revision).toBe(4);
    expect(saved.outbox).toEqual([]);
    expect((saved.data!.todos as SyncRow[]).map((r) => r.id)).toEqual(['b', 'a']);
    expect(saved.cursors).toEqual({ todo: 50 });
    expect(saved.auxiliary).toEqual({ quotes: [1] });
  });

  it('a write of another window between two of its writes is kept: the stale record is refused once', async () => {
    const { host, store, loads } = countingStore();
    await store.stage('u1', [entry('mine-1', { updated_at: 1 })]);
    const other = host.read('u1');
    other.outbox.push(entry('theirs', { updated_at: 3 }));
    other.revision += 1;
    host.write('u1', other);
    await store.stage('u1', [entry('mine-2', { updated_at: 2 })]);
    expect(host.refused).toBe(1);
    expect(loads.count).toBe(2);
    expect(host.read('u1').outbox.map((e) => e.entityId)).toEqual(['mine-1', 'theirs', 'mine-2']);
  });

  it('neither a failed mutation nor a changed load result leaks into the next write', async () => {
    const { host, store } = countingStore();
    await store.update('u1', (r) => (r.cursors.first = 1));
    await expect(store.update('u1', (r) => {
      r.cursors.half = 1;
      throw new Error('boom');
    })).rejects.toThrow('boom');
    (await store.loadState('u1')).cursors.loaded = 1;
    await store.update('u1', (r) => (r.cursors.last = 1));
    expect(host.read('u1').cursors).toEqual({ first: 1, last: 1 });
  });
});

describe('staging', () => {
  it.each<[string, OutboxEntry[], boolean, string[]]>([
    ['identical payload keeps the first entry', [entry('a', { v: 1 }, { id: 'first' }), entry('a', { v: 1 }, { id: 'second' })], false, ['first']],
    ['changed payload replaces and moves to the end', [entry('a', { v: 1 }, { id: 'e1' }), entry('b', { v: 1 }, { id: 'e2' }), entry('a', { v: 2 }, { id: 'e3' })], false, ['e2', 'e3']],
    ['preferNewer keeps a later staged payload', [entry('a', { updated_at: 9 }, { id: 'new' }), entry('a', { updated_at: 5 }, { id: 'old' })], true, ['new']],
    ['without preferNewer the last one wins regardless of time', [entry('a', { updated_at: 9 }, { id: 'new' }), entry('a', { updated_at: 5 }, { id: 'old' })], false, ['old']],
  ])('%s', async (_name, entries, preferNewer, ids) => {
    const { store } = desktopStore();
    for (const e of entries) await store.stage('u1', [e], preferNewer);
    expect((await store.loadOutbox('u1')).map((e) => e.id)).toEqual(ids);
  });

  it('ignores an effort record the service already settled, and announces the change', async () => {
    const { host, store, bridge } = desktopStore();
    host.write('u1', { data: { effort_records: [{ id: 'e', _pending: false, delta: 2 }] } });
    await store.stage('u1', [entry('e', { delta: 5, _pending: true }, { entity: 'effort_records' })]);
    expect(await store.loadOutbox('u1')).toEqual([]);
    expect(bridge.pageEvents).toEqual([{ name: 'kavro-sync-pending', detail: 'u1' }]);
  });
});

describe('loading', () => {
  it.each<[string, unknown[]]>([
    ['entry without entityId', [{ id: 'x', entity: 'todos', op: 'upsert', payload: {} }]],
    ['upsert without payload', [{ id: 'x', entity: 'todos', entityId: 'a', op: 'upsert' }]],
    ['unknown op', [{ id: 'x', entity: 'todos', entityId: 'a', op: 'merge', payload: {} }]],
  ])('a corrupt outbox (%s) stops every write', async (_name, outbox) => {
    const { host, store } = desktopStore();
    host.write('u1', { outbox: outbox as OutboxEntry[], revision: 3 });
    await expect(store.stage('u1', [entry('a', {})])).rejects.toThrow(OUTBOX_CORRUPT);
    expect(host.saves).toBe(0);
  });

  it('a legacy record without the schema stamp loses its data and its cursors but keeps its outbox', async () => {
    const { host, store } = desktopStore();
    host.write('u1', {
      version: 1,
      data: { todos: [{ id: 'stale', updated_at: 1 }] } as never,
      outbox: [entry('pending', { updated_at: 2 })],
      cursors: { todo: 1_700_000_000_000 },
    });
    const record = await store.loadState('u1');
    expect(record.cursors).toEqual({});
    expect((record.data!.todos as SyncRow[]).map((r) => r.id)).toEqual(['pending']);
    await store.saveAuxiliary('u1', 'quotes', []);
    expect(host.read('u1')).toMatchObject({ version: 2, cursors: {} });
  });

  it('a legacy record with the schema stamp keeps data and cursors', async () => {
    const { host, store } = desktopStore();
    host.write('u1', { version: 1, data: { local_snapshot_schema_version: 4, todos: [{ id: 'a' }] } as never, cursors: { todo: 5 } });
    const record = await store.loadState('u1');
    expect(record.cursors).toEqual({ todo: 5 });
    expect(record.data!.todos).toEqual([{ id: 'a' }]);
  });

  it('lays the outbox over stored rows, a delete entry as a deleted row', async () => {
    const { host, store } = desktopStore();
    host.write('u1', {
      data: { todos: [{ id: 'a', v: 'stored' }, { id: 'b', v: 'stored' }] } as never,
      outbox: [entry('a', { v: 'staged' }), { id: 'd', entity: 'todos', entityId: 'b', op: 'delete', createdAt: 1 }],
    });
    const data = (await store.loadSnapshot('u1'))!;
    expect(data.todos).toEqual([{ id: 'a', v: 'staged' }, { id: 'b', status: 'deleted' }]);
  });
});

describe('acknowledge and commitDownload', () => {
  it('removes accepted and settled entries and stores the account with a rising receipt time', async () => {
    const { host, store } = desktopStore();
    host.write('u1', {
      data: { effort_account: { ...DEFAULT_EFFORT_ACCOUNT, _received_at: 5_000 } } as never,
      outbox: [entry('a', {}, { id: 'acc' }), entry('e', { _pending: true }, { id: 'eff', entity: 'effort_records' }), entry('b', {}, { id: 'later' })],
    });
    await store.acknowledge('u1', ['acc'], { ...DEFAULT_EFFORT_ACCOUNT, balance: 3, focus_settlements: [{ id: 'e', delta: 1 }] });
    const saved = host.read('u1');
    expect(saved.outbox.map((e) => e.id)).toEqual(['later']);
    expect(saved.data!.effort_account).toMatchObject({ balance: 3, _received_at: 5_001 });
  });

  it('keeps a staged row over a newer download and never moves a cursor back', async () => {
    const { host, store } = desktopStore();
    host.write('u1', { outbox: [entry('a', { v: 'mine', updated_at: 1 })], cursors: { 'task@2': 900, todo: 500 } });
    const data = await store.commitDownload('u1', 'todo', { todos: [{ id: 'a', v: 'server', updated_at: 99 }, { id: 'b', updated_at: 3 }], last_sync_timestamp: 400 });
    expect((data.todos as SyncRow[]).find((r) => r.id === 'a')!.v).toBe('mine');
    await store.commitDownload('u1', 'task', { task_lists: [], last_sync_timestamp: 1_000 });
    expect(host.read('u1').cursors).toEqual({ 'task@2': 1_000, todo: 500 });
    await store.acknowledge('u1', [host.read('u1').outbox[0].id]);
    expect(((await store.loadSnapshot('u1'))!.todos as SyncRow[]).find((r) => r.id === 'a')!.v).toBe('mine');
  });

  it('drops pending effort entries that the download settled', async () => {
    const { host, store } = desktopStore();
    host.write('u1', { outbox: [entry('e', { _pending: true, delta: 4 }, { entity: 'effort_records' })] });
    const data = await store.commitDownload('u1', 'focus', { effort_records: [{ id: 'e', delta: 2 }] });
    expect(host.read('u1').outbox).toEqual([]);
    expect(data.effort_records).toEqual([{ id: 'e', delta: 2, _pending: false, _received_at: 1_000 }]);
  });

  it('saveSnapshot merges and takes the given schema stamp (absent removes it)', async () => {
    const { host, store } = desktopStore();
    host.write('u1', { data: { local_snapshot_schema_version: 4, todos: [{ id: 'a', updated_at: 1 }] } as never });
    await store.saveSnapshot('u1', { todos: [{ id: 'b', updated_at: 2 }] });
    const data = host.read('u1').data!;
    expect(data.local_snapshot_schema_version).toBeUndefined();
    expect((data.todos as SyncRow[]).map((r) => r.id)).toEqual(['b', 'a']);
  });
});

describe('browser form', () => {
  it('serialises writes under the account lock and counts the revision', async () => {
    const locks = memoryLocks();
    const bridge = createFakeBridge({ desktop: false, locks });
    const store = new LocalStore(bridge);
    const held: boolean[] = [];
    await store.update('u1', () => void held.push(locks.held.has(`${SYNC_STATE_PREFIX}u1`)));
    await store.stage('u1', [entry('a', {})]);
    expect(held).toEqual([true]);
    expect(JSON.parse(bridge.storage!.getItem(`${SYNC_STATE_PREFIX}u1`)!)).toMatchObject({ version: 2, revision: 2 });
  });

  function deferredStore() {
    const frames: (() => void)[] = [];
    const bridge = createFakeBridge({ desktop: false });
    const storage = bridge.storage!;
    const setItem = storage.setItem.bind(storage);
    const writes = { count: 0, fail: null as Error | null };
    storage.setItem = (key, value) => {
      if (writes.fail) throw writes.fail;
      writes.count += 1;
      setItem(key, value);
    };
    const store = new LocalStore(bridge, { afterPaint: (run) => frames.push(run) });
    const paint = async () => {
      for (const run of frames.splice(0)) run();
      await Promise.resolve();
    };
    const record = () => JSON.parse(storage.getItem(`${SYNC_STATE_PREFIX}u1`) ?? 'null');
    return { store, paint, frames, writes, record };
  }

  it('writes wait for the paint; those queued by then are stored in one write, each caller with its own result', async () => {
    const { store, paint, frames, writes, record } = deferredStore();
    const calls = [
      store.update('u1', (r) => ((r.cursors.a = 1), 'a')),
      store.stage('u1', [entry('x', { v: 1 })]),
      store.update('u1', (r) => Object.keys(r.cursors).join()),
    ];
    await Promise.resolve();
    expect(writes.count).toBe(0);
    expect(frames).toHaveLength(1);
    await paint();
    expect(await Promise.all(calls)).toEqual(['a', 1, 'a']);
    expect(writes.count).toBe(1);
    expect(record()).toMatchObject({ revision: 3, cursors: { a: 1 }, outbox: [{ entityId: 'x' }] });
  });

  it('a failing mutation fails alone: the others are stored from a fresh read, without its half-made change', async () => {
    const { store, paint, record } = deferredStore();
    const first = store.update('u1', (r) => (r.cursors.first = 1));
    const failing = store.update('u1', (r) => {
      r.cursors.half = 1;
      throw new Error('boom');
    });
    const last = store.update('u1', (r) => (r.cursors.last = 1));
    await paint();
    await expect(failing).rejects.toThrow('boom');
    await expect(Promise.all([first, last])).resolves.toEqual([1, 1]);
    expect(record()).toMatchObject({ revision: 2, cursors: { first: 1, last: 1 } });
  });

  it('a write local storage refuses (full) fails every caller of it, and the next write starts afresh', async () => {
    const { store, paint, writes, record } = deferredStore();
    writes.fail = new Error('QuotaExceededError');
    const refused = [store.update('u1', (r) => (r.cursors.a = 1)), store.stage('u1', [entry('x', {})])];
    await paint();
    for (const call of refused) await expect(call).rejects.toThrow('QuotaExceededError');
    expect(record()).toBeNull();
    writes.fail = null;
    const next = store.update('u1', (r) => (r.cursors.b = 1));
    await paint();
    await next;
    expect(record()).toMatchObject({ revision: 1, cursors: { b: 1 }, outbox: [] });
  });

  it('flushQueued stores at once what waits, without the lock; the frame then finds nothing left', async () => {
    const locks = memoryLocks();
    const frames: (() => void)[] = [];
    const bridge = createFakeBridge({ desktop: false, locks });
    const store = new LocalStore(bridge, { afterPaint: (run) => frames.push(run) });
    const staged = store.stage('u1', [entry('x', {})]);
    store.flushQueued();
    expect(JSON.parse(bridge.storage!.getItem(`${SYNC_STATE_PREFIX}u1`)!)).toMatchObject({ revision: 1, outbox: [{ entityId: 'x' }] });
    await expect(staged).resolves.toBe(1);
    frames.splice(0).forEach((run) => run());
    await Promise.resolve();
    expect(JSON.parse(bridge.storage!.getItem(`${SYNC_STATE_PREFIX}u1`)!).revision).toBe(1);
  });

  it('builds the first record from the two older keys and leaves them in place', async () => {
    const bridge = createFakeBridge({ desktop: false });
    bridge.storage!.setItem('kavro-clock:sync-data:u1', JSON.stringify({ todos: [{ id: 'old' }] }));
    bridge.storage!.setItem('kavro-clock:sync-outbox:u1', JSON.stringify([entry('p', { v: 1 })]));
    const record = await new LocalStore(bridge).loadState('u1');
    // Counts as legacy: the unstamped data set is dropped, the outbox rebuilds it.
    expect((record.data!.todos as SyncRow[]).map((r) => r.id)).toEqual(['p']);
    expect(bridge.storage!.getItem('kavro-clock:sync-data:u1')).not.toBeNull();
  });

  it.each<[string, string, string, string]>([
    ['unparsable old snapshot', 'kavro-clock:sync-data:u1', '{', SNAPSHOT_CORRUPT],
    ['old outbox not an array', 'kavro-clock:sync-outbox:u1', '{}', OUTBOX_CORRUPT],
  ])('%s fails the load', async (_name, key, value, message) => {
    const bridge = createFakeBridge({ desktop: false });
    bridge.storage!.setItem(key, value);
    await expect(new LocalStore(bridge).loadState('u1')).rejects.toThrow(message);
  });

  it('without local storage a write fails instead of claiming success', async () => {
    const store = new LocalStore(createFakeBridge({ desktop: false, storage: null }));
    await expect(store.stage('u1', [entry('a', {})])).rejects.toThrow(STORAGE_UNAVAILABLE);
  });

  it('an entry that is not JSON fails with the parse error', async () => {
    const bridge = createFakeBridge({ desktop: false });
    bridge.storage!.setItem(`${SYNC_STATE_PREFIX}u1`, 'nope');
    await expect(new LocalStore(bridge).loadState('u1')).rejects.toThrow(SyntaxError);
  });
});
