// Page model of the tasks page's event cards and their detail pane in Chromium: what a user
// clicks, right-clicks and reads.
export class EventPanePage {
  constructor(page) {
    this.page = page;
  }

  list(name) {
    return this.page.locator('[data-list-id]', { hasText: name });
  }

  async openList(name) {
    await this.list(name).click();
    await this.page.locator('header', { hasText: name }).first().waitFor();
  }

  card(name) {
    return this.page.locator(`[data-event-id][aria-label="${name}"]`);
  }

  /** The pane column beside the grid, or the drawer in a narrow window. */
  pane() {
    return this.page.locator('[data-testid="event-detail-column"] [data-pane-frame], [role="dialog"][aria-label="卡片详情"] [data-pane-frame]');
  }

  async selectEvent(name) {
    await this.card(name).click({ position: { x: 60, y: 70 } });
    await this.pane().getByRole('heading', { name, exact: true }).waitFor();
  }

  subtitle() {
    return this.pane().locator('header p').first().textContent();
  }

  async tab(name) {
    await this.pane().getByRole('tab', { name, exact: true }).click();
  }

  tabs() {
    return this.pane().getByRole('tab').allTextContents();
  }

  timeline() {
    return this.pane().getByRole('list', { name: '时间线' });
  }

  /** The timeline card of the record or session whose text holds `text`. */
  entry(text) {
    return this.timeline().locator('button', { hasText: text });
  }

  async paneMenu(item) {
    await this.pane().getByRole('button', { name: '更多操作' }).click();
    await this.page.getByRole('menuitem', { name: item, exact: true }).click();
  }

  popup(name) {
    return this.page.getByRole('dialog', { name, exact: true });
  }

  async confirm(dialog, button) {
    await this.popup(dialog).getByRole('button', { name: button, exact: true }).click();
    await this.popup(dialog).waitFor({ state: 'detached' });
  }

  async contextMenu(locator, item) {
    await locator.click({ button: 'right' });
    await this.page.getByRole('menuitem', { name: item, exact: true }).click();
  }

  async toast(text) {
    await this.page.locator('.toast', { hasText: text }).waitFor();
  }

  /** Waits until the page shows no running animation, then takes the screen. */
  async shoot(path) {
    await this.page.waitForFunction(() => document.getAnimations().every((a) => a.playState !== 'running'));
    await this.page.screenshot({ path });
  }
}
