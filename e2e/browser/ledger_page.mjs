// Page model of the ledger on the tasks page in Chromium: the book card, its pane and sections,
// and the sheets (settings, record editor, category manager, record lists).
export class LedgerPage {
  constructor(page) {
    this.page = page;
  }

  dialog(name) {
    return this.page.getByRole('dialog', { name, exact: true });
  }

  card(name) {
    return this.page.getByRole('article', { name: `打开${name}` });
  }

  pane() {
    return this.page.getByTestId('event-detail-column');
  }

  section(name) {
    return this.pane().getByRole('region', { name, exact: true });
  }

  async toast(text) {
    await this.page.locator('[data-feedback="message"]').filter({ hasText: text }).first().waitFor();
  }

  /** Every motion has ended (screens are taken of settled sheets). */
  async settled() {
    await this.page.waitForFunction(
      () =>
        !document.querySelector('[class*="-appear"], [class*="-enter"], [class*="-leave"]') &&
        document.getAnimations().every((a) => a.playState !== 'running'),
    );
  }

  async openCreateMenu() {
    await this.page.getByRole('button', { name: '新建', exact: true }).click();
    return this.page.getByRole('menu');
  }

  /** Presses keypad keys of the editor by their labels. */
  async keys(editor, labels) {
    for (const label of labels) await editor.getByRole('button', { name: label, exact: true }).click();
  }

  amount(editor) {
    return editor.getByLabel('金额', { exact: true });
  }

  /** Drags a category row by its handle onto another row, as a pointer does. */
  async dragCategory(manager, name, ontoName) {
    const handle = manager.getByRole('button', { name: `拖动${name}`, exact: true });
    const target = manager.locator('[data-category-row]', { has: this.page.getByRole('button', { name: ontoName, exact: true }) });
    const from = await handle.boundingBox();
    const to = await target.boundingBox();
    await this.page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
    await this.page.mouse.down();
    await this.page.mouse.move(to.x + to.width / 2, to.y + to.height / 2, { steps: 6 });
    await this.page.mouse.up();
  }

  async categoryNames(manager) {
    return manager.locator('[data-category-row] button:not([aria-label])').allTextContents();
  }
}

/** Rows of one collection as the service holds them. */
export async function serviceRows(base, token, domain, wireKey) {
  const reply = await fetch(new URL(`api/${domain}/sync-download`, base), { headers: { Authorization: `Bearer ${token}` } });
  const body = await reply.json();
  if (body.success !== true) throw new Error(JSON.stringify(body));
  return body.data[wireKey] ?? [];
}

/** A normal list "生活" that another device wrote. */
export async function seedLedgerAccount(base, token, now) {
  const reply = await fetch(new URL('api/task/sync-upload', base), {
    method: 'POST',
    headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
    body: JSON.stringify({ task_lists: [{ id: 'life', name: '生活', type: 'NORMAL', icon: '', sort_order: 0, status: 'active', created_at: now, updated_at: now }], task_items: [] }),
  });
  if (reply.status !== 200) throw new Error(`task upload: ${reply.status}`);
}
