// The state behind the property editor, the option popups and the choice chips: opening a
// definition into a draft, confirming a draft back into a definition, and the chips a stored
// choice value selects. Pure functions.
import { propertyOptions } from '../core/model_properties';
import {
  CHOICE_FALLBACK_COLORS, PRESET_COLORS, isRequiredProperty, normalizePropertyType, propertyDisplayCondition,
  type DynamicProperty, type DynamicPropertyOption, type PropertyLike,
} from './dynamic_property';

export interface OptionDraft {
  id: string;
  label: string;
  color: string;
}

export interface PropertyDraft {
  type: string;
  name: string;
  description: string;
  unit: string;
  defaultValue: string;
  required: boolean;
  conditionOn: boolean;
  conditionPropertyId: string;
  conditionValue: string;
  options: OptionDraft[];
}

const text = (value: unknown) => (value === undefined || value === null ? '' : String(value));
const present = (value: unknown) => value !== undefined && value !== null && value !== '';

export function isChoiceType(type: string): boolean {
  return type === 'SINGLE_CHOICE' || type === 'MULTIPLE_CHOICE';
}

/** Conditions are offered to every type but switches and images. */
export function allowsDisplayCondition(type: string): boolean {
  return type !== 'SWITCH' && type !== 'IMAGE';
}

export function newDynamicProperty(type: string, nowMs: number): PropertyLike {
  return { id: `prop_${nowMs}`, name: '', type, description: '', defaultValue: '', isRequired: false };
}

export function newOptionId(propertyId: string, nowMs: number): string {
  return `${propertyId}_option_${nowMs}`;
}

export function openPropertyDraft(property: PropertyLike): PropertyDraft {
  const condition = propertyDisplayCondition(property.displayCondition);
  const id = text(property.id);
  return {
    type: normalizePropertyType(property.type),
    name: text(property.name),
    description: text(property.description),
    unit: text(property.unit),
    defaultValue: text(property.defaultValue),
    required: isRequiredProperty(property),
    conditionOn: condition !== null,
    conditionPropertyId: condition?.propertyId ?? '',
    conditionValue: condition?.expectedValue ?? '',
    options: propertyOptions(property).map((option, index) => {
      const label = [option.label, option.name, option.value].find(present);
      return {
        id: present(option.id) ? String(option.id) : `${id}_option_${index}`,
        label: label === undefined ? `选项 ${index + 1}` : String(label),
        color: present(option.color) ? String(option.color) : PRESET_COLORS[index % PRESET_COLORS.length],
      };
    }),
  };
}

export function canConfirmPropertyDraft(draft: PropertyDraft): boolean {
  if (!draft.name.trim()) return false;
  return !isChoiceType(draft.type) || draft.options.some((o) => o.label.trim() !== '');
}

export function confirmPropertyDraft(property: PropertyLike, draft: PropertyDraft, availableProperties: readonly PropertyLike[]): DynamicProperty {
  const options: DynamicPropertyOption[] = draft.options
    .filter((o) => o.label.trim() !== '')
    .map((o) => ({ id: o.id, label: o.label.trim(), name: o.label.trim(), value: o.id, color: o.color }));
  const conditional = allowsDisplayCondition(draft.type) && draft.conditionOn && draft.conditionPropertyId !== '';
  const dependency = availableProperties.find((p) => text(p.id) === draft.conditionPropertyId);
  const value = draft.conditionValue.trim();
  const choice = isChoiceType(draft.type);
  // A default option that was deleted (or left blank and dropped) is no default.
  const defaultValue = draft.type === 'IMAGE' || (choice && !options.some((o) => o.id === draft.defaultValue)) ? '' : draft.defaultValue;
  return {
    ...(property as DynamicProperty),
    name: draft.name.trim(),
    description: draft.description.trim(),
    type: draft.type,
    unit: draft.type === 'NUMBER' ? draft.unit.trim() : '',
    defaultValue,
    required: draft.required,
    isRequired: draft.required,
    displayCondition: conditional && value ? JSON.stringify({ propertyId: draft.conditionPropertyId, expectedValue: value }) : '',
    level: conditional ? (Number(dependency?.level) || 0) + 1 : 0,
    options: choice ? options : [],
    optionsData: choice ? JSON.stringify(options.map(({ id, name, color }) => ({ id, name, color }))) : '',
  };
}

