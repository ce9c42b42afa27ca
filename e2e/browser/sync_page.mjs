// Page model of the sync harness: what a test can do and see on one browser profile.
export class SyncPage {
  constructor(page, apiBase) {
    this.page = page;
    this.apiBase = apiBase;
  }

  async open(url) {
    await this.page.goto(url);
    await this.page.waitForFunction(() => Boolean(window.kavroE2E));
  }

  call(method, ...args) {
    return this.page.evaluate(([m, a]) => window.kavroE2E[m](...a), [method, args]);
  }

  signIn(email, code) {
    return this.call('signIn', this.apiBase, email, code);
  }

  stage(partial) {
    return this.call('stage', partial);
  }

  flush() {
    return this.call('flush', this.apiBase);
  }

  sync(full = false) {
    return this.call('sync', this.apiBase, full);
  }

  outbox() {
    return this.call('outbox');
  }

  snapshot() {
    return this.call('snapshot');
  }

  /** Notes, sleep, ledger and cycle rows as their patch builders write them. */
  lifeRecordRows(listId, now) {
    return this.call('lifeRecordRows', listId, now);
  }

  requests() {
    return this.call('requests');
  }

  setToken(token) {
    return this.call('setToken', token);
  }

  /** The token of the page's AuthRecord. */
  token() {
    return this.page.evaluate(() => JSON.parse(localStorage.getItem('ziruvivuvu.desktop.auth')).token);
  }
}
