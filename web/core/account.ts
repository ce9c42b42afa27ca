// The stored sign-in (`AuthRecord`) and the account's storage id that scopes per-user data.
// Pure apart from the storage passed in.

export const AUTH_STORAGE_KEY = 'ziruvivuvu.desktop.auth';

export interface AuthRecord {
  token: string;
  user: Record<string, unknown>;
}

/** First usable of id, user_id, userId, userid; else "uid:" + uid; else "email:" + e-mail. */
export function userStorageId(user: Record<string, unknown> | null | undefined): string {
  if (!user) return '';
  for (const key of ['id', 'user_id', 'userId', 'userid']) {
    const v = user[key];
    if (v !== undefined && v !== null && String(v).trim() !== '') return String(v).trim();
  }
  const uid = user.uid;
  if (uid !== undefined && uid !== null && String(uid).trim() !== '') return `uid:${String(uid).trim()}`;
  if (typeof user.email === 'string' && user.email.trim() !== '') return `email:${user.email.trim().toLowerCase()}`;
  return '';
}

export function readAuthRecord(storage: Storage | null): AuthRecord | null {
  try {
    const parsed = JSON.parse(storage?.getItem(AUTH_STORAGE_KEY) ?? 'null') as Partial<AuthRecord> | null;
    if (!parsed || typeof parsed.token !== 'string' || !parsed.user || typeof parsed.user !== 'object') return null;
    return { token: parsed.token, user: parsed.user };
  } catch {
    return null;
  }
}

export function writeAuthRecord(storage: Storage | null, record: AuthRecord | null): void {
  if (record) storage?.setItem(AUTH_STORAGE_KEY, JSON.stringify(record));
  else storage?.removeItem(AUTH_STORAGE_KEY);
}
