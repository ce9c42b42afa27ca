// The service's effort-points account as the sync core needs it: its shape, defaults and the
// validation of a received account. Pure functions; the data set applies it (`applyEffortAccount`).
export interface FocusSettlement {
  id: string;
  delta: number;
}

export interface EffortAccount extends Record<string, unknown> {
  balance: number;
  lifetime_earned: number;
  today_earned: number;
  daily_limit: number;
  balance_limit: number;
  today_date: string;
  fruit_unlocks: string[];
  jar_unlocks: string[];
  fruit_prices: Record<string, number>;
  jar_prices: Record<string, number>;
  selected_fruit_skin: string;
  selected_jar_skin: string;
  focus_settlements?: FocusSettlement[];
  _received_at?: number;
}

export const FRUIT_PRICES: Record<string, number> = {
  default: 0, pearl: 660, galaxy: 2660, lava: 2660, frost: 660, emerald: 660,
  sunset: 1660, clockwork: 2660, celadon: 1660, hologram: 1660, moonstone: 1660,
};

export const JAR_PRICES: Record<string, number> = {
  GRAY: 0, DEFAULT: 0, GREEN: 0, CHERRY_PEARL_PINK: 2660, IRIDESCENT_AURORA_PURPLE: 1660,
  FOREST_AMBER_GREEN: 660, STARLIGHT_BLUE: 2660,
};

export const DEFAULT_EFFORT_ACCOUNT: EffortAccount = {
  balance: 0,
  lifetime_earned: 0,
  today_earned: 0,
  daily_limit: 100,
  balance_limit: 3000,
  today_date: '',
  fruit_unlocks: [],
  jar_unlocks: [],
  fruit_prices: { ...FRUIT_PRICES },
  jar_prices: { ...JAR_PRICES },
  selected_fruit_skin: 'default',
  selected_jar_skin: 'GRAY',
};

export const EFFORT_ACCOUNT_INCOMPLETE = '努力值结算响应不完整，已保留本地记录，请稍后同步';

const countOk = (v: unknown) => Number.isSafeInteger(v) && (v as number) >= 0;
const textList = (v: unknown) => Array.isArray(v) && v.every((x) => typeof x === 'string');

/** A valid account laid over the defaults, else null. */
export function readEffortAccount(value: unknown): EffortAccount | null {
  if (!value || typeof value !== 'object' || Array.isArray(value)) return null;
  const v = value as Record<string, unknown>;
  if (!['balance', 'today_earned', 'daily_limit', 'balance_limit'].every((k) => countOk(v[k]))) return null;
  if (!textList(v.fruit_unlocks) || !textList(v.jar_unlocks)) return null;
  const settlements = v.focus_settlements;
  if (
    settlements !== undefined &&
    !(Array.isArray(settlements) &&
      settlements.every((s) => s && typeof s === 'object' && typeof s.id === 'string' && Number.isSafeInteger(s.delta)))
  ) {
    return null;
  }
  return { ...DEFAULT_EFFORT_ACCOUNT, ...v } as EffortAccount;
}

export function requireEffortAccount(value: unknown): EffortAccount {
  const account = readEffortAccount(value);
  if (!account) throw new Error(EFFORT_ACCOUNT_INCOMPLETE);
  return account;
}
