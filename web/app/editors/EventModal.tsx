// The event editor ("event-form"): icon, name, list, theme colour and tags; focus and quick
// record; the property list; the goal; the card's view and button. Every value the writer reads
// travels in a hidden field built from the editor's state.
import { Input, Modal, Select, Switch, type InputRef } from 'antd';
import { ArrowDown, ArrowUp, ChevronRight, Plus, Trash2 } from 'lucide-react';
import { useEffect, useRef, useState, type FormEvent, type KeyboardEvent } from 'react';
import {
  ColorPresetPopup, DynamicPropertyEditor, EVENT_VIEW_TYPE_OPTIONS, newDynamicProperty, PropertyTypePicker, propertySummary, themeColorCss,
  type DynamicProperty,
} from '../../events';
import { EventGoalEditor, eventGoalSummary } from '../../plans';
import { EditorDialog, EditorHeader, IconPreview, SegmentedControl, TaskListIconPicker, useCloseGuard } from '../../ui';
import {
  deleteProperty, eventFormFields, eventGoalProblem, moveProperty, orderedProperties, upsertProperty, type EventEditorState,
} from './event_editor';
import styles from './Editors.module.css';

type Row = Record<string, unknown>;

export const EVENT_FORM_ID = 'event-form';

export interface EventModalProps {
  eventId: string | null;
  initial: EventEditorState;
  lists: readonly Row[];
  today: string;
  onClose(): void;
  onSave(form: FormData, properties: Row[]): void;
  now?: () => number;
}

type PropertyStep = { kind: 'type' } | { kind: 'edit'; property: Row; isNew: boolean };
type Popup = 'icon' | 'color' | 'goal' | null;

