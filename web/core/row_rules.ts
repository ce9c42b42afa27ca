// The rules a synced row must meet to be stored by the service, the same on both sides: an id
// that is a text with something besides blanks or a safe integer, an object nested at most 64
// levels (the row itself is level 1). And text repair: halves of surrogate pairs (a cut emoji)
// become U+FFFD before a row is staged, as the host's store and the service read them. Pure.

export const MAX_ROW_DEPTH = 64;

const LONE_SURROGATE = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;
const BLANK_ONLY = /^[ \t\r\n]*$/;

/** The text with each unpaired surrogate replaced by U+FFFD. */
export function wellFormedText(text: string): string {
  return text.replace(LONE_SURROGATE, '\uFFFD');
}

/** A copy of a JSON value whose texts (keys included) are well formed; the value itself when they already are. */
export function wellFormedValue<T>(value: T): T {
  if (typeof value === 'string') return wellFormedText(value) as T;
  if (Array.isArray(value)) {
    let changed = false;
    const out = value.map((item) => {
      const fixed = wellFormedValue(item);
      changed ||= fixed !== item;
      return fixed;
    });
    return (changed ? out : value) as T;
  }
  if (value && typeof value === 'object') {
    let changed = false;
    const out: Record<string, unknown> = {};
    for (const [key, item] of Object.entries(value)) {
      const fixedKey = wellFormedText(key);
      const fixed = wellFormedValue(item);
      changed ||= fixedKey !== key || fixed !== item;
      out[fixedKey] = fixed;
    }
    return (changed ? out : value) as T;
  }
  return value;
}

function deeperThan(value: unknown, levels: number): boolean {
  if (!value || typeof value !== 'object') return false;
  if (levels === 0) return true;
  const children = Array.isArray(value) ? value : Object.values(value);
  return children.some((child) => deeperThan(child, levels - 1));
}

export const ROW_NOT_OBJECT = '记录不是对象';
export const ROW_BAD_ID = '记录 id 必须是非空文字或整数';
export const ROW_TOO_DEEP = '记录嵌套过深';

/** Why the service refuses the row; the empty text when it takes it. */
export function rowRefusal(row: unknown): string {
  if (!row || typeof row !== 'object' || Array.isArray(row)) return ROW_NOT_OBJECT;
  const id = (row as Record<string, unknown>).id;
  const idOk = typeof id === 'string' ? !BLANK_ONLY.test(id) : typeof id === 'number' && Number.isSafeInteger(id);
  if (!idOk) return ROW_BAD_ID;
  if (deeperThan(row, MAX_ROW_DEPTH)) return ROW_TOO_DEEP;
  return '';
}
