// What the main window's focus timer is aimed at: an event, a todo or a plan, kept across starts.
import { pageBridge, type Bridge } from '../core/bridge';
import { readStoredText, SELECTED_FOCUS_TARGET_KEY, writeStoredJson } from './tray_channel';

export type FocusTargetType = 'event_item' | 'todo' | 'plan';

export interface SelectedFocusTarget {
  entityType: FocusTargetType;
  entityId: string;
}

const TARGET_TYPES: readonly string[] = ['event_item', 'todo', 'plan'];

/** A stored target, or null for anything that is not one. */
export function parseSelectedFocusTarget(text: string | null): SelectedFocusTarget | null {
  if (!text) return null;
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (!value || typeof value !== 'object') return null;
  const { entityType, entityId } = value as Record<string, unknown>;
  if (typeof entityType !== 'string' || !TARGET_TYPES.includes(entityType) || typeof entityId !== 'string') return null;
  return { entityType: entityType as FocusTargetType, entityId };
}

export function readSelectedFocusTarget(bridge: Bridge = pageBridge()): SelectedFocusTarget | null {
  return parseSelectedFocusTarget(readStoredText(SELECTED_FOCUS_TARGET_KEY, bridge));
}

/** Stored as JSON; none is stored as the text null. */
export function writeSelectedFocusTarget(target: SelectedFocusTarget | null, bridge: Bridge = pageBridge()): void {
  writeStoredJson(SELECTED_FOCUS_TARGET_KEY, target, bridge);
}
