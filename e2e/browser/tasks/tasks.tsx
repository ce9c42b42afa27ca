// Test entry of the tasks page for the browser route and bench/tasks: the real `AppStore` and
// `MainStateProvider` on this page's bridge, signed in to a kavro_service. The todo writers,
// the page model, the list editor and the detail pane are built by other pieces; this page
// stands in for them with the smallest versions that drive the same state, and exposes
// `window.kavroTasks`.
import '../../../web/ui/theme/global.css';
import { useMemo, useState } from 'react';
import { createRoot } from 'react-dom/client';
import { ConfigProvider } from 'antd';
import { AUTH_STORAGE_KEY, userStorageId } from '../../../web/core/account';
import { KavroApi, normalizeApiBase } from '../../../web/core/api_client';
import { AppStore } from '../../../web/core/app_store';
import type { AppState } from '../../../web/core/app_state';
import { createBridge } from '../../../web/core/bridge';
import { uuid } from '../../../web/core/model_ids';
import {
  activeTodoGroups, eventsForList, isActiveTaskList, isRetiredTodoSeries, isVisibleTodo, listSort, taskListType, todosForList,
} from '../../../web/core/model_status';
import { MainStateProvider, useAppState } from '../../../web/app/state/main_state';
import { rowsOf, type SyncRow } from '../../../web/core/sync_data';
import { registerOfflineIcons } from '../../../web/ui/icons/offline_icons';
import { applyWindowBackground } from '../../../web/ui/theme/window_background';
import { GlobalFeedbackView } from '../../../web/ui/widgets/GlobalFeedback';
import { TasksPage } from '../../../web/todos/TasksPage';
import type { TasksPageModel } from '../../../web/todos/tasks_page_model';
import type { SidebarEntry } from '../../../web/todos/tasks_page_rules';
import { todoExecutionHistory } from '../../../web/todos/todo_execution';
import type { Todo, TodoGroup } from '../../../web/todos/todo_model';
import { quickTodoSchedule } from '../../../web/todos/todo_schedule';
import type { TodoViewActions } from '../../../web/todos/todo_view_types';
import type { TodoViewModeName } from '../../../web/todos/todo_views';
import { markGuidesSeen } from '../harness/guides_seen';

registerOfflineIcons();
applyWindowBackground();

type Row = SyncRow & { id: string; name?: string };
const bridge = createBridge(window as never);
let store: AppStore | null = null;
const current = () => {
  if (!store) throw new Error('not mounted');
  return store;
};

// The tasks page model's shape, built here from the data set.
function pageModel(state: AppState): TasksPageModel {
  const data = state.data;
  const lists = listSort(rowsOf(data, 'task_lists').filter(isActiveTaskList)) as Row[];
  const selected = (lists.find((l) => String(l.id) === state.ui.selectedTaskListId) ?? lists[0] ?? null) as Row | null;
  const todos = rowsOf(data, 'todos') as Todo[];
  const events = rowsOf(data, 'focus_items');
  const items = rowsOf(data, 'task_items');
  const entry = (l: Row, type: 'NORMAL' | 'TODO' | 'GOAL'): SidebarEntry<Row> => ({
    list: l,
    type,
    selected: selected?.id === l.id,
    count: type === 'TODO' ? todosForList(l, todos).filter(isVisibleTodo).filter((t) => !isRetiredTodoSeries(t)).length : type === 'NORMAL' ? eventsForList(l, items, events).length : 0,
  });
  const of = (kind: 'NORMAL' | 'TODO' | 'GOAL') => lists.filter((l) => taskListType(l) === kind).map((l) => entry(l, kind));
  const kind = selected ? taskListType(selected) : null;
  const listTodos = selected ? todos.filter((t) => String(t.task_list_id) === selected.id && isVisibleTodo(t) && !isRetiredTodoSeries(t)) : [];
  const groups = selected ? (activeTodoGroups(rowsOf(data, 'todo_groups'), selected.id) as TodoGroup[]) : [];
  return {
    lists,
    selectedList: selected,
    sidebar: { normal: of('NORMAL'), todo: of('TODO'), goal: of('GOAL') },
    goal: null,
    todo:
      kind === 'TODO'
        ? {
            todos: [...listTodos, ...todoExecutionHistory(listTodos, rowsOf(data, 'todo_execution_records') as never)],
            groups,
            filters: [
              { id: 'all', label: '全部' }, { id: 'today', label: '今天' }, { id: 'unscheduled', label: '未排期' }, { id: 'overdue', label: '已逾期' },
              ...groups.map((g) => ({ id: String(g.id), label: String(g.name ?? '') })),
            ],
          }
        : null,
    normal:
      kind === 'NORMAL' && selected
        ? {
            eventCards: eventsForList(selected, items, events).map((e) => ({ event: e, records: [], sessions: [], action: { icon: 'mdi:plus', className: '', title: '记录' }, actionValue: 18 })),
            countdowns: [],
            waterGoal: null,
            weightGoal: null,
            sleepGoal: null,
            weekRecordCount: 0,
          }
        : null,
    focusSessions: [],
    focusItems: events,
  };
}

