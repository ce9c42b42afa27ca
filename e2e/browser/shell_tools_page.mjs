// Page model of the top bar's search and message centre and of the settings' archive and trash
// tabs in Chromium: what a user presses and clicks, and what those panels show.
import { SettingsPage } from './settings_page.mjs';

export class ShellToolsPage extends SettingsPage {
  searchField() {
    return this.page.getByRole('textbox', { name: '全局搜索' });
  }

  searchPanel() {
    return this.page.getByRole('region', { name: '搜索结果' });
  }

  /** Ctrl+K, the query typed, and the keys of the results once they show. */
  async search(query) {
    await this.page.keyboard.press('Control+k');
    await this.searchPanel().waitFor();
    await this.searchField().fill(query);
    await this.searchPanel().getByText(`搜索“${query}”`).waitFor();
    // Rows, or the empty state, are the answer only once the index over the data set is built.
    await this.page.locator('[role="region"][aria-label="搜索结果"][aria-busy="false"]').waitFor();
    const rows = this.searchPanel().locator('[data-key]');
    return rows.evaluateAll((els) => els.map((e) => e.getAttribute('data-key')));
  }

  bell() {
    return this.page.locator('[data-message-bell]');
  }

  centre() {
    return this.page.locator('[data-message-view]');
  }

  async openCentre() {
    await this.bell().click();
    await this.centre().waitFor();
  }

  async centreView() {
    return this.centre().getAttribute('data-message-view');
  }

  async closeCentre() {
    await this.page.keyboard.press('Escape');
    await this.centre().waitFor({ state: 'detached' });
  }

  trashItem(key) {
    return this.dialog().locator(`[data-item="${key}"]`);
  }

  /** The app's own question above the settings, answered with the button named. */
  async answer(title, button) {
    const question = this.page.locator('.ant-modal').filter({ hasText: title });
    await question.waitFor();
    const text = await question.locator('.ant-modal-body').textContent();
    await question.getByRole('button', { name: button, exact: true }).click();
    await question.waitFor({ state: 'hidden' });
    return text;
  }
}
