// Desktop end-to-end tests of the shared focus timer: the real host's main window and tray panel,
// each running the timer hook. The tray panel's and the focus page's screens come later, so the
// hook is driven through the browser suite's test view, whose bundle runs inside each window.
import assert from 'node:assert/strict';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { harnessBundle } from './harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const TICK_MS = 250;
const LEDGER_KEY = 'ziruvivuvu_focus_timer_ledger_v1';

export function focusTests({ browser, use, sleep }) {
  const handles = {};
  const go = async (label) => {
    if (handles[label]) return browser.switchToWindow(handles[label]);
    await use(label);
    handles[label] = await browser.getWindowHandle();
  };
  const shown = () =>
    browser.execute(() => {
      const text = (id) => document.querySelector(`#focus-harness [data-testid=${id}]`)?.textContent ?? null;
      return { status: text('status'), time: text('time') };
    });
  const shownAt = (status) =>
    browser.execute((s) => (window.__focusShown ?? []).filter((n) => n.status === s).at(-1)?.at ?? null, status);
  // A DOM click: the tray panel may be hidden (it hides when it loses focus), where WebDriver refuses to click.
  const click = (label) =>
    browser.execute((label) => {
      const button = [...document.querySelectorAll('#focus-harness button')].find((b) => b.textContent === label);
      if (!button) throw new Error(`no button ${label}`);
      button.click();
    }, label);
  const stored = () => browser.execute((key) => JSON.parse(localStorage.getItem(key) ?? 'null'), LEDGER_KEY);

  /** Waits until both windows show `status`; `ms` is how long after `first` the other began to. */
  async function bothShow(first, status, timeoutMs = 5_000) {
    const other = first === 'main' ? 'tray-panel' : 'main';
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const seen = {};
      for (const label of [first, other]) {
        await go(label);
        seen[label] = { ...(await shown()), at: await shownAt(status) };
      }
      if (seen[first].status === status && seen[other].status === status) {
        return { ms: seen[other].at - seen[first].at, shown: [seen[first], seen[other]] };
      }
      if (Date.now() > deadline) throw new Error(`expected ${status} in both windows, saw ${JSON.stringify(seen)}`);
      await sleep(50);
    }
  }

  /** Samples both windows for `ms`; fails as soon as one shows anything but `status` and `time`. */
  async function holds(status, time, ms) {
    const end = Date.now() + ms;
    let samples = 0;
    while (Date.now() < end) {
      for (const label of ['main', 'tray-panel']) {
        await go(label);
        assert.deepEqual(await shown(), { status, time }, `${label} changed after ${samples} samples`);
      }
      samples += 1;
      await sleep(TICK_MS);
    }
    return samples;
  }

  return [
    {
      name: 'focus timer: the hook runs in the main window and the tray panel on one fresh record',
      fn: async () => {
        const bundle = (await harnessBundle(join(here, '../browser/focus_harness/focus_harness.tsx'), 'kavroFocusHarness')).script;
        for (const label of ['main', 'tray-panel']) {
          await go(label);
          await browser.execute(bundle);
        }
        const { shown: both } = await bothShow('main', 'idle');
        assert.deepEqual(both.map((s) => s.time), ['25:00', '25:00']);
      },
    },
    {
      name: 'focus timer: a start in main runs in the tray panel within a tick',
      fn: async () => {
        await go('main');
        await click('开始');
        const { ms, shown: both } = await bothShow('main', 'focusing');
        console.log(`     tray panel followed the start ${ms} ms after main`);
        assert.ok(ms <= TICK_MS, `${ms} ms`);
        const secs = both.map((s) => s.time.split(':').reduce((t, p) => t * 60 + Number(p), 0));
        assert.ok(Math.abs(secs[0] - secs[1]) <= 1, JSON.stringify(both));
        assert.equal((await stored()).owner, 'main');
      },
    },
    {
      name: 'focus timer: a pause in the tray panel after a periodic settle holds in both windows for 30 s',
      fn: async () => {
        await go('main');
        await browser.waitUntil(async () => ((await stored())?.focusMs ?? 0) >= 10_000, {
          timeout: 15_000,
          timeoutMsg: 'no periodic settle was written',
        });
        await go('tray-panel');
        await click('暂停');
        const { ms, shown: both } = await bothShow('tray-panel', 'paused');
        console.log(`     main followed the pause ${ms} ms after the tray panel`);
        assert.ok(ms <= TICK_MS, `${ms} ms`);
        assert.equal(both[0].time, both[1].time);
        const samples = await holds('paused', both[0].time, 30_000);
        console.log(`     ${samples} samples of both windows over 30 s, unchanged`);
        assert.equal((await stored()).status, 'paused');
      },
    },
    {
      name: 'focus timer: a stop in main completes both windows and nothing reverts in 30 s',
      fn: async () => {
        await go('main');
        await click('停止');
        const { ms, shown: both } = await bothShow('main', 'completed');
        console.log(`     tray panel followed the stop ${ms} ms after main`);
        assert.ok(ms <= TICK_MS, `${ms} ms`);
        await holds('completed', both[0].time, 30_000);
        const record = await stored();
        assert.equal(record.status, 'completed');
        assert.ok(record.focusMs >= 10_000, JSON.stringify(record));
        assert.match(record.clockId, /^linux-[0-9a-f-]{36}$/);
        await click('重置');
        await bothShow('main', 'idle');
      },
    },
  ];
}
