// The content of a selected todo list: header, one of the three views, the detail pane beside
// the list or in a drawer, and the todos' context menu.
import { useEffect, useLayoutEffect, useRef, useState, type ReactNode, type RefObject } from 'react';
import { Modal } from 'antd';
import { Icon, CardContextMenu, DetailDrawer, TodoAppIcon, type CardMenuItem } from '../ui';
import { activeSubTodos } from './todo_execution';
import type { Tag, Todo, TodoGroup } from './todo_model';
import { todayKey } from './todo_days';
import { ListHeader } from './ListHeader';
import { TodoBoardMode } from './TodoBoardMode';
import { TodoListMode } from './TodoListMode';
import { TodoQuadrantMode } from './TodoQuadrantMode';
import { TodoViewDropdown } from './TodoViewDropdown';
import { DETAIL_SPLIT_BREAKPOINT, MIN_TODO_LIST_WIDTH, useSplitPaneWidth } from './split_pane';
import { isHistoryRow, isOpenTodo, openTodoCounts, type TodoViewModeName } from './todo_views';
import type { RenderScheduleEditor, RenderTodoDetail, TodoViewActions, TodoViewShared } from './todo_view_types';
import styles from './TodoViews.module.css';

export function useElementWidth(ref: RefObject<HTMLElement | null>): number {
  const [width, setWidth] = useState(0);
  useLayoutEffect(() => {
    const el = ref.current;
    if (!el) return;
    const measure = () => setWidth(el.getBoundingClientRect().width);
    measure();
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(measure);
    observer.observe(el);
    return () => observer.disconnect();
  }, [ref]);
  return width;
}

export function EmptyDetailPane({ icon, title, text }: { icon: string; title: string; text: string }) {
  return (
    <div className={styles.paneEmpty}>
      <Icon icon={icon} className={styles.paneEmptyIcon} aria-hidden="true" />
      <strong>{title}</strong>
      <span>{text}</span>
    </div>
  );
}

export interface TodoContentProps {
  list: Record<string, unknown> & { id: string; name?: string };
  /** The page model's todos, history rows included. */
  todos: Todo[];
  todoGroups: TodoGroup[];
  todoFilters: ReadonlyArray<{ id: string; label: string }>;
  focusItems: ReadonlyArray<Record<string, unknown>>;
  tags?: Tag[];
  todoFilterId: string;
  todoViewMode: TodoViewModeName | string;
  actions: TodoViewActions;
  renderTodoDetail: RenderTodoDetail;
  renderScheduleEditor?: RenderScheduleEditor;
  now?: number;
}

