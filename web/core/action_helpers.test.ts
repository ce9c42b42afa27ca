import { describe, expect, it } from 'vitest';
import { allowsDecimalCompletion, collectPropertyValues, eventWithAddedOptions, withPlanCompletionCounts } from './action_helpers';
import { cardSlotUpdates } from './card_slots';
import type { SyncRow } from './sync_data';

const form = (fields: [string, string][]) => {
  const f = new FormData();
  for (const [k, v] of fields) f.append(k, v);
  return f;
};

const properties = [
  { id: 'm', type: 'MULTIPLE_CHOICE' },
  { id: 'm2', type: 'multiple' },
  { id: 's', type: 'SWITCH' },
  { id: 'i', type: 'IMAGE' },
  { id: 't', type: 'TEXT' },
  { id: 'n', type: 'NUMBER' },
];
const event = { id: 'e1', dynamic_properties: JSON.stringify(properties) };

describe('collectPropertyValues', () => {
  it('reads each property of the event by its type', () => {
    const values = collectPropertyValues(
      event,
      form([
        ['prop_m', 'a'], ['prop_m', 'b'], ['prop_m_custom', ' 自填 '],
        ['prop_m2_custom', '  '],
        ['prop_s', 'on'],
        ['prop_i', ' img.png '],
        ['prop_t', ''], ['prop_t_custom', ' 其他 '],
        ['prop_n', ' 12 '],
        ['prop_unknown', 'x'],
      ]),
    );
    expect(values).toEqual({ m: 'a,b,自填', s: 'true', i: ' img.png ', t: '其他', n: '12' });
    expect(collectPropertyValues(event, form([]))).toEqual({ s: 'false' });
  });
});

describe('eventWithAddedOptions', () => {
  const choice = {
    id: 'p', type: 'MULTIPLE_CHOICE', options: ['红'], optionsData: '',
  };
  const withChoice = { id: 'e1', dynamic_properties: JSON.stringify([choice, { id: 'q', type: 'TEXT' }]) };

  it('appends only options the property does not know, once per property', () => {
    const added = JSON.stringify({
      propertyId: 'p',
      options: [
        { id: 'p_0', label: '重复 id' },
        { id: 'x1', label: '红' },
        { id: 'x2', label: '蓝', color: '#0000ff' },
        { id: 'x3' },
      ],
    });
    const second = JSON.stringify({ propertyId: 'p', options: [{ id: 'x9', label: '绿' }] });
    const out = eventWithAddedOptions(withChoice, form([['added_property_options', added], ['added_property_options', second], ['added_property_options', '{bad']]), 77);
    const [property, other] = JSON.parse(String(out?.dynamic_properties));
    expect(property.options).toEqual([
      { id: 'p_0', name: '红' },
      { id: 'x2', name: '蓝', label: '蓝', value: 'x2', color: '#0000ff' },
    ]);
    expect(JSON.parse(property.optionsData)).toEqual([{ id: 'p_0', name: '红' }, { id: 'x2', name: '蓝', color: '#0000ff' }]);
    expect(other).toEqual({ id: 'q', type: 'TEXT' });
    expect(out?.updated_at).toBe(77);
  });

  it('gives null when the form added nothing usable', () => {
    expect(eventWithAddedOptions(withChoice, form([['added_property_options', JSON.stringify({ propertyId: ' ', options: [{ id: 'a', label: 'b' }] })]]))).toBeNull();
    expect(eventWithAddedOptions(withChoice, form([]))).toBeNull();
  });
});

describe('plan helpers', () => {
  it('withPlanCompletionCounts sums live records of the plan, today apart', () => {
    const now = new Date(2026, 11, 17, 9).getTime();
    const records = [
      { id: 'a', plan_id: 'p', date: '2026-12-17', completed_amount: 2 },
      { id: 'b', plan_id: 'p', date: '2026-12-16', completed_amount: 1.5 },
      { id: 'c', plan_id: 'p', date: '2026-12-17', completed_amount: 5, status: 'deleted' },
      { id: 'd', plan_id: 'other', date: '2026-12-17', completed_amount: 9 },
    ];
    expect(withPlanCompletionCounts({ id: 'p' }, records, now)).toEqual({ id: 'p', today_completed_count: 2, total_completed_count: 3.5, updated_at: now });
  });

  it.each<[Record<string, unknown>, boolean]>([
    [{ record_type: 'LINKED_EVENT_PROP' }, true],
    [{ record_type: 'quantified', extra_info: '{"allowDecimalCompletion":true}' }, true],
    [{ record_type: 'QUANTIFIED', extra_info: '{}' }, false],
    [{ record_type: 'CHECK_IN', extra_info: '{"allowDecimalCompletion":true}' }, false],
    [{}, false],
  ])('allowsDecimalCompletion(%j) is %s', (plan, allowed) => {
    expect(allowsDecimalCompletion(plan)).toBe(allowed);
  });
});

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
