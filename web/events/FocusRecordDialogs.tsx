// The focus session edit form and the list of an entity's focus sessions.
import { useMemo, useRef, useState } from 'react';
import { applyFocusEdit, focusEditDraft, type FocusEditDraft, type FocusSession } from './focus_sessions';
import { FocusSessionList, FocusTimeFields } from './FocusSessionParts';
import type { FieldHandle } from '../ui';
import { FORM_TAB_STOPS, PopupLayer } from './PopupLayer';
import { timestamp } from '../core/time';
import styles from './RecordPopups.module.css';

export const EDIT_MOODS = [
  { value: 'distracted', label: '分心' },
  { value: 'normal', label: '平静' },
  { value: 'focused', label: '专注' },
] as const;

export interface FocusRecordEditDialogProps {
  session: FocusSession;
  elevated?: boolean;
  onDismiss: () => void;
  onConfirm: (session: FocusSession) => void;
}

export function FocusRecordEditDialog({ session, elevated = true, onDismiss, onConfirm }: FocusRecordEditDialogProps) {
  const first = useRef<FieldHandle>(null);
  const [draft, setDraft] = useState<FocusEditDraft>(() => focusEditDraft(session));
  const [error, setError] = useState('');
  const set = (patch: Partial<FocusEditDraft>, clearsError = false) => {
    setDraft((d) => ({ ...d, ...patch }));
    if (clearsError) setError('');
  };
  const save = () => {
    const result = applyFocusEdit(session, draft);
    if ('error' in result) setError(result.error);
    else onConfirm(result.session);
  };
  return (
    <PopupLayer
      as="form"
      label="编辑专注记录"
      elevated={elevated}
      onClose={onDismiss}
      initialFocus={first}
      tabStops={FORM_TAB_STOPS}
      onSubmit={(event) => {
        event.preventDefault();
        save();
      }}
    >
      <header className={styles.formHeader}>
        <h3 className={styles.title}>编辑专注记录</h3>
      </header>
      <div className={styles.form}>
        <FocusTimeFields
          first={first}
          start={draft.start}
          end={draft.end}
          onStart={(start) => set({ start }, true)}
          onEnd={(end) => set({ end }, true)}
        />
        <fieldset className={styles.field}>
          <legend>心情</legend>
          <div className={styles.choices}>
            {EDIT_MOODS.map((mood) => (
              <button
                key={mood.value}
                type="button"
                className={styles.choice}
                aria-pressed={draft.mood === mood.value}
                onClick={() => set({ mood: mood.value })}
              >
                {mood.label}
              </button>
            ))}
          </div>
        </fieldset>
        <label className={styles.field}>
          <span>备注</span>
          <textarea rows={2} value={draft.notes} onChange={(e) => set({ notes: e.target.value })} />
        </label>
        <label className={styles.field}>
          <span>专注感悟</span>
          <textarea rows={2} value={draft.reflection} onChange={(e) => set({ reflection: e.target.value })} />
        </label>
        {error ? (
          <p role="alert" className={styles.error}>
            {error}
          </p>
        ) : null}
      </div>
      <footer className={styles.footer}>
        <button type="button" className="soft-button" onClick={onDismiss}>
          取消
        </button>
        <button type="submit" className={`soft-button ${styles.primary}`}>
          保存修改
        </button>
      </footer>
    </PopupLayer>
  );
}

export interface FocusRecordListDialogProps {
  title: string;
  sessions: readonly FocusSession[];
  elevated?: boolean;
  onOpen: (session: FocusSession) => void;
  onClose: () => void;
}

export const EMPTY_FOCUS_LIST = '还没有专注记录。完成一次专注，或在记录里补录，就会出现在这里。';

export function FocusRecordListDialog({ title, sessions, elevated = false, onOpen, onClose }: FocusRecordListDialogProps) {
  const close = useRef<HTMLButtonElement>(null);
  const sorted = useMemo(() => [...sessions].sort((a, b) => timestamp(b.start_time) - timestamp(a.start_time)), [sessions]);
  return (
    <PopupLayer label={title} elevated={elevated} onClose={onClose} initialFocus={close}>
      <header className={styles.formHeader}>
        <h3 className={styles.title}>{title}</h3>
      </header>
      {sorted.length === 0 ? (
        <p className={styles.empty}>{EMPTY_FOCUS_LIST}</p>
      ) : (
        <FocusSessionList sessions={sorted} fallbackName={title} onPick={onOpen} />
      )}
      <footer className={styles.footer}>
        <button ref={close} type="button" className="soft-button" onClick={onClose}>
          关闭
        </button>
      </footer>
    </PopupLayer>
  );
}
