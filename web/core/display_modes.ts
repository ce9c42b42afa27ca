// Per-account display modes: "work" and "life" hide the task lists (and what hangs on them)
// that the user did not switch on for that use. Stored in local storage for all windows;
// parsing is lenient so a damaged entry never hides data in the standard mode.
import { pageBridge } from './bridge';
import { type CollectionKey, rowsOf, type SyncData, type SyncRow } from './sync_data';

export const DISPLAY_MODES_KEY = 'ziruvivuvu_display_modes';
export const DISPLAY_MODE_CHANGE_EVENT = 'kavro-display-mode-change';
export const SIGNED_OUT_ACCOUNT = 'signed-out';

export type DisplayMode = 'standard' | 'work' | 'life';

export interface ModeFlags {
  work: boolean;
  life: boolean;
}

export interface DisplayPreferences {
  mode: DisplayMode;
  configured: ModeFlags;
  lists: Record<string, ModeFlags>;
  features: { jar: ModeFlags; unassigned: ModeFlags };
}

export const DISPLAY_MODE_LABELS: Record<DisplayMode, string> = {
  standard: '标准模式',
  work: '工作模式',
  life: '生活模式',
};

const isObject = (v: unknown): v is Record<string, unknown> => Boolean(v) && typeof v === 'object' && !Array.isArray(v);

function readFlags(value: unknown): ModeFlags {
  const v = isObject(value) ? value : {};
  return { work: v.work === true, life: v.life === true };
}

export function defaultDisplayPreferences(): DisplayPreferences {
  return { mode: 'standard', configured: readFlags(null), lists: {}, features: { jar: readFlags(null), unassigned: readFlags(null) } };
}

export function parseDisplayPreferences(value: unknown): DisplayPreferences {
  if (!isObject(value)) return defaultDisplayPreferences();
  const mode = value.mode === 'work' || value.mode === 'life' ? value.mode : 'standard';
  const lists: Record<string, ModeFlags> = {};
  if (isObject(value.lists)) for (const [id, flags] of Object.entries(value.lists)) lists[id] = readFlags(flags);
  const features = isObject(value.features) ? value.features : {};
  return {
    mode,
    configured: readFlags(value.configured),
    lists,
    features: { jar: readFlags(features.jar), unassigned: readFlags(features.unassigned) },
  };
}

const accountKey = (account: string | null | undefined) => account || SIGNED_OUT_ACCOUNT;
const defaultStorage = (): Storage | null => pageBridge().storage;

/** The stored text of all accounts' records ("" when absent or unreadable). */
export function readDisplayModesText(storage: Storage | null = defaultStorage()): string {
  try {
    return storage?.getItem(DISPLAY_MODES_KEY) ?? '';
  } catch {
    return '';
  }
}

function parseAll(text: string): Record<string, unknown> {
  try {
    const parsed: unknown = JSON.parse(text || 'null');
    return isObject(parsed) ? parsed : {};
  } catch {
    return {};
  }
}

const readAll = (storage: Storage | null) => parseAll(readDisplayModesText(storage));

/** The account's preferences in a stored text of all accounts' records. */
export function displayPreferencesIn(text: string, account: string | null | undefined): DisplayPreferences {
  return parseDisplayPreferences(parseAll(text)[accountKey(account)]);
}

export function loadDisplayPreferences(account: string | null | undefined, storage: Storage | null = defaultStorage()): DisplayPreferences {
  return displayPreferencesIn(readDisplayModesText(storage), account);
}

export function saveDisplayPreferences(
  account: string | null | undefined,
  record: DisplayPreferences,
  storage: Storage | null = defaultStorage(),
  dispatch: (name: string, detail: unknown) => void = (name, detail) => pageBridge().dispatchPageEvent(name, detail),
): void {
  try {
    storage?.setItem(DISPLAY_MODES_KEY, JSON.stringify({ ...readAll(storage), [accountKey(account)]: record }));
  } catch {
    // Kept in memory by the caller; the next start reads the previous record.
  }
  dispatch(DISPLAY_MODE_CHANGE_EVENT, accountKey(account));
}

