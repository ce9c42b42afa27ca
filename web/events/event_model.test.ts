import { describe, expect, it } from 'vitest';
import { eventProperties, propertyValues } from '../core/model_properties';
import { createEmptySyncData, type SyncData } from '../core/sync_data';
import { uploadBody } from '../core/sync_wire';
import {
  buildSavedEvent, buildSavedRecord, collectPropertyValues, DEFAULT_EVENT_COLOR, displayColor, eventActionMode, eventIconKey, eventWithAddedOptions,
  iconDisplayValue, normalizeEventViewType, parseSyncedObject, quickRecordRow, recordDuration, recordImageReference, recordImageSources,
  reorderedEventRows, storedEventColor, themeColorCss,
} from './event_model';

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


describe('property values, further cases', () => {
  it('a multiple choice keeps the option ids and then the typed value; a zero rating is absent', () => {
    const ev = { id: 'e', dynamic_properties: JSON.stringify([{ id: 'm', type: 'MULTIPLE_CHOICE' }, { id: 'r', type: 'RATING' }]) };
    expect(collectPropertyValues(ev, form([['prop_m', 'o1'], ['prop_m', 'o2'], ['prop_m_custom', '别的'], ['prop_r', '']]))).toEqual({ m: 'o1,o2,别的' });
  });

  it('an added option whose label is an existing option name is not added twice', () => {
    const ev = { id: 'e', dynamic_properties: JSON.stringify([{ id: 'p', type: 'SINGLE_CHOICE', optionsData: JSON.stringify([{ id: 'a', name: '早餐' }]) }]) };
    const added = JSON.stringify({ propertyId: 'p', options: [{ id: 'new', label: '早餐' }] });
    expect(eventWithAddedOptions(ev, form([['added_property_options', added]]))).toBeNull();
  });

  it('synced JSON never reaches a prototype', () => {
    const info = parseSyncedObject('{"__proto__":{"polluted":true},"keep":{"__proto__":{"x":1},"y":2}}');
    expect(Object.getPrototypeOf(info)).toBe(Object.prototype);
    expect(({} as Record<string, unknown>).polluted).toBeUndefined();
    expect(info).toEqual({ keep: { y: 2 } });
    expect(Object.getPrototypeOf(info.keep)).toBe(Object.prototype);
    expect(parseSyncedObject('[1]')).toEqual({});
    expect(parseSyncedObject('{bad')).toEqual({});
    const ev = { id: 'e', dynamic_properties: '[{"id":"__proto__","type":"TEXT","defaultValue":"x"},{"id":"t","type":"TEXT","defaultValue":"y"}]' };
    expect(JSON.parse(quickRecordRow(ev, 5, () => 'r').property_values)).toEqual({ t: 'y' });
  });
});

describe('colours, icons, view types and action modes', () => {
  it.each<[string, number, string, string]>([
    ['#FF6D00', 255, '#FF6D00', '#FF6D00'],
    ['#112233', 128, '#80112233', 'rgba(17, 34, 51, 0.502)'],
    ['#112233', 0, '#00112233', 'rgba(17, 34, 51, 0)'],
  ])('%s with alpha %d is stored as %s and drawn in the editor as %s', (css, alpha, stored, swatch) => {
    expect(storedEventColor(css, alpha)).toBe(stored);
    expect(themeColorCss(css, alpha)).toBe(swatch);
  });

  it.each<[unknown, string]>([
    ['#80ff6d00', '#ff6d00'],
    ['#F5F5F5', 'PRIMARY'],
    ['#F2F3F4', '#F2F3F4'],
    ['#123', 'PRIMARY'],
    [undefined, 'PRIMARY'],
  ])('displayColor(%s) is %s', (stored, shown) => {
    expect(displayColor(stored, 'PRIMARY')).toBe(shown);
  });

  it.each<[unknown, string, string]>([
    ['📚', 'emoji:📚', '📚'],
    ['emoji:🍵', 'emoji:🍵', '🍵'],
    ['mdi:target', 'mdi:target', 'mdi:target'],
    ['iconify:mdi:run', 'iconify:mdi:run', 'iconify:mdi:run'],
    [undefined, 'emoji:📝', '📝'],
  ])('icon %s has key %s and is stored as %s', (icon, key, stored) => {
    expect(eventIconKey(icon)).toBe(key);
    expect(iconDisplayValue(key)).toBe(stored);
  });

  it.each<[unknown, string]>([['Compact', 'tiny'], ['TINY', 'tiny'], [' weekly ', 'weekly'], ['', 'monthly'], [null, 'monthly']])(
    'normalizeEventViewType(%s) is %s',
    (value, type) => expect(normalizeEventViewType(value)).toBe(type),
  );

  it.each<[Record<string, unknown>, string]>([
    [{ action_mode: 'FOCUS', enable_focus: true }, 'focus'],
    [{ action_mode: 'focus' }, 'focus'],
    [{ action_mode: 'focus', enable_focus: false }, 'record'],
    [{ action_mode: 'other' }, 'record'],
  ])('eventActionMode(%j) is %s', (event, mode) => expect(eventActionMode(event)).toBe(mode));
});

