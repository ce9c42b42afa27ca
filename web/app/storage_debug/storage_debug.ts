// The storage viewer's model: every web storage entry and (inside the host) the store and
// log files the host lists, read as text, parsed as JSON or JSON lines where they are, with
// the sign-in token masked. Read-only.
import { AUTH_STORAGE_KEY } from '../../core/account';
import { type Bridge, pageBridge } from '../../core/bridge';
import type { StorageEntry } from '../../core/ipc_commands';

export const REMOVED_ENTRY_MESSAGE = '这项数据已被移除，请刷新列表';
/** Text views show a value in pages of this many characters. */
export const TEXT_PAGE_CHARS = 262_144;

const WEB_SOURCES = ['localStorage', 'sessionStorage'] as const;
type WebSource = (typeof WEB_SOURCES)[number];
const isWebSource = (source: string): source is WebSource => (WEB_SOURCES as readonly string[]).includes(source);

export interface StorageScope {
  bridge: Bridge;
  local: Storage | null;
  session: Storage | null;
}

function pageStorage(name: 'localStorage' | 'sessionStorage'): Storage | null {
  try {
    return typeof window === 'undefined' ? null : window[name];
  } catch {
    return null; // storage can be refused by privacy settings
  }
}

export const pageScope = (): StorageScope => ({
  bridge: pageBridge(),
  local: pageStorage('localStorage'),
  session: pageStorage('sessionStorage'),
});

const utf8Bytes = (text: string) => new TextEncoder().encode(text).length;

export const storageEntryId = (entry: Pick<StorageEntry, 'source' | 'key'>) => JSON.stringify([entry.source, entry.key]);

export function byteLabel(size: number): string {
  if (size < 1024) return `${size} B`;
  if (size < 1_048_576) return `${(size / 1024).toFixed(1)} KB`;
  return `${(size / 1_048_576).toFixed(1)} MB`;
}

function webEntries(source: WebSource, storage: Storage | null): StorageEntry[] {
  if (!storage) return [];
  const out: StorageEntry[] = [];
  for (let i = 0; i < storage.length; i += 1) {
    const key = storage.key(i);
    if (key !== null) out.push({ source, key, size: utf8Bytes(storage.getItem(key) ?? '') });
  }
  return out;
}

export async function listStorageEntries(scope: StorageScope = pageScope()): Promise<StorageEntry[]> {
  const entries = [...webEntries('localStorage', scope.local), ...webEntries('sessionStorage', scope.session)];
  if (scope.bridge.desktop) entries.push(...(await scope.bridge.invoke('debug_storage_list', {})));
  return entries.sort((a, b) => a.source.localeCompare(b.source) || a.key.localeCompare(b.key));
}

export async function readStorageEntry(entry: StorageEntry, scope: StorageScope = pageScope()): Promise<string> {
  if (isWebSource(entry.source)) {
    const value = (entry.source === 'localStorage' ? scope.local : scope.session)?.getItem(entry.key) ?? null;
    if (value === null) throw new Error(REMOVED_ENTRY_MESSAGE);
    return value;
  }
  return scope.bridge.invoke('debug_storage_read', { source: entry.source, key: entry.key });
}

export interface ParsedValue {
  value: unknown;
  json: boolean;
}

function parseJson(text: string): { ok: true; value: unknown } | { ok: false } {
  try {
    return { ok: true, value: JSON.parse(text) };
  } catch {
    return { ok: false };
  }
}

/** JSON; else JSON lines (more than one line, every line JSON); else the text itself. */
export function parseStoredValue(text: string): ParsedValue {
  const whole = parseJson(text);
  if (whole.ok) return { value: whole.value, json: true };
  const lines = text.trim().split('\n');
  if (lines.length > 1) {
    const parsed: unknown[] = [];
    for (const line of lines) {
      const one = parseJson(line);
      if (!one.ok) return { value: text, json: false };
      parsed.push(one.value);
    }
    return { value: parsed, json: true };
  }
  return { value: text, json: false };
}

export function formattedStoredValue(text: string): string {
  const parsed = parseStoredValue(text);
  return parsed.json ? JSON.stringify(parsed.value, null, 2) : text;
}

/** The sign-in record with its token's characters replaced by asterisks; other values as stored. */
export function maskedStoredValue(entry: Pick<StorageEntry, 'source' | 'key'>, text: string): string {
  if (entry.source !== 'localStorage' || entry.key !== AUTH_STORAGE_KEY) return text;
  const parsed = parseJson(text);
  if (!parsed.ok || !parsed.value || typeof parsed.value !== 'object' || Array.isArray(parsed.value)) return text;
  const record = parsed.value as Record<string, unknown>;
  if (typeof record.token !== 'string') return text;
  return JSON.stringify({ ...record, token: '*'.repeat(record.token.length) });
}

/** A JSON text inside a string, parsed (objects and arrays only), for the tree. */
export function nestedJson(value: unknown): { value: unknown } | null {
  if (typeof value !== 'string') return null;
  const trimmed = value.trim();
  if (!(trimmed.startsWith('{') || trimmed.startsWith('['))) return null;
  const parsed = parseJson(trimmed);
  return parsed.ok && parsed.value !== null && typeof parsed.value === 'object' ? { value: parsed.value } : null;
}
