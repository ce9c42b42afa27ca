// Test entry: the todo detail pane mounted over a real state store (fake host store file and
// fake service, as in the store's own tests) holding a weekly series todo with history, sub-todos
// and focus sessions. The store's todo writers are not there yet, so this page binds stand-ins
// for them: the series edit and abandon actions of the todo domain, and a plain completion of
// the current occurrence. `window.kavroTodoPaneE2E` lets the suite read the stored rows.
import '../../../web/ui/theme/global.css';
import { useState } from 'react';
import { createRoot } from 'react-dom/client';
import { MemoryRouter } from 'react-router-dom';
import { storeKit } from '../../../web/core/app_store_kit';
import { ConnectedTodoDetailPane } from '../../../web/app/routes/ConnectedTodoDetailPane';
import { MainStateProvider } from '../../../web/app/state/main_state';
import { createEmptySyncData, rowsOf, type SyncData, type SyncRow } from '../../../web/core/sync_data';
import { uuid } from '../../../web/core/model_ids';
import { applyWindowBackground } from '../../../web/ui/theme/window_background';
import { registerOfflineIcons } from '../../../web/ui/icons/offline_icons';
import { UI_PREFS_KEY } from '../../../web/ui/ui_prefs';
import {
  FocusRecordEditDialog, LinkedFocusControl, PlanRecordDetailPopup, RecordDetailPopup, takenFocusIds, type FocusSession,
} from '../../../web/events';
import {
  abandonTodo, addDays, applyRows, findExecutionRecord, nextTodoAfterExecution, todayKey,
  TodoDialogController, TodoDialogHost, todoDateTimestamp, todoExecutionStableId, todoStartDay, updateTodo,
  withRememberedTodoRepeatPolicy, type Todo, type TodoActionContext, type TodoExecutionRecord, type TodoWriters,
} from '../../../web/todos';

localStorage.setItem(UI_PREFS_KEY, JSON.stringify({ colorScheme: 'light', windowBackground: 'gradient', themeColor: 'DEFAULT' }));
registerOfflineIcons();
applyWindowBackground();

const now = Date.now();
const today = todayKey(now);
const ms = (day: string) => todoDateTimestamp(day) as number;
const hour = (day: string, h: number, m = 0) => ms(day) + (h * 60 + m) * 60_000;
const row = (fields: Record<string, unknown>): SyncRow => ({ id: '', status: 'active', created_at: now - 30 * 86_400_000, updated_at: now - 86_400_000, ...fields }) as SyncRow;
const record = (day: string, status: string, focus: string | null = null) =>
  row({ id: todoExecutionStableId('weekly', day), todo_id: 'weekly', scheduled_at: ms(day), execution_status: status, completed_at: status === 'completed' ? hour(day, 18) : null, focus_session_id: focus, sub_todo_snapshot: '[]' });

function seed(): SyncData {
  const start = addDays(today, -21);
  return {
    ...createEmptySyncData(),
    task_lists: [row({ id: 'L', name: '工作', type: 'TODO', icon: '💼', sort_order: 0 })],
    todo_groups: [row({ id: 'g1', task_list_id: 'L', name: '周会', sort_order: 0 }), row({ id: 'g2', task_list_id: 'L', name: '杂项', sort_order: 1 })],
    todos: [
      row({
        id: 'weekly', task_list_id: 'L', name: '写周报', note: '汇总本周进展与下周计划', description: '汇总本周进展与下周计划',
        due_date: ms(today), date_type: 'TODAY', due_time: '17:00', end_time: '18:00', end_date: ms(today), schedule_mode: 'DATE', is_all_day: false,
        reminders: 'TEN_MINUTES', repeat_type: 'WEEKLY', repeat_days: null, execution_model_version: 2, repeat_series_id: 'weekly',
        series_start_at: ms(start), quadrant: 'NOT_URGENT_IMPORTANT', group_id: 'g1', is_completed: false, sort_order: 0, extra_info: '{}',
      }),
      row({ id: 'sub-1', parent_id: 'weekly', task_list_id: 'L', name: '收集各组数据', sort_order: 0, is_completed: true }),
      row({ id: 'sub-2', parent_id: 'weekly', task_list_id: 'L', name: '写结论', sort_order: 1, is_completed: false }),
      row({ id: 'sub-3', parent_id: 'weekly', task_list_id: 'L', name: '发给团队', sort_order: 2, is_completed: false }),
    ],
    todo_execution_records: [record(start, 'completed', 'focus-1'), record(addDays(today, -14), 'abandoned'), record(addDays(today, -7), 'completed')],
    focus_sessions: [
      row({ id: 'focus-1', entity_type: 'todo', entity_id: 'weekly', focus_item_id: 'weekly', focus_item_name: '写周报', start_time: hour(start, 16), end_time: hour(start, 16, 50), duration: 3000, mood: 'focused', reflection: '一口气写完', status: 'normal' }),
      row({ id: 'focus-2', entity_type: 'todo', entity_id: 'weekly', focus_item_id: 'weekly', focus_item_name: '写周报', start_time: hour(addDays(today, -7), 16), end_time: hour(addDays(today, -7), 16, 25), duration: 1500, mood: 'normal', status: 'normal' }),
    ],
  };
}

