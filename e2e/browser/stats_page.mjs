// Page model of the statistics page (rail "统计") in the real main window.
export class StatsPage {
  constructor(page) {
    this.page = page;
  }

  async open() {
    await this.page.getByRole('navigation', { name: '导航' }).getByRole('button', { name: '统计' }).click();
    await this.content('事件统计').waitFor();
  }

  /** The content of a tab, by its label ("事件统计", "专注统计", "待办统计"). */
  content(label) {
    return this.page.locator(`section[aria-label="${label}"]`);
  }

  async tab(label) {
    await this.page.getByRole('tablist', { name: '统计类型' }).getByRole('tab', { name: label }).click();
    await this.content(label).waitFor();
  }

  /** Chooses a period in the content's switch ("按周", "周", ...). */
  async period(content, label) {
    await content.getByRole('tablist', { name: '统计周期' }).getByRole('tab', { name: label, exact: true }).click();
  }

  periodLabel(content) {
    return content.locator('[data-period-label]').textContent();
  }

  pagerButton(content, name) {
    return content.getByRole('button', { name, exact: true });
  }

  /** The value of a summary tile of the event tab. */
  metric(label) {
    return this.content('事件统计').getByText(label, { exact: true }).locator('xpath=following-sibling::strong');
  }

  drawer() {
    return this.page.getByRole('dialog', { name: '事件详情' });
  }
}
