// The page paths of the main window and where the pages send the user.
export type PageId = 'login' | 'today' | 'tasks' | 'stats' | 'view' | 'focus' | 'jar' | 'records' | 'group';

export const appRoutes: Readonly<Record<PageId, string>> = {
  login: '/login',
  today: '/app/today',
  tasks: '/app/tasks',
  stats: '/app/stats',
  view: '/app/view',
  focus: '/app/focus',
  jar: '/app/jar',
  records: '/app/records',
  group: '/app/group',
};

const OWN_PATH: readonly string[] = ['today', 'stats', 'view', 'focus', 'jar', 'records', 'group'];

/** Where navigation to a page id goes: its own path, or the tasks page for anything else. */
export function pagePath(id: string): string {
  return OWN_PATH.includes(id) ? appRoutes[id as PageId] : appRoutes.tasks;
}

/** The focus page aimed at a todo, plan or event. */
export function focusPath(target: { todoId?: string; planId?: string; eventId?: string }): string {
  const [key, id] = target.todoId !== undefined
    ? ['todoId', target.todoId]
    : target.planId !== undefined
      ? ['planId', target.planId]
      : ['eventId', target.eventId ?? ''];
  return `${appRoutes.focus}?${new URLSearchParams({ [key]: id }).toString()}`;
}

export const FOCUS_STATS_PATH = '/app/stats/focus';

/** The account key the jar page is rebuilt for. */
export function jarAccountKey(user: Record<string, unknown> | null | undefined): string {
  for (const key of ['id', 'user_id', 'userId', 'userid', 'email']) {
    const value = user?.[key];
    if (value !== undefined && value !== null && String(value).trim() !== '') return String(value);
  }
  return 'local';
}
