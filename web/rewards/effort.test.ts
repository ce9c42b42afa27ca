import { describe, expect, it, vi } from 'vitest';
import type { SyncData } from '../core/sync_data';
import {
  readEffortAccount, requireEffortAccount, canUseSkin, claimableEffort, DEFAULT_EFFORT_ACCOUNT, earnedEffort, effortAssets, effortDate, type EffortAccount,
  settleCompletedEffort, shownSkin, skinHint, skinOwned, skinPrice, skinTiles,
} from './effort';
import { REDEEM_KEYS_PREFIX, runEffortAction, SIGN_IN_FIRST, type EffortActionDeps } from './effort_actions';

// 2026-03-10 10:00 in Shanghai.
const NOW = Date.UTC(2026, 2, 10, 2, 0, 0);
const account = (over: Partial<EffortAccount> = {}): EffortAccount => ({
  ...DEFAULT_EFFORT_ACCOUNT, today_date: '2026-03-10', ...over,
});
const pending = (id: string, delta: number, earned_date = '2026-03-10') => ({
  id, event_type: 'focus_completed', duration_seconds: 1800, strict_mode: false, delta, earned_date, created_at: NOW, _pending: true,
});

describe('effort points', () => {
  it.each([
    [299, false, 0], [300, false, 1], [3600, false, 12], [3600, true, 24], [-50, false, 0], [Number.NaN, true, 0],
    [Number.POSITIVE_INFINITY, false, 0], [1e15, false, 2_147_483_647],
  ])('%s seconds (strict %s) earn %s', (seconds, strict, points) => {
    expect(earnedEffort(seconds, strict)).toBe(points);
  });

  it.each([
    ['daily cap', { today_earned: 95 }, 5],
    ['balance cap', { balance: 2998 }, 2],
    ['nothing left today', { today_earned: 100 }, 0],
    ['room for all', {}, 12],
  ])('a 60-minute session claims within the %s', (_name, over, claimed) => {
    const assets = effortAssets({ effort_account: account(over) }, NOW);
    expect(claimableEffort(3600, false, assets)).toBe(claimed);
  });

  it('effort days are Shanghai days whatever the local zone', () => {
    expect(effortDate(Date.UTC(2026, 2, 9, 15, 59, 59))).toBe('2026-03-09');
    expect(effortDate(Date.UTC(2026, 2, 9, 16, 0, 0))).toBe('2026-03-10');
  });

  it('lays pending points over the stored account, dropping yesterday\'s count', () => {
    const data: SyncData = {
      effort_account: account({ balance: 40, today_earned: 30, today_date: '2026-03-09' }),
      effort_records: [pending('a', 6), pending('b', 4, '2026-03-09'), { ...pending('c', 50), _pending: false }, pending('d', -3)],
    };
    const assets = effortAssets(data, NOW);
    expect(assets).toMatchObject({ balance: 50, today_earned: 6, pending_points: 10, confirmed_balance: 40 });
    // Today's stored points count when the day is today; the caps still hold.
    const capped = effortAssets({ ...data, effort_account: account({ balance: 2995, today_earned: 98 }) }, NOW);
    expect(capped).toMatchObject({ balance: 3000, today_earned: 100 });
    // An invalid account falls back to the defaults; an empty day reads as today.
    expect(effortAssets({ effort_account: { balance: -1 } as never }, NOW).balance).toBe(0);
    expect(effortAssets({ effort_account: account({ today_date: '', today_earned: 7 }) }, NOW).today_earned).toBe(7);
  });

  it('records a completed session once, never a manual one', () => {
    const data: SyncData = { effort_account: account({ today_earned: 95 }), effort_records: [] };
    const session = { id: 's-1', duration: 3600, focus_mode: 'STRICT' };
    const first = settleCompletedEffort(data, session, NOW);
    expect(first.record).toEqual({
      id: 's-1', event_type: 'focus_completed', duration_seconds: 3600, strict_mode: true, delta: 5,
      earned_date: '2026-03-10', created_at: NOW, _pending: true,
    });
    expect(settleCompletedEffort(first.data, session, NOW + 1).record).toBeNull();
    expect(settleCompletedEffort(data, { ...session, is_manual_entry: true }, NOW).record).toBeNull();
  });
});

