import { act, render } from '@testing-library/react';
import { MemoryRouter, useLocation } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bridge } from '../../core/bridge';
import { createFakeBridge, MemoryStorage, type FakeBridge } from '../../core/bridge_fake';
import { TRAY_CALENDAR_KEY, TRAY_FOCUS_ITEMS_KEY, TRAY_SYNC_STATUS_KEY, TRAY_TASKS_KEY } from '../../focus';
import { TrayBridge, type TrayBridgeActions, type TrayBridgeData } from './TrayBridge';

const DAY = new Date('2026-03-10T09:00:00').getTime();
const list = { id: 'L1', name: '工作', type: 'TODO', status: 'active', sort_order: 0 };
const event = { id: 'E1', name: '跑步', icon: '🏃', status: 'normal', task_list_id: 'L1' };
const todo = { id: 'T1', name: '写周报', task_list_id: 'L1', due_date: '2026-03-10', status: 'active', is_completed: false };
const record = { id: 'R1', event_id: 'E1', start_timestamp: DAY, end_timestamp: DAY + 1_800_000, status: 'active' };

function baseData(): TrayBridgeData {
  return {
    focusItems: [event], taskLists: [list], todoGroups: [], todos: [todo], eventRecords: [record], focusSessions: [],
    planGroups: [], plans: [], planCompletionRecords: [], token: 'tok', syncing: false, lastSyncTimestamp: DAY,
  };
}

const makeActions = () => ({
  saveFocusSession: vi.fn(), toggleTodo: vi.fn(), quickCreateTodo: vi.fn(), setNav: vi.fn(),
}) satisfies TrayBridgeActions;

let bridge: FakeBridge;
let storage: MemoryStorage;
let location = '';

function Where() {
  location = useLocation().pathname;
  return null;
}

function mount(data: TrayBridgeData, actions: TrayBridgeActions, use: Bridge = bridge) {
  const view = (d: TrayBridgeData, a: TrayBridgeActions) => (
    <MemoryRouter initialEntries={['/app/today']}>
      <TrayBridge data={d} actions={a} bridge={use} />
      <Where />
    </MemoryRouter>
  );
  const result = render(view(data, actions));
  return { ...result, update: (d: TrayBridgeData, a: TrayBridgeActions = actions) => result.rerender(view(d, a)) };
}

const writes = () => (storage.setItem as unknown as ReturnType<typeof vi.fn>).mock.calls.map((c) => c[0]);
const updates = () => bridge.emitted.filter((e) => e.event === 'tray-data-updated').length;
const stored = (key: string) => JSON.parse(storage.getItem(key) as string);
const flush = () => act(async () => undefined);

beforeEach(() => {
  vi.useFakeTimers({ now: DAY, toFake: ['Date'] });
  storage = new MemoryStorage();
  vi.spyOn(storage, 'setItem');
  bridge = createFakeBridge({ storage });
});

afterEach(() => {
  vi.useRealTimers();
});

describe('publications', () => {
  it('writes the four models once at mount, three of them followed by "tray-data-updated"', async () => {
    mount(baseData(), makeActions());
    await flush();
    expect(writes().sort()).toEqual([TRAY_CALENDAR_KEY, TRAY_FOCUS_ITEMS_KEY, TRAY_SYNC_STATUS_KEY, TRAY_TASKS_KEY].sort());
    expect(updates()).toBe(3);
    expect(stored(TRAY_FOCUS_ITEMS_KEY)).toEqual([{ id: 'E1', name: '跑步', icon: '🏃', targetDuration: 25, restDuration: 5 }]);
    expect(stored(TRAY_TASKS_KEY)).toMatchObject({ defaultListId: 'L1', todos: [{ id: 'T1', dueLabel: '今天' }] });
    expect(stored(TRAY_CALENDAR_KEY).entries.map((e: { id: string }) => e.id)).toEqual(['todo-T1:2026-03-10-0', 'event-R1']);
    expect(stored(TRAY_SYNC_STATUS_KEY)).toEqual({ signedIn: true, syncing: false, lastSyncAt: DAY });
  });

  it.each([
    ['completing a todo', (d: TrayBridgeData) => ({ ...d, todos: [{ ...todo, is_completed: true, completed_at: DAY }] }),
      [TRAY_TASKS_KEY, TRAY_CALENDAR_KEY], 2],
    ['renaming an event', (d: TrayBridgeData) => ({ ...d, focusItems: [{ ...event, name: '慢跑' }] }),
      [TRAY_FOCUS_ITEMS_KEY, TRAY_CALENDAR_KEY], 1],
    ['a sync starting', (d: TrayBridgeData) => ({ ...d, syncing: true }), [TRAY_SYNC_STATUS_KEY], 1],
    ['signing out', (d: TrayBridgeData) => ({ ...d, token: null }), [TRAY_SYNC_STATUS_KEY], 1],
    ['a render with the same inputs', (d: TrayBridgeData) => ({ ...d }), [], 0],
  ])('%s rewrites only its models', async (_, change, keys, events) => {
    const data = baseData();
    const { update } = mount(data, makeActions());
    await flush();
    (storage.setItem as unknown as ReturnType<typeof vi.fn>).mockClear();
    const before = updates();
    update(change(data));
    await flush();
    expect(writes().sort()).toEqual([...keys].sort());
    expect(updates() - before).toBe(events);
  });

  it('does nothing without the desktop host', async () => {
    const browser = createFakeBridge({ desktop: false, storage });
    const actions = makeActions();
    mount(baseData(), actions, browser);
    await flush();
    await act(() => browser.emit('tray-toggle-todo', 'T1'));
    expect(writes()).toEqual([]);
    expect(browser.emitted.map((e) => e.event)).toEqual(['tray-toggle-todo']);
    expect(actions.toggleTodo).not.toHaveBeenCalled();
  });
});

