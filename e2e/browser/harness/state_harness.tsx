// Test entry of the state store for both end-to-end routes and bench/state: mounts the real
// `MainStateProvider` on this page's bridge with a small screen (a name field, an add button,
// the message bar) and exposes `window.kavroStateE2E`, whose `act` calls the store's actions
// directly (the list, event, record and todo screens come later). The sign-in screens come later: this
// page signs in through the API client and keeps the AuthRecord the way sign-in will.
import { createRoot } from 'react-dom/client';
import { useState } from 'react';
import { userStorageId } from '../../../web/core/account';
import { KavroApi, normalizeApiBase } from '../../../web/core/api_client';
import { createAppStateActions } from '../../../web/app/actions/app_actions';
import { AppStore } from '../../../web/core/app_store';
import { createBridge, type Bridge } from '../../../web/core/bridge';
import { filterDisplayData, type DisplayPreferences } from '../../../web/core/display_modes';
import { uuid } from '../../../web/core/model_ids';
import { MainStateProvider, useAppState } from '../../../web/app/state/main_state';
import { rowsOf, type SyncRow } from '../../../web/core/sync_data';
import { markGuidesSeen } from './guides_seen';

const base = createBridge(window as never);
// Notes when each store write reached the host: the bench reads when an action's row is on disk.
const writes: number[] = [];
const bridge: Bridge = {
  ...base,
  invoke: (async (command: string, args: unknown) => {
    const reply = await base.invoke(command as never, args as never);
    if (command === 'storage_save_state' && reply === true) writes.push(performance.now());
    return reply;
  }) as Bridge['invoke'],
};

let store: AppStore | null = null;
const current = () => {
  if (!store) throw new Error('not mounted');
  return store;
};

function Screen() {
  const { state, actions } = useAppState();
  const [name, setName] = useState('');
  const todos = rowsOf(state.data, 'todos');
  return (
    <section id="state-harness">
      <p data-testid="signed-in">{state.auth ? 'signed-in' : 'signed-out'}</p>
      <p data-testid="todo-count">{todos.length}</p>
      <input id="todo-name" value={name} onChange={(e) => setName(e.target.value)} />
      <button
        id="add-todo"
        type="button"
        onClick={() => {
          const at = Date.now();
          const row = { id: uuid(), name, task_list_id: 'e2e-list', status: 'active', is_completed: false, created_at: at, updated_at: at };
          void actions.saveEntities({ todos: [row] }, '待办已保存');
        }}
      >
        添加待办
      </button>
      <p data-testid="message">{state.ui.message}</p>
    </section>
  );
}

const kavroStateE2E = {
  mount(apiBase: string) {
    store = new AppStore({ bridge, api: new KavroApi(apiBase, bridge), path: '/app/tasks' });
    const element = document.createElement('div');
    element.id = 'kavro-state-harness-root';
    // Above the page's own view (the main window shows its login view while signed out).
    element.style.cssText = 'position: fixed; inset: 0; z-index: 1000; overflow: auto; background: #fff';
    document.body.appendChild(element);
    createRoot(element).render(
      <MainStateProvider store={store}>
        <Screen />
      </MainStateProvider>,
    );
  },
  async signIn(apiBase: string, email: string, code: string): Promise<string> {
    const reply = (await current().api.emailLogin(email, code)) as { token: string; user: Record<string, unknown> };
    current().applyAuth({ token: reply.token, user: reply.user }, normalizeApiBase(apiBase));
    markGuidesSeen(localStorage, reply.user);
    await current().settled();
    return userStorageId(reply.user);
  },
  settled: () => current().settled(),
  ready: () => current().ready,
  message: () => current().state.ui.message,
  todo: (id: string) => rowsOf(current().state.data, 'todos').find((t) => t.id === id) ?? null,
  todoCount: () => rowsOf(current().state.data, 'todos').length,
  outbox: async () => current().localStore.loadOutbox(current().account),
  /** The list, event, record and todo writers, called as a screen would; forms are built from plain fields. */
  async act(name: string, ...args: unknown[]) {
    const actions = createActions(current()) as unknown as Record<string, (...a: unknown[]) => Promise<unknown>>;
    const prepared = args.map((arg) => (arg && typeof arg === 'object' && '__form' in arg ? toForm((arg as { __form: Record<string, string | string[]> }).__form) : arg));
    const result = await actions[name](...prepared);
    await current().settled();
    return { result: result ?? null, message: current().state.ui.message };
  },
  rows: (collection: string) => rowsOf(current().state.data, collection as never),
  sync: async () => {
    await current().syncNow('incremental');
    await current().settled();
    return current().state.ui.message;
  },
  /** One action changing one row: its synchronous part, then when its row and the snapshot were on disk. */
  async timedAction(index: number, preferences: DisplayPreferences) {
    const s = current();
    const row = rowsOf(s.state.data, 'todos')[index] as SyncRow;
    writes.length = 0;
    const started = performance.now();
    const action = createActions(s).saveEntities({ todos: [{ ...row, name: `改动 ${index}`, updated_at: Date.now() }] });
    filterDisplayData(s.state.data, preferences);
    const syncMs = performance.now() - started;
    await s.snapshotSaved();
    const snapshotMs = performance.now() - started;
    const outboxMs = (writes[0] ?? NaN) - started;
    await action;
    await s.settled();
    return { syncMs, outboxMs, snapshotMs };
  },
};

function toForm(fields: Record<string, string | string[]>): FormData {
  const form = new FormData();
  for (const [key, value] of Object.entries(fields)) for (const v of Array.isArray(value) ? value : [value]) form.append(key, v);
  return form;
}

const actionsByStore = new WeakMap<AppStore, ReturnType<typeof createAppStateActions>>();
function createActions(s: AppStore) {
  let actions = actionsByStore.get(s);
  if (!actions) {
    actions = createAppStateActions(s);
    actionsByStore.set(s, actions);
  }
  return actions;
}

(window as unknown as { kavroStateE2E: typeof kavroStateE2E }).kavroStateE2E = kavroStateE2E;
