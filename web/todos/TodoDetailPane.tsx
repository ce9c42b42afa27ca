// The todo detail pane: one todo's title, schedule, quadrant, description, pictures, sub-todos,
// execution calendar, focus data and times, with its group and actions. Every change leaves
// through the callbacks; the pane keeps only what is being typed.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { Check, ChevronDown, ChevronRight, GripVertical, Trash2 } from 'lucide-react';
import { askConfirm, EventIcon, TodoAbandonedIcon, TodoActionIcon, TodoAppIcon, TodoCheckbox } from '../ui';
import { activeTodoGroups } from '../core/model_status';
import type { SyncRow } from '../core/sync_data';
import {
  FocusRecordDetailPopup, FocusRecordEditDialog, FocusRecordListDialog, imageSources, RecordPictures, type FocusSession,
} from '../events';
import { todayKey } from './todo_days';
import {
  isAbandonedTodo, normalizeTodoQuadrant, QUADRANT_OPTIONS, TODO_QUADRANT_COLORS, todoNote,
  type Todo, type TodoExecutionRecord, type TodoGroup,
} from './todo_model';
import { todoExecutionRecordId } from './todo_execution';
import { summarizeTodoFocus, todoDetailExecutionRecords, todoDetailFocusSessions, todoDetailHistoryTodos } from './todo_chain';
import { buildTodoExecutionCalendar } from './todo_calendar';
import {
  formatFocusStatsDuration, formatTodoDetailTime, isTodoDetailDateOverdue, orderedSubTodos, reorderedIds, todoDetailPillLabel,
  todoDetailPillText, todoReminderLabels, type ScheduleTab,
} from './todo_detail';
import { TodoSchedulePopover } from './TodoSchedulePopover';
import { useDismiss } from './use_dismiss';
import { TodoExecutionCalendarView } from './TodoExecutionCalendarView';
import styles from './TodoDetailPane.module.css';

type Row = Record<string, unknown>;

export interface TodoDetailPaneProps {
  todo: Todo;
  subTodos: readonly Todo[];
  groups: readonly TodoGroup[];
  taskList: Row | null | undefined;
  linkedEvent: Row | null | undefined;
  onToggleComplete: (todo: Todo) => unknown;
  onUpdateTodo: (todo: Todo) => Promise<string | null> | string | null;
  onDeleteTodo: (todo: Todo) => unknown;
  onAbandonTodo: (todo: Todo) => unknown;
  onDuplicateTodo: (todo: Todo) => unknown;
  onStartFocus: (todo: Todo) => unknown;
  onCreateSubTodo: (parentId: string, name: string) => unknown;
  onUpdateSubTodo: (todo: Todo) => unknown;
  onDeleteSubTodo: (todo: Todo) => unknown;
  onReorderSubTodos: (parentId: string, ids: string[]) => unknown;
  /** The todos of the data set, for the chain of a repeating todo. */
  allTodos?: readonly Todo[];
  executionRecords?: readonly TodoExecutionRecord[];
  focusSessions?: readonly FocusSession[];
  /** Offered in a focus session's popup when given. */
  onSaveFocusSession?: (session: FocusSession) => unknown;
  onDeleteFocusSession?: (session: FocusSession) => unknown;
  /** Asks before deleting; the window's own dialog by default. */
  confirmDelete?: (text: string) => boolean | Promise<boolean>;
  now?: () => number;
}

type Popup = 'schedule' | 'flag' | 'group' | 'more' | null;

function Menu({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div role="menu" aria-label={label} className={styles.menu}>
      {children}
    </div>
  );
}

function MenuItem({ checked, danger, onClick, children }: { checked?: boolean; danger?: boolean; onClick: () => void; children: ReactNode }) {
  return (
    <button type="button" role={checked === undefined ? 'menuitem' : 'menuitemradio'} aria-checked={checked} data-danger={danger} className={styles.menuItem} onClick={onClick}>
      <span>{children}</span>
      {checked ? <Check size={14} aria-hidden="true" /> : null}
    </button>
  );
}

/**
 * A field's typed text, written by `commit` on leaving and, when still unwritten, when the pane
 * closes or moves to another todo (a drawer closed by Escape or a press outside never blurs it).
 */
