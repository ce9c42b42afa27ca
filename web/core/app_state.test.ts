import { describe, expect, it } from 'vitest';
import {
  type AppState, createInitialAppState, createInitialUiState, ensureSelectionState, repairSelectionForMode, routeStateFromPath,
} from './app_state';
import type { DisplayPreferences } from './display_modes';
import { createEmptySyncData, type SyncRow } from './sync_data';

describe('routeStateFromPath', () => {
  it.each<[string, string, string]>([
    ['/app/today', 'today', 'events'],
    ['/app/stats/focus', 'stats', 'focus'],
    ['/app/stats/todos', 'stats', 'todos'],
    ['/app/stats', 'stats', 'events'],
    ['/app/stats/anything', 'stats', 'events'],
    ['/app/view/week', 'view', 'events'],
    ['/app/jar', 'jar', 'events'],
    ['/app/records', 'records', 'events'],
    ['/app/group', 'group', 'events'],
    ['/app/focus', 'focus', 'events'],
    ['/app/tasks', 'tasks', 'events'],
    ['/', 'tasks', 'events'],
    ['/today', 'tasks', 'events'],
  ])('%s -> %s / %s', (path, nav, tab) => {
    expect(routeStateFromPath(path)).toEqual({ nav, statsTab: tab });
  });
});

describe('initial UI state', () => {
  // 2026-12-17 is a Thursday.
  const at = new Date(2026, 11, 17, 10, 0).getTime();
  it.each<[Record<string, unknown>, string, string]>([
    [{}, 'list', 'week'],
    [{ viewMode: 'month', eventCardViewMode: 'month' }, 'month', 'month'],
    [{ viewMode: 'kanban' }, 'list', 'week'],
  ])('prefs %j give view mode %s and card view %s', (prefs, viewMode, cardMode) => {
    const ui = createInitialUiState(routeStateFromPath('/app/today'), prefs, at);
    expect(ui).toMatchObject({
      nav: 'today', viewMode, eventCardViewMode: cardMode, viewDate: '2026-12-17', focusSelectedWeekday: 4,
      focusMonth: '2026-12', focusYear: 2026, eventImageMonth: '2026-12', modal: { type: null }, message: '',
    });
  });
});

const list = (id: string, fields: Record<string, unknown> = {}): SyncRow => ({ id, name: id, type: 'NORMAL', status: 'active', ...fields });

function stateWith(data: Partial<AppState['data']>, ui: Partial<AppState['ui']> = {}): AppState {
  const base = createInitialAppState({ auth: null, path: '/app/tasks', prefs: {}, now: 0 });
  return { ...base, data: { ...createEmptySyncData(), ...data }, ui: { ...base.ui, ...ui } };
}

