// Naps (午休) of a sleep card: the rules, the daily and period figures, and the model of the
// nap dialog "午睡时段". Naps are written through `saveEntities`.
import { uuid as makeUuid } from '../core/model_ids';
import { stampAfter } from '../core/patch_stamp';
import type { SyncData } from '../core/sync_data';
import { dateKey } from '../core/time';
import { MAX_NAP_DURATION_MS, NAP_AUTO_CLOSE_MS, type SleepNap } from './sleep_model';
import { addDays, FALLBACK_TIME_ZONE, napDuration, systemTimeZone } from './sleep_time';

export const PENDING_NAP_TEXT = '待确认：忘了结束，请补醒来时间';
export const NAP_DIALOG_TITLE = '午睡时段';
export const NAP_SAVED = '午休已保存';
export const NAP_DELETED = '已删除';
export const NAP_DELETE_CONFIRM = '确定删除这次午休吗？';
export const NAP_INCOMPLETE = '请填写完整时间';

export function napsOf(data: SyncData, goalId: string): SleepNap[] {
  const naps = Array.isArray(data.sleep_naps) ? (data.sleep_naps as SleepNap[]) : [];
  return naps.filter((n) => n.status === 'active' && String(n.sleep_goal_id) === goalId).sort((a, b) => b.start_time - a.start_time);
}

export function validateNap(start: number, end: number, now: number): string | null {
  if (end <= start) return '醒来时间要晚于开始时间';
  if (end - start > MAX_NAP_DURATION_MS) return '午休不能超过6小时';
  if (end > now) return '醒来时间不能晚于现在';
  return null;
}

const hasEnd = (nap: SleepNap) => typeof nap.end_time === 'number' && Number.isFinite(nap.end_time);

export function isPendingNap(nap: SleepNap, now: number): boolean {
  return !hasEnd(nap) && now - nap.start_time >= NAP_AUTO_CLOSE_MS;
}

export function napMinutes(nap: SleepNap): number | null {
  return hasEnd(nap) ? Math.round((nap.end_time! - nap.start_time) / 60_000) : null;
}

export interface NapDay {
  date: string;
  spans: { start: number; end: number }[];
  minutes: number;
}

/** Per local day of the start (device time): the spans in minutes of the day and their sum. */
export function napDaily(naps: readonly SleepNap[]): NapDay[] {
  const days = new Map<string, NapDay>();
  for (const nap of [...naps].sort((a, b) => a.start_time - b.start_time)) {
    const minutes = napMinutes(nap);
    if (minutes === null) continue;
    const date = dateKey(nap.start_time);
    const started = new Date(nap.start_time);
    const startMinute = started.getHours() * 60 + started.getMinutes();
    const day = days.get(date) ?? { date, spans: [], minutes: 0 };
    day.spans.push({ start: startMinute, end: startMinute + minutes });
    day.minutes += minutes;
    days.set(date, day);
  }
  return [...days.values()];
}

export function napPeriodStats(naps: readonly SleepNap[], today: string, days: number) {
  const first = addDays(today, -(days - 1));
  const kept = napDaily(naps).filter((d) => d.date >= first && d.date <= today && d.minutes > 0);
  const totalMinutes = kept.reduce((s, d) => s + d.minutes, 0);
  return { napDays: kept.length, totalMinutes, averageMinutes: kept.length ? Math.floor(totalMinutes / kept.length) : null };
}

export function newNap(goalId: string, start: number, end: number | null, now: number, uuid = makeUuid): SleepNap {
  return {
    id: uuid(), sleep_goal_id: goalId, start_time: start, end_time: end, timezone_id: systemTimeZone() || FALLBACK_TIME_ZONE,
    source: 'MANUAL', status: 'active', created_at: now, updated_at: now,
  };
}

/** The edited nap with its new times, stamped past its stored time. */
export function editedNap(nap: SleepNap, start: number, end: number, now: number): SleepNap {
  return { ...nap, start_time: start, end_time: end, updated_at: stampAfter(nap, now) };
}

export function deletedNap(nap: SleepNap, now: number): SleepNap {
  return { ...nap, status: 'deleted', updated_at: stampAfter(nap, now) };
}

export type NapDialogMode = 'range' | 'end';

export interface NapDialogFields {
  mode: NapDialogMode;
  /** "开始", ms; null when unreadable. */
  start: number | null;
  /** "持续", minutes 1..360; null when unreadable. */
  duration: number | null;
  /** "醒来", ms; null when unreadable. */
  end: number | null;
}

const FOURTEEN = 14 * 60;

/** The dialog's first values: the nap's own, else now (today) or 14:00 of the day, 30 minutes long. */
export function napDialogDefaults(nap: SleepNap | null, selectedDate: string, now: number): NapDialogFields {
  const today = dateKey(now);
  let end: number;
  if (nap && hasEnd(nap)) end = nap.end_time!;
  else if (selectedDate === today) end = now;
  else {
    const [y, m, d] = selectedDate.split('-').map(Number);
    end = new Date(y, m - 1, d, 0, FOURTEEN).getTime();
  }
  const minutes = nap ? napMinutes(nap) : null;
  return {
    mode: nap ? 'range' : 'end',
    start: nap ? nap.start_time : end - 30 * 60_000,
    duration: minutes ?? 30,
    end,
  };
}

export interface NapDialogCheck {
  start: number | null;
  end: number | null;
  error: string | null;
  hint: string;
}

/** What the dialog would save and its hint: the error, or "午休 " and the length. */
export function checkNapDialog(fields: NapDialogFields, now: number): NapDialogCheck {
  const readableDuration = fields.duration !== null && Number.isInteger(fields.duration) && fields.duration >= 1 && fields.duration <= 360;
  const start = fields.mode === 'range' ? fields.start : readableDuration && fields.end !== null ? fields.end - fields.duration! * 60_000 : null;
  if (start === null || fields.end === null || !Number.isFinite(start) || !Number.isFinite(fields.end)) {
    return { start: null, end: null, error: NAP_INCOMPLETE, hint: NAP_INCOMPLETE };
  }
  const error = validateNap(start, fields.end, now + 60_000);
  return { start, end: fields.end, error, hint: error ?? `午休 ${napDuration(Math.round((fields.end - start) / 60_000))}` };
}

/** The "持续" suffix: "（1小时30分）" from 60 minutes on. */
export function napDurationSuffix(minutes: number): string {
  return minutes >= 60 ? `（${napDuration(minutes)}）` : '';
}
