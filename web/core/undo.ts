// The one-slot undo offer behind the message bar, and the two pure steps of an undo: which
// rows an action changed (`diffEntities`) and the patch that puts them back (`undoPatch`).
import { type CollectionKey, rowsOf, SYNC_ARRAY_KEYS, type SyncData, type SyncRow } from './sync_data';
import { timestampMillis } from './time';

export const UNDO_DURATION_MS = 3_000;
export const UNDO_RESULT_MS = 2_000;
export const UNDONE = '已撤销';
export const UNDO_FAILED = '撤销失败，请重试';
export const UNDO_CONFLICT = '记录已发生其他修改，无法撤销';

export interface UndoOffer {
  id: number;
  message: string;
  undo: (() => Promise<unknown>) | null;
  state: 'idle' | 'undoing' | 'done';
}

export type UndoListener = (offer: UndoOffer | null) => void;

/** One offer at a time with its timer and listeners. The page uses one slot; tests build their own. */
export class UndoSlot {
  private offer: UndoOffer | null = null;
  private sequence = 0;
  private timer: ReturnType<typeof setTimeout> | null = null;
  private readonly listeners = new Set<UndoListener>();

  current(): UndoOffer | null {
    return this.offer;
  }

  private show(offer: UndoOffer | null, duration: number): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    this.offer = offer;
    if (offer && duration > 0) {
      this.timer = setTimeout(() => {
        this.timer = null;
        if (this.offer === offer) this.show(null, 0);
      }, duration);
    }
    for (const listener of [...this.listeners]) listener(this.offer);
  }

  offerUndo(message: string, undo: (() => Promise<unknown>) | null, duration = UNDO_DURATION_MS): UndoOffer {
    this.sequence += 1;
    const offer: UndoOffer = { id: this.sequence, message, undo, state: 'idle' };
    this.show(offer, duration);
    return offer;
  }

  async runUndo(): Promise<void> {
    const offer = this.offer;
    if (!offer || offer.state !== 'idle' || !offer.undo) return;
    const undoing: UndoOffer = { ...offer, state: 'undoing' };
    this.show(undoing, 0);
    let message = UNDONE;
    try {
      await offer.undo();
    } catch (error) {
      message = (error instanceof Error && error.message) || UNDO_FAILED;
    }
    // A newer offer made while this one ran stays: the result is only this offer's to replace.
    if (this.offer !== undoing) return;
    this.sequence += 1;
    this.show({ id: this.sequence, message, undo: null, state: 'done' }, UNDO_RESULT_MS);
  }

  subscribeUndo(listener: UndoListener): () => void {
    this.listeners.add(listener);
    listener(this.offer);
    return () => {
      this.listeners.delete(listener);
    };
  }
}

let pageSlot = new UndoSlot();

export function pageUndoSlot(): UndoSlot {
  return pageSlot;
}

/** Tests start from an empty slot. */
export function resetPageUndoSlot(): void {
  pageSlot = new UndoSlot();
}

export const offerUndo = (message: string, undo: (() => Promise<unknown>) | null, duration = UNDO_DURATION_MS) =>
  pageSlot.offerUndo(message, undo, duration);
export const runUndo = () => pageSlot.runUndo();
export const subscribeUndo = (listener: UndoListener) => pageSlot.subscribeUndo(listener);

export const UNDO_KEYS: readonly CollectionKey[] = SYNC_ARRAY_KEYS.filter(
  (key) => key !== 'effort_records' && key !== 'reward_items' && key !== 'reward_redemptions',
);

export interface EntityChange {
  key: CollectionKey;
  before: SyncRow | null;
  after: SyncRow;
}

export function diffEntities(before: SyncData, after: SyncData): EntityChange[] {
  const changes: EntityChange[] = [];
  for (const key of UNDO_KEYS) {
    if (before[key] === after[key]) continue;
    const old = new Map(rowsOf(before, key).map((row) => [String(row.id), row]));
    for (const row of rowsOf(after, key)) {
      const previous = old.get(String(row.id)) ?? null;
      if (previous === row) continue;
      if (!previous || JSON.stringify(previous) !== JSON.stringify(row)) changes.push({ key, before: previous, after: row });
    }
  }
  return changes;
}

const withoutStamp = (row: SyncRow | undefined | null) => {
  if (!row) return '';
  const { updated_at: _ignored, ...rest } = row;
  return JSON.stringify(rest);
};

/** The rows that restore the state before the changes; fails when a row changed since. */
export function undoPatch(changes: readonly EntityChange[], data: SyncData, now: number = Date.now()): Partial<Record<CollectionKey, SyncRow[]>> {
  const patch: Partial<Record<CollectionKey, SyncRow[]>> = {};
  for (const change of changes) {
    const current = rowsOf(data, change.key).find((row) => String(row.id) === String(change.after.id));
    if (!current || withoutStamp(current) !== withoutStamp(change.after)) throw new Error(UNDO_CONFLICT);
    const base = change.before ?? { ...change.after, status: 'deleted' };
    const restored = { ...base, updated_at: Math.max(now, timestampMillis(current.updated_at) + 1) };
    (patch[change.key] ??= []).push(restored);
  }
  return patch;
}
