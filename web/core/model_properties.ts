// App colours and the dynamic properties of events: parsing stored JSON texts and resolving
// option labels. Pure functions.
import { parseJson } from './model_ids';
import { listSort } from './model_status';

export interface AppColor {
  a: number;
  r: number;
  g: number;
  b: number;
}

function fromArgb(n: number): AppColor {
  const v = n >>> 0;
  return { a: (v >>> 24) & 255, r: (v >>> 16) & 255, g: (v >>> 8) & 255, b: v & 255 };
}

export function parseAppColor(value: unknown): AppColor | null {
  if (typeof value === 'number') return Number.isInteger(value) ? fromArgb(value) : null;
  if (typeof value !== 'string') return null;
  const text = value.trim();
  const short = /^#([0-9a-f]{3})$/i.exec(text);
  if (short) {
    const [r, g, b] = [...short[1]].map((d) => parseInt(d + d, 16));
    return { a: 255, r, g, b };
  }
  const hex = /^(?:#|0x)?([0-9a-f]{8}|[0-9a-f]{6})$/i.exec(text);
  if (hex) {
    const digits = hex[1];
    const n = parseInt(digits, 16);
    return digits.length === 8 ? fromArgb(n) : { a: 255, r: (n >> 16) & 255, g: (n >> 8) & 255, b: n & 255 };
  }
  if (/^[+-]?\d+$/.test(text)) return fromArgb(Number(text));
  return null;
}

export function appColorToCss(value: unknown): string | null {
  if (typeof value === 'string' && /^#([0-9a-f]{6}|[0-9a-f]{3})$/i.test(value.trim())) return value;
  const color = parseAppColor(value);
  if (!color) return null;
  return `#${[color.r, color.g, color.b].map((c) => c.toString(16).padStart(2, '0')).join('')}`;
}

type Row = Record<string, unknown>;

export function eventProperties(event: Row | null | undefined): Row[] {
  const raw = parseJson<unknown>(typeof event?.dynamic_properties === 'string' ? event.dynamic_properties : '', []);
  const list = Array.isArray(raw) ? (raw as Row[]) : [];
  return listSort(list.map((p, index) => ({ ...p, sortOrder: p.sortOrder ?? index })));
}

export function propertyValues(record: Row | null | undefined): Record<string, string> {
  const raw = parseJson<unknown>(typeof record?.property_values === 'string' ? record.property_values : '', {});
  return raw && typeof raw === 'object' && !Array.isArray(raw) ? (raw as Record<string, string>) : {};
}

const LABEL_KEYS = ['label', 'name', 'title', 'text', 'displayName', 'optionName', 'value'];

export function optionLabel(option: unknown): string {
  if (typeof option === 'string') return option;
  if (!option || typeof option !== 'object') return '';
  for (const key of LABEL_KEYS) {
    const v = (option as Row)[key];
    if (v !== undefined && v !== null) return String(v);
  }
  return '';
}

export function propertyOptions(property: Row): Row[] {
  const data = parseJson<unknown>(typeof property.optionsData === 'string' ? property.optionsData : '', null);
  const source = Array.isArray(data) && data.length > 0 ? data : Array.isArray(property.options) ? property.options : [];
  return (source as unknown[]).map((option, index) => {
    const row: Row =
      typeof option === 'string' ? { id: `${String(property.id)}_${index}`, name: option } : { ...(option as Row) };
    if (row.color !== undefined && row.color !== null && row.color !== '') {
      const css = appColorToCss(row.color);
      if (css) row.color = css;
      else delete row.color;
    }
    return row;
  });
}

const MATCH_KEYS = ['id', 'value', 'key', 'code', 'optionId', 'optionCode', 'label', 'name', 'title', 'text', 'displayName', 'optionName'];

function looksLikeId(text: string): boolean {
  return (
    /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i.test(text) ||
    (text.length >= 20 && /^[0-9a-f-]+$/i.test(text) && text.includes('-'))
  );
}

export function resolvePropertyOptionLabel(options: Row[], value: unknown): string {
  const text = String(value ?? '').trim();
  if (!text) return '';
  const match = options.find((o) => MATCH_KEYS.some((k) => o[k] !== undefined && o[k] !== null && String(o[k]) === text));
  if (match) return optionLabel(match);
  if (looksLikeId(text)) {
    const other = options.find((o) => ['其他', '其它'].includes(optionLabel(o)));
    return other ? optionLabel(other) : '其他';
  }
  return text;
}
