// Texts of the record, focus-session and plan-record popups.
import { eventProperties, parseAppColor, propertyValues } from '../core/model_properties';
import { timestamp } from '../core/time';
import { clockText } from './focus_sessions';
import { formatPropertyDisplay } from './property_display';
import { normalizePropertyType } from './dynamic_property';

type Row = Record<string, unknown>;

export const THEME_PRIMARY = 'var(--color-primary)';

/** A stored colour as the popups draw it: alpha dropped, near-white and unreadable values give the theme colour. */
export function popupAccent(stored: unknown): string {
  if (typeof stored !== 'string' && typeof stored !== 'number') return THEME_PRIMARY;
  const text = String(stored).trim();
  if (/^#[0-9a-f]{8}$/i.test(text)) return `#${text.slice(3)}`;
  if (/^#[0-9a-f]{6}$/i.test(text)) {
    const c = parseAppColor(text)!;
    return c.r > 242 && c.g > 242 && c.b > 242 ? THEME_PRIMARY : text;
  }
  return THEME_PRIMARY;
}

export function popupDate(ms: number): string {
  const d = new Date(ms);
  return `${d.getFullYear()}年${d.getMonth() + 1}月${d.getDate()}日`;
}

/** The time between start and end as `popupMinutes` gives it; empty when the end is not later. */
export function popupDuration(startMs: number, endMs: number): string {
  if (!(endMs > startMs)) return '';
  return popupMinutes(Math.round((endMs - startMs) / 60_000));
}

/** "m 分钟" below an hour, else "h 小时 m 分钟" (minutes left out when 0). */
export function popupMinutes(m: number): string {
  if (m < 60) return `${m} 分钟`;
  const h = Math.floor(m / 60);
  const rest = m % 60;
  return rest ? `${h} 小时 ${rest} 分钟` : `${h} 小时`;
}

/** The record's time line: the start, and " — " with the end when the record has an end time. */
export function recordTimeTexts(record: Row): { date: string; range: string; duration: string } {
  const start = timestamp(record.start_timestamp);
  const rawEnd = record.end_timestamp;
  const end = rawEnd === null || rawEnd === undefined || rawEnd === '' ? null : timestamp(rawEnd);
  return {
    date: popupDate(start),
    range: end === null ? clockText(start) : `${clockText(start)} — ${clockText(end)}`,
    duration: end === null ? '' : popupDuration(start, end),
  };
}

export function eventTags(event: Row | null | undefined): string[] {
  return String(event?.tags ?? '')
    .split(',')
    .map((t) => t.trim())
    .filter(Boolean);
}

export interface PropertyRow {
  id: string;
  name: string;
  type: string;
  text: string;
  images: string[];
}

/** Image references of a stored value: a JSON array text, or a list split at commas and line breaks. */
export function imageSources(value: unknown): string[] {
  if (Array.isArray(value)) return value.map(String).filter((v) => v.trim() !== '');
  const text = String(value ?? '');
  if (text.trimStart().startsWith('[')) {
    try {
      const list = JSON.parse(text) as unknown;
      return Array.isArray(list) ? list.map(String).filter((v) => v.trim() !== '') : [];
    } catch {
      return [];
    }
  }
  return text.split(/[,\r\n]/).filter((v) => v.trim() !== '');
}

/** Only addresses a page may load as a picture: http(s), blob: and inline images. */
export function displayableImageUrl(reference: string): string | null {
  const text = reference.trim();
  return /^(https?:\/\/|blob:|data:image\/)/i.test(text) ? text : null;
}

/** One row per property of the event with a non-empty value on the record. */
export function recordPropertyRows(record: Row, event: Row | null | undefined): PropertyRow[] {
  const values = propertyValues(record);
  const rows: PropertyRow[] = [];
  for (const property of eventProperties(event)) {
    const id = String(property.id ?? '');
    const raw = values[id];
    if (raw === undefined || raw === null || String(raw).trim() === '') continue;
    const value = String(raw);
    const type = normalizePropertyType(property.type);
    const name = String(property.name ?? '');
    const row: PropertyRow = { id, name, type, text: '', images: [] };
    if (type === 'IMAGE') {
      row.images = imageSources(value);
      if (row.images.length === 0) continue;
    } else row.text = formatPropertyDisplay(property, value);
    rows.push(row);
  }
  return rows;
}

/** A plan record's amount: whole numbers as they are, else one decimal. */
export function planRecordAmount(value: unknown): string {
  const n = Number(value);
  if (!Number.isFinite(n)) return '0';
  return Number.isInteger(n) ? String(n) : n.toFixed(1);
}
