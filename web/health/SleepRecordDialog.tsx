import { Modal, Select } from 'antd';
import { useState } from 'react';
import type { NewSleepRecord } from './sleep_actions';
import { manualRecordOptions, recordMinuteChoices, type SleepGoal, type SleepRecordType } from './sleep_model';
import { formatCardDate, formatMinute, formatWindow, localDateTime, systemTimeZone, zonedTimestamp } from './sleep_time';
import styles from './SleepGoalModal.module.css';

export interface SleepRecordDialogProps {
  goal: SleepGoal;
  type: SleepRecordType;
  cycleDate: string;
  /** The state store's `addSleepRecord`. */
  addSleepRecord: (input: NewSleepRecord) => unknown;
  onClose: () => void;
  now?: () => number;
  zone?: string;
}

/** Records a night's sleep or wake-up time after the fact, within the card's window. */
export function SleepRecordDialog({ goal, type, cycleDate, addSleepRecord, onClose, now = Date.now, zone = systemTimeZone() }: SleepRecordDialogProps) {
  const time = now();
  const ranges = manualRecordOptions(goal, type, cycleDate, zone, time);
  const [rangeIndex, setRangeIndex] = useState(0);
  const range = ranges[Math.min(rangeIndex, ranges.length - 1)];
  const [minute, setMinute] = useState(() => range?.start ?? 0);
  const today = localDateTime(time, zone).date;
  const verb = cycleDate < today ? '补记' : '记录';
  const bounds = type === 'SLEEP' ? [goal.sleep_start_minute, goal.sleep_end_minute] : [goal.wake_start_minute, goal.wake_end_minute];
  const pickRange = (index: number) => {
    setRangeIndex(index);
    setMinute(ranges[index].start);
  };
  const confirm = () => {
    if (!range) return;
    addSleepRecord({ goalId: goal.id, cycleDate, recordType: type, recordTime: zonedTimestamp(range.date, minute, zone), source: 'MANUAL' });
    onClose();
  };
  return (
    <Modal
      open
      title={`${verb}${formatCardDate(cycleDate)}${type === 'SLEEP' ? '睡觉' : '起床'}时间`}
      onCancel={onClose}
      onOk={confirm}
      okText="确定"
      cancelText="取消"
      okButtonProps={{ disabled: !range }}
      width={400}
      destroyOnHidden
    >
      <p className={styles.hint}>可选时段：{formatWindow(bounds[0], bounds[1])}</p>
      {range ? (
        <div className={styles.window} style={{ marginTop: 12 }}>
          <Select
            aria-label="日期"
            value={rangeIndex}
            onChange={pickRange}
            options={ranges.map((r, i) => ({ value: i, label: r.label }))}
            style={{ flex: 1 }}
          />
          <Select
            aria-label="时间"
            value={minute}
            onChange={setMinute}
            options={recordMinuteChoices(range).map((m) => ({ value: m, label: formatMinute(m) }))}
            style={{ flex: 1 }}
            showSearch
          />
        </div>
      ) : null}
    </Modal>
  );
}
