import { describe, expect, it } from 'vitest';
import { contrastRatio, readableChoiceColor, type Rgb } from './choice_color';
import {
  CHOICE_FALLBACK_COLORS, PRESET_COLORS, propertyDisplayCondition, propertySummary, propertyTypeLabel, propertyTypeName,
  propertyTypeSymbol,
} from './dynamic_property';
import {
  canConfirmPropertyDraft, choiceGroupState, colorPresetDots, confirmPropertyDraft, initialOptionColor, openPropertyDraft,
  propertyDefaultValue, removeDraftOption, type PropertyDraft,
} from './property_editor_model';
import { quickRecordRow } from './event_model';

describe('chip text contrast', () => {
  it.each([
    [[0, 0, 0], [255, 255, 255], 21],
    [[255, 255, 255], [0, 0, 0], 21],
    [[119, 119, 119], [255, 255, 255], 4.48],
    [[18, 52, 86], [18, 52, 86], 1],
  ])('%j against %j is %d', (a, b, ratio) => {
    expect(contrastRatio(a as Rgb, b as Rgb)).toBeCloseTo(ratio, 2);
  });

  const rgbOf = (css: string) => css.slice(4, -1).split(' ').map(Number) as Rgb;
  const chip = (hex: string) => [1, 3, 5].map((i) => Math.round(0.18 * parseInt(hex.slice(i, i + 2), 16) + 0.82 * 255)) as Rgb;

  it('keeps a dark colour unmixed', () => {
    expect(readableChoiceColor('#455A64')).toBe('rgb(69 90 100)');
    expect(readableChoiceColor('#fff')).not.toBe('rgb(255 255 255)');
  });

  it('darkens a light colour by the first step that reaches 3.4 against its chip', () => {
    const text = rgbOf(readableChoiceColor('#FFEB3B'));
    const background = chip('#FFEB3B');
    expect(contrastRatio(text, background)).toBeGreaterThanOrEqual(3.4);
    expect(text).not.toEqual([255, 235, 59]);
    // One step lighter (k - 0.08) must still fall short, or the step was not the first.
    const k = (255 - text[0]) / (255 - 24);
    const lighter = [255, 235, 59].map((c, i) => Math.round(c * (1 - (k - 0.08)) + [24, 31, 45][i] * (k - 0.08))) as Rgb;
    expect(contrastRatio(lighter, background)).toBeLessThan(3.4);
  });

  // Exact text colours over a chip washed to 18 % of the option colour: a change of the wash or of
  // the 3.4 threshold moves at least one of them by a step.
  it.each<[string, string]>([
    ['#FFEB3B', 'rgb(144 137 52)'],
    ['#FFD600', 'rgb(144 126 22)'],
    ['#00C853', 'rgb(8 146 71)'],
    ['#FF6D00', 'rgb(200 90 11)'],
    ['#2962FF', 'rgb(41 98 255)'],
    // Its first darker step reaches only 3.395.
    ['#0077EE', 'rgb(2 112 223)'],
  ])('the text of a %s chip is %s', (colour, text) => {
    expect(readableChoiceColor(colour)).toBe(text);
  });

  it('mixes colours it cannot read with the primary text colour', () => {
    expect(readableChoiceColor('tomato')).toBe('color-mix(in srgb, tomato 62%, var(--color-text-primary))');
    expect(readableChoiceColor('#12345')).toBe('color-mix(in srgb, #12345 62%, var(--color-text-primary))');
  });
});

describe('types and summaries', () => {
  it('labels the seven types and falls back for others', () => {
    expect(['SWITCH', 'NUMBER', 'TEXT', 'SINGLE_CHOICE', 'MULTIPLE_CHOICE', 'RATING', 'IMAGE', 'ODD'].map(propertyTypeLabel)).toEqual(['开关', '数字', '文本', '单选', '多选', '评分', '图片', 'ODD']);
    expect([propertyTypeSymbol('NUMBER'), propertyTypeSymbol('ODD'), propertyTypeName('NUMBER'), propertyTypeName('ODD')]).toEqual(['123', '·', '数值', '文本']);
    expect(propertySummary({ type: 'NUMBER', unit: '元', isRequired: true })).toBe('数字 (元) · 必填');
    expect(propertySummary({ type: 'TEXT', unit: '', required: true })).toBe('文本 · 必填');
    expect(propertySummary({ type: 'TEXT', required: true, isRequired: false })).toBe('文本');
    expect(PRESET_COLORS).toHaveLength(49);
    expect(CHOICE_FALLBACK_COLORS).toEqual(['#FF6D00', '#FFD600', '#00C853', '#2962FF', '#6200EA', '#AA00FF', '#C51162']);
  });

  it.each([
    ['{"propertyId":" p1 ","expectedValue":" 是 "}', { propertyId: 'p1', expectedValue: '是' }],
    [{ property_id: 'p2', expected_value: 3 }, { propertyId: 'p2', expectedValue: '3' }],
    ['{"expectedValue":"x"}', null],
    ['not json', null],
    ['', null],
  ])('reads the condition %j', (value, expected) => {
    expect(propertyDisplayCondition(value)).toEqual(expected);
  });
});

