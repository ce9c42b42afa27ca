// `PendingChanges`: the records the user changed in the state store that are not yet in the
// outbox. Fed by every tracked state change, laid over every server merge, drained into the
// outbox by uploads and snapshot saves. In memory only; used on the page's event loop.
import {
  type CollectionKey, replaceEntityInSyncData, rowsOf, SYNC_ARRAY_KEYS, type SyncData, type SyncRow,
} from './sync_data';

export interface PendingChange {
  entity: CollectionKey;
  payload: SyncRow;
}

const keyOf = (entity: string, id: unknown) => `${entity}:${String(id)}`;

/**
 * The parts of two versions of a collection that differ: what is left after the longest run of
 * the very same row objects at the start and at the end. An action changes a row or two of tens
 * of thousands; this keeps its cost to one identity pass.
 */
export function changedSegments(before: readonly SyncRow[], after: readonly SyncRow[]): [SyncRow[], SyncRow[]] {
  const limit = Math.min(before.length, after.length);
  let head = 0;
  while (head < limit && before[head] === after[head]) head += 1;
  let tail = 0;
  while (tail < limit - head && before[before.length - 1 - tail] === after[after.length - 1 - tail]) tail += 1;
  return [before.slice(head, before.length - tail), after.slice(head, after.length - tail)];
}

export class PendingChanges {
  private readonly entries = new Map<string, PendingChange>();

  constructor(private readonly now: () => number = Date.now) {}

  get size(): number {
    return this.entries.size;
  }

  clear(): void {
    this.entries.clear();
  }

  private set(entity: CollectionKey, payload: SyncRow): void {
    // A Map keeps the first insertion's place when a key is set again.
    this.entries.set(keyOf(entity, payload.id), { entity, payload });
  }

  track(previous: SyncData, next: SyncData): void {
    for (const entity of SYNC_ARRAY_KEYS) {
      const before = previous[entity];
      const after = next[entity];
      if (before === after) continue;
      // Rows outside the changed segments are the same objects in both versions.
      const [removedOrChanged, added] = changedSegments(
        Array.isArray(before) ? (before as SyncRow[]) : [],
        Array.isArray(after) ? (after as SyncRow[]) : [],
      );
      const index = new Map<string, SyncRow>();
      for (const row of removedOrChanged) index.set(String(row.id), row);
      // With two rows of one id the last one decides.
      const latest = new Map<string, SyncRow>();
      for (const row of added) latest.set(String(row.id), row);
      for (const [id, row] of latest) {
        const old = index.get(id);
        // The same object is unchanged; only another object needs the text comparison.
        if (old === undefined || (old !== row && JSON.stringify(old) !== JSON.stringify(row))) this.set(entity, row);
        index.delete(id);
      }
      // A row that vanished from the array becomes a trash deletion, so it is never lost.
      for (const row of index.values()) this.set(entity, { ...row, status: 'deleted', updated_at: this.now() });
    }
  }

  capture(): PendingChange[] {
    return [...this.entries.values()];
  }

  acknowledge(captured: readonly PendingChange[]): void {
    for (const change of captured) {
      const key = keyOf(change.entity, change.payload.id);
      if (this.entries.get(key) === change) this.entries.delete(key);
    }
  }

  payload(changes: readonly PendingChange[] = this.capture()): Partial<SyncData> {
    const out: Partial<SyncData> = {};
    for (const change of changes) {
      const rows = (out[change.entity] as SyncRow[] | undefined) ?? [];
      rows.push(change.payload);
      out[change.entity] = rows;
    }
    return out;
  }

  overlay(data: SyncData): SyncData {
    if (this.entries.size === 0) return data;
    let out = data;
    for (const [entity, rows] of Object.entries(this.payload()) as [CollectionKey, SyncRow[]][]) {
      if (rows.length === 1) {
        out = replaceEntityInSyncData(out, entity, rows[0]);
        continue;
      }
      // One pass per collection: replace by id, else add at the front (the later change first).
      const next = rowsOf(out, entity).slice();
      const position = new Map<string, number>();
      next.forEach((row, i) => {
        if (!position.has(String(row.id))) position.set(String(row.id), i);
      });
      const added: SyncRow[] = [];
      for (const row of rows) {
        const at = position.get(String(row.id));
        if (at === undefined) added.unshift(row);
        else next[at] = row;
      }
      out = { ...out, [entity]: [...added, ...next] };
    }
    return out;
  }
}
