// The page's look in Chromium, offline: every request outside the page's own origin is
// aborted, and the pictures, icons and fonts must still render. Serves the web build
// that the host embeds, and a gallery page of the shared widgets.
// Usage: node e2e/browser/page_look.mjs BUILD_DIR RESULTS_DIR
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { mkdir, readFile } from 'node:fs/promises';
import { dirname, extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import react from '@vitejs/plugin-react';
import { build } from 'vite';
import { openProfile, stepRunner, tempDir, writeJUnit } from './support.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '../..');
const [buildDir, results] = process.argv.slice(2);
const shots = join(results, 'screens');
await mkdir(shots, { recursive: true });
const cases = [];
const step = stepRunner(cases);


const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml',
  '.webp': 'image/webp', '.png': 'image/png', '.json': 'application/json',
};

// Serves a build folder; unknown paths get the page, as the host's scheme does.
function serve(dir) {
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    for (const file of [path === '/' ? 'index.html' : path, 'index.html']) {
      try {
        const body = await readFile(join(dir, file));
        res.writeHead(200, { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream' });
        res.end(body);
        return;
      } catch {
        // next candidate
      }
    }
    res.writeHead(404);
    res.end();
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({ server, origin: `http://127.0.0.1:${server.address().port}` })));
}

// A fresh profile whose page may reach only `origin`; records what it tried beyond it.
async function offlinePage(origin, prefs) {
  const { context, page } = await openProfile();
  const escaped = [];
  const failed = [];
  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (url.startsWith(`${origin}/`)) return route.continue();
    escaped.push(url);
    return route.abort();
  });
  page.on('response', (r) => {
    if (r.status() >= 400) failed.push(`${r.status()} ${r.url()}`);
  });
  page.on('requestfailed', (r) => failed.push(`failed ${r.url()}`));
  if (prefs) {
    await context.addInitScript((text) => localStorage.setItem('ziruvivuvu_ui_prefs', text), JSON.stringify(prefs));
  }
  await page.setViewportSize({ width: 1280, height: 820 });
  return { context, page, escaped, failed };
}

// Families Chromium really used for the text of the first element matching `selector`.
async function fontsUsed(page, selector) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('DOM.enable');
  await cdp.send('CSS.enable');
  const { root: doc } = await cdp.send('DOM.getDocument', { depth: -1 });
  const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: doc.nodeId, selector });
  const { fonts } = await cdp.send('CSS.getPlatformFontsForNode', { nodeId });
  return fonts.map((f) => f.familyName);
}

const mixHex = (a, b, w) => {
  const ch = (h, i) => parseInt(h.slice(1 + i * 2, 3 + i * 2), 16);
  return `rgb(${[0, 1, 2].map((i) => Math.round(ch(a, i) * w + ch(b, i) * (1 - w))).join(', ')})`;
};

const app = await serve(join(buildDir, 'web-dist'));
const galleryDir = await tempDir('kavro-e2e-gallery-');
await build({
  root: join(here, 'gallery'),
  configFile: false,
  logLevel: 'warn',
  publicDir: join(root, 'web/public'),
  plugins: [react()],
  build: { outDir: galleryDir, emptyOutDir: true, assetsInlineLimit: 0 },
});
const gallery = await serve(galleryDir);

const MAIN_LOOKS = [
  // name, stored preferences, body background colour, picture
  ['light', {}, mixHex('#3376f3', '#edeff2', 0.045), null],
  ['dark', { colorScheme: 'dark' }, mixHex('#3376f3', '#121316', 0.05), null],
  ['seacoast', { windowBackground: 'seacoast' }, null, 'seacoast.webp'],
];

for (const [name, prefs, background, picture] of MAIN_LOOKS) {
  await step(`the main window starts its frame offline (${name})`, async () => {
    const { context, page, escaped, failed } = await offlinePage(app.origin, prefs);
    try {
      await page.goto(`${app.origin}/`);
      await page.locator('[data-window-kind="main"]').waitFor();
      const look = await page.evaluate(() => ({
        bg: document.body.dataset.windowBg,
        scheme: document.documentElement.style.colorScheme,
        desktop: document.documentElement.classList.contains('desktop-runtime'),
        color: getComputedStyle(document.body).backgroundColor,
        image: getComputedStyle(document.body).backgroundImage,
        lang: document.documentElement.lang,
        title: document.title,
      }));
      assert.equal(look.desktop, false);
      assert.equal(look.lang, 'zh-CN');
      assert.equal(look.title, '卡沃zu');
      assert.equal(look.scheme, prefs.colorScheme === 'dark' ? 'dark' : 'light');
      if (background) assert.equal(look.color, background);
      if (picture) {
        assert.equal(look.bg, 'seacoast');
        assert.match(look.image, new RegExp(picture.replace('.', '\\.')));
        const width = await page.evaluate(async (src) => {
          const image = new Image();
          image.src = src;
          await image.decode();
          return image.naturalWidth;
        }, `/backgrounds/${picture}`);
        assert.equal(width, 1920);
      }
      await page.screenshot({ path: join(shots, `chromium-main-${name}.png`) });
      assert.deepEqual(escaped, []);
      assert.deepEqual(failed, []);
    } finally {
      await context.close();
    }
  });
}

const GALLERY_LOOKS = [
  ['light', ''],
  ['dark', '?scheme=dark&theme=TEAL&open=menu'],
  ['snowy', '?bg=snowy-mountains&open=sheet'],
];

for (const [name, search] of GALLERY_LOOKS) {
  await step(`shared widgets render icons, masks and fonts offline (${name})`, async () => {
    const { context, page, escaped, failed } = await offlinePage(gallery.origin);
    try {
      await page.goto(`${gallery.origin}/${search}`);
      await page.locator('[data-gallery="todos"]').waitFor();
      // Every collection icon key became a drawn vector.
      for (const key of ['mdi:timer-outline', 'mdi:bubble-tea', 'mdi:folder-target-outline', 'mdi:run']) {
        const paths = await page.locator(`svg[data-event-icon="${key}"] path`).count();
        assert.ok(paths > 0, `${key} drew nothing`);
      }
      assert.equal(await page.locator('[data-event-icon="emoji:🍵"]').textContent(), '🍵');
      // The check box and action masks were fetched from the page's own origin and decoded.
      for (const file of ['todo-checkbox-unchecked.svg', 'todo-checkbox-checked.svg', 'todo-action-more.svg']) {
        const ok = await page.evaluate(async (src) => {
          const image = new Image();
          image.src = src;
          await image.decode();
          return image.naturalWidth > 0;
        }, `/icons/${file}`);
        assert.ok(ok, file);
      }
      const cjk = await fontsUsed(page, '[data-gallery-text="c"]');
      assert.ok(cjk.includes('Noto Sans CJK SC'), `Chinese text used ${cjk}`);
      const emoji = await fontsUsed(page, '[data-gallery-text="a"]');
      assert.ok(emoji.includes('Noto Color Emoji'), `emoji used ${emoji}`);
      await page.screenshot({ path: join(shots, `chromium-widgets-${name}.png`) });
      assert.deepEqual(escaped, []);
      assert.deepEqual(failed, []);
    } finally {
      await context.close();
    }
  });
}

app.server.close();
gallery.server.close();
await writeJUnit(join(results, 'e2e-browser-look.xml'), 'e2e-browser-look', cases);
const failures = cases.filter((c) => c.failure).length;
console.log(`${cases.length - failures} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
