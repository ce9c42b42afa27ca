// The main window's keyboard shortcuts: Cmd or Ctrl with "," for the settings and with 1 to 9
// for the rail entry at that position. Alt or Shift held means the key is meant for something else.
import type { NavItemId } from './sidebar_navigation';

export type ShortcutAction = { type: 'settings' } | { type: 'navigate'; id: NavItemId };

type KeyLike = Pick<KeyboardEvent, 'key' | 'metaKey' | 'ctrlKey' | 'altKey' | 'shiftKey'>;

export function shortcutAction(event: KeyLike, rail: readonly { id: NavItemId }[]): ShortcutAction | null {
  if (!(event.metaKey || event.ctrlKey) || event.altKey || event.shiftKey) return null;
  if (event.key === ',') return { type: 'settings' };
  if (!/^[1-9]$/.test(event.key)) return null;
  const entry = rail[Number(event.key) - 1];
  return entry ? { type: 'navigate', id: entry.id } : null;
}
