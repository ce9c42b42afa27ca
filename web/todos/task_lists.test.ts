import { describe, expect, it } from 'vitest';
import type { SyncRow } from '../core/sync_data';
import { cardSlotUpdates } from './task_lists';

describe('cardSlotUpdates', () => {
  const T = 1_800_000_000_000;
  const slot = (fields: Record<string, unknown>): SyncRow => ({ id: 's', status: 'active', updated_at: T - 10, ...fields }) as SyncRow;
  it.each<[string, SyncRow[], SyncRow, Record<string, unknown>[]]>([
    ['an equal slot writes nothing', [slot({ type: 'COUNTDOWN', entity_id: 'c', task_list_id: 'L' })], { id: 'c', task_list_id: 'L', status: 'active' }, []],
    ['a moved card moves its slot', [slot({ type: 'COUNTDOWN', entity_id: 'c', task_list_id: 'L' })], { id: 'c', task_list_id: 'M', status: 'active' }, [{ id: 's', task_list_id: 'M', updated_at: T }]],
    ['a slot of another type is retyped', [slot({ type: 'EVENT_ITEM', entity_id: 'c', task_list_id: 'L', updated_at: T + 5 })], { id: 'c', task_list_id: 'L', status: 'active' }, [{ id: 's', type: 'COUNTDOWN', updated_at: T + 5 }]],
    ['a new slot goes after the active slots of its list', [slot({ id: 'x', type: 'WATER_REMINDER', entity_id: 'w', task_list_id: 'L', sort_order: 4 }), slot({ id: 'y', type: 'COUNTDOWN', entity_id: 'z', task_list_id: 'L', sort_order: 9, status: 'deleted' })], { id: 'c', task_list_id: 'L', status: 'active' }, [{ id: 'countdown-c', type: 'COUNTDOWN', entity_id: 'c', sort_order: 5, is_visible: true, is_expanded: true, extra_params: '{}', created_at: T }]],
  ])('%s', (_name, items, entity, expected) => {
    const rows = cardSlotUpdates(items, 'COUNTDOWN', entity, T);
    expect(rows).toHaveLength(expected.length);
    rows.forEach((row, i) => expect(row).toMatchObject(expected[i]));
  });
});