export function useDraftText(stored: string, key: string, write: (text: string) => unknown) {
  const [text, setText] = useState(stored);
  const dirty = useRef(false);
  const latest = useRef({ text, write });
  useLayoutEffect(() => {
    latest.current = { text, write };
  });
  useEffect(() => {
    dirty.current = false;
    setText(stored);
  }, [stored, key]);
  const commit = useCallback(() => {
    if (!dirty.current) return;
    dirty.current = false;
    void latest.current.write(latest.current.text);
  }, []);
  // A layout cleanup runs before the next render's text replaces the previous one in `latest`.
  useLayoutEffect(() => () => commit(), [key, commit]);
  const change = useCallback((value: string) => {
    dirty.current = true;
    setText(value);
  }, []);
  return { text, setText, change, commit };
}

export function TodoDetailPane(props: TodoDetailPaneProps) {
  const { todo, subTodos, groups, taskList, linkedEvent, now = Date.now } = props;
  const history = todoExecutionRecordId(todo.id) !== null;
  const abandoned = isAbandonedTodo(todo);
  const today = todayKey(now());
  const [popup, setPopup] = useState<Popup>(null);
  const [scheduleTab, setScheduleTab] = useState<ScheduleTab>('date');
  const [subOpen, setSubOpen] = useState(true);
  const storedTitle = String(todo.name ?? '');
  const title = useDraftText(storedTitle, todo.id, async (text) => {
    const name = text.trim();
    if (name === storedTitle.trim()) {
      title.setText(storedTitle);
      return;
    }
    const result = await props.onUpdateTodo({ ...todo, name });
    if (result === null) title.setText(storedTitle);
  });
  const description = useDraftText(todoNote(todo), todo.id, async (value) => {
    const text = value.trim();
    if (text === todoNote(todo).trim()) return;
    const result = await props.onUpdateTodo({ ...todo, note: text, description: text });
    if (result === null) description.setText(todoNote(todo));
  });
  const newSub = useDraftText('', todo.id, (text) => {
    const name = text.trim();
    if (!name) return;
    newSub.setText('');
    void props.onCreateSubTodo(todo.id, name);
  });
  const [dragged, setDragged] = useState<string | null>(null);
  const [focusList, setFocusList] = useState(false);
  const [openSession, setOpenSession] = useState<FocusSession | null>(null);
  const [editSession, setEditSession] = useState<FocusSession | null>(null);
  const composing = useRef(false);
  const propertyRow = useRef<HTMLDivElement>(null);
  const footer = useRef<HTMLDivElement>(null);

  // Another todo: every field and pop-up starts afresh.
  useEffect(() => {
    setPopup(null);
    setScheduleTab('date');
    setSubOpen(true);
    setFocusList(false);
    setOpenSession(null);
    setEditSession(null);
  }, [todo.id]);

  useDismiss(popup === 'flag', propertyRow, () => setPopup(null));
  useDismiss(popup === 'group' || popup === 'more', footer, () => setPopup(null));

  const chain = useMemo(() => (props.allTodos ? todoDetailHistoryTodos(todo, props.allTodos) : [todo]), [todo, props.allTodos]);
  const records = useMemo(() => todoDetailExecutionRecords(chain, props.executionRecords ?? []), [chain, props.executionRecords]);
  const calendar = useMemo(() => buildTodoExecutionCalendar(todo, records, today, chain), [todo, records, today, chain]);
  const sessions = useMemo(() => todoDetailFocusSessions(chain, props.focusSessions ?? []) as FocusSession[], [chain, props.focusSessions]);
  const focus = summarizeTodoFocus(sessions);
  const subs = orderedSubTodos(subTodos);
  const doneSubs = subs.filter((s) => s.is_completed === true).length;
  const quadrant = normalizeTodoQuadrant(todo.quadrant);
  const quadrantLabel = QUADRANT_OPTIONS.find((q) => q.value === quadrant)?.label ?? '';
  const listGroups = activeTodoGroups(groups, taskList?.id ?? todo.task_list_id);
  const group = listGroups.find((g) => String(g.id) === String(todo.group_id ?? ''));
  const reminders = todoReminderLabels(todo);
  const pillText = todoDetailPillText(todo, today);
  const pictures = imageSources(todo.images);
  const pictureOwner = history
    ? String((props.executionRecords ?? []).find((r) => String(r.id) === todoExecutionRecordId(todo.id))?.todo_id ?? todo.id)
    : todo.id;

  const remove = async () => {
    setPopup(null);
    const ask = props.confirmDelete ?? ((text: string) => askConfirm(text, { okText: '删除', danger: true }));
    if (await ask('确定删除该待办？')) void props.onDeleteTodo(todo);
  };
  const sessionIcon = typeof linkedEvent?.icon === 'string' ? linkedEvent.icon : 'mdi:checkbox-marked-circle-outline';
  const sessionColor = typeof linkedEvent?.color === 'string' ? linkedEvent.color : null;
  const linkedToRecord = (session: FocusSession) => records.some((r) => String(r.focus_session_id ?? '') === String(session.id));

  return (
    <article className={styles.pane} data-todo-detail-pane="" data-history={history || undefined}>
      <div className={styles.titleRow}>
        {abandoned ? (
          <TodoAbandonedIcon className={styles.abandoned} />
        ) : (
          <TodoCheckbox
            checked={todo.is_completed === true}
            disabled={history}
            priority={quadrant}
            aria-label={`完成待办：${String(todo.name ?? '') || '无标题'}`}
            onChange={() => void props.onToggleComplete(todo)}
          />
        )}
        <textarea
          className={styles.title}
          rows={1}
          value={title.text}
          placeholder="待办标题"
          aria-label="待办标题"
          disabled={history}
          onChange={(e) => title.change(e.target.value)}
          onCompositionStart={() => (composing.current = true)}
          onCompositionEnd={() => (composing.current = false)}
          onKeyDown={(e) => {
            if (e.key === 'Enter' && !composing.current && !e.nativeEvent.isComposing) {
              e.preventDefault();
              e.currentTarget.blur();
            }
          }}
          onBlur={title.commit}
        />
      </div>

      <div className={styles.propertyRow} ref={propertyRow}>
        <div className={styles.anchor}>
          <button
            type="button"
            className={styles.pill}
            data-empty={!todo.due_date || undefined}
            data-overdue={isTodoDetailDateOverdue(todo, today) || undefined}
            aria-label={todoDetailPillLabel(todo, today)}
            title={reminders.length > 0 ? `${pillText} · ${reminders.join('、')}` : pillText}
            disabled={history}
            // The open editor must not take this press as one outside it: the click closes it.
            onMouseDown={(e) => {
              if (popup === 'schedule') e.stopPropagation();
            }}
            onClick={() => {
              setScheduleTab('date');
              setPopup(popup === 'schedule' ? null : 'schedule');
            }}
          >
            <TodoAppIcon name="date" />
            <span>{pillText}</span>
            {reminders.length > 0 ? <TodoAppIcon name="reminder" /> : null}
          </button>
          {popup === 'schedule' ? (
            <TodoSchedulePopover
              todo={todo}
              activeTab={scheduleTab}
              onTabChange={setScheduleTab}
              onUpdateTodo={(next) => props.onUpdateTodo(next)}
              onClose={() => setPopup(null)}
              now={now}
            />
          ) : null}
        </div>
        <div className={styles.anchor}>
          <button
            type="button"
            className={styles.flag}
            style={{ color: TODO_QUADRANT_COLORS[quadrant] }}
            aria-label="设置优先级"
            title="设置优先级"
            aria-haspopup="menu"
            aria-expanded={popup === 'flag'}
            disabled={history}
            onClick={() => setPopup(popup === 'flag' ? null : 'flag')}
          >
            <TodoAppIcon name="flag" />
            <span>{quadrantLabel}</span>
          </button>
          {popup === 'flag' ? (
            <Menu label="优先级">
              {QUADRANT_OPTIONS.map((q) => (
                <MenuItem
                  key={q.value}
                  checked={q.value === quadrant}
                  onClick={() => {
                    setPopup(null);
                    if (q.value !== quadrant) void props.onUpdateTodo({ ...todo, quadrant: q.value });
                  }}
                >
                  <span className={styles.swatch} style={{ background: TODO_QUADRANT_COLORS[q.value] }} />
                  {q.label}
                </MenuItem>
              ))}
            </Menu>
          ) : null}
        </div>
      </div>

      <section className={styles.section}>
        <h4 className={styles.sectionTitle}>描述</h4>
        <textarea
          className={styles.description}
          rows={3}
          value={description.text}
          placeholder="添加描述"
          aria-label="待办描述"
          disabled={history}
          onChange={(e) => description.change(e.target.value)}
          onBlur={description.commit}
        />
        {pictures.length > 0 ? <RecordPictures label="待办图片" ownerKind="TODO" ownerId={pictureOwner} references={pictures} /> : null}
      </section>

      <section className={styles.section}>
        <button type="button" className={styles.collapse} aria-expanded={subOpen} onClick={() => setSubOpen((v) => !v)}>
          {subOpen ? <ChevronDown size={14} /> : <ChevronRight size={14} />}
          <span>子待办</span>
          <span className={styles.count}>
            {doneSubs} / {subs.length}
          </span>
        </button>
        <div
          className={styles.progress}
          role="progressbar"
          aria-label="子待办完成进度"
          aria-valuemin={0}
          aria-valuemax={100}
          aria-valuenow={subs.length ? Math.round((doneSubs / subs.length) * 100) : 0}
        >
          <span style={{ width: `${subs.length ? (doneSubs / subs.length) * 100 : 0}%` }} />
        </div>
        {subOpen ? (
          <>
            <ul className={styles.subList}>
              {subs.map((sub) => (
                <SubTodoRow
                  key={sub.id}
                  sub={sub}
                  readOnly={history}
                  dragging={dragged === sub.id}
                  onToggle={() => void props.onToggleComplete(sub)}
                  onRename={(name) => void props.onUpdateSubTodo({ ...sub, name })}
                  onDelete={() => void props.onDeleteSubTodo(sub)}
                  onDragStart={() => setDragged(sub.id)}
                  onDragEnd={() => setDragged(null)}
                  onDrop={() => {
                    if (!dragged || dragged === sub.id) return;
                    const ids = reorderedIds(subs.map((s) => s.id), dragged, sub.id);
                    setDragged(null);
                    void props.onReorderSubTodos(todo.id, ids);
                  }}
                />
              ))}
            </ul>
            <input
              className={styles.subInput}
              value={newSub.text}
              placeholder="添加子待办"
              aria-label="添加子待办"
              disabled={history}
              onChange={(e) => newSub.change(e.target.value)}
              onKeyDown={(e) => {
                if (e.key === 'Enter' && !e.nativeEvent.isComposing) newSub.commit();
              }}
              onBlur={newSub.commit}
            />
          </>
        ) : null}
      </section>

      {calendar ? <TodoExecutionCalendarView key={todo.id} calendar={calendar} /> : null}

      <section className={styles.section} aria-label="专注数据">
        <div className={styles.sectionHead}>
          <h4 className={styles.sectionTitle}>专注数据</h4>
          <button type="button" className={styles.link} onClick={() => setFocusList(true)}>
            查看记录
          </button>
        </div>
        <dl className={styles.metrics}>
          <div>
            <dt>专注次数</dt>
            <dd>{focus.totalFocusCount}</dd>
          </div>
          <div>
            <dt>专注时长</dt>
            <dd>{formatFocusStatsDuration(focus.totalFocusMinutes)}</dd>
          </div>
          <div>
            <dt>放弃次数</dt>
            <dd>{focus.totalAbandonCount}</dd>
          </div>
        </dl>
      </section>

      <section className={styles.section} aria-label="时间信息">
        <h4 className={styles.sectionTitle}>时间信息</h4>
        <dl className={styles.times}>
          <div>
            <dt>创建于</dt>
            <dd>{formatTodoDetailTime(todo.created_at)}</dd>
          </div>
          {todo.is_completed === true ? (
            <div>
              <dt>完成于</dt>
              <dd>{formatTodoDetailTime(todo.completed_at ?? todo.updated_at)}</dd>
            </div>
          ) : null}
        </dl>
      </section>

      <footer className={styles.footer} ref={footer}>
        <div className={styles.anchor}>
          <button
            type="button"
            className={styles.groupButton}
            aria-label="更改所属分组"
            title="更改所属分组"
            aria-haspopup="menu"
            aria-expanded={popup === 'group'}
            disabled={history}
            onClick={() => setPopup(popup === 'group' ? null : 'group')}
          >
            <EventIcon icon={typeof taskList?.icon === 'string' ? taskList.icon : null} fallback="📋" />
            <span>{String(taskList?.name ?? '')}</span>
            <span aria-hidden="true">›</span>
            <span>{group ? String(group.name ?? '') : '未分组'}</span>
          </button>
          {popup === 'group' ? (
            <Menu label="所属分组">
              <MenuItem
                checked={!group}
                onClick={() => {
                  setPopup(null);
                  if (group) void props.onUpdateTodo({ ...todo, group_id: null });
                }}
              >
                未分组
              </MenuItem>
              {listGroups.map((g) => (
                <MenuItem
                  key={g.id}
                  checked={group?.id === g.id}
                  onClick={() => {
                    setPopup(null);
                    if (group?.id !== g.id) void props.onUpdateTodo({ ...todo, group_id: g.id });
                  }}
                >
                  {String(g.name ?? '')}
                </MenuItem>
              ))}
            </Menu>
          ) : null}
        </div>
        <div className={styles.anchor}>
          <button
            type="button"
            className="icon-button"
            aria-label="更多操作"
            title="更多"
            aria-haspopup="menu"
            aria-expanded={popup === 'more'}
            onClick={() => setPopup(popup === 'more' ? null : 'more')}
          >
            <TodoActionIcon name="more" size={18} />
          </button>
          {popup === 'more' ? (
            <Menu label="更多操作">
              {!history ? (
                <MenuItem onClick={() => { setPopup(null); void props.onStartFocus(todo); }}>开始专注</MenuItem>
              ) : null}
              {!history && !abandoned && todo.is_completed !== true ? (
                <MenuItem onClick={() => { setPopup(null); void props.onAbandonTodo(todo); }}>放弃本次</MenuItem>
              ) : null}
              <MenuItem onClick={() => { setPopup(null); void props.onDuplicateTodo(todo); }}>创建副本</MenuItem>
              <MenuItem danger onClick={() => void remove()}>
                删除
              </MenuItem>
            </Menu>
          ) : null}
        </div>
      </footer>

      {focusList ? (
        <FocusRecordListDialog
          title={`${String(todo.name ?? '')}的专注记录`}
          sessions={sessions}
          onOpen={(session) => setOpenSession(session)}
          onClose={() => setFocusList(false)}
        />
      ) : null}
      {openSession ? (
        <FocusRecordDetailPopup
          session={openSession}
          name={String(todo.name ?? '') || null}
          icon={sessionIcon}
          color={sessionColor}
          relatedLabel={linkedToRecord(openSession) ? '已关联待办执行记录' : null}
          elevated
          onClose={() => setOpenSession(null)}
          onEdit={props.onSaveFocusSession ? () => { setEditSession(openSession); setOpenSession(null); } : undefined}
          onDelete={
            props.onDeleteFocusSession
              ? () => {
                  const session = openSession;
                  setOpenSession(null);
                  void props.onDeleteFocusSession?.(session);
                }
              : undefined
          }
        />
      ) : null}
      {editSession ? (
        <FocusRecordEditDialog
          session={editSession}
          onDismiss={() => setEditSession(null)}
          onConfirm={(session) => {
            setEditSession(null);
            void props.onSaveFocusSession?.(session as SyncRow as FocusSession);
          }}
        />
      ) : null}
    </article>
  );
}

