import { describe, expect, it } from 'vitest';
import { DEFAULT_EFFORT_ACCOUNT } from './effort_account';
import {
  createEmptySyncData, DATA_DOMAINS, DOMAIN_KEYS, hasIncompleteCrossDayTodos, mergeEntities, mergeSyncData,
  normalizeSyncData, replaceEntityInSyncData, SYNC_ARRAY_KEYS, wireKey, type SyncRow,
} from './sync_data';

const row = (id: string, updated_at: unknown, extra: Record<string, unknown> = {}): SyncRow => ({ id, updated_at, ...extra });

describe('collections and domains', () => {
  it('every collection belongs to exactly one domain', () => {
    const all = DATA_DOMAINS.flatMap((d) => DOMAIN_KEYS[d]);
    expect([...all].sort()).toEqual([...SYNC_ARRAY_KEYS].sort());
    expect(SYNC_ARRAY_KEYS).toHaveLength(35);
    expect(Object.keys(createEmptySyncData())).toHaveLength(31);
  });

  it.each([
    ['focus_items', 'event_items'], ['ledger_records', 'records'], ['period_records', 'records'], ['todos', 'todos'],
  ] as const)('wireKey(%s) = %s', (c, w) => expect(wireKey(c)).toBe(w));
});

describe('normalizeSyncData', () => {
  it('gives 35 empty arrays for null and keeps other keys', () => {
    const empty = normalizeSyncData(null);
    expect(SYNC_ARRAY_KEYS.every((k) => Array.isArray(empty[k]) && (empty[k] as unknown[]).length === 0)).toBe(true);
    expect(normalizeSyncData({ custom: 1 }).custom).toBe(1);
  });

  it('drops malformed rows and collections', () => {
    const data = normalizeSyncData({ todos: [null, { id: '' }, { name: 'no id' }, { id: 0 }, { id: 'a' }, 'x'], tags: {}, goals: 3 });
    expect(data.todos).toEqual([{ id: 0 }, { id: 'a' }]);
    expect(data.tags).toEqual([]);
    expect(data.goals).toEqual([]);
  });
});

describe('mergeEntities', () => {
  it.each<[string, SyncRow[], SyncRow[], string[]]>([
    ['equal times keep the stored row', [row('a', 100, { v: 'local' })], [row('a', 100, { v: 'remote' })], ['local']],
    ['one ms newer wins', [row('a', 100, { v: 'local' })], [row('a', 101, { v: 'remote' })], ['remote']],
    ['older incoming loses', [row('a', 100, { v: 'local' })], [row('a', 99, { v: 'remote' })], ['local']],
    ['seconds vs ms of the same instant + 1', [row('a', 1_700_000_000, { v: 'local' })], [row('a', 1_700_000_000_001, { v: 'remote' })], ['remote']],
    ['seconds vs the same instant in ms', [row('a', 1_700_000_000, { v: 'local' })], [row('a', 1_700_000_000_000, { v: 'remote' })], ['local']],
    ['new rows are added', [row('a', 1, { v: 'x' })], [row('b', 2, { v: 'y' })], ['y', 'x']],
  ])('%s', (_name, stored, incoming, values) => {
    expect(mergeEntities(stored, incoming).map((r) => r.v)).toEqual(values);
  });

  it.each<[string, SyncRow[], string[]]>([
    ['out of order', [row('a', 1), row('b', 3), row('c', 2)], ['b@3', 'c@2', 'a@1']],
    ['a repeated id (the later row stays)', [row('a', 3), row('b', 2), row('a', 1)], ['b@2', 'a@1']],
    ['already in order', [row('a', 3), row('b', 2), row('c', 2)], ['a@3', 'b@2', 'c@2']],
  ])('with nothing incoming, a stored collection %s comes out newest first, once per id', (_name, stored, rows) => {
    const ids = (list: SyncRow[]) => list.map((r) => `${r.id}@${String(r.updated_at)}`);
    const merged = mergeEntities(stored, []);
    expect(ids(merged)).toEqual(rows);
    // Merging what a merge built changes nothing, with or without new rows.
    expect(ids(mergeEntities(merged, []))).toEqual(rows);
    expect(ids(mergeEntities(merged, [row('z', 0)]))).toEqual([...rows, 'z@0']);
  });

  it.each<[string, SyncRow[], boolean]>([
    ['the same rows again', [row('b', 2), row('a', 1)], true],
    ['an older copy of a row', [row('a', 0)], true],
    ['a newer copy of a row', [row('a', 5)], false],
    ['a new row', [row('c', 0)], false],
  ])('%s: the stored array itself comes back exactly when no incoming row wins', (_name, incoming, same) => {
    const stored = [row('b', 2), row('a', 1)];
    const merged = mergeEntities(stored, incoming);
    expect(merged === stored).toBe(same);
  });

  it('a stored collection out of order comes out newest first though no incoming row wins', () => {
    expect(mergeEntities([row('a', 1), row('b', 2)], [row('a', 1)]).map((r) => r.id)).toEqual(['b', 'a']);
  });

  it('sorts newest first, ties in map order (stored, then arrival)', () => {
    const merged = mergeEntities([row('s1', 5), row('s2', 9)], [row('n1', 5), row('n2', 9)]);
    expect(merged.map((r) => r.id)).toEqual(['s2', 'n2', 's1', 'n1']);
  });
});

