// Test entry for the desktop tray panel suite: a stand-in of the main window's state store (plain
// React state with the four actions the tray bridge calls) around the real `TrayBridge`, and a
// plain list of what that store holds, so a test sees the main window follow the panel. The
// suite runs its bundle inside the host's main window; it mounts into an element of its own.
import { useMemo, useState } from 'react';
import { createRoot } from 'react-dom/client';
import { MemoryRouter } from 'react-router-dom';
import { useTrayTimer } from '../../../web/focus';
import { TrayBridge, type TrayBridgeActions, type TrayBridgeData } from '../../../web/app/tray_bridge/TrayBridge';

type Row = Record<string, unknown> & { id: string };

const pad = (n: number) => String(n).padStart(2, '0');
const today = (() => {
  const d = new Date();
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
})();
const at = (h: number, m: number) => {
  const d = new Date();
  d.setHours(h, m, 0, 0);
  return d.getTime();
};

const initial: TrayBridgeData = {
  focusItems: [
    { id: 'E1', name: '阅读', icon: '📖', status: 'normal', target_duration: 25, rest_duration: 5, color: '#3376f3' },
    { id: 'E2', name: '午饭', icon: '🍜', status: 'normal', color: '#ff7043', enable_focus: false },
  ],
  taskLists: [{ id: 'L1', name: '工作', type: 'TODO', status: 'active', sort_order: 0 }],
  todoGroups: [],
  todos: [
    { id: 'T1', task_list_id: 'L1', name: '写周报', due_date: today, due_time: '17:30', status: 'active', is_completed: false, sort_order: 0, quadrant: 'NOT_URGENT_IMPORTANT' },
    { id: 'T2', task_list_id: 'L1', name: '背单词', due_date: today, repeat_type: 'DAILY', status: 'active', is_completed: false, sort_order: 1 },
  ],
  eventRecords: [{ id: 'R1', event_id: 'E2', start_timestamp: at(12, 0), end_timestamp: at(12, 40), status: 'active' }],
  focusSessions: [
    { id: 'S1', focus_item_id: 'E1', entity_id: 'E1', entity_type: 'event_item', start_time: at(8, 0), end_time: at(8, 50), duration: 3000, status: 'normal' },
  ],
  planGroups: [],
  plans: [],
  planCompletionRecords: [],
  token: 'e2e-token',
  syncing: false,
  lastSyncTimestamp: Date.now() - 5 * 60_000,
};

function MainWindowStandIn() {
  const [data, setData] = useState<TrayBridgeData>(initial);
  const [nav, setNav] = useState('today');
  const timer = useTrayTimer(25, 5, 'main');
  const actions = useMemo<TrayBridgeActions>(
    () => ({
      toggleTodo: (id) =>
        setData((d) => ({
          ...d,
          todos: d.todos.map((t) =>
            t.id === id ? { ...t, is_completed: !t.is_completed, completed_at: t.is_completed ? null : Date.now() } : t,
          ),
        })),
      quickCreateTodo: (input) =>
        setData((d) => ({
          ...d,
          todos: [
            ...d.todos,
            {
              id: `Q${d.todos.length + 1}`, task_list_id: input.taskListId, name: input.name, group_id: input.groupId,
              due_date: input.dueDate, quadrant: input.quadrant, status: 'active', is_completed: false, sort_order: d.todos.length,
            },
          ],
        })),
      saveFocusSession: (session) => setData((d) => ({ ...d, focusSessions: [...d.focusSessions, session as Row] })),
      setNav,
    }),
    [],
  );
  return (
    <MemoryRouter>
      <TrayBridge data={data} actions={actions} />
      <section data-testid="main-stand-in" style={{ position: 'fixed', left: 120, top: 40, padding: 12, background: '#fff', font: '14px sans-serif' }}>
        <div data-testid="main-nav">{nav}</div>
        <ul>
          {(data.todos as Row[]).map((t) => (
            <li key={t.id} data-testid="main-todo" data-name={String(t.name)} data-done={String(t.is_completed === true)} data-due={String(t.due_date ?? '')}>
              {t.is_completed ? '✔ ' : '○ '}
              {String(t.name)}
            </li>
          ))}
        </ul>
        <output data-testid="main-timer-status">{timer.snapshot.status}</output>
        <output data-testid="main-sessions">{data.focusSessions.length}</output>
      </section>
    </MemoryRouter>
  );
}

let mount = document.getElementById('tray-main-harness');
if (!mount) {
  mount = document.createElement('div');
  mount.id = 'tray-main-harness';
  document.body.appendChild(mount);
}
createRoot(mount).render(<MainWindowStandIn />);