interface SubTodoRowProps {
  sub: Todo;
  readOnly: boolean;
  dragging: boolean;
  onToggle: () => void;
  onRename: (name: string) => void;
  onDelete: () => void;
  onDragStart: () => void;
  onDragEnd: () => void;
  onDrop: () => void;
}

function SubTodoRow({ sub, readOnly, dragging, onToggle, onRename, onDelete, onDragStart, onDragEnd, onDrop }: SubTodoRowProps) {
  const stored = String(sub.name ?? '');
  const name = useDraftText(stored, sub.id, (value) => {
    const text = value.trim();
    if (!text) name.setText(stored);
    else if (text !== stored.trim()) onRename(text);
  });
  return (
    <li
      className={styles.subRow}
      data-dragging={dragging || undefined}
      data-sub-todo-id={sub.id}
      onDragOver={(e) => e.preventDefault()}
      onDrop={(e) => {
        e.preventDefault();
        onDrop();
      }}
    >
      <TodoCheckbox checked={sub.is_completed === true} disabled={readOnly} aria-label={`完成子待办：${stored}`} onChange={onToggle} />
      <input
        className={styles.subName}
        value={name.text}
        aria-label="子待办名称"
        disabled={readOnly}
        data-done={sub.is_completed === true || undefined}
        onChange={(e) => name.change(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === 'Enter' && !e.nativeEvent.isComposing) e.currentTarget.blur();
        }}
        onBlur={name.commit}
      />
      <span
        className={styles.handle}
        draggable={!readOnly}
        aria-label="拖动排序"
        role="button"
        tabIndex={-1}
        onDragStart={(e) => {
          e.dataTransfer?.setData('text/plain', sub.id);
          onDragStart();
        }}
        onDragEnd={onDragEnd}
      >
        <GripVertical size={14} />
      </span>
      <button type="button" className="icon-button" aria-label="删除" title="删除" disabled={readOnly} onClick={onDelete}>
        <Trash2 size={14} />
      </button>
    </li>
  );
}
