import { Button, InputNumber, Modal, Segmented } from 'antd';
import { useState } from 'react';
import type { EntityPatch } from '../core/patch_stamp';
import { askConfirm, DateTimeField } from '../ui';
import type { SleepNap } from './sleep_model';
import {
  checkNapDialog, deletedNap, editedNap, NAP_DELETE_CONFIRM, NAP_DELETED, NAP_DIALOG_TITLE, NAP_SAVED, napDialogDefaults,
  type NapDialogFields, type NapDialogMode, napDurationSuffix, newNap,
} from './sleep_naps';
import styles from './NapDialog.module.css';

export interface NapDialogProps {
  goalId: string;
  /** The nap to edit; none for a new one. */
  nap: SleepNap | null;
  /** The day the dialog was opened for ("YYYY-MM-DD"). */
  selectedDate: string;
  /** The state store's `saveEntities`. */
  saveEntities: (patch: EntityPatch, message?: string) => unknown;
  onClose: () => void;
  now?: () => number;
  confirm?: (text: string) => boolean | Promise<boolean>;
}

const pad = (n: number) => String(n).padStart(2, '0');

/** Local "YYYY-MM-DDTHH:mm" of a time, the value of a date-and-time field. */
export function toLocalInput(ms: number | null): string {
  if (ms === null || !Number.isFinite(ms)) return '';
  const d = new Date(ms);
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}T${pad(d.getHours())}:${pad(d.getMinutes())}`;
}

export function fromLocalInput(text: string): number | null {
  const m = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})$/.exec(text);
  if (!m) return null;
  const t = new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3]), Number(m[4]), Number(m[5])).getTime();
  return Number.isFinite(t) ? t : null;
}

const MODES: { label: string; value: NapDialogMode }[] = [{ label: '按起止', value: 'range' }, { label: '按结束时间', value: 'end' }];

/** "午睡时段": records or edits one nap, either by start and end or by length and end. */
export function NapDialog({ goalId, nap, selectedDate, saveEntities, onClose, now = Date.now, confirm = (t) => askConfirm(t, { okText: '删除', danger: true }) }: NapDialogProps) {
  const [fields, setFields] = useState<NapDialogFields>(() => napDialogDefaults(nap, selectedDate, now()));
  const current = now();
  const check = checkNapDialog(fields, current);
  const set = (patch: Partial<NapDialogFields>) => setFields((f) => ({ ...f, ...patch }));
  const save = () => {
    if (check.error || check.start === null || check.end === null) return;
    const row = nap ? editedNap(nap, check.start, check.end, now()) : newNap(goalId, check.start, check.end, now());
    saveEntities({ sleep_naps: [row] }, NAP_SAVED);
    onClose();
  };
  const remove = async () => {
    if (!nap || !(await confirm(NAP_DELETE_CONFIRM))) return;
    saveEntities({ sleep_naps: [deletedNap(nap, now())] }, NAP_DELETED);
    onClose();
  };
  return (
    <Modal
      open
      title={NAP_DIALOG_TITLE}
      onCancel={onClose}
      width={400}
      destroyOnHidden
      footer={[
        nap ? <Button key="delete" danger onClick={() => void remove()}>删除</Button> : null,
        <Button key="cancel" onClick={onClose}>取消</Button>,
        <Button key="save" type="primary" disabled={Boolean(check.error)} onClick={save}>保存</Button>,
      ]}
    >
      <Segmented block options={MODES} value={fields.mode} onChange={(mode) => set({ mode: mode as NapDialogMode })} className={styles.modes} />
      {fields.mode === 'range' ? (
        <label className={styles.row}>
          <span className={styles.label}>开始</span>
          <DateTimeField aria-label="开始" value={toLocalInput(fields.start)} onChange={(v) => set({ start: fromLocalInput(v) })} />
        </label>
      ) : (
        <label className={styles.row}>
          <span className={styles.label}>持续</span>
          <span className={styles.duration}>
            <InputNumber
              aria-label="持续"
              min={1}
              max={360}
              precision={0}
              value={fields.duration}
              onChange={(v) => set({ duration: typeof v === 'number' ? v : null })}
            />
            <span>分钟{fields.duration !== null ? napDurationSuffix(fields.duration) : ''}</span>
          </span>
        </label>
      )}
      <label className={styles.row}>
        <span className={styles.label}>醒来</span>
        <DateTimeField
          aria-label="醒来"
          max={toLocalInput(current).slice(0, 10)}
          value={toLocalInput(fields.end)}
          onChange={(v) => set({ end: fromLocalInput(v) })}
        />
      </label>
      <p className={styles.hint} data-error={check.error ? 'true' : 'false'} role={check.error ? 'alert' : undefined}>{check.hint}</p>
    </Modal>
  );
}
