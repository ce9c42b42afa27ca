// The rail's pages and their paths. The tray's "open page" requests may reach only these.
export type NavPage = 'today' | 'jar' | 'tasks' | 'view' | 'focus' | 'stats' | 'records' | 'group';

export const NAV_ROUTE: Readonly<Record<NavPage, string>> = {
  today: '/app/today',
  jar: '/app/jar',
  tasks: '/app/tasks',
  view: '/app/view',
  focus: '/app/focus',
  stats: '/app/stats',
  records: '/app/records',
  group: '/app/group',
};

export function isNavPage(value: unknown): value is NavPage {
  return typeof value === 'string' && Object.prototype.hasOwnProperty.call(NAV_ROUTE, value);
}
