// The rows of the list view, the compact rows of the quadrant view and the board's cards.
import type { KeyboardEvent, MouseEvent, ReactNode } from 'react';
import { TodoAbandonedIcon, TodoAppIcon, TodoCheckbox, useWindowPin } from '../ui';
import { useTodoCompletionAnimation } from './todo_animation';
import { isAbandonedTodo, normalizeTodoQuadrant, parseTodoReminders, todoRepeatType, type Tag, type Todo } from './todo_model';
import { formatTodoDue, isTodoOverdue } from './todo_texts';
import { TodoTags } from './TodoTags';
import { isArchivedTodo, isHistoryRow, todoAnimationOccurrenceKey } from './todo_views';
import styles from './TodoRow.module.css';
import { todayKey } from './todo_days';

export interface TodoRowCommon {
  todo: Todo;
  tags: readonly Tag[];
  selected: boolean;
  onSelect(todo: Todo): void;
  onToggle(id: string): unknown;
  onContextMenu(todo: Todo, x: number, y: number): void;
  now?: number;
}

function rowKeys(onSelect: () => void) {
  return (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.target !== event.currentTarget) return;
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      onSelect();
    }
  };
}

function TodoCheck({ todo, completing, onCheck }: { todo: Todo; completing: boolean; onCheck(): void }) {
  if (isAbandonedTodo(todo)) return <TodoAbandonedIcon className={styles.check} />;
  return (
    <span className={styles.check} onClick={(e) => e.stopPropagation()}>
      <TodoCheckbox
        checked={todo.is_completed === true || completing}
        disabled={completing || isHistoryRow(todo)}
        priority={normalizeTodoQuadrant(todo.quadrant)}
        aria-label={`完成待办：${todo.name || '无标题'}`}
        onChange={onCheck}
      />
    </span>
  );
}

function MetaIcons({ todo, withLink = true }: { todo: Todo; withLink?: boolean }) {
  return (
    <>
      {todoRepeatType(todo) !== 'NONE' ? <TodoAppIcon name="loop" aria-label="重复" /> : null}
      {parseTodoReminders(todo.reminders).length ? <TodoAppIcon name="reminder" aria-label="提醒" /> : null}
      {withLink && todo.linked_event_id ? <TodoAppIcon name="link" aria-label="关联事件" /> : null}
    </>
  );
}

interface RowShellProps extends TodoRowCommon {
  className?: string;
  children: (parts: { check: ReactNode; completing: boolean }) => ReactNode;
  draggable?: boolean;
  drop?: 'before' | 'after' | null;
  rowProps?: Record<string, unknown>;
}

function RowShell({ todo, selected, onSelect, onToggle, onContextMenu, className, children, drop, rowProps, now }: RowShellProps) {
  const animation = useTodoCompletionAnimation(todo, onToggle);
  // In a windowed list the row stays drawn until its completion has run, wherever the list scrolls.
  useWindowPin(todo.id, animation.completing);
  const abandoned = isAbandonedTodo(todo);
  const today = todayKey(now);
  return (
    <div
      role="button"
      tabIndex={0}
      aria-label={`查看待办：${todo.name || '无标题'}`}
      className={[styles.row, className].filter(Boolean).join(' ')}
      data-todo-id={todo.id}
      data-todo-occurrence={todoAnimationOccurrenceKey(todo)}
      data-todo-archived={isArchivedTodo(todo) ? 'true' : 'false'}
      data-selected={selected ? 'true' : undefined}
      data-completed={todo.is_completed === true ? 'true' : undefined}
      data-completing={animation.completing ? 'true' : undefined}
      data-abandoned={abandoned ? 'true' : undefined}
      data-overdue={!abandoned && isTodoOverdue(todo, today) ? 'true' : undefined}
      data-drop={drop ?? undefined}
      onPointerDownCapture={(e) => animation.onPointerDownCapture(e)}
      onContextMenuCapture={() => animation.onContextMenuCapture()}
      onContextMenu={(e: MouseEvent) => {
        e.preventDefault();
        onContextMenu(todo, e.clientX, e.clientY);
      }}
      onClick={() => onSelect(todo)}
      onKeyDown={rowKeys(() => onSelect(todo))}
      {...rowProps}
    >
      {children({ check: <TodoCheck todo={todo} completing={animation.completing} onCheck={animation.onCheck} />, completing: animation.completing })}
    </div>
  );
}

export interface ListTodoRowProps extends TodoRowCommon {
  subSummary: string;
  draggable: boolean;
  drop: 'before' | 'after' | null;
  dragProps?: Record<string, unknown>;
}

/** A row of the list view. */
export function ListTodoRow(props: ListTodoRowProps) {
  const { todo, tags, subSummary, draggable, drop, dragProps, now } = props;
  return (
    <RowShell {...props} drop={drop} rowProps={{ ...dragProps, draggable }}>
      {({ check }) => (
        <>
          <span className={styles.handle} aria-hidden="true" aria-disabled={!draggable} />
          {check}
          <span className={styles.body}>
            <span className={styles.name}>{todo.name || '无标题'}</span>
            {subSummary ? <span className={styles.subs}>{subSummary}</span> : null}
            <span className={styles.meta}>
              <TodoTags todo={todo} tags={tags} />
              <MetaIcons todo={todo} />
              <span className={styles.due}>{formatTodoDue(todo, now)}</span>
            </span>
          </span>
        </>
      )}
    </RowShell>
  );
}

/** The compact row of the quadrant view. */
export function TodoRow(props: TodoRowCommon) {
  const { todo, tags, now } = props;
  return (
    <RowShell {...props} className={styles.compact}>
      {({ check }) => (
        <>
          {check}
          <span className={styles.body}>
            <span className={styles.name}>{todo.name || '无标题'}</span>
            <span className={styles.meta}>
              <TodoTags todo={todo} tags={tags} />
              <MetaIcons todo={todo} />
              <span className={styles.due}>{formatTodoDue(todo, now)}</span>
            </span>
          </span>
        </>
      )}
    </RowShell>
  );
}

/** A card of the board view. */
export function BoardTodoCard(props: TodoRowCommon & { subTodoCount: number }) {
  const { todo, subTodoCount, now } = props;
  const note = String(todo.note || todo.description || '');
  return (
    <RowShell {...props} className={styles.card}>
      {({ check }) => (
        <>
          {check}
          <span className={styles.body}>
            <span className={styles.name}>{todo.name || '无标题'}</span>
            {note ? <span className={styles.note}>{note}</span> : null}
            <span className={styles.meta}>
              {todoRepeatType(todo) !== 'NONE' ? <TodoAppIcon name="loop" aria-label="重复" /> : null}
              {subTodoCount > 0 ? (
                <span className={styles.metaIcon}>
                  <TodoAppIcon name="subTodo" aria-label="子任务" />
                  {subTodoCount}
                </span>
              ) : null}
              {parseTodoReminders(todo.reminders).length ? <TodoAppIcon name="reminder" aria-label="提醒" /> : null}
              <span className={styles.due}>{formatTodoDue(todo, now)}</span>
            </span>
          </span>
        </>
      )}
    </RowShell>
  );
}

export { styles as todoRowStyles };
