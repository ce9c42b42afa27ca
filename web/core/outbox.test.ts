import { describe, expect, it } from 'vitest';
import type { OutboxEntry } from './ipc_commands';
import { entryRow, restorePending } from './outbox';
import { normalizeSyncData, replaceEntityInSyncData, type CollectionKey, type SyncData } from './sync_data';

const put = (entityId: string, v: number, entity = 'todos'): OutboxEntry => ({
  id: `${entityId}-${v}`, entity, entityId, op: 'upsert', payload: { id: entityId, v }, createdAt: 0,
});
const del = (entityId: string): OutboxEntry => ({ id: `del-${entityId}`, entity: 'todos', entityId, op: 'delete', createdAt: 0 });

/** The rule stated plainly: each entry in order replaces the row of its id or goes to the front. */
function reference(data: SyncData, outbox: OutboxEntry[]): SyncData {
  let out = data;
  for (const e of outbox) out = replaceEntityInSyncData(out, e.entity as CollectionKey, entryRow(e));
  return out;
}

describe('restorePending', () => {
  const stored = normalizeSyncData({ todos: [{ id: 'a', v: 0 }, { id: 'b', v: 0 }, { id: 'c', v: 0 }], tags: [{ id: 't', v: 0 }] });
  it.each<[string, OutboxEntry[]]>([
    ['replace in place', [put('b', 1)]],
    ['new rows go to the front, latest first', [put('x', 1), put('y', 1)]],
    ['a new row staged twice keeps its place', [put('x', 1), put('y', 1), put('x', 2)]],
    ['replace twice', [put('a', 1), put('a', 2), put('c', 3)]],
    ['delete entry', [del('c'), put('z', 1)]],
    ['several collections', [put('t', 1, 'tags'), put('q', 1, 'tags'), put('a', 5)]],
    ['unknown collection ignored', [put('m', 1, 'mystery')]],
  ])('matches entry-by-entry replacement: %s', (_name, outbox) => {
    const known = outbox.filter((e) => e.entity !== 'mystery');
    expect(restorePending(stored, outbox)).toEqual(reference(stored, known));
  });

  it('skips effort entries already settled in the data set', () => {
    const data = normalizeSyncData({ effort_records: [{ id: 'e', _pending: false, delta: 1 }, { id: 'p', _pending: true, delta: 1 }] });
    const out = restorePending(data, [put('e', 9, 'effort_records'), put('p', 9, 'effort_records')]);
    expect(out.effort_records).toEqual([{ id: 'e', _pending: false, delta: 1 }, { id: 'p', v: 9 }]);
  });
});
