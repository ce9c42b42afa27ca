import { Input, Modal } from 'antd';
import { useMemo, useState } from 'react';
import { DEFAULT_SLEEP_CARD_TITLE, type SleepGoal } from './sleep_model';
import {
  SLEEP_GOAL_HINT, type SleepGoalForm, sleepGoalFormDefaults, sleepGoalFormError, sleepGoalFromForm,
} from './sleep_goal_form';
import styles from './SleepGoalModal.module.css';

export interface SleepGoalModalProps {
  /** The card to edit; none for a new card. */
  goal: SleepGoal | null;
  taskListId: string | null;
  /** The state store's `saveSleepGoal`. */
  saveSleepGoal: (goal: SleepGoal) => unknown;
  onClose: () => void;
  now?: () => number;
}

const CLOCK_FIELDS: { key: keyof SleepGoalForm; label: string }[][] = [
  [{ key: 'wakeStart', label: '起床开始' }, { key: 'wakeEnd', label: '起床结束' }],
  [{ key: 'sleepStart', label: '睡觉开始' }, { key: 'sleepEnd', label: '睡觉结束' }],
];

/** The sleep card's editor: a name and the two windows. */
export function SleepGoalModal({ goal, taskListId, saveSleepGoal, onClose, now = Date.now }: SleepGoalModalProps) {
  const [form, setForm] = useState(() => sleepGoalFormDefaults(goal));
  const error = useMemo(() => sleepGoalFormError(form), [form]);
  const set = (key: keyof SleepGoalForm) => (e: React.ChangeEvent<HTMLInputElement>) => setForm((f) => ({ ...f, [key]: e.target.value }));
  const save = () => {
    if (error) return;
    saveSleepGoal(sleepGoalFromForm(form, goal, taskListId, now()));
    onClose();
  };
  return (
    <Modal
      open
      title={goal ? '起床睡觉设置' : '添加起床睡觉卡片'}
      onCancel={onClose}
      onOk={save}
      okText="保存"
      cancelText="取消"
      okButtonProps={{ disabled: Boolean(error) }}
      width={440}
      destroyOnHidden
    >
      <label className={styles.field}>
        <span className={styles.label}>卡片名称</span>
        <Input value={form.title} placeholder={DEFAULT_SLEEP_CARD_TITLE} aria-label="卡片名称" onChange={set('title')} />
      </label>
      {CLOCK_FIELDS.map((pair, i) => (
        <div className={styles.field} key={pair[0].key}>
          <span className={styles.label}>{i === 0 ? '起床时段' : '睡觉时段'}</span>
          <div className={styles.window}>
            <Input value={form[pair[0].key]} aria-label={pair[0].label} placeholder="HH:mm" maxLength={5} inputMode="numeric" onChange={set(pair[0].key)} />
            <span className={styles.dash}>至</span>
            <Input value={form[pair[1].key]} aria-label={pair[1].label} placeholder="HH:mm" maxLength={5} inputMode="numeric" onChange={set(pair[1].key)} />
          </div>
        </div>
      ))}
      <p className={styles.hint} data-error={error ? 'true' : 'false'} role={error ? 'alert' : undefined}>{error ?? SLEEP_GOAL_HINT}</p>
    </Modal>
  );
}
