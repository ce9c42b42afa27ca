// Page model of the settings dialog, the password lock and the interface guides in Chromium:
// what a user clicks, types and drags, and what those screens show.
import { MainFramePage } from './main_frame_page.mjs';

export const SETTINGS_TABS = [
  ['account', '我的账号'],
  ['general', '通用设置'],
  ['appearance', '主题皮肤'],
  ['navigation', '侧边栏导航'],
  ['display', '显示模式'],
  ['archived', '已归档'],
  ['trash', '最近删除'],
  ['guide', '界面引导'],
  ['about', '关于我们'],
];

/** The tab column as a user reads it. */
export const SETTINGS_TAB_COLUMN = ['我的账号', '通用设置', '主题皮肤', '侧边栏导航', '显示模式', '已归档', '最近删除', '界面引导', '关于我们'];

export class SettingsPage extends MainFramePage {
  dialog() {
    return this.page.getByRole('dialog', { name: '设置' });
  }

  async openWithShortcut() {
    await this.page.keyboard.press('Control+,');
    await this.dialog().waitFor();
  }

  async openFromRail() {
    await this.page.getByRole('navigation', { name: '导航' }).getByRole('button', { name: '设置', exact: true }).click();
    await this.dialog().waitFor();
  }

  async close() {
    await this.page.keyboard.press('Escape');
    await this.dialog().waitFor({ state: 'detached' });
  }

  async tab(label) {
    await this.dialog().getByRole('tab', { name: label }).click();
    // The settings dialog's own tab: the page behind it may have tabs of its own.
    await this.page.waitForFunction((l) => document.querySelector('[role="dialog"] [role="tab"][aria-selected="true"]')?.textContent === l, label, { polling: 100 });
  }

  async panel() {
    return this.page.locator('[role="tabpanel"]').getAttribute('data-panel');
  }

  /** Waits for the look to settle: the dialog's entrance and any transitions of its panel. */
  async still() {
    await this.page.evaluate(() => Promise.all(document.getAnimations().map((a) => a.finished.catch(() => undefined))));
  }

  look() {
    return this.page.evaluate(() => ({
      primary: document.body.style.getPropertyValue('--color-primary'),
      background: document.body.dataset.windowBg,
      theme: document.body.dataset.themeColor,
      image: document.body.style.getPropertyValue('--window-bg-image').slice(0, 30),
    }));
  }

  railEntries() {
    return this.page.locator('[data-rail-section="enabled"] [data-rail-row]').evaluateAll((rows) => rows.map((r) => r.getAttribute('data-rail-row')));
  }

  announcement() {
    return this.page.locator('[data-rail-announcement]').textContent();
  }

  /** Presses a row's grip and moves the pointer `dy` px in steps, then lets go. */
  async dragRail(label, dy) {
    const grip = this.page.getByRole('button', { name: `拖动排序${label}` });
    const box = await grip.boundingBox();
    const x = box.x + box.width / 2;
    const y = box.y + box.height / 2;
    await this.page.mouse.move(x, y);
    await this.page.mouse.down();
    const steps = Math.max(1, Math.ceil(Math.abs(dy) / 12));
    for (let i = 1; i <= steps; i += 1) {
      await this.page.mouse.move(x, y + (dy * i) / steps);
      // A frame between moves, as a hand would give.
      await this.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
    }
    await this.page.mouse.up();
    // The row glides into its place before the order changes.
    await this.page.waitForFunction(() => !document.querySelector('[data-rail-row][data-dragging]'), undefined, { polling: 100 });
  }

  async modeMenu(item) {
    await this.switcher().click();
    await this.page.getByRole('menuitem', { name: item }).click();
    await this.page.getByRole('menu').waitFor({ state: 'hidden' });
  }

  // ---- the password lock ----

  lockScreen() {
    return this.page.locator('[data-password-lock-screen]');
  }

  lockSettings() {
    return this.page.locator('[data-lock-settings-mode]');
  }

  async fillLockField(label, text) {
    await this.page.getByLabel(label, { exact: true }).fill(text);
  }

  async unlock(password) {
    await this.page.getByLabel('解锁密码').fill(password);
    await this.page.getByRole('button', { name: '解锁', exact: true }).click();
  }

  lockError() {
    return this.lockScreen().getByRole('alert').textContent();
  }

  // ---- the interface guides ----

  guideCard() {
    return this.page.locator('.interface-guide-overlay [data-interface-guide]');
  }

  async guideShown() {
    const card = this.guideCard();
    if ((await card.count()) === 0) return null;
    return { guide: await card.getAttribute('data-interface-guide'), title: await card.locator('span').last().textContent() };
  }

  guideButton(name) {
    return this.page.locator('.interface-guide-overlay').getByRole('button', { name, exact: true });
  }
}
