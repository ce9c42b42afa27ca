// The merged timeline of an event: its records and focus sessions as one list, newest first,
// grouped by day with the intervals between them; and the event's stored timeline property.
import { propertyValues } from '../core/model_properties';
import { focusMoodEmoji } from '../core/model_status';
import { dateKey, timestamp } from '../core/time';
import { parseSyncedObject, recordImageSources } from './event_model';
import { normalizePropertyType } from './dynamic_property';
import { readSessionNotes, sessionEndMs } from './focus_sessions';
import { formatPropertyDisplay } from './property_display';

type Row = Record<string, unknown>;

export interface TimelineAttribute {
  label: string;
  value: string;
  /** An image property: the stored value, drawn as compact thumbnails of the record. */
  images?: { ownerId: string; value: string };
}

export interface MixedTimelineEntry {
  id: string;
  kind: 'record' | 'focus';
  at: number;
  endAt: number | null;
  title: string;
  icon: string;
  attributes: TimelineAttribute[];
  eventRecord?: Row;
  session?: Row;
  note?: string;
  durationLabel?: string;
  mood?: string;
}

/** The attributes of one record: every property with a value, or only the chosen one. */
export function recordAttributes(record: Row, properties: readonly Row[], onlyId?: string | null): TimelineAttribute[] {
  const values = propertyValues(record);
  const out: TimelineAttribute[] = [];
  for (const property of properties) {
    const id = String(property.id ?? '');
    if (onlyId !== undefined && id !== onlyId) continue;
    const raw = values[id];
    if (raw === undefined || raw === null || String(raw).trim() === '') continue;
    const label = String(property.name ?? '');
    if (normalizePropertyType(property.type) === 'IMAGE') {
      if (recordImageSources(raw).length > 0) out.push({ label, value: '', images: { ownerId: String(record.id ?? ''), value: String(raw) } });
      continue;
    }
    out.push({ label, value: formatPropertyDisplay(property, raw) });
  }
  return out;
}

/** Whole minutes as "25min" below an hour, else "1h" or "1h5m". */
export function focusDurationLabel(seconds: unknown): string {
  const m = Math.round((Number(seconds) || 0) / 60);
  if (m < 60) return `${m}min`;
  const rest = m % 60;
  return `${Math.floor(m / 60)}h${rest ? `${rest}m` : ''}`;
}

/** A session's reflection, else its notes, else nothing. */
export function sessionNote(session: Row): string | undefined {
  const reflection = typeof session.reflection === 'string' ? session.reflection.trim() : '';
  if (reflection) return reflection;
  const notes = readSessionNotes(session.notes).text.trim();
  return notes || undefined;
}

const endOf = (record: Row) => {
  const end = record.end_timestamp;
  return end === null || end === undefined || end === '' ? null : timestamp(end);
};

export function buildMixedTimeline(
  event: Row,
  records: readonly Row[],
  sessions: readonly Row[],
  properties: readonly Row[],
  detailed: boolean,
  propertyId: string | null,
): MixedTimelineEntry[] {
  const title = String(event.name ?? '');
  const icon = String(event.icon ?? '');
  const only = detailed ? undefined : propertyId;
  const entries: MixedTimelineEntry[] = [];
  for (const record of records) {
    entries.push({
      id: `record-${String(record.id)}`,
      kind: 'record',
      at: timestamp(record.start_timestamp),
      endAt: endOf(record),
      title,
      icon,
      attributes: only === null ? [] : recordAttributes(record, properties, only),
      eventRecord: record,
    });
  }
  for (const session of sessions) {
    entries.push({
      id: `focus-${String(session.id)}`,
      kind: 'focus',
      at: timestamp(session.start_time),
      endAt: sessionEndMs(session),
      title,
      icon,
      attributes: [],
      session,
      note: sessionNote(session),
      durationLabel: focusDurationLabel(session.duration),
      mood: focusMoodEmoji(session.mood),
    });
  }
  return entries.sort((a, b) => b.at - a.at);
}

