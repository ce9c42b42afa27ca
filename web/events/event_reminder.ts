// Push reminders of an event: the schedule the service keeps per account and event (never part
// of the synced data), its edits, its one-line summary, and the two service calls. The schedule
// is read and written each time its dialog opens or saves; nothing of it is logged, because the
// form carries the event's name.
import type { KavroApi } from '../core/api_client';

export type ReminderCycle = 'WEEKLY' | 'MONTHLY';
export type ReminderMode = 'FIXED' | 'INTERVAL';
export type ReminderUnit = 'DAY' | 'WEEK' | 'MONTH' | 'YEAR';

export interface ReminderTime {
  hour: number;
  minute: number;
  enabled: boolean;
}

export interface EventReminderConfig {
  cycleType: ReminderCycle;
  weekDays: number[];
  monthDays: number[];
  hour: number;
  minute: number;
  times: ReminderTime[];
  vibrationEnabled: boolean;
  ringtone: string;
  mode: ReminderMode;
  intervalValue: number;
  intervalUnit: ReminderUnit;
}

const DEFAULT_CONFIG: EventReminderConfig = {
  cycleType: 'WEEKLY',
  weekDays: [1, 2, 3, 4, 5, 6, 7],
  monthDays: [],
  hour: 9,
  minute: 0,
  times: [{ hour: 9, minute: 0, enabled: true }],
  vibrationEnabled: false,
  ringtone: '无',
  mode: 'FIXED',
  intervalValue: 1,
  intervalUnit: 'MONTH',
};

const DISABLED_CONFIG: EventReminderConfig = {
  ...DEFAULT_CONFIG,
  weekDays: [],
  hour: 0,
  minute: 0,
  times: [],
};

/** The schedule of a new reminder, and the switched-off form that "关闭提醒" sends. */
export const EventReminderConfig = {
  get DEFAULT(): EventReminderConfig {
    return cloneConfig(DEFAULT_CONFIG);
  },
  get DISABLED(): EventReminderConfig {
    return cloneConfig(DISABLED_CONFIG);
  },
};

export const UNITS: ReadonlyArray<{ value: ReminderUnit; label: string }> = [
  { value: 'DAY', label: '天' },
  { value: 'WEEK', label: '周' },
  { value: 'MONTH', label: '个月' },
  { value: 'YEAR', label: '年' },
];

/** Weekday names, Monday (1) first. */
export const WEEK: readonly string[] = ['一', '二', '三', '四', '五', '六', '日'];

export const MAX_REMINDER_TIMES = 5;
export const ADDED_TIME: ReminderTime = { hour: 21, minute: 0, enabled: true };
export const REMINDER_HINT = ' · 提醒由服务器推送到已登录的手机';

function cloneConfig(config: EventReminderConfig): EventReminderConfig {
  return { ...config, weekDays: [...config.weekDays], monthDays: [...config.monthDays], times: config.times.map((t) => ({ ...t })) };
}

const isInt = (v: unknown, min: number, max: number): v is number => typeof v === 'number' && Number.isInteger(v) && v >= min && v <= max;
const intList = (v: unknown, min: number, max: number): number[] | null =>
  Array.isArray(v) ? [...new Set(v.filter((n): n is number => isInt(n, min, max)))] : null;

function readTimes(value: unknown): ReminderTime[] | null {
  if (!Array.isArray(value)) return null;
  return value
    .filter((t): t is Record<string, unknown> => Boolean(t) && typeof t === 'object')
    .filter((t) => isInt(t.hour, 0, 23) && isInt(t.minute, 0, 59))
    .map((t) => ({ hour: t.hour as number, minute: t.minute as number, enabled: t.enabled !== false }));
}

/**
 * A stored schedule as the dialog edits it: the defaults overlaid with every stored field of the
 * right type (anything else keeps its default); without stored times, one time from the stored
 * hour and minute (9:00 when there are none).
 */
export function normalizeReminderConfig(stored: unknown): EventReminderConfig {
  const config = EventReminderConfig.DEFAULT;
  const s = stored && typeof stored === 'object' && !Array.isArray(stored) ? (stored as Record<string, unknown>) : {};
  if (s.cycleType === 'WEEKLY' || s.cycleType === 'MONTHLY') config.cycleType = s.cycleType;
  config.weekDays = intList(s.weekDays, 1, 7) ?? config.weekDays;
  config.monthDays = intList(s.monthDays, 1, 31) ?? config.monthDays;
  if (isInt(s.hour, 0, 23)) config.hour = s.hour;
  if (isInt(s.minute, 0, 59)) config.minute = s.minute;
  if (typeof s.vibrationEnabled === 'boolean') config.vibrationEnabled = s.vibrationEnabled;
  if (typeof s.ringtone === 'string') config.ringtone = s.ringtone;
  if (s.mode === 'FIXED' || s.mode === 'INTERVAL') config.mode = s.mode;
  if (isInt(s.intervalValue, 1, 1000)) config.intervalValue = s.intervalValue;
  if (UNITS.some((u) => u.value === s.intervalUnit)) config.intervalUnit = s.intervalUnit as ReminderUnit;
  const times = readTimes(s.times);
  config.times = times && times.length > 0 ? times : [{ hour: isInt(s.hour, 0, 23) && s.hour ? s.hour : 9, minute: isInt(s.minute, 0, 59) ? s.minute : 0, enabled: true }];
  return config;
}

// ---- edits ----

/** Every change of the times also moves `hour` and `minute` to the first time (0:00 when none is left). */
function withTimes(config: EventReminderConfig, times: ReminderTime[]): EventReminderConfig {
  return { ...config, times, hour: times[0]?.hour ?? 0, minute: times[0]?.minute ?? 0 };
}

