// The tasks page: the sidebar of lists, its resizer, and the selected list's content under the
// header slot.
import { useRef, useState, type ReactNode } from 'react';
import { PageHeader } from '../ui';
import { taskListType } from '../core/model_status';
import { ListHeaderSlotContext } from './ListHeader';
import { TaskListSidebar } from './TaskListSidebar';
import { TodoContent } from './TodoContent';
import { EventContent, type EventContentActions, type EventContentProps, type EventSelection, type PlainCardItem, type RenderSectionCard } from './EventContent';
import { clampSidebarWidth, loadSidebarWidth, saveSidebarWidth, type SidebarEntry } from './tasks_page_rules';
import type { TasksPageModel } from './tasks_page_model';
import type { Tag, Todo, TodoGroup } from './todo_model';
import type { RenderScheduleEditor, RenderTodoDetail, TodoViewActions } from './todo_view_types';
import styles from './TasksPage.module.css';

type Row = Record<string, unknown> & { id: string; name?: string };

export interface TaskListActions {
  selectList(id: string): void;
  openTaskListModal(taskListId?: string | null, taskListType?: string | null): void;
  deleteTaskList(list: Row): void;
  reorderTaskLists(ids: string[]): void;
}

export interface TasksPageProps {
  model: TasksPageModel;
  /** The live tags, for the todo rows. */
  tags?: Tag[];
  /** Cards drawn by their sections: the ledger books, the note groups; cycle cards by kind and name. */
  sectionCards?: { ledger?: EventContentProps['ledger']; periodCards?: PlainCardItem[]; noteCards?: ReactNode };
  /** The selected card of a normal list, when the page's host holds it. */
  cardSelection?: EventSelection | null;
  onCardSelectionChange?(selection: EventSelection | null): void;
  todoFilterId: string;
  todoViewMode: string;
  listActions: TaskListActions;
  todoActions: TodoViewActions;
  eventActions: EventContentActions;
  renderTodoDetail: RenderTodoDetail;
  renderScheduleEditor?: RenderScheduleEditor;
  renderEventDetail(selection: EventSelection, onClose: () => void): ReactNode;
  /** The health and cycle cards, drawn by their sections. */
  renderCard?: RenderSectionCard;
  /** A card of a normal list to select once it is there. */
  selectRequest?: EventSelection | null;
  /** The goal page of a goal list. */
  renderGoalContent?: (list: Row) => ReactNode;
  /** The countdown in its edit dialog (see `EventContent`). */
  countdownEditing?: 'new' | Row | null;
  onCountdownEditingChange?(editing: 'new' | Row | null): void;
  now?: number;
}

export function useSidebarWidth() {
  const [width, setWidth] = useState(() => loadSidebarWidth());
  const [dragging, setDragging] = useState(false);
  const onPointerDown = (e: React.PointerEvent) => {
    if (e.button !== 0) return;
    e.preventDefault();
    const startX = e.clientX;
    const start = width;
    let current = start;
    setDragging(true);
    document.body.style.cursor = 'col-resize';
    document.body.style.userSelect = 'none';
    const move = (ev: PointerEvent) => {
      current = clampSidebarWidth(start + ev.clientX - startX);
      setWidth(current);
    };
    const up = () => {
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', up);
      window.removeEventListener('pointercancel', up);
      document.body.style.cursor = '';
      document.body.style.userSelect = '';
      setDragging(false);
      saveSidebarWidth(current);
    };
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', up);
    window.addEventListener('pointercancel', up);
  };
  return { width, dragging, onPointerDown };
}

