import { describe, expect, it, vi } from 'vitest';
import { MemoryStorage } from './bridge_fake';
import {
  DISPLAY_MODES_KEY, type DisplayPreferences, filterDisplayData, loadDisplayPreferences, saveDisplayPreferences, visibleInMode,
} from './display_modes';
import { createEmptySyncData, type SyncData, type SyncRow } from './sync_data';
import { loadTodoListViewMode, loadUiPrefs, saveTodoListViewMode, saveUiPrefs, UI_PREFS_KEY } from './ui_prefs';

const prefs = (mode: DisplayPreferences['mode'], lists: Record<string, { work: boolean; life: boolean }>, unassigned = false): DisplayPreferences => ({
  mode,
  configured: { work: true, life: true },
  lists,
  features: { jar: { work: false, life: false }, unassigned: { work: unassigned, life: unassigned } },
});
const r = (id: string, fields: Record<string, unknown> = {}): SyncRow => ({ id, status: 'active', ...fields });
const ids = (data: SyncData, key: string) => ((data[key] as SyncRow[]) ?? []).map((row) => row.id);

describe('UiPrefs', () => {
  it('saving one field keeps the others; unreadable storage reads as empty', () => {
    const storage = new MemoryStorage();
    storage.setItem(UI_PREFS_KEY, JSON.stringify({ colorScheme: 'dark', sidebarWidth: 300 }));
    saveUiPrefs({ viewMode: 'week' }, storage);
    expect(loadUiPrefs(storage)).toEqual({ colorScheme: 'dark', sidebarWidth: 300, viewMode: 'week' });
    storage.setItem(UI_PREFS_KEY, '{not json');
    expect(loadUiPrefs(storage)).toEqual({});
    storage.setItem(UI_PREFS_KEY, '[1,2]');
    expect(loadUiPrefs(storage)).toEqual({});
  });

  it('remembers the todo view mode per account and list; anything unknown reads "list"', () => {
    const storage = new MemoryStorage();
    saveTodoListViewMode('u1', 'L1', 'board', storage);
    saveTodoListViewMode('u2', 'L1', 'quadrant', storage);
    expect(loadTodoListViewMode('u1', 'L1', storage)).toBe('board');
    expect(loadTodoListViewMode('u2', 'L1', storage)).toBe('quadrant');
    expect(loadTodoListViewMode('u1', null, storage)).toBe('list');
    expect(loadUiPrefs(storage).todoViewModesByList).toEqual({ '["u1","L1"]': 'board', '["u2","L1"]': 'quadrant' });
    saveUiPrefs({ todoViewModesByList: { '["u1","L1"]': 'grid' } }, storage);
    expect(loadTodoListViewMode('u1', 'L1', storage)).toBe('list');
  });
});

describe('display preferences', () => {
  it.each<[string, string, DisplayPreferences['mode'], boolean]>([
    ['a corrupt entry gives the standard mode', '{broken', 'standard', false],
    ['an unknown mode reads standard', JSON.stringify({ u1: { mode: 'party', lists: { L1: { work: true } } } }), 'standard', true],
    ['"true" as text is not true', JSON.stringify({ u1: { mode: 'work', lists: { L1: { work: 'true' } } } }), 'work', false],
    ['true is true', JSON.stringify({ u1: { mode: 'work', lists: { L1: { work: true } } } }), 'work', true],
  ])('%s', (_name, text, mode, l1Work) => {
    const storage = new MemoryStorage();
    storage.setItem(DISPLAY_MODES_KEY, text);
    const loaded = loadDisplayPreferences('u1', storage);
    expect(loaded.mode).toBe(mode);
    expect(loaded.lists.L1?.work ?? false).toBe(l1Work);
    expect(loadDisplayPreferences('someone-else', storage).mode).toBe('standard');
  });

  it('saving writes only the account entry and sends the change event', () => {
    const storage = new MemoryStorage();
    const dispatch = vi.fn();
    saveDisplayPreferences('u1', prefs('work', { L1: { work: true, life: false } }), storage, dispatch);
    saveDisplayPreferences(null, prefs('life', {}), storage, dispatch);
    expect(loadDisplayPreferences('u1', storage).mode).toBe('work');
    expect(loadDisplayPreferences('', storage).mode).toBe('life');
    expect(Object.keys(JSON.parse(storage.getItem(DISPLAY_MODES_KEY)!))).toEqual(['u1', 'signed-out']);
    expect(dispatch.mock.calls).toEqual([['kavro-display-mode-change', 'u1'], ['kavro-display-mode-change', 'signed-out']]);
  });

  it.each<[unknown, DisplayPreferences['mode'], boolean]>([
    [undefined, 'standard', true],
    [{ work: true }, 'work', true],
    [{ work: 'true' }, 'work', false],
    [{ work: true }, 'life', false],
  ])('visibleInMode(%j, %s) is %s', (flags, mode, visible) => {
    expect(visibleInMode(flags as never, mode)).toBe(visible);
  });
});

