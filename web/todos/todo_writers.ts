// The todo writers: create, quick create, sub-todos, duplicate, toggle, delete and the reorders.
// Each takes the `TodoActionContext` of the state store, changes the state at once, uploads the
// changed rows and, on failure, queues them and says so. Abandon and series edits: todo_actions.
import { activeStatus, isActiveEvent, isDeletedEntityStatus } from '../core/model_status';
import { uuid as defaultUuid } from '../core/model_ids';
import type { CollectionKey, SyncData, SyncRow } from '../core/sync_data';
import { linkedTodoRecord, parseSyncedObject } from '../events';
import { applyRows, uploadTodoRows, type TodoActionContext } from './todo_actions';
import { normalizeTodoDate, todoDateTimestamp } from './todo_days';
import { activeSubTodos, findExecutionRecord, pastCancelledDays, todoExecutionRecordId, type TodoRepeatDateChoice } from './todo_execution';
import {
  executionStatus, isSeriesTodo, linkedEventRecordMode, normalizeTodoQuadrant, rememberedTodoRepeatPolicy, todoExtraInfo, todoRepeatType,
  todoStartDay, todoExecutionStableId, withRememberedTodoRepeatPolicy, type Todo, type TodoExecutionRecord,
} from './todo_model';
import { needsRepeatDateChoice, nextTodoAfterExecution } from './todo_repeat';
import { prepareTodoCreateSchedule, quickTodoSchedule, todoCreateScheduleError, type TodoSchedule } from './todo_schedule';

export const TODO_CREATED = '待办已创建';
const SETTLED = new Set(['completed', 'abandoned', 'cancelled']);
export const SORT_SAVED_LOCALLY_PREFIX = '排序已保存本地，稍后同步';

type Patch = Partial<Record<CollectionKey, SyncRow[]>>;

/** What the writers read of a form: `FormData` fits. */
export interface TodoFormFields {
  get(name: string): unknown;
}

const text = (form: TodoFormFields, name: string) => {
  const v = form.get(name);
  return v === null || v === undefined ? '' : String(v);
};
const rows = <T>(data: SyncData, key: CollectionKey) => ((data[key] as T[] | undefined) ?? []) as T[];
const findTodo = (data: SyncData, id: unknown) => rows<Todo>(data, 'todos').find((t) => String(t.id) === String(id));
const clock = (ctx: TodoActionContext) => (ctx.now ?? Date.now)();
const newId = (ctx: TodoActionContext) => (ctx.uuid ?? defaultUuid)();
const maxOrder = (list: readonly Todo[]) => list.reduce((m, t) => Math.max(m, Number(t.sort_order) || 0), -1);

function apply(ctx: TodoActionContext, patch: Patch): void {
  ctx.setData((d) => applyRows(d, patch));
}

async function busy<T>(ctx: TodoActionContext, run: () => Promise<T>): Promise<T> {
  ctx.setLoading?.(true);
  try {
    return await run();
  } finally {
    ctx.setLoading?.(false);
  }
}

/** A "scheduled" execution record of a series todo for one day, with the id every client derives. */
function scheduledRecord(todoId: string, day: string, now: number): TodoExecutionRecord {
  return {
    id: todoExecutionStableId(todoId, todoDateTimestamp(day)),
    todo_id: todoId,
    scheduled_at: todoDateTimestamp(day),
    execution_status: 'scheduled',
    completed_at: null,
    focus_session_id: null,
    sub_todo_snapshot: '[]',
    status: 'active',
    created_at: now,
    updated_at: now,
  };
}

// ---- create ----

