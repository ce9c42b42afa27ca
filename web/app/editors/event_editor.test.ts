import { describe, expect, it } from 'vitest';
import { buildSavedEvent } from '../../events';
import { defaultEventGoal, readEventGoal } from '../../plans';
import {
  concreteColor, deleteProperty, eventFormFields, eventGoalProblem, eventListChoices, GOAL_SWITCHED_OFF, initialEventEditorState, moveProperty,
  upsertProperty,
} from './event_editor';

const NOW = new Date(2026, 11, 17, 9, 0).getTime();
const PRIMARY = '#3376f3';
const lists = [
  { id: 'todo', name: '待办', type: 'TODO' },
  { id: 'b', name: '乙', type: 'NORMAL', sort_order: 2 },
  { id: 'a', name: '甲', sort_order: 1 },
  { id: 'gone', name: '旧', status: 'deleted' },
  { id: 'goal', name: '年度', type: 'GOAL' },
];
const context = (selected: string | null = null) => ({ lists, selectedTaskListId: selected, primary: PRIMARY });
const properties = [
  { id: 'p1', name: '距离', type: 'NUMBER', unit: '公里' },
  { id: 'p2', name: '心情', type: 'SINGLE_CHOICE', options: [{ id: 'o1', name: '好' }, { id: 'o2', value: 'v', color: '#00C853' }] },
  { id: 'p3', name: '备注', type: 'TEXT' },
];
const event = (patch: Record<string, unknown> = {}) => ({
  id: 'E', name: '跑步', task_list_id: 'b', icon: '🏃', color: '#2962FF', tags: '运动', enable_focus: true, is_quick_record: false,
  view_type: 'compact', action_mode: 'FOCUS', dynamic_properties: JSON.stringify(properties), status: 'normal',
  extra_info: JSON.stringify({ other: 1, eventGoal: { ...defaultEventGoal(), metricType: 'PROPERTY_VALUE', propertyId: 'p1', targetAmount: 5 } }),
  ...patch,
});

/** The form the event writer reads, from the editor's fields. */
const formOf = (fields: Record<string, string>) => ({
  get: (name: string) => (name in fields ? fields[name] : null),
  getAll: (name: string) => (name in fields ? [fields[name]] : []),
});

function saved(eventRow: Record<string, unknown> | null, state = initialEventEditorState(eventRow, context())) {
  const fields = eventFormFields(eventRow ? String(eventRow.id) : null, state);
  return buildSavedEvent(formOf(fields), JSON.parse(fields.properties_json), {
    events: eventRow ? [eventRow] : [], taskItems: [], selectedTaskListId: null, now: NOW, uuid: () => 'new-id',
  }).event;
}

describe('where the event editor starts', () => {
  it('offers the active normal lists in list order', () => {
    expect(eventListChoices(lists).map((l) => l.id)).toEqual(['a', 'b']);
  });

  it.each([
    ['the event list', event(), null, 'b'],
    ['the selected list for a new event', null, 'b', 'b'],
    ['the first choice when the selected list is a todo list', null, 'todo', 'a'],
  ])('a list: %s', (_name, eventRow, selected, list) => {
    expect(initialEventEditorState(eventRow, context(selected)).taskListId).toBe(list);
  });

  it('reads a stored event: icon key, colour and alpha, view, action, properties with labelled options, goal', () => {
    const state = initialEventEditorState(event({ color: '#80FF6D00' }), context());
    expect(state).toMatchObject({ iconKey: 'emoji:🏃', color: '#ff6d00', alpha: 128, viewType: 'tiny', actionMode: 'focus', enableFocus: true });
    expect(state.properties[1].options).toEqual([
      { id: 'o1', name: '好', label: '好', color: PRIMARY },
      { id: 'o2', value: 'v', label: 'v', color: '#00C853' },
    ]);
    expect(state.goal).toMatchObject({ propertyId: 'p1', targetAmount: 5 });
  });

  it('a new event: the theme colour, the memo icon, record mode, no goal', () => {
    expect(initialEventEditorState(null, context())).toMatchObject({ color: PRIMARY, alpha: 255, iconKey: 'emoji:📝', actionMode: 'record', goal: null, properties: [] });
  });
});

