// The four urgency-importance quadrants, each split into date buckets; a long quadrant draws
// only the rows in view.
import { useMemo, useRef, useState } from 'react';
import { ChevronRight } from 'lucide-react';
import { TodoActionIcon, WindowPinContext, useDismiss, useSectionWindow, type WindowSection } from '../ui';
import { TodoRow } from './TodoRows';
import { groupedQuadrantTodos, isFinishedTodo, isHistoryRow, quadrantOpenTodos, quadrants, sortTodoHistory } from './todo_views';
import { normalizeTodoQuadrant, type Todo } from './todo_model';
import type { TodoViewShared } from './todo_view_types';
import styles from './TodoViews.module.css';

const DONE_BUCKET = 'done';

function ColumnMenu({ title, onAdd, onExpandAll, onCollapseAll }: { title: string; onAdd(): void; onExpandAll(): void; onCollapseAll(): void }) {
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);
  useDismiss(open, root, () => setOpen(false));
  const item = (label: string, run: () => void) => (
    <button
      type="button"
      role="menuitem"
      className={styles.panelItem}
      onClick={() => {
        setOpen(false);
        run();
      }}
    >
      {label}
    </button>
  );
  return (
    <div className={styles.dropdown} ref={root}>
      <button type="button" className={styles.iconButton} title={`${title}更多操作`} aria-label={`${title}更多操作`} onClick={() => setOpen(!open)}>
        <TodoActionIcon name="more" size={16} />
      </button>
      {open ? (
        <div className={styles.menu} role="menu">
          {item('新增待办', onAdd)}
          {item('展开所有分组', onExpandAll)}
          {item('收起所有分组', onCollapseAll)}
        </div>
      ) : null}
    </div>
  );
}

type Quadrant = (typeof quadrants)[number];

interface QuadrantColumnProps extends Omit<TodoViewShared, 'todos'> {
  quadrant: Quadrant;
  top: Todo[];
  collapsed: Record<string, boolean>;
  setCollapsed(next: (c: Record<string, boolean>) => Record<string, boolean>): void;
}

function QuadrantColumn({ quadrant: q, top, collapsed, setCollapsed, tags, selectedId, onSelect, onContextMenu, actions, showCompleted, now }: QuadrantColumnProps) {
  const scroller = useRef<HTMLDivElement>(null);
  const buckets = useMemo(() => {
    const open = groupedQuadrantTodos(quadrantOpenTodos(top, q.key), now).map((b) => ({ key: b.key, title: b.title, todos: b.todos }));
    const done = showCompleted ? sortTodoHistory(top.filter((t) => isFinishedTodo(t) && normalizeTodoQuadrant(t.quadrant) === q.key)) : [];
    return done.length ? [...open, { key: DONE_BUCKET, title: '已完成 & 已放弃', todos: done }] : open;
  }, [top, q.key, now, showCompleted]);
  const isOpen = (key: string) => !collapsed[`${q.key}:${key}`];
  const sections = useMemo(
    (): WindowSection[] => buckets.map((b) => ({ key: b.key, rowKeys: !collapsed[`${q.key}:${b.key}`] ? b.todos.map((t) => t.id) : [] })),
    [buckets, collapsed, q.key],
  );
  const win = useSectionWindow({ scroller, sections, headerEstimate: 36, rowEstimate: 44, gap: 2 });
  const row = (todo: Todo) => (
    <TodoRow
      todo={todo}
      tags={tags}
      now={now}
      selected={selectedId === todo.id}
      onSelect={onSelect}
      onToggle={(id) => actions.toggleTodo(id)}
      onContextMenu={onContextMenu}
    />
  );
  const setAll = (value: boolean) =>
    setCollapsed((c) => {
      const next = { ...c };
      for (const b of ['overdue', 'week', 'later', 'none', DONE_BUCKET]) next[`${q.key}:${b}`] = value;
      return next;
    });
  return (
    <section className={styles.quadrant} data-tone={q.tone} data-quadrant={q.key} aria-label={q.title}>
      <div className={styles.quadrantHeader}>
        <span className={styles.mark}>{q.mark}</span>
        <span className={styles.columnTitle}>{q.title}</span>
        <button type="button" className={styles.iconButton} title={`新增${q.title}待办`} aria-label={`新增${q.title}待办`} onClick={() => void actions.openTodoModal(q.key)}>
          <TodoActionIcon name="add" size={16} />
        </button>
        <ColumnMenu title={q.title} onAdd={() => void actions.openTodoModal(q.key)} onExpandAll={() => setAll(false)} onCollapseAll={() => setAll(true)} />
      </div>
      <div className={styles.quadrantBody} ref={scroller} data-windowed={win.windowed ? 'true' : undefined}>
        <WindowPinContext.Provider value={win.pin}>
          {buckets.map((b, index) => {
            const open = isOpen(b.key);
            const id = `${q.key}:${b.key}`;
            return (
              <div key={b.key} className={styles.section} data-bucket={b.key}>
                <div {...win.headerProps(index)} className={styles.sectionHead}>
                  <button type="button" className={styles.sectionToggle} aria-expanded={open} onClick={() => setCollapsed((c) => ({ ...c, [id]: open }))}>
                    <ChevronRight size={14} className={styles.chevron} data-open={open ? 'true' : undefined} aria-hidden="true" />
                    <span>{b.title}</span>
                    <span className={styles.count}>{b.todos.length}</span>
                  </button>
                </div>
                {open ? (
                  <div className={styles.sectionBody} style={win.bodyStyle(index)}>
                    {win.rows(index, (r) => row(b.todos[r]))}
                  </div>
                ) : null}
              </div>
            );
          })}
          {buckets.length === 0 ? <p className={styles.empty}>没有任务</p> : null}
        </WindowPinContext.Provider>
      </div>
    </section>
  );
}

export function TodoQuadrantMode({ todos, ...shared }: TodoViewShared) {
  const [collapsed, setCollapsed] = useState<Record<string, boolean>>({});
  const top = useMemo(() => todos.filter((t) => !t.parent_id && !isHistoryRow(t) && String(t.status ?? 'active').toLowerCase() === 'active'), [todos]);
  return (
    <div className={styles.quadrants}>
      {quadrants.map((q) => (
        <QuadrantColumn key={q.key} {...shared} quadrant={q} top={top} collapsed={collapsed} setCollapsed={setCollapsed} />
      ))}
    </div>
  );
}
