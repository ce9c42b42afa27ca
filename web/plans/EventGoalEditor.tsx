// "目标设置": the goal editor inside the event editor. It edits a copy of the goal; confirming
// hands back the normalised goal, or none when it was switched off.
import { Input, Select, Switch } from 'antd';
import { ChevronRight } from 'lucide-react';
import { useMemo, useState } from 'react';
import { DateField, EditorDialog, EditorHeader, useCloseGuard } from '../ui';
import { EVENT_GOAL_METRICS, eventGoalPeriodSummary, isChoiceProperty, type EventGoal } from './event_goal';
import {
  chooseGoalMetric, chooseGoalProperty, confirmGoal, goalAggregationShown, goalChoiceOptions, goalProperties, startingGoal,
} from './goal_editor';
import { EventGoalPeriodPicker } from './EventGoalPeriodPicker';
import styles from './EventGoalEditor.module.css';

type Plain = Record<string, unknown>;

/** The typed target: an empty or unreadable field is not a number. */
export const amountValue = (text: string) => (text.trim() === '' ? Number.NaN : Number(text));

export interface EventGoalEditorProps {
  initial: EventGoal | null;
  properties: readonly Plain[];
  enableFocus: boolean;
  /** Today's key, "YYYY-MM-DD". */
  today: string;
  /** A message to show at once (the event form found the goal invalid). */
  message?: string;
  onClose(): void;
  onSave(goal: EventGoal | null): void;
}

export function EventGoalEditor({ initial, properties, enableFocus, today, message: firstMessage = '', onClose, onSave }: EventGoalEditorProps) {
  const [start] = useState(() => startingGoal(initial, today));
  const [goal, setGoal] = useState<EventGoal>(start);
  const [message, setMessage] = useState(firstMessage);
  const [periodOpen, setPeriodOpen] = useState(false);
  const [amountText, setAmountText] = useState(() => (Number.isFinite(start.targetAmount) ? String(start.targetAmount) : ''));
  const dirty = JSON.stringify(goal) !== JSON.stringify(start);
  const guard = useCloseGuard(dirty, onClose);
  const change = (next: EventGoal) => {
    setGoal(next);
    setMessage('');
  };
  const measurable = useMemo(() => goalProperties(properties), [properties]);
  const property = measurable.find((p) => String(p.id) === goal.propertyId) ?? null;
  const choice = isChoiceProperty(property);
  const propertyMetric = goal.metricType === 'PROPERTY_VALUE';
  const confirm = () => {
    const result = confirmGoal(goal, properties, today);
    if (result.ok) onSave(result.goal);
    else setMessage(result.message);
  };
  return (
    <EditorDialog label="目标设置" onCancel={guard.requestClose} width={460}>
      <EditorHeader
        title="目标设置"
        subtitle="按目标周期累计事件完成情况"
        onClose={guard.requestClose}
        closeLabel="取消目标设置"
        onSave={confirm}
        saveLabel="保存目标设置"
      />
      <div className={styles.body}>
        <div className={styles.card}>
          <div className={styles.row}>
            <span className={styles.label}>启用目标</span>
            <Switch aria-label="启用目标" checked={goal.enabled} onChange={(on) => change({ ...goal, enabled: on })} />
          </div>
        </div>
        {goal.enabled ? (
          <div className={styles.card}>
            <label className={styles.field}>
              <span className={styles.label}>目标类别</span>
              <Select
                aria-label="目标类别"
                value={goal.metricType}
                options={EVENT_GOAL_METRICS.map((m) => ({ value: m.value, label: m.label }))}
                onChange={(metric) => change(chooseGoalMetric(goal, metric, properties))}
              />
            </label>
            {goal.metricType.startsWith('FOCUS') && !enableFocus ? (
              <p className={styles.note}>该事件尚未启用专注，建议先在编辑页打开专注计时。</p>
            ) : null}
            {propertyMetric ? (
              measurable.length === 0 ? (
                <p className={styles.note}>请先添加数字、评分或选项属性。</p>
              ) : (
                <label className={styles.field}>
                  <span className={styles.label}>统计属性</span>
                  <Select
                    aria-label="统计属性"
                    placeholder="请选择属性"
                    value={property ? goal.propertyId : undefined}
                    options={measurable.map((p) => ({ value: String(p.id), label: String(p.name ?? '') }))}
                    onChange={(id) => change(chooseGoalProperty(goal, id, properties))}
                  />
                </label>
              )
            ) : null}
            {propertyMetric && property && !choice ? (
              <div className={styles.row}>
                <span className={styles.label}>聚合方式</span>
                <div className={styles.types} role="group" aria-label="聚合方式">
                  {[['sum', '累计'], ['avg', '平均']].map(([value, label]) => (
                    <button
                      key={value}
                      type="button"
                      className={styles.type}
                      aria-pressed={goalAggregationShown(goal.aggregation) === value}
                      onClick={() => change({ ...goal, aggregation: value })}
                    >
                      {label}
                    </button>
                  ))}
                </div>
              </div>
            ) : null}
            {propertyMetric && property && choice ? (
              <label className={styles.field}>
                <span className={styles.label}>指定选项</span>
                <Select
                  aria-label="指定选项"
                  value={goal.choiceId ?? ''}
                  options={[{ value: '', label: '全部选项' }, ...goalChoiceOptions(property)]}
                  onChange={(id, option) =>
                    change({ ...goal, choiceId: id || null, choiceName: id ? String((option as { label?: unknown }).label ?? '') : null })
                  }
                />
              </label>
            ) : null}
            <button type="button" className={styles.linkRow} onClick={() => setPeriodOpen(true)}>
              <span className={styles.label}>目标周期</span>
              <span className={styles.value}>
                {eventGoalPeriodSummary(goal.frequency)}
                <ChevronRight size={16} aria-hidden="true" />
              </span>
            </button>
            <label className={styles.field}>
              <span className={styles.label}>开始日期</span>
              <DateField
                aria-label="开始日期"
                placeholder="事件创建日"
                className={styles.picker}
                value={goal.startDate ? goal.startDate.slice(0, 10) : ''}
                onChange={(day) => change({ ...goal, startDate: day || goal.startDate })}
              />
            </label>
            <label className={styles.field}>
              <span className={styles.label}>目标量</span>
              <span className={styles.amount}>
                <Input
                  type="number"
                  aria-label="目标量"
                  min={propertyMetric ? 0.001 : 1}
                  step={propertyMetric ? 'any' : 1}
                  value={amountText}
                  onChange={(e) => {
                    setAmountText(e.target.value);
                    change({ ...goal, targetAmount: amountValue(e.target.value) });
                  }}
                />
                <span className={styles.unit}>{goal.unit}</span>
              </span>
            </label>
          </div>
        ) : null}
        {message ? <p role="alert" className={styles.error}>{message}</p> : null}
      </div>
      {periodOpen ? (
        <EventGoalPeriodPicker
          initial={goal.frequency}
          startDate={goal.startDate}
          today={today}
          onClose={() => setPeriodOpen(false)}
          onSave={(frequency) => {
            change({ ...goal, frequency });
            setPeriodOpen(false);
          }}
        />
      ) : null}
    </EditorDialog>
  );
}
