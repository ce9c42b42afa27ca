// Browser route: the shared focus timer in two windows of one browser context (one origin, so
// one local storage), with a stand-in for the host bridge installed at document start.
// Usage: node e2e/browser/focus_windows.mjs RESULTS_DIR
import assert from 'node:assert/strict';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { fakeHostBridge, FocusTimerPage } from './focus_page.mjs';
import { buildTestPage, finishSuite, openProfile, serveStatic, stepRunner } from './support.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const [results] = process.argv.slice(2);
const report = join(results, 'e2e-browser-focus.xml');
const cases = [];
const TICK_MS = 250;

const step = stepRunner(cases);

/**
 * Waits until every window shows `status`; `ms` is how long after the acting window (the first)
 * the last of the others began to show it.
 */
async function allShow(windows, status, timeoutMs = 5_000) {
  const started = Date.now();
  for (;;) {
    const shown = await Promise.all(windows.map((w) => w.shown()));
    if (shown.every((s) => s.status === status)) {
      const at = await Promise.all(windows.map((w) => w.shownAt(status)));
      return { ms: Math.max(...at.slice(1)) - at[0], shown };
    }
    if (Date.now() - started > timeoutMs) throw new Error(`expected ${status} everywhere, saw ${JSON.stringify(shown)}`);
  }
}

const seconds = (text) => text.split(':').map(Number).reduce((total, part) => total * 60 + part, 0);

/** Samples every window for `ms` and fails as soon as one shows anything but `status` and `time`. */
async function holds(windows, status, time, ms) {
  const end = Date.now() + ms;
  let samples = 0;
  while (Date.now() < end) {
    for (const w of windows) {
      const shown = await w.shown();
      assert.deepEqual(shown, { status, time }, `${w.name} changed after ${samples} samples`);
    }
    samples += 1;
    await windows[0].page.waitForTimeout(TICK_MS);
  }
  return samples;
}

async function main() {
  const { server, origin } = await serveStatic(await buildTestPage(join(here, 'focus_harness')));
  const { context } = await openProfile();
  try {
    await context.addInitScript(fakeHostBridge);
    const main = new FocusTimerPage(context.pages()[0] ?? (await context.newPage()), 'main');
    const tray = new FocusTimerPage(await context.newPage(), 'tray');
    await main.open(`${origin}/index.html?window=main`);
    await tray.open(`${origin}/index.html?window=tray`);
    const both = [main, tray];

    await step('both windows start idle on the same fresh record', async () => {
      const shown = await allShow(both, 'idle');
      assert.deepEqual(shown.shown, [{ status: 'idle', time: '25:00' }, { status: 'idle', time: '25:00' }]);
    });

    await step('a start in the main window runs in the tray window within a tick', async () => {
      await main.click('开始');
      const { ms, shown } = await allShow(both, 'focusing');
      console.log(`     tray followed the start ${ms} ms after main showed it`);
      assert.ok(ms <= TICK_MS, `the tray window took ${ms} ms`);
      assert.ok(Math.abs(seconds(shown[0].time) - seconds(shown[1].time)) <= 1, JSON.stringify(shown));
      assert.equal((await main.stored()).owner, 'main');
    });

    await step('a pause in the tray window, after a periodic settle of the main window, holds in both for 30 s', async () => {
      await main.page.waitForFunction(() => {
        const record = JSON.parse(localStorage.getItem('ziruvivuvu_focus_timer_ledger_v1'));
        return record && record.focusMs >= 10_000; // a periodic settle has been written
      }, null, { timeout: 15_000 });
      await tray.click('暂停');
      const { ms, shown } = await allShow([tray, main], 'paused');
      console.log(`     main followed the pause ${ms} ms after the tray showed it`);
      assert.ok(ms <= TICK_MS, `the main window took ${ms} ms`);
      assert.equal(shown[0].time, shown[1].time);
      const samples = await holds(both, 'paused', shown[0].time, 30_000);
      console.log(`     ${samples} samples over 30 s, unchanged`);
      assert.equal((await main.stored()).status, 'paused');
      assert.equal((await main.titles()).at(-1), shown[0].time);
    });

    await step('a stop in the main window completes both, and nothing reverts in 30 s', async () => {
      await main.click('继续');
      await allShow(both, 'focusing');
      await main.click('停止');
      const { ms, shown } = await allShow(both, 'completed');
      console.log(`     tray followed the stop ${ms} ms after main showed it`);
      assert.ok(ms <= TICK_MS, `the tray window took ${ms} ms`);
      assert.equal(shown[0].time, shown[1].time);
      await holds(both, 'completed', shown[0].time, 30_000);
      const record = await tray.stored();
      assert.equal(record.status, 'completed');
      assert.ok(record.focusMs >= 10_000, JSON.stringify(record));
      assert.equal((await main.titles()).at(-1), null);
    });
  } finally {
    await context.close();
    server.close();
  }
}

await finishSuite(main, { cases, report, suite: 'e2e-browser-focus', setUp: 'focus windows' });
