// The list view: quick entry, one section per group with drag ordering, and the bottom section
// of completed and abandoned todos.
import { useEffect, useMemo, useRef, useState, type DragEvent, type ReactNode } from 'react';
import { Select } from 'antd';
import { CalendarDays, ChevronRight, Flag, GripVertical } from 'lucide-react';
import { activeTodoGroups } from '../core/model_status';
import { TodoActionIcon, WindowPinContext, useSectionWindow, type SectionWindow, type WindowSection } from '../ui';
import { todayKey } from './todo_days';
import type { TodoSchedule } from './todo_schedule';
import { QUADRANT_OPTIONS, TODO_QUADRANT_COLORS, todoRepeatType, type Todo, type TodoQuadrant } from './todo_model';
import { formatTodoDue, formatTodoRepeat } from './todo_texts';
import { useTodoArchiveTransition } from './todo_animation';
import { ListHeader } from './ListHeader';
import { ListTodoRow } from './TodoRows';
import { TodoViewDropdown } from './TodoViewDropdown';
import {
  UNGROUPED_ID, openTodoCounts, quickDraftTodo, readTodoDragPayload, subTodoSummary, subTodosByParent, todoDragText, todoDropOrder, todoListSections,
  type DropPlacement, type TodoViewModeName,
} from './todo_views';
import type { RenderScheduleEditor, TodoViewShared } from './todo_view_types';
import { renderQuickScheduleEditor } from './QuickScheduleEditor';
import styles from './TodoViews.module.css';

export interface TodoListModeProps extends TodoViewShared {
  filters: ReadonlyArray<{ id: string; label: string }>;
  filterId: string;
  viewMode: TodoViewModeName;
  onToggleCompleted(): void;
  renderScheduleEditor?: RenderScheduleEditor;
}

// Collapse states live for the session, per list and section.
const collapsedByList = new Map<string, Map<string, boolean>>();

function useCollapse(listId: string) {
  const [stamp, bump] = useState(0);
  let map = collapsedByList.get(listId);
  if (!map) {
    map = new Map();
    collapsedByList.set(listId, map);
  }
  const current = map;
  return {
    isCollapsed: (id: string, empty: boolean) => current.get(id) ?? empty,
    set(id: string, collapsed: boolean) {
      current.set(id, collapsed);
      bump((n) => n + 1);
    },
    stamp,
  };
}

