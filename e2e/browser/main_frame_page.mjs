// Page model of the signed-in main window in Chromium: what a user clicks and presses, and
// what the frame shows.
import { guidesSeenEntry } from './support.mjs';

export const AUTH_KEY = 'ziruvivuvu.desktop.auth';

export const RAIL = [
  ['today', '今天', '/app/today'],
  ['tasks', '事项', '/app/tasks'],
  ['focus', '专注', '/app/focus'],
  ['stats', '统计', '/app/stats'],
  ['view', '回顾', '/app/view'],
  ['jar', '罐罐', '/app/jar'],
  ['group', '自习室', '/app/group'],
  ['records', '记录', '/app/records'],
];


export class MainFramePage {
  constructor(page, origin) {
    this.page = page;
    this.origin = origin;
  }

  path() {
    return new URL(this.page.url()).pathname;
  }

  async goto(path) {
    await this.page.goto(new URL(path, this.origin).href);
    await this.page.locator('[data-window-kind="main"]:not([inert])').waitFor();
  }

  /**
   * Keeps the sign-in record where the store keeps it, then loads the page again. Unless `newUser`,
   * the user has been through the interface guides, so none starts over the frame.
   */
  async storeSignIn(record, { newUser = false } = {}) {
    const entries = [[AUTH_KEY, JSON.stringify(record)], ...(newUser ? [] : [guidesSeenEntry(record.user)])];
    await this.page.evaluate((pairs) => pairs.forEach(([key, value]) => localStorage.setItem(key, value)), entries);
    await this.page.reload();
    await this.page.locator('.app-root:not([inert]) [data-app-shell]').waitFor();
  }

  railButton(label) {
    return this.page.getByRole('navigation', { name: '导航' }).getByRole('button', { name: label, exact: true });
  }

  async railIds() {
    return this.page.locator('[data-nav-id]').evaluateAll((els) => els.map((e) => e.getAttribute('data-nav-id')));
  }

  async shown() {
    return this.page.evaluate(() => ({
      path: location.pathname,
      active: document.querySelector('.app-root:not([inert]) [data-nav-id][data-active="true"]')?.getAttribute('data-nav-id') ?? null,
      empty: Boolean(document.querySelector('[data-empty-frame]')),
    }));
  }

  /** Waits until the frame shows `expected` (path, active entry, empty state); returns what it shows. */
  async waitForShown(expected, timeoutMs = 10_000) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      const seen = await this.shown();
      if (JSON.stringify(seen) === JSON.stringify(expected) || Date.now() > end) return seen;
      await this.page.waitForTimeout(50);
    }
  }

  async waitForPath(path) {
    await this.page.waitForFunction((p) => location.pathname === p, path, { polling: 100 });
  }

  switcher() {
    return this.page.locator('[data-guide="display-mode"]');
  }

  async chooseMode(label) {
    await this.switcher().click();
    await this.page.getByRole('menuitem', { name: label }).click();
    await this.page.getByRole('menu').waitFor({ state: 'hidden' });
  }

  async toast() {
    return this.page.locator('.toast').first().textContent();
  }

  async signOut() {
    await this.page.getByRole('button', { name: '账号菜单' }).click();
    await this.page.getByRole('menuitem', { name: '退出登录' }).click();
    await this.waitForPath('/login');
  }
}
