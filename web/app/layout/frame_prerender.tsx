// The page's frame templates, drawn at build time with the server renderer from the frame's
// own components (see frame_stamp.ts for how they are put together at start-up).
import { renderToString } from 'react-dom/server';
import { DISPLAY_MODE_LABELS, type DisplayMode } from '../../core/display_modes';
import type { FrameLook } from './frame_look';
import { framePartNames } from './frame_stamp';
import { FRAME_SHELL_ATTRIBUTE } from './frame_styles';
import { FrameActions, FrameShell } from './FrameShell';
import { IDLE_RAIL_TIMER, NavRailItem } from './NavRail';
import { NAV_ITEMS } from './sidebar_navigation';

const BASE_LOOK: FrameLook = {
  scheme: 'light',
  mode: 'standard',
  items: NAV_ITEMS.map((item) => item.id),
  active: 'today',
  user: {},
  desktop: false,
};

const nothing = () => undefined;

/** The templates, in one string for the page's body; `css` is the frame's style sheet. */
export function frameShellTemplates(css: string): string {
  const part = (name: string, html: string) => `<template ${FRAME_SHELL_ATTRIBUTE}="${name}">${html}</template>`;
  const parts = [part(framePartNames.frame, renderToString(<FrameShell look={BASE_LOOK} />))];
  for (const scheme of ['light', 'dark'] as const) {
    for (const mode of Object.keys(DISPLAY_MODE_LABELS) as DisplayMode[]) {
      parts.push(part(framePartNames.actions(scheme, mode), renderToString(<FrameActions scheme={scheme} mode={mode} user={{}} />)));
    }
  }
  for (const item of NAV_ITEMS) {
    for (const on of [false, true]) {
      const entry = <NavRailItem item={item} active={on} timer={IDLE_RAIL_TIMER} onNavigate={nothing} />;
      parts.push(part(framePartNames.nav(item.id, on), renderToString(entry)));
    }
  }
  if (css) parts.push(part(framePartNames.style, `<style ${FRAME_SHELL_ATTRIBUTE}="">${css}</style>`));
  return parts.join('');
}
