// Effort points: the point rule, the effort record of a completed focus session, the local view of
// pending points (`effortAssets`) and the skin tables with their price and ownership rules. Pure
// functions over the data set; the account's validation and settlement live in the data core.
import type { SkinType } from './effort_actions';
import {
  DEFAULT_EFFORT_ACCOUNT, EFFORT_ACCOUNT_INCOMPLETE, type EffortAccount, FRUIT_PRICES, type FocusSettlement, JAR_PRICES, readEffortAccount,
  requireEffortAccount,
} from '../core/effort_account';
import { applyEffortAccount, rowsOf, type SyncData, type SyncRow } from '../core/sync_data';

export {
  applyEffortAccount, DEFAULT_EFFORT_ACCOUNT, EFFORT_ACCOUNT_INCOMPLETE, FRUIT_PRICES, JAR_PRICES, readEffortAccount,
  requireEffortAccount,
};
export type { EffortAccount, FocusSettlement };

export const EFFORT_TIME_ZONE = 'Asia/Shanghai';
const MAX_EFFORT = 2_147_483_647;

export interface EffortRecord extends Record<string, unknown> {
  id: string;
  event_type: 'focus_completed';
  duration_seconds: number;
  strict_mode: boolean;
  delta: number;
  earned_date: string;
  created_at: number;
  _pending?: boolean;
  _received_at?: number;
}

export interface EffortAssets extends EffortAccount {
  pending_points: number;
  confirmed_balance: number;
}

export type { SkinType };

export interface SkinInfo {
  id: string;
  name: string;
  price: number;
  image?: string;
}

export const FRUIT_SKINS: readonly SkinInfo[] = [
  { id: 'default', name: '基础原色', price: 0 },
  { id: 'pearl', name: '幻彩珍珠', price: 660 },
  { id: 'galaxy', name: '璀璨星河', price: 2660 },
  { id: 'lava', name: '熔岩宝石', price: 2660 },
  { id: 'frost', name: '冰晶雪境', price: 660 },
  { id: 'emerald', name: '翡翠森林', price: 660 },
  { id: 'sunset', name: '落日云霞', price: 1660 },
  { id: 'clockwork', name: '蒸汽zu', price: 2660 },
  { id: 'celadon', name: '青瓷流金', price: 1660 },
  { id: 'hologram', name: '全息幻光', price: 1660 },
  { id: 'moonstone', name: '月影晶石', price: 1660 },
];

// Our own drawings stand in for the jar pictures; they keep the table's names.
export const JAR_SKINS: readonly SkinInfo[] = [
  { id: 'GRAY', name: '莫兰迪灰', price: 0, image: '/jars/gray.svg' },
  { id: 'DEFAULT', name: '暖橘晚霞', price: 0, image: '/jars/default.svg' },
  { id: 'GREEN', name: '清新薄荷绿', price: 0, image: '/jars/green.svg' },
  { id: 'CHERRY_PEARL_PINK', name: '樱花珍珠粉', price: 2660, image: '/jars/cherry_pearl_pink.svg' },
  { id: 'IRIDESCENT_AURORA_PURPLE', name: '极光幻彩紫', price: 1660, image: '/jars/iridescent_aurora_purple.svg' },
  { id: 'FOREST_AMBER_GREEN', name: '森林琥珀绿', price: 660, image: '/jars/forest_amber_green.svg' },
  { id: 'STARLIGHT_BLUE', name: '星夜蓝', price: 2660, image: '/jars/starry_night_blue.svg' },
];

export const DEFAULT_SKIN: Record<SkinType, string> = { jar: 'GRAY', fruit: 'default' };

const effortDayFormat = new Intl.DateTimeFormat('en-CA', {
  timeZone: EFFORT_TIME_ZONE, year: 'numeric', month: '2-digit', day: '2-digit',
});

/** The calendar day of `t` in Asia/Shanghai, "YYYY-MM-DD". */
export function effortDate(t: number | Date = Date.now()): string {
  const parts = effortDayFormat.formatToParts(t instanceof Date ? t : new Date(t));
  const get = (type: string) => parts.find((p) => p.type === type)?.value ?? '';
  return `${get('year')}-${get('month')}-${get('day')}`;
}

export function earnedEffort(seconds: number, strict = false): number {
  if (!Number.isFinite(seconds)) return 0;
  const points = Math.floor(Math.max(0, seconds) / 300) * (strict ? 2 : 1);
  return Math.min(MAX_EFFORT, points);
}

export function claimableEffort(seconds: number, strict: boolean, assets: EffortAssets): number {
  return Math.min(
    earnedEffort(seconds, strict),
    Math.max(0, assets.daily_limit - assets.today_earned),
    Math.max(0, assets.balance_limit - assets.balance),
  );
}

