import { Button, Input, Select, Switch } from 'antd';
import { ChevronLeft, Trash2, X } from 'lucide-react';
import { useState } from 'react';
import { propertyTypeLabel, type DynamicProperty, type PropertyLike } from './dynamic_property';
import styles from './DynamicPropertyEditor.module.css';
import { OptionPopup } from './OptionPopup';
import {
  allowsDisplayCondition, canConfirmPropertyDraft, confirmPropertyDraft, isChoiceType, newOptionId, openPropertyDraft, removeDraftOption,
  type OptionDraft, type PropertyDraft,
} from './property_editor_model';

export interface DynamicPropertyEditorProps {
  property: PropertyLike;
  /** The event's other properties, for the display condition. */
  availableProperties: readonly PropertyLike[];
  isNew: boolean;
  onBack: () => void;
  onClose: () => void;
  onConfirm: (property: DynamicProperty) => void;
  now?: () => number;
}

const RATING_DEFAULTS = [1, 2, 3, 4, 5].map((n) => ({ value: String(n), label: `${n} 星` }));

function Field({ label, children }: { label: string; children: React.ReactNode }) {
  return (
    <label className={styles.field}>
      <span className={styles.fieldLabel}>{label}</span>
      {children}
    </label>
  );
}

/** Edits one property definition: name, description, required, per-type default, condition and options. */
export function DynamicPropertyEditor({ property, availableProperties, isNew, onBack, onClose, onConfirm, now = Date.now }: DynamicPropertyEditorProps) {
  const [draft, setDraft] = useState<PropertyDraft>(() => openPropertyDraft(property));
  const [optionEditing, setOptionEditing] = useState<{ index: number | null } | null>(null);
  const set = (patch: Partial<PropertyDraft>) => setDraft((d) => ({ ...d, ...patch }));
  const type = draft.type;
  const choice = isChoiceType(type);
  const others = availableProperties.filter((p) => String(p.id ?? '') !== String(property.id ?? ''));
  const editingOption = optionEditing && optionEditing.index !== null ? draft.options[optionEditing.index] : null;

  const saveOption = (result: { label: string; color: string }) => {
    setDraft((d) => {
      const options: OptionDraft[] = [...d.options];
      if (optionEditing && optionEditing.index !== null) options[optionEditing.index] = { ...options[optionEditing.index], ...result };
      else options.push({ id: newOptionId(String(property.id ?? ''), now()), ...result });
      return { ...d, options };
    });
    setOptionEditing(null);
  };

  let defaultControl: React.ReactNode = null;
  if (type === 'NUMBER') {
    defaultControl = (
      <>
        <Field label="默认值">
          <Input type="number" value={draft.defaultValue} placeholder="选填" onChange={(e) => set({ defaultValue: e.target.value })} />
        </Field>
        <Field label="单位">
          <Input value={draft.unit} placeholder="如：分钟、次" onChange={(e) => set({ unit: e.target.value })} />
        </Field>
      </>
    );
  } else if (type === 'SWITCH') {
    defaultControl = (
      <div className={styles.switchRow}>
        <span>默认开启</span>
        <Switch aria-label="默认开启" checked={draft.defaultValue === 'true'} onChange={(on) => set({ defaultValue: on ? 'true' : 'false' })} />
      </div>
    );
  } else if (type === 'RATING') {
    defaultControl = (
      <Field label="默认评分">
        <Select
          aria-label="默认评分"
          allowClear
          placeholder="选填"
          options={RATING_DEFAULTS}
          value={draft.defaultValue || undefined}
          onChange={(value) => set({ defaultValue: value ?? '' })}
        />
      </Field>
    );
  } else if (choice) {
    defaultControl =
      draft.options.length > 0 ? (
        <Field label="默认选项">
          <Select
            aria-label="默认选项"
            allowClear
            placeholder="未选择"
            options={draft.options.map((o) => ({ value: o.id, label: o.label.trim() || '未命名选项' }))}
            value={draft.defaultValue || undefined}
            onChange={(value) => set({ defaultValue: value ?? '' })}
          />
        </Field>
      ) : null;
  } else if (type !== 'IMAGE') {
    defaultControl = (
      <Field label="默认文本">
        <Input value={draft.defaultValue} placeholder="选填" onChange={(e) => set({ defaultValue: e.target.value })} />
      </Field>
    );
  }

  return (
    <section className={styles.editor} aria-label={isNew ? '添加属性' : '编辑属性'}>
      <header className={styles.header}>
        <Button type="text" aria-label="返回" icon={<ChevronLeft size={18} />} onClick={isNew ? onBack : onClose} />
        <h3 className={styles.title}>
          {isNew ? '添加属性' : '编辑属性'} · {propertyTypeLabel(type)}
        </h3>
        <Button type="text" aria-label="关闭" icon={<X size={16} />} onClick={onClose} />
      </header>
      <Field label="属性名称">
        <Input value={draft.name} placeholder="输入名称" onChange={(e) => set({ name: e.target.value })} />
      </Field>
      <Field label="属性描述">
        <Input.TextArea rows={2} value={draft.description} placeholder="选填" onChange={(e) => set({ description: e.target.value })} />
      </Field>
      {defaultControl}
      {choice && (
        <div className={styles.field}>
          <span className={styles.fieldLabel}>选项列表</span>
          <span className={styles.hint}>点击选项可编辑</span>
          <ul className={styles.options}>
            {draft.options.map((option, index) => (
              <li key={option.id} className={styles.option}>
                <button type="button" className={styles.optionButton} onClick={() => setOptionEditing({ index })}>
                  <span className={styles.colorDot} style={{ background: option.color }} aria-hidden />
                  {option.label.trim() || `选项 ${index + 1}`}
                </button>
                <Button
                  type="text"
                  size="small"
                  aria-label="删除选项"
                  icon={<Trash2 size={14} />}
                  onClick={() => setDraft((d) => removeDraftOption(d, index))}
                />
              </li>
            ))}
          </ul>
          <Button onClick={() => setOptionEditing({ index: null })}>添加选项</Button>
        </div>
      )}
      <div className={styles.switchRow}>
        <span>设为必填</span>
        <Switch aria-label="设为必填" checked={draft.required} onChange={(on) => set({ required: on })} />
      </div>
      {allowsDisplayCondition(type) && others.length > 0 && (
        <>
          <div className={styles.switchRow}>
            <span>条件显示</span>
            <Switch aria-label="条件显示" checked={draft.conditionOn} onChange={(on) => set({ conditionOn: on })} />
          </div>
          {draft.conditionOn && (
            <>
              <Field label="依赖属性">
                <Select
                  aria-label="依赖属性"
                  placeholder="请选择"
                  options={others.map((p) => ({ value: String(p.id ?? ''), label: String(p.name ?? '') }))}
                  value={draft.conditionPropertyId || undefined}
                  onChange={(value) => set({ conditionPropertyId: value ?? '' })}
                />
              </Field>
              <Field label="显示条件值">
                <Input value={draft.conditionValue} placeholder="输入匹配值" onChange={(e) => set({ conditionValue: e.target.value })} />
              </Field>
            </>
          )}
        </>
      )}
      <footer className={styles.footer}>
        <Button type="primary" disabled={!canConfirmPropertyDraft(draft)} onClick={() => onConfirm(confirmPropertyDraft(property, draft, availableProperties))}>
          确定
        </Button>
      </footer>
      {optionEditing && (
        <OptionPopup
          option={editingOption ? { label: editingOption.label, color: editingOption.color } : null}
          usedColors={draft.options.map((o) => o.color)}
          onConfirm={saveOption}
          onClose={() => setOptionEditing(null)}
        />
      )}
    </section>
  );
}
