// "目标周期": the period picker of the event goal editor.
import { Input, Modal, Switch } from 'antd';
import { useState } from 'react';
import { SliderTabSwitch } from '../ui';
import { eventGoalPeriodError, type GoalFrequency } from './event_goal';
import {
  choosePeriodMode, choosePeriodType, PERIOD_COUNT_FIELDS, PERIOD_MODES, periodDescription, periodModeOf, periodTypeButtons, toggledDay,
  type PeriodMode,
} from './goal_editor';
import styles from './EventGoalEditor.module.css';

export interface EventGoalPeriodPickerProps {
  initial: GoalFrequency;
  startDate: string | null;
  today: string;
  onClose(): void;
  onSave(frequency: GoalFrequency): void;
}

const WEEKDAYS = ['一', '二', '三', '四', '五', '六', '日'];
const MONTH_DAYS = Array.from({ length: 31 }, (_, i) => i + 1);

export function EventGoalPeriodPicker({ initial, startDate, today, onClose, onSave }: EventGoalPeriodPickerProps) {
  const [frequency, setFrequency] = useState<GoalFrequency>(() => ({ ...initial }));
  const [error, setError] = useState('');
  const mode = periodModeOf(frequency.type);
  const change = (next: GoalFrequency) => {
    setFrequency(next);
    setError('');
  };
  const count = PERIOD_COUNT_FIELDS[frequency.type];
  const days = (list: readonly number[], key: 'weekDays' | 'monthDays', labels: readonly (string | number)[], legend: string) => (
    <fieldset className={styles.days} data-kind={key}>
      <legend className={styles.label}>{legend}</legend>
      {labels.map((label, index) => {
        const day = index + 1;
        return (
          <button
            key={day}
            type="button"
            className={styles.day}
            aria-pressed={list.includes(day)}
            onClick={() => change({ ...frequency, [key]: toggledDay(list, day) })}
          >
            {label}
          </button>
        );
      })}
    </fieldset>
  );
  return (
    <Modal
      open
      title="目标周期"
      width={440}
      centered
      destroyOnHidden
      onCancel={onClose}
      cancelText="取消"
      okText="保存周期"
      onOk={() => {
        const message = eventGoalPeriodError(frequency);
        if (message) setError(message);
        else onSave(frequency);
      }}
    >
      <div className={styles.stack}>
        <div className={styles.row}>
          <span className={styles.label}>周期类型</span>
          <SliderTabSwitch<PeriodMode>
            options={PERIOD_MODES.map((m) => ({ value: m.mode, label: m.label }))}
            value={mode}
            onChange={(next) => change(choosePeriodMode(frequency, next))}
            ariaLabel="周期类型"
            size="small"
          />
        </div>
        <p className={styles.note}>{periodDescription(frequency, startDate, today)}</p>
        {mode === 'NONE' ? null : (
          <div className={styles.types} role="group" aria-label="周期">
            {periodTypeButtons(mode, initial.type).map(([type, label]) => (
              <button key={type} type="button" className={styles.type} aria-pressed={frequency.type === type} onClick={() => change(choosePeriodType(frequency, type))}>
                {label}
              </button>
            ))}
          </div>
        )}
        {frequency.type === 'WEEKLY' ? days(frequency.weekDays, 'weekDays', WEEKDAYS, '选择星期') : null}
        {frequency.type === 'MONTHLY_DATE' ? days(frequency.monthDays, 'monthDays', MONTH_DAYS, '选择日期') : null}
        {count ? (
          <label className={styles.row}>
            <span className={styles.label}>{count.label}</span>
            <span className={styles.amount}>
              <Input
                type="number"
                aria-label={count.label}
                min={1}
                max={count.max}
                step={1}
                value={Number.isFinite(Number(frequency[count.key])) ? String(frequency[count.key]) : ''}
                onChange={(e) => change({ ...frequency, [count.key]: e.target.value.trim() === '' ? Number.NaN : Number(e.target.value) })}
              />
              <span>{count.unit}</span>
            </span>
          </label>
        ) : null}
        {frequency.type === 'CUSTOM' ? <p className={styles.note}>沿用已有的自定义执行日期。</p> : null}
        {mode === 'SINGLE' ? (
          <div className={styles.row}>
            <span className={styles.switchText}>
              <span>跳过法定节假日</span>
              <small>遇法定节假日顺延到下一工作日</small>
            </span>
            <Switch aria-label="跳过法定节假日" checked={frequency.skipLegalHolidays} onChange={(on) => change({ ...frequency, skipLegalHolidays: on })} />
          </div>
        ) : null}
        {error ? <p role="alert" className={styles.error}>{error}</p> : null}
      </div>
    </Modal>
  );
}
