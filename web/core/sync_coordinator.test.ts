import { describe, expect, it } from 'vitest';
import { KavroApi } from './api_client';
import { createFakeBridge, memoryLocks } from './bridge_fake';
import { DEFAULT_EFFORT_ACCOUNT } from './effort_account';
import { createHostStoreFake } from './host_store_fake';
import type { ApiRequest } from './ipc_commands';
import { LocalStore } from './local_store';
import { DATA_DOMAINS, DOMAIN_KEYS, wireKey, type Domain, type SyncRow } from './sync_data';
import {
  ACCOUNT_CHANGED, AccountChangedError, blockedBy, EFFORT_UNSETTLED, ROWS_REFUSED, SyncCoordinator, UNKNOWN_ENTITIES,
  UPLOAD_BATCH_BYTES, uploadBatches,
} from './sync_coordinator';

type Answer = (input: ApiRequest) => unknown;

/** A service stand-in: answers by path; a thrown value becomes the relay's rejection. */
function setup(answers: Record<string, Answer> = {}) {
  const host = createHostStoreFake();
  const requests: ApiRequest[] = [];
  const bridge = createFakeBridge({
    handlers: {
      ...host.handlers,
      api_request: ({ input }) => {
        requests.push(input);
        const route = input.path.split('?')[0];
        const answer = answers[route];
        if (answer) return { success: true, data: answer(input) };
        const download = /^api\/(\w+)\/sync-download$/.exec(route) ?? /^api\/(rewards)\/download$/.exec(route);
        if (download) {
          const domain = download[1] as Domain;
          return { success: true, data: { ...Object.fromEntries(DOMAIN_KEYS[domain].map((c) => [wireKey(c), []])), last_sync_timestamp: 1_800_000_000_000 } };
        }
        if (route === 'api/push/reminders') return { success: true, data: { items: [] } };
        return { success: true, data: route.startsWith('api/settings') || route.startsWith('api/quotes') ? [] : {} };
      },
    },
  });
  const store = new LocalStore(bridge);
  const coordinator = new SyncCoordinator(store, null);
  const api = new KavroApi('http://127.0.0.1:9/', bridge);
  const downloads = () => requests.filter((r) => r.path.includes('download')).map((r) => r.path.split('/')[1]);
  return { host, store, coordinator, api, requests, downloads };
}

const failWith = (reason: unknown): Answer => () => {
  throw reason;
};
const always = () => true;

describe('dependencies', () => {
  it.each<[string, Domain[], Domain[]]>([
    ['a failed task skips all but tag and rewards', ['task'], ['task', 'tag', 'rewards']],
    ['a failed tag skips event, todo, note, then focus and goal', ['tag'], ['task', 'tag', 'water', 'weight', 'sleep', 'countdown', 'rewards', 'ledger', 'period']],
    ['a failed event skips focus and through it goal', ['event'], ['task', 'tag', 'event', 'todo', 'water', 'weight', 'sleep', 'countdown', 'rewards', 'ledger', 'note', 'period']],
  ])('%s', async (_name, failing, requested) => {
    const answers = Object.fromEntries(failing.map((d) => [`api/${d}/sync-download`, failWith({ message: '服务器错误', status: 500 })]));
    const { coordinator, api, downloads } = setup(answers);
    const failures = await coordinator.download(api, 'T', 'u1', false, always);
    expect(downloads()).toEqual(requested);
    const skipped = DATA_DOMAINS.filter((d) => !requested.includes(d));
    expect(failures.map((f) => f.domain)).toEqual(DATA_DOMAINS.filter((d) => failing.includes(d) || skipped.includes(d)));
  });

  it('names the failed needs in the skip record', async () => {
    const { coordinator, api } = setup({ 'api/event/sync-download': failWith('down') });
    const failures = await coordinator.download(api, 'T', 'u1', false, always);
    const message = (d: string) => (failures.find((f) => f.domain === d)!.error as Error).message;
    expect(message('focus')).toBe('依赖域 event 未完成，本次保留原数据和游标');
    expect(message('goal')).toBe('依赖域 focus 未完成，本次保留原数据和游标');
    expect(blockedBy('goal', new Set(['tag', 'todo']))).toEqual(['tag', 'todo']);
  });

  it('a failed domain keeps its data and cursor; the others advance', async () => {
    const { host, coordinator, api } = setup({ 'api/todo/sync-download': failWith('down') });
    host.write('u1', { cursors: { todo: 5, 'task@2': 5 }, data: { todos: [{ id: 'keep' }] } as never });
    await coordinator.download(api, 'T', 'u1', false, always);
    const saved = host.read('u1');
    expect(saved.cursors.todo).toBe(5);
    expect(saved.cursors['task@2']).toBe(1_800_000_000_000);
    expect(saved.data!.todos).toEqual([{ id: 'keep' }]);
  });
});

