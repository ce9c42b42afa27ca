// Page model of the focus room page in Chromium: the page header, the directory, the sheets, the
// room detail with its settings menu and tabs.
export class RoomScreens {
  constructor(page) {
    this.page = page;
  }

  button(name, scope = this.page) {
    return scope.getByRole('button', { name, exact: true });
  }

  dialog(name) {
    return this.page.getByRole('dialog', { name, exact: true });
  }

  /** Motions of the library's popups and of our own layers have ended. */
  async settled() {
    await this.page.waitForFunction(
      () =>
        !document.querySelector('[class*="-appear"], [class*="-enter"], [class*="-leave"]') &&
        document.getAnimations().every((a) => a.playState !== 'running' || a.effect?.getTiming().iterations === Infinity),
    );
  }

  /** The page from the navigation rail. */
  async open() {
    await this.page.getByRole('link', { name: '自习室' }).or(this.page.getByRole('button', { name: '自习室' })).first().click();
    await this.page.waitForFunction(() => location.pathname === '/app/group');
    await this.page.getByText('和伙伴一起专注学习').waitFor();
  }

  async openDirectory() {
    await this.button('加入自习室').first().click();
    await this.page.getByRole('region', { name: '自习室目录' }).waitFor();
  }

  card(name) {
    return this.page.locator('[data-room-card]').filter({ has: this.page.getByText(name, { exact: true }) });
  }

  detail(name) {
    return this.page.getByRole('region', { name, exact: true });
  }

  async menu(item) {
    await this.button('自习室设置').click();
    await this.page.getByRole('menuitem', { name: item }).click();
  }

  async tab(name) {
    await this.page.getByRole('tab', { name, exact: true }).click();
  }

  /** The member tile of `name` in the members tab. */
  tile(name) {
    return this.page.locator('[data-member-id]').filter({ has: this.page.getByText(name) });
  }

  message(text) {
    return this.page.locator('.toast').filter({ hasText: text });
  }
}