export function QuickTodoEntry({ list, actions, now, renderScheduleEditor = renderQuickScheduleEditor }: Pick<TodoListModeProps, 'list' | 'actions' | 'now' | 'renderScheduleEditor'>) {
  const [name, setName] = useState('');
  const [quadrant, setQuadrant] = useState<TodoQuadrant>('NOT_URGENT_NOT_IMPORTANT');
  const [schedule, setSchedule] = useState<Todo | null>(null);
  const [focused, setFocused] = useState(false);
  const [popup, setPopup] = useState<'schedule' | 'quadrant' | null>(null);
  const input = useRef<HTMLInputElement>(null);
  const form = useRef<HTMLFormElement>(null);
  const draft = schedule ?? quickDraftTodo(list.id, now);
  const repeat = todoRepeatType(draft) !== 'NONE' ? ` · ${formatTodoRepeat(draft, now)}` : '';
  const dateText = `${formatTodoDue(draft, now)}${repeat}`;
  const quadrantLabel = QUADRANT_OPTIONS.find((o) => o.value === quadrant)!.label;
  const closePopup = () => {
    setPopup(null);
    input.current?.focus();
  };
  return (
    <form
      ref={form}
      className={styles.quickEntry}
      data-active={focused || popup ? 'true' : undefined}
      onFocus={() => setFocused(true)}
      onBlur={(e) => {
        if (!form.current?.contains(e.relatedTarget as Node)) setFocused(false);
      }}
      onKeyDown={(e) => {
        if (e.key === 'Escape' && popup) {
          e.preventDefault();
          closePopup();
        }
      }}
      onSubmit={(e) => {
        e.preventDefault();
        // Enter inside an open pop-up belongs to the pop-up, not to the entry.
        if (popup) return;
        const trimmed = name.trim();
        if (!trimmed) return;
        void actions.quickCreateTodo({
          taskListId: list.id,
          name: trimmed,
          dueDate: todayKey(now),
          quadrant,
          schedule: (schedule as Partial<TodoSchedule> | null) ?? null,
        });
        setName('');
      }}
    >
      <TodoActionIcon name="add" className={styles.quickIcon} />
      <input
        ref={input}
        className={styles.quickInput}
        aria-label="新建待办"
        placeholder={`添加任务至“${list.name ?? ''}”，回车即可创建`}
        value={name}
        onChange={(e) => setName(e.target.value)}
      />
      {focused || popup ? (
        <span className={styles.quickControls}>
          <button
            type="button"
            className={styles.quickButton}
            aria-label={`创建日期：${dateText}`}
            // The open editor must not take this press as one outside it: the click closes it.
            onMouseDown={(e) => {
              if (popup === 'schedule') e.stopPropagation();
            }}
            onClick={() => setPopup(popup === 'schedule' ? null : 'schedule')}
          >
            <CalendarDays size={14} aria-hidden="true" />
            {dateText}
          </button>
          <button
            type="button"
            className={styles.quickButton}
            title={quadrantLabel}
            aria-label={`四象限优先级：${quadrantLabel}`}
            style={{ color: TODO_QUADRANT_COLORS[quadrant] }}
            onClick={() => setPopup(popup === 'quadrant' ? null : 'quadrant')}
          >
            <Flag size={14} aria-hidden="true" />
          </button>
        </span>
      ) : null}
      {popup === 'quadrant' ? (
        <div className={styles.quickPopup} role="menu">
          {QUADRANT_OPTIONS.map((o) => (
            <button
              key={o.value}
              type="button"
              role="menuitemradio"
              aria-checked={o.value === quadrant}
              className={styles.panelItem}
              onClick={() => {
                setQuadrant(o.value);
                closePopup();
              }}
            >
              <Flag size={14} color={TODO_QUADRANT_COLORS[o.value]} aria-hidden="true" />
              {o.label}
            </button>
          ))}
        </div>
      ) : null}
      {popup === 'schedule' ? (
        <div className={styles.quickScheduleAnchor}>{renderScheduleEditor({ todo: draft, onChange: setSchedule, onClose: closePopup })}</div>
      ) : null}
    </form>
  );
}

/** A focused input in a group: Enter or leaving commits once, Escape cancels. */
/**
 * The name field of a new todo drafted in place: Enter or leaving it adds, Escape drops; once.
 * A new `focusKey` mounts the field again (focused) and keeps what was typed.
 */
export function DraftTodoInput({ focusKey, onCommit, onCancel }: { focusKey?: number; onCommit(name: string): void; onCancel(): void }) {
  const [name, setName] = useState('');
  const done = useRef(false);
  const finish = (commit: boolean) => {
    if (done.current) return;
    done.current = true;
    const trimmed = name.trim();
    if (commit && trimmed) onCommit(trimmed);
    else onCancel();
  };
  return (
    <input
      key={focusKey}
      autoFocus
      className={styles.draftInput}
      placeholder="无标题"
      aria-label="新待办名称"
      value={name}
      onChange={(e) => setName(e.target.value)}
      onBlur={() => finish(true)}
      onKeyDown={(e) => {
        if (e.key === 'Enter') {
          e.preventDefault();
          finish(true);
        } else if (e.key === 'Escape') {
          e.preventDefault();
          finish(false);
        }
      }}
    />
  );
}

export function InlineDraftTodoRow({ onCommit, onCancel }: { onCommit(name: string): void; onCancel(): void }) {
  return (
    <div className={styles.draftRow}>
      <DraftTodoInput onCommit={onCommit} onCancel={onCancel} />
    </div>
  );
}