describe('requests', () => {
  it('toggle and quick create call the newest actions, with absent fields as null', async () => {
    const first = makeActions();
    const { update } = mount(baseData(), first);
    await flush();
    const latest = makeActions();
    update(baseData(), latest);
    await act(() => bridge.emit('tray-toggle-todo', 'T1'));
    await act(() => bridge.emit('tray-create-todo', { taskListId: 'L1', name: '买牛奶', quadrant: 'URGENT_IMPORTANT' }));
    await act(() => bridge.emit('tray-toggle-todo', 42));
    expect(first.toggleTodo).not.toHaveBeenCalled();
    expect(latest.toggleTodo.mock.calls).toEqual([['T1']]);
    expect(latest.quickCreateTodo.mock.calls).toEqual([
      [{ taskListId: 'L1', name: '买牛奶', groupId: null, dueDate: null, quadrant: 'URGENT_IMPORTANT' }],
    ]);
  });

  it.each([
    ['jar', '/app/jar', [['jar']]],
    ['focus', '/app/focus', [['focus']]],
    ['settings', '/app/today', []],
    ['login', '/app/today', []],
    ['toString', '/app/today', []],
  ])('navigation to %s', async (page, path, navs) => {
    const actions = makeActions();
    mount(baseData(), actions);
    await flush();
    await act(() => bridge.emit('tray-navigate', page));
    expect(location).toBe(path);
    expect(actions.setNav.mock.calls).toEqual(navs);
  });

  const session = {
    id: '0b6e2f1c-3d4a-4c5b-8e9f-1a2b3c4d5e6f', focus_item_id: 'E1', entity_id: 'E1', focus_item_name: '跑步',
    entity_type: 'event_item', start_time: DAY, end_time: DAY + 1_500_000, duration: 1500, mood: null, reflection: null,
    status: 'normal',
  };

  it('saves a finished tray session once, as a completed session', async () => {
    const actions = makeActions();
    mount(baseData(), actions);
    await flush();
    await act(() => bridge.emit('tray-focus-session-complete', session));
    await act(() => bridge.emit('tray-focus-session-complete', session));
    expect(actions.saveFocusSession.mock.calls).toEqual([[session, true]]);
  });

  it.each([
    ['an id that is no UUID', { id: 'abc' }],
    ['an id already saved', { id: 'f1f1f1f1-0000-4000-8000-000000000001' }],
    ['an unknown target', { focus_item_id: 'E9', entity_id: 'E9' }],
    ['under a minute', { duration: 59 }],
    ['an end before the start', { end_time: DAY - 1 }],
    ['another status', { status: 'deleted' }],
    ['another target kind', { entity_type: 'todo' }],
    ['a text duration', { duration: '1500' }],
  ])('ignores a session with %s', async (_, fields) => {
    const actions = makeActions();
    mount({ ...baseData(), focusSessions: [{ id: 'f1f1f1f1-0000-4000-8000-000000000001', status: 'normal' }] }, actions);
    await flush();
    await act(() => bridge.emit('tray-focus-session-complete', { ...session, ...fields }));
    expect(actions.saveFocusSession).not.toHaveBeenCalled();
  });

  it('removes listeners at unmount, also those registered only afterwards', async () => {
    let release: () => void = () => undefined;
    const gate = new Promise<void>((resolve) => {
      release = resolve;
    });
    const slow: Bridge = { ...bridge, listen: async (event, handler) => {
      await gate;
      return bridge.listen(event, handler);
    } };
    const actions = makeActions();
    const { unmount } = mount(baseData(), actions, slow);
    unmount();
    release();
    await flush();
    await act(() => bridge.emit('tray-toggle-todo', 'T1'));
    await act(() => bridge.emit('tray-navigate', 'jar'));
    expect(actions.toggleTodo).not.toHaveBeenCalled();
    expect(actions.setNav).not.toHaveBeenCalled();
  });
});
