// Status tests and list ordering shared by the screens of every subsystem. Pure functions.
type Row = Record<string, unknown> | null | undefined;

const lower = (value: unknown, fallback: string) =>
  (value === undefined || value === null ? fallback : String(value)).toLowerCase();

export function isDeletedEntityStatus(status: unknown): boolean {
  const s = lower(status, '');
  return s === 'deleted' || s === 'permanently_deleted';
}

export function activeStatus(status: unknown): boolean {
  return lower(status, 'active') === 'active';
}

export function isVisibleTodo(todo: Row): boolean {
  const s = lower(todo?.status, 'active');
  return s === 'active' || s === 'abandoned';
}

export function isActiveTodo(todo: Row): boolean {
  return Boolean(todo) && activeStatus(todo?.status);
}

export function isRetiredTodoSeries(todo: Row): boolean {
  return (
    Number(todo?.execution_model_version ?? 0) >= 2 &&
    todo?.is_completed === true &&
    (todo?.completed_at === undefined || todo?.completed_at === null)
  );
}

export function isTopLevelTodo(todo: Row): boolean {
  return isActiveTodo(todo) && !todo?.parent_id && !isRetiredTodoSeries(todo);
}

export function taskListType(list: Row): string {
  return String(list?.type ?? 'NORMAL').toUpperCase() || 'NORMAL';
}

export function isActiveTaskList(list: Row): boolean {
  return Boolean(list) && activeStatus(list?.status);
}

export function isActiveTaskItem(item: Row): boolean {
  return Boolean(item) && activeStatus(item?.status) && item?.is_visible !== false;
}

export function isEventTaskItem(item: Row): boolean {
  return isActiveTaskItem(item) && String(item?.type) === 'EVENT_ITEM';
}

export function isActiveEvent(event: Row): boolean {
  return Boolean(event) && lower(event?.status, 'normal') === 'normal';
}

export function isRecordVisibleEvent(event: Row): boolean {
  if (!event) return false;
  const s = lower(event.status, 'normal');
  return s === 'normal' || s === 'archived';
}

export function isActiveEventRecord(record: Row): boolean {
  return Boolean(record) && activeStatus(record?.status);
}

export function isActiveFocusSession(session: Row): boolean {
  const s = lower(session?.status, 'normal');
  const duration = session?.duration;
  return (s === 'normal' || s === 'active') && typeof duration === 'number' && Number.isFinite(duration) && duration >= 60;
}

const collator = new Intl.Collator('zh-CN');

const orderOf = (row: Record<string, unknown>) => Number(row.sort_order ?? row.sortOrder ?? 0) || 0;

/** A sorted copy: sort order ascending, ties by name in Chinese collation. */
export function listSort<T extends Record<string, unknown>>(rows: readonly T[]): T[] {
  return [...rows].sort(
    (a, b) => orderOf(a) - orderOf(b) || collator.compare(String(a.name ?? ''), String(b.name ?? '')),
  );
}

/** The list's live events in the order of their visible event slots. */
export function eventsForList<T extends Record<string, unknown>>(
  list: Row,
  taskItems: readonly Record<string, unknown>[],
  events: readonly T[],
): T[] {
  if (!list) return [];
  const listId = String(list.id);
  const slots = listSort(taskItems.filter((item) => isEventTaskItem(item) && String(item.task_list_id) === listId));
  const position = new Map<string, number | null>();
  for (const slot of slots) {
    const order = slot.sort_order;
    if (!position.has(String(slot.entity_id))) position.set(String(slot.entity_id), typeof order === 'number' && Number.isFinite(order) ? order : null);
  }
  const live = events.filter(
    (e) => isActiveEvent(e) && String(e.task_list_id) === listId && position.has(String(e.id)),
  );
  // A slot without an order falls back on the event's own, then 0.
  const pos = (e: T) => position.get(String(e.id)) ?? (Number(e.sort_order ?? 0) || 0);
  return live.sort((a, b) => pos(a) - pos(b) || collator.compare(String(a.name ?? ''), String(b.name ?? '')));
}

export function todosForList<T extends Record<string, unknown>>(list: Row, todos: readonly T[]): T[] {
  if (!list) return [];
  const listId = String(list.id);
  return listSort(todos.filter((t) => isTopLevelTodo(t) && String(t.task_list_id) === listId));
}

export function eventRecordsForEvent<T extends Record<string, unknown>>(eventId: unknown, records: readonly T[]): T[] {
  return records
    .filter((r) => isActiveEventRecord(r) && String(r.event_id) === String(eventId))
    .sort((a, b) => Number(b.start_timestamp ?? 0) - Number(a.start_timestamp ?? 0));
}

export function sessionsForEvent<T extends Record<string, unknown>>(eventId: unknown, sessions: readonly T[]): T[] {
  return sessions
    .filter((s) => isActiveFocusSession(s) && String(s.focus_item_id) === String(eventId))
    .sort((a, b) => Number(b.start_time ?? 0) - Number(a.start_time ?? 0));
}

export function activeTodoGroups<T extends Record<string, unknown>>(groups: readonly T[], listId?: unknown): T[] {
  return groups
    .filter((g) => activeStatus(g.status) && (listId === undefined || String(g.task_list_id) === String(listId)))
    .sort(
      (a, b) =>
        (Number(a.sort_order ?? 0) || 0) - (Number(b.sort_order ?? 0) || 0) ||
        (Number(a.created_at ?? 0) || 0) - (Number(b.created_at ?? 0) || 0),
    );
}

export const FOCUS_MOOD_OPTIONS = [
  { value: 'distracted', emoji: '😔', label: '心猿意马' },
  { value: 'normal', emoji: '🙂', label: '正常发挥' },
  { value: 'focused', emoji: '🤩', label: '全神贯注' },
] as const;

export function focusMoodEmoji(mood: unknown): string {
  const key = String(mood ?? '').trim().toLowerCase();
  return FOCUS_MOOD_OPTIONS.find((o) => o.value === key)?.emoji ?? '';
}
