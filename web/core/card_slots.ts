// The card-slot writer shared by every card kind that sits on a task list (note groups,
// ledger books, health cards...): one slot per entity, kept in step with the entity's list
// and status. Pure; returns the rows to write.
import type { SyncRow } from './sync_data';
import { timestampMillis } from './time';

type Row = Record<string, unknown>;

const text = (v: unknown) => (v === null || v === undefined ? '' : String(v));
const listOf = (v: unknown) => (v === null || v === undefined || v === '' ? null : v);

/** The slot rows to write so that one slot of `type` places `entity` on its list with its status. */
export function cardSlotUpdates(taskItems: readonly Row[], type: string, entity: Row, now: number): SyncRow[] {
  const listId = listOf(entity.task_list_id);
  const status = entity.status;
  const entityId = text(entity.id);
  let found = taskItems.find((s) => s.type === type && text(s.entity_id) === entityId);
  if (!found) {
    for (const slot of taskItems) {
      if (text(slot.entity_id) !== entityId) continue;
      if (!found || timestampMillis(slot.updated_at) > timestampMillis(found.updated_at)) found = slot;
    }
  }
  if (found) {
    if (found.type === type && listOf(found.task_list_id) === listId && found.status === status) return [];
    return [{ ...found, type, task_list_id: listId, status, updated_at: Math.max(now, timestampMillis(found.updated_at)) } as unknown as SyncRow];
  }
  let sortOrder = 0;
  if (type !== 'TODO_QUADRANT') {
    const orders = taskItems
      .filter((s) => listOf(s.task_list_id) === listId && s.status === 'active')
      .map((s) => Number(s.sort_order))
      .filter((n) => Number.isFinite(n));
    sortOrder = orders.length ? Math.max(...orders) + 1 : 0;
  }
  return [{
    id: `${type.toLowerCase()}-${entityId}`, task_list_id: listId, type, entity_id: entityId, sort_order: sortOrder,
    is_visible: true, is_expanded: true, extra_params: '{}', status, created_at: now, updated_at: now,
  }];
}
