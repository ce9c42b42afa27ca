// Linking one focus session to a record: the control, the picker of recent sessions and the
// form that enters a missed session by hand.
import { useMemo, useRef, useState } from 'react';
import { X } from 'lucide-react';
import { SliderTabSwitch, type FieldHandle } from '../ui';
import { FOCUS_MOOD_OPTIONS } from '../core/model_status';
import { buildManualFocusSession, formatSessionSummary, linkableFocusSessions, toLocalInput, type FocusSession } from './focus_sessions';
import { FocusSessionList, FocusTimeFields } from './FocusSessionParts';
import { FORM_TAB_STOPS, PopupLayer } from './PopupLayer';
import styles from './RecordPopups.module.css';

export interface FocusSessionPickerProps {
  sessions: readonly FocusSession[];
  anchorMs: number | null;
  takenIds: ReadonlySet<string>;
  entityType: string;
  entityId: string;
  entityName: string;
  elevated?: boolean;
  onClose: () => void;
  onSelect: (session: FocusSession) => void;
  /** Saves a manual session; resolves when it was handed to the writer. */
  onCreate: (session: FocusSession) => void | Promise<void>;
}

const RANGES = [
  { value: '1', label: '当天' },
  { value: '7', label: '近7天' },
];

export function FocusSessionPicker(props: FocusSessionPickerProps) {
  const { sessions, anchorMs, takenIds, elevated = true, onClose, onSelect } = props;
  const [range, setRange] = useState('1');
  const [manual, setManual] = useState(false);
  const cancel = useRef<HTMLButtonElement>(null);
  const anchor = anchorMs ?? Date.now();
  const days = Number(range);
  const list = useMemo(() => linkableFocusSessions(sessions, anchor, days, takenIds), [sessions, anchor, days, takenIds]);
  if (manual) {
    return (
      <ManualFocusForm
        entityType={props.entityType}
        entityId={props.entityId}
        entityName={props.entityName}
        anchorMs={anchorMs}
        elevated={elevated}
        onCancel={() => setManual(false)}
        onCreate={async (session) => {
          await props.onCreate(session);
          onClose();
        }}
      />
    );
  }
  return (
    <PopupLayer label="选择已有专注" elevated={elevated} onClose={onClose} initialFocus={cancel}>
      <header className={styles.formHeader}>
        <h3 className={styles.title}>选择已有专注</h3>
      </header>
      <SliderTabSwitch options={RANGES} value={range} onChange={setRange} ariaLabel="时间范围" size="small" />
      {list.length === 0 ? (
        <p className={styles.empty}>{days === 1 ? '当天暂无未关联的专注记录' : '近7天暂无未关联的专注记录'}</p>
      ) : (
        <FocusSessionList
          sessions={list}
          fallbackName={props.entityName}
          onPick={(session) => {
            onSelect(session);
            onClose();
          }}
        />
      )}
      <footer className={styles.footer}>
        <button ref={cancel} type="button" className="soft-button" onClick={onClose}>
          取消
        </button>
        <button type="button" className={`soft-button ${styles.primary}`} onClick={() => setManual(true)}>
          补录新专注
        </button>
      </footer>
    </PopupLayer>
  );
}

export interface ManualFocusFormProps {
  entityType: string;
  entityId: string;
  entityName: string;
  anchorMs: number | null;
  elevated?: boolean;
  onCancel: () => void;
  onCreate: (session: FocusSession) => void | Promise<void>;
}

export function ManualFocusForm({ entityType, entityId, entityName, anchorMs, elevated = true, onCancel, onCreate }: ManualFocusFormProps) {
  const first = useRef<FieldHandle>(null);
  const [start, setStart] = useState(() => toLocalInput(anchorMs ?? Date.now()));
  const [end, setEnd] = useState(() => toLocalInput((anchorMs ?? Date.now()) + 25 * 60_000));
  const [mood, setMood] = useState('normal');
  const [reflection, setReflection] = useState('');
  const [error, setError] = useState('');
  const [saving, setSaving] = useState(false);
  const save = async () => {
    const result = buildManualFocusSession({ entityType, entityId, entityName, start, end, mood, reflection });
    if ('error' in result) {
      setError(result.error);
      return;
    }
    setSaving(true);
    try {
      await onCreate(result.session);
    } finally {
      setSaving(false);
    }
  };
  return (
    <PopupLayer
      as="form"
      label="补录专注"
      elevated={elevated}
      onClose={onCancel}
      initialFocus={first}
      tabStops={FORM_TAB_STOPS}
      onSubmit={(event) => {
        event.preventDefault();
        void save();
      }}
    >
      <header className={styles.formHeader}>
        <h3 className={styles.title}>补录专注</h3>
      </header>
      <div className={styles.form}>
        <FocusTimeFields
          first={first}
          start={start}
          end={end}
          onStart={(value) => { setStart(value); setError(''); }}
          onEnd={(value) => { setEnd(value); setError(''); }}
        />
        <fieldset className={styles.field}>
          <legend>状态</legend>
          <div className={styles.choices}>
            {FOCUS_MOOD_OPTIONS.map((option) => (
              <button key={option.value} type="button" className={styles.choice} aria-pressed={mood === option.value} onClick={() => setMood(option.value)}>
                <span aria-hidden="true">{option.emoji}</span> {option.label}
              </button>
            ))}
          </div>
        </fieldset>
        <label className={styles.field}>
          <span>专注感悟</span>
          <textarea rows={2} placeholder="可选" value={reflection} onChange={(e) => setReflection(e.target.value)} />
        </label>
        {error ? (
          <p role="alert" className={styles.error}>
            {error}
          </p>
        ) : null}
      </div>
      <footer className={styles.footer}>
        <button type="button" className="soft-button" onClick={onCancel}>
          返回
        </button>
        <button type="submit" className={`soft-button ${styles.primary}`} disabled={saving}>
          保存并关联
        </button>
      </footer>
    </PopupLayer>
  );
}

export interface LinkedFocusControlProps {
  sessions: readonly FocusSession[];
  entityType: string;
  entityId: string;
  entityName: string;
  anchorMs: number | null;
  takenIds: ReadonlySet<string>;
  value: string | null;
  onChange: (sessionId: string | null) => void;
  /** Stores a manual session before it is linked. */
  onCreateSession: (session: FocusSession) => void | Promise<void>;
  variant?: 'compact' | 'field';
}

export function LinkedFocusControl(props: LinkedFocusControlProps) {
  const { sessions, value, onChange, variant = 'field' } = props;
  const [picking, setPicking] = useState(false);
  const chosen = value ? sessions.find((s) => String(s.id) === value) : undefined;
  const summary = chosen ? formatSessionSummary(chosen) : '';
  return (
    <div className={styles.linkControl} data-variant={variant}>
      <button type="button" className={styles.linkSummary} data-empty={!chosen} onClick={() => setPicking(true)}>
        {chosen ? summary : '点击关联专注'}
      </button>
      {value ? (
        <button type="button" className="icon-button" aria-label="取消关联" title="取消关联" onClick={() => onChange(null)}>
          <X size={14} strokeWidth={2} />
        </button>
      ) : null}
      {picking ? (
        <FocusSessionPicker
          sessions={sessions}
          anchorMs={props.anchorMs}
          takenIds={props.takenIds}
          entityType={props.entityType}
          entityId={props.entityId}
          entityName={props.entityName}
          onClose={() => setPicking(false)}
          onSelect={(session) => onChange(String(session.id))}
          onCreate={async (session) => {
            await props.onCreateSession(session);
            onChange(String(session.id));
          }}
        />
      ) : null}
    </div>
  );
}