export function EventModal({ eventId, initial, lists, today, onClose, onSave, now = Date.now }: EventModalProps) {
  const [state, setState] = useState<EventEditorState>(initial);
  const [popup, setPopup] = useState<Popup>(null);
  const [goalMessage, setGoalMessage] = useState('');
  const [propertyStep, setPropertyStep] = useState<PropertyStep | null>(null);
  const nameInput = useRef<InputRef>(null);
  const dirty = JSON.stringify({ ...state, goalFeedback: '' }) !== JSON.stringify({ ...initial, goalFeedback: '' });
  const guard = useCloseGuard(dirty, onClose);
  const set = (patch: Partial<EventEditorState>) => setState((s) => ({ ...s, ...patch }));
  const fields = eventFormFields(eventId, state);
  const title = eventId ? '编辑事件' : '新建事件';

  useEffect(() => {
    // The dialog's opening motion moves focus to its frame first.
    const timer = window.setTimeout(() => nameInput.current?.focus(), 0);
    return () => window.clearTimeout(timer);
  }, []);

  const submit = (e: FormEvent<HTMLFormElement>) => {
    e.preventDefault();
    const problem = eventGoalProblem(state);
    if (problem) {
      set({ goalFeedback: problem });
      setGoalMessage(problem);
      setPopup('goal');
      return;
    }
    onSave(new FormData(e.currentTarget), orderedProperties(state.properties));
  };
  const openProperty = (index: number) => setPropertyStep({ kind: 'edit', property: state.properties[index], isNew: false });
  const rowKey = (e: KeyboardEvent, index: number) => {
    if (e.target !== e.currentTarget || (e.key !== 'Enter' && e.key !== ' ')) return;
    e.preventDefault();
    openProperty(index);
  };

  return (
    <EditorDialog label={title} onCancel={guard.requestClose} width={480}>
      <EditorHeader title={title} onClose={guard.requestClose} formId={EVENT_FORM_ID} saveLabel="保存事件" />
      <form id={EVENT_FORM_ID} className={styles.form} onSubmit={submit} noValidate>
        {Object.entries(fields).map(([name, value]) => (
          <input key={name} type="hidden" name={name} value={value} />
        ))}
        <section className={styles.card}>
          <div className={styles.identity}>
            <button
              type="button"
              className={styles.iconButton}
              style={{ background: themeColorCss(state.color, state.alpha) }}
              aria-label="选择图标"
              title="选择图标"
              onClick={() => setPopup('icon')}
            >
              <IconPreview iconKey={state.iconKey} className={styles.iconGlyph} />
            </button>
            <Input ref={nameInput} aria-label="事件名称" placeholder="事件名称" value={state.name} onChange={(e) => set({ name: e.target.value })} />
          </div>
          <label className={styles.row}>
            <span className={styles.label}>所属清单</span>
            <Select
              className={styles.select}
              aria-label="所属清单"
              value={state.taskListId || undefined}
              placeholder="未分类"
              options={lists.map((l) => ({ value: String(l.id), label: String(l.name ?? '') }))}
              onChange={(id) => set({ taskListId: id })}
            />
          </label>
          <button type="button" className={styles.row} onClick={() => setPopup('color')}>
            <span className={styles.label}>主题色</span>
            <span className={styles.value}>
              <span className={styles.swatch} style={{ background: themeColorCss(state.color, state.alpha) }} aria-hidden="true" />
              <ChevronRight size={16} aria-hidden="true" />
            </span>
          </button>
          <label className={styles.row}>
            <span className={styles.label}>分类标签</span>
            <Input className={styles.select} aria-label="分类标签" placeholder="用逗号分隔" value={state.tags} onChange={(e) => set({ tags: e.target.value })} />
          </label>
        </section>

        <h4 className={styles.sectionTitle}>专注设置</h4>
        <section className={styles.card}>
          <div className={styles.row}>
            <span className={styles.label}>启用专注计时</span>
            <Switch aria-label="启用专注计时" checked={state.enableFocus} onChange={(on) => set({ enableFocus: on })} />
          </div>
        </section>

        <h4 className={styles.sectionTitle}>快速记录</h4>
        <section className={styles.card}>
          <div className={styles.row}>
            <span className={styles.label}>启用快速记录</span>
            <Switch aria-label="启用快速记录" checked={state.isQuickRecord} onChange={(on) => set({ isQuickRecord: on })} />
          </div>
        </section>

        <h4 className={styles.sectionTitle}>动态属性</h4>
        <section className={styles.card} aria-label="动态属性">
          {state.properties.map((property, index) => {
            const name = String(property.name ?? '');
            return (
              <div
                key={String(property.id)}
                className={styles.propertyRow}
                role="button"
                tabIndex={0}
                data-property-id={String(property.id)}
                onClick={() => openProperty(index)}
                onKeyDown={(e) => rowKey(e, index)}
              >
                <span className={styles.propertyText}>
                  <span className={styles.propertyName}>{name}</span>
                  <span className={styles.propertySummary}>{propertySummary(property)}</span>
                </span>
                <span className={styles.propertyActions} onClick={(e) => e.stopPropagation()} onKeyDown={(e) => e.stopPropagation()}>
                  <button type="button" className="icon-button" aria-label={`上移${name}`} title="上移" disabled={index === 0} onClick={() => set({ properties: moveProperty(state.properties, index, -1) })}>
                    <ArrowUp size={15} />
                  </button>
                  <button
                    type="button"
                    className="icon-button"
                    aria-label={`下移${name}`}
                    title="下移"
                    disabled={index === state.properties.length - 1}
                    onClick={() => set({ properties: moveProperty(state.properties, index, 1) })}
                  >
                    <ArrowDown size={15} />
                  </button>
                  <button type="button" className="icon-button" aria-label={`删除${name}`} title="删除" onClick={() => setState((s) => deleteProperty(s, index))}>
                    <Trash2 size={15} />
                  </button>
                </span>
              </div>
            );
          })}
          <button type="button" className={styles.addRow} onClick={() => setPropertyStep({ kind: 'type' })}>
            <Plus size={16} aria-hidden="true" />
            添加属性
          </button>
        </section>

        <h4 className={styles.sectionTitle}>目标设置</h4>
        <section className={styles.card}>
          <button
            type="button"
            className={styles.row}
            onClick={() => {
              setGoalMessage('');
              setPopup('goal');
            }}
          >
            <span className={styles.label}>事件目标</span>
            <span className={styles.value}>
              {eventGoalSummary(state.goal)}
              <ChevronRight size={16} aria-hidden="true" />
            </span>
          </button>
          {state.goalFeedback ? (
            <p className={styles.feedback} role="status">
              {state.goalFeedback}
            </p>
          ) : null}
        </section>

        <h4 className={styles.sectionTitle}>显示设置</h4>
        <section className={styles.card}>
          <label className={styles.row}>
            <span className={styles.label}>视图样式</span>
            <Select
              className={styles.select}
              aria-label="视图样式"
              value={state.viewType}
              options={EVENT_VIEW_TYPE_OPTIONS.map((o) => ({ value: o.value, label: o.label }))}
              onChange={(viewType) => set({ viewType })}
            />
          </label>
          {state.enableFocus ? (
            <div className={styles.row}>
              <span className={styles.label}>按钮行为</span>
              <SegmentedControl
                ariaLabel="按钮行为"
                value={state.actionMode}
                options={[
                  { value: 'record', label: '记录' },
                  { value: 'focus', label: '专注' },
                ]}
                onChange={(actionMode) => set({ actionMode })}
              />
            </div>
          ) : null}
        </section>
      </form>

      {popup === 'icon' ? (
        <TaskListIconPicker
          selectedIconKey={state.iconKey}
          onClose={() => setPopup(null)}
          onSelect={(iconKey) => {
            set({ iconKey });
            setPopup(null);
          }}
        />
      ) : null}
      {popup === 'color' ? (
        <ColorPresetPopup
          color={state.color}
          onClose={() => setPopup(null)}
          onConfirm={(color) => {
            set({ color, alpha: 255 });
            setPopup(null);
          }}
        />
      ) : null}
      {popup === 'goal' ? (
        <EventGoalEditor
          initial={state.goal}
          properties={state.properties}
          enableFocus={state.enableFocus}
          today={today}
          message={goalMessage}
          onClose={() => setPopup(null)}
          onSave={(goal) => {
            set({ goal, goalFeedback: '' });
            setPopup(null);
          }}
        />
      ) : null}
      {propertyStep ? (
        <Modal open footer={null} closable={false} title={null} width={440} centered destroyOnHidden onCancel={() => setPropertyStep(null)}>
          {propertyStep.kind === 'type' ? (
            <PropertyTypePicker
              onClose={() => setPropertyStep(null)}
              onSelect={(type) => setPropertyStep({ kind: 'edit', property: newDynamicProperty(type, now()), isNew: true })}
            />
          ) : (
            <DynamicPropertyEditor
              property={propertyStep.property}
              availableProperties={state.properties}
              isNew={propertyStep.isNew}
              onBack={() => setPropertyStep(propertyStep.isNew ? { kind: 'type' } : null)}
              onClose={() => setPropertyStep(null)}
              onConfirm={(property: DynamicProperty) => {
                set({ properties: upsertProperty(state.properties, property as unknown as Row) });
                setPropertyStep(null);
              }}
            />
          )}
        </Modal>
      ) : null}
    </EditorDialog>
  );
}
