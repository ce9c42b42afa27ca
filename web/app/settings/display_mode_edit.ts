// The display-mode table's rules: its rows, what ticking a box stores, and what saving hands over.
import type { DisplayMode, DisplayPreferences, ModeFlags } from '../../core/display_modes';
import { isActiveTaskList, listSort } from '../../core/model_status';
import { rowsOf, type SyncData } from '../../core/sync_data';

export type DisplayRowKey = { kind: 'list'; id: string } | { kind: 'feature'; feature: 'jar' | 'unassigned' };

export interface DisplayModeRow {
  key: DisplayRowKey;
  name: string;
  /** The list's type; none for the other contents. */
  type: string | null;
  flags: ModeFlags;
}

const NO_FLAGS: ModeFlags = { work: false, life: false };

export function listTypeLabel(type: unknown): string {
  const t = String(type ?? '').toUpperCase();
  return t === 'TODO' ? '待办清单' : t === 'GOAL' ? '目标清单' : '普通清单';
}

export function displayModeRows(data: SyncData, preferences: DisplayPreferences): { lists: DisplayModeRow[]; other: DisplayModeRow[] } {
  const lists = listSort(rowsOf(data, 'task_lists').filter((l) => isActiveTaskList(l))).map((list) => ({
    key: { kind: 'list' as const, id: String(list.id) },
    name: String(list.name ?? ''),
    type: listTypeLabel(list.type),
    flags: preferences.lists[String(list.id)] ?? NO_FLAGS,
  }));
  const other: DisplayModeRow[] = [
    { key: { kind: 'feature', feature: 'jar' }, name: '罐罐', type: null, flags: preferences.features.jar },
    { key: { kind: 'feature', feature: 'unassigned' }, name: '未归属清单的事件', type: null, flags: preferences.features.unassigned },
  ];
  return { lists, other };
}

/** Ticking one box stores both flags of its row; a row without an entry starts with both off. */
export function withRowFlag(preferences: DisplayPreferences, key: DisplayRowKey, mode: 'work' | 'life', value: boolean): DisplayPreferences {
  if (key.kind === 'list') {
    const flags = { ...(preferences.lists[key.id] ?? NO_FLAGS), [mode]: value };
    return { ...preferences, lists: { ...preferences.lists, [key.id]: flags } };
  }
  const flags = { ...preferences.features[key.feature], [mode]: value };
  return { ...preferences, features: { ...preferences.features, [key.feature]: flags } };
}

/** The record saving stores: in the target mode (or the current one), with that mode marked as set up. */
export function savedDisplayPreferences(edited: DisplayPreferences, previous: DisplayPreferences, target: DisplayMode | null): DisplayPreferences {
  const mode = target ?? previous.mode;
  const configured =
    target === 'work' || target === 'life' ? { ...previous.configured, [target]: true } : { work: true, life: true };
  return { ...edited, mode, configured };
}