function Screen() {
  const { state, actions } = useAppState();
  const model = useMemo(() => pageModel(state), [state]);
  const [listName, setListName] = useState('');
  const todoRows = () => rowsOf(current().state.data, 'todos') as Todo[];
  const save = (rows: Todo[], message?: string) => actions.saveEntities({ todos: rows.map((t) => ({ ...t, updated_at: Date.now() })) }, message);
  const todoActions: TodoViewActions = {
    toggleTodo(id) {
      const t = todoRows().find((x) => x.id === id);
      if (!t) return;
      const done = t.is_completed !== true;
      return save([{ ...t, is_completed: done, completed_at: done ? Date.now() : null }], done ? '待办已完成' : '待办已恢复');
    },
    quickCreateTodo(input) {
      const name = input.name.trim();
      if (!name) return;
      const siblings = todoRows().filter((t) => String(t.task_list_id) === input.taskListId && !t.parent_id && String(t.group_id ?? '') === String(input.groupId ?? ''));
      const at = Date.now();
      const schedule = quickTodoSchedule({ dueDate: input.dueDate, quadrant: input.quadrant, schedule: input.schedule });
      return save(
        [{ id: uuid(), task_list_id: input.taskListId, parent_id: null, name, description: '', group_id: input.groupId ?? null, is_completed: false, completed_at: null, status: 'active', sort_order: siblings.reduce((m, t) => Math.max(m, Number(t.sort_order ?? 0) + 1), 0), created_at: at, ...schedule }],
        '待办已创建',
      );
    },
    updateTodo: async (t) => (await save([t])) ? t.id : null,
    deleteTodo: (t) => save([{ ...t, status: 'deleted' }], '待办已删除'),
    abandonTodo: (t) => save([{ ...t, status: 'ABANDONED' }]),
    reorderTodos({ taskListId, groupId, todoIds }) {
      const rows = todoRows();
      return save(
        todoIds.map((id, index) => ({ ...rows.find((t) => t.id === id)!, group_id: groupId, sort_order: index })).filter((t) => String(t.task_list_id) === taskListId),
      );
    },
    reorderTodoGroups(_listId, ids) {
      const groups = rowsOf(current().state.data, 'todo_groups');
      return actions.saveEntities({ todo_groups: ids.map((id, i) => ({ ...groups.find((g) => g.id === id)!, sort_order: i, updated_at: Date.now() })) });
    },
    setTodoViewMode: (mode: TodoViewModeName) => actions.setTodoViewMode(mode),
    setTodoFilterId: (id) => actions.setTodoFilterId(id),
    openTodoModal: (q) => actions.openTodoModal(q),
    startTodoFocus: () => undefined,
  };
  const modal = state.ui.modal as { type: string | null; taskListType?: string | null };
  return (
    <div style={{ height: '100%', position: 'relative' }}>
      <TasksPage
        model={model}
        todoFilterId={state.ui.todoFilterId}
        todoViewMode={state.ui.todoViewMode}
        listActions={{
          selectList: (id) => actions.selectList(id),
          openTaskListModal: (id, type) => actions.openTaskListModal(id ?? null, type ?? null),
          deleteTaskList: (l) => void actions.deleteTaskList(l),
          reorderTaskLists: (ids) => void actions.reorderTaskLists(ids),
        }}
        todoActions={todoActions}
        eventActions={{ onCreate: () => undefined, onEventAction: () => undefined, onEdit: () => undefined, onMove: () => undefined, onDelete: () => undefined, reorderEvents: () => undefined }}
        renderTodoDetail={({ todo, subTodos }) => (
          <section data-testid="harness-detail" style={{ padding: 24 }}>
            <h3 style={{ margin: 0 }}>{todo.name || '无标题'}</h3>
            <p style={{ color: 'var(--color-text-tertiary)' }}>{subTodos.length} 个子任务</p>
          </section>
        )}
        renderEventDetail={(s) => <section style={{ padding: 24 }}>{s.kind}</section>}
      />
      {modal.type === 'task-list' ? (
        <form
          data-testid="harness-list-form"
          style={{ position: 'fixed', top: 80, left: '40%', padding: 16, background: 'var(--color-surface)', boxShadow: 'var(--shadow-lg)', borderRadius: 12, zIndex: 1000 }}
          onSubmit={(e) => {
            e.preventDefault();
            const form = new FormData(e.currentTarget);
            void actions.saveTaskList(form as never);
          }}
        >
          <input name="name" aria-label="清单名称" value={listName} onChange={(e) => setListName(e.target.value)} />
          <select name="type" aria-label="清单类型" defaultValue="TODO">
            <option value="TODO">待办清单</option>
            <option value="NORMAL">普通清单</option>
          </select>
          <input type="hidden" name="display_work" value="on" />
          <input type="hidden" name="display_life" value="on" />
          <button type="submit">保存清单</button>
        </form>
      ) : null}
      <GlobalFeedbackView ui={{ message: state.ui.message, syncing: false }} />
    </div>
  );
}

