// The amount dialog and the water and weight card editors.
import { Input, InputNumber, Modal, Segmented, Switch } from 'antd';
import { useState } from 'react';
import { uuid } from '../core/model_ids';
import {
  DEFAULT_DAILY_GOAL, DEFAULT_QUICK_AMOUNTS, num, readAmount, type WaterGoal, type WeightGoal,
} from './water_weight';
import styles from './Health.module.css';

export interface AmountInputModalProps {
  title: string;
  unit: string;
  placeholder: string;
  initial?: number | null;
  step?: number;
  /** Why a read value may not be saved, or none. */
  check?: (value: number) => string | null;
  onConfirm(value: number): void;
  onClose(): void;
}

/** "数值（unit）": a number above 0; Enter confirms. */
export function AmountInputModal({ title, unit, placeholder, initial, step = 1, check, onConfirm, onClose }: AmountInputModalProps) {
  const [text, setText] = useState(initial !== null && initial !== undefined ? String(initial) : '');
  const [error, setError] = useState<string | null>(null);
  const value = readAmount(text);
  const confirm = () => {
    if (value === null) return;
    const problem = check?.(value) ?? null;
    if (problem) {
      setError(problem);
      return;
    }
    onConfirm(value);
    onClose();
  };
  return (
    <Modal open title={title} okText="确定" cancelText="取消" onOk={confirm} onCancel={onClose} okButtonProps={{ disabled: value === null }} width={360} destroyOnHidden>
      <label className={styles.field}>
        <span className={styles.label}>数值（{unit}）</span>
        <Input
          autoFocus
          type="number"
          inputMode="decimal"
          step={step}
          aria-label={`数值（${unit}）`}
          placeholder={placeholder}
          value={text}
          status={error ? 'error' : undefined}
          onChange={(e) => {
            setText(e.target.value);
            setError(null);
          }}
          onPressEnter={confirm}
        />
      </label>
      <p className={styles.hint} role={error ? 'alert' : undefined} data-error={error ? 'true' : 'false'}>{error ?? ''}</p>
    </Modal>
  );
}

export interface WaterGoalModalProps {
  goal: WaterGoal | null;
  taskListId: string;
  onSave(goal: WaterGoal): void;
  onClose(): void;
  now?: () => number;
}

const wholeOrZero = (v: unknown) => {
  const n = num(v);
  return n === null ? 0 : Math.max(0, Math.round(n));
};

export function WaterGoalModal({ goal, taskListId, onSave, onClose, now = Date.now }: WaterGoalModalProps) {
  const [title, setTitle] = useState(goal?.card_title ?? '');
  const [daily, setDaily] = useState<number | null>(goal ? num(goal.daily_goal) : DEFAULT_DAILY_GOAL);
  const [quick, setQuick] = useState<(number | null)[]>(
    goal ? [num(goal.quick_amount1), num(goal.quick_amount2), num(goal.quick_amount3)] : [...DEFAULT_QUICK_AMOUNTS],
  );
  const valid = title.trim() !== '' && daily !== null && Number.isFinite(daily) && daily > 0;
  const save = () => {
    if (!valid) return;
    const at = now();
    onSave({
      id: goal?.id ?? uuid(),
      task_list_id: goal?.task_list_id ?? taskListId,
      daily_goal: Math.round(daily as number),
      card_title: title.trim(),
      quick_amount1: wholeOrZero(quick[0]),
      quick_amount2: wholeOrZero(quick[1]),
      quick_amount3: wholeOrZero(quick[2]),
      view_type: goal?.view_type || 'week',
      status: 'active',
      created_at: goal?.created_at ?? at,
      updated_at: at,
    });
    onClose();
  };
  return (
    <Modal open title={goal ? '编辑喝水目标' : '添加喝水卡片'} okText="保存" cancelText="取消" onOk={save} onCancel={onClose} okButtonProps={{ disabled: !valid }} width={420} destroyOnHidden>
      <label className={styles.field}>
        <span className={styles.label}>卡片标题</span>
        <Input aria-label="卡片标题" placeholder="例如：每天喝够水" value={title} maxLength={20} onChange={(e) => setTitle(e.target.value)} />
      </label>
      <label className={styles.field}>
        <span className={styles.label}>每日目标（ml）</span>
        <InputNumber aria-label="每日目标（ml）" min={1} max={20000} value={daily} onChange={(v) => setDaily(v === null ? null : Number(v))} style={{ width: '100%' }} />
      </label>
      <div className={styles.field}>
        <span className={styles.label}>快捷水量（ml）</span>
        <div className={styles.row3}>
          {quick.map((q, i) => (
            <InputNumber
              key={i}
              aria-label={`快捷水量 ${i + 1}`}
              min={0}
              max={5000}
              value={q}
              onChange={(v) => setQuick((all) => all.map((x, j) => (j === i ? (v === null ? null : Number(v)) : x)))}
            />
          ))}
        </div>
      </div>
    </Modal>
  );
}