/** Creates a todo from the create dialog's fields and schedule draft. */
export async function saveTodo(ctx: TodoActionContext, form: TodoFormFields, draft: Partial<Todo> = {}): Promise<Todo | null> {
  const token = ctx.token();
  if (!token) return null;
  const name = text(form, 'name').trim();
  const listId = text(form, 'task_list_id').trim() || ctx.selectedTaskListId?.() || '';
  if (!name) return ctx.setMessage('请填写待办名称'), null;
  if (!listId) return ctx.setMessage('请选择待办清单'), null;
  const now = clock(ctx);
  const schedule = prepareTodoCreateSchedule(draft, now);
  const error = todoCreateScheduleError(schedule as unknown as Partial<Todo>);
  if (error) return ctx.setMessage(error), null;
  const id = newId(ctx);
  const repeating = schedule.repeat_type !== 'NONE';
  const linked = text(form, 'linked_event_id').trim() || null;
  const info = todoExtraInfo({ id: '', extra_info: schedule.extra_info });
  if (linked) info.linkedEventRecordMode = text(form, 'linked_event_record_mode').trim() || 'FORM';
  else delete info.linkedEventRecordMode;
  const todo: Todo = {
    id,
    task_list_id: listId,
    parent_id: null,
    name,
    description: text(form, 'description').trim(),
    ...schedule,
    extra_info: JSON.stringify(info),
    execution_model_version: repeating ? 2 : 1,
    repeat_series_id: repeating ? id : null,
    series_start_at: repeating ? (schedule.due_date as number | null) : null,
    series_end_at: null,
    quadrant: normalizeTodoQuadrant(text(form, 'quadrant')),
    group_id: text(form, 'group_id').trim() || null,
    linked_event_id: linked,
    is_completed: false,
    completed_at: null,
    sort_order: rows(ctx.data(), 'todos').length,
    status: 'active',
    created_at: now,
    updated_at: now,
  };
  const day = todoStartDay(todo);
  const patch: Patch = { todos: [todo as SyncRow] };
  if (repeating && day) patch.todo_execution_records = [scheduledRecord(id, day, now) as SyncRow];
  apply(ctx, patch);
  ctx.selectList?.(listId);
  ctx.closeDialog?.();
  await busy(ctx, () => uploadTodoRows(ctx, token, patch, 'uploadSync', TODO_CREATED));
  return todo;
}

export interface QuickTodoInput {
  taskListId?: string | null;
  name?: string;
  groupId?: string | null;
  dueDate?: unknown;
  quadrant?: unknown;
  schedule?: Partial<TodoSchedule> | null;
}

/** Adds a todo from a quick entry: list view, board drafts and the tray panel. */
export async function quickCreateTodo(ctx: TodoActionContext, input: QuickTodoInput): Promise<Todo | null> {
  const token = ctx.token();
  const name = String(input.name ?? '').trim();
  const listId = String(input.taskListId ?? '').trim();
  if (!token || !name || !listId) return null;
  const now = clock(ctx);
  const groupId = input.groupId || null;
  const { quadrant, ...schedule } = quickTodoSchedule(input, now);
  const siblings = rows<Todo>(ctx.data(), 'todos').filter(
    (t) => String(t.task_list_id) === listId && !t.parent_id && (t.group_id || null) === groupId,
  );
  const todo: Todo = {
    id: newId(ctx),
    task_list_id: listId,
    parent_id: null,
    name,
    description: '',
    ...schedule,
    quadrant,
    group_id: groupId,
    linked_event_id: null,
    is_completed: false,
    completed_at: null,
    sort_order: maxOrder(siblings) + 1,
    status: 'active',
    created_at: now,
    updated_at: now,
  };
  const patch: Patch = { todos: [todo as SyncRow] };
  apply(ctx, patch);
  ctx.selectList?.(listId);
  await uploadTodoRows(ctx, token, patch, 'uploadSync', TODO_CREATED);
  return todo;
}

// ---- sub-todos ----

export async function createSubTodo(ctx: TodoActionContext, parentId: string, name: string): Promise<Todo | null> {
  const token = ctx.token();
  const trimmed = String(name ?? '').trim();
  const parent = findTodo(ctx.data(), parentId);
  if (!token || !parent || !trimmed) return null;
  const now = clock(ctx);
  const child: Todo = {
    id: newId(ctx),
    task_list_id: parent.task_list_id ?? null,
    parent_id: parent.id,
    name: trimmed,
    description: '',
    date_type: 'NO_DATE',
    due_date: null,
    due_time: null,
    end_date: null,
    end_time: null,
    reminders: '',
    repeat_type: 'NONE',
    quadrant: 'NOT_URGENT_NOT_IMPORTANT',
    group_id: null,
    linked_event_id: null,
    is_completed: false,
    completed_at: null,
    sort_order: maxOrder(activeSubTodos(parent.id, rows<Todo>(ctx.data(), 'todos'))) + 1,
    status: 'active',
    created_at: now,
    updated_at: now,
  };
  const patch: Patch = { todos: [child as SyncRow] };
  apply(ctx, patch);
  await uploadTodoRows(ctx, token, patch, 'uploadSync');
  return child;
}

