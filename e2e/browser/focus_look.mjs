// The focus page and the floating card in Chromium, offline, on sample data: the three faces
// while a run goes on, the card of the floating window, and a run finished and recorded as a
// user does it (the page's clock is driven by the browser's fake clock).
// Usage: node e2e/browser/focus_look.mjs RESULTS_DIR
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { mkdir, readFile } from 'node:fs/promises';
import { dirname, extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import react from '@vitejs/plugin-react';
import { build } from 'vite';
import { bundledFace, fontsUsed, openProfile, stepRunner, tempDir, writeJUnit } from './support.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '../..');
const [results] = process.argv.slice(2);
const shots = join(results, 'screens');
await mkdir(shots, { recursive: true });
const cases = [];
const step = stepRunner(cases);

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml', '.webp': 'image/webp', '.png': 'image/png', '.json': 'application/json' };

function serve(dir) {
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    let file = join(dir, path);
    let body;
    try {
      body = await readFile(file);
    } catch {
      file = join(dir, 'index.html');
      body = await readFile(file);
    }
    res.writeHead(200, { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream' });
    res.end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({ server, origin: `http://127.0.0.1:${server.address().port}` })));
}

const outDir = await tempDir('kavro-e2e-focus-look-');
await build({
  root: join(here, 'focus_look'),
  configFile: false,
  logLevel: 'warn',
  publicDir: join(root, 'web/public'),
  plugins: [react()],
  build: { outDir, emptyOutDir: true, assetsInlineLimit: 0 },
});
const app = await serve(outDir);

async function offlinePage(width, height) {
  const { context, page } = await openProfile();
  const escaped = [];
  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (url.startsWith(`${app.origin}/`)) return route.continue();
    escaped.push(url);
    return route.abort();
  });
  await page.setViewportSize({ width, height });
  return { context, page, escaped };
}

for (const face of ['ring', 'flip', 'room']) {
  await step(`the ${face} face shows the running timer and its buttons`, async () => {
    const { context, page, escaped } = await offlinePage(1280, 820);
    try {
      await page.clock.install();
      await page.goto(`${app.origin}/?face=${face}&day=${face === 'room' ? '1' : '0'}`);
      await page.getByRole('button', { name: '开始专注' }).click();
      // The clock's jump runs every animation frame in it: 83 s of the 3-D room under software
      // drawing took minutes, and the room's check needs only a running timer.
      await page.clock.runFor(face === 'room' ? 3_000 : 83_000);
      await page.getByRole('button', { name: '暂停' }).waitFor();
      await page.getByRole('button', { name: '停止' }).waitFor();
      if (face === 'ring') assert.equal(await page.locator('[data-face="ring"]').getByText('23:37').count(), 1);
      if (face === 'flip') {
        assert.equal(await page.getByRole('timer').getAttribute('aria-label'), '23分37秒');
        // The digits are drawn in the bundled face, not a fallback picked up from the system.
        assert.deepEqual(await bundledFace(page, 'Kavro Impact Digits', 'bold', '0123456789:'), { faces: 1, loaded: 1, ready: true });
        assert.deepEqual(await fontsUsed(page, '[role="timer"] [class*="flipValue"], [role="timer"] [class*="flipColon"]'), ['Anton']);
      }
      if (face === 'room') {
        await page.locator('[data-face="room"] canvas, [data-face="room"] [role="status"]').first().waitFor();
        await page.clock.runFor(2_000);
        assert.ok(await page.getByRole('button', { name: '书桌学习' }).count());
      }
      assert.ok(await page.getByText('第 1 轮').count());
      await page.screenshot({ path: join(shots, `chromium-focus-${face}.png`) });
      assert.deepEqual(escaped, []);
    } finally {
      await context.close();
    }
  });
}

await step('the floating card shows the shared run with its status, time and buttons', async () => {
  const { context, page, escaped } = await offlinePage(340, 156);
  try {
    await page.goto(`${app.origin}/?view=float`);
    await page.getByRole('button', { name: '开始专注' }).click();
    await page.getByText('专注中 · 第 1 轮').waitFor();
    await page.getByRole('button', { name: '结束专注' }).waitFor();
    assert.equal(await page.getByText('英语阅读').count(), 1);
    await page.screenshot({ path: join(shots, 'chromium-focus-float.png') });
    assert.deepEqual(escaped, []);
  } finally {
    await context.close();
  }
});

await step('a run of a minute is finished, recorded in the dialog, and listed', async () => {
  const { context, page } = await offlinePage(1280, 820);
  try {
    await page.clock.install();
    await page.goto(`${app.origin}/?face=ring`);
    await page.getByRole('button', { name: '开始专注' }).click();
    // The installed clock also goes on in real time: the stop lands 61 s in, plus the whole
    // seconds the steps themselves took on a busy machine.
    const started = Date.now();
    await page.clock.runFor(61_000);
    await page.getByRole('button', { name: '停止' }).click();
    const realSeconds = Math.ceil((Date.now() - started) / 1000);
    await page.getByText('专注完成').waitFor();
    await page.getByRole('radio', { name: /全神贯注/ }).click();
    await page.getByLabel('专注感悟（可选）').fill('读完一章');
    await page.screenshot({ path: join(shots, 'chromium-focus-complete.png') });
    await page.getByRole('button', { name: '完成', exact: true }).click();
    await page.getByRole('button', { name: '开始专注' }).waitFor();
    const saved = await page.evaluate(() => window.__focusSaved);
    assert.equal(saved.length, 1);
    assert.ok(saved[0].duration >= 61 && saved[0].duration <= 61 + realSeconds, `duration ${saved[0].duration}`);
    assert.equal(saved[0].entity_id, 'e1');
    assert.equal(saved[0].mood, 'focused');
    assert.equal(saved[0].reflection, '读完一章');
  } finally {
    await context.close();
  }
});

app.server.close();
await writeJUnit(join(results, 'e2e-focus-look.xml'), 'focus page look', cases);
process.exit(cases.some((c) => c.failure) ? 1 : 0);