describe('account validation', () => {
  const valid = { balance: 5, today_earned: 1, daily_limit: 100, balance_limit: 3000, fruit_unlocks: [], jar_unlocks: ['GREEN'] };
  it.each([
    ['not an object', [valid]],
    ['a negative balance', { ...valid, balance: -1 }],
    ['a fractional count', { ...valid, today_earned: 1.5 }],
    ['an unsafe integer', { ...valid, balance_limit: 2 ** 53 }],
    ['a count as text', { ...valid, daily_limit: '100' }],
    ['unlocks that are not texts', { ...valid, fruit_unlocks: [1] }],
    ['missing unlocks', { ...valid, jar_unlocks: undefined }],
    ['a settlement without an id', { ...valid, focus_settlements: [{ delta: 1 }] }],
    ['a settlement with a fractional delta', { ...valid, focus_settlements: [{ id: 'a', delta: 0.5 }] }],
  ])('refuses %s', (_name, value) => {
    expect(readEffortAccount(value)).toBeNull();
    expect(() => requireEffortAccount(value)).toThrow('努力值结算响应不完整，已保留本地记录，请稍后同步');
  });

  it('lays a valid account over the defaults', () => {
    const account = requireEffortAccount({ ...valid, focus_settlements: [{ id: 'a', delta: -2 }], extra: 1 });
    expect(account).toMatchObject({ balance: 5, selected_jar_skin: 'GRAY', selected_fruit_skin: 'default', extra: 1 });
    expect(account.fruit_prices.pearl).toBe(660);
  });
});

describe('skins', () => {
  it('prices come from the account when usable, else from the table', () => {
    const acc = account({ fruit_prices: { pearl: -5, galaxy: 100 }, jar_prices: {} });
    expect(skinPrice(acc, 'fruit', 'pearl')).toBe(660);
    expect(skinPrice(acc, 'fruit', 'galaxy')).toBe(100);
    expect(skinPrice(acc, 'jar', 'STARLIGHT_BLUE')).toBe(2660);
    expect(skinPrice(acc, 'jar', 'NOPE')).toBe(0);
  });

  it('sorts tiles by price, keeping table order among equal prices', () => {
    expect(skinTiles(DEFAULT_EFFORT_ACCOUNT, 'jar').map((s) => s.id)).toEqual([
      'GRAY', 'DEFAULT', 'GREEN', 'FOREST_AMBER_GREEN', 'IRIDESCENT_AURORA_PURPLE', 'CHERRY_PEARL_PINK', 'STARLIGHT_BLUE',
    ]);
    expect(skinTiles(DEFAULT_EFFORT_ACCOUNT, 'fruit').map((s) => s.id)).toEqual([
      'default', 'pearl', 'frost', 'emerald', 'sunset', 'celadon', 'hologram', 'moonstone', 'galaxy', 'lava', 'clockwork',
    ]);
  });

  it.each([
    ['free skins are owned', account(), 'jar', 'GREEN', true],
    ['a bought skin is owned', account({ fruit_unlocks: ['pearl'] }), 'fruit', 'pearl', true],
    ['an unbought one is not', account(), 'fruit', 'pearl', false],
    ['an unknown id never is', account({ fruit_unlocks: ['gold'] }), 'fruit', 'gold', false],
  ] as const)('%s', (_name, acc, type, id, owned) => {
    expect(skinOwned(acc, type, id)).toBe(owned);
    expect(canUseSkin(acc, type, id)).toBe(owned);
  });

  it('shows the equipped skin only when usable', () => {
    expect(shownSkin(account({ selected_jar_skin: 'GREEN', selected_fruit_skin: 'pearl' }), 'jar')).toBe('GREEN');
    expect(shownSkin(account({ selected_fruit_skin: 'pearl' }), 'fruit')).toBe('default');
    expect(shownSkin(account({ selected_jar_skin: 'STARLIGHT_BLUE' }), 'jar')).toBe('GRAY');
  });

  it.each([
    ['owned', { fruit_unlocks: ['pearl'] }, [], '已兑换的皮肤永久可用。'],
    ['short', { balance: 600 }, [], '努力值兑换后永久可用。兑换还差 60 点努力值。'],
    ['pending makes it', { balance: 600 }, [pending('p', 60)], '努力值兑换后永久可用。待结算努力值将先同步，再进行兑换。'],
    ['enough', { balance: 700 }, [], '努力值兑换后永久可用。'],
  ])('hint when %s', (_name, over, records, hint) => {
    const assets = effortAssets({ effort_account: account(over), effort_records: records }, NOW);
    expect(skinHint(assets, 'fruit', 'pearl')).toBe(hint);
  });
});