export async function updateSubTodo(ctx: TodoActionContext, todo: Todo): Promise<void> {
  const token = ctx.token();
  if (!token) return;
  const patch: Patch = { todos: [{ ...todo, updated_at: clock(ctx) } as SyncRow] };
  apply(ctx, patch);
  await uploadTodoRows(ctx, token, patch, 'updateTodo');
}

export function deleteSubTodo(ctx: TodoActionContext, todo: Todo): Promise<void> {
  return updateSubTodo(ctx, { ...todo, status: 'deleted' });
}

export async function reorderSubTodos(ctx: TodoActionContext, parentId: string, ids: readonly string[]): Promise<void> {
  const token = ctx.token();
  if (!token) return;
  const now = clock(ctx);
  const children = rows<Todo>(ctx.data(), 'todos').filter((t) => String(t.parent_id) === String(parentId));
  const changed = ids
    .map((id, index) => {
      const child = children.find((c) => c.id === id);
      return child ? ({ ...child, sort_order: index, updated_at: now } as SyncRow) : null;
    })
    .filter((r): r is SyncRow => r !== null);
  if (changed.length === 0) return;
  const patch: Patch = { todos: changed };
  apply(ctx, patch);
  await uploadTodoRows(ctx, token, patch, 'uploadSync', undefined, SORT_SAVED_LOCALLY_PREFIX);
}

// ---- duplicate ----

export async function duplicateTodo(ctx: TodoActionContext, todo: Todo): Promise<Todo | null> {
  const token = ctx.token();
  if (!token) return null;
  const data = ctx.data();
  const source = findTodo(data, todo.id) ?? todo;
  const now = clock(ctx);
  const id = newId(ctx);
  const all = rows<Todo>(data, 'todos');
  const start = normalizeTodoDate(source.due_date);
  const copy: Todo = {
    ...source,
    id,
    name: `${String(source.name ?? '')} 副本`.trim(),
    repeat_series_id: isSeriesTodo(source) ? id : null,
    series_start_at: start ? todoDateTimestamp(start) : null,
    series_end_at: null,
    is_completed: false,
    completed_at: null,
    status: 'active',
    sort_order: maxOrder(all) + 1,
    created_at: now,
    updated_at: now,
  };
  delete copy.occurrence_scheduled_at;
  const subs = activeSubTodos(source.id, all).map((sub, index) => ({
    ...sub, id: newId(ctx), parent_id: id, is_completed: false, completed_at: null, sort_order: index, created_at: now, updated_at: now,
  }));
  const patch: Patch = { todos: [copy, ...subs] as SyncRow[] };
  apply(ctx, patch);
  await uploadTodoRows(ctx, token, patch, 'uploadSync', '待办已复制');
  return copy;
}

// ---- toggle ----

export interface ToggleTodoOptions {
  /** Asked from the tray panel: a dialog needs the main window in front. */
  fromTray?: boolean;
}

/** Property id to value of the record a completed linked todo writes; {} when absent. */
export function linkedEventRecordPrefill(todo: Partial<Todo>): Record<string, unknown> {
  const prefill = parseSyncedObject(todo.extra_info).linkedEventRecordPrefill;
  return prefill && typeof prefill === 'object' && !Array.isArray(prefill) ? { ...(prefill as Record<string, unknown>) } : {};
}

const isLegacyRepeating = (t: Todo) => !t.parent_id && todoRepeatType(t) !== 'NONE' && !isSeriesTodo(t) && Boolean(todoStartDay(t));
const isSeriesRepeating = (t: Todo) => !t.parent_id && todoRepeatType(t) !== 'NONE' && isSeriesTodo(t) && Boolean(todoStartDay(t));

/** Whether a live todo already stands for the legacy copy about to be added. */
function hasLegacyCopy(todos: readonly Todo[], source: Todo, next: Todo): boolean {
  const day = todoStartDay(next);
  return todos.some(
    (t) =>
      t.id !== source.id &&
      !t.parent_id &&
      !isDeletedEntityStatus(t.status) &&
      String(t.task_list_id) === String(source.task_list_id) &&
      String(t.name ?? '') === String(source.name ?? '') &&
      todoRepeatType(t) === todoRepeatType(source) &&
      todoStartDay(t) === day,
  );
}

