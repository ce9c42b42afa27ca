// What the patch writers of notes, health and ledger return, and their change stamp: a
// rewritten row always moves forward in time, so it beats the stored copy in the merge even
// when the clock stands still or runs behind.
import type { CollectionKey, SyncRow } from './sync_data';
import { timestampMillis } from './time';

/** Collection key to the rows to write, as `saveEntities` takes it. */
export type EntityPatch = Partial<Record<CollectionKey, SyncRow[]>>;

/** max(now, the row's `updated_at` (0 when absent) + 1). */
export function stampAfter(row: Record<string, unknown> | null | undefined, now: number): number {
  return Math.max(now, timestampMillis(row?.updated_at) + 1);
}
