// The board: one column per group with draft cards; no drag and drop.
import { useMemo, useState } from 'react';
import { ChevronRight } from 'lucide-react';
import { activeSubTodos } from './todo_execution';
import { TodoActionIcon } from '../ui';
import { DraftTodoInput } from './TodoListMode';
import { BoardTodoCard } from './TodoRows';
import { UNGROUPED_ID, boardColumns, isHistoryRow } from './todo_views';
import type { Todo } from './todo_model';
import type { TodoViewShared } from './todo_view_types';
import styles from './TodoViews.module.css';

export function BoardDraftCard({ focusKey, onCommit, onCancel }: { focusKey: number; onCommit(name: string): void; onCancel(): void }) {
  return (
    <div className={styles.draftCard}>
      <DraftTodoInput focusKey={focusKey} onCommit={onCommit} onCancel={onCancel} />
    </div>
  );
}

export function TodoBoardMode({ list, todos, groups, tags, selectedId, onSelect, onContextMenu, actions, showCompleted, now }: TodoViewShared) {
  const columns = useMemo(() => boardColumns(todos, groups, list.id), [todos, groups, list.id]);
  const [draft, setDraft] = useState<{ column: string; focus: number } | null>(null);
  const [closedDone, setClosedDone] = useState<Set<string>>(new Set());
  const card = (todo: Todo) => (
    <BoardTodoCard
      key={todo.id}
      todo={todo}
      tags={tags}
      now={now}
      selected={selectedId === todo.id}
      onSelect={onSelect}
      onToggle={(id) => actions.toggleTodo(id)}
      onContextMenu={onContextMenu}
      subTodoCount={isHistoryRow(todo) ? 0 : activeSubTodos(todo.id, todos).length}
    />
  );
  return (
    <div className={styles.board}>
      {columns.map((column) => {
        const doneOpen = !closedDone.has(column.id);
        const done = showCompleted ? column.done : [];
        return (
          <section key={column.id} className={styles.column} data-column={column.id} aria-label={column.title}>
            <div className={styles.columnHeader}>
              <span className={styles.columnTitle}>{column.title}</span>
              <span className={styles.count}>{column.open.length}</span>
              <button
                type="button"
                className={styles.iconButton}
                title="添加待办"
                aria-label="添加待办"
                onClick={() => setDraft((d) => ({ column: column.id, focus: d?.column === column.id ? d.focus + 1 : 0 }))}
              >
                <TodoActionIcon name="add" size={16} />
              </button>
              <button type="button" className={styles.iconButton} title="更多" aria-label="更多">
                <TodoActionIcon name="more" size={16} />
              </button>
            </div>
            {draft?.column === column.id ? (
              <BoardDraftCard
                key={`draft-${column.id}`}
                focusKey={draft.focus}
                onCommit={(name) => {
                  setDraft(null);
                  void actions.quickCreateTodo({ taskListId: list.id, name, groupId: column.id === UNGROUPED_ID ? null : column.id, dueDate: null });
                }}
                onCancel={() => setDraft(null)}
              />
            ) : null}
            {column.open.map(card)}
            {done.length ? (
              <div className={styles.section}>
                <button
                  type="button"
                  className={styles.sectionToggle}
                  aria-expanded={doneOpen}
                  onClick={() =>
                    setClosedDone((s) => {
                      const next = new Set(s);
                      if (doneOpen) next.add(column.id);
                      else next.delete(column.id);
                      return next;
                    })
                  }
                >
                  <ChevronRight size={14} className={styles.chevron} data-open={doneOpen ? 'true' : undefined} aria-hidden="true" />
                  <span>已完成</span>
                  <span className={styles.count}>{done.length}</span>
                </button>
                {doneOpen ? <div className={styles.sectionBody}>{done.map(card)}</div> : null}
              </div>
            ) : null}
            {column.open.length === 0 && done.length === 0 && draft?.column !== column.id ? <p className={styles.empty}>暂无待办</p> : null}
          </section>
        );
      })}
    </div>
  );
}
