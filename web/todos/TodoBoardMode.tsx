// The board: one column per group with draft cards; no drag and drop. Long columns draw only
// the cards in view.
import { useMemo, useRef, useState } from 'react';
import { ChevronRight } from 'lucide-react';
import { TodoActionIcon, WindowPinContext, useSectionWindow, type WindowSection } from '../ui';
import { DraftTodoInput } from './TodoListMode';
import { BoardTodoCard } from './TodoRows';
import { UNGROUPED_ID, boardColumns, isHistoryRow, subTodosByParent } from './todo_views';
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

type BoardColumnData = ReturnType<typeof boardColumns>[number];
const NO_TODOS: Todo[] = [];

interface BoardColumnProps extends TodoViewShared {
  column: BoardColumnData;
  draft: { column: string; focus: number } | null;
  setDraft(next: (d: { column: string; focus: number } | null) => { column: string; focus: number } | null): void;
  doneOpen: boolean;
  onDoneOpen(open: boolean): void;
  subTodos: ReadonlyMap<string, Todo[]>;
}

function BoardColumn({ column, draft, setDraft, doneOpen, onDoneOpen, subTodos, ...shared }: BoardColumnProps) {
  const { list, tags, selectedId, onSelect, onContextMenu, actions, showCompleted, now } = shared;
  const scroller = useRef<HTMLElement>(null);
  const done = showCompleted ? column.done : NO_TODOS;
  const drafting = draft?.column === column.id;
  const sections = useMemo(
    (): WindowSection[] => [
      { key: 'open', rowKeys: [...(drafting ? [`draft-${column.id}`] : []), ...column.open.map((t) => t.id)] },
      ...(done.length ? [{ key: 'done', rowKeys: doneOpen ? done.map((t) => t.id) : [] }] : []),
    ],
    [column, done, drafting, doneOpen],
  );
  const win = useSectionWindow({ scroller, sections, headerEstimate: 40, rowEstimate: 72, gap: 4 });
  const card = (todo: Todo) => (
    <BoardTodoCard
      todo={todo}
      tags={tags}
      now={now}
      selected={selectedId === todo.id}
      onSelect={onSelect}
      onToggle={(id) => actions.toggleTodo(id)}
      onContextMenu={onContextMenu}
      subTodoCount={isHistoryRow(todo) ? 0 : (subTodos.get(todo.id)?.length ?? 0)}
    />
  );
  return (
    <section ref={scroller} className={styles.column} data-column={column.id} aria-label={column.title} data-windowed={win.windowed ? 'true' : undefined}>
      <WindowPinContext.Provider value={win.pin}>
        <div {...win.headerProps(0)} className={styles.columnHeader}>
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
        <div className={styles.columnBody} style={win.bodyStyle(0)}>
          {win.rows(0, (row) => {
            if (!drafting) return card(column.open[row]);
            if (row > 0) return card(column.open[row - 1]);
            return (
              <BoardDraftCard
                focusKey={draft.focus}
                onCommit={(name) => {
                  setDraft(() => null);
                  void actions.quickCreateTodo({ taskListId: list.id, name, groupId: column.id === UNGROUPED_ID ? null : column.id, dueDate: null });
                }}
                onCancel={() => setDraft(() => null)}
              />
            );
          })}
        </div>
        {done.length ? (
          <div className={styles.section}>
            <div {...win.headerProps(1)} className={styles.columnDoneHead}>
              <button type="button" className={styles.sectionToggle} aria-expanded={doneOpen} onClick={() => onDoneOpen(!doneOpen)}>
                <ChevronRight size={14} className={styles.chevron} data-open={doneOpen ? 'true' : undefined} aria-hidden="true" />
                <span>已完成</span>
                <span className={styles.count}>{done.length}</span>
              </button>
            </div>
            {doneOpen ? (
              <div className={styles.columnBody} style={win.bodyStyle(1)}>
                {win.rows(1, (row) => card(done[row]))}
              </div>
            ) : null}
          </div>
        ) : null}
        {column.open.length === 0 && done.length === 0 && !drafting ? <p className={styles.empty}>暂无待办</p> : null}
      </WindowPinContext.Provider>
    </section>
  );
}

export function TodoBoardMode(props: TodoViewShared) {
  const { todos, groups, list } = props;
  const columns = useMemo(() => boardColumns(todos, groups, list.id), [todos, groups, list.id]);
  const [draft, setDraft] = useState<{ column: string; focus: number } | null>(null);
  const [closedDone, setClosedDone] = useState<Set<string>>(new Set());
  const subTodos = useMemo(() => subTodosByParent(todos), [todos]);
  return (
    <div className={styles.board}>
      {columns.map((column) => (
        <BoardColumn
          key={column.id}
          {...props}
          column={column}
          subTodos={subTodos}
          draft={draft}
          setDraft={setDraft}
          doneOpen={!closedDone.has(column.id)}
          onDoneOpen={(open) =>
            setClosedDone((s) => {
              const next = new Set(s);
              if (open) next.delete(column.id);
              else next.add(column.id);
              return next;
            })
          }
        />
      ))}
    </div>
  );
}
