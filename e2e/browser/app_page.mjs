// Page model of the real main window in Chromium, served by kavro_service at the build's own
// address: a user's data arrives as another device of the same account would send it (through
// the service's sync upload), then the user clicks, types and drags in the app's routes.
import { AUTH_KEY } from './main_frame_page.mjs';
import { guidesSeenEntry } from './support.mjs';

const DAY = 86_400_000;

/** Local midnight of today, the day fixtures are built from. */
export function todayMidnight() {
  const d = new Date();
  d.setHours(0, 0, 0, 0);
  return d.getTime();
}

/** Uploads rows of one sync domain for the account, as another device of it would. */
export async function uploadRows(base, token, domain, body) {
  const response = await fetch(new URL(`api/${domain}/sync-upload`, base), {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${token}` },
    body: JSON.stringify(body),
  });
  const envelope = await response.json();
  if (!response.ok || envelope.success !== true || (envelope.data?.errors ?? []).length) {
    throw new Error(`${domain} upload: ${response.status} ${envelope.message} ${JSON.stringify(envelope.data?.errors ?? [])}`);
  }
}

/** A todo list with groups and todos, an event list with an event, and focus sessions on a todo. */
export function fixtureRows(now = Date.now()) {
  const stamp = { created_at: now - 5 * DAY, updated_at: now - DAY };
  const midnight = todayMidnight();
  const list = { id: 'list-work', name: '工作计划', type: 'TODO', status: 'active', sort_order: 0, icon: 'emoji:💼', ...stamp };
  const life = { id: 'list-life', name: '生活记录', type: 'NORMAL', status: 'active', sort_order: 1, ...stamp };
  const groups = [{ id: 'group-week', task_list_id: list.id, name: '本周重点', status: 'active', sort_order: 0, ...stamp }];
  const todo = (id, name, extra = {}) => ({
    id, name, task_list_id: list.id, status: 'active', is_completed: false, quadrant: 'NOT_URGENT_NOT_IMPORTANT',
    due_date: midnight, date_type: 'DATE', sort_order: 0, ...stamp, ...extra,
  });
  const todos = [
    todo('todo-report', '写周报', { group_id: 'group-week', sort_order: 1 }),
    todo('todo-review', '准备评审材料', { sort_order: 2 }),
    todo('todo-mail', '回复邮件', { sort_order: 3 }),
    // Done an hour ago, but never before today's midnight: early in the morning that would be yesterday.
    todo('todo-done', '整理桌面', { is_completed: true, completed_at: Math.max(midnight, now - 3_600_000), sort_order: 4 }),
  ];
  const event = {
    id: 'event-run', name: '晨跑', task_list_id: life.id, status: 'normal', icon: 'mdi:run-fast', color: '#2f9e6a', action_mode: 'focus',
    sort_order: 0, ...stamp,
  };
  const slot = { id: 'slot-run', type: 'EVENT_ITEM', entity_id: event.id, task_list_id: life.id, status: 'active', sort_order: 0, ...stamp };
  // A run with a pause: 40 minutes from start to end, 25 of them focus.
  const start = midnight - DAY + 9 * 3_600_000;
  const sessions = [
    {
      id: 'session-report', focus_item_id: 'todo-report', focus_item_name: '写周报', entity_type: 'todo', entity_id: 'todo-report',
      start_time: start, end_time: start + 40 * 60_000, duration: 1500, status: 'normal', mood: 'focused', focus_mode: 'relaxed',
      notes: JSON.stringify({ kavroFocusSession: { timerMode: 'pomodoro' } }), reflection: '写完了初稿', ...stamp,
    },
  ];
  return { list, life, groups, todos, event, slot, sessions };
}

export async function uploadFixture(base, token, rows = fixtureRows()) {
  await uploadRows(base, token, 'task', { task_lists: [rows.list, rows.life], task_items: [rows.slot] });
  await uploadRows(base, token, 'event', { event_items: [rows.event], event_records: [] });
  await uploadRows(base, token, 'todo', { todos: rows.todos, todo_groups: rows.groups, todo_execution_records: [] });
  await uploadRows(base, token, 'focus', { focus_sessions: rows.sessions, focus_point_records: [], effort_records: [] });
}

export class AppPage {
  constructor(page, origin) {
    this.page = page;
    this.origin = origin;
  }

  async goto(path) {
    await this.page.goto(new URL(path, this.origin).href);
    await this.page.locator('[data-window-kind="main"]:not([inert])').waitFor();
  }

  /** Keeps the sign-in record where the store keeps it and opens `path`: the app syncs the account. */
  async signIn(record, path = '/app/tasks') {
    await this.goto('/login');
    // A user who has been through the interface guides: none covers what the steps click.
    await this.page.evaluate((pairs) => pairs.forEach(([key, value]) => localStorage.setItem(key, value)), [
      [AUTH_KEY, JSON.stringify({ token: record.token, user: record.user })],
      guidesSeenEntry(record.user),
    ]);
    await this.goto(path);
    await this.page.locator('.app-root:not([inert]) [data-app-shell]').waitFor();
  }

  /** Sets a UI preference of this device (the settings dialog's own store) and reloads. */
  async setPrefs(prefs) {
    await this.page.evaluate((p) => {
      const current = JSON.parse(localStorage.getItem('ziruvivuvu_ui_prefs') || '{}');
      localStorage.setItem('ziruvivuvu_ui_prefs', JSON.stringify({ ...current, ...p }));
    }, prefs);
    await this.page.reload();
    await this.page.locator('.app-root:not([inert]) [data-app-shell]').waitFor();
  }

  listButton(name) {
    return this.page.locator('[data-list-id]', { hasText: name });
  }

  todoRow(name) {
    return this.page.getByRole('button', { name: `查看待办：${name}` });
  }

  drawer() {
    return this.page.getByRole('dialog', { name: '待办详情' });
  }

  header() {
    return this.page.locator('header', { hasText: '待办清单 ·' }).first();
  }

  async chooseView(label) {
    await this.page.getByRole('button', { name: '待办视图与显示设置' }).click();
    await this.page.getByRole('menuitemradio', { name: label }).click();
  }

  /** Waits until no animation of the page runs (the picture shows the end state). */
  async settled() {
    await this.page.waitForFunction(() => document.getAnimations().every((a) => a.playState !== 'running' || a.effect?.getTiming().iterations === Infinity));
  }

  /** The z-index a layer element stands at, from its own style. */
  zOf(locator) {
    return locator.evaluate((el) => Number.parseInt(getComputedStyle(el.closest('[data-layer-z]') ?? el).zIndex, 10));
  }

  /** Whether the element is what a click at its centre lands on (nothing covers it). */
  async onTop(locator) {
    const box = await locator.boundingBox();
    return locator.evaluate((el, [x, y]) => el.contains(document.elementFromPoint(x, y)), [box.x + box.width / 2, box.y + box.height / 2]);
  }

  /** Whether the element lies wholly inside the window. */
  async inView(locator) {
    const box = await locator.boundingBox();
    const { width, height } = this.page.viewportSize();
    return Boolean(box) && box.x >= 0 && box.y >= 0 && box.x + box.width <= width + 0.5 && box.y + box.height <= height + 0.5;
  }

  /** Rows of one account's collection as the service holds them. */
  async serviceRows(base, token, domain, key) {
    const response = await fetch(new URL(`api/${domain}/sync-download`, base), { headers: { Authorization: `Bearer ${token}` } });
    const envelope = await response.json();
    return envelope.data?.[key] ?? [];
  }
}
