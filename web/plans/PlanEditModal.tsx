// The plan editor and its period picker.
import { useMemo, useState } from 'react';
import { Button, Input, Modal, Select, Switch } from 'antd';
import { DateField, EditorDialog, SliderTabSwitch, useCloseGuard } from '../ui';
import { eventProperties } from '../core/model_properties';
import { uuid } from '../core/model_ids';
import { defaultGoalFrequency, eventGoalPeriodError, type GoalFrequency } from './event_goal';
import { toggledDay } from './goal_editor';
import { validatePlanDraft } from './plan_detail';
import {
  buildPlanFromDraft, dayOfKey, keyOfDay, LINKED_METHODS, PLAN_COUNT_FIELDS, PLAN_MULTI_TYPES, PLAN_SINGLE_TYPES, planDraftOf, planPeriodHelp,
  planPeriodMode, planPeriodSummary, planTargetHint, type PlanEditorDraft, type PlanPeriodMode,
} from './goal_page';
import type { Plan } from './plan_model';
import styles from './GoalContent.module.css';

type Row = Record<string, unknown> & { id: string };

const WEEKDAYS = ['一', '二', '三', '四', '五', '六', '日'];

export interface PlanRepeatPickerProps {
  initial: GoalFrequency;
  /** The plan had a custom rule: it stays on offer. */
  hadCustom: boolean;
  onClose(): void;
  onSave(frequency: GoalFrequency): void;
}

export function PlanRepeatPicker({ initial, hadCustom, onClose, onSave }: PlanRepeatPickerProps) {
  const [frequency, setFrequency] = useState<GoalFrequency>(() => ({ ...initial }));
  const [error, setError] = useState('');
  const mode = planPeriodMode(frequency.type);
  const change = (next: GoalFrequency) => {
    setFrequency(next);
    setError('');
  };
  const chooseMode = (next: PlanPeriodMode) => change({ ...frequency, type: next === 'NONE' ? 'NONE' : next === 'SINGLE' ? 'DAILY' : 'NATURAL_WEEK' });
  const types = mode === 'SINGLE' ? [...PLAN_SINGLE_TYPES, ...(hadCustom ? [['CUSTOM', '自定义日期'] as const] : [])] : mode === 'MULTI' ? PLAN_MULTI_TYPES : [];
  const count = PLAN_COUNT_FIELDS[frequency.type];
  const toggles = (key: 'weekDays' | 'monthDays', labels: readonly string[], names: (i: number) => string, legend: string) => (
    <fieldset className={styles.days}>
      <legend className={styles.legend}>{legend}</legend>
      {labels.map((label, i) => (
        <button
          key={label}
          type="button"
          className={styles.day}
          aria-label={names(i + 1)}
          aria-pressed={frequency[key].includes(i + 1)}
          onClick={() => change({ ...frequency, [key]: toggledDay(frequency[key], i + 1) })}
        >
          {label}
        </button>
      ))}
    </fieldset>
  );
  return (
    <Modal
      open
      title="计划执行周期"
      width={460}
      centered
      destroyOnHidden
      closable={{ 'aria-label': '关闭执行周期' }}
      onCancel={onClose}
      footer={null}
      zIndex={1100}
    >
      <div className={styles.form}>
        <SliderTabSwitch<PlanPeriodMode>
          options={[
            { value: 'NONE', label: '不设周期' },
            { value: 'SINGLE', label: '单日周期' },
            { value: 'MULTI', label: '多日周期' },
          ]}
          value={mode}
          onChange={chooseMode}
          ariaLabel="周期类型"
          size="small"
        />
        {types.length ? (
          <div className={styles.types} role="group" aria-label="周期选项">
            {types.map(([type, label]) => (
              <button key={type} type="button" className={styles.type} aria-pressed={frequency.type === type} onClick={() => change({ ...frequency, type })}>
                {label}
              </button>
            ))}
          </div>
        ) : null}
        {frequency.type === 'CUSTOM' ? <p className={styles.muted}>保留已有自定义日期规则。</p> : null}
        <p className={styles.muted} aria-live="polite">
          {planPeriodHelp(frequency)}
        </p>
        {frequency.type === 'WEEKLY' ? toggles('weekDays', WEEKDAYS, (d) => `周${WEEKDAYS[d - 1]}`, '选择星期') : null}
        {frequency.type === 'MONTHLY_DATE'
          ? toggles('monthDays', Array.from({ length: 31 }, (_, i) => String(i + 1)), (d) => `每月${d}日`, '选择日期')
          : null}
        {count ? (
          <label className={styles.inline}>
            <span>{count.label}</span>
            <Input
              type="number"
              aria-label={count.label}
              min={1}
              max={count.max}
              style={{ width: 96 }}
              value={Number.isFinite(Number(frequency[count.key])) ? String(frequency[count.key]) : ''}
              onChange={(e) => change({ ...frequency, [count.key]: e.target.value.trim() === '' ? Number.NaN : Number(e.target.value) })}
            />
            <span>{count.unit}</span>
          </label>
        ) : null}
        <p className={styles.summary}>当前选择：{planPeriodSummary(frequency)}</p>
        {error ? (
          <p role="alert" className={styles.error}>
            {error}
          </p>
        ) : null}
        <footer className={styles.footer}>
          <Button onClick={onClose}>取消</Button>
          <Button
            type="primary"
            onClick={() => {
              const message = eventGoalPeriodError(frequency);
              if (message) setError(message);
              else onSave(frequency);
            }}
          >
            保存周期
          </Button>
        </footer>
      </div>
    </Modal>
  );
}

