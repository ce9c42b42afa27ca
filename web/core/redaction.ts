// Redaction of log values before they leave the caller: secrets, e-mail addresses, note
// texts and SQL are hidden; record ids are replaced by a stable hashed reference.
// Pure functions; callable from any window.

const SENSITIVE_KEY_PARTS = [
  'token', 'authorization', 'password', 'secret', 'cookie', 'email', 'phone', 'nickname',
  'reflection', 'notes', 'content', 'body', 'name', 'title', 'extra_info', 'dynamic_properties',
  // Menstrual-cycle days: the journal, the mood and the symptom groups.
  'journal', 'mood', 'symptom', 'stomach',
];
/** Secrets under keys of their own: sign-in and invitation codes, signatures, keys and credentials. */
const SECRET_KEY_PARTS = [
  'verification_code', 'verificationcode', 'verify_code', 'verifycode', 'invite_code', 'invitecode', 'otp_', 'signature',
  'passwd', 'pwd', 'api_key', 'apikey', 'credential', 'private_key', 'privatekey',
];
/** Short names (symptom groups, codes) that would hide unrelated keys as substrings. */
const SENSITIVE_EXACT_KEYS = ['head', 'other', 'code', 'otp', 'auth', 'sig'];

export const HIDDEN = '[已隐藏]';
const MAX_DEPTH = 4;
const MAX_TEXT = 4000;
const MAX_MESSAGE = 8000;

/** An object key whose value never reaches the log. */
export function sensitiveKey(key: string): boolean {
  const lower = key.toLowerCase();
  return (
    SENSITIVE_KEY_PARTS.some((part) => lower.includes(part)) ||
    SECRET_KEY_PARTS.some((part) => lower.includes(part)) ||
    SENSITIVE_EXACT_KEYS.includes(lower)
  );
}

/** A key that holds record or account ids: its values are logged as hashed references. */
export function idKey(key: string): boolean {
  return /^(id|ids|uid|userid)$/i.test(key) || /_ids?$/i.test(key) || /[a-z]Ids?$/.test(key);
}

/** 32-bit FNV-1a of the value's text over UTF-16 code units, as 8 lower-case hex digits. */
export function diagnosticId(value: unknown): string {
  const text = String(value ?? '');
  let hash = 2166136261;
  for (let i = 0; i < text.length; i += 1) {
    hash ^= text.charCodeAt(i);
    hash = Math.imul(hash, 16777619) >>> 0;
  }
  return hash.toString(16).padStart(8, '0');
}

function idReference(value: unknown): unknown {
  if (value === null || value === undefined || value === '') return value;
  if (typeof value === 'string' || typeof value === 'number') return `ref:${diagnosticId(value)}`;
  return value;
}

const TEXT_RULES: [RegExp, string | ((...m: string[]) => string)][] = [
  [/Bearer\s+[^\s"',}]+/gi, `Bearer ${HIDDEN}`],
  [
    /(["']?)(access_token|accesstoken|refresh_token|refreshtoken|token|password|secret|authorization|cookie|notes|reflection|content|body|journal)\1(\s*[:=]\s*)("(?:[^"\\]|\\.)*"|'(?:[^'\\]|\\.)*'|[^\s,}&]+)/gi,
    (_m, quote, key, sep) => `${quote}${key}${quote}${sep}${HIDDEN}`,
  ],
  // The same secrets as the keys above, as a whole key only (a "statusCode=500" stays).
  [
    /(?<![A-Za-z0-9_])(["']?)(code|verification_?code|verify_?code|otp|invite_?code|signature|sig|pwd|passwd|api_?key|credentials?|auth)\1(\s*[:=]\s*)("(?:[^"\\]|\\.)*"|'(?:[^'\\]|\\.)*'|[^\s,}&]+)/gi,
    (_m, quote, key, sep) => `${quote}${key}${quote}${sep}${HIDDEN}`,
  ],
  // A signed object address: its query is the key to the object.
  [/(https?:\/\/[^\s"'?]+)\?[^\s"']*(?:signature|x-amz-|sig=|expires=|token=)[^\s"']*/gi, `$1?${HIDDEN}`],
  [/(INSERT\s+INTO|UPDATE\s+\S+\s+SET)[\s\S]*$/i, '[已隐藏 SQL 数据]'],
  [/eyJ[A-Za-z0-9_-]*\.[A-Za-z0-9_-]+\.[A-Za-z0-9_-]+/g, HIDDEN],
  // Only the address itself: the text around it (a stack line, a message) stays readable.
  [/[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)*\.[A-Za-z]{2,}/g, '[已隐藏邮箱]'],
  // Record ids are UUIDs: keep them comparable across entries without revealing them.
  [/\b[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\b/gi, (m) => `ref:${diagnosticId(m)}`],
];

export function redactText(text: string): string {
  let out = text;
  for (const [pattern, replacement] of TEXT_RULES) {
    out = out.replace(pattern, replacement as string);
  }
  return out.slice(0, MAX_TEXT);
}

// Under an id key only the ids themselves become references; anything else
// held there (objects, texts inside arrays of objects) is cleaned like any value.
function cleanIds(value: unknown, depth: number, seen: Set<object>): unknown {
  if (typeof value === 'string' || typeof value === 'number') return idReference(value);
  if (!Array.isArray(value)) return clean(value, depth, seen);
  if (seen.has(value)) return '[循环引用]';
  if (depth >= MAX_DEPTH) return '[省略]';
  seen.add(value);
  return value.slice(0, 20).map((item) => cleanIds(item, depth + 1, seen));
}

function clean(value: unknown, depth: number, seen: Set<object>): unknown {
  if (value instanceof Error) {
    return { message: clean(value.message, depth + 1, seen), stack: clean(value.stack, depth + 1, seen) };
  }
  if (typeof value === 'string') {
    const trimmed = value.trim();
    if (depth < MAX_DEPTH && (trimmed.startsWith('[') || trimmed.startsWith('{'))) {
      try {
        return clean(JSON.parse(trimmed), depth + 1, seen);
      } catch {
        // Not JSON: treated as plain text below.
      }
    }
    return redactText(value);
  }
  if (value === null || typeof value !== 'object') return value;
  if (seen.has(value)) return '[循环引用]';
  if (depth >= MAX_DEPTH) return '[省略]';
  seen.add(value);
  if (Array.isArray(value)) return value.slice(0, 20).map((item) => clean(item, depth + 1, seen));
  const out: Record<string, unknown> = {};
  for (const [key, item] of Object.entries(value).slice(0, 40)) {
    if (sensitiveKey(key)) out[key] = HIDDEN;
    else if (idKey(key)) out[key] = cleanIds(item, depth + 1, seen);
    else out[key] = clean(item, depth + 1, seen);
  }
  return out;
}

/** The redacted text of a log entry's values. */
export function safeLogMessage(values: unknown[]): string {
  try {
    const seen = new Set<object>();
    const parts = values.map((value) => {
      const cleaned = clean(value, 0, seen);
      return typeof cleaned === 'string' ? cleaned : String(JSON.stringify(cleaned));
    });
    return parts.join(' ').slice(0, MAX_MESSAGE);
  } catch {
    return '[无法序列化日志]';
  }
}
