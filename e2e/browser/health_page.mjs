// Page model of the health cards in Chromium: the water, weight, sleep and cycle cards of a
// normal list, their editors and dialogs, and the detail pane beside the grid.
import { EditorsPage } from './editors_page.mjs';

export class HealthPage extends EditorsPage {
  card(kind) {
    return this.page.locator(`[data-card-kind="${kind}"]`);
  }

  /** The detail column, where the selected card's pane opens. */
  pane() {
    return this.page.getByTestId('event-detail-column');
  }

  async create(entry) {
    const menu = await this.openCreateMenu();
    await menu.getByRole('menuitem', { name: entry }).click();
  }

  /** Saves an antd dialog by its primary button's text. */
  async confirm(dialog, label) {
    await dialog.getByRole('button', { name: new RegExp(`^${label.split('').join('\\s*')}$`) }).click();
    await dialog.waitFor({ state: 'detached' });
  }
}
