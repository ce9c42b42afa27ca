// What the todo views need from the outside: the writers of the state store under their own
// names and argument shapes, and the detail pane and schedule editor as render props.
import type { ReactNode } from 'react';
import type { TodoSchedule } from './todo_schedule';
import type { Tag, Todo, TodoGroup } from './todo_model';
import type { TodoViewModeName } from './todo_views';

export interface QuickCreateTodoInput {
  taskListId: string;
  name: string;
  groupId?: string | null;
  dueDate?: unknown;
  quadrant?: string;
  schedule?: Partial<TodoSchedule> | null;
}

export interface TodoViewActions {
  toggleTodo(id: string): unknown;
  quickCreateTodo(input: QuickCreateTodoInput): unknown;
  /** The id of the todo that now shows the edit, or null. */
  updateTodo(todo: Todo): Promise<string | null> | string | null;
  deleteTodo(todo: Todo): unknown;
  abandonTodo(todo: Todo): unknown;
  reorderTodos(input: { taskListId: string; groupId: string | null; todoIds: string[] }): unknown;
  reorderTodoGroups(listId: string, groupIds: string[]): unknown;
  setTodoViewMode(mode: TodoViewModeName): unknown;
  setTodoFilterId(id: string): unknown;
  /** Opens the todo create dialog preset to a quadrant. */
  openTodoModal(quadrant: string | null): unknown;
  /** Opens the focus page with the todo as target. */
  startTodoFocus(todo: Todo): unknown;
}

export interface TodoDetailInput {
  todo: Todo;
  subTodos: Todo[];
  groups: TodoGroup[];
  taskList: Record<string, unknown>;
  linkedEvent: Record<string, unknown> | null;
  /** A series edit moves the edit to another todo: select that one. */
  onEdited(id: string | null): void;
  onClose(): void;
}

export type RenderTodoDetail = (input: TodoDetailInput) => ReactNode;

export interface ScheduleEditorInput {
  todo: Todo;
  onChange(todo: Todo): void;
  onClose(): void;
}

export type RenderScheduleEditor = (input: ScheduleEditorInput) => ReactNode;

export interface TodoViewShared {
  list: Record<string, unknown> & { id: string; name?: string };
  todos: Todo[];
  groups: TodoGroup[];
  tags: Tag[];
  selectedId: string | null;
  onSelect(todo: Todo): void;
  onContextMenu(todo: Todo, x: number, y: number): void;
  actions: TodoViewActions;
  showCompleted: boolean;
  now?: number;
}