const positiveDelta = (row: SyncRow) => {
  const d = Number(row.delta);
  return Number.isFinite(d) ? Math.max(0, d) : 0;
};

/** The stored account with pending points laid over (what every screen shows). */
export function effortAssets(data: SyncData | null | undefined, now: number = Date.now()): EffortAssets {
  const account = readEffortAccount(data?.effort_account) ?? DEFAULT_EFFORT_ACCOUNT;
  const pending = rowsOf(data, 'effort_records').filter((r) => r._pending === true);
  const today = effortDate(now);
  const pendingPoints = pending.reduce((n, r) => n + positiveDelta(r), 0);
  const pendingToday = pending.filter((r) => r.earned_date === today).reduce((n, r) => n + positiveDelta(r), 0);
  const accountDay = account.today_date || today;
  const storedToday = accountDay === today ? account.today_earned : 0;
  return {
    ...account,
    balance: Math.min(account.balance_limit, Math.max(0, account.balance + pendingPoints)),
    today_earned: Math.min(account.daily_limit, storedToday + pendingToday),
    pending_points: pendingPoints,
    confirmed_balance: account.balance,
  };
}

/** The session fields the effort rule reads. */
export interface CompletedSession {
  id: string | number;
  duration?: unknown;
  focus_mode?: unknown;
  is_manual_entry?: unknown;
}

/** The data set with the session's pending effort record added, and the record (null when none). */
export function settleCompletedEffort(
  data: SyncData,
  session: CompletedSession,
  now: number = Date.now(),
): { data: SyncData; record: EffortRecord | null } {
  const id = String(session.id);
  const records = rowsOf(data, 'effort_records');
  if (session.is_manual_entry === true || records.some((r) => String(r.id) === id)) return { data, record: null };
  const duration = Number(session.duration);
  const seconds = Number.isFinite(duration) ? Math.round(duration) : 0;
  const strict = String(session.focus_mode ?? '').toLowerCase() === 'strict';
  const record: EffortRecord = {
    id,
    event_type: 'focus_completed',
    duration_seconds: seconds,
    strict_mode: strict,
    delta: claimableEffort(seconds, strict, effortAssets(data, now)),
    earned_date: effortDate(now),
    created_at: now,
    _pending: true,
  };
  return { data: { ...data, effort_records: [record, ...records] }, record };
}

const skinTable = (type: SkinType) => (type === 'jar' ? JAR_SKINS : FRUIT_SKINS);
export const skinInfo = (type: SkinType, id: string) => skinTable(type).find((s) => s.id === id) ?? null;

export function skinPrice(account: EffortAccount | null | undefined, type: SkinType, id: string): number {
  const prices = type === 'jar' ? account?.jar_prices : account?.fruit_prices;
  const own = prices && typeof prices === 'object' ? (prices as Record<string, unknown>)[id] : undefined;
  if (Number.isSafeInteger(own) && (own as number) >= 0) return own as number;
  return skinInfo(type, id)?.price ?? 0;
}

export function skinOwned(account: EffortAccount | null | undefined, type: SkinType, id: string): boolean {
  const info = skinInfo(type, id);
  if (!info) return false;
  if (info.price === 0) return true;
  const unlocks = type === 'jar' ? account?.jar_unlocks : account?.fruit_unlocks;
  return Array.isArray(unlocks) && unlocks.includes(id);
}

export function canUseSkin(account: EffortAccount | null | undefined, type: SkinType, id: string): boolean {
  return skinOwned(account, type, id);
}

/** The equipped skin when usable, else the type's default. */
export function shownSkin(account: EffortAccount | null | undefined, type: SkinType): string {
  const selected = type === 'jar' ? account?.selected_jar_skin : account?.selected_fruit_skin;
  return typeof selected === 'string' && canUseSkin(account, type, selected) ? selected : DEFAULT_SKIN[type];
}

/** The type's skins by price, table order among equal prices (the sort is stable). */
export function skinTiles(account: EffortAccount | null | undefined, type: SkinType): SkinInfo[] {
  return skinTable(type)
    .map((s) => ({ ...s, price: skinPrice(account, type, s.id) }))
    .sort((a, b) => a.price - b.price);
}

/** The hint under the skin grid for the chosen skin. */
export function skinHint(assets: EffortAssets, type: SkinType, id: string): string {
  if (skinOwned(assets, type, id)) return '已兑换的皮肤永久可用。';
  const missing = skinPrice(assets, type, id) - assets.balance;
  if (missing > 0) return `努力值兑换后永久可用。兑换还差 ${missing} 点努力值。`;
  if (assets.pending_points > 0) return '努力值兑换后永久可用。待结算努力值将先同步，再进行兑换。';
  return '努力值兑换后永久可用。';
}