export function TodoContent(props: TodoContentProps) {
  const { list, todos, todoGroups, todoFilters, focusItems, tags = [], todoFilterId, actions, renderTodoDetail, now } = props;
  const mode: TodoViewModeName = props.todoViewMode === 'board' || props.todoViewMode === 'quadrant' ? props.todoViewMode : 'list';
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [showCompleted, setShowCompleted] = useState(true);
  const [menu, setMenu] = useState<{ todo: Todo; x: number; y: number } | null>(null);
  const [confirm, setConfirm] = useState<Todo | null>(null);
  const root = useRef<HTMLDivElement>(null);
  const splitRoot = useRef<HTMLDivElement>(null);
  const width = useElementWidth(root);
  const split = mode === 'list' && width >= DETAIL_SPLIT_BREAKPOINT;
  const pane = useSplitPaneWidth(split, splitRoot, 'todoListRatio', MIN_TODO_LIST_WIDTH);
  const selected = selectedId ? todos.find((t) => t.id === selectedId) ?? null : null;

  useEffect(() => {
    if (selectedId && !selected) setSelectedId(null);
  }, [selectedId, selected]);
  useEffect(() => setSelectedId(null), [list.id]);

  const onContextMenu = (todo: Todo, x: number, y: number) => setMenu({ todo, x, y });
  const shared: TodoViewShared = {
    list,
    todos,
    groups: todoGroups,
    tags,
    selectedId,
    onSelect: (todo) => setSelectedId(todo.id),
    onContextMenu,
    actions,
    showCompleted,
    now,
  };

  const menuItems = (todo: Todo): CardMenuItem[] => {
    const history = isHistoryRow(todo);
    const items: CardMenuItem[] = [];
    if (!history) items.push({ label: '开始专注', onClick: () => void actions.startTodoFocus(todo) });
    if (!history && isOpenTodo(todo)) {
      items.push({ label: '放弃本次', icon: <TodoAppIcon name="abandon" size={14} />, onClick: () => void actions.abandonTodo(todo) });
    }
    items.push({ label: '删除待办', danger: true, onClick: () => setConfirm(todo) });
    return items;
  };

  const detail = selected
    ? renderTodoDetail({
        todo: selected,
        subTodos: isHistoryRow(selected) ? [] : activeSubTodos(selected.id, todos),
        groups: todoGroups,
        taskList: list,
        linkedEvent: selected.linked_event_id ? (focusItems.find((e) => String(e.id) === String(selected.linked_event_id)) ?? null) : null,
        onEdited: (id) => {
          if (id) setSelectedId(id);
        },
        onClose: () => setSelectedId(null),
      })
    : null;

  const counts = openTodoCounts(todos, todayKey(now));
  const dropdown = (
    <TodoViewDropdown
      value={mode}
      onChange={(m) => void actions.setTodoViewMode(m)}
      showCompleted={showCompleted}
      onToggleCompleted={() => setShowCompleted((v) => !v)}
    />
  );

  let view: ReactNode;
  if (mode === 'board') view = <TodoBoardMode {...shared} />;
  else if (mode === 'quadrant') view = <TodoQuadrantMode {...shared} />;
  else
    view = (
      <TodoListMode
        {...shared}
        filters={todoFilters}
        filterId={todoFilterId}
        viewMode={mode}
        onToggleCompleted={() => setShowCompleted((v) => !v)}
        renderScheduleEditor={props.renderScheduleEditor}
      />
    );

  return (
    <div className={styles.content} ref={root} data-todo-view={mode}>
      {mode !== 'list' ? (
        <ListHeader
          title={list.name ?? ''}
          subtitle={
            <>
              待办清单 · {counts.open} 项待办 · <strong>{counts.dueToday}</strong> 项今天到期
            </>
          }
          actions={dropdown}
        />
      ) : null}
      {split ? (
        <div className={styles.split} ref={splitRoot} style={{ gridTemplateColumns: pane.columns }}>
          <div className={styles.single}>{view}</div>
          <div
            role="separator"
            aria-orientation="vertical"
            aria-label="调整列表宽度"
            className={styles.resizer}
            data-dragging={pane.dragging ? 'true' : undefined}
            data-window-drag="ignore"
            onMouseDown={pane.onDragStart}
          />
          <div className={styles.pane} data-testid="todo-detail-column">
            {detail ?? <EmptyDetailPane icon="mdi:checkbox-marked-circle-outline" title="未选择待办" text="点击任意待办，编辑备注、子任务与提醒" />}
          </div>
        </div>
      ) : (
        <div className={styles.single}>{view}</div>
      )}
      {!split && detail ? (
        <DetailDrawer label="待办详情" onClose={() => setSelectedId(null)}>
          {detail}
        </DetailDrawer>
      ) : null}
      {menu ? <CardContextMenu x={menu.x} y={menu.y} items={menuItems(menu.todo)} onClose={() => setMenu(null)} /> : null}
      <Modal
        open={confirm !== null}
        title="删除待办"
        okText="删除"
        cancelText="取消"
        okButtonProps={{ danger: true }}
        onCancel={() => setConfirm(null)}
        onOk={() => {
          const todo = confirm;
          setConfirm(null);
          if (todo) void actions.deleteTodo(todo);
        }}
      >
        {confirm ? `确定删除待办「${confirm.name || '无标题'}」吗？` : null}
      </Modal>
    </div>
  );
}
