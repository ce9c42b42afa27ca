// Pieces the focus session dialogs share: the list of sessions to pick from and the start/end
// pair of a session's form.
import type { RefObject } from 'react';
import { DateTimeField, type FieldHandle } from '../ui';
import { formatSessionSummary, type FocusSession } from './focus_sessions';
import styles from './RecordPopups.module.css';

export function FocusSessionList({ sessions, fallbackName, onPick }: {
  sessions: readonly FocusSession[];
  /** Shown for a session that has no focus item name. */
  fallbackName: string;
  onPick: (session: FocusSession) => void;
}) {
  return (
    <ul className={styles.sessionList}>
      {sessions.map((session) => (
        <li key={session.id}>
          <button type="button" className={styles.sessionButton} onClick={() => onPick(session)}>
            <strong>{String(session.focus_item_name ?? '') || fallbackName}</strong>
            <span>{formatSessionSummary(session)}</span>
            {String(session.reflection ?? '').trim() ? <em>{String(session.reflection).trim()}</em> : null}
          </button>
        </li>
      ))}
    </ul>
  );
}

export function FocusTimeFields({ first, start, end, onStart, onEnd }: {
  first: RefObject<FieldHandle | null>;
  start: string;
  end: string;
  onStart: (value: string) => void;
  onEnd: (value: string) => void;
}) {
  return (
    <>
      <label className={styles.field}>
        <span>开始时间</span>
        <DateTimeField ref={first} aria-label="开始时间" value={start} onChange={onStart} />
      </label>
      <label className={styles.field}>
        <span>结束时间</span>
        <DateTimeField aria-label="结束时间" value={end} onChange={onEnd} />
      </label>
    </>
  );
}
