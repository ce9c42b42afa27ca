// Page model of the countdown cards and the goal page in Chromium, as a user reaches them from the
// tasks page: the lists, the 新建 menu, the countdown dialog and pane, the plan groups, the plan
// editor, check-in and the plan pane.
import { motionsSettled, openedDialog } from './support.mjs';

export class GoalsPage {
  constructor(page) {
    this.page = page;
  }

  dialog(name) {
    return this.page.getByRole('dialog', { name, exact: true });
  }

  async settled() {
    await motionsSettled(this.page);
  }

  /** The dialog named `name`, opened and done zooming in. */
  opened(name) {
    return openedDialog(this.page, name);
  }

  listButton(name) {
    return this.page.locator('[data-list-id]', { hasText: name });
  }

  async newList(kind, name) {
    await this.page.getByRole('button', { name: '新建清单' }).click();
    const dialog = await this.opened('新建清单');
    await dialog.getByRole('radio', { name: new RegExp(kind) }).click();
    await dialog.getByLabel('清单名称').fill(name);
    await dialog.getByRole('button', { name: '保存清单' }).click();
    await dialog.waitFor({ state: 'detached' });
    await this.listButton(name).and(this.page.locator('[data-selected="true"]')).waitFor();
  }

  /** Types a day ("YYYY-MM-DD") into the app's date field named `label`. */
  async typeDate(scope, label, key) {
    const field = scope.getByLabel(label, { exact: true });
    await field.click();
    await field.fill(key);
    await field.press('Enter');
  }

  countdownCard(title) {
    return this.page.locator('[data-card-kind="countdown"]', { hasText: title });
  }

  async newCountdown({ title, date, repeat, color }) {
    await this.page.getByRole('button', { name: '新建', exact: true }).click();
    await this.page.getByRole('menu').getByRole('menuitem', { name: '新建倒数日' }).click();
    const dialog = this.dialog('添加倒数日');
    await dialog.getByPlaceholder('例如：周末、春节、发薪日').fill(title);
    await this.typeDate(dialog, '目标日期', date);
    await dialog.getByRole('button', { name: repeat, exact: true }).click();
    await dialog.getByRole('radio', { name: color }).click();
    return dialog;
  }

  get countdownPane() {
    return this.page.getByTestId('countdown-detail');
  }

  column(name) {
    return this.page.locator('[data-testid="plan-group"]', { has: this.page.getByText(name, { exact: true }) });
  }

  planRow(name) {
    return this.page.locator('[data-plan-id]', { hasText: name });
  }

  get overview() {
    return this.page.getByTestId('goal-overview');
  }

  get planPane() {
    return this.page.getByTestId('plan-detail');
  }

  /** Opens the plan editor from a group's "添加计划". */
  async openNewPlan(group) {
    await this.column(group).getByRole('button', { name: '添加计划' }).first().click();
    const editor = this.dialog('新建计划');
    await editor.waitFor();
    return editor;
  }

  async choose(scope, label, option) {
    await scope.getByLabel(label, { exact: true }).click();
    await this.page.locator('.ant-select-dropdown:visible').getByTitle(option, { exact: true }).click();
  }
}
