// The record editor ("record-form"): when it happened, its end with the shift buttons, the
// linked focus session and one field per property. The fields are plain form controls the
// record writer reads; the container holds the times and the session.
import { Switch } from 'antd';
import { X } from 'lucide-react';
import { useRef, useState, type FormEvent } from 'react';
import { DateTimeField, EditorDialog, EventIcon, tokens } from '../ui';
import { DynamicPropertyField } from './DynamicPropertyField';
import { LinkedFocusControl } from './FocusLinking';
import { displayColor } from './event_model';
import { END_SHIFTS, endShiftLabel } from './record_editor';
import type { FocusSession } from './focus_sessions';
import styles from './RecordModal.module.css';

type Row = Record<string, unknown>;

export const RECORD_FORM_ID = 'record-form';

/** A date-time picker shown as "YYYY/MM/DD HH:mm", carried as "YYYY-MM-DDTHH:mm" in the field `name`. */
export function RecordDateTimeField({ name, value, onChange, label }: { name: string; value: string; onChange(value: string): void; label?: string }) {
  return (
    <>
      <DateTimeField value={value} onChange={onChange} format="YYYY/MM/DD HH:mm" placeholder="请选择日期时间" aria-label={label} className={styles.picker} />
      <input type="hidden" name={name} value={value} />
    </>
  );
}

export interface RecordModalProps {
  event: Row;
  record: Row | null;
  startValue: string;
  endValue: string;
  properties: Row[];
  initialPropertyValues: Record<string, string>;
  hasEndTime: boolean;
  focusSessions: FocusSession[];
  focusSessionId: string | null;
  takenFocusIds: ReadonlySet<string>;
  anchorMs: number | null;
  onFocusSessionChange(sessionId: string | null): void;
  onCreateFocusSession(session: FocusSession): void | Promise<void>;
  /** Asks before dropping changes (see the editors' close guard). */
  onClose(): void;
  onSave(form: HTMLFormElement): void;
  onEndTimeToggle(on: boolean): void;
  onDateTimeChange(field: 'start' | 'end', value: string): void;
  onShiftEndTime(minutes: number): void;
  /** A field of the form was typed into or picked. */
  onFieldsTouched(): void;
}

export function RecordModal(props: RecordModalProps) {
  const { event, record } = props;
  const title = record ? '编辑事件记录' : '新建事件记录';
  const form = useRef<HTMLFormElement>(null);
  const [touchedOnce, setTouchedOnce] = useState(false);
  const touched = () => {
    if (touchedOnce) return;
    setTouchedOnce(true);
    props.onFieldsTouched();
  };
  const submit = (e: FormEvent<HTMLFormElement>) => {
    e.preventDefault();
    props.onSave(e.currentTarget);
  };
  const color = displayColor(event.color, tokens.colorPrimary);
  return (
    <EditorDialog label={title} onCancel={props.onClose} width={480}>
      <form id={RECORD_FORM_ID} ref={form} className={styles.form} onSubmit={submit} noValidate>
        <header className={styles.header}>
          <span className={styles.badge} style={{ background: color }}>
            <EventIcon icon={String(event.icon ?? '')} fallback="📝" className={styles.badgeIcon} />
          </span>
          <span className={styles.heading}>
            <strong className={styles.title}>{title}</strong>
            <span className={styles.eventName}>{String(event.name ?? '')}</span>
          </span>
          <button type="button" className="icon-button" aria-label="关闭" title="关闭" onClick={props.onClose}>
            <X size={18} />
          </button>
        </header>
        <div className={styles.body}>
          <input type="hidden" name="event_id" value={String(event.id)} />
          {record ? <input type="hidden" name="record_id" value={String(record.id)} /> : null}
          <input type="hidden" name="focus_session_id" value={props.focusSessionId ?? ''} />
          <section className={styles.field}>
            <span className={styles.label}>
              记录时间<span className={styles.required}> *</span>
            </span>
            <RecordDateTimeField name="start_timestamp" label="记录时间" value={props.startValue} onChange={(v) => props.onDateTimeChange('start', v)} />
          </section>
          <section className={styles.field}>
            <div className={styles.switchRow}>
              <span className={styles.label}>结束时间</span>
              <Switch aria-label="结束时间" checked={props.hasEndTime} onChange={props.onEndTimeToggle} />
              {props.hasEndTime ? <input type="hidden" name="has_end" value="on" /> : null}
            </div>
            {props.hasEndTime ? (
              <>
                <RecordDateTimeField name="end_timestamp" label="结束时间" value={props.endValue} onChange={(v) => props.onDateTimeChange('end', v)} />
                <div className={styles.shifts} role="group" aria-label="调整结束时间">
                  {END_SHIFTS.map((minutes) => (
                    <button
                      key={minutes}
                      type="button"
                      className={styles.shift}
                      aria-label={`结束时间${minutes > 0 ? '推后' : '提前'} ${Math.abs(minutes)} 分钟`}
                      onClick={() => props.onShiftEndTime(minutes)}
                    >
                      {endShiftLabel(minutes)}
                    </button>
                  ))}
                </div>
              </>
            ) : null}
          </section>
          <section className={styles.field}>
            <span className={styles.label}>专注记录</span>
            <LinkedFocusControl
              sessions={props.focusSessions}
              entityType="event_item"
              entityId={String(event.id)}
              entityName={String(event.name ?? '')}
              anchorMs={props.anchorMs}
              takenIds={props.takenFocusIds}
              value={props.focusSessionId}
              onChange={props.onFocusSessionChange}
              onCreateSession={props.onCreateFocusSession}
              variant="field"
            />
          </section>
          <div className={styles.properties} onChange={touched} onInput={touched} onClickCapture={(e) => (e.target as HTMLElement).closest('button') && touched()}>
            {props.properties.length === 0 ? (
              <div className={styles.noProperties}>
                <strong>这个事件没有动态属性</strong>
                <span>保存后会生成一条纯时间记录。</span>
              </div>
            ) : (
              props.properties.map((property) => (
                <DynamicPropertyField
                  key={String(property.id)}
                  property={property}
                  value={props.initialPropertyValues[String(property.id)]}
                  recordId={record ? String(record.id) : undefined}
                />
              ))
            )}
          </div>
        </div>
        <footer className={styles.footer}>
          <button type="button" className="soft-button" onClick={props.onClose}>
            取消
          </button>
          <button type="submit" className={`soft-button ${styles.primary}`}>
            {record ? '保存修改' : '保存记录'}
          </button>
        </footer>
      </form>
    </EditorDialog>
  );
}
