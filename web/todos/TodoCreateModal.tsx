// "新建待办": the dialog that creates a todo, with the schedule editor of the detail pane opened
// on the tab of the button pressed. The fields are the ones the todo writer reads.
import { Input, Select, type InputRef } from 'antd';
import { X } from 'lucide-react';
import { useEffect, useLayoutEffect, useRef, useState, type FormEvent, type ReactNode } from 'react';
import { activeTodoGroups } from '../core/model_status';
import { EditorDialog, EventIcon, useCloseGuard } from '../ui';
import { TodoSchedulePopover } from './TodoSchedulePopover';
import {
  checkTodoCreateSchedule, NO_TODO_LIST_HINT, todoCreateDraft, todoCreateHint, todoScheduleButtonTexts, type TodoCreateDefaults,
} from './todo_create';
import type { ScheduleTab } from './todo_detail';
import { QUADRANT_OPTIONS, type Todo, type TodoQuadrant } from './todo_model';
import styles from './TodoCreateModal.module.css';

type Row = Record<string, unknown>;

export const TODO_CREATE_FORM_ID = 'todo-create-form';

export interface TodoCreateModalProps {
  taskLists: readonly Row[];
  groups: readonly Row[];
  events: readonly Row[];
  initial: TodoCreateDefaults;
  onClose(): void;
  onSave(form: FormData, schedule: Partial<Todo>): void;
  now?: () => number;
}

type ScheduleButton = { tab: ScheduleTab; label: string };
const SCHEDULE_BUTTONS: readonly ScheduleButton[] = [
  { tab: 'date', label: '日期' },
  { tab: 'time', label: '时间' },
  { tab: 'repeat', label: '重复' },
  { tab: 'reminder', label: '提醒' },
];

const VIEW_MARGIN = 8;

/**
 * Holds the schedule editor under the buttons, moved up as far as it must to stay inside the
 * window: at the main window's smallest height it would otherwise run off the bottom.
 */
function KeptInView({ children }: { children: ReactNode }) {
  const layer = useRef<HTMLDivElement>(null);
  const [lift, setLift] = useState(0);
  useLayoutEffect(() => {
    const el = layer.current;
    if (!el) return undefined;
    const measure = () => {
      const box = el.firstElementChild?.getBoundingClientRect();
      if (!box) return;
      setLift((current) => Math.max(0, current + box.bottom - (window.innerHeight - VIEW_MARGIN)));
    };
    measure();
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(measure);
    if (el.firstElementChild) observer?.observe(el.firstElementChild);
    return () => observer?.disconnect();
  }, []);
  return (
    <div ref={layer} className={styles.scheduleLayer} style={{ transform: lift ? `translateY(-${lift}px)` : undefined }}>
      {children}
    </div>
  );
}