describe('filterDisplayData', () => {
  const data: SyncData = {
    ...createEmptySyncData(),
    task_lists: [r('work'), r('home')],
    focus_items: [r('e-work', { task_list_id: 'work' }), r('e-home', { task_list_id: 'home' }), r('e-none', { task_list_id: null })],
    todos: [r('t-work', { task_list_id: 'work' }), r('t-home', { task_list_id: 'home' })],
    todo_execution_records: [r('x-work', { todo_id: 't-work' }), r('x-home', { todo_id: 't-home' })],
    event_records: [r('er-work', { event_id: 'e-work' }), r('er-none', { event_id: 'e-none' })],
    plan_groups: [r('g-work', { task_list_id: 'work' }), r('g-home', { task_list_id: 'home' })],
    plans: [
      r('p-plain', { plan_group_id: 'g-work' }),
      r('p-todo-hidden', { plan_group_id: 'g-work', linked_entity_type: 'TODO', linked_entity_id: 't-home' }),
      r('p-event', { plan_group_id: 'g-work', linked_entity_type: 'event', linked_entity_id: 'e-work' }),
      r('p-home', { plan_group_id: 'g-home' }),
    ],
    plan_completion_records: [r('pc-1', { plan_id: 'p-plain' }), r('pc-2', { plan_id: 'p-home' })],
    water_goals: [r('w-home', { task_list_id: 'home' })],
    water_records: [r('wr-home', { water_goal_id: 'w-home' })],
    focus_sessions: [
      r('s-todo', { entity_type: 'TODO', entity_id: 't-work' }),
      r('s-plan', { entity_type: 'plan', entity_id: 'p-home' }),
      r('s-event', { entity_type: 'event_item', entity_id: 'e-work' }),
      r('s-other', { entity_type: 'room', entity_id: 'e-work' }),
      r('s-untyped', { focus_item_id: 'e-work' }),
      r('s-untyped-hidden', { focus_item_id: 'e-home' }),
    ],
    focus_point_records: [r('fp-1', { session_id: 's-todo' }), r('fp-2', { session_id: 's-plan' })],
    tags: [r('tag')],
    effort_records: [r('eff')],
    notes: [r('n1')],
    sleep_naps: [r('nap')],
  };

  it('standard returns the very data set', () => {
    expect(filterDisplayData(data, prefs('standard', {}))).toBe(data);
  });

  it('work mode keeps what hangs on work lists', () => {
    const out = filterDisplayData(data, prefs('work', { work: { work: true, life: false }, home: { work: false, life: true } }));
    expect(ids(out, 'task_lists')).toEqual(['work']);
    expect(ids(out, 'focus_items')).toEqual(['e-work']);
    expect(ids(out, 'todos')).toEqual(['t-work']);
    expect(ids(out, 'todo_execution_records')).toEqual(['x-work']);
    expect(ids(out, 'event_records')).toEqual(['er-work']);
    expect(ids(out, 'plans')).toEqual(['p-plain', 'p-event']);
    expect(ids(out, 'plan_completion_records')).toEqual(['pc-1']);
    expect(ids(out, 'water_goals')).toEqual([]);
    expect(ids(out, 'water_records')).toEqual([]);
    expect(ids(out, 'focus_sessions')).toEqual(['s-todo', 's-event', 's-untyped']);
    expect(ids(out, 'focus_point_records')).toEqual(['fp-1']);
    expect([ids(out, 'tags'), ids(out, 'effort_records'), out.effort_account]).toEqual([[], [], null]);
    expect([ids(out, 'notes'), ids(out, 'sleep_naps')]).toEqual([['n1'], ['nap']]);
  });

  it('with no list switched on shows no lists, todos or events, except unassigned events when switched on', () => {
    const none = filterDisplayData(data, prefs('work', {}));
    expect([ids(none, 'task_lists'), ids(none, 'todos'), ids(none, 'focus_items')]).toEqual([[], [], []]);
    const unassigned = filterDisplayData(data, prefs('work', {}, true));
    expect(ids(unassigned, 'focus_items')).toEqual(['e-none']);
    expect(ids(unassigned, 'event_records')).toEqual(['er-none']);
  });
});