const kit = storeKit({ snapshot: seed(), path: '/app/tasks' });
const { store } = kit;
const dialogs = new TodoDialogController();

const context: TodoActionContext = {
  token: () => store.token,
  accountEpoch: () => store.accountEpoch,
  data: () => store.state.data,
  setData: (update) => store.updateAppState((s) => ({ ...s, data: update(s.data) })),
  uploadSync: (token, patch) => store.api.uploadSync(token, patch),
  updateTodo: (token, patch) => store.api.uploadSync(token, patch),
  queueRows: async () => undefined,
  setMessage: (text) => store.setMessage(text),
  chooseRepeatPolicy: dialogs.chooseRepeatPolicy,
  chooseSeriesEditScope: dialogs.chooseSeriesEditScope,
};

const todos = () => rowsOf(store.state.data, 'todos') as Todo[];
const put = (patch: Partial<Record<'todos' | 'todo_execution_records', SyncRow[]>>, message: string) => {
  context.setData((data) => applyRows(data, patch));
  store.setMessage(message);
};
const stamp = (todo: Todo, fields: Partial<Todo> = {}): SyncRow => ({ ...todo, ...fields, updated_at: Date.now() }) as SyncRow;

/** Stand-ins for the state store's todo writers on this page only. */
const writers: TodoWriters = {
  async toggleTodo(id) {
    const todo = todos().find((t) => t.id === id);
    if (!todo) return;
    const at = Date.now();
    if (todo.parent_id || !todoStartDay(todo) || todo.repeat_type === 'NONE') {
      put({ todos: [stamp(todo, { is_completed: todo.is_completed !== true, completed_at: todo.is_completed ? null : at })] }, todo.is_completed ? '待办已恢复' : '待办已完成');
      return;
    }
    const choice = await dialogs.chooseRepeatPolicy(todo, at);
    if (!choice) return;
    const day = todoStartDay(todo);
    const records = rowsOf(store.state.data, 'todo_execution_records') as TodoExecutionRecord[];
    const current = findExecutionRecord(records, todo.id, day);
    const done = { ...(current ?? { id: todoExecutionStableId(todo.id, day), todo_id: todo.id, scheduled_at: ms(day), sub_todo_snapshot: '[]', created_at: at }), execution_status: 'completed', completed_at: at, status: 'active', updated_at: at } as SyncRow;
    const next = nextTodoAfterExecution(withRememberedTodoRepeatPolicy(todo, choice), choice.actionAt, choice.policy);
    if (!next) {
      put({ todos: [stamp(todo, { is_completed: true, completed_at: at })], todo_execution_records: [done] }, '本期待办已完成');
      return;
    }
    const nextDay = todoStartDay(next);
    const scheduled = row({ id: todoExecutionStableId(todo.id, nextDay), todo_id: todo.id, scheduled_at: ms(nextDay), execution_status: 'scheduled', completed_at: null, focus_session_id: null, sub_todo_snapshot: '[]', created_at: at, updated_at: at });
    put({ todos: [stamp(next)], todo_execution_records: [done, scheduled] }, '本期待办已完成');
  },
  updateTodo: (todo) => updateTodo(context, todo),
  abandonTodo: (todo) => abandonTodo(context, todo),
  async deleteTodo(todo) {
    put({ todos: [stamp(todo, { status: 'deleted' })] }, '待办已删除');
  },
  async duplicateTodo(todo) {
    put({ todos: [stamp(todo, { id: uuid(), name: `${todo.name ?? ''} 副本`.trim(), repeat_series_id: null })] }, '待办已复制');
  },
  async createSubTodo(parentId, name) {
    const siblings = todos().filter((t) => t.parent_id === parentId && t.status === 'active');
    const order = siblings.reduce((n, t) => Math.max(n, Number(t.sort_order) + 1), 0);
    put({ todos: [row({ id: uuid(), parent_id: parentId, task_list_id: 'L', name, sort_order: order, is_completed: false, updated_at: Date.now() })] }, '');
  },
  async updateSubTodo(todo) {
    put({ todos: [stamp(todo)] }, '');
  },
  async deleteSubTodo(todo) {
    put({ todos: [stamp(todo, { status: 'deleted' })] }, '');
  },
  async reorderSubTodos(_parentId, ids) {
    put({ todos: ids.map((id, index) => stamp(todos().find((t) => t.id === id) as Todo, { sort_order: index })) }, '');
  },
};

