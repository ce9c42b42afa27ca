// The todo actions of the state store that abandon an occurrence and edit a series. Each takes
// its dependencies (current data, the tracked setter, the upload methods, the outbox and the
// message bar) so that it plugs into the store's common action shape.
import { uuid as defaultUuid } from '../core/model_ids';
import { activeStatus, isActiveTaskList, isVisibleTodo } from '../core/model_status';
import type { CollectionKey, SyncData, SyncRow } from '../core/sync_data';
import { queueAfterUploadFailure } from '../core/upload_failure';
import { normalizeTodoDate } from './todo_days';
import { isSeriesTodo, todoStartDay, withRememberedTodoRepeatPolicy, type Todo, type TodoExecutionRecord } from './todo_model';
import { buildAbandonedTodoExecution, todoExecutionRecordId, type TodoRepeatDateChoice } from './todo_execution';
import { buildTodoSeriesEdit, seriesEditOccurrence, type TodoSeriesEditScope } from './todo_series_edit';

export interface TodoActionContext {
  /** The signed-in user's token; null when signed out. */
  token(): string | null;
  /** Raised at every sign-in, sign-out and expired sign-in. */
  accountEpoch(): number;
  data(): SyncData;
  /** The tracked setter of the state store. */
  setData(update: (data: SyncData) => SyncData): void;
  uploadSync(token: string, patch: Partial<SyncData>): Promise<unknown>;
  /** The one-todo upload method. */
  updateTodo(token: string, patch: Partial<SyncData>): Promise<unknown>;
  /** Queues every row of the patch in the outbox. */
  queueRows(patch: Partial<SyncData>): Promise<unknown>;
  setMessage(text: string): void;
  chooseRepeatPolicy(todo: Todo, actionAt: number): Promise<TodoRepeatDateChoice | null>;
  chooseSeriesEditScope(occurrence: Todo): Promise<TodoSeriesEditScope | null>;
  /** Offers to undo the action's changes for a while, labelled with the message shown. */
  offerUndo?(before: SyncData, text: string): void;
  now?(): number;
  uuid?(): string;
  /** The tasks page's selected list; null when none. */
  selectedTaskListId?(): string | null;
  /** Selects a list (view mode and filter reset) after a todo was created on it. */
  selectList?(listId: string): void;
  /** Closes the create dialog. */
  closeDialog?(): void;
  setLoading?(busy: boolean): void;
  /** Opens the record editor of an event: the "FORM" mode of a todo's linked event. */
  openRecordEditor?(eventId: string): void;
  /** Brings the main window forward, where the store shows its dialogs. */
  showMainWindow?(): void;
}

export const HISTORY_ROW_READ_ONLY = '历史执行记录不可修改当前重复待办';
export const TODO_CHANGED_MEANWHILE = '待办已发生变化，请重新编辑';

const rows = <T>(data: SyncData, key: CollectionKey) => ((data[key] as T[] | undefined) ?? []) as T[];

/** Rows replace those of the same id in place; new ones are appended. */
export function applyRows(data: SyncData, patch: Partial<Record<CollectionKey, SyncRow[]>>): SyncData {
  const next: SyncData = { ...data };
  for (const [key, incoming] of Object.entries(patch) as Array<[CollectionKey, SyncRow[]]>) {
    if (!incoming || incoming.length === 0) continue;
    const list = [...rows<SyncRow>(data, key)];
    const index = new Map(list.map((row, i) => [String(row.id), i]));
    for (const row of incoming) {
      const at = index.get(String(row.id));
      if (at === undefined) {
        index.set(String(row.id), list.length);
        list.push(row);
      } else {
        list[at] = row;
      }
    }
    next[key] = list;
  }
  return next;
}

export async function uploadTodoRows(
  ctx: TodoActionContext,
  token: string,
  patch: Partial<SyncData>,
  method: 'uploadSync' | 'updateTodo',
  success?: string,
  failurePrefix?: string,
  /** The failure message leaves out the cause. */
  withoutCause = false,
): Promise<string | undefined> {
  try {
    await (method === 'uploadSync' ? ctx.uploadSync(token, patch) : ctx.updateTodo(token, patch));
    if (success) ctx.setMessage(success);
    return success;
  } catch (error) {
    const report = await queueAfterUploadFailure(() => ctx.queueRows(patch), withoutCause ? null : error, failurePrefix);
    ctx.setMessage(report.message);
    return report.message;
  }
}

const findTodo = (data: SyncData, id: string) => rows<Todo>(data, 'todos').find((t) => t.id === id);