describe('download', () => {
  it('sends the stored cursor on an incremental run and none on a full run, advancing it either way', async () => {
    for (const full of [false, true]) {
      const { host, coordinator, api, requests } = setup();
      host.write('u1', { cursors: { 'task@2': 1_700_000_000_000 } });
      await coordinator.download(api, 'T', 'u1', full, always);
      const taskPath = requests.find((r) => r.path.startsWith('api/task/'))!.path;
      expect(taskPath).toBe(full ? 'api/task/sync-download' : 'api/task/sync-download?last_sync_time=1700000000000');
      expect(host.read('u1').cursors['task@2']).toBe(1_800_000_000_000);
    }
  });

  it.each<[string, Record<string, Answer>]>([
    ['a 401 on a domain', { 'api/tag/sync-download': failWith({ message: '登录已过期', status: 401 }) }],
    ['a 401 on an auxiliary list', { 'api/quotes': failWith({ message: '登录已过期', status: 401 }) }],
  ])('%s stops the whole run', async (_name, answers) => {
    const { coordinator, api } = setup(answers);
    await expect(coordinator.download(api, 'T', 'u1', false, always)).rejects.toMatchObject({ status: 401 });
  });

  it('stops before the next request when the account changes', async () => {
    let current = true;
    const { coordinator, api, downloads } = setup({
      'api/tag/sync-download': () => {
        current = false;
        return { tags: [] };
      },
    });
    const run = coordinator.download(api, 'T', 'u1', false, () => current);
    await expect(run).rejects.toThrow(ACCOUNT_CHANGED);
    await expect(run).rejects.toBeInstanceOf(AccountChangedError);
    expect(downloads()).toEqual(['task', 'tag']);
  });

  it('records an auxiliary failure and goes on', async () => {
    const { host, coordinator, api } = setup({ 'api/settings': () => [{ value: 'no key' }] });
    const failures = await coordinator.download(api, 'T', 'u1', false, always);
    expect(failures.map((f) => f.domain)).toEqual(['settings']);
    expect(host.read('u1').auxiliary).toEqual({ quotes: [], reminders: [] });
  });
});

