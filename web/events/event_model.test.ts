import { describe, expect, it } from 'vitest';
import { collectPropertyValues, eventWithAddedOptions } from './event_model';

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

