// The tasks page in Chromium with 20,000 rows and 2,000 open todos in one list: opening the
// list, and completing one todo, each from the input to the next painted frame. Prints figures.
// Usage: node bench/tasks/tasks_bench.mjs SERVICE_BINARY [RUNS]
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import react from '@vitejs/plugin-react';
import { build } from 'vite';
import { openProfile, serveStatic, serviceCall, startService, tempDir } from '../../e2e/browser/support.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const [binary, runsArg] = process.argv.slice(2);
const RUNS = Number(runsArg ?? 5);
if (!binary || !existsSync(binary)) {
  console.error('usage: node bench/tasks/tasks_bench.mjs SERVICE_BINARY [RUNS]');
  process.exit(2);
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const fmt = (xs) => `median ${median(xs).toFixed(1)} ms, min ${Math.min(...xs).toFixed(1)}, max ${Math.max(...xs).toFixed(1)} (${xs.length} runs)`;

const outDir = await tempDir('kavro-bench-tasks-');
await build({
  root: join(here, '../../e2e/browser/tasks'),
  configFile: false,
  logLevel: 'warn',
  publicDir: join(here, '../../web/public'),
  plugins: [react()],
  build: { outDir, emptyOutDir: true, assetsInlineLimit: 0 },
});
const { server, origin } = await serveStatic(outDir);
const service = await startService(binary, { dataDir: await tempDir('kavro-bench-tasks-service-'), corsOrigin: origin });
const { context, page } = await openProfile();
await page.setViewportSize({ width: 1280, height: 820 });
const open = [];
const tick = [];
const toggle = [];
try {
  await page.goto(`${origin}/index.html`);
  await page.waitForFunction(() => Boolean(window.kavroTasks));
  await page.evaluate((base) => window.kavroTasks.mount(base), service.base);
  const email = 'bench@kavro.test';
  await serviceCall(service.base, 'api/auth/send-email-code', { email, force_send: true });
  const { code } = await serviceCall(service.base, `__test/email-code?email=${encodeURIComponent(email)}`);
  await page.evaluate(([base, e, c]) => window.kavroTasks.signIn(base, e, c), [service.base, email, code]);
  await page.evaluate(() => window.kavroTasks.seedBench());
  for (let run = 0; run < RUNS; run += 1) {
    // Open the big list from another one: the click to the frame showing its rows.
    await page.locator('[data-list-id="list-1"]').click();
    await page.waitForFunction(() => !document.querySelector('[data-todo-id="bench-0"]'));
    open.push(
      await page.evaluate(() =>
        window.kavroTasks.timeToPaint(
          () => document.querySelector('[data-list-id="list-0"]').click(),
          () => Boolean(document.querySelector('[data-todo-id="bench-0"]')),
        ),
      ),
    );
    // Complete one: the tick to the frame showing it completing, then the toggle (after the
    // 720 ms delay) to the frame showing it in the completed section.
    const id = `bench-${run}`;
    const figures = await page.evaluate(async (todoId) => {
      const box = () => document.querySelector(`[data-todo-id="${todoId}"] input[type="checkbox"]`);
      const row = () => document.querySelector(`[data-todo-id="${todoId}"]`);
      const tickMs = await window.kavroTasks.timeToPaint(
        () => {
          box().dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, button: 0 }));
          box().click();
        },
        () => row()?.dataset.completing === 'true',
      );
      // The toggle starts when the delay's timer fires.
      const fired = await new Promise((resolve) => setTimeout(() => resolve(performance.now()), 720));
      await new Promise((resolve) => {
        const check = () => (row()?.closest('section[data-section="history"]') ? resolve() : requestAnimationFrame(check));
        check();
      });
      await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
      return { tickMs, toggleMs: performance.now() - fired };
    }, id);
    tick.push(figures.tickMs);
    toggle.push(figures.toggleMs);
    await page.evaluate(() => window.kavroTasks.settled());
  }
} finally {
  await context.close();
  await service.stop();
  server.close();
}
console.log('tasks page, 20,000 rows, 2,000 open todos in the list (Chromium, headless)');
console.log(`open the list (click to painted frame): ${fmt(open)}`);
console.log(`tick a todo (input to the painted frame showing it completing): ${fmt(tick)}`);
console.log(`toggle after the 720 ms delay (to the painted frame with the row in 已完成 & 已放弃): ${fmt(toggle)}`);