describe('selection repair', () => {
  const data = {
    task_lists: [list('B', { sort_order: 1 }), list('A', { sort_order: 0 }), list('gone', { status: 'deleted' }), list('T', { type: 'TODO', sort_order: 2 })],
    focus_items: [
      { id: 'e1', task_list_id: 'A', status: 'normal', name: 'x' },
      { id: 'e2', task_list_id: 'A', status: 'normal', name: 'y' },
      { id: 'e3', task_list_id: 'B', status: 'normal', name: 'z' },
    ],
    task_items: [
      { id: 's1', type: 'EVENT_ITEM', task_list_id: 'A', entity_id: 'e2', sort_order: 0, status: 'active' },
      { id: 's2', type: 'EVENT_ITEM', task_list_id: 'A', entity_id: 'e1', sort_order: 1, status: 'active' },
    ],
  };

  it.each<[string, Partial<AppState['ui']>, [string | null, string | null]]>([
    ['a deleted list moves to the first active one and its first event', { selectedTaskListId: 'gone' }, ['A', 'e2']],
    ['an event of another list moves to the list\'s first event', { selectedTaskListId: 'A', selectedEventId: 'e3' }, ['A', 'e2']],
    ['a live event of the list stays', { selectedTaskListId: 'A', selectedEventId: 'e1' }, ['A', 'e1']],
    ['a list without slotted events selects none', { selectedTaskListId: 'B', selectedEventId: 'e3' }, ['B', null]],
    ['a todo list keeps the event selection', { selectedTaskListId: 'T', selectedEventId: 'e3' }, ['T', 'e3']],
    ['on the statistics page any existing event stays', { nav: 'stats', selectedTaskListId: 'A', selectedEventId: 'e3' }, ['A', 'e3']],
    ['on the statistics page an unknown event goes', { nav: 'stats', selectedTaskListId: 'A', selectedEventId: 'nope' }, ['A', null]],
  ])('%s', (_name, ui, [listId, eventId]) => {
    const out = ensureSelectionState(stateWith(data, ui));
    expect([out.ui.selectedTaskListId, out.ui.selectedEventId]).toEqual([listId, eventId]);
  });

  it('in work mode with no list switched on nothing is selected', () => {
    const preferences: DisplayPreferences = {
      mode: 'work', configured: { work: true, life: false }, lists: {}, features: { jar: { work: false, life: false }, unassigned: { work: false, life: false } },
    };
    const out = repairSelectionForMode(stateWith(data, { selectedTaskListId: 'A', selectedEventId: 'e1' }), preferences);
    expect([out.ui.selectedTaskListId, out.ui.selectedEventId]).toEqual([null, null]);
    const work = repairSelectionForMode(stateWith(data, { selectedTaskListId: 'A', selectedEventId: 'e1' }), {
      ...preferences, lists: { B: { work: true, life: false } },
    });
    expect([work.ui.selectedTaskListId, work.ui.selectedEventId]).toEqual(['B', null]);
  });

  describe('in work and life mode', () => {
    const modeData = {
      task_lists: [
        list('W2', { sort_order: 2 }), list('W1', { sort_order: 1 }), list('L', { sort_order: 0 }),
        list('Wgone', { sort_order: -1, status: 'deleted' }),
      ],
      focus_items: [
        { id: 'ew', task_list_id: 'W2', status: 'normal', name: 'w' },
        { id: 'el', task_list_id: 'L', status: 'normal', name: 'l' },
        { id: 'eu', task_list_id: '', status: 'normal', name: 'u' },
      ],
    };
    const flags = (work: boolean, life: boolean) => ({ work, life });
    const prefs = (mode: DisplayPreferences['mode'], unassigned = flags(false, false)): DisplayPreferences => ({
      mode,
      configured: flags(true, true),
      lists: { W1: flags(true, false), W2: flags(true, false), L: flags(false, true), Wgone: flags(true, false) },
      features: { jar: flags(false, false), unassigned },
    });
    it.each<[string, DisplayPreferences, [string | null, string | null], [string | null, string | null]]>([
      ['standard mode changes nothing', prefs('standard'), ['L', 'eu'], ['L', 'eu']],
      ['a visible list and its event stay', prefs('work'), ['W2', 'ew'], ['W2', 'ew']],
      ['a hidden list moves to the first visible one by order, its event goes', prefs('work'), ['L', 'el'], ['W1', null]],
      ['an event of a visible list stays beside another visible list', prefs('work'), ['W1', 'ew'], ['W1', 'ew']],
      ['an event of a hidden list goes', prefs('life'), ['L', 'ew'], ['L', null]],
      ['an event without a list goes unless unassigned events are on', prefs('life'), ['L', 'eu'], ['L', null]],
      ['an event without a list stays when they are on for the mode', prefs('life', flags(false, true)), ['L', 'eu'], ['L', 'eu']],
      ['the flag of the other mode does not count', prefs('work', flags(false, true)), ['W1', 'eu'], ['W1', null]],
      ['an unknown event goes', prefs('work'), ['W1', 'nope'], ['W1', null]],
      ['a deleted list never counts as visible', prefs('work'), ['Wgone', null], ['W1', null]],
    ])('%s', (_name, preferences, [listId, eventId], expected) => {
      const out = repairSelectionForMode(stateWith(modeData, { selectedTaskListId: listId, selectedEventId: eventId }), preferences);
      expect([out.ui.selectedTaskListId, out.ui.selectedEventId]).toEqual(expected);
    });
  });
});
