// Focus sessions as the record popups, the linking control and the focus page read them: which
// sessions belong to an entity, which may still be linked, the one-line summary, and the rules
// of the manual entry and of an edit (at least one minute; notes keep their timer-mode wrapper).
import { focusMoodEmoji } from '../core/model_status';
import { uuid } from '../core/model_ids';

export type FocusEntityType = 'event_item' | 'todo' | 'plan';

export interface FocusSession extends Record<string, unknown> {
  id: string;
  focus_item_id?: string | null;
  focus_item_name?: string | null;
  entity_type?: string | null;
  entity_id?: string | null;
  start_time?: number | null;
  end_time?: number | null;
  duration?: number | null;
  mood?: string | null;
  notes?: string | null;
  reflection?: string | null;
  status?: string | null;
  is_manual_entry?: boolean | null;
}

export const MIN_FOCUS_SECONDS = 60;
export const FOCUS_TOO_SHORT = '专注时长至少为 1 分钟';

const pad = (n: number) => String(n).padStart(2, '0');
const num = (value: unknown) => (typeof value === 'number' ? value : Number(value));

export function isLinkableSessionStatus(status: unknown): boolean {
  const s = status === null || status === undefined || status === '' ? 'normal' : String(status).toLowerCase();
  return s === 'normal' || s === 'active';
}

/** The session's end: `end_time`, else start plus `duration` seconds. */
export function sessionEndMs(session: Partial<FocusSession>): number {
  const end = num(session.end_time);
  if (Number.isFinite(end) && end > 0) return end;
  return num(session.start_time) + (Number(session.duration) || 0) * 1000;
}

export function localDateKey(ms: number): string {
  const d = new Date(ms);
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
}

export function clockText(ms: number): string {
  const d = new Date(ms);
  return `${pad(d.getHours())}:${pad(d.getMinutes())}`;
}

/**
 * How long a session lasted, in whole minutes (at least 1): its focus seconds (`duration`),
 * else the time between its start and end. The one number every list, summary and popup shows
 * for a session; the time range may be longer (pauses and rests).
 */
export function focusSessionMinutes(session: Partial<FocusSession>): number {
  const stored = num(session.duration);
  const start = num(session.start_time);
  const end = num(session.end_time);
  const seconds = session.duration !== null && session.duration !== undefined && Number.isFinite(stored)
    ? stored
    : Number.isFinite(start) && Number.isFinite(end) ? (end - start) / 1000 : 0;
  return Math.max(1, Math.round(seconds / 60));
}

/** One line: date key · time range · minutes · mood emoji (empty parts left out). */
export function formatSessionSummary(session: Partial<FocusSession>): string {
  const start = num(session.start_time);
  if (!Number.isFinite(start) || start <= 0) return '';
  const end = sessionEndMs(session);
  const range = end > start ? `${clockText(start)} - ${clockText(end)}` : clockText(start);
  return [localDateKey(start), range, `${focusSessionMinutes(session)}分钟`, focusMoodEmoji(session.mood)].filter((p) => p !== '').join(' · ');
}

/** Whether a live session was spent on the entity. */
export function sessionBelongsToEntity(session: Partial<FocusSession>, entityType: string, entityId: string): boolean {
  if (!isLinkableSessionStatus(session.status)) return false;
  const id = String(session.entity_id || session.focus_item_id || '');
  const type = String(session.entity_type ?? 'event_item').toLowerCase();
  const wanted = String(entityId);
  if (entityType === 'event_item') {
    return (id === wanted && (type === 'event_item' || type === 'event' || type === '')) || String(session.focus_item_id ?? '') === wanted;
  }
  return type === entityType && id === wanted;
}

/** The non-empty ids other than the current one. */
export function takenFocusIds(ids: readonly unknown[], currentId?: unknown): Set<string> {
  const current = currentId === null || currentId === undefined ? '' : String(currentId);
  const out = new Set<string>();
  for (const id of ids) {
    const text = id === null || id === undefined ? '' : String(id).trim();
    if (text && text !== current) out.add(text);
  }
  return out;
}

/** Live, untaken sessions that started within `days` days up to the end of the anchor's day, newest first. */
export function linkableFocusSessions<S extends Partial<FocusSession>>(
  sessions: readonly S[],
  anchorMs: number,
  days: number,
  takenIds: ReadonlySet<string>,
): S[] {
  const anchor = new Date(anchorMs);
  const from = new Date(anchor.getFullYear(), anchor.getMonth(), anchor.getDate() - (Math.max(1, days) - 1)).getTime();
  const to = new Date(anchor.getFullYear(), anchor.getMonth(), anchor.getDate(), 23, 59, 59, 999).getTime();
  return sessions
    .filter((s) => {
      const start = num(s.start_time);
      return isLinkableSessionStatus(s.status) && !takenIds.has(String(s.id)) && start >= from && start <= to;
    })
    .sort((a, b) => num(b.start_time) - num(a.start_time));
}