export interface WeightGoalModalProps {
  goal: WeightGoal | null;
  taskListId: string;
  onSave(goal: WeightGoal): void;
  onClose(): void;
  now?: () => number;
}

export function WeightGoalModal({ goal, taskListId, onSave, onClose, now = Date.now }: WeightGoalModalProps) {
  const [title, setTitle] = useState(goal?.card_title ?? '');
  const [hasTarget, setHasTarget] = useState(Boolean(goal?.has_target_weight));
  const [target, setTarget] = useState<number | null>(goal ? num(goal.target_weight) : 65);
  const [height, setHeight] = useState<number | null>(goal ? num(goal.height) : 170);
  const [gender, setGender] = useState<string>(goal?.gender === 'FEMALE' ? 'FEMALE' : 'MALE');
  const [showBmi, setShowBmi] = useState(goal ? goal.need_show_bmi !== false : true);
  const valid = title.trim() !== '' && height !== null && height > 0 && (!hasTarget || (target !== null && target > 0));
  const save = () => {
    if (!valid) return;
    const at = now();
    onSave({
      id: goal?.id ?? uuid(),
      task_list_id: goal?.task_list_id ?? taskListId,
      target_weight: target === null || !Number.isFinite(target) ? 0 : Math.round(target * 10) / 10,
      has_target_weight: hasTarget,
      height: Math.round(height as number),
      gender,
      need_show_bmi: showBmi,
      card_title: title.trim(),
      status: 'active',
      created_at: goal?.created_at ?? at,
      updated_at: at,
    });
    onClose();
  };
  return (
    <Modal open title={goal ? '编辑体重目标' : '添加体重卡片'} okText="保存" cancelText="取消" onOk={save} onCancel={onClose} okButtonProps={{ disabled: !valid }} width={420} destroyOnHidden>
      <label className={styles.field}>
        <span className={styles.label}>卡片标题</span>
        <Input aria-label="卡片标题" placeholder="例如：减重计划" value={title} maxLength={20} onChange={(e) => setTitle(e.target.value)} />
      </label>
      <div className={styles.switchRow}>
        <span>启用目标体重</span>
        <Switch aria-label="启用目标体重" checked={hasTarget} onChange={setHasTarget} />
      </div>
      {hasTarget ? (
        <label className={styles.field}>
          <span className={styles.label}>目标体重（kg）</span>
          <InputNumber aria-label="目标体重（kg）" min={2} max={500} step={0.1} value={target} onChange={(v) => setTarget(v === null ? null : Number(v))} style={{ width: '100%' }} />
        </label>
      ) : null}
      <label className={styles.field}>
        <span className={styles.label}>身高（cm）</span>
        <InputNumber aria-label="身高（cm）" min={30} max={260} value={height} onChange={(v) => setHeight(v === null ? null : Number(v))} style={{ width: '100%' }} />
      </label>
      <div className={styles.field}>
        <span className={styles.label}>性别</span>
        <Segmented aria-label="性别" value={gender} onChange={(v) => setGender(String(v))} options={[{ label: '男', value: 'MALE' }, { label: '女', value: 'FEMALE' }]} />
      </div>
      <div className={styles.switchRow}>
        <span>显示 BMI</span>
        <Switch aria-label="显示 BMI" checked={showBmi} onChange={setShowBmi} />
      </div>
    </Modal>
  );
}