describe('images', () => {
  it('reads JSON arrays, comma and line separated texts and arrays; a broken array is no image', () => {
    expect(recordImageSources('[" a ", "", 3, "b"]')).toEqual(['a', 'b']);
    expect(recordImageSources('a,b\r\nc\n')).toEqual(['a', 'b', 'c']);
    expect(recordImageSources(['x', ''])).toEqual(['x']);
    expect(recordImageSources('  [broken')).toEqual([]);
    expect(recordImageSources(undefined)).toEqual([]);
  });

  it('web addresses and attachments pass; a legacy value gets a stable version-3 id of kind, owner and value', () => {
    expect(recordImageReference('EVENT_RECORD', 'r1', ' HTTPS://x.test/a.png ')).toEqual({ src: 'HTTPS://x.test/a.png' });
    expect(recordImageReference('EVENT_RECORD', 'r1', 'attachment://abc')).toEqual({ id: 'abc' });
    const legacy = recordImageReference('EVENT_RECORD', 'r1', 'img/1.jpg') as { id: string };
    expect(legacy.id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-3[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(recordImageReference('EVENT_RECORD', 'r1', 'img/1.jpg')).toEqual(legacy);
    expect(recordImageReference('EVENT_RECORD', 'r2', 'img/1.jpg')).not.toEqual(legacy);
    // MD5("EVENT_RECORD|r1|img/1.jpg") computed independently, shaped as version 3.
    expect(legacy.id).toBe('dbf1e5a3-91b3-3d8d-919f-5688d84040d3');
  });
});

describe('saving an event', () => {
  const T = new Date(2026, 11, 17, 9).getTime();
  const stored = {
    id: 'e1', task_list_id: 'L', name: '跑步', color: '#80112233', icon: '🏃', sort_order: 3, focus_mode: 'strict', reward_points: 20,
    extra_info: '{"eventGoal":{"enabled":true},"focusPreference":{"timerMode":"countdown"},"other":1}', status: 'archived', created_at: 5,
    custom_field_of_another_client: 'keep',
  };
  const input = (fields: Partial<Parameters<typeof buildSavedEvent>[2]> = {}) => ({
    events: [stored], taskItems: [], selectedTaskListId: null, now: T, uuid: () => 'new-id', ...fields,
  });

  it('a new event gets every default, no list anywhere and so no slot; its upload carries only the synced fields in order', () => {
    const { event, slots, isNew } = buildSavedEvent(form([['name', '  ']]), [], input());
    expect(isNew).toBe(true);
    expect(slots).toEqual([]);
    expect(event).toEqual({
      id: 'new-id', task_list_id: null, name: '新事件', enable_focus: false, color: DEFAULT_EVENT_COLOR, icon: '📝',
      target_duration: 25, rest_duration: 5, mode: '番茄钟', repeatType: '无限', focus_mode: 'relaxed', whitelist_apps: '',
      reward_type: 'fixed', reward_points: 10, reward_time_interval: 25, focus_item_mode: 'timer', is_quick_checkin: false,
      quick_checkin_duration: 25, sort_order: 1, view_type: 'monthly', tags: '', is_quick_record: false, dynamic_properties: '[]',
      action_mode: 'record', extra_info: '{}', status: 'normal', created_at: T, updated_at: T,
    });
    const sent = uploadBody('event', { focus_items: [event] });
    const [wire] = Object.values(sent).flat();
    expect(Object.keys(wire)).toEqual([
      'id', 'task_list_id', 'name', 'enable_focus', 'color', 'icon', 'tags', 'view_type', 'is_quick_record', 'dynamic_properties',
      'action_mode', 'extra_info', 'status', 'updated_at', 'created_at',
    ]);
  });

  it('an edit keeps the stored and unknown fields, the other extra_info keys, and drops only a switched-off goal', () => {
    const properties = [{ id: 'p2', name: 'B', sortOrder: 7 }, { id: 'p1', name: 'A', sortOrder: 0 }];
    const { event, isNew } = buildSavedEvent(
      form([['event_id', ' e1 '], ['name', '夜跑'], ['icon', 'emoji:🌙'], ['color', '#80112233'], ['event_goal_json', 'null'], ['enable_focus', 'on'], ['timer_mode', 'countdown']]),
      properties,
      input({ selectedTaskListId: 'S' }),
    );
    expect(isNew).toBe(false);
    expect(event).toMatchObject({
      id: 'e1', name: '夜跑', icon: '🌙', task_list_id: 'S', color: '#80112233', focus_mode: 'strict', reward_points: 20, focus_item_mode: 'countdown',
      status: 'archived', created_at: 5, updated_at: T, sort_order: 3, custom_field_of_another_client: 'keep', enable_focus: true,
    });
    expect(JSON.parse(event.extra_info!)).toEqual({ focusPreference: { timerMode: 'countdown' }, other: 1 });
    expect(JSON.parse(event.dynamic_properties!).map((p: { id: string; sortOrder: number }) => [p.id, p.sortOrder])).toEqual([['p2', 0], ['p1', 1]]);
    const withGoal = buildSavedEvent(form([['event_id', 'e1'], ['event_goal_json', '{"enabled":true,"target":3}']]), [], input()).event;
    expect(JSON.parse(withGoal.extra_info!).eventGoal).toEqual({ enabled: true, target: 3 });
    const noField = buildSavedEvent(form([['event_id', 'e1']]), [], input()).event;
    expect(noField.extra_info).toBe(stored.extra_info);
  });
});

describe('saving a record', () => {
  const T = new Date(2026, 11, 17, 9).getTime();
  const data: SyncData = {
    ...createEmptySyncData(),
    focus_items: [{ id: 'e1', dynamic_properties: '[{"id":"s","type":"SWITCH"}]' }, { id: 'e2' }],
    event_records: [{ id: 'r1', event_id: 'e1', status: 'active', created_at: 3, start_timestamp: 1, extra: 'kept' }, { id: 'r2', event_id: 'e2' }],
  };
  it.each<[string, [string, string][], string | null]>([
    ['an unknown event', [['event_id', 'nope'], ['start_timestamp', '2026-12-17T08:00']], null],
    ['a record of another event', [['event_id', 'e1'], ['record_id', 'r2'], ['start_timestamp', '2026-12-17T08:00']], '事件记录不存在'],
    ['an unknown record', [['event_id', 'e1'], ['record_id', 'zz'], ['start_timestamp', '2026-12-17T08:00']], '事件记录不存在'],
    ['an empty start', [['event_id', 'e1'], ['start_timestamp', '']], '请填写有效的开始时间'],
    ['a start that does not parse', [['event_id', 'e1'], ['start_timestamp', '明天']], '请填写有效的开始时间'],
  ])('refuses %s', (_name, fields, message) => {
    expect(buildSavedRecord(data, form(fields), T)).toEqual({ ok: false, message });
  });

  it('a new record without an end ends at its start; an edit keeps id, status, creation and unknown fields', () => {
    const start = new Date(2026, 11, 17, 8, 0).getTime();
    const created = buildSavedRecord(data, form([['event_id', 'e1'], ['start_timestamp', '2026-12-17T08:00'], ['end_timestamp', '2026-12-17T09:00']]), T, () => 'n');
    expect(created).toMatchObject({ ok: true, isNew: true, changedEvent: null, record: { id: 'n', start_timestamp: start, end_timestamp: start, property_values: '{"s":"false"}', focus_session_id: null, status: 'active', created_at: T } });
    const edited = buildSavedRecord(data, form([['event_id', 'e1'], ['record_id', 'r1'], ['start_timestamp', '2026-12-17T08:00'], ['has_end', 'on'], ['end_timestamp', '2026-12-17T09:30'], ['focus_session_id', ' f1 ']]), T);
    expect(edited).toMatchObject({ ok: true, isNew: false, record: { id: 'r1', end_timestamp: start + 90 * 60_000, focus_session_id: 'f1', created_at: 3, extra: 'kept', updated_at: T } });
  });

  it('a duration is never negative', () => {
    expect(recordDuration({ start_timestamp: 2_000_000_000_000, end_timestamp: 1_999_999_000_000 })).toBe(0);
    expect(recordDuration({ start_timestamp: 1_700_000_000, end_timestamp: 1_700_000_060 })).toBe(60_000);
  });
});

describe('reordering events', () => {
  const data: SyncData = {
    ...createEmptySyncData(),
    focus_items: [{ id: 'a', task_list_id: 'L' }, { id: 'b', task_list_id: 'L' }, { id: 'x', task_list_id: 'M' }],
    task_items: [
      { id: 'sa', type: 'EVENT_ITEM', entity_id: 'a', task_list_id: 'L', status: 'active', sort_order: 0 },
      { id: 'sb', type: 'EVENT_ITEM', entity_id: 'b', task_list_id: 'L', status: 'active', sort_order: 1 },
      { id: 'sb-old', type: 'EVENT_ITEM', entity_id: 'b', task_list_id: 'L', status: 'deleted', sort_order: 1 },
    ],
  };
  it('gives the named events of the list and their live slots their position; another list changes nothing', () => {
    const { events, slots } = reorderedEventRows(data, 'L', ['b', 'a', 'x'], 9);
    expect(events.map((e) => [e.id, e.sort_order, e.updated_at])).toEqual([['a', 1, 9], ['b', 0, 9]]);
    expect(slots.map((s) => [s.id, s.sort_order])).toEqual([['sa', 1], ['sb', 0]]);
    expect(reorderedEventRows(data, 'L', ['x'], 9)).toEqual({ events: [], slots: [] });
  });
});

describe('stored JSON of other clients', () => {
  it('property values and definitions never carry a "__proto__" key', () => {
    const values = propertyValues({ property_values: '{"__proto__":{"x":"1"},"a":"2"}' });
    expect(values).toEqual({ a: '2' });
    expect(Object.prototype.hasOwnProperty.call(values, '__proto__')).toBe(false);
    expect(eventProperties({ dynamic_properties: '[{"id":"p","__proto__":{"type":"SWITCH"}}]' })[0]).not.toHaveProperty('type');
  });
});