export function TodoCreateModal({ taskLists, groups, events, initial, onClose, onSave, now = Date.now }: TodoCreateModalProps) {
  const [start] = useState(() => ({
    listId: initial.listId,
    quadrant: initial.quadrant,
    groupId: '',
    eventId: '',
    recordMode: 'FORM',
    name: '',
    description: '',
    draft: todoCreateDraft(initial.listId, initial.dueDate, now()),
  }));
  const [form, setForm] = useState(start);
  const [schedule, setSchedule] = useState<ScheduleTab | null>(null);
  const [message, setMessage] = useState('');
  const buttons = useRef<Partial<Record<ScheduleTab, HTMLButtonElement | null>>>({});
  const nameInput = useRef<InputRef>(null);
  // A press on the backdrop while the schedule editor is open closes only the editor.
  const scheduleOpen = useRef(false);
  scheduleOpen.current = schedule !== null;
  const pressWhileScheduling = useRef(false);
  const scheduleArea = useRef<HTMLDivElement>(null);
  const dropSchedule = useRef(() => {});
  dropSchedule.current = () => setSchedule(null);
  useEffect(() => {
    // The editor sits inside the dialog, where the layer stack leaves presses to the dialog:
    // a press outside the buttons and the editor (and the pickers it opens) closes it here.
    const onPress = (event: MouseEvent) => {
      pressWhileScheduling.current = scheduleOpen.current;
      const target = event.target instanceof Element ? event.target : null;
      if (!scheduleOpen.current || !target || scheduleArea.current?.contains(target)) return;
      if (target.closest('.ant-picker-dropdown, .ant-select-dropdown')) return;
      dropSchedule.current();
    };
    window.addEventListener('mousedown', onPress, true);
    const timer = window.setTimeout(() => nameInput.current?.focus(), 0);
    return () => {
      window.removeEventListener('mousedown', onPress, true);
      window.clearTimeout(timer);
    };
  }, []);

  const guard = useCloseGuard(JSON.stringify(form) !== JSON.stringify(start), onClose);
  const set = (patch: Partial<typeof form>) => setForm((f) => ({ ...f, ...patch }));
  const listGroups = activeTodoGroups(groups as Row[], form.listId);
  const texts = todoScheduleButtonTexts(form.draft, now());
  const values: Record<ScheduleTab, string> = { date: texts.date, time: texts.time, repeat: texts.repeat, reminder: texts.reminder, repeatEnd: '' };
  const canCreate = form.name.trim() !== '' && form.listId !== '' && schedule === null;

  const closeSchedule = (tab: ScheduleTab | null) => {
    setSchedule(null);
    if (tab) buttons.current[tab === 'repeatEnd' ? 'repeat' : tab]?.focus();
  };
  const submit = (e: FormEvent<HTMLFormElement>) => {
    e.preventDefault();
    if (schedule !== null || !canCreate) return;
    const checked = checkTodoCreateSchedule(form.draft, now());
    if (!checked.ok) {
      setMessage(checked.message);
      return;
    }
    onSave(new FormData(e.currentTarget), form.draft);
  };

  return (
    <EditorDialog
      label="新建待办"
      width={520}
      // Escape and a press on the backdrop: with the schedule editor open they close only the editor.
      onCancel={() => {
        if (pressWhileScheduling.current || scheduleOpen.current) {
          pressWhileScheduling.current = false;
          if (scheduleOpen.current) closeSchedule(schedule);
          return;
        }
        guard.requestClose();
      }}
    >
      <form id={TODO_CREATE_FORM_ID} className={styles.form} onSubmit={submit} noValidate>
        <header className={styles.header}>
          <h3 className={styles.title}>新建待办</h3>
          <button type="button" className="icon-button" aria-label="关闭" title="关闭" onClick={guard.requestClose}>
            <X size={18} />
          </button>
        </header>
        <div className={styles.body}>
          <label className={styles.field}>
            <span className={styles.label}>
              待办名称<span className={styles.required}> *</span>
            </span>
            <Input ref={nameInput} name="name" aria-label="待办名称" placeholder="准备完成什么？" value={form.name} onChange={(e) => set({ name: e.target.value })} />
          </label>

          <section className={styles.field}>
            <span className={styles.label}>时间安排</span>
            <div ref={scheduleArea} className={styles.scheduleAnchor}>
              <div className={styles.scheduleButtons}>
                {SCHEDULE_BUTTONS.map(({ tab, label }) => {
                  const disabled = tab === 'reminder' && !texts.reminderEnabled;
                  return (
                    <button
                      key={tab}
                      ref={(el) => {
                        buttons.current[tab] = el;
                      }}
                      type="button"
                      className={styles.scheduleButton}
                      aria-label={`${label}：${values[tab]}`}
                      aria-expanded={schedule === tab}
                      data-open={schedule === tab ? 'true' : undefined}
                      disabled={disabled}
                      onClick={() => setSchedule(schedule === tab ? null : tab)}
                    >
                      <span className={styles.scheduleLabel}>{label}</span>
                      <span className={styles.scheduleValue}>{values[tab]}</span>
                    </button>
                  );
                })}
              </div>
              {schedule !== null ? (
                <KeptInView>
                  <TodoSchedulePopover
                    todo={form.draft}
                    activeTab={schedule}
                    onTabChange={setSchedule}
                    onUpdateTodo={(draft) => {
                      set({ draft });
                      setMessage('');
                    }}
                    onClose={() => closeSchedule(schedule)}
                    now={now}
                  />
                </KeptInView>
              ) : null}
            </div>
          </section>

          <section className={styles.field}>
            <span className={styles.label}>分类与关联</span>
            {taskLists.length === 0 ? <p className={styles.hint}>{NO_TODO_LIST_HINT}</p> : null}
            <div className={styles.grid}>
              <label className={styles.subField}>
                <span>所属清单</span>
                <Select
                  aria-label="所属清单"
                  placeholder="选择待办清单"
                  value={form.listId || undefined}
                  options={taskLists.map((l) => ({ value: String(l.id), label: String(l.name ?? '') }))}
                  onChange={(listId) => set({ listId, groupId: '', draft: { ...form.draft, task_list_id: listId } })}
                />
              </label>
              <label className={styles.subField}>
                <span>优先级</span>
                <Select<TodoQuadrant>
                  aria-label="优先级"
                  value={form.quadrant}
                  options={QUADRANT_OPTIONS.map((o) => ({ value: o.value, label: o.label }))}
                  onChange={(quadrant) => set({ quadrant })}
                />
              </label>
              {listGroups.length > 0 ? (
                <label className={styles.subField}>
                  <span>分组</span>
                  <Select
                    aria-label="分组"
                    value={form.groupId}
                    options={[{ value: '', label: '无分组' }, ...listGroups.map((g) => ({ value: String(g.id), label: String(g.name ?? '') }))]}
                    onChange={(groupId) => set({ groupId })}
                  />
                </label>
              ) : null}
              <label className={styles.subField}>
                <span>关联事件</span>
                <Select
                  aria-label="关联事件"
                  showSearch
                  value={form.eventId}
                  filterOption={(input, option) => String(option?.name ?? '').toLowerCase().includes(input.trim().toLowerCase())}
                  options={[
                    { value: '', name: '无关联', label: '无关联' },
                    ...events.map((ev) => ({
                      value: String(ev.id),
                      name: String(ev.name ?? ''),
                      label: (
                        <span className={styles.eventOption}>
                          <EventIcon icon={String(ev.icon ?? '')} fallback="📝" className={styles.eventIcon} />
                          {String(ev.name ?? '')}
                        </span>
                      ),
                    })),
                  ]}
                  onChange={(eventId) => set({ eventId })}
                />
              </label>
              {form.eventId ? (
                <label className={styles.subField}>
                  <span>完成时</span>
                  <Select
                    aria-label="完成时"
                    value={form.recordMode}
                    options={[
                      { value: 'FORM', label: '填写事件记录' },
                      { value: 'QUICK', label: '直接记录一次' },
                    ]}
                    onChange={(recordMode) => set({ recordMode })}
                  />
                </label>
              ) : null}
            </div>
          </section>
          <input type="hidden" name="task_list_id" value={form.listId} />
          <input type="hidden" name="quadrant" value={form.quadrant} />
          <input type="hidden" name="group_id" value={form.groupId} />
          <input type="hidden" name="linked_event_id" value={form.eventId} />
          <input type="hidden" name="linked_event_record_mode" value={form.eventId ? form.recordMode : ''} />

          <label className={styles.field}>
            <span className={styles.label}>
              描述 <small className={styles.optional}>选填</small>
            </span>
            <Input.TextArea name="description" rows={3} placeholder="补充需要记住的细节" value={form.description} onChange={(e) => set({ description: e.target.value })} />
          </label>
          {message ? (
            <p role="alert" className={styles.error}>
              {message}
            </p>
          ) : null}
        </div>
        <footer className={styles.footer}>
          <span className={styles.footerHint}>{todoCreateHint(form.draft)}</span>
          <button type="button" className="soft-button" onClick={guard.requestClose}>
            取消
          </button>
          <button type="submit" className={`soft-button ${styles.primary}`} disabled={!canCreate}>
            创建待办
          </button>
        </footer>
      </form>
    </EditorDialog>
  );
}
