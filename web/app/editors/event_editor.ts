// The event editor's state: where a new or stored event starts, the property list with its
// reorder, delete and goal feedback, and the fields the event form hands to the event writer.
// Pure functions.
import { appColorToCss, eventProperties, parseAppColor, propertyOptions } from '../../core/model_properties';
import { isActiveTaskList, listSort, taskListType } from '../../core/model_status';
import { eventIconKey, normalizeEventViewType, storedEventColor } from '../../events';
import { normalizeEventGoal, readEventGoal, validateEventGoal, type EventGoal } from '../../plans';

type Row = Record<string, unknown>;

export const GOAL_SWITCHED_OFF = '已关闭使用该属性的事件目标';
export const FALLBACK_PRIMARY = '#3376f3';

/** "#rrggbb" of a colour the editor can post; a short "#rgb" is spelled out, anything else is the fallback. */
export function concreteColor(css: string | null | undefined, fallback: string = FALLBACK_PRIMARY): string {
  const text = String(css ?? '').trim();
  if (/^#[0-9a-f]{6}$/i.test(text)) return text;
  const short = /^#([0-9a-f])([0-9a-f])([0-9a-f])$/i.exec(text);
  if (short) return `#${short[1]}${short[1]}${short[2]}${short[2]}${short[3]}${short[3]}`;
  return /^#[0-9a-f]{6}$/i.test(fallback) ? fallback : FALLBACK_PRIMARY;
}

export interface EventEditorState {
  name: string;
  taskListId: string;
  iconKey: string;
  /** "#rrggbb". */
  color: string;
  alpha: number;
  tags: string;
  enableFocus: boolean;
  isQuickRecord: boolean;
  viewType: string;
  actionMode: 'record' | 'focus';
  properties: Row[];
  goal: EventGoal | null;
  goalFeedback: string;
}

/** The lists an event may go on: active normal lists, in list order. */
export function eventListChoices(lists: readonly Row[]): Row[] {
  return listSort(lists.filter((l) => isActiveTaskList(l) && !['TODO', 'GOAL'].includes(taskListType(l))));
}

/** A property with every option labelled and coloured, as the editor lists them. */
function withLabelledOptions(property: Row, primary: string): Row {
  const hasOptions = (Array.isArray(property.options) && property.options.length > 0) || (typeof property.optionsData === 'string' && property.optionsData.trim() !== '');
  if (!hasOptions) return property;
  const options = propertyOptions(property).map((option) => {
    const label = [option.label, option.name, option.value].find((v) => v !== undefined && v !== null && String(v) !== '');
    const color = typeof option.color === 'string' && option.color.trim() ? option.color : primary;
    return { ...option, label: label === undefined ? '选项' : String(label), color };
  });
  return { ...property, options };
}

export interface EventEditorContext {
  lists: readonly Row[];
  selectedTaskListId: string | null;
  /** The theme's primary colour, "#rrggbb". */
  primary: string;
}

export function initialEventEditorState(event: Row | null, context: EventEditorContext): EventEditorState {
  const choices = eventListChoices(context.lists);
  const chosen = (id: unknown) => (id !== null && id !== undefined && choices.some((l) => String(l.id) === String(id)) ? String(id) : '');
  const stored = event?.color;
  const primary = concreteColor(context.primary);
  const css = appColorToCss(stored);
  const action = String(event?.action_mode ?? '').toLowerCase() === 'focus' ? 'focus' : 'record';
  return {
    name: String(event?.name ?? ''),
    taskListId: (event ? chosen(event.task_list_id) || (event.task_list_id ? String(event.task_list_id) : '') : '') ||
      chosen(context.selectedTaskListId) || String(choices[0]?.id ?? ''),
    iconKey: eventIconKey(event?.icon),
    color: css ? concreteColor(css, primary) : primary,
    alpha: parseAppColor(stored)?.a ?? 255,
    tags: String(event?.tags ?? ''),
    enableFocus: event?.enable_focus === true,
    isQuickRecord: event?.is_quick_record === true,
    viewType: normalizeEventViewType(event?.view_type),
    actionMode: action,
    properties: event ? eventProperties(event).map((p) => withLabelledOptions(p, primary)) : [],
    goal: event ? readEventGoal(event) : null,
    goalFeedback: '',
  };
}

// ---- the property list ----

/** Swaps the property at `index` with its neighbour (`delta` -1 up, +1 down); out of range changes nothing. */
export function moveProperty(properties: readonly Row[], index: number, delta: -1 | 1): Row[] {
  const other = index + delta;
  if (index < 0 || other < 0 || index >= properties.length || other >= properties.length) return [...properties];
  const next = [...properties];
  [next[index], next[other]] = [next[other], next[index]];
  return next;
}

/** The property replacing the one with its id, or appended when new. */
export function upsertProperty(properties: readonly Row[], property: Row): Row[] {
  const at = properties.findIndex((p) => String(p.id) === String(property.id));
  if (at < 0) return [...properties, property];
  const next = [...properties];
  next[at] = property;
  return next;
}

const measures = (goal: EventGoal | null, propertyId: string) =>
  Boolean(goal && goal.enabled && goal.metricType === 'PROPERTY_VALUE' && String(goal.propertyId) === propertyId);

/** Removes a property; a goal that measured it is switched off, with the feedback saying so. */
export function deleteProperty(state: EventEditorState, index: number): EventEditorState {
  const property = state.properties[index];
  if (!property) return state;
  const properties = state.properties.filter((_, i) => i !== index);
  if (!measures(state.goal, String(property.id))) return { ...state, properties };
  return { ...state, properties, goal: { ...state.goal!, enabled: false }, goalFeedback: GOAL_SWITCHED_OFF };
}

/** The list as saved: each property's `sortOrder` its position. */
export function orderedProperties(properties: readonly Row[]): Row[] {
  return properties.map((p, index) => ({ ...p, sortOrder: index }));
}

/** What stops a save: the goal's first problem, or null. */
export function eventGoalProblem(state: EventEditorState): string | null {
  return state.goal && state.goal.enabled ? validateEventGoal(state.goal, state.properties) : null;
}

/** The fields of "event-form", exactly as the event writer reads them. */
export function eventFormFields(eventId: string | null, state: EventEditorState): Record<string, string> {
  const fields: Record<string, string> = {
    event_id: eventId ?? '',
    name: state.name,
    task_list_id: state.taskListId,
    icon: state.iconKey,
    color: storedEventColor(state.color, state.alpha),
    tags: state.tags,
    view_type: state.viewType,
    action_mode: state.actionMode,
    event_goal_json: state.goal ? JSON.stringify(normalizeEventGoal(state.goal, state.properties)) : 'null',
    properties_json: JSON.stringify(orderedProperties(state.properties)),
  };
  if (state.enableFocus) fields.enable_focus = 'on';
  if (state.isQuickRecord) fields.is_quick_record = 'on';
  return fields;
}
