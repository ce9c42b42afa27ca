// The task-list editor ("task-list-form"): icon, name, the kind of a new list and the display
// modes it shows in. The fields are the ones the list writer reads.
import { Checkbox, Input, type InputRef } from 'antd';
import { useEffect, useRef, useState, type FormEvent } from 'react';
import { EditorDialog, EditorHeader, IconPreview, TaskListIconPicker, useCloseGuard } from '../ui';
import { defaultTaskListIconKey, taskListFormType, taskListIconKey, type TaskListType } from './task_lists';
import styles from './TaskListModal.module.css';

type Row = Record<string, unknown>;

export const TASK_LIST_FORM_ID = 'task-list-form';

export interface TaskListTypeOption {
  value: TaskListType;
  title: string;
  subtitle: string;
  description: string;
  tags: readonly string[];
  picture: string;
}

export const taskListTypeOptions: readonly TaskListTypeOption[] = [
  {
    value: 'NORMAL',
    title: '普通清单',
    subtitle: '人人必备',
    description: '可以添加事件，支持专注、记录和统计。',
    tags: ['事件', '专注'],
    picture: '/icons/list-icon-general.svg',
  },
  {
    value: 'TODO',
    title: '待办清单',
    subtitle: '工作党必备',
    description: '只可添加待办，支持列表和四象限模式。',
    tags: ['待办'],
    picture: '/icons/list-icon-todo-quadrant.svg',
  },
  {
    value: 'GOAL',
    title: '目标清单',
    subtitle: 'OKR 式目标与计划',
    description: '设定目标，拆解计划组与计划，支持记录与进度追踪。',
    tags: ['目标', '计划', '记录'],
    picture: '/icons/list-icon-goal.svg',
  },
];

const NAME_PLACEHOLDERS: Readonly<Record<TaskListType, string>> = { TODO: '如：生活待办', GOAL: '如：2026 年度目标', NORMAL: '如：好好工作' };

export interface DisplayModeFlags {
  work: boolean;
  life: boolean;
}

/** "显示模式": the two check boxes the list writer saves into the display preferences. */
export function ListDisplayModeFields({ value, onChange }: { value: DisplayModeFlags; onChange(value: DisplayModeFlags): void }) {
  return (
    <div className={styles.modes}>
      <span className={styles.label}>显示模式</span>
      <Checkbox checked={value.work} onChange={(e) => onChange({ ...value, work: e.target.checked })}>
        工作
      </Checkbox>
      <Checkbox checked={value.life} onChange={(e) => onChange({ ...value, life: e.target.checked })}>
        生活
      </Checkbox>
      {value.work ? <input type="hidden" name="display_work" value="on" /> : null}
      {value.life ? <input type="hidden" name="display_life" value="on" /> : null}
    </div>
  );
}

export interface TaskListEditorState {
  name: string;
  type: TaskListType;
  iconKey: string;
  display: DisplayModeFlags;
}

/** An existing list keeps its kind and icon; a new one starts from the kind asked for and its default icon. */
export function initialTaskListEditorState(list: Row | null, askedType: unknown, display: DisplayModeFlags): TaskListEditorState {
  if (list) {
    return { name: String(list.name ?? ''), type: taskListFormType(list.type), iconKey: taskListIconKey(list), display };
  }
  const type = taskListFormType(askedType);
  return { name: '', type, iconKey: defaultTaskListIconKey(type), display };
}

export interface TaskListModalProps {
  list: Row | null;
  initial: TaskListEditorState;
  onClose(): void;
  onSave(form: FormData): void;
}

export function TaskListModal({ list, initial, onClose, onSave }: TaskListModalProps) {
  const [state, setState] = useState(initial);
  const [picking, setPicking] = useState(false);
  const nameInput = useRef<InputRef>(null);
  const guard = useCloseGuard(JSON.stringify(state) !== JSON.stringify(initial), onClose);
  const set = (patch: Partial<TaskListEditorState>) => setState((s) => ({ ...s, ...patch }));
  const title = list ? '编辑清单' : '新建清单';
  useEffect(() => {
    const timer = window.setTimeout(() => nameInput.current?.focus(), 0);
    return () => window.clearTimeout(timer);
  }, []);
  const submit = (e: FormEvent<HTMLFormElement>) => {
    e.preventDefault();
    onSave(new FormData(e.currentTarget));
  };
  return (
    <EditorDialog label={title} onCancel={guard.requestClose} width={list ? 440 : 560}>
      <EditorHeader title={title} onClose={guard.requestClose} formId={TASK_LIST_FORM_ID} saveLabel="保存清单" />
      <form id={TASK_LIST_FORM_ID} className={styles.form} onSubmit={submit} noValidate>
        {list ? <input type="hidden" name="task_list_id" value={String(list.id)} /> : null}
        <input type="hidden" name="icon" value={state.iconKey} />
        <input type="hidden" name="type" value={state.type} />
        <div className={styles.identity}>
          <button type="button" className={styles.iconButton} aria-label="选择图标" title="选择图标" onClick={() => setPicking(true)}>
            <IconPreview iconKey={state.iconKey} className={styles.iconGlyph} />
          </button>
          <label className={styles.nameField}>
            <span className={styles.label}>
              清单名称<span className={styles.required}> *</span>
            </span>
            <Input ref={nameInput} name="name" aria-label="清单名称" placeholder={NAME_PLACEHOLDERS[state.type]} value={state.name} onChange={(e) => set({ name: e.target.value })} />
          </label>
        </div>
        {list ? null : (
          <div className={styles.types} role="radiogroup" aria-label="清单类型">
            <span className={styles.label}>清单类型</span>
            {taskListTypeOptions.map((option) => (
              <button
                key={option.value}
                type="button"
                role="radio"
                aria-checked={state.type === option.value}
                className={styles.typeCard}
                onClick={() => set({ type: option.value })}
              >
                <img className={styles.picture} src={option.picture} alt="" width={48} height={48} />
                <span className={styles.typeText}>
                  <span className={styles.typeTitle}>
                    {option.title}
                    <span className={styles.typeSubtitle}>{option.subtitle}</span>
                  </span>
                  <span className={styles.typeDescription}>{option.description}</span>
                  <span className={styles.typeTags}>
                    {option.tags.map((tag) => (
                      <span key={tag} className={styles.tag}>
                        {tag}
                      </span>
                    ))}
                  </span>
                </span>
              </button>
            ))}
          </div>
        )}
        <ListDisplayModeFields value={state.display} onChange={(display) => set({ display })} />
      </form>
      {picking ? (
        <TaskListIconPicker
          selectedIconKey={state.iconKey}
          onClose={() => setPicking(false)}
          onSelect={(iconKey) => {
            set({ iconKey });
            setPicking(false);
          }}
        />
      ) : null}
    </EditorDialog>
  );
}
