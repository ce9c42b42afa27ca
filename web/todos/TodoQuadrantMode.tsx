// The four urgency-importance quadrants, each split into date buckets.
import { useRef, useState } from 'react';
import { ChevronRight } from 'lucide-react';
import { TodoActionIcon, useDismiss } from '../ui';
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

export function TodoQuadrantMode({ todos, tags, selectedId, onSelect, onContextMenu, actions, showCompleted, now }: TodoViewShared) {
  const [collapsed, setCollapsed] = useState<Record<string, boolean>>({});
  const top = todos.filter((t) => !t.parent_id && !isHistoryRow(t) && String(t.status ?? 'active').toLowerCase() === 'active');
  const row = (todo: Todo) => (
    <TodoRow
      key={todo.id}
      todo={todo}
      tags={tags}
      now={now}
      selected={selectedId === todo.id}
      onSelect={onSelect}
      onToggle={(id) => actions.toggleTodo(id)}
      onContextMenu={onContextMenu}
    />
  );
  return (
    <div className={styles.quadrants}>
      {quadrants.map((q) => {
        const buckets = groupedQuadrantTodos(quadrantOpenTodos(top, q.key), now);
        const done = showCompleted ? sortTodoHistory(top.filter((t) => isFinishedTodo(t) && normalizeTodoQuadrant(t.quadrant) === q.key)) : [];
        const setAll = (value: boolean) =>
          setCollapsed((c) => {
            const next = { ...c };
            for (const b of ['overdue', 'week', 'later', 'none', DONE_BUCKET]) next[`${q.key}:${b}`] = value;
            return next;
          });
        const section = (key: string, title: string, rows: Todo[]) => {
          const id = `${q.key}:${key}`;
          const open = !collapsed[id];
          return (
            <div key={key} className={styles.section} data-bucket={key}>
              <button type="button" className={styles.sectionToggle} aria-expanded={open} onClick={() => setCollapsed((c) => ({ ...c, [id]: open }))}>
                <ChevronRight size={14} className={styles.chevron} data-open={open ? 'true' : undefined} aria-hidden="true" />
                <span>{title}</span>
                <span className={styles.count}>{rows.length}</span>
              </button>
              {open ? <div className={styles.sectionBody}>{rows.map(row)}</div> : null}
            </div>
          );
        };
        return (
          <section key={q.key} className={styles.quadrant} data-tone={q.tone} data-quadrant={q.key} aria-label={q.title}>
            <div className={styles.quadrantHeader}>
              <span className={styles.mark}>{q.mark}</span>
              <span className={styles.columnTitle}>{q.title}</span>
              <button type="button" className={styles.iconButton} title={`新增${q.title}待办`} aria-label={`新增${q.title}待办`} onClick={() => void actions.openTodoModal(q.key)}>
                <TodoActionIcon name="add" size={16} />
              </button>
              <ColumnMenu title={q.title} onAdd={() => void actions.openTodoModal(q.key)} onExpandAll={() => setAll(false)} onCollapseAll={() => setAll(true)} />
            </div>
            <div className={styles.quadrantBody}>
              {buckets.map((b) => section(b.key, b.title, b.todos))}
              {done.length ? section(DONE_BUCKET, '已完成 & 已放弃', done) : null}
              {buckets.length === 0 && done.length === 0 ? <p className={styles.empty}>没有任务</p> : null}
            </div>
          </section>
        );
      })}
    </div>
  );
}
