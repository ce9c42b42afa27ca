// The definitions of an event's own record fields (dynamic properties): the record, the seven
// types with their labels, the colour presets and the reading of a display condition. Pure.
import { parseJson } from '../core/model_ids';

export interface DynamicPropertyOption {
  id: string;
  label: string;
  name: string;
  value: string;
  color: string;
}

export type DynamicPropertyType = 'SWITCH' | 'NUMBER' | 'TEXT' | 'SINGLE_CHOICE' | 'MULTIPLE_CHOICE' | 'RATING' | 'IMAGE';

export interface DynamicProperty {
  id: string;
  name: string;
  description: string;
  type: string;
  unit: string;
  defaultValue: string;
  required: boolean;
  isRequired: boolean;
  displayCondition: string;
  level: number;
  options: DynamicPropertyOption[];
  optionsData: string;
  sortOrder: number;
  [key: string]: unknown;
}

/** A definition as stored by any client: every field may be missing. */
export type PropertyLike = { [K in keyof DynamicProperty]?: unknown } & Record<string, unknown>;

export const PROPERTY_TYPE_OPTIONS: ReadonlyArray<{ type: DynamicPropertyType; label: string; example: string; symbol: string; statName: string }> = [
  { type: 'SWITCH', label: '开关', example: '例如：是否打折、是否完成', symbol: '◐', statName: '开关' },
  { type: 'NUMBER', label: '数字', example: '例如：金额、数量', symbol: '123', statName: '数值' },
  { type: 'TEXT', label: '文本', example: '例如：地址、内容', symbol: 'T', statName: '文本' },
  { type: 'SINGLE_CHOICE', label: '单选', example: '例如：早餐、中餐、晚餐', symbol: '◉', statName: '单选' },
  { type: 'MULTIPLE_CHOICE', label: '多选', example: '例如：三餐菜品', symbol: '☑', statName: '多选' },
  { type: 'RATING', label: '评分', example: '例如：满意度、质量评级', symbol: '★', statName: '评分' },
  { type: 'IMAGE', label: '图片', example: '例如：照片记录、截图', symbol: '▧', statName: '图片' },
];

const typeRow = (type: unknown) => PROPERTY_TYPE_OPTIONS.find((t) => t.type === String(type ?? ''));

export function propertyTypeLabel(type: unknown): string {
  return typeRow(type)?.label ?? String(type ?? '');
}

export function propertyTypeSymbol(type: unknown): string {
  return typeRow(type)?.symbol ?? '·';
}

export function propertyTypeName(type: unknown): string {
  return typeRow(type)?.statName ?? '文本';
}

/** The type the editor and the record form work with: upper case, the short choice names widened. */
export function normalizePropertyType(type: unknown): string {
  const value = String(type ?? '').toUpperCase();
  if (value === 'SINGLE') return 'SINGLE_CHOICE';
  if (value === 'MULTIPLE') return 'MULTIPLE_CHOICE';
  return value;
}

export function isRequiredProperty(property: PropertyLike): boolean {
  return property.isRequired === true || (property.isRequired === undefined && property.required === true);
}

export function propertySummary(property: PropertyLike): string {
  const unit = typeof property.unit === 'string' ? property.unit.trim() : '';
  return `${propertyTypeLabel(property.type)}${unit ? ` (${unit})` : ''}${isRequiredProperty(property) ? ' · 必填' : ''}`;
}

export const PRESET_COLORS: readonly string[] = [
  '#FF6D00', '#FFD600', '#00C853', '#2962FF', '#6200EA', '#AA00FF', '#C51162', '#EF5350', '#E57373', '#FF5252',
  '#D32F2F', '#FF9800', '#FFA726', '#FFB74D', '#FFA000', '#FFC107', '#FFD54F', '#FFEB3B', '#FBC02D', '#4CAF50',
  '#66BB6A', '#81C784', '#00E676', '#26A69A', '#4DB6AC', '#009688', '#26C6DA', '#4DD0E1', '#00BCD4', '#2196F3',
  '#42A5F5', '#64B5F6', '#1976D2', '#3F51B5', '#5C6BC0', '#9C27B0', '#7E57C2', '#9575CD', '#BA68C8', '#AB47BC',
  '#673AB7', '#E91E63', '#F06292', '#F48FB1', '#EC407A', '#9E9E9E', '#757575', '#607D8B', '#455A64',
];

export const CHOICE_FALLBACK_COLORS: readonly string[] = PRESET_COLORS.slice(0, 7);

export interface DisplayCondition {
  propertyId: string;
  expectedValue: string;
}

export function propertyDisplayCondition(value: unknown): DisplayCondition | null {
  const raw = typeof value === 'string' ? parseJson<unknown>(value, null) : value;
  if (!raw || typeof raw !== 'object' || Array.isArray(raw)) return null;
  const row = raw as Record<string, unknown>;
  const text = (v: unknown) => (v === undefined || v === null ? '' : String(v).trim());
  const propertyId = text(row.propertyId ?? row.property_id);
  if (!propertyId) return null;
  return { propertyId, expectedValue: text(row.expectedValue ?? row.expected_value) };
}