describe('the colour it posts', () => {
  it.each([
    ['a stored six-digit colour as spelled', { color: '#2962FF' }, null, '#2962FF'],
    ['a kept transparent colour in the eight-digit form', { color: '#80FF6D00' }, null, '#80ff6d00'],
    ['a short colour spelled out', { color: '#0a8' }, null, '#00aa88'],
    ['a signed ARGB number', { color: -16744448 }, null, '#008000'],
    ['no colour: the theme primary', { color: '' }, null, PRIMARY],
    ['a picked preset: opaque', { color: '#80FF6D00' }, { color: '#FFD600', alpha: 255 }, '#FFD600'],
  ])('%s', (_name, patch, picked, color) => {
    const start = initialEventEditorState(event(patch), context());
    expect(saved(event(patch), picked ? { ...start, ...picked } : start).color).toBe(color);
  });

  it('never a style variable, whatever the theme reports', () => {
    expect(concreteColor('var(--color-primary)')).toBe('#3376f3');
    const state = initialEventEditorState(null, { lists, selectedTaskListId: null, primary: 'var(--color-primary)' });
    expect(eventFormFields(null, state).color).toMatch(/^#[0-9a-f]{6}$/i);
  });
});

describe('the property list', () => {
  const start = () => initialEventEditorState(event(), context());

  it('moving the third property to the top saves it first, each sortOrder its position', () => {
    const moved = moveProperty(moveProperty(start().properties, 2, -1), 1, -1);
    const row = saved(event(), { ...start(), properties: moved });
    expect(JSON.parse(String(row.dynamic_properties)).map((p: { id: string; sortOrder: number }) => [p.id, p.sortOrder])).toEqual([
      ['p3', 0], ['p1', 1], ['p2', 2],
    ]);
    expect(moveProperty(start().properties, 0, -1).map((p) => p.id)).toEqual(['p1', 'p2', 'p3']);
  });

  it('a confirmed property replaces the one with its id or is appended', () => {
    const list = start().properties;
    expect(upsertProperty(list, { id: 'p2', name: '情绪' }).map((p) => p.name)).toEqual(['距离', '情绪', '备注']);
    expect(upsertProperty(list, { id: 'p9', name: '新' }).map((p) => p.id)).toEqual(['p1', 'p2', 'p3', 'p9']);
  });

  it('deleting the property the goal measures switches the goal off with feedback; the event saves without a goal', () => {
    const state = deleteProperty(start(), 0);
    expect(state.properties.map((p) => p.id)).toEqual(['p2', 'p3']);
    expect(state.goal?.enabled).toBe(false);
    expect(state.goalFeedback).toBe(GOAL_SWITCHED_OFF);
    const row = saved(event(), state);
    expect(readEventGoal(row)).toBeNull();
    expect(JSON.parse(String(row.extra_info))).toEqual({ other: 1 });
  });

  it('deleting another property leaves the goal', () => {
    const state = deleteProperty(start(), 2);
    expect(state.goal?.enabled).toBe(true);
    expect(state.goalFeedback).toBe('');
  });
});

describe('the saved event', () => {
  it('a goal with target 0 stops the save with its message', () => {
    const state = initialEventEditorState(event(), context());
    expect(eventGoalProblem({ ...state, goal: { ...state.goal!, targetAmount: 0 } })).toBe('请填写大于 0 的目标量');
    expect(eventGoalProblem(state)).toBeNull();
  });

  it('writes the editor fields: icon as its character, check boxes, view, action and the normalised goal', () => {
    const row = saved(event());
    expect(row).toMatchObject({
      id: 'E', name: '跑步', task_list_id: 'b', icon: '🏃', tags: '运动', enable_focus: true, is_quick_record: false, view_type: 'tiny',
      action_mode: 'focus',
    });
    expect(readEventGoal(row)).toMatchObject({ propertyId: 'p1', propertyName: '距离', unit: '公里', targetAmount: 5 });
  });

  it('a new event with a collection icon, quick record on and focus off', () => {
    const state = { ...initialEventEditorState(null, context('a')), name: ' 冥想 ', iconKey: 'mdi:yoga', isQuickRecord: true };
    expect(saved(null, state)).toMatchObject({
      id: 'new-id', name: '冥想', task_list_id: 'a', icon: 'mdi:yoga', is_quick_record: true, enable_focus: false, color: PRIMARY, extra_info: '{}',
    });
  });
});
