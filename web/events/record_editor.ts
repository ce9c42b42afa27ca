// The record editor's state: where a new or stored record starts, the end shifts, the focus
// sessions it may link, and the times a linked session brings along. Pure functions.
import { eventProperties, propertyValues } from '../core/model_properties';
import { timestamp } from '../core/time';
import { fromLocalInput, sessionBelongsToEntity, sessionEndMs, takenFocusIds, toLocalInput, type FocusSession } from './focus_sessions';

type Row = Record<string, unknown>;

export const NEW_RECORD_MINUTES = 45;
export const CLOCK_TOLERANCE_MS = 60_000;
export const END_SHIFTS = [-30, -10, -1, 1, 10, 30] as const;
export const ADOPT_SESSION_QUESTION = '关联专注的时间和这条事件记录不一致，要按专注记录调整开始和结束时间吗？';

export interface RecordEditorState {
  /** Local "YYYY-MM-DDTHH:mm". */
  startValue: string;
  endValue: string;
  hasEnd: boolean;
  focusSessionId: string | null;
}

const isDayKey = (value: unknown): value is string => typeof value === 'string' && /^\d{4}-\d{2}-\d{2}$/.test(value) && fromLocalInput(`${value}T00:00`) !== null;

/**
 * A stored record: its start and end (the start when it has none), with an end when it is later.
 * A new one: the chosen day at the current hour and minute (today without a valid day), 45 minutes long.
 */
export function initialRecordEditorState(record: Row | null | undefined, recordDate: string | null | undefined, now: number): RecordEditorState {
  if (record) {
    const start = timestamp(record.start_timestamp);
    const rawEnd = timestamp(record.end_timestamp);
    const end = rawEnd > 0 ? rawEnd : start;
    const session = record.focus_session_id;
    return {
      startValue: toLocalInput(start),
      endValue: toLocalInput(end),
      hasEnd: end > start,
      focusSessionId: session === null || session === undefined || String(session).trim() === '' ? null : String(session),
    };
  }
  const clock = new Date(now);
  let start = now;
  if (isDayKey(recordDate)) {
    const [y, m, d] = recordDate.split('-').map(Number);
    start = new Date(y, m - 1, d, clock.getHours(), clock.getMinutes()).getTime();
  }
  return {
    startValue: toLocalInput(start),
    endValue: toLocalInput(start + NEW_RECORD_MINUTES * 60_000),
    hasEnd: true,
    focusSessionId: null,
  };
}

/** The end moved by whole minutes; a value that does not read as a time stays. */
export function shiftedEndValue(endValue: string, minutes: number): string {
  const end = fromLocalInput(endValue);
  return end === null ? endValue : toLocalInput(end + minutes * 60_000);
}

export const endShiftLabel = (minutes: number) => (minutes > 0 ? `+${minutes}` : String(minutes));

/** Whether a session's clock differs from the record's by a minute or more. */
export function sessionClockMismatch(session: Partial<FocusSession>, startMs: number, endMs: number | null): boolean {
  const sessionStart = Number(session.start_time);
  const sessionEnd = sessionEndMs(session);
  if (Math.abs(startMs - sessionStart) >= CLOCK_TOLERANCE_MS) return true;
  if (endMs !== null) return Math.abs(endMs - sessionEnd) >= CLOCK_TOLERANCE_MS;
  return sessionEnd - sessionStart > CLOCK_TOLERANCE_MS;
}

/** The record's start and end as the mismatch test reads them: no end when the switch is off. */
export function recordClock(state: RecordEditorState): { start: number; end: number | null } | null {
  const start = fromLocalInput(state.startValue);
  if (start === null) return null;
  return { start, end: state.hasEnd ? fromLocalInput(state.endValue) : null };
}

/** The record's times taken from the session: its start, and its end (switched on) when it is later. */
export function adoptSessionTimes(state: RecordEditorState, session: Partial<FocusSession>): RecordEditorState {
  const start = Number(session.start_time);
  const end = sessionEndMs(session);
  const next = { ...state, startValue: toLocalInput(start) };
  return end > start ? { ...next, hasEnd: true, endValue: toLocalInput(end) } : next;
}

export interface RecordEditorInput {
  event: Row;
  record: Row | null;
  records: readonly Row[];
  sessions: readonly FocusSession[];
}

export interface RecordEditorChoices {
  properties: Row[];
  initialPropertyValues: Record<string, string>;
  /** The event's focus sessions. */
  focusSessions: FocusSession[];
  /** Sessions linked to the event's other live records. */
  takenIds(currentId: string | null): Set<string>;
}

/** What the record form offers: the event's properties and the focus sessions it may link. */
export function recordEditorChoices({ event, record, records, sessions }: RecordEditorInput): RecordEditorChoices {
  const eventId = String(event.id);
  const others = records.filter(
    (r) => String(r.event_id) === eventId && String(r.status ?? 'active').toLowerCase() === 'active' && (!record || String(r.id) !== String(record.id)),
  );
  return {
    properties: eventProperties(event),
    initialPropertyValues: record ? propertyValues(record) : {},
    focusSessions: sessions.filter((s) => sessionBelongsToEntity(s, 'event_item', eventId)),
    takenIds: (currentId) => takenFocusIds(others.map((r) => r.focus_session_id), currentId),
  };
}
