// The three effort calls as state-store actions (`runEffortAction`): signed-in check, the account
// epoch checked around every await, the outbox flushed before a redeem, and the received account
// stored and merged back inside the sync network lock. Dependencies are passed in.
import type { EffortAccount } from '../core/effort_account';
import { uuid } from '../core/model_ids';
import { AccountChangedError } from '../core/sync_coordinator';
import type { SyncData } from '../core/sync_data';

export type SkinType = 'jar' | 'fruit';

export const SIGN_IN_FIRST = '请先登录后再操作';
export const REDEEM_KEYS_PREFIX = 'ziruvivuvu.effort-redeem-keys:';

export interface EffortApi {
  getEffortAssets(token: string): Promise<EffortAccount>;
  redeemSkin(token: string, type: string, id: string, eventUuid: string): Promise<EffortAccount>;
  equipSkin(token: string, type: string, id: string): Promise<EffortAccount>;
}

export interface EffortActionDeps {
  token: string | null | undefined;
  userId: string | null | undefined;
  /** False once the signed-in account changed since the action began (the account epoch moved). */
  isCurrent: () => boolean;
  api: EffortApi;
  /** Runs a job inside the sync coordinator's network lock. */
  runLocked: <T>(job: () => Promise<T>) => Promise<T>;
  store: {
    acknowledge(userId: string, entryIds: readonly string[], account?: EffortAccount | null): Promise<void>;
    loadSnapshot(userId: string): Promise<SyncData | null>;
  };
  /** The empty upload that flushes the outbox. */
  flushOutbox: () => Promise<void>;
  /** Lays the stored account and effort records over the application state (untracked). */
  mergeIntoState: (partial: Pick<SyncData, 'effort_account' | 'effort_records'>) => void;
  /** Where redeem keys survive a restart (local storage); null keeps them nowhere. */
  storage: Storage | null;
  now?: () => number;
}

export type EffortAction =
  | { kind: 'refresh' }
  | { kind: 'redeem'; type: SkinType; id: string }
  | { kind: 'equip'; type: SkinType; id: string };

function check(isCurrent: () => boolean): void {
  if (!isCurrent()) throw new AccountChangedError();
}

function readKeys(storage: Storage | null, userId: string): Record<string, string> {
  try {
    const value = JSON.parse(storage?.getItem(REDEEM_KEYS_PREFIX + userId) ?? '{}');
    return value && typeof value === 'object' && !Array.isArray(value) ? value : {};
  } catch {
    return {};
  }
}

function writeKeys(storage: Storage | null, userId: string, keys: Record<string, string>): void {
  try {
    if (Object.keys(keys).length === 0) storage?.removeItem(REDEEM_KEYS_PREFIX + userId);
    else storage?.setItem(REDEEM_KEYS_PREFIX + userId, JSON.stringify(keys));
  } catch {
    // Storage full or gone: the key then lives for this attempt only; the service still refuses an owned skin.
  }
}

/** The redeem key of (account, type, id): kept until a redeem with it succeeds. */
export function redeemKey(storage: Storage | null, userId: string, type: SkinType, id: string): string {
  const keys = readKeys(storage, userId);
  const slot = `${type}:${id}`;
  if (typeof keys[slot] === 'string' && keys[slot]) return keys[slot];
  const key = uuid();
  writeKeys(storage, userId, { ...keys, [slot]: key });
  return key;
}

export function forgetRedeemKey(storage: Storage | null, userId: string, type: SkinType, id: string): void {
  const keys = readKeys(storage, userId);
  delete keys[`${type}:${id}`];
  writeKeys(storage, userId, keys);
}

export async function runEffortAction(deps: EffortActionDeps, action: EffortAction): Promise<EffortAccount> {
  const { token, userId, isCurrent } = deps;
  if (!token || !userId) throw new Error(SIGN_IN_FIRST);
  check(isCurrent);
  if (action.kind === 'redeem') {
    // Pending effort records are settled before points are spent.
    await deps.flushOutbox();
    check(isCurrent);
  }
  const now = deps.now ?? Date.now;
  return deps.runLocked(async () => {
    check(isCurrent);
    let account: EffortAccount;
    if (action.kind === 'refresh') account = await deps.api.getEffortAssets(token);
    else if (action.kind === 'equip') account = await deps.api.equipSkin(token, action.type, action.id);
    else {
      const key = redeemKey(deps.storage, userId, action.type, action.id);
      account = await deps.api.redeemSkin(token, action.type, action.id, key);
      forgetRedeemKey(deps.storage, userId, action.type, action.id);
    }
    check(isCurrent);
    const received = { ...account, _received_at: now() };
    await deps.store.acknowledge(userId, [], received);
    check(isCurrent);
    const snapshot = await deps.store.loadSnapshot(userId);
    check(isCurrent);
    deps.mergeIntoState({ effort_account: snapshot?.effort_account, effort_records: snapshot?.effort_records ?? [] });
    return received;
  });
}

export const refreshEffortAssets = (deps: EffortActionDeps) => runEffortAction(deps, { kind: 'refresh' });
export const redeemSkin = (deps: EffortActionDeps, type: SkinType, id: string) =>
  runEffortAction(deps, { kind: 'redeem', type, id });
export const equipSkin = (deps: EffortActionDeps, type: SkinType, id: string) =>
  runEffortAction(deps, { kind: 'equip', type, id });