/** The draft without its option at `index`; a default that named it is cleared with it. */
export function removeDraftOption(draft: PropertyDraft, index: number): PropertyDraft {
  const removed = draft.options[index];
  if (!removed) return draft;
  return {
    ...draft,
    options: draft.options.filter((_, i) => i !== index),
    defaultValue: draft.defaultValue === removed.id ? '' : draft.defaultValue,
  };
}

/**
 * The value a new record starts with. A choice default counts only while it names one of the
 * property's options: one deleted by another client would show as a raw option id.
 */
export function propertyDefaultValue(property: PropertyLike): string {
  // Another client may store a number or a switch as its own JSON type.
  const value = present(property.defaultValue) && typeof property.defaultValue !== 'object' ? String(property.defaultValue) : '';
  if (value === '') return '';
  if (!isChoiceType(normalizePropertyType(property.type))) return value;
  return propertyOptions(property).some((option, index) => choiceChip(option, index).keys.includes(value)) ? value : '';
}

/** The first colour of a new option: its own, else the first preset nobody uses, else the first preset. */
export function initialOptionColor(color: string | undefined, usedColors: readonly string[]): string {
  if (color) return color;
  const used = new Set(usedColors.map((c) => c.toUpperCase()));
  return PRESET_COLORS.find((c) => !used.has(c.toUpperCase())) ?? PRESET_COLORS[0];
}

/** The dots of the theme colour picker: a colour that is no preset comes first, selected. */
export function colorPresetDots(color: string): { dots: string[]; selected: string } {
  const preset = PRESET_COLORS.find((c) => c.toLowerCase() === color.toLowerCase());
  if (preset) return { dots: [...PRESET_COLORS], selected: preset };
  return color ? { dots: [color, ...PRESET_COLORS], selected: color } : { dots: [...PRESET_COLORS], selected: '' };
}

export interface ChoiceChip {
  value: string;
  label: string;
  color: string;
  keys: string[];
}

export interface ChoiceGroupState {
  chips: ChoiceChip[];
  selected: string[];
  keptValue: string | null;
  keptColor: string;
}

export function choiceChip(option: Record<string, unknown>, index: number): ChoiceChip {
  const label = [option.label, option.name, option.value].find(present);
  const labelText = label === undefined ? `选项${index + 1}` : String(label);
  const value = present(option.id) ? String(option.id) : present(option.value) ? String(option.value) : labelText;
  const keys = [option.id, option.value].filter(present).map(String).concat(labelText);
  const color = present(option.color) ? String(option.color) : CHOICE_FALLBACK_COLORS[index % CHOICE_FALLBACK_COLORS.length];
  return { value, label: labelText, color, keys };
}

/** The chips of a stored choice value: options matched by id, value or label; the first unmatched entry is kept as its own chip. */
export function choiceGroupState(options: ReadonlyArray<Record<string, unknown>>, value: string): ChoiceGroupState {
  const set = value.split(',').map((v) => v.trim()).filter(Boolean);
  const chips = options.map(choiceChip);
  const selected = chips.filter((chip) => chip.keys.some((k) => set.includes(k))).map((chip) => chip.value);
  const keptValue = set.find((entry) => !chips.some((chip) => chip.keys.includes(entry))) ?? null;
  return { chips, selected, keptValue, keptColor: CHOICE_FALLBACK_COLORS[options.length % CHOICE_FALLBACK_COLORS.length] };
}

