// Page model of the fruit screens in Chromium: the focus page's run and completion dialog, the
// box overlay, the vault, the jar page with its physics jar, and the dialogs it opens.
export class JarScreens {
  constructor(page) {
    this.page = page;
  }

  dialog(name) {
    return this.page.getByRole('dialog', { name, exact: true });
  }

  button(name, scope = this.page) {
    return scope.getByRole('button', { name, exact: true });
  }

  /** Motions of the library's dialogs and of our own layers have ended. */
  async settled() {
    await this.page.waitForFunction(
      () =>
        !document.querySelector('[class*="-appear"], [class*="-enter"], [class*="-leave"]') &&
        document.getAnimations().every((a) => a.playState !== 'running' || a.effect?.getTiming().iterations === Infinity),
    );
  }

  /** A focus run of `minutes` on the page's clock, stopped and shown in the completion dialog. */
  async finishRun(minutes) {
    await this.button('开始专注').click();
    await this.button('暂停').waitFor();
    await this.page.clock.fastForward(minutes * 60_000 + 1_000);
    await this.page.clock.runFor(1_000);
    await this.button('停止').click();
    const dialog = this.dialog('专注完成');
    await dialog.waitFor();
    return dialog;
  }

  overlay() {
    return this.dialog('开启水果盲盒');
  }

  /** Plays the opening on the page's clock until the result shows. */
  async playOpening() {
    const overlay = this.overlay();
    await overlay.waitFor();
    await this.page.clock.runFor(12_000);
    await overlay.locator('[data-revealed="true"]').or(overlay.and(this.page.locator('[data-revealed="true"]'))).first().waitFor();
    return overlay;
  }

  jar() {
    return this.page.getByRole('group', { name: '水果物理罐，拖动水果可以让它们滚动和碰撞' });
  }

  fruits() {
    return this.jar().locator('[data-key]');
  }

  /** Centres of the jar's fruits on the screen, by key. */
  fruitCentres() {
    return this.fruits().evaluateAll((nodes) =>
      nodes
        .filter((n) => n.style.visibility === 'visible')
        .map((n) => {
          const r = n.getBoundingClientRect();
          return { key: n.dataset.key, x: r.x + r.width / 2, y: r.y + r.height / 2 };
        }));
  }

  /** Runs the page's frames until the jar asks for none (its pile rests). */
  async letJarRest(ms = 15_000) {
    await this.page.clock.runFor(ms);
  }
}
