// Today's todos: overdue ones, today's open and done ones, with a tick that the main window carries out.
import { Bell, ChevronDown, ChevronRight, Link2, Repeat, StickyNote } from 'lucide-react';
import { useEffect, useMemo, useState } from 'react';
import { emitToggleTodo } from '../focus';
import { type TrayTodo } from './tray_todo';
import { TodoCheckbox } from '../ui';
import type { Bridge } from '../core/bridge';
import { effectiveCompleted, rowDueText, todoListFingerprint, trayTodayModel } from './tray_model';
import styles from './Tray.module.css';

export interface TrayTodayTodosProps {
  todos: readonly TrayTodo[];
  today: string;
  bridge: Bridge;
}

function TodoRow({ todo, done, overdue, onToggle }: { todo: TrayTodo; done: boolean; overdue: boolean; onToggle(): void }) {
  const due = done ? null : rowDueText(todo, overdue);
  return (
    <div className={styles.row} data-done={done} data-testid="tray-todo-row">
      <span style={{ ['--todo-priority' as string]: todo.color, display: 'inline-flex' }}>
        <TodoCheckbox
          checked={done}
          onChange={onToggle}
          aria-label={done ? '标记未完成' : '标记完成'}
          title={done ? '标记未完成' : '标记完成'}
        />
      </span>
      <span className={styles.rowName}>{todo.name || '无标题'}</span>
      {!done && (
        <span className={styles.rowMeta} data-overdue={overdue}>
          {todo.hasRepeat && <Repeat size={12} aria-label="重复" />}
          {todo.hasNote && <StickyNote size={12} aria-label="备注" />}
          {todo.hasLinkedEvent && <Link2 size={12} aria-label="关联事件" />}
          {todo.hasReminder && <Bell size={12} aria-label="提醒" />}
          {due && <span>{due}</span>}
        </span>
      )}
    </div>
  );
}

export function TrayTodayTodos({ todos, today, bridge }: TrayTodayTodosProps) {
  const [toggles, setToggles] = useState<Map<string, boolean>>(() => new Map());
  const [showDone, setShowDone] = useState(false);
  const fingerprint = todoListFingerprint(todos);
  useEffect(() => setToggles(new Map()), [fingerprint]);
  const model = useMemo(() => trayTodayModel(todos, today, toggles), [todos, today, toggles]);

  const toggle = (todo: TrayTodo) => {
    setToggles((current) => new Map(current).set(todo.id, !effectiveCompleted(todo, current)));
    emitToggleTodo(todo.id, bridge);
  };
  const row = (todo: TrayTodo, overdue: boolean) => (
    <TodoRow key={todo.id} todo={todo} overdue={overdue} done={effectiveCompleted(todo, toggles)} onToggle={() => toggle(todo)} />
  );

  return (
    <section aria-label="今日待办">
      <div className={styles.sectionHead}>
        <span className={styles.sectionTitle}>今日待办</span>
        <span className={styles.count} data-testid="tray-today-count">
          {model.doneCount} / {model.total}
        </span>
      </div>
      <div className={styles.progress} role="progressbar" aria-valuenow={model.percent} aria-valuemin={0} aria-valuemax={100}>
        <div style={{ width: `${model.percent}%` }} />
      </div>
      {model.overdue.length > 0 && (
        <>
          <div className={styles.groupTitle} data-tone="danger">已逾期 {model.overdue.length}</div>
          {model.overdue.map((todo) => row(todo, true))}
        </>
      )}
      {model.open.length > 0 && model.overdue.length > 0 && <div className={styles.groupTitle}>今天</div>}
      {model.open.map((todo) => row(todo, false))}
      {model.emptyText && <div className={styles.empty}>{model.emptyText}</div>}
      {model.done.length > 0 && (
        <>
          <button type="button" className={styles.doneToggle} aria-expanded={showDone} onClick={() => setShowDone(!showDone)}>
            {showDone ? <ChevronDown size={12} /> : <ChevronRight size={12} />}已完成 {model.done.length}
          </button>
          {showDone && model.done.map((todo) => row(todo, false))}
        </>
      )}
    </section>
  );
}