describe('mergeSyncData', () => {
  const account = (received: number, extra: Record<string, unknown> = {}) => ({ ...DEFAULT_EFFORT_ACCOUNT, balance: 5, _received_at: received, ...extra });

  it.each<[string, Record<string, unknown>, Record<string, unknown>, Record<string, unknown>]>([
    ['pending incoming never replaces', { _pending: false, delta: 1 }, { _pending: true, delta: 9, _received_at: 99 }, { delta: 1 }],
    ['settled incoming replaces pending whatever the times', { _pending: true, delta: 1, _received_at: 500 }, { _pending: false, delta: 2, _received_at: 1 }, { delta: 2 }],
    ['settled vs settled: newer receipt wins', { _pending: false, delta: 1, _received_at: 5 }, { delta: 2, _received_at: 6 }, { delta: 2 }],
    ['settled vs settled: older receipt loses', { _pending: false, delta: 1, _received_at: 7 }, { delta: 2, _received_at: 6 }, { delta: 1 }],
    ['equal receipt wins', { _pending: false, delta: 1, _received_at: 6 }, { delta: 2, _received_at: 6 }, { delta: 2 }],
  ])('effort records: %s', (_name, stored, incoming, expected) => {
    const merged = mergeSyncData({ effort_records: [{ id: 'e', ...stored }] }, { effort_records: [{ id: 'e', ...incoming }] });
    expect(merged.effort_records).toEqual([expect.objectContaining(expected)]);
  });

  it('applies an account only when its receipt is not older, and settles its records', () => {
    const base = { effort_account: account(10), effort_records: [{ id: 'e', _pending: true, delta: 3 }], todos: [row('b', 1), row('a', 2)] };
    const older = mergeSyncData(base, { effort_account: account(9, { balance: 99 }) });
    expect(older.effort_account?.balance).toBe(5);
    expect((older.todos as SyncRow[]).map((r) => r.id)).toEqual(['a', 'b']); // collections only re-sorted

    const newer = mergeSyncData(base, { effort_account: account(10, { balance: 7, focus_settlements: [{ id: 'e', delta: 2 }] }) });
    expect(newer.effort_account?.balance).toBe(7);
    expect(newer.effort_records).toEqual([{ id: 'e', _pending: false, delta: 2, _received_at: 10 }]);
  });

  it('takes stamps from the incoming set and keeps the base schema stamp', () => {
    const merged = mergeSyncData(
      { sync_time: 'old', local_snapshot_schema_version: 4, extra: 'kept' },
      { sync_time: 'new', last_sync_timestamp: 123, local_snapshot_schema_version: 9 } as never,
    );
    expect(merged).toMatchObject({ sync_time: 'new', last_sync_timestamp: 123, local_snapshot_schema_version: 4, extra: 'kept' });
    expect(mergeSyncData({}, {}).last_sync_timestamp).toBeNull();
  });
});

describe('replaceEntityInSyncData and the schema stamp', () => {
  it('replaces by id or adds at the front', () => {
    const data = normalizeSyncData({ todos: [row('a', 1), row('b', 1)] });
    expect(replaceEntityInSyncData(data, 'todos', row('b', 2)).todos).toEqual([row('a', 1), row('b', 2)]);
    expect((replaceEntityInSyncData(data, 'todos', row('c', 3)).todos as SyncRow[]).map((r) => r.id)).toEqual(['c', 'a', 'b']);
  });

  it.each<[string, Record<string, unknown>, boolean]>([
    ['cross-day without end', { repeat_type: 'cross_day_smart', schedule_mode: 'range' }, true],
    ['cross-day date mode', { repeat_type: 'CROSS_DAY_CUSTOM', end_date: 1 }, true],
    ['cross-day range with end', { repeat_type: 'CROSS_DAY_SMART', schedule_mode: 'RANGE', end_date: 1 }, false],
    ['deleted one ignored', { repeat_type: 'CROSS_DAY_SMART', status: 'DELETED' }, false],
    ['plain todo', {}, false],
  ])('hasIncompleteCrossDayTodos: %s', (_name, todo, expected) => {
    expect(hasIncompleteCrossDayTodos(normalizeSyncData({ todos: [{ id: 't', ...todo }] }))).toBe(expected);
  });
});
