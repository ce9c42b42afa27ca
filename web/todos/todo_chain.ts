// The chain of a repeating todo for its detail pane: the todos of one series, or the legacy
// copies linked by the moment one was completed or abandoned and the next was made.
import { activeStatus, isActiveFocusSession, isVisibleTodo } from '../core/model_status';
import { timestampMillis } from '../core/time';
import { normalizeTodoDate } from './todo_days';
import {
  isAbandonedTodo, isSeriesTodo, todoRepeatType, todoRepeatUnit, todoStartDay, wholeNumber,
  type Todo, type TodoExecutionRecord,
} from './todo_model';
import { advanceTodoOccurrence, nextTodoAfterExecution, todoScheduleEndDate } from './todo_repeat';

const text = (v: unknown) => (v === null || v === undefined ? null : String(v));

/** What a legacy copy looks like when it was made at `createdAt` (ms). */
export function copyKey(todo: Partial<Todo>, createdAt: unknown = todo.created_at): string {
  return JSON.stringify([
    Math.floor(timestampMillis(createdAt) / 1000),
    text(todo.task_list_id),
    text(todo.name),
    text(todo.group_id),
    text(todo.linked_event_id),
    todoStartDay(todo),
    todoScheduleEndDate(todo),
    String(todo.schedule_mode ?? '').toUpperCase() === 'RANGE' ? 'RANGE' : 'DATE',
    todo.is_all_day === true,
    text(todo.due_time || null),
    text(todo.end_time || null),
    todoRepeatType(todo),
    wholeNumber(todo.repeat_days) ?? 0,
    todoRepeatUnit(todo.repeat_interval_unit),
    normalizeTodoDate(todo.repeat_end_date),
    wholeNumber(todo.repeat_end_count),
  ]);
}

function order(a: Todo, b: Todo): number {
  const da = todoStartDay(a);
  const db = todoStartDay(b);
  if (da !== db) return da < db ? -1 : 1;
  const ca = timestampMillis(a.created_at);
  const cb = timestampMillis(b.created_at);
  if (ca !== cb) return ca - cb;
  return String(a.id) < String(b.id) ? -1 : String(a.id) > String(b.id) ? 1 : 0;
}

export function todoDetailHistoryTodos(todo: Todo, todos: readonly Todo[]): Todo[] {
  if (!isVisibleTodo(todo)) return [];
  if (todo.parent_id) return [todo];
  const candidates = todos.filter(
    (t) => t.id !== todo.id && isVisibleTodo(t) && !t.parent_id && t.task_list_id === todo.task_list_id,
  );
  candidates.push(todo);

  const named = String(todo.repeat_series_id ?? '').trim();
  const seriesId =
    named || (isSeriesTodo(todo) || candidates.some((t) => String(t.repeat_series_id ?? '').trim() === todo.id) ? todo.id : '');
  if (seriesId) {
    return candidates.filter((t) => t.id === seriesId || String(t.repeat_series_id ?? '').trim() === seriesId).sort(order);
  }
  const isLegacyRepeat = (t: Todo) =>
    !String(t.repeat_series_id ?? '').trim() && !isSeriesTodo(t) && todoRepeatType(t) !== 'NONE' && todoStartDay(t) !== '';
  if (!isLegacyRepeat(todo)) return [todo];

  const copies = candidates.filter(isLegacyRepeat);
  const byKey = new Map<string, Todo[]>();
  for (const c of copies) {
    const key = copyKey(c);
    byKey.set(key, [...(byKey.get(key) ?? []), c]);
  }
  const predecessors = new Map<string, Set<string>>();
  for (const c of copies) {
    const at = c.is_completed === true && c.completed_at ? timestampMillis(c.completed_at)
      : isAbandonedTodo(c) ? timestampMillis(c.updated_at) : 0;
    if (!at) continue;
    const successors = [advanceTodoOccurrence(c, at), nextTodoAfterExecution(c, at, 'today')].filter((s): s is Todo => s !== null);
    for (const key of new Set(successors.map((s) => copyKey(s, at)))) {
      const matches = (byKey.get(key) ?? []).filter((m) => m.id !== c.id);
      if (matches.length !== 1) continue;
      const succ = matches[0].id;
      predecessors.set(succ, new Set([...(predecessors.get(succ) ?? []), c.id]));
    }
  }
  const links = new Map<string, string[]>();
  const link = (a: string, b: string) => links.set(a, [...(links.get(a) ?? []), b]);
  for (const [succ, preds] of predecessors) {
    if (preds.size !== 1) continue;
    const [pred] = preds;
    link(pred, succ);
    link(succ, pred);
  }
  const seen = new Set([todo.id]);
  const queue = [todo.id];
  while (queue.length > 0) {
    for (const next of links.get(queue.shift() as string) ?? []) {
      if (!seen.has(next)) {
        seen.add(next);
        queue.push(next);
      }
    }
  }
  return copies.filter((c) => seen.has(c.id)).sort(order);
}

export function todoDetailExecutionRecords<R extends TodoExecutionRecord>(chain: readonly Todo[], records: readonly R[]): R[] {
  const ids = new Set(chain.map((t) => t.id));
  return records.filter((r) => activeStatus(r.status) && ids.has(String(r.todo_id)));
}

export function todoDetailFocusSessions<S extends Record<string, unknown>>(chain: readonly Todo[], sessions: readonly S[]): S[] {
  const ids = new Set(chain.map((t) => t.id));
  return sessions.filter(
    (s) =>
      isActiveFocusSession(s) &&
      String(s.entity_type ?? '').toLowerCase() === 'todo' &&
      ids.has(String(s.entity_id ?? s.focus_item_id ?? '')),
  );
}

export function summarizeTodoFocus(sessions: readonly Record<string, unknown>[]): {
  totalFocusCount: number;
  totalFocusMinutes: number;
  totalAbandonCount: number;
} {
  const seconds = sessions.reduce((sum, s) => sum + (Number(s.duration) || 0), 0);
  return { totalFocusCount: sessions.length, totalFocusMinutes: Math.round(seconds / 60), totalAbandonCount: 0 };
}