export function setReminderMode(config: EventReminderConfig, mode: ReminderMode): EventReminderConfig {
  const next = { ...config, mode };
  return mode === 'INTERVAL' ? withTimes(next, config.times.slice(0, 1)) : next;
}

/** Toggles a weekday (1..7) or month day (1..31); a day switched on goes to the end of the list. */
export function toggleReminderDay(config: EventReminderConfig, day: number): EventReminderConfig {
  const key = config.cycleType === 'MONTHLY' ? 'monthDays' : 'weekDays';
  const list = config[key];
  return { ...config, [key]: list.includes(day) ? list.filter((d) => d !== day) : [...list, day] };
}

/** A typed interval: rounded, a non-number reads as 1, clamped to 1..1000. */
export function clampInterval(value: unknown): number {
  const n = Math.round(Number(value));
  return Number.isFinite(n) ? Math.max(1, Math.min(1000, n)) : 1;
}

export function setReminderTime(config: EventReminderConfig, index: number, hour: unknown, minute: unknown): EventReminderConfig {
  if (!Number.isInteger(hour) || !Number.isInteger(minute) || index < 0 || index >= config.times.length) return config;
  const times = config.times.map((t, i) => (i === index ? { hour: hour as number, minute: minute as number, enabled: true } : t));
  return withTimes(config, times);
}

export function removeReminderTime(config: EventReminderConfig, index: number): EventReminderConfig {
  if (config.times.length <= 1) return config;
  return withTimes(config, config.times.filter((_, i) => i !== index));
}

export const canAddReminderTime = (config: EventReminderConfig) => config.mode === 'FIXED' && config.times.length < MAX_REMINDER_TIMES;

export function addReminderTime(config: EventReminderConfig): EventReminderConfig {
  return canAddReminderTime(config) ? withTimes(config, [...config.times, { ...ADDED_TIME }]) : config;
}

export function canSaveReminder(config: EventReminderConfig): boolean {
  if (config.times.length === 0) return false;
  if (config.mode === 'INTERVAL') return config.intervalValue >= 1;
  return config.cycleType === 'MONTHLY' ? config.monthDays.length > 0 : config.weekDays.length > 0;
}

/** What a save sends: every time switched on. */
export const reminderToSave = (config: EventReminderConfig): EventReminderConfig => ({ ...config, times: config.times.map((t) => ({ ...t, enabled: true })) });

// ---- summary ----

const two = (n: number) => String(n).padStart(2, '0');

export function describeEventReminder(config: EventReminderConfig | null | undefined): string {
  const times = (config?.times ?? []).filter((t) => t.enabled !== false);
  if (!config || times.length === 0) return '未设置';
  const clock = times.map((t) => `${two(t.hour)}:${two(t.minute)}`).join('、');
  if (config.mode === 'INTERVAL') {
    const unit = UNITS.find((u) => u.value === config.intervalUnit)?.label ?? '个月';
    return `每${config.intervalValue}${unit}后 ${clock}`;
  }
  let days: string;
  if (config.cycleType === 'MONTHLY') {
    const chosen = [...new Set(config.monthDays)].sort((a, b) => a - b);
    days = chosen.length === 31 ? '每天' : `每月${chosen.map((d) => `${d}日`).join('、')}`;
  } else {
    const chosen = [...new Set(config.weekDays)].sort((a, b) => a - b);
    days = chosen.length === 7 ? '每天' : `每周${chosen.map((d) => WEEK[d - 1] ?? '').join('、')}`;
  }
  return `${days} ${clock}`;
}

// ---- the service ----

export interface StoredReminder {
  config: EventReminderConfig;
  /** A reminder with at least one time is on; a switched-off one is stored with none. */
  active: boolean;
}

/** The two calls of the reminder dialog, and where its messages go. */
export interface EventReminderService {
  /** This event's stored schedule, or null when it has none. Rejects when the read fails. */
  load(eventId: string): Promise<StoredReminder | null>;
  save(eventId: string, title: string, config: EventReminderConfig): Promise<void>;
  notify(message: string): void;
}

const isObject = (v: unknown): v is Record<string, unknown> => Boolean(v) && typeof v === 'object' && !Array.isArray(v);

/** This event's entry of the reminder list: its schedule (the defaults without one). */
export function storedReminderOf(reply: unknown, eventId: string): StoredReminder | null {
  const items = isObject(reply) && Array.isArray(reply.items) ? reply.items : [];
  const entry = items.find((item) => isObject(item) && String(item.target_id ?? '') === eventId) as Record<string, unknown> | undefined;
  if (!entry) return null;
  const raw = entry.schedule_config;
  if (!isObject(raw)) return { config: EventReminderConfig.DEFAULT, active: false };
  const stored = readTimes(raw.times);
  return { config: normalizeReminderConfig(raw), active: Boolean(stored && stored.some((t) => t.enabled)) };
}

export function reminderForm(eventId: string, title: string, config: EventReminderConfig, now: number): Record<string, string> {
  return {
    action: 'rebuild',
    target_type: 'event',
    target_id: eventId,
    title,
    reminder_config: JSON.stringify(config),
    updated_at: String(now),
  };
}

/** The reminder calls over the API client with the signed-in token. */
export function apiReminderService(api: KavroApi, token: string | null, notify: (message: string) => void, now: () => number = Date.now): EventReminderService {
  const need = () => {
    if (!token) throw new Error('请先登录');
    return token;
  };
  return {
    async load(eventId) {
      return storedReminderOf(await api.request('api/push/reminders?target_type=event', { token: need() }), eventId);
    },
    async save(eventId, title, config) {
      await api.request('api/push/reminder', { method: 'POST', token: need(), form: reminderForm(eventId, title, config, now()) });
    },
    notify,
  };
}