describe('flush', () => {
  const row = (id: string, updated_at: number, extra = {}) => ({ id, updated_at, ...extra });

  it('reduces entries to the latest row per id (later entry on a tie) in first-appearance order', () => {
    const entries = [
      { id: '1', entity: 'todos', entityId: 'a', op: 'upsert' as const, payload: row('a', 5, { v: 1 }), createdAt: 0 },
      { id: '2', entity: 'todos', entityId: 'b', op: 'upsert' as const, payload: row('b', 1), createdAt: 0 },
      { id: '3', entity: 'todos', entityId: 'a', op: 'upsert' as const, payload: row('a', 5, { v: 2 }), createdAt: 0 },
      { id: '4', entity: 'todos', entityId: 'b', op: 'upsert' as const, payload: row('b', 0, { v: 'older' }), createdAt: 0 },
      { id: '5', entity: 'todo_groups', entityId: 'g', op: 'delete' as const, payload: { name: 'x' }, createdAt: 0 },
    ];
    const { batches, oversized } = uploadBatches('todo', entries, UPLOAD_BATCH_BYTES);
    expect(batches).toEqual([{
      data: { todos: [row('a', 5, { v: 2 }), row('b', 1)], todo_groups: [{ name: 'x', id: 'g', status: 'deleted' }] },
      entryIds: ['1', '3', '2', '4', '5'],
    }]);
    expect(oversized.size).toBe(0);
  });

  it('cuts a domain into uploads under the byte limit, in collection order; a row larger than the limit goes apart', () => {
    const text = (n: number) => 'x'.repeat(n);
    const entry = (id: string, entity: string, size: number) =>
      ({ id: `e-${id}`, entity, entityId: id, op: 'upsert' as const, payload: row(id, 1, { t: text(size) }), createdAt: 0 });
    // Each 60-character text makes a row of 93 bytes on the wire (94 with its comma): two fit in 200.
    const entries = [entry('e1', 'effort_records', 60), entry('s1', 'focus_sessions', 60), entry('s2', 'focus_sessions', 60), entry('big', 'focus_sessions', 200), entry('s3', 'focus_sessions', 60)];
    const { batches, oversized } = uploadBatches('focus', entries, 200);
    expect(batches.map((b) => b.entryIds)).toEqual([['e-s1', 'e-s2'], ['e-s3', 'e-e1']]);
    expect(batches[1].data).toEqual({ focus_sessions: [entries[4].payload], effort_records: [entries[0].payload] });
    for (const b of batches) expect(new TextEncoder().encode(JSON.stringify(Object.values(b.data).flat())).length).toBeLessThanOrEqual(200);
    expect([...oversized]).toEqual(['focus_sessions\u0000big']);
    // Chinese text counts by its UTF-8 bytes, three a character.
    const wide = uploadBatches('todo', [entry('a', 'todos', 0), entry('b', 'todos', 0)].map((e) => ({ ...e, payload: row(e.entityId, 1, { t: '跑'.repeat(20) }) })), 100);
    expect(wide.batches).toHaveLength(2);
  });

  it('uploads domains in order, acknowledges all taken entries, keeps rows staged meanwhile', async () => {
    const { coordinator, api, store, requests } = setup();
    await coordinator.stage('u1', { todos: [row('t', 2)], task_lists: [row('l', 1)], unknown_key: [row('x', 1)] } as never);
    await store.stage('u1', [{ id: 'dup', entity: 'todos', entityId: 't2', op: 'upsert', payload: row('t2', 3), createdAt: 0 }]);
    await coordinator.flush(api, 'T', 'u1', always);
    expect(requests.map((r) => r.path)).toEqual(['api/task/sync-upload', 'api/todo/sync-upload']);
    expect(requests[1].body).toEqual({ todos: [row('t', 2), row('t2', 3)], todo_groups: [], todo_execution_records: [] });
    expect(await store.loadOutbox('u1')).toEqual([]);
  });

  it('an empty outbox uploads nothing', async () => {
    const { coordinator, api, requests } = setup();
    await coordinator.flush(api, 'T', 'u1', always);
    expect(requests).toEqual([]);
  });

  it('a failed domain keeps its entries and those of the domains that need it; the others go on and the failure is named at the end', async () => {
    const { coordinator, api, store, requests } = setup({ 'api/todo/sync-upload': () => ({ errors: ['bad row'] }) });
    await coordinator.stage('u1', { task_lists: [row('l', 1)], todos: [row('t', 1)], goals: [row('g', 1)], countdowns: [row('c', 1)], notes: [row('n', 1)] });
    await expect(coordinator.flush(api, 'T', 'u1', always)).rejects.toThrow('服务器未接受全部数据：bad row');
    expect(requests.map((r) => r.path.split('/')[1])).toEqual(['task', 'todo', 'countdown', 'note']);
    expect((await store.loadOutbox('u1')).map((e) => e.entity)).toEqual(['todos', 'goals']);
  });

  it('a focus upload that settles only some effort records fails and keeps its entries; later domains still upload', async () => {
    const account = { ...DEFAULT_EFFORT_ACCOUNT, focus_settlements: [{ id: 'e1', delta: 1 }] };
    const { coordinator, api, store } = setup({ 'api/focus/sync-upload': () => ({ effort_account: account }) });
    await coordinator.stage('u1', { effort_records: [row('e1', 1, { _pending: true }), row('e2', 1, { _pending: true })], countdowns: [row('c', 1)] });
    await expect(coordinator.flush(api, 'T', 'u1', always)).rejects.toThrow(EFFORT_UNSETTLED);
    expect((await store.loadOutbox('u1')).map((e) => e.entityId)).toEqual(['e1', 'e2']);
  });

  it('a domain larger than one upload goes in batches under the limit; a failed batch keeps only its own rows and the rest of the domain', async () => {
    let calls = 0;
    const { host, store, api, requests } = setup({
      'api/todo/sync-upload': () => {
        calls += 1;
        return calls === 2 ? { errors: ['busy'] } : {};
      },
    });
    const coordinator = new SyncCoordinator(store, null, 200);
    const todos = ['a', 'b', 'c', 'd', 'e'].map((id) => row(id, 1, { name: '跑'.repeat(20) }));
    await coordinator.stage('u1', { todos, countdowns: [row('big', 1, { title: 'x'.repeat(300) }), row('c', 1)] });
    await expect(coordinator.flush(api, 'T', 'u1', always)).rejects.toThrow('服务器未接受全部数据：busy');
    const bodies = requests.map((r) => [r.path.split('/')[1], ...Object.values(r.body as Record<string, SyncRow[]>).flat().map((t) => t.id)]);
    expect(bodies).toEqual([['todo', 'a', 'b'], ['todo', 'c', 'd'], ['countdown', 'c']]);
    for (const r of requests) expect(new TextEncoder().encode(JSON.stringify(r.body)).length).toBeLessThan(260);
    expect((await store.loadOutbox('u1')).map((e) => e.entityId)).toEqual(['c', 'd', 'e', 'big']);
    expect(host.read('u1').outbox.every((e) => e.entity !== 'todos' || !['a', 'b'].includes(e.entityId))).toBe(true);

    // Next run: the rest of the domain goes; the row no upload can carry stays apart and is named.
    requests.length = 0;
    await expect(coordinator.flush(api, 'T', 'u1', always)).rejects.toThrow(ROWS_REFUSED);
    expect(requests.map((r) => r.path.split('/')[1])).toEqual(['todo', 'todo']);
    expect((await store.loadOutbox('u1')).map((e) => e.entityId)).toEqual(['big']);
  });

  it('settles effort records from the focus reply', async () => {
    const account = { ...DEFAULT_EFFORT_ACCOUNT, balance: 2, focus_settlements: [{ id: 'e1', delta: 2 }] };
    const { coordinator, api, store } = setup({ 'api/focus/sync-upload': () => ({ effort_account: account }) });
    await coordinator.stage('u1', { effort_records: [row('e1', 1, { _pending: true, delta: 3 })] });
    await coordinator.flush(api, 'T', 'u1', always);
    const data = (await store.loadSnapshot('u1'))!;
    expect(data.effort_account).toMatchObject({ balance: 2 });
    expect((data.effort_records as SyncRow[])[0]).toMatchObject({ delta: 2, _pending: false });
  });

  it('fails at the end when an entry belongs to no domain, after uploading the rest', async () => {
    const { host, coordinator, api, store } = setup();
    host.write('u1', { outbox: [{ id: 'x', entity: 'mystery', entityId: 'm', op: 'upsert', payload: { id: 'm' }, createdAt: 0 }] });
    await coordinator.stage('u1', { todos: [row('t', 1)] });
    await expect(coordinator.flush(api, 'T', 'u1', always)).rejects.toThrow(UNKNOWN_ENTITIES);
    expect((await store.loadOutbox('u1')).map((e) => e.id)).toEqual(['x']);
  });

  it('keeps rows the service would refuse apart and uploads the rest', async () => {
    const { coordinator, api, store, requests } = setup();
    let deep: unknown = 1;
    for (let i = 0; i < 64; i += 1) deep = [deep];
    await coordinator.stage('u1', {
      task_lists: [row('l', 1)],
      todos: [row(' ', 1), row(1.5 as never, 1), row('t', 1), row('deep', 1, { x: deep })],
      goals: [row('g', 1)],
    });
    await expect(coordinator.flush(api, 'T', 'u1', always)).rejects.toThrow(ROWS_REFUSED);
    expect(requests.map((r) => r.path)).toEqual(['api/task/sync-upload', 'api/todo/sync-upload', 'api/goal/sync-upload']);
    expect((requests[1].body as { todos: SyncRow[] }).todos).toEqual([row('t', 1)]);
    expect((await store.loadOutbox('u1')).map((e) => e.entityId)).toEqual([' ', '1.5', 'deep']);
  });

  it('stages halves of surrogate pairs as replacement characters', async () => {
    const { coordinator, store } = setup();
    await coordinator.stage('u1', { todos: [row('t', 1, { title: '切\ud83d', note: '\ud83d\ude00' })] });
    expect((await store.loadOutbox('u1'))[0].payload).toEqual(row('t', 1, { title: '切\uFFFD', note: '\ud83d\ude00' }));
  });

  it('a 401 stops the flush and leaves the outbox', async () => {
    const { coordinator, api, store } = setup({ 'api/todo/sync-upload': failWith({ message: '登录已过期', status: 401 }) });
    await coordinator.stage('u1', { todos: [row('t', 1)] });
    await expect(coordinator.flush(api, 'T', 'u1', always)).rejects.toMatchObject({ status: 401 });
    expect(await store.loadOutbox('u1')).toHaveLength(1);
  });
});

describe('run', () => {
  it('runs jobs one at a time in order, under the network lock; a failure does not stop the chain', async () => {
    const locks = memoryLocks();
    const coordinator = new SyncCoordinator(new LocalStore(createFakeBridge()), locks);
    const log: string[] = [];
    const job = (name: string, fail = false) => async () => {
      log.push(`${name}:start:${locks.held.has('kavro-clock:sync-network')}`);
      await new Promise((r) => setTimeout(r, 2));
      log.push(`${name}:end`);
      if (fail) throw new Error(name);
      return name;
    };
    const results = await Promise.allSettled([coordinator.run(job('a')), coordinator.run(job('b', true)), coordinator.run(job('c'))]);
    expect(log).toEqual(['a:start:true', 'a:end', 'b:start:true', 'b:end', 'c:start:true', 'c:end']);
    expect(results.map((r) => r.status)).toEqual(['fulfilled', 'rejected', 'fulfilled']);
  });
});