export function visibleInMode(flags: Partial<ModeFlags> | null | undefined, mode: DisplayMode): boolean {
  if (mode === 'standard') return true;
  return flags?.[mode] === true;
}

const idSet = (rows: readonly SyncRow[]) => new Set(rows.map((r) => String(r.id)));
const has = (set: Set<string>, value: unknown) => value !== null && value !== undefined && set.has(String(value));

const ON_LIST: readonly CollectionKey[] = [
  'todos', 'plan_groups', 'task_items', 'todo_groups', 'goals', 'countdowns', 'water_goals', 'weight_goals', 'sleep_goals',
];

const CHILDREN: readonly [CollectionKey, string, CollectionKey][] = [
  ['todo_execution_records', 'todo_id', 'todos'],
  ['event_records', 'event_id', 'focus_items'],
  ['plan_completion_records', 'plan_id', 'plans'],
  ['water_records', 'water_goal_id', 'water_goals'],
  ['weight_records', 'weight_goal_id', 'weight_goals'],
  ['sleep_records', 'sleep_goal_id', 'sleep_goals'],
  ['focus_point_records', 'session_id', 'focus_sessions'],
];

/** The data set as the mode shows it; "standard" returns the very same object. */
export function filterDisplayData(data: SyncData, preferences: DisplayPreferences): SyncData {
  const mode = preferences.mode;
  if (mode === 'standard') return data;
  const out: SyncData = { ...data };
  const lists = rowsOf(data, 'task_lists').filter((l) => visibleInMode(preferences.lists[String(l.id)], mode));
  out.task_lists = lists;
  const listIds = idSet(lists);
  const unassigned = visibleInMode(preferences.features.unassigned, mode);
  const onList = (row: SyncRow) => has(listIds, row.task_list_id);
  const noList = (row: SyncRow) => row.task_list_id === null || row.task_list_id === undefined || row.task_list_id === '';
  out.focus_items = rowsOf(data, 'focus_items').filter((e) => onList(e) || (unassigned && noList(e)));
  for (const key of ON_LIST) out[key] = rowsOf(data, key).filter(onList);
  // Id sets are built only when a dependent collection has rows: they cost a pass over
  // collections of tens of thousands of rows.
  const sets = new Map<CollectionKey, Set<string>>();
  const ids = (key: CollectionKey) => {
    let set = sets.get(key);
    if (!set) {
      set = idSet(out[key] as SyncRow[]);
      sets.set(key, set);
    }
    return set;
  };
  const plans = rowsOf(data, 'plans');
  out.plans = plans.length === 0 ? [] : plans.filter((plan) => {
    if (!has(ids('plan_groups'), plan.plan_group_id)) return false;
    const linked = plan.linked_entity_id;
    if (linked === null || linked === undefined || linked === '') return true;
    return String(plan.linked_entity_type ?? '').toLowerCase() === 'todo' ? has(ids('todos'), linked) : has(ids('focus_items'), linked);
  });
  out.focus_sessions = rowsOf(data, 'focus_sessions').filter((session) => {
    const type = String(session.entity_type ?? '').toLowerCase();
    const target = session.entity_id ?? session.focus_item_id;
    if (type === 'todo') return has(ids('todos'), target);
    if (type === 'plan') return has(ids('plans'), target);
    if (type === 'event_item' || type === 'event') return has(ids('focus_items'), target);
    if (type !== '') return false;
    return has(ids('focus_items'), target) || has(ids('todos'), target) || has(ids('plans'), target);
  });
  for (const [child, field, parent] of CHILDREN) {
    const rows = rowsOf(data, child);
    out[child] = rows.length === 0 ? [] : rows.filter((row) => has(ids(parent), row[field]));
  }
  out.tags = [];
  out.effort_records = [];
  out.reward_items = [];
  out.reward_redemptions = [];
  out.effort_account = null as unknown as SyncData['effort_account'];
  return out;
}
