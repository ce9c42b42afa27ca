// Card slots (`task_items`): where an entity stands on a list. The one slot writer every card type
// uses, so that an entity keeps exactly one live slot, and the slot rule of events. Pure functions.
import { uuid as randomUuid } from './model_ids';
import { isActiveTaskItem } from './model_status';
import type { SyncRow } from './sync_data';
import { timestampMillis } from './time';

type Row = Record<string, unknown>;

const listOf = (v: unknown) => (v === undefined || v === null || v === '' ? null : String(v));

/** The slot rows to write so that one slot of `type` places the entity on its list with its status. */
export function cardSlotUpdates(taskItems: readonly Row[], type: string, entity: Row, now: number): SyncRow[] {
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
    return [{ ...slot, type, task_list_id: listId, status, updated_at: Math.max(now, timestampMillis(slot.updated_at)) } as unknown as SyncRow];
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
  } as unknown as SyncRow];
}

/** The slots with the rows applied: new ids first, then the existing ones with each replaced. */
export function upsertTaskItems<T extends Row>(taskItems: readonly T[], rows: readonly T[]): T[] {
  const byId = new Map(rows.map((r) => [String(r.id), r]));
  const known = new Set(taskItems.map((i) => String(i.id)));
  const added = rows.filter((r) => !known.has(String(r.id)));
  return [...added, ...taskItems.map((i) => byId.get(String(i.id)) ?? i)];
}

/** The slot rows of an event save: exactly one live EVENT_ITEM slot while it is on a list, none otherwise. */
export function eventRelationUpdates(taskItems: readonly Row[], event: Row, now: number, uuid: () => string = randomUuid): SyncRow[] {
  const slots = taskItems.filter((i) => isActiveTaskItem(i) && i.type === 'EVENT_ITEM' && String(i.entity_id) === String(event.id));
  const listId = listOf(event.task_list_id);
  const order = typeof event.sort_order === 'number' && Number.isFinite(event.sort_order) ? event.sort_order : null;
  if (listId === null) return slots.map((s) => ({ ...s, status: 'deleted', updated_at: now }) as unknown as SyncRow);
  if (slots.length === 0) {
    return [{
      id: uuid(), task_list_id: listId, type: 'EVENT_ITEM', entity_id: String(event.id), sort_order: order ?? 0,
      is_visible: true, is_expanded: true, status: 'active', created_at: now, updated_at: now,
    } as unknown as SyncRow];
  }
  const [first, ...rest] = slots;
  return [
    { ...first, task_list_id: listId, sort_order: order ?? first.sort_order, status: 'active', updated_at: now } as unknown as SyncRow,
    ...rest.map((s) => ({ ...s, status: 'deleted', updated_at: now }) as unknown as SyncRow),
  ];
}