/** Completes or reopens a todo: the legacy copy, the series record and advance, or a plain flip. */
export async function toggleTodo(ctx: TodoActionContext, id: string, options: ToggleTodoOptions = {}): Promise<void> {
  const token = ctx.token();
  if (!token) return;
  const stored = findTodo(ctx.data(), id);
  if (!stored || !activeStatus(stored.status)) return;
  const completing = stored.is_completed !== true;
  const epoch = ctx.accountEpoch();
  let choice: TodoRepeatDateChoice;
  if (completing) {
    const at = clock(ctx);
    if (options.fromTray && needsRepeatDateChoice(stored, at) && !rememberedTodoRepeatPolicy(stored)) ctx.showMainWindow?.();
    const answer = await ctx.chooseRepeatPolicy(stored, at);
    if (!answer) return;
    choice = answer;
  } else {
    choice = { policy: 'original', remember: false, actionAt: clock(ctx) };
  }
  if (ctx.accountEpoch() !== epoch || ctx.token() !== token) return;
  const before = ctx.data();
  const current = findTodo(before, id);
  if (
    !current ||
    current.updated_at !== stored.updated_at ||
    (current.is_completed === true) !== (stored.is_completed === true) ||
    current.status !== stored.status
  ) return;

  const now = clock(ctx);
  const todo = withRememberedTodoRepeatPolicy(current, choice);
  const all = rows<Todo>(before, 'todos');
  const patch: Patch = {};
  let message: string;
  if (isLegacyRepeating(todo)) {
    const flipped: Todo = { ...todo, is_completed: completing, completed_at: completing ? now : null, updated_at: now };
    const changed: Todo[] = [flipped];
    if (completing) {
      const next = nextTodoAfterExecution(todo, choice.actionAt, choice.policy);
      if (next && !hasLegacyCopy(all, todo, next)) changed.push({ ...next, id: newId(ctx), created_at: now, updated_at: now });
    }
    patch.todos = changed as SyncRow[];
    message = completing ? '本期待办已完成' : '待办已恢复';
  } else if (isSeriesRepeating(todo)) {
    const day = todoStartDay(todo);
    const records = rows<TodoExecutionRecord>(before, 'todo_execution_records');
    const existing = findExecutionRecord(records, todo.id, day);
    const record: TodoExecutionRecord = {
      ...(existing ?? scheduledRecord(todo.id, day, now)),
      execution_status: completing ? 'completed' : 'scheduled',
      completed_at: completing ? now : null,
      status: 'active',
      updated_at: now,
    };
    const written: TodoExecutionRecord[] = [record];
    let updated: Todo;
    if (completing) {
      const next = pastCancelledDays(nextTodoAfterExecution(todo, choice.actionAt, choice.policy), records, now);
      if (next) {
        updated = { ...next, updated_at: now };
        // The next day keeps a record it already has; one already settled (a day cancelled
        // by a series edit, say) is not brought back as planned.
        const nextDay = todoStartDay(next);
        const existingNext = findExecutionRecord(records, todo.id, nextDay);
        const settled = existingNext && activeStatus(existingNext.status) && SETTLED.has(String(executionStatus(existingNext)));
        if (!settled) {
          const fresh = scheduledRecord(todo.id, nextDay, now);
          const nextRecord = existingNext ? { ...fresh, id: existingNext.id, created_at: existingNext.created_at ?? now } : fresh;
          if (nextRecord.id !== record.id) written.push(nextRecord);
        }
      } else {
        updated = { ...todo, is_completed: true, completed_at: now, updated_at: now };
      }
    } else {
      updated = { ...todo, is_completed: false, completed_at: null, updated_at: now };
    }
    delete updated.occurrence_scheduled_at;
    patch.todos = [updated as SyncRow];
    patch.todo_execution_records = written as SyncRow[];
    message = completing ? '本期待办已完成' : '待办已恢复';
  } else {
    const flipped: Todo = { ...todo, is_completed: completing, completed_at: completing ? now : null, updated_at: now };
    delete flipped.occurrence_scheduled_at;
    patch.todos = [flipped as SyncRow];
    message = completing ? '待办已完成' : '待办已恢复';
  }

  // The linked event is recorded when the todo is completed.
  let linkedRecord: SyncRow | null = null;
  let openEditorFor: string | null = null;
  if (completing && todo.linked_event_id) {
    const event = rows<SyncRow>(before, 'focus_items').find((e) => String(e.id) === String(todo.linked_event_id));
    if (event && isActiveEvent(event)) {
      if (linkedEventRecordMode(todo) === 'QUICK') linkedRecord = linkedTodoRecord(event, linkedEventRecordPrefill(todo), choice.actionAt, ctx.uuid ?? defaultUuid) as SyncRow;
      else openEditorFor = String(event.id);
    }
  }

  apply(ctx, linkedRecord ? { ...patch, event_records: [linkedRecord] } : patch);
  if (linkedRecord) {
    const recordPatch: Patch = { event_records: [linkedRecord] };
    // Uploaded on its own; a failure only queues it.
    await ctx.uploadSync(token, recordPatch).catch(() => ctx.queueRows(recordPatch).catch(() => undefined));
  }
  const plain = !patch.todo_execution_records && patch.todos!.length === 1 && !isLegacyRepeating(todo);
  const shown = await uploadTodoRows(ctx, token, patch, plain ? 'updateTodo' : 'uploadSync', message);
  if (openEditorFor) {
    // The editor opens in the main window: bring it forward for a todo ticked in the tray.
    if (options.fromTray) ctx.showMainWindow?.();
    ctx.openRecordEditor?.(openEditorFor);
  }
  if (completing) ctx.offerUndo?.(before, shown || '待办已完成');
}