describe('property editor', () => {
  const edit = (draft: PropertyDraft, over: Partial<PropertyDraft>) => ({ ...draft, ...over });

  it('leaves an untouched new switch default empty and stores a touched one as text', () => {
    const property = { id: 'prop_1', name: '', type: 'SWITCH', description: '', defaultValue: '', isRequired: false };
    const draft = openPropertyDraft(property);
    expect(confirmPropertyDraft(property, edit(draft, { name: '打折' }), []).defaultValue).toBe('');
    expect(confirmPropertyDraft(property, edit(draft, { name: '打折', defaultValue: 'false' }), []).defaultValue).toBe('false');
  });

  it('saves a stored SINGLE property as SINGLE_CHOICE with its options and unknown fields', () => {
    const stored = { id: 'p9', name: ' 餐 ', type: 'single', extra: 42, options: ['早餐', { label: '午餐', color: '#00c853' }, { id: 'x', value: 'v' }] };
    const draft = openPropertyDraft(stored);
    expect(draft.type).toBe('SINGLE_CHOICE');
    expect(draft.options).toEqual([
      { id: 'p9_0', label: '早餐', color: PRESET_COLORS[0] },
      { id: 'p9_option_1', label: '午餐', color: '#00c853' },
      { id: 'x', label: 'v', color: PRESET_COLORS[2] },
    ]);
    const saved = confirmPropertyDraft(stored, draft, []);
    expect(saved).toMatchObject({ type: 'SINGLE_CHOICE', name: '餐', extra: 42, unit: '', required: false, isRequired: false, level: 0, displayCondition: '' });
    expect(saved.options[1]).toEqual({ id: 'p9_option_1', label: '午餐', name: '午餐', value: 'p9_option_1', color: '#00c853' });
    expect(JSON.parse(saved.optionsData)).toEqual(saved.options.map(({ id, name, color }) => ({ id, name, color })));
  });

  it('needs a name, and for choices a labelled option; blank options are dropped', () => {
    const draft = openPropertyDraft({ id: 'c', name: '颜色', type: 'MULTIPLE_CHOICE', options: [] });
    const blank = { id: 'o1', label: '  ', color: '#000000' };
    expect(canConfirmPropertyDraft(edit(draft, { options: [blank] }))).toBe(false);
    expect(canConfirmPropertyDraft(edit(draft, { name: ' ', options: [{ ...blank, label: '红' }] }))).toBe(false);
    const good = edit(draft, { options: [blank, { id: 'o2', label: ' 红 ', color: '#ff0000' }] });
    expect(canConfirmPropertyDraft(good)).toBe(true);
    expect(confirmPropertyDraft({ id: 'c' }, good, []).options).toEqual([{ id: 'o2', label: '红', name: '红', value: 'o2', color: '#ff0000' }]);
  });

  it.each([
    ['chosen property, empty value', 'NUMBER', true, 'dep', '  ', '', 3],
    ['chosen property and value', 'TEXT', true, 'dep', ' 是 ', '{"propertyId":"dep","expectedValue":"是"}', 3],
    ['switch off', 'TEXT', false, 'dep', '是', '', 0],
    ['no property', 'TEXT', true, '', '是', '', 0],
    ['switch types take no condition', 'SWITCH', true, 'dep', '是', '', 0],
  ])('condition: %s', (_name, type, on, propertyId, value, stored, level) => {
    const draft = edit(openPropertyDraft({ id: 'p', name: 'n', type }), { conditionOn: on, conditionPropertyId: propertyId, conditionValue: value });
    const saved = confirmPropertyDraft({ id: 'p' }, draft, [{ id: 'dep', level: 2 }]);
    expect([saved.displayCondition, saved.level]).toEqual([stored, level]);
  });

  it('keeps the unit only for numbers and no default for images', () => {
    const number = confirmPropertyDraft({ id: 'n' }, edit(openPropertyDraft({ type: 'NUMBER' }), { name: 'x', unit: ' 元 ', defaultValue: '5' }), []);
    expect([number.unit, number.defaultValue, number.options, number.optionsData]).toEqual(['元', '5', [], '']);
    const image = confirmPropertyDraft({ id: 'i', unit: 'x' }, edit(openPropertyDraft({ type: 'IMAGE' }), { name: 'x', unit: '元', defaultValue: 'a.png' }), []);
    expect([image.unit, image.defaultValue]).toEqual(['', '']);
  });

  it('a deleted default option stops being the default, in the editor and when saved', () => {
    const stored = { id: 'm', name: '餐', type: 'SINGLE_CHOICE', defaultValue: 'o2', options: [{ id: 'o1', label: '早餐' }, { id: 'o2', label: '午餐' }] };
    const draft = openPropertyDraft(stored);
    expect(removeDraftOption(draft, 0).defaultValue).toBe('o2');
    const without = removeDraftOption(draft, 1);
    expect([without.options.map((o) => o.id), without.defaultValue]).toEqual([['o1'], '']);
    // Saved with a default that no option carries any more (another draft path, or a blank option dropped).
    expect(confirmPropertyDraft(stored, { ...draft, options: [draft.options[0], { ...draft.options[1], label: ' ' }] }, []).defaultValue).toBe('');
    expect(confirmPropertyDraft(stored, draft, []).defaultValue).toBe('o2');
  });

  it.each<[string, Record<string, unknown>, string]>([
    ['a live option by id', { type: 'SINGLE_CHOICE', defaultValue: 'o1', optionsData: '[{"id":"o1","name":"早餐"}]' }, 'o1'],
    ['a live option by its name', { type: 'MULTIPLE_CHOICE', defaultValue: '早餐', options: [{ id: 'o1', label: '早餐' }] }, '早餐'],
    ['an option deleted elsewhere', { type: 'SINGLE_CHOICE', defaultValue: 'o2', optionsData: '[{"id":"o1","name":"早餐"}]' }, ''],
    ['a choice with no options left', { type: 'single', defaultValue: 'o1', options: [] }, ''],
    ['a text default', { type: 'TEXT', defaultValue: 'o2' }, 'o2'],
    ['a number stored as a number', { type: 'NUMBER', defaultValue: 3 }, '3'],
    ['no default', { type: 'NUMBER' }, ''],
  ])('a new record starts from the default: %s', (_name, property, expected) => {
    expect(propertyDefaultValue({ id: 'p', ...property })).toBe(expected);
    const event = { id: 'e', dynamic_properties: JSON.stringify([{ id: 'p', ...property }]) };
    expect(JSON.parse(quickRecordRow(event, 5, () => 'r').property_values)).toEqual(expected ? { p: expected } : {});
  });

  it('picks option and theme colours', () => {
    expect(initialOptionColor(undefined, ['#ff6d00', '#FFD600'])).toBe('#00C853');
    expect(initialOptionColor('#123456', [])).toBe('#123456');
    expect(initialOptionColor(undefined, PRESET_COLORS)).toBe('#FF6D00');
    expect(colorPresetDots('#2962ff')).toEqual({ dots: PRESET_COLORS, selected: '#2962FF' });
    const custom = colorPresetDots('#ABCDEF');
    expect([custom.dots.length, custom.dots[0], custom.selected]).toEqual([50, '#ABCDEF', '#ABCDEF']);
  });
});

describe('choice chips', () => {
  const options = [{ id: 'o1', name: '早餐' }, { value: 'v2', label: '午餐', color: '#123456' }, { name: '晚餐' }];

  it.each([
    ['ids', 'o1', ['o1'], null],
    ['a label text selects its option', '午餐', ['v2'], null],
    ['a bare-name option by its name', '晚餐, o1', ['o1', '晚餐'], null],
    ['an unknown value is kept', 'o1,宵夜,夜宵', ['o1'], '宵夜'],
    ['empty', '', [], null],
  ])('%s', (_name, value, selected, kept) => {
    const state = choiceGroupState(options, value);
    expect(state.selected).toEqual(selected);
    expect(state.keptValue).toBe(kept);
  });

  it('colours chips by option, else by index, and the kept chip after the options', () => {
    const state = choiceGroupState(options, 'x');
    expect(state.chips.map((c) => [c.value, c.label, c.color])).toEqual([
      ['o1', '早餐', CHOICE_FALLBACK_COLORS[0]],
      ['v2', '午餐', '#123456'],
      ['晚餐', '晚餐', CHOICE_FALLBACK_COLORS[2]],
    ]);
    expect(state.keptColor).toBe(CHOICE_FALLBACK_COLORS[3]);
  });
});
