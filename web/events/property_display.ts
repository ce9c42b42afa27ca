// How a stored property value reads on screen: stars, 是/否, option labels, or the value with
// its unit. Values come from any client, so every reader here accepts what they may store.
import { propertyOptions, resolvePropertyOptionLabel } from '../core/model_properties';
import { parseSyncedJson } from './event_model';
import { normalizePropertyType } from './dynamic_property';

type Row = Record<string, unknown>;

export const isChoicePropertyType = (type: string) => type === 'SINGLE_CHOICE' || type === 'MULTIPLE_CHOICE';

/** A rating as whole stars 0..5: a synced "7" or "-1" is clamped, not trusted. */
export function ratingStars(value: unknown): number {
  const n = Math.round(Number(value));
  return Number.isFinite(n) ? Math.max(0, Math.min(5, n)) : 0;
}

export const isSwitchOn = (value: unknown) => value === true || value === 'true' || value === '1' || value === 1;

/**
 * The parts of a stored choice value: a JSON array text (as some clients store it) gives its
 * items, otherwise a multiple choice is split at commas and a single choice is one part. Parts
 * are trimmed and empty ones dropped.
 */
export function choiceValueParts(value: unknown, multiple = true): string[] {
  let parts: unknown[];
  if (Array.isArray(value)) parts = value;
  else {
    const text = String(value ?? '');
    if (text.trimStart().startsWith('[')) {
      const list = parseSyncedJson<unknown>(text, null);
      parts = Array.isArray(list) ? list : [text];
    } else parts = multiple ? text.split(',') : [text];
  }
  return parts
    .filter((p) => typeof p === 'string' || typeof p === 'number')
    .map((p) => String(p).trim())
    .filter((p) => p !== '');
}

/** The display text of one property value. */
export function formatPropertyDisplay(property: Row, value: unknown): string {
  const type = normalizePropertyType(property.type);
  if (type === 'RATING') {
    const n = ratingStars(value);
    return '★'.repeat(n) + '☆'.repeat(5 - n);
  }
  if (type === 'SWITCH') return isSwitchOn(value) ? '是' : '否';
  if (isChoicePropertyType(type)) {
    const options = propertyOptions(property);
    return choiceValueParts(value)
      .map((part) => resolvePropertyOptionLabel(options, part))
      .join('、');
  }
  const text = String(value ?? '');
  const unit = typeof property.unit === 'string' ? property.unit.trim() : '';
  return unit ? `${text} ${unit}` : text;
}
