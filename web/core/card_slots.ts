// Card slots (`task_items`): where an entity stands on a task list. The one writer every card
// type uses, so that an entity keeps exactly one live slot. Pure functions.
import type { SyncRow } from './sync_data';
import { timestampMillis } from './time';

const listOf = (v: unknown) => (v === undefined || v === null || v === '' ? null : v);

/** The slot rows to write so that one slot of `type` places the entity on its list with its status. */
export function cardSlotUpdates(taskItems: readonly SyncRow[], type: string, entity: SyncRow, now: number): SyncRow[] {
  const listId = listOf(entity.task_list_id);
  const status = entity.status;
  const entityId = String(entity.id);
  let slot = taskItems.find((item) => item.type === type && String(item.entity_id) === entityId);
  if (!slot) {
    let best = -1;
    for (const item of taskItems) {
      if (String(item.entity_id) !== entityId) continue;
      const at = timestampMillis(item.updated_at);
      if (at > best) {
        best = at;
        slot = item;
      }
    }
  }
  if (slot) {
    if (slot.type === type && listOf(slot.task_list_id) === listId && slot.status === status) return [];
    return [{ ...slot, type, task_list_id: listId, status, updated_at: Math.max(now, timestampMillis(slot.updated_at)) }];
  }
  let sortOrder = 0;
  if (type !== 'TODO_QUADRANT') {
    const orders = taskItems
      .filter((item) => listOf(item.task_list_id) === listId && listId !== null && item.status === 'active')
      .map((item) => Number(item.sort_order) || 0);
    sortOrder = orders.length > 0 ? Math.max(...orders) + 1 : 0;
  }
  return [{
    id: `${type.toLowerCase()}-${entityId}`,
    task_list_id: listId,
    type,
    entity_id: entityId,
    sort_order: sortOrder,
    is_visible: true,
    is_expanded: true,
    extra_params: '{}',
    status,
    created_at: now,
    updated_at: now,
  }];
}
