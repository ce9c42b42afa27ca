// The tasks page in Chromium with todo lists of 200, 2,000 and 10,000 open todos: opening a
// list, switching its views, scrolling it and completing a todo, each from the input to the
// next painted frame. Prints the figures and their ratios to the 200-todo list of the same run.
// Usage: node bench/tasks/tasks_bench.mjs SERVICE_BINARY [RUNS] [SIZES, e.g. 200,2000,10000]
import { existsSync } from 'node:fs';
import { loadavg } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import react from '@vitejs/plugin-react';
import { build } from 'vite';
import { openProfile, serveStatic, serviceCall, startService, tempDir } from '../../e2e/browser/support.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const [binary, runsArg, sizesArg] = process.argv.slice(2);
const RUNS = Number(runsArg ?? 5);
const SIZES = (sizesArg ?? '200,2000,10000').split(',').map(Number);
if (!binary || !existsSync(binary)) {
  console.error('usage: node bench/tasks/tasks_bench.mjs SERVICE_BINARY [RUNS] [SIZES]');
  process.exit(2);
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

const outDir = await tempDir('kavro-bench-tasks-');
await build({
  root: join(here, '../../e2e/browser/tasks'),
  configFile: false,
  logLevel: 'warn',
  publicDir: join(here, '../../web/public'),
  plugins: [react()],
  build: { outDir, emptyOutDir: true, assetsInlineLimit: 0 },
});
if (process.env.BENCH_VERBOSE) console.error('built');
const { server, origin } = await serveStatic(outDir);
const service = await startService(binary, { dataDir: await tempDir('kavro-bench-tasks-service-'), corsOrigin: origin });
const { context, page } = await openProfile();
await page.setViewportSize({ width: 1280, height: 820 });
// figures[size][name] = [ms, …]
const figures = Object.fromEntries(SIZES.map((n) => [n, {}]));
const note = (size, name, value) => {
  (figures[size][name] ??= []).push(value);
  if (process.env.BENCH_VERBOSE) console.error(`${size} ${name}: ${value.toFixed(1)}`);
};
const load = [loadavg()[0]];

// Each measure runs in the page: from `act` to the frame after `done()` holds.
const timed = (act, done) =>
  page.evaluate(
    ([a, d]) => window.kavroTasks.timeToPaint(new Function(a), new Function(`return (${d})`)),
    [act, done],
  );
const view = (mode) => `document.querySelector('[data-todo-view="${mode}"]') !== null && document.querySelector('[data-todo-id]') !== null`;
const pickView = async (size, name, label, mode) => {
  await page.getByRole('button', { name: '待办视图与显示设置' }).click();
  const item = page.getByRole('menuitemradio', { name: label });
  await item.waitFor();
  note(size, name, await timed(`[...document.querySelectorAll('[role="menuitemradio"]')].find((b) => b.textContent.includes('${label}')).click()`, view(mode)));
};

try {
  await page.goto(`${origin}/index.html`);
  await page.waitForFunction(() => Boolean(window.kavroTasks));
  await page.evaluate((base) => window.kavroTasks.mount(base), service.base);
  const email = 'bench@kavro.test';
  await serviceCall(service.base, 'api/auth/send-email-code', { email, force_send: true });
  const { code } = await serviceCall(service.base, `__test/email-code?email=${encodeURIComponent(email)}`);
  await page.evaluate(([base, e, c]) => window.kavroTasks.signIn(base, e, c), [service.base, email, code]);
  await page.evaluate((sizes) => window.kavroTasks.seedBench(sizes), SIZES);
  // The background sync waits: its runs rewrite the whole stored record (all sizes' todos), and
  // the one that follows each toggle would land in the next size's figures.
  await page.evaluate(() => {
    window.kavroTasks.holdSync(true);
    return window.kavroTasks.settled();
  });
  // Rounds interleave the sizes, so that a change of load touches all of them alike.
  for (let run = 0; run < RUNS; run += 1) {
    for (const [index, size] of SIZES.entries()) {
      const list = `list-${index}`;
      await page.locator('[data-list-id="list-empty"]').click();
      await page.waitForFunction(() => !document.querySelector('[data-todo-id]'));
      note(size, 'open the list', await timed(`document.querySelector('[data-list-id="${list}"]').click()`, view('list')));
      await pickView(size, 'list to board', '看板视图', 'board');
      await pickView(size, 'board to quadrants', '四象限视图', 'quadrant');
      await pickView(size, 'quadrants to list', '列表视图', 'list');
      // Scrolling: 90 frames moving the list by 40 px each, as a wheel would; frames per second.
      note(
        size,
        'scroll (fps)',
        await page.evaluate(async () => {
          const scroller = document.querySelector('[data-todo-view="list"] [data-todo-scroller]');
          scroller.scrollTop = 0;
          await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
          const start = performance.now();
          for (let f = 0; f < 90; f += 1) {
            scroller.scrollTop += 40;
            await new Promise((r) => requestAnimationFrame(r));
          }
          return (90 * 1000) / (performance.now() - start);
        }),
      );
      // Completing the first open todo: the tick to the frame showing it completing, then the
      // toggle (after the 720 ms delay) to the frame where it has left the open rows.
      const completion = await page.evaluate(async (listId) => {
        const scroller = document.querySelector('[data-todo-view="list"] [data-todo-scroller]');
        scroller.scrollTop = 0;
        await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
        const row = document.querySelector('section[data-section]:not([data-section="history"]) [data-todo-id]');
        const id = row.dataset.todoId;
        const find = () => document.querySelector(`[data-todo-id="${id}"]`);
        const box = row.querySelector('input[type="checkbox"]');
        const left = () => !find() || find().closest('section[data-section="history"]') !== null;
        // Watched from before the tick: under load the toggle may come before the tick's frame is timed.
        const moved = new Promise((resolve) => {
          const watch = new MutationObserver(() => {
            if (!left()) return;
            watch.disconnect();
            resolve();
          });
          watch.observe(document.body, { subtree: true, childList: true, attributes: true });
        });
        const clicked = performance.now();
        const tickMs = await window.kavroTasks.timeToPaint(
          () => {
            box.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, button: 0 }));
            box.click();
          },
          () => find()?.dataset.completing === 'true',
        );
        // The row's timer was set in the click's task: the toggle is due 720 ms after it (a
        // timer late under load counts against the toggle).
        const due = clicked + 720;
        await moved;
        const [frame, after] = await new Promise((resolve) =>
          requestAnimationFrame(() => {
            const at = performance.now();
            setTimeout(() => resolve([at, performance.now()]), 0);
          }),
        );
        // The row slides into the completed section meanwhile: the longest wait between frames
        // until 500 ms after that frame.
        const gap = await new Promise((resolve) => {
          let last = frame;
          let longest = 0;
          const step = () => {
            const t = performance.now();
            longest = Math.max(longest, t - last);
            last = t;
            if (t - frame < 500) requestAnimationFrame(step);
            else resolve(longest);
          };
          requestAnimationFrame(step);
        });
        await window.kavroTasks.settled();
        // Put it back for the next round.
        await window.kavroTasks.reopen(id);
        return { tickMs, toggleFrameMs: frame - due, toggleTaskMs: after - due, gap };
      }, list);
      note(size, 'tick a todo', completion.tickMs);
      note(size, 'toggle: to its frame', completion.toggleFrameMs);
      note(size, 'toggle: to a task after', completion.toggleTaskMs);
      note(size, 'then the longest frame', completion.gap);
    }
    load.push(loadavg()[0]);
  }
} finally {
  await context.close();
  await service.stop();
  server.close();
}

const base = SIZES[0];
const names = Object.keys(figures[base]);
console.log(`tasks page (Chromium, headless), ${RUNS} rounds; load average ${Math.min(...load).toFixed(1)}-${Math.max(...load).toFixed(1)} on ${(await import('node:os')).cpus().length} cores`);
console.log(`medians; in brackets the ratio to the ${base}-todo list of the same run`);
for (const name of names) {
  const unit = name.includes('fps') ? 'fps' : 'ms';
  const cells = SIZES.map((n) => {
    const m = median(figures[n][name]);
    const ratio = n === base ? '' : ` (${(m / median(figures[base][name])).toFixed(2)}x)`;
    return `${n}: ${m.toFixed(1)} ${unit}${ratio}`;
  });
  console.log(`${name.padEnd(24)} ${cells.join('   ')}`);
}