export interface PlanEditModalProps {
  planGroups: readonly Row[];
  events: readonly Row[];
  todos: readonly Row[];
  initialGroupId: string;
  plan: Row | null;
  onClose(): void;
  onSave(plan: Plan & Row): void;
  now?: () => number;
}

const COMPLETION = [
  { value: 'CHECK_IN', label: '打卡', hint: '每次执行后打卡，标记完成。' },
  { value: 'QUANTIFIED', label: '量化', hint: '记录每次完成的数量，逐步达成目标。' },
  { value: 'LINKED', label: '关联', hint: '从已有事件、专注或待办中累计，无需重复记录。' },
] as const;

const nameOf = (row: Row | undefined) => String(row?.name ?? row?.title ?? '');

export function PlanEditModal({ planGroups, events, todos, initialGroupId, plan, onClose, onSave, now = Date.now }: PlanEditModalProps) {
  const initial = useMemo(() => planDraftOf(plan, initialGroupId), [plan, initialGroupId]);
  const [draft, setDraft] = useState<PlanEditorDraft>(initial);
  const [error, setError] = useState('');
  const [picking, setPicking] = useState(false);
  const guard = useCloseGuard(JSON.stringify(draft) !== JSON.stringify(initial), onClose);
  const set = (patch: Partial<PlanEditorDraft>) => {
    setDraft((d) => ({ ...d, ...patch }));
    setError('');
  };
  const type = draft.recordType;
  const linked = type.startsWith('LINKED_');
  const completion = linked ? 'LINKED' : type;
  const todoLink = type === 'LINKED_TODO';
  const focusLink = type.startsWith('LINKED_FOCUS_');
  const pool = todoLink ? todos : focusLink ? events.filter((e) => e.enable_focus === true) : events;
  const storedLink = plan && plan.linked_entity_id && !pool.some((r) => r.id === String(plan.linked_entity_id));
  const linkOptions = [
    ...pool.map((r) => ({ value: r.id, label: nameOf(r) })),
    ...(storedLink ? [{ value: String(plan.linked_entity_id), label: `${String(plan.linked_entity_name || '原关联对象')}（不可用）`, disabled: true }] : []),
  ];
  const event = events.find((e) => e.id === draft.linkedEntityId);
  const numberProps = eventProperties(event).filter((p) => String(p.type ?? '').toUpperCase() === 'NUMBER');
  const property = numberProps.find((p) => String(p.id) === draft.linkedPropertyId);
  // The plan's own property, gone from its (still chosen) event or with the event itself: shown, not offered.
  const storedProperty = plan && plan.linked_property_id && draft.linkedEntityId === String(plan.linked_entity_id ?? '')
    && !numberProps.some((p) => String(p.id) === String(plan.linked_property_id));
  const propertyOptions = [
    ...numberProps.map((p) => ({ value: String(p.id), label: String(p.name ?? '') })),
    ...(storedProperty ? [{ value: String(plan.linked_property_id), label: `${String(plan.linked_property_name || '原属性')}（不可用）`, disabled: true }] : []),
  ];
  const hasTarget = type === 'QUANTIFIED' || (linked && !todoLink && draft.targetEnabled);
  const fixedUnit = type === 'LINKED_FOCUS_DURATION' ? '分钟' : type === 'LINKED_EVENT_PROP' ? String(property?.unit ?? '') : linked ? '次' : null;
  const chooseMethod = (method: string) =>
    set({ recordType: method, linkedEntityId: null, linkedPropertyId: null, targetAmount: Number(draft.targetAmount) > 0 ? draft.targetAmount : '1' });

  const save = () => {
    const message = validatePlanDraft(draft, { groups: planGroups, events, todos });
    if (message) {
      setError(message);
      return;
    }
    const entity = (todoLink ? todos : events).find((r) => r.id === draft.linkedEntityId);
    const saved = buildPlanFromDraft(draft, plan, { entity: nameOf(entity) || null, property: property ? String(property.name ?? '') : null, propertyUnit: property ? String(property.unit ?? '') : null }, now(), uuid);
    onSave(saved as Plan & Row);
    onClose();
  };
  const startKey = keyOfDay(draft.startDay);
  return (
    <EditorDialog label={plan ? '编辑计划' : '新建计划'} onCancel={guard.requestClose} width={520}>
      <div className={styles.form}>
        <header className={styles.editorHead}>
          <div>
            <h3 className={styles.dialogTitle}>{plan ? '编辑计划' : '新建计划'}</h3>
            <p className={styles.dialogSub}>设置执行日期、执行周期和完成方式</p>
          </div>
          <button type="button" className="icon-button" aria-label="关闭计划编辑" title="关闭计划编辑" onClick={guard.requestClose}>
            ×
          </button>
        </header>
        <label className={styles.field}>
          <span>计划名称</span>
          <Input autoFocus placeholder="给计划起个名字" value={draft.name} maxLength={60} onChange={(e) => set({ name: e.target.value })} />
        </label>
        <label className={styles.field}>
          <span>所属计划组</span>
          <Select
            showSearch
            optionFilterProp="label"
            aria-label="所属计划组"
            placeholder="选择计划组"
            notFoundContent="暂无可选内容"
            value={draft.planGroupId || undefined}
            options={planGroups.map((g) => ({ value: g.id, label: String(g.name ?? '') }))}
            onChange={(v: string) => set({ planGroupId: v })}
          />
        </label>
        <h4 className={styles.formSection}>执行安排</h4>
        <div className={styles.field}>
          <span>日期范围</span>
          <SliderTabSwitch<string>
            options={[
              { value: 'NO_DATE', label: '不设日期' },
              { value: 'SINGLE_DAY', label: '单日' },
              { value: 'DATE_RANGE', label: '日期区间' },
            ]}
            value={draft.dateType}
            onChange={(v) => set({ dateType: v })}
            ariaLabel="日期范围"
            size="small"
          />
        </div>
        {draft.dateType === 'SINGLE_DAY' ? (
          <div className={styles.field}>
            <span>执行日期</span>
            <DateField aria-label="执行日期" value={startKey} onChange={(v) => set({ startDay: dayOfKey(v) })} placeholder="选择日期" />
          </div>
        ) : null}
        {draft.dateType === 'DATE_RANGE' ? (
          <div className={styles.twoFields}>
            <div className={styles.field}>
              <span>开始日期</span>
              <DateField aria-label="开始日期" value={startKey} onChange={(v) => set({ startDay: dayOfKey(v) })} placeholder="选择日期" />
            </div>
            <div className={styles.field}>
              <span>结束日期</span>
              <DateField aria-label="结束日期" value={keyOfDay(draft.endDay)} min={startKey || undefined} onChange={(v) => set({ endDay: dayOfKey(v) })} placeholder="选择日期" />
            </div>
          </div>
        ) : null}
        <button type="button" className={styles.periodRow} onClick={() => setPicking(true)}>
          <span>执行周期</span>
          <strong>{planPeriodSummary(draft.frequency)}</strong>
        </button>
        <h4 className={styles.formSection}>完成方式</h4>
        <SliderTabSwitch<string>
          options={COMPLETION.map((c) => ({ value: c.value, label: c.label }))}
          value={completion}
          onChange={(v) => chooseMethod(v === 'LINKED' ? 'LINKED_EVENT_COUNT' : v)}
          ariaLabel="完成方式"
          size="small"
        />
        <p className={styles.muted}>{COMPLETION.find((c) => c.value === completion)?.hint}</p>
        {linked ? (
          <>
            <label className={styles.field}>
              <span>关联方式</span>
              <Select aria-label="关联方式" value={type} options={LINKED_METHODS.map(([value, label]) => ({ value, label }))} onChange={chooseMethod} />
            </label>
            {pool.length === 0 && !storedLink ? (
              <p className={styles.muted}>暂无可关联的{todoLink ? '待办' : focusLink ? '已开启专注的事件' : '事件'}，请先创建。</p>
            ) : (
              <label className={styles.field}>
                <span>{todoLink ? '关联待办' : '关联事件'}</span>
                <Select
                  showSearch
                  optionFilterProp="label"
                  aria-label={todoLink ? '关联待办' : '关联事件'}
                  placeholder={todoLink ? '搜索并选择待办' : '搜索并选择事件'}
                  notFoundContent="暂无可选内容"
                  value={draft.linkedEntityId ?? undefined}
                  options={linkOptions}
                  onChange={(v: string) => set({ linkedEntityId: v, linkedPropertyId: null })}
                />
              </label>
            )}
            {type === 'LINKED_EVENT_PROP' ? (
              <label className={styles.field}>
                <span>数值属性</span>
                <Select
                  aria-label="数值属性"
                  placeholder={numberProps.length ? '选择数值属性' : '暂无数值属性'}
                  value={draft.linkedPropertyId ?? undefined}
                  options={propertyOptions}
                  onChange={(v: string) => set({ linkedPropertyId: v })}
                />
              </label>
            ) : null}
            <div className={styles.field}>
              <span>统计范围</span>
              <SliderTabSwitch<string>
                options={[
                  { value: 'INCLUDE_HISTORY', label: '包含历史记录' },
                  { value: 'FROM_BINDING_TIME', label: '从本次关联开始' },
                ]}
                value={draft.statsMode}
                onChange={(v) => set({ statsMode: v })}
                ariaLabel="统计范围"
                size="small"
              />
            </div>
            {todoLink ? null : (
              <label className={styles.inline}>
                <span>设置目标量</span>
                <Switch aria-label="设置目标量" checked={draft.targetEnabled} onChange={(on) => set({ targetEnabled: on })} />
              </label>
            )}
          </>
        ) : null}
        {hasTarget ? (
          <div className={styles.field}>
            <span>目标量</span>
            <small className={styles.muted}>{planTargetHint(String(draft.frequency.type ?? 'NONE'))}</small>
            <div className={styles.inline}>
              <Input type="number" aria-label="目标量" min={0} style={{ width: 120 }} value={String(draft.targetAmount ?? '')} onChange={(e) => set({ targetAmount: e.target.value })} />
              {fixedUnit !== null ? <span>{fixedUnit}</span> : <Input aria-label="单位" placeholder="单位" style={{ width: 100 }} value={draft.unit} maxLength={8} onChange={(e) => set({ unit: e.target.value })} />}
            </div>
          </div>
        ) : null}
        {error ? (
          <p role="alert" className={styles.error}>
            {error}
          </p>
        ) : null}
        <footer className={styles.footer}>
          <span className={styles.muted}>{planPeriodSummary(draft.frequency)}</span>
          <span className={styles.spacer} />
          <Button onClick={guard.requestClose}>取消</Button>
          <Button type="primary" onClick={save}>
            {plan ? '保存修改' : '创建计划'}
          </Button>
        </footer>
      </div>
      {picking ? (
        <PlanRepeatPicker
          initial={{ ...defaultGoalFrequency(), ...draft.frequency } as GoalFrequency}
          hadCustom={String(plan?.repeat_type ?? '').toUpperCase() === 'CUSTOM'}
          onClose={() => setPicking(false)}
          onSave={(frequency) => {
            set({ frequency: { ...frequency, skipLegalHolidays: false } });
            setPicking(false);
          }}
        />
      ) : null}
    </EditorDialog>
  );
}