export function TasksPage(props: TasksPageProps) {
  const { model, listActions } = props;
  const sidebar = useSidebarWidth();
  const [slot, setSlot] = useState<HTMLDivElement | null>(null);
  const list = model.selectedList as Row | null;
  const kind = list ? taskListType(list) : null;
  const layout = useRef<HTMLDivElement>(null);

  let content: ReactNode;
  if (!list) {
    content = (
      <div className={styles.noList}>
        <strong>还没有可用清单</strong>
        <span>同步后会展示普通清单和待办清单。</span>
      </div>
    );
  } else if (kind === 'TODO') {
    content = (
      <TodoContent
        key={list.id}
        list={list}
        todos={(model.todo?.todos ?? []) as Todo[]}
        todoGroups={(model.todo?.groups ?? []) as TodoGroup[]}
        todoFilters={model.todo?.filters ?? []}
        focusItems={model.focusItems}
        tags={props.tags}
        todoFilterId={props.todoFilterId}
        todoViewMode={props.todoViewMode}
        actions={props.todoActions}
        renderTodoDetail={props.renderTodoDetail}
        renderScheduleEditor={props.renderScheduleEditor}
        now={props.now}
      />
    );
  } else if (kind === 'GOAL') {
    content = props.renderGoalContent?.(list) ?? null;
  } else {
    content = (
      <EventContent
        key={list.id}
        list={list}
        moveTargets={model.sidebar.normal.map((e) => e.list as Row)}
        eventCards={model.normal?.eventCards ?? []}
        countdowns={(model.normal?.countdowns ?? []) as Row[]}
        waterGoal={model.normal?.waterGoal ?? null}
        weightGoal={model.normal?.weightGoal ?? null}
        sleepGoal={model.normal?.sleepGoal ?? null}
        ledger={props.sectionCards?.ledger}
        selection={props.cardSelection}
        onSelectionChange={props.onCardSelectionChange}
        periodCards={props.sectionCards?.periodCards}
        noteCards={props.sectionCards?.noteCards}
        weekRecordCount={model.normal?.weekRecordCount ?? 0}
        actions={props.eventActions}
        renderDetail={props.renderEventDetail}
        countdownEditing={props.countdownEditing}
        onCountdownEditingChange={props.onCountdownEditingChange}
        renderCard={props.renderCard}
        selectRequest={props.selectRequest}
        now={props.now}
      />
    );
  }

  return (
    <div
      ref={layout}
      className={[styles.layout, kind === 'TODO' ? 'todo-mode' : ''].filter(Boolean).join(' ')}
      style={{ gridTemplateColumns: `${sidebar.width}px 4px minmax(0, 1fr)` }}
      data-testid="tasks-page"
    >
      <aside className={styles.sidebarColumn} style={{ width: sidebar.width }}>
        <PageHeader title="事项" />
        <TaskListSidebar
          normalLists={model.sidebar.normal as SidebarEntry<Row>[]}
          todoLists={model.sidebar.todo as SidebarEntry<Row>[]}
          goalLists={model.sidebar.goal as SidebarEntry<Row>[]}
          onSelect={(l) => listActions.selectList(l.id)}
          // A new list starts as the kind of the list in view: from a todo list, a todo list.
          onAddList={() => listActions.openTaskListModal(null, kind)}
          onEditList={(l) => listActions.openTaskListModal(l.id, taskListType(l))}
          onDeleteList={(l) => listActions.deleteTaskList(l)}
          onReorder={(ids) => listActions.reorderTaskLists(ids)}
        />
      </aside>
      <div
        role="separator"
        aria-orientation="vertical"
        aria-label="调整侧栏宽度"
        aria-valuenow={sidebar.width}
        aria-valuemin={240}
        aria-valuemax={500}
        className={styles.sidebarResizer}
        data-dragging={sidebar.dragging ? 'true' : undefined}
        data-window-drag="ignore"
        onPointerDown={sidebar.onPointerDown}
      />
      <main className={styles.contentColumn}>
        <div ref={setSlot} className={styles.headerSlot} />
        <div className={styles.surface}>
          <ListHeaderSlotContext.Provider value={slot}>{content}</ListHeaderSlotContext.Provider>
        </div>
      </main>
    </div>
  );
}