function memoryStorage(): Storage {
  const map = new Map<string, string>();
  return {
    get length() { return map.size; },
    clear: () => map.clear(),
    getItem: (k) => map.get(k) ?? null,
    key: (i) => [...map.keys()][i] ?? null,
    removeItem: (k) => void map.delete(k),
    setItem: (k, v) => void map.set(k, String(v)),
  };
}

function deps(over: Partial<EffortActionDeps> = {}) {
  const calls: string[] = [];
  const acc = account({ balance: 700, fruit_unlocks: ['pearl'] });
  const base: EffortActionDeps = {
    token: 'tok',
    userId: 'u1',
    isCurrent: () => true,
    api: {
      getEffortAssets: vi.fn(async () => (calls.push('summary'), acc)),
      redeemSkin: vi.fn(async (_t, type, id, key) => (calls.push(`redeem ${type} ${id} ${key}`), acc)),
      equipSkin: vi.fn(async (_t, type, id) => (calls.push(`equip ${type} ${id}`), acc)),
    },
    runLocked: (job) => (calls.push('lock'), job()),
    store: {
      acknowledge: vi.fn(async (_u, ids, a) => void calls.push(`store ${ids.length} ${a?._received_at}`)),
      loadSnapshot: vi.fn(async () => ({ effort_account: acc, effort_records: [] })),
    },
    flushOutbox: vi.fn(async () => void calls.push('flush')),
    mergeIntoState: vi.fn(() => void calls.push('merge')),
    storage: memoryStorage(),
    now: () => 42,
  };
  return { d: { ...base, ...over }, calls };
}

describe('runEffortAction', () => {
  it('flushes before a redeem, then stores and merges the account inside the lock', async () => {
    const { d, calls } = deps();
    const result = await runEffortAction(d, { kind: 'redeem', type: 'fruit', id: 'pearl' });
    expect(result._received_at).toBe(42);
    expect(calls[0]).toBe('flush');
    expect(calls.slice(1, 2)).toEqual(['lock']);
    expect(calls[2]).toMatch(/^redeem fruit pearl [0-9a-f-]{36}$/);
    expect(calls.slice(3)).toEqual(['store 0 42', 'merge']);
    await runEffortAction(d, { kind: 'equip', type: 'jar', id: 'GREEN' });
    expect(calls.slice(5)).toEqual(['lock', 'equip jar GREEN', 'store 0 42', 'merge']);
  });

  it('refuses without a sign-in', async () => {
    for (const over of [{ token: '' }, { userId: null }]) {
      await expect(runEffortAction(deps(over).d, { kind: 'refresh' })).rejects.toThrow(SIGN_IN_FIRST);
    }
  });

  it('reuses the redeem key after a failure and forgets it after success', async () => {
    const keys: string[] = [];
    let fail = true;
    const { d } = deps();
    d.api.redeemSkin = vi.fn(async (_t, _type, _id, key: string) => {
      keys.push(key);
      if (fail) throw new Error('网络连接失败');
      return account();
    });
    await expect(runEffortAction(d, { kind: 'redeem', type: 'fruit', id: 'galaxy' })).rejects.toThrow('网络连接失败');
    // A restart: the key comes back from storage, not from memory.
    expect(JSON.parse(d.storage!.getItem(`${REDEEM_KEYS_PREFIX}u1`)!)).toEqual({ 'fruit:galaxy': keys[0] });
    fail = false;
    await runEffortAction(d, { kind: 'redeem', type: 'fruit', id: 'galaxy' });
    expect(keys[1]).toBe(keys[0]);
    expect(d.storage!.getItem(`${REDEEM_KEYS_PREFIX}u1`)).toBeNull();
    await runEffortAction(d, { kind: 'redeem', type: 'fruit', id: 'galaxy' });
    expect(keys[2]).not.toBe(keys[0]);
  });

  it('stops with the account-changed error when the account switches mid-call', async () => {
    let current = true;
    const { d } = deps({ isCurrent: () => current });
    d.api.getEffortAssets = vi.fn(async () => {
      current = false;
      return account();
    });
    await expect(runEffortAction(d, { kind: 'refresh' })).rejects.toThrow('账号已切换，本次同步已停止');
    expect(d.store.acknowledge).not.toHaveBeenCalled();
    expect(d.mergeIntoState).not.toHaveBeenCalled();
  });
});
