// How an event card draws its action button. The icons are fixed markup of our own; nothing
// from the event's data ever goes into them.

import { eventActionMode } from './event_model';

export type EventActionMode = 'focus' | 'record';

export interface EventActionPresentation {
  eventActionMode: EventActionMode;
  actionIcon: string;
  actionClassName: 'mode-focus' | 'mode-quick-record' | 'mode-record';
  actionTitle: string;
}

const icon = (name: string, path: string) =>
  `<svg class="event-action-icon ${name}" data-icon="${name}" viewBox="0 0 1024 1024" aria-hidden="true" focusable="false">` +
  `<path fill="currentColor" d="${path}"/></svg>`;

export const EVENT_ACTION_ICONS = {
  play: icon('play', 'M320 196c0-37 40-60 72-41l468 316c29 19 29 63 0 82L392 869c-32 19-72-4-72-41z'),
  bolt: icon('bolt', 'M583 64 214 566c-13 18 0 42 22 42h222l-56 352 378-506c13-18 0-42-22-42H534z'),
  edit: icon(
    'edit',
    'M160 224h384v64H160zm0 192h256v64H160zm0 192h160v64H160zm636-394 90 90c16 16 16 41 0 57L498 749l-158 46 46-158 388-388c16-16 41-16 57 0zM444 665l-18 62 62-18 268-268-44-44z',
  ),
} as const;

export function eventActionPresentation(event: Record<string, unknown> | null | undefined): EventActionPresentation {
  const mode = eventActionMode(event);
  if (mode === 'focus') return { eventActionMode: mode, actionIcon: EVENT_ACTION_ICONS.play, actionClassName: 'mode-focus', actionTitle: '进入专注' };
  if (event?.is_quick_record) {
    return { eventActionMode: mode, actionIcon: EVENT_ACTION_ICONS.bolt, actionClassName: 'mode-quick-record', actionTitle: '快速记录' };
  }
  return { eventActionMode: mode, actionIcon: EVENT_ACTION_ICONS.edit, actionClassName: 'mode-record', actionTitle: '新建记录' };
}
