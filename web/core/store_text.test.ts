import { afterEach, describe, expect, it, vi } from 'vitest';
import { desktopBridge, type KavroIpc } from './bridge';
import { createFakeBridge } from './bridge_fake';
import { createHostStoreFake } from './host_store_fake';
import type { IpcArgs, IpcCommand, LocalStoreFile } from './ipc_commands';
import { LocalStore, SYNC_STATE_PREFIX } from './local_store';
import { KEPT_COLLECTION_ROWS, saveStateArgsText, storeRecordText } from './store_text';
import type { SyncData, SyncRow } from './sync_data';

const todo = (i: number, at = 1_700_000_000_000 + i, extra: Record<string, unknown> = {}): SyncRow => ({
  id: `t${i}`, name: `任务 "${i}" \\ \u2028`, status: 'active', updated_at: at, ...extra,
});
const todos = (n: number, from = 0) => Array.from({ length: n }, (_, i) => todo(from + i));
const record = (data: unknown, extra: Partial<LocalStoreFile> = {}): LocalStoreFile =>
  ({ version: 2, data, outbox: [], updatedAt: 0, revision: 3, cursors: { todo: 5 }, auxiliary: {}, ...extra }) as LocalStoreFile;

afterEach(() => vi.restoreAllMocks());

describe('store write text', () => {
  const big = todos(KEPT_COLLECTION_ROWS + 5);
  const cases: [string, LocalStoreFile][] = [
    ['no data set', record(null)],
    ['a kept collection, a short one, empty ones and other members', record({
      todos: big, tags: [{ id: 'g', name: '\ud800 lone' }], notes: [], sync_time: 'x', last_sync_timestamp: null,
      effort_account: { balance: 1, _received_at: 2 }, local_snapshot_schema_version: 4,
    })],
    ['members that JSON leaves out or converts', record({
      todos: [...big, undefined, todo(-1, 5, { gone: undefined, fn: () => 1, when: new Date(0) })],
      plans: undefined, extra: () => 1, 7: 'numeric key first', unknown_list: big,
    })],
    ['a data set that writes itself', record({ todos: big, toJSON: () => ({ replaced: true }) })],
    ['a collection that writes itself', record({ todos: Object.assign(todos(KEPT_COLLECTION_ROWS), { toJSON: () => 'short' }) })],
    ['a record without some keys and with one of its own', { version: 2, data: { todos: big }, outbox: [{ id: 'e' }], mine: 1 } as unknown as LocalStoreFile],
  ];

  it.each(cases)('is what JSON.stringify writes: %s', (_name, rec) => {
    expect(storeRecordText(rec)).toBe(JSON.stringify(rec));
    expect(saveStateArgsText('用户 "1"', rec, 3)).toBe(JSON.stringify({ input: { userId: '用户 "1"', state: rec, expectedRevision: 3 } }));
    // Written again from the kept pieces: still the same text.
    expect(storeRecordText(rec)).toBe(JSON.stringify(rec));
  });

  it('writes a kept collection once, and a collection that changed again even at the same length', () => {
    const rows = todos(KEPT_COLLECTION_ROWS);
    const stringify = vi.spyOn(JSON, 'stringify');
    const first = storeRecordText(record({ todos: rows }));
    const second = storeRecordText(record({ todos: rows }, { revision: 4 }));
    expect(stringify.mock.calls.filter(([value]) => value === rows)).toHaveLength(1);
    const changed = rows.map((r, i) => (i === 100 ? { ...r, name: '改过' } : r));
    const third = storeRecordText(record({ todos: changed }));
    stringify.mockRestore();
    expect(second).toBe(first.replace('"revision":3', '"revision":4'));
    expect(third).toBe(JSON.stringify(record({ todos: changed })));
    expect(JSON.parse(third).data.todos[100].name).toBe('改过');
  });
});

/** A host bridge over the store fake that keeps the argument text of every save it receives. */
function textHost(takesText: boolean) {
  const host = createHostStoreFake();
  const saves: string[] = [];
  const answer = (command: string, text: string) => {
    if (command === 'storage_save_state') saves.push(text);
    const handler = host.handlers[command as IpcCommand] as (a: IpcArgs<IpcCommand>) => unknown;
    // The host parses what it receives: nothing is shared with the page.
    return Promise.resolve(structuredClone(handler(JSON.parse(text))));
  };
  const ipc: KavroIpc = {
    label: 'main',
    invoke: (command, args) => answer(command, JSON.stringify(args)),
    ...(takesText ? { invokeText: answer } : {}),
    listen: async () => () => undefined,
    emit: () => undefined,
  };
  return { host, saves, store: new LocalStore(desktopBridge(ipc), { now: () => 1_000 }) };
}