/** "YYYY-MM-DDTHH:mm" for a local date-time input. */
export function toLocalInput(ms: number): string {
  const d = new Date(ms);
  return `${localDateKey(ms)}T${pad(d.getHours())}:${pad(d.getMinutes())}`;
}

export function fromLocalInput(text: string): number | null {
  const m = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2})(?:\.\d{1,3})?)?$/.exec(text.trim());
  if (!m) return null;
  const [y, mo, d, h, mi, sec] = m.slice(1).map((v) => Number(v ?? 0));
  const date = new Date(y, mo - 1, d, h, mi, sec);
  if (date.getFullYear() !== y || date.getMonth() !== mo - 1 || date.getDate() !== d || h > 23 || mi > 59 || sec > 59) return null;
  return date.getTime();
}

export interface ManualFocusInput {
  entityType: string;
  entityId: string;
  entityName: string;
  start: string;
  end: string;
  mood: string;
  reflection: string;
}

/**
 * The session the manual form saves, or the message that stops it. A session under a minute is
 * refused here too: the writer would drop it, and the record must not point at a lost session.
 */
export function buildManualFocusSession(input: ManualFocusInput, newId: () => string = uuid): { session: FocusSession } | { error: string } {
  const start = fromLocalInput(input.start);
  const end = fromLocalInput(input.end);
  if (start === null || end === null) return { error: '请选择有效的开始和结束时间' };
  if (end <= start) return { error: '结束时间需要晚于开始时间' };
  const duration = Math.round((end - start) / 1000);
  if (duration < MIN_FOCUS_SECONDS) return { error: FOCUS_TOO_SHORT };
  const reflection = input.reflection.trim();
  return {
    session: {
      id: newId(),
      focus_item_id: input.entityId,
      entity_id: input.entityId,
      focus_item_name: input.entityName,
      entity_type: input.entityType,
      start_time: start,
      end_time: end,
      duration,
      mood: input.mood,
      reflection: reflection || null,
      status: 'normal',
      is_manual_entry: true,
    },
  };
}

interface WrappedNotes {
  timerMode: unknown;
  notes: string;
}

/** The notes of a session: the timer page stores {kavroFocusSession: {timerMode, notes}}. */
export function readSessionNotes(notes: unknown): { text: string; wrapped: WrappedNotes | null } {
  if (typeof notes !== 'string') return { text: '', wrapped: null };
  const trimmed = notes.trim();
  if (trimmed.startsWith('{')) {
    try {
      const parsed = JSON.parse(trimmed) as { kavroFocusSession?: { timerMode?: unknown; notes?: unknown } };
      const inner = parsed?.kavroFocusSession;
      if (inner && typeof inner === 'object' && inner.timerMode !== undefined) {
        const text = typeof inner.notes === 'string' ? inner.notes : '';
        return { text, wrapped: { timerMode: inner.timerMode, notes: text } };
      }
    } catch {
      // Plain text that happens to start with a brace.
    }
  }
  return { text: notes, wrapped: null };
}

export interface FocusEditDraft {
  start: string;
  end: string;
  mood: string;
  notes: string;
  reflection: string;
}

export function focusEditDraft(session: FocusSession): FocusEditDraft {
  const start = num(session.start_time) || 0;
  return {
    start: toLocalInput(start),
    end: toLocalInput(sessionEndMs(session)),
    mood: String(session.mood || 'normal'),
    notes: readSessionNotes(session.notes).text,
    reflection: String(session.reflection ?? ''),
  };
}

/** The edited session, or the message that stops the save. */
export function applyFocusEdit(session: FocusSession, draft: FocusEditDraft): { session: FocusSession } | { error: string } {
  const original = focusEditDraft(session);
  const timesChanged = draft.start !== original.start || draft.end !== original.end;
  let next: FocusSession = { ...session };
  if (timesChanged) {
    // An untouched start keeps its stored seconds, so the duration matches the stored start.
    const start = draft.start === original.start ? num(session.start_time) : fromLocalInput(draft.start);
    const end = draft.end === original.end ? sessionEndMs(session) : fromLocalInput(draft.end);
    if (start === null || end === null || !Number.isFinite(start)) return { error: '请选择有效的开始和结束时间' };
    const duration = Math.round((end - start) / 1000);
    if (duration < MIN_FOCUS_SECONDS) return { error: FOCUS_TOO_SHORT };
    if (draft.start !== original.start) next.start_time = start;
    next = { ...next, end_time: end, duration };
  } else if ((Number(session.duration) || 0) < MIN_FOCUS_SECONDS) {
    return { error: FOCUS_TOO_SHORT };
  }
  const { wrapped } = readSessionNotes(session.notes);
  const notes = draft.notes.trim();
  next.notes = wrapped ? JSON.stringify({ kavroFocusSession: { timerMode: wrapped.timerMode, notes } }) : notes || null;
  next.mood = draft.mood;
  next.reflection = draft.reflection.trim() || null;
  return { session: next };
}
