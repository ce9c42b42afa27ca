import { describe, expect, it } from 'vitest';
import { cardSlotUpdates } from './card_slots';

const NOW = 1_750_000_000_000;
const slot = (extra: Record<string, unknown>) => ({ id: 's', task_list_id: 'L', type: 'LEDGER', entity_id: 'B', sort_order: 0, status: 'active', updated_at: NOW - 10, ...extra });

describe('cardSlotUpdates', () => {
  it('writes nothing when the slot already matches', () => {
    expect(cardSlotUpdates([slot({})], 'LEDGER', { id: 'B', task_list_id: 'L', status: 'active' }, NOW)).toEqual([]);
  });

  it('moves, re-statuses and retypes the newest slot of the entity instead of adding one', () => {
    const items = [slot({ id: 'old', type: 'EVENT_ITEM', updated_at: NOW - 50 }), slot({ id: 'newer', type: 'NOTE_GROUP', updated_at: NOW + 5 })];
    expect(cardSlotUpdates(items, 'LEDGER', { id: 'B', task_list_id: 'M', status: 'deleted' }, NOW)).toEqual([
      { ...items[1], type: 'LEDGER', task_list_id: 'M', status: 'deleted', updated_at: NOW + 5 },
    ]);
  });

  it('a new slot goes after the active slots of its list', () => {
    const items = [
      slot({ id: 'a', entity_id: 'x', sort_order: 3 }), slot({ id: 'b', entity_id: 'y', sort_order: 9, status: 'deleted' }),
      slot({ id: 'c', entity_id: 'z', sort_order: 7, task_list_id: 'other' }),
    ];
    expect(cardSlotUpdates(items, 'PERIOD_RECORD', { id: 'C', task_list_id: 'L', status: 'active' }, NOW)).toEqual([{
      id: 'period_record-C', task_list_id: 'L', type: 'PERIOD_RECORD', entity_id: 'C', sort_order: 4, is_visible: true, is_expanded: true,
      extra_params: '{}', status: 'active', created_at: NOW, updated_at: NOW,
    }]);
    expect(cardSlotUpdates([], 'LEDGER', { id: 'D', task_list_id: null, status: 'active' }, NOW)[0]).toMatchObject({ sort_order: 0, task_list_id: null });
    expect(cardSlotUpdates(items, 'TODO_QUADRANT', { id: 'L', task_list_id: 'L', status: 'active' }, NOW)[0].sort_order).toBe(0);
  });
});