/** This page's own root; in the host's main window a layer of its own over the shell's #app. */
function harnessRoot(): HTMLElement {
  const own = document.querySelector<HTMLElement>('#app[data-tasks-harness]');
  if (own) return own;
  const layer = document.createElement('div');
  layer.id = 'kavro-tasks-harness';
  layer.style.cssText = 'position:fixed;inset:0;z-index:2147483000;background:var(--color-background, #fff)';
  document.body.appendChild(layer);
  return layer;
}

// bench/tasks: while held, the background sync waits as if offline. A sync run rewrites the whole
// stored record a few times, and would fall into whichever figure is being timed then.
let syncHeld = false;

const kavroTasks = {
  /** Mounts the page; a stored sign-in (from before a reload) loads the stored data. */
  mount(apiBase: string) {
    store = new AppStore({ bridge, api: new KavroApi(apiBase, bridge), path: '/app/tasks', online: () => !syncHeld && navigator.onLine !== false });
    store.start();
    createRoot(harnessRoot()).render(
      <ConfigProvider theme={{ token: { fontFamily: 'var(--font-family-base)' } }}>
        <MainStateProvider store={store}>
          <Screen />
        </MainStateProvider>
      </ConfigProvider>,
    );
  },
  async signIn(apiBase: string, email: string, code: string): Promise<string> {
    const reply = (await current().api.emailLogin(email, code)) as { token: string; user: Record<string, unknown> };
    current().applyAuth({ token: reply.token, user: reply.user }, normalizeApiBase(apiBase));
    markGuidesSeen(localStorage, reply.user);
    await current().settled();
    return userStorageId(reply.user);
  },
  signedIn: () => Boolean(localStorage.getItem(AUTH_STORAGE_KEY)),
  settled: () => current().settled(),
  holdSync(held: boolean) {
    syncHeld = held;
  },
  goToTasks: () => current().updateAppState((s) => ({ ...s, ui: { ...s.ui, nav: 'tasks' } }), false),
  /** Groups are named on other clients; the suite adds one the way a sync would bring it. */
  async addGroup(listId: string, name: string, sortOrder: number) {
    const at = Date.now();
    const group = { id: uuid(), task_list_id: listId, name, sort_order: sortOrder, status: 'active', created_at: at, updated_at: at };
    current().updateAppState((s) => ({ ...s, data: { ...s.data, todo_groups: [...rowsOf(s.data, 'todo_groups'), group] } }));
    await current().settled();
    return group.id;
  },
  /**
   * bench/tasks: one todo list per size ("list-0", "list-1", …) holding that many open todos,
   * spread over four groups, the four quadrants and the coming days, plus as many completed ones
   * per list again as a tenth of its size; and an empty list "list-empty" to switch from.
   * Loaded the way a sync download would (untracked), with the empty list selected.
   */
  async seedBench(sizes: number[] = [200, 2_000, 10_000]) {
    const at = Date.now();
    const day = 86_400_000;
    const lists = [...sizes.map((_, i) => `list-${i}`), 'list-empty'].map((id, i) => ({
      id, name: id === 'list-empty' ? '空清单' : `清单 ${sizes[i]}`, type: 'TODO', icon: '', sort_order: i, status: 'active', created_at: at, updated_at: at,
    }));
    const quadrantKeys = ['URGENT_IMPORTANT', 'NOT_URGENT_IMPORTANT', 'URGENT_NOT_IMPORTANT', 'NOT_URGENT_NOT_IMPORTANT'];
    const groups: Record<string, unknown>[] = [];
    const todos: Record<string, unknown>[] = [];
    sizes.forEach((size, l) => {
      const listId = `list-${l}`;
      for (let g = 0; g < 4; g += 1) groups.push({ id: `${listId}-g${g}`, task_list_id: listId, name: `分组 ${g + 1}`, sort_order: g, status: 'active', created_at: at, updated_at: at });
      const done = Math.round(size / 10);
      for (let i = 0; i < size + done; i += 1) {
        const completed = i >= size;
        const due = i % 3 === 0 ? null : new Date(at + (i % 12) * day).toISOString().slice(0, 10);
        todos.push({
          id: `${listId}-${i}`, name: `任务 ${i}`, description: i % 7 === 0 ? '备注：按时完成' : '', task_list_id: listId, status: 'active',
          group_id: i % 5 === 0 ? null : `${listId}-g${i % 4}`, is_completed: completed, completed_at: completed ? at - i : null, sort_order: i,
          quadrant: quadrantKeys[i % 4], repeat_type: 'NONE', date_type: due ? 'DATE' : 'NO_DATE', due_date: due, created_at: at - i, updated_at: at - i,
        });
      }
    });
    current().updateAppState(
      (s) => ({ ...s, data: { ...s.data, task_lists: lists, todo_groups: groups, todos }, ui: { ...s.ui, nav: 'tasks', selectedTaskListId: 'list-empty' } }),
      false,
    );
    await current().settled();
  },
  /** A todo list with `count` open todos "条目 0" …, as a sync from another device would bring it; selected. */
  async addLongList(name: string, count: number) {
    const at = Date.now();
    const list = { id: uuid(), name, type: 'TODO', icon: '', sort_order: 99, status: 'active', created_at: at, updated_at: at };
    const todos = Array.from({ length: count }, (_, i) => ({
      id: uuid(), name: `条目 ${i}`, description: '', task_list_id: list.id, parent_id: null, group_id: null, status: 'active', is_completed: false,
      completed_at: null, sort_order: i, quadrant: 'NOT_URGENT_NOT_IMPORTANT', repeat_type: 'NONE', date_type: 'NO_DATE', created_at: at - i, updated_at: at,
    }));
    current().updateAppState((s) => ({
      ...s,
      data: { ...s.data, task_lists: [...rowsOf(s.data, 'task_lists'), list], todos: [...rowsOf(s.data, 'todos'), ...todos] },
      ui: { ...s.ui, selectedTaskListId: list.id },
    }), false);
    await current().settled();
    return list.id;
  },
  /** bench/tasks: a completed todo open again, as another device would send it. */
  async reopen(id: string) {
    current().updateAppState((s) => ({
      ...s,
      data: { ...s.data, todos: (rowsOf(s.data, 'todos') as Todo[]).map((t) => (t.id === id ? { ...t, is_completed: false, completed_at: null } : t)) },
    }), false);
    await current().settled();
  },
  /** From `act` to the frame after `done()` first holds: rAF, then a task after the frame. */
  async timeToPaint(act: () => void, done: () => boolean): Promise<number> {
    const start = performance.now();
    act();
    await new Promise<void>((resolve) => {
      const check = () => (done() ? resolve() : requestAnimationFrame(check));
      check();
    });
    await new Promise<void>((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    return performance.now() - start;
  },
  /** Events come from the event editor of another piece; the suite adds one with its slot. */
  async addEvent(listId: string, name: string, icon: string, color: string) {
    const at = Date.now();
    const event = { id: uuid(), task_list_id: listId, name, icon, color, tags: '健康,晨间,户外', status: 'normal', sort_order: 0, created_at: at, updated_at: at };
    const slot = { id: uuid(), task_list_id: listId, type: 'EVENT_ITEM', entity_id: event.id, sort_order: 0, is_visible: true, is_expanded: true, extra_params: '{}', status: 'active', created_at: at, updated_at: at };
    current().updateAppState((s) => ({
      ...s,
      data: { ...s.data, focus_items: [...rowsOf(s.data, 'focus_items'), event], task_items: [...rowsOf(s.data, 'task_items'), slot] },
    }));
    await current().settled();
  },
  todo: (name: string) => (rowsOf(current().state.data, 'todos') as Todo[]).find((t) => t.name === name) ?? null,
  message: () => current().state.ui.message,
};

(window as unknown as { kavroTasks: typeof kavroTasks }).kavroTasks = kavroTasks;