describe('a page store writing from kept pieces', () => {
  it('sends byte for byte what a page without them sends, through downloads, staging and acknowledgements', async () => {
    const runs = [textHost(true), textHost(false)];
    for (const { host, store } of runs) {
      host.write('u', { data: null, revision: 0 });
      const rows = todos(KEPT_COLLECTION_ROWS * 2);
      await store.saveSnapshot('u', { todos: rows, tags: [todo(900)] } as SyncData);
      // A newer copy of one stored row, then domains that bring nothing for todos.
      await store.commitDownload('u', 'todo', { todos: [todo(7, 1_800_000_000_000, { name: '新' })], last_sync_timestamp: 1_800_000_000_001 });
      await store.commitDownload('u', 'tag', { tags: [], last_sync_timestamp: 1_800_000_000_002 });
      await store.stage('u', [{ id: 'e1', entity: 'todos', entityId: 't9', op: 'upsert', payload: todo(9, 1_900_000_000_000, { name: '本地' }), createdAt: 1 }]);
      await store.saveAuxiliary('u', 'quotes', [{ q: 1 }]);
      await store.acknowledge('u', ['e1']);
      await store.commitDownload('u', 'todo', { todos: [todo(9, 1_950_000_000_000, { name: '服务器' })], last_sync_timestamp: 1_800_000_000_003 });
    }
    const [withText, without] = runs;
    expect(withText.saves).toHaveLength(7);
    expect(withText.saves).toEqual(without.saves);
    const stored = withText.host.read('u').data!.todos as SyncRow[];
    expect(stored.find((r) => r.id === 't7')?.name).toBe('新');
    expect(stored.find((r) => r.id === 't9')?.name).toBe('服务器');
  });

  it('a write refused by another window\'s write is sent again from the fresh record', async () => {
    const { host, saves, store } = textHost(true);
    await store.saveSnapshot('u', { todos: todos(KEPT_COLLECTION_ROWS) } as SyncData);
    const other = host.read('u');
    other.data = { ...other.data, todos: [todo(5000), ...(other.data!.todos as SyncRow[])] };
    other.revision += 1;
    host.write('u', other);
    await store.commitDownload('u', 'tag', { tags: [todo(1)], last_sync_timestamp: 1_800_000_000_000 });
    const sent = JSON.parse(saves.at(-1)!).input.state as LocalStoreFile;
    expect(host.refused).toBe(1);
    expect((sent.data!.todos as SyncRow[]).map((r) => r.id)).toContain('t5000');
    expect(host.read('u').data!.todos).toHaveLength(KEPT_COLLECTION_ROWS + 1);
  });
});

it('a browser page keeps its record in local storage from the same pieces, changed rows included', async () => {
  const bridge = createFakeBridge({ desktop: false });
  const store = new LocalStore(bridge, { now: () => 1_000 });
  const stored = () => bridge.storage!.getItem(SYNC_STATE_PREFIX + 'u')!;
  await store.saveSnapshot('u', { todos: todos(KEPT_COLLECTION_ROWS * 2) } as SyncData);
  await store.commitDownload('u', 'todo', { todos: [todo(3, 1_800_000_000_000, { name: '新' })], last_sync_timestamp: 1_800_000_000_001 });
  await store.commitDownload('u', 'tag', { tags: [todo(1)], last_sync_timestamp: 1_800_000_000_002 });
  const record = JSON.parse(stored()) as LocalStoreFile;
  expect(stored()).toBe(JSON.stringify(record));
  expect((record.data!.todos as SyncRow[]).filter((r) => r.name === '新').map((r) => r.id)).toEqual(['t3']);
  expect(record.data!.todos).toHaveLength(KEPT_COLLECTION_ROWS * 2);
  expect(record.cursors).toEqual({ todo: 1_800_000_000_001, tag: 1_800_000_000_002 });
});
