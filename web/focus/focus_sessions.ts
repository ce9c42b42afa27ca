// The focus-session rules every screen shares: what may be saved, what counts, the times and the
// one-line summary, and the run details kept in `notes`. Pure functions.
import { focusSessionMinutes } from '../events';
import { MIN_SESSION_SECONDS } from './timer_ledger';

export { MIN_SESSION_SECONDS };
// The one-line summary is shared with the record popups.
export { formatSessionSummary } from '../events';

export type FocusEntityType = 'event_item' | 'todo' | 'plan';
export type FocusMood = 'distracted' | 'normal' | 'focused';
export type FocusRunMode = 'pomodoro' | 'timer';

export interface FocusSession extends Record<string, unknown> {
  id: string;
  focus_item_id: string;
  focus_item_name: string;
  entity_type: FocusEntityType;
  entity_id: string;
  start_time: number;
  end_time: number;
  duration: number;
  focus_mode?: string;
  notes?: string | null;
  mood: FocusMood | null;
  reflection: string | null;
  status: string;
  is_manual_entry?: boolean;
  created_at?: number;
  updated_at?: number;
}

type SessionLike = Record<string, unknown> | null | undefined;

export function canSaveFocusDuration(seconds: unknown): boolean {
  return typeof seconds === 'number' && Number.isFinite(seconds) && seconds >= MIN_SESSION_SECONDS;
}

export function isLiveFocusSession(session: SessionLike): boolean {
  if (!session) return false;
  const status = String(session.status ?? 'normal').toLowerCase();
  return status === 'normal' || status === 'active';
}

export function isCountedFocusSession(session: SessionLike): boolean {
  return isLiveFocusSession(session) && canSaveFocusDuration(session?.duration);
}

export function totalFocusMinutes(sessions: readonly SessionLike[]): number {
  let total = 0;
  for (const s of sessions) if (isCountedFocusSession(s)) total += Math.round(Number(s!.duration) / 60);
  return total;
}

const finite = (value: unknown): number | null => {
  const n = typeof value === 'number' ? value : typeof value === 'string' && value.trim() !== '' ? Number(value) : NaN;
  return Number.isFinite(n) ? n : null;
};

export function sessionStartMs(session: SessionLike): number | null {
  return finite(session?.start_time);
}

export function sessionEndMs(session: SessionLike): number | null {
  const end = finite(session?.end_time);
  if (end !== null) return end;
  const start = sessionStartMs(session);
  const duration = finite(session?.duration);
  return start !== null && duration !== null ? start + duration * 1000 : null;
}

export function sessionDurationMinutes(session: SessionLike): number {
  return focusSessionMinutes(session ?? {});
}


const NOTES_KEY = 'kavroFocusSession';

/** The `notes` text of a recorded run. */
export function focusSessionNotes(mode: FocusRunMode, notes?: string | null): string {
  const inner: Record<string, unknown> = { timerMode: mode };
  if (notes) inner.notes = notes;
  return JSON.stringify({ [NOTES_KEY]: inner });
}

export function focusSessionDetails(session: SessionLike): { mode: FocusRunMode | null; notes: string } {
  const text = typeof session?.notes === 'string' ? session.notes : '';
  try {
    const parsed: unknown = JSON.parse(text);
    const inner = parsed && typeof parsed === 'object' ? (parsed as Record<string, unknown>)[NOTES_KEY] : null;
    if (inner && typeof inner === 'object') {
      const { timerMode, notes } = inner as Record<string, unknown>;
      return {
        mode: timerMode === 'pomodoro' || timerMode === 'timer' ? timerMode : null,
        notes: typeof notes === 'string' ? notes : '',
      };
    }
  } catch {
    // Plain text notes.
  }
  return { mode: null, notes: text.trim() };
}

export function normalizeEntityType(value: unknown): FocusEntityType {
  return value === 'todo' || value === 'plan' ? value : 'event_item';
}