export interface BottomTodoSectionProps {
  count: number;
  children: ReactNode;
  /** Held by the caller when it windows the rows; else the section holds it (expanded at first). */
  open?: boolean;
  onOpenChange?(open: boolean): void;
  window?: { section: number; of: SectionWindow };
}

export function BottomTodoSection({ count, children, open: held, onOpenChange, window }: BottomTodoSectionProps) {
  const [own, setOwn] = useState(true);
  const open = held ?? own;
  return (
    <section className={styles.section} data-section="history">
      <div className={styles.sectionHead} {...window?.of.headerProps(window.section)}>
        <button type="button" className={styles.sectionToggle} aria-expanded={open} onClick={() => (onOpenChange ?? setOwn)(!open)}>
          <ChevronRight size={14} className={styles.chevron} data-open={open ? 'true' : undefined} aria-hidden="true" />
          <span>已完成 & 已放弃</span>
          <span className={styles.count}>{count}</span>
        </button>
      </div>
      {open ? (
        <div className={styles.sectionBody} style={window?.of.bodyStyle(window.section)}>
          {children}
        </div>
      ) : null}
    </section>
  );
}

interface DropHint {
  section: string;
  row: string | null;
  placement: DropPlacement;
}

export function TodoListMode(props: TodoListModeProps) {
  const { list, todos, groups, tags, selectedId, onSelect, onContextMenu, actions, showCompleted, filters, filterId, viewMode, onToggleCompleted, now } = props;
  const today = todayKey(now);
  const view = useMemo(
    () => todoListSections({ todos, groups, filterIds: filters.map((f) => f.id), filterId, listId: list.id, showCompleted, today }),
    [todos, groups, filters, filterId, list.id, showCompleted, today],
  );
  const counts = useMemo(() => openTodoCounts(todos, today), [todos, today]);
  const subTodos = useMemo(() => subTodosByParent(todos), [todos]);
  const collapse = useCollapse(list.id);
  const [draftGroup, setDraftGroup] = useState<string | null>(null);
  const [hint, setHint] = useState<DropHint | null>(null);
  const dragging = useRef<{ kind: 'todo' | 'group'; id: string } | null>(null);
  const scroller = useRef<HTMLDivElement>(null);
  const [historyOpen, setHistoryOpen] = useState(true);
  useEffect(() => setDraftGroup(null), [list.id]);
  const remember = useTodoArchiveTransition(scroller, list.id, [todos, groups, showCompleted, collapse.stamp, draftGroup]);
  const isCollapsed = (section: { id: string; todos: Todo[] }) => collapse.isCollapsed(section.id, section.todos.length === 0) && draftGroup !== section.id;
  const windowSections = useMemo((): WindowSection[] => {
    const out = view.sections.map((section) => ({
      key: section.id,
      rowKeys: isCollapsed(section) ? [] : [...section.todos.map((t) => t.id), ...(draftGroup === section.id ? [`draft-${section.id}`] : [])],
    }));
    if (view.history.length > 0) out.push({ key: 'history', rowKeys: historyOpen ? view.history.map((t) => t.id) : [] });
    return out;
    // The collapse map changes in place; collapse.stamp counts its changes.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [view, draftGroup, historyOpen, collapse.stamp]);
  const win = useSectionWindow({ scroller, sections: windowSections, headerEstimate: 40, rowEstimate: 52, gap: 2, onRangeChange: remember });

  // Drawing other rows of a long list renders again: the work here stays apart from the list's length.
  const openIds = useMemo(() => new Set(view.open.map((t) => t.id)), [view]);
  const realGroupIds = useMemo(() => new Set(view.sections.filter((s) => s.group).map((s) => s.id)), [view]);
  const payloadOf = (e: DragEvent) => readTodoDragPayload(e.dataTransfer.getData('text/plain'), openIds, realGroupIds);

  const dropTodo = (todoId: string, sectionId: string, targetId: string | null, placement: DropPlacement) => {
    if (todoId === targetId) return;
    const section = view.sections.find((s) => s.id === sectionId);
    if (!section) return;
    const order = todoDropOrder(section.todos.map((t) => t.id), todoId, targetId, placement);
    void actions.reorderTodos({ taskListId: list.id, groupId: sectionId === UNGROUPED_ID ? null : sectionId, todoIds: order });
  };
  const dropGroup = (groupId: string, targetId: string) => {
    if (groupId === targetId) return;
    const ordered = activeTodoGroups(groups, list.id).map((g) => String(g.id));
    const from = ordered.indexOf(groupId);
    const to = ordered.indexOf(targetId);
    if (from < 0 || to < 0) return;
    ordered.splice(from, 1);
    ordered.splice(to, 0, groupId);
    void actions.reorderTodoGroups(list.id, ordered);
  };

  const header = (
    <ListHeader
      title={list.name ?? ''}
      subtitle={
        <>
          待办清单 · {counts.open} 项待办 · <strong>{counts.dueToday}</strong> 项今天到期
        </>
      }
      actions={
        <>
          <Select
            aria-label="筛选待办"
            size="small"
            className={styles.filter}
            value={view.filterId}
            options={filters.map((f) => ({ value: f.id, label: f.label }))}
            onChange={(v: string) => void actions.setTodoFilterId(v)}
            popupMatchSelectWidth={false}
          />
          <TodoViewDropdown value={viewMode} onChange={(m) => void actions.setTodoViewMode(m)} showCompleted={showCompleted} onToggleCompleted={onToggleCompleted} />
        </>
      }
    />
  );

  const rowFor = (todo: Todo, sectionId: string | null) => {
    const draggable = sectionId !== null;
    const drop = hint && sectionId && hint.section === sectionId && hint.row === todo.id ? hint.placement : null;
    return (
      <ListTodoRow
        key={todo.id}
        todo={todo}
        tags={tags}
        now={now}
        selected={selectedId === todo.id}
        onSelect={onSelect}
        onToggle={(id) => actions.toggleTodo(id)}
        onContextMenu={onContextMenu}
        subSummary={subTodoSummary(todo, subTodos)}
        draggable={draggable}
        drop={drop}
        dragProps={
          draggable
            ? {
                onDragStart: (e: DragEvent) => {
                  // A row whose tick is still running stays put.
                  if ((e.currentTarget as HTMLElement).dataset.completing === 'true') {
                    e.preventDefault();
                    return;
                  }
                  e.dataTransfer.setData('text/plain', todoDragText({ kind: 'todo', id: todo.id }));
                  e.dataTransfer.effectAllowed = 'move';
                  dragging.current = { kind: 'todo', id: todo.id };
                },
                onDragEnd: () => {
                  dragging.current = null;
                  setHint(null);
                },
                onDragOver: (e: DragEvent) => {
                  if (dragging.current && dragging.current.kind !== 'todo') return;
                  e.preventDefault();
                  e.stopPropagation();
                  const r = (e.currentTarget as HTMLElement).getBoundingClientRect();
                  const placement: DropPlacement = e.clientY < r.top + r.height / 2 ? 'before' : 'after';
                  if (!hint || hint.row !== todo.id || hint.placement !== placement) setHint({ section: sectionId!, row: todo.id, placement });
                },
                onDrop: (e: DragEvent) => {
                  e.preventDefault();
                  e.stopPropagation();
                  const payload = payloadOf(e);
                  const placement = hint?.row === todo.id ? hint.placement : 'before';
                  setHint(null);
                  if (payload?.kind === 'todo') dropTodo(payload.id, sectionId!, todo.id, placement);
                },
              }
            : undefined
        }
      />
    );
  };

  return (
    <div className={styles.listMode}>
      {header}
      <QuickTodoEntry key={list.id} list={list} actions={actions} now={now} renderScheduleEditor={props.renderScheduleEditor} />
      <div className={styles.scroller} ref={scroller} data-todo-scroller="" data-windowed={win.windowed ? 'true' : undefined}>
        <WindowPinContext.Provider value={win.pin}>
        {view.sections.length === 0 ? <p className={styles.empty}>还没有待办，先从上方输入一个任务。</p> : null}
        {view.sections.map((section, sectionIndex) => {
          const collapsed = isCollapsed(section);
          const real = section.group !== null;
          return (
            <section
              key={section.id}
              className={styles.section}
              data-section={section.id}
              data-drop-target={hint && hint.section === section.id && hint.row === null ? 'true' : undefined}
              onDragOver={(e) => {
                e.preventDefault();
                if (dragging.current?.kind === 'group') return;
                if (!hint || hint.section !== section.id || hint.row !== null) setHint({ section: section.id, row: null, placement: 'after' });
              }}
              onDragLeave={(e) => {
                if (!(e.currentTarget as HTMLElement).contains(e.relatedTarget as Node)) setHint((h) => (h?.section === section.id ? null : h));
              }}
              onDrop={(e) => {
                e.preventDefault();
                setHint(null);
                const payload = payloadOf(e);
                if (!payload) return;
                if (payload.kind === 'todo') dropTodo(payload.id, section.id, null, 'after');
                else if (real) dropGroup(payload.id, section.id);
              }}
            >
              <div
                {...win.headerProps(sectionIndex)}
                className={`${styles.sectionHead} ${styles.sectionHeader}`}
                draggable={real}
                onDragStart={
                  real
                    ? (e) => {
                        e.dataTransfer.setData('text/plain', todoDragText({ kind: 'group', id: section.id }));
                        e.dataTransfer.effectAllowed = 'move';
                        dragging.current = { kind: 'group', id: section.id };
                      }
                    : undefined
                }
                onDragEnd={() => {
                  dragging.current = null;
                  setHint(null);
                }}
              >
                {real ? (
                  <span className={styles.groupHandle} aria-hidden="true">
                    <GripVertical size={12} />
                  </span>
                ) : null}
                <button type="button" className={styles.sectionToggle} aria-expanded={!collapsed} onClick={() => collapse.set(section.id, !collapsed)}>
                  <ChevronRight size={14} className={styles.chevron} data-open={!collapsed ? 'true' : undefined} aria-hidden="true" />
                  <span>{section.title}</span>
                  <span className={styles.count}>{section.todos.length}</span>
                </button>
                {real ? (
                  <span className={styles.sectionActions}>
                    <button
                      type="button"
                      className={styles.iconButton}
                      title="添加待办"
                      aria-label="添加待办"
                      onClick={() => {
                        collapse.set(section.id, false);
                        setDraftGroup(section.id);
                      }}
                    >
                      <TodoActionIcon name="add" size={16} />
                    </button>
                    <button type="button" className={styles.iconButton} title="更多" aria-label="更多">
                      <TodoActionIcon name="more" size={16} />
                    </button>
                  </span>
                ) : null}
              </div>
              {!collapsed ? (
                <div className={styles.sectionBody} style={win.bodyStyle(sectionIndex)}>
                  {win.rows(sectionIndex, (row) =>
                    row < section.todos.length ? (
                      rowFor(section.todos[row], section.id)
                    ) : (
                      <InlineDraftTodoRow
                        onCommit={(name) => {
                          setDraftGroup(null);
                          void actions.quickCreateTodo({ taskListId: list.id, name, groupId: section.id, dueDate: null });
                        }}
                        onCancel={() => setDraftGroup(null)}
                      />
                    ),
                  )}
                </div>
              ) : null}
            </section>
          );
        })}
        {view.history.length > 0 ? (
          <BottomTodoSection count={view.history.length} open={historyOpen} onOpenChange={setHistoryOpen} window={{ section: view.sections.length, of: win }}>
            {win.rows(view.sections.length, (row) => rowFor(view.history[row], null))}
          </BottomTodoSection>
        ) : null}
        </WindowPinContext.Provider>
      </div>
    </div>
  );
}
