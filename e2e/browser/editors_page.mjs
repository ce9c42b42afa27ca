// Page model of the editors in Chromium: the list, event, record and todo editors, the icon
// picker and the schedule editor, as a user reaches them from the tasks page.
import { motionsSettled, openedDialog } from './support.mjs';

export class EditorsPage {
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

  /**
   * The picker's grid shows `key` drawn, and no icon in it is still a placeholder (the whole icon
   * set arrives as a chunk of its own; until then an icon is a grey square).
   */
  async iconsDrawn(picker, key) {
    await picker.locator(`[data-icon-key="${key}"] svg:not([data-icon-pending])`).waitFor();
    await picker.locator('[data-icon-key] [data-icon-pending]').first().waitFor({ state: 'detached' });
  }

  listButton(name) {
    return this.page.locator('[data-list-id]', { hasText: name });
  }

  async openNewList() {
    await this.page.getByRole('button', { name: '新建清单' }).click();
    return this.opened('新建清单');
  }

  async openListMenu(name, item) {
    await this.listButton(name).click({ button: 'right' });
    await this.page.getByRole('menuitem', { name: item }).click();
  }

  /** Picks an icon in the picker opened from `dialog`: a source, then a search or a tab, then the icon. */
  async pickIcon(dialog, { source = '图标', search = null, tab = null, key }) {
    await dialog.getByRole('button', { name: '选择图标' }).click();
    const picker = this.dialog(/^选择图标/);
    await picker.waitFor();
    await picker.getByRole('tab', { name: source, exact: true }).click();
    if (search !== null) await picker.getByLabel('搜索图标').fill(search);
    if (tab !== null) await picker.getByRole('tab', { name: tab, exact: true }).click();
    await picker.locator(`[data-icon-key="${key}"]`).click();
    await picker.waitFor({ state: 'detached' });
  }

  async saveList(dialog) {
    await dialog.getByRole('button', { name: '保存清单' }).click();
    await dialog.waitFor({ state: 'detached' });
  }

  async openCreateMenu() {
    await this.page.getByRole('button', { name: '新建', exact: true }).click();
    return this.page.getByRole('menu');
  }

  eventCard(name) {
    return this.page.locator('[data-event-id]', { hasText: name });
  }

  async openEventMenu(name, item) {
    await this.eventCard(name).click({ button: 'right' });
    await this.page.getByRole('menuitem', { name: item, exact: true }).click();
  }

  /** Adds a property from the event editor: type, name, unit or options, confirmed. */
  async addProperty(editor, { type, name, unit = null, options = [] }) {
    await editor.getByRole('button', { name: '添加属性' }).click();
    await this.page.getByRole('region', { name: '选择属性类型' }).getByRole('button', { name: new RegExp(`^${type}`) }).click();
    const panel = this.page.getByRole('region', { name: '添加属性' });
    await panel.getByPlaceholder('输入名称').fill(name);
    if (unit !== null) await panel.getByPlaceholder('如：分钟、次').fill(unit);
    for (const option of options) {
      await panel.getByRole('button', { name: '添加选项' }).click();
      const popup = this.dialog('添加选项');
      await popup.getByPlaceholder('选项名称').fill(option);
      await popup.getByRole('button', { name: /确\s*定/ }).click();
      await popup.waitFor({ state: 'detached' });
    }
    await panel.getByRole('button', { name: /确\s*定/ }).click();
    await panel.waitFor({ state: 'detached' });
  }

  /** Chooses an option of a component-library select by its label. */
  async choose(scope, label, option) {
    await scope.getByLabel(label, { exact: true }).click();
    await this.page.locator('.ant-select-dropdown:visible').getByTitle(option, { exact: true }).click();
  }

  quadrant(title) {
    return this.page.locator(`section[aria-label="${title}"]`);
  }

  async chooseTodoView(mode) {
    await this.page.getByRole('button', { name: '待办视图与显示设置' }).click();
    await this.page.getByRole('menuitemradio', { name: mode }).click();
  }

  /** In the open schedule editor: the day `key` ("YYYY-MM-DD") picked and "完成". */
  async pickScheduleDay(key) {
    const editor = this.page.getByRole('dialog', { name: '待办时间安排' });
    await editor.waitFor();
    for (let i = 0; i < 12 && (await editor.locator(`[role="gridcell"][aria-label="${key}"]`).count()) === 0; i += 1) {
      await editor.getByRole('button', { name: '下个月' }).click();
    }
    await editor.locator(`[role="gridcell"][aria-label="${key}"]`).click();
    await editor.getByRole('button', { name: '完成' }).click();
    await editor.waitFor({ state: 'detached' });
  }

  todoRow(name) {
    return this.page.locator('[data-todo-id]', { hasText: name });
  }

  toast() {
    return this.page.locator('.toast').first();
  }
}
