// Puts the signed-in frame drawn at build time into the page for a look, before the first
// paint: the parts are templates in the page (the frame, the top bar's buttons for each scheme
// and mode, each rail entry off and on), so the frame is assembled, not drawn here. The result
// must be what the frame's first client render draws for the same look; its test compares them.
import type { FrameLook } from './frame_look';
import { FRAME_SHELL_ATTRIBUTE } from './frame_styles';
import { userDisplayName, userInitialOf } from './user_profile';

export const framePartNames = {
  frame: 'frame',
  style: 'style',
  actions: (scheme: string, mode: string) => `actions:${scheme}:${mode}`,
  nav: (id: string, on: boolean) => `nav:${id}:${on ? 'on' : 'off'}`,
};

/** Whether the frame was put into `#app`; false leaves the page untouched. */
export function stampFrameShell(doc: Document, look: FrameLook): boolean {
  const part = (name: string) =>
    doc.querySelector<HTMLTemplateElement>(`template[${FRAME_SHELL_ATTRIBUTE}="${name}"]`)?.content ?? null;
  const app = doc.getElementById('app');
  const base = part(framePartNames.frame);
  const actions = part(framePartNames.actions(look.scheme, look.mode));
  const entries = look.items.map((id) => part(framePartNames.nav(id, id === look.active)));
  if (!app || app.firstChild || !base || !actions || entries.some((entry) => !entry)) return false;

  const frame = base.cloneNode(true) as DocumentFragment;
  const shell = frame.querySelector('[data-drawn-frame]');
  const page = frame.querySelector('[data-page]');
  const dots = frame.querySelector('header')?.firstElementChild;
  const bar = frame.querySelector('[data-top-bar-actions]');
  const nav = frame.querySelector('nav');
  if (!shell || !page || !dots || !bar || !nav) return false;
  shell.setAttribute('data-active-page', look.active);
  page.setAttribute('data-page', look.active);
  dots.setAttribute('data-hidden', String(look.desktop));

  bar.replaceChildren(actions.cloneNode(true));
  const account = bar.querySelector('button[aria-label="账号菜单"]');
  if (account?.children.length === 2) {
    account.children[0].textContent = userInitialOf(look.user);
    account.children[1].textContent = userDisplayName(look.user);
  }

  for (const old of nav.querySelectorAll('[data-nav-id]')) old.remove();
  const after = nav.firstElementChild;
  for (const entry of entries) nav.insertBefore((entry as DocumentFragment).cloneNode(true), after);

  const style = part(framePartNames.style);
  if (style) doc.head.append(style.cloneNode(true));
  app.append(frame);
  app.setAttribute(FRAME_SHELL_ATTRIBUTE, '');
  return true;
}