/** Abandons the todo's current occurrence (the next one takes its place for a repeating todo). */
export async function abandonTodo(ctx: TodoActionContext, todo: Todo): Promise<void> {
  const token = ctx.token();
  if (!token || todoExecutionRecordId(todo.id) !== null) return;
  const stored = findTodo(ctx.data(), todo.id);
  if (!stored || !activeStatus(stored.status) || stored.is_completed === true || stored.parent_id) return;
  const epoch = ctx.accountEpoch();
  const now = ctx.now ?? Date.now;
  const choice = await ctx.chooseRepeatPolicy(stored, now());
  if (!choice || ctx.accountEpoch() !== epoch || ctx.token() !== token) return;

  const before = ctx.data();
  const current = findTodo(before, todo.id);
  if (!current || current.updated_at !== stored.updated_at || current.is_completed === true || !activeStatus(current.status)) return;
  const result = buildAbandonedTodoExecution(
    withRememberedTodoRepeatPolicy(current, choice),
    rows<Todo>(before, 'todos'),
    rows<TodoExecutionRecord>(before, 'todo_execution_records'),
    now(),
    choice.policy,
    ctx.uuid ?? defaultUuid,
    choice.actionAt,
  );
  const patch: Partial<SyncData> = {
    todos: result.changed as SyncRow[],
    todo_execution_records: result.record ? [result.record as SyncRow] : [],
  };
  ctx.setData((data) => applyRows(data, patch as Partial<Record<CollectionKey, SyncRow[]>>));
  const shown = await uploadTodoRows(ctx, token, patch, 'uploadSync', '本期待办已放弃');
  ctx.offerUndo?.(before, shown || '待办已放弃');
}

function listIsLive(data: SyncData, listId: unknown): boolean {
  return isActiveTaskList(rows<SyncRow>(data, 'task_lists').find((l) => String(l.id) === String(listId)));
}

/**
 * Stores an edited todo. An open series todo asks which occurrences the edit covers and is
 * rebuilt; anything else is written as it is. Returns the id of the todo that carries the edit.
 */
export async function updateTodo(ctx: TodoActionContext, todo: Todo): Promise<string | null> {
  const token = ctx.token();
  if (!token) return null;
  if (todoExecutionRecordId(todo.id) !== null) {
    ctx.setMessage(HISTORY_ROW_READ_ONLY);
    return null;
  }
  const data = ctx.data();
  const stored = findTodo(data, todo.id);
  if (!stored || !isVisibleTodo(stored) || !listIsLive(data, stored.task_list_id)) return null;
  const now = ctx.now ?? Date.now;
  const day = normalizeTodoDate(todo.occurrence_scheduled_at) || todoStartDay(stored);
  const openSeries = activeStatus(stored.status) && stored.is_completed !== true && !stored.parent_id && isSeriesTodo(stored);

  if (openSeries && day) {
    const records = rows<TodoExecutionRecord>(data, 'todo_execution_records');
    const occurrence = seriesEditOccurrence(stored, day, records);
    if (!occurrence) return null;
    const epoch = ctx.accountEpoch();
    const scope = await ctx.chooseSeriesEditScope(occurrence);
    if (!scope || ctx.accountEpoch() !== epoch || ctx.token() !== token) return null;
    const latest = ctx.data();
    const current = findTodo(latest, todo.id);
    if (!current || current.updated_at !== stored.updated_at || current.status !== stored.status || !listIsLive(latest, current.task_list_id)) {
      ctx.setMessage(TODO_CHANGED_MEANWHILE);
      return null;
    }
    const edit = buildTodoSeriesEdit(
      current, occurrence, todo, scope, rows<Todo>(latest, 'todos'), rows<TodoExecutionRecord>(latest, 'todo_execution_records'),
      now(), ctx.uuid ?? defaultUuid,
    );
    if (!edit) return null;
    const patch: Partial<SyncData> = { todos: edit.todos as SyncRow[], todo_execution_records: edit.records as SyncRow[] };
    ctx.setData((d) => applyRows(d, patch as Partial<Record<CollectionKey, SyncRow[]>>));
    await uploadTodoRows(ctx, token, patch, 'uploadSync');
    return edit.target;
  }

  const row: Todo = { ...todo, updated_at: now() };
  delete row.occurrence_scheduled_at;
  const patch: Partial<SyncData> = { todos: [row as SyncRow] };
  ctx.setData((d) => applyRows(d, patch as Partial<Record<CollectionKey, SyncRow[]>>));
  await uploadTodoRows(ctx, token, patch, 'updateTodo');
  return row.id;
}
