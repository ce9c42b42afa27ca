import { describe, expect, it } from 'vitest';
import { EVENT_ACTION_ICONS, eventActionPresentation } from './event_action';
import { eventActionMode } from './event_model';

describe('eventActionPresentation', () => {
  it.each([
    ['focus mode', { action_mode: 'focus' }, 'focus', 'play', 'mode-focus', '进入专注'],
    ['focus mode in any case, quick record ignored', { action_mode: 'FOCUS', is_quick_record: true }, 'focus', 'play', 'mode-focus', '进入专注'],
    // An event whose focus is off never offers focus, whatever its stored mode.
    ['focus mode with focus off', { action_mode: 'focus', enable_focus: false, is_quick_record: true }, 'record', 'bolt', 'mode-quick-record', '快速记录'],
    ['quick record', { action_mode: 'record', is_quick_record: true }, 'record', 'bolt', 'mode-quick-record', '快速记录'],
    ['quick record without a mode', { is_quick_record: 1 }, 'record', 'bolt', 'mode-quick-record', '快速记录'],
    ['plain record', { action_mode: 'record', is_quick_record: false }, 'record', 'edit', 'mode-record', '新建记录'],
    ['unknown mode records', { action_mode: 'timer' }, 'record', 'edit', 'mode-record', '新建记录'],
    ['no event', null, 'record', 'edit', 'mode-record', '新建记录'],
  ])('%s', (_name, event, mode, icon, className, title) => {
    const p = eventActionPresentation(event);
    expect(p).toEqual({
      eventActionMode: mode,
      actionIcon: EVENT_ACTION_ICONS[icon as keyof typeof EVENT_ACTION_ICONS],
      actionClassName: className,
      actionTitle: title,
    });
    expect(eventActionMode(event)).toBe(mode);
  });

  it('each icon is one hidden, unfocusable vector in the current colour', () => {
    for (const [name, markup] of Object.entries(EVENT_ACTION_ICONS)) {
      const host = document.createElement('div');
      host.innerHTML = markup;
      const svg = host.querySelector('svg') as SVGSVGElement;
      expect(host.children).toHaveLength(1);
      expect([...svg.classList]).toEqual(['event-action-icon', name]);
      expect(svg.getAttribute('viewBox')).toBe('0 0 1024 1024');
      expect(svg.getAttribute('aria-hidden')).toBe('true');
      expect(svg.getAttribute('focusable')).toBe('false');
      expect(svg.querySelectorAll('path')).toHaveLength(1);
      expect(svg.querySelector('path')?.getAttribute('fill')).toBe('currentColor');
    }
  });

  it('markup never carries the event\'s own text', () => {
    const hostile = { action_mode: 'focus"><img src=x onerror=alert(1)>', is_quick_record: '<b>' };
    const p = eventActionPresentation(hostile);
    expect(Object.values(EVENT_ACTION_ICONS)).toContain(p.actionIcon);
  });
});