// ---- delete ----

/** Moves a todo and its sub-todos to the trash; a history row deletes its execution record. */
export async function deleteTodo(ctx: TodoActionContext, todo: Todo): Promise<void> {
  const token = ctx.token();
  if (!token) return;
  const now = clock(ctx);
  const data = ctx.data();
  const recordId = todoExecutionRecordId(todo.id);
  if (recordId !== null) {
    const record = rows<TodoExecutionRecord>(data, 'todo_execution_records').find((r) => r.id === recordId);
    if (!record) return;
    const patch: Patch = { todo_execution_records: [{ ...record, status: 'deleted', updated_at: now } as SyncRow] };
    apply(ctx, patch);
    await uploadTodoRows(ctx, token, patch, 'uploadSync', '执行记录已删除', undefined, true);
    return;
  }
  const stored = findTodo(data, todo.id) ?? todo;
  const subs = rows<Todo>(data, 'todos').filter((t) => String(t.parent_id) === String(stored.id) && !isDeletedEntityStatus(t.status));
  const patch: Patch = {
    todos: [stored, ...subs].map((t) => ({ ...t, status: 'deleted', updated_at: now }) as SyncRow),
  };
  apply(ctx, patch);
  await uploadTodoRows(ctx, token, patch, 'uploadSync', '待办已删除');
}

// ---- reorder ----

export interface ReorderTodosInput {
  taskListId: string;
  groupId?: string | null;
  todoIds: readonly string[];
}

/** The listed todos of the list, in this order, in this group. */
export async function reorderTodos(ctx: TodoActionContext, input: ReorderTodosInput): Promise<void> {
  const token = ctx.token();
  if (!token) return;
  const now = clock(ctx);
  const todos = rows<Todo>(ctx.data(), 'todos');
  const changed = input.todoIds
    .map((id, index) => {
      const todo = todos.find((t) => t.id === id && String(t.task_list_id) === String(input.taskListId));
      return todo ? ({ ...todo, group_id: input.groupId || null, sort_order: index, updated_at: now } as SyncRow) : null;
    })
    .filter((r): r is SyncRow => r !== null);
  if (changed.length === 0) return;
  const patch: Patch = { todos: changed };
  apply(ctx, patch);
  await uploadTodoRows(ctx, token, patch, 'uploadSync', undefined, SORT_SAVED_LOCALLY_PREFIX);
}

export async function reorderTodoGroups(ctx: TodoActionContext, listId: string, groupIds: readonly string[]): Promise<void> {
  const token = ctx.token();
  if (!token) return;
  const now = clock(ctx);
  const groups = rows<SyncRow>(ctx.data(), 'todo_groups').filter((g) => String(g.task_list_id) === String(listId));
  const changed = groupIds
    .map((id, index) => {
      const group = groups.find((g) => String(g.id) === String(id));
      return group ? ({ ...group, sort_order: index, updated_at: now } as SyncRow) : null;
    })
    .filter((r): r is SyncRow => r !== null);
  if (changed.length === 0) return;
  const patch: Patch = { todo_groups: changed };
  apply(ctx, patch);
  await uploadTodoRows(ctx, token, patch, 'uploadSync', undefined, SORT_SAVED_LOCALLY_PREFIX);
}