/** The interval between two nodes: days, hours and minutes that are above zero; minutes when nothing else. */
export function formatInterval(ms: number): string {
  const m = Math.floor(Math.abs(ms) / 60_000);
  if (m === 0) return '同一时刻';
  const days = Math.floor(m / 1440);
  const hours = Math.floor((m % 1440) / 60);
  const minutes = m % 60;
  let text = '';
  if (days > 0) text += `${days}天`;
  if (hours > 0) text += `${hours}小时`;
  if (minutes > 0 || text === '') text += `${minutes}分钟`;
  return text;
}

export const MONDAY_FIRST_WEEKDAYS = ['一', '二', '三', '四', '五', '六', '日'];
const pad = (n: number) => String(n).padStart(2, '0');

/** "周" and the weekday character, Monday first. */
export function weekdayLabel(ms: number): string {
  return `周${MONDAY_FIRST_WEEKDAYS[(new Date(ms).getDay() + 6) % 7]}`;
}

export interface TimelineGroup {
  dayKey: string;
  /** "MM/DD". */
  dateLabel: string;
  weekday: string;
  /** Milliseconds to the node above: now for the first group, else the previous group's last entry. */
  gap: number;
  entries: MixedTimelineEntry[];
  /** For each entry after the first: milliseconds to the entry above it. */
  gaps: number[];
}

/** Consecutive entries of the same local day form one group; entries come newest first. */
export function groupTimeline(entries: readonly MixedTimelineEntry[], now: number): TimelineGroup[] {
  const groups: TimelineGroup[] = [];
  for (const entry of entries) {
    const key = dateKey(entry.at);
    const last = groups[groups.length - 1];
    if (last && last.dayKey === key) {
      last.gaps.push(last.entries[last.entries.length - 1].at - entry.at);
      last.entries.push(entry);
      continue;
    }
    const above = last ? last.entries[last.entries.length - 1].at : now;
    const d = new Date(entry.at);
    groups.push({ dayKey: key, dateLabel: `${pad(d.getMonth() + 1)}/${pad(d.getDate())}`, weekday: weekdayLabel(entry.at), gap: above - entry.at, entries: [entry], gaps: [] });
  }
  return groups;
}

/** "HH:mm", and " - HH:mm" when the entry ends after it starts. */
export function entryTimeLabel(entry: Pick<MixedTimelineEntry, 'at' | 'endAt'>, separator = ' - '): string {
  const clock = (ms: number) => {
    const d = new Date(ms);
    return `${pad(d.getHours())}:${pad(d.getMinutes())}`;
  };
  return entry.endAt !== null && entry.endAt > entry.at ? `${clock(entry.at)}${separator}${clock(entry.endAt)}` : clock(entry.at);
}

/** "已关联 n 条事件记录" for the active records of the event that link the session; nothing for none. */
export function linkedRecordLabel(records: readonly Row[], sessionId: unknown): string {
  const id = String(sessionId ?? '');
  if (!id) return '';
  const n = records.filter((r) => String(r.focus_session_id ?? '') === id && String(r.status ?? 'active').toLowerCase() === 'active').length;
  return n > 0 ? `已关联 ${n} 条事件记录` : '';
}

// ---- the stored timeline property ----

const TIMELINE_KEYS = ['timelineDisplayPropertyId', 'timeline_display_property_id'] as const;

/** The property the timeline shows in compact mode, stored in the event's `extra_info`; null when none. */
export function eventTimelinePropertyId(event: Row | null | undefined): string | null {
  const extra = parseSyncedObject(event?.extra_info);
  for (const key of TIMELINE_KEYS) {
    const value = extra[key];
    if (typeof value === 'string' && value.trim() !== '') return value;
  }
  return null;
}

/** The event with both timeline keys written (or both removed for null), stamped. */
export function withTimelineProperty<E extends Row>(event: E, propertyId: string | null, now: number = Date.now()): E {
  const extra = parseSyncedObject(event.extra_info);
  for (const key of TIMELINE_KEYS) {
    if (propertyId) extra[key] = propertyId;
    else delete extra[key];
  }
  return { ...event, extra_info: JSON.stringify(extra), updated_at: now };
}