function Page() {
  return (
    <main style={{ display: 'flex', justifyContent: 'center', padding: 24 }}>
      <div style={{ width: 440 }}>
        <ConnectedTodoDetailPane todoId="weekly" writers={writers} confirmDelete={() => true} />
      </div>
      <TodoDialogHost controller={dialogs} />
    </main>
  );
}

// `?show=record|plan|edit|link`: one of the record popups on its own, to be looked at.
const show = new URLSearchParams(location.search).get('show');
const runEvent = {
  id: 'run', name: '晨跑', icon: '🏃', color: '#2e9e6b', tags: '运动,健康',
  dynamic_properties: JSON.stringify([
    { id: 'km', name: '距离', type: 'NUMBER', unit: '公里' },
    { id: 'feel', name: '感受', type: 'RATING' },
    { id: 'rain', name: '下雨', type: 'SWITCH' },
    { id: 'with', name: '同伴', type: 'MULTIPLE_CHOICE', options: [{ id: 'a', name: '小明' }, { id: 'b', name: '小红' }] },
  ]),
};
const runSession = (id: string, day: string, h: number, minutes: number): FocusSession => ({
  id, entity_type: 'event_item', entity_id: 'run', focus_item_id: 'run', focus_item_name: '晨跑', start_time: hour(day, h),
  end_time: hour(day, h, minutes), duration: minutes * 60, mood: 'focused', reflection: id === 'r1' ? '呼吸很稳' : '', status: 'normal',
});

function Popups({ kind }: { kind: string }) {
  const [linked, setLinked] = useState<string | null>('r1');
  const sessions = [runSession('r1', today, 7, 32), runSession('r2', today, 18, 20), runSession('r3', addDays(today, -3), 7, 40)];
  if (kind === 'record') {
    const values = JSON.stringify({ km: '5.2', feel: '4', rain: 'false', with: 'a,b' });
    return <RecordDetailPopup record={{ id: 'rec', start_timestamp: hour(today, 7), end_timestamp: hour(today, 7, 35), property_values: values }} event={runEvent} linkedSummary="2026-12-17 · 07:00 - 07:32 · 32分钟 · 🤩" onClose={() => {}} onEdit={() => {}} />;
  }
  if (kind === 'plan') {
    return <PlanRecordDetailPopup record={{ id: 'p', date: today, completed_amount: 12.5, note: '第三章读完' }} plan={{ id: 'plan', name: '每天读书', unit: '页' }} onClose={() => {}} />;
  }
  if (kind === 'edit') {
    const session = { ...sessions[0], notes: JSON.stringify({ kavroFocusSession: { timerMode: 'pomodoro', notes: '配速 5:40' } }) };
    return <FocusRecordEditDialog session={session} onDismiss={() => {}} onConfirm={() => {}} />;
  }
  return (
    <div style={{ width: 360, padding: 24 }}>
      <LinkedFocusControl
        sessions={sessions} entityType="event_item" entityId="run" entityName="晨跑" anchorMs={hour(today, 12)}
        takenIds={takenFocusIds(['r2'], linked)} value={linked} onChange={setLinked} onCreateSession={() => {}}
      />
    </div>
  );
}

createRoot(document.getElementById('todo-pane-harness') as HTMLElement).render(
  // The pane's focus entry navigates, as in the app.
  <MemoryRouter>
    <MainStateProvider store={store}>{show ? <Popups kind={show} /> : <Page />}</MainStateProvider>
  </MemoryRouter>,
);

(window as unknown as { kavroTodoPaneE2E: unknown }).kavroTodoPaneE2E = {
  today,
  ready: () => store.ready,
  todo: (id: string) => todos().find((t) => t.id === id) ?? null,
  records: () => rowsOf(store.state.data, 'todo_execution_records'),
  message: () => store.state.ui.message,
};
