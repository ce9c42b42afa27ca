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
      await page.locator('[data-window-kind="main"]:not([inert])').waitFor();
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
      // Every collection icon key became a drawn vector (icons that records name come with
      // the whole set, after the first frame).
      for (const key of ['mdi:timer-outline', 'mdi:bubble-tea', 'mdi:folder-target-outline', 'mdi:run']) {
        const drawn = await page.locator(`svg[data-event-icon="${key}"] path`).first().waitFor({ timeout: 10_000 })
          .then(() => true, () => false);
        assert.ok(drawn, `${key} drew nothing`);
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

await step('the tray panel draws its three tabs offline from the published models', async () => {
  const { context, page, escaped, failed } = await offlinePage(app.origin);
  try {
    await context.addInitScript(() => {
      const d = new Date();
      const day = `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
      const todo = (id, name, extra) => ({
        id, name, listId: 'L1', groupId: null, isCompleted: false, isOverdue: false, dueDate: day, endDate: day,
        dueLabel: '今天', hasRepeat: false, hasReminder: false, hasNote: false, hasLinkedEvent: false, color: '#ffa726',
        completedLabel: null, sortOrder: 0, ...extra,
      });
      const set = (key, value) => localStorage.setItem(key, JSON.stringify(value));
      set('ziruvivuvu_tray_tasks', {
        lists: [{ id: 'L1', name: '工作', icon: '' }], groups: [], defaultListId: 'L1',
        todos: [todo('a', '写周报', { dueLabel: '今天 17:30', hasNote: true }), todo('b', '背单词', { hasRepeat: true, sortOrder: 1 })],
      });
      set('ziruvivuvu_tray_focus_items', [{ id: 'E1', name: '写作', icon: 'mdi:pencil', targetDuration: 25, restDuration: 5 }]);
      set('ziruvivuvu_tray_sync_status', { signedIn: true, syncing: false, lastSyncAt: Date.now() - 120_000 });
      set('ziruvivuvu_tray_calendar', { entries: [
        { id: 'plan-1', type: 'plan', date: day, startAt: Date.now(), endAt: Date.now(), allDay: true, name: '每天跑步',
          color: '#3376f3', icon: 'mdi:bullseye', typeLabel: '计划', timeLabel: '全天' },
      ] });
    });
    await page.setViewportSize({ width: 340, height: 580 });
    await page.goto(`${app.origin}/?window=tray`);
    await page.locator('[data-window-kind="tray"]').waitFor();
    for (const [tab, ready, file] of [['今天', '写周报', 'today'], ['专注', '开始专注', 'focus'], ['日历', '每天跑步', 'calendar']]) {
      await page.getByRole('tab', { name: tab }).click();
      await page.getByText(ready, { exact: true }).first().waitFor();
      if (tab === '日历') await page.getByRole('button', { name: '展开月历' }).click();
      const icon = tab === '专注' ? 'mdi:pencil' : tab === '日历' ? 'mdi:bullseye' : null;
      // A record's icon comes from the whole icon set, which loads when the first such icon is drawn.
      if (icon) {
        const drawn = page.locator(`svg[data-event-icon="${icon}"] path`).first();
        await drawn.waitFor({ timeout: 10_000 }).catch(() => assert.fail(`${icon} drew nothing`));
      }
      // The tab indicator slides: take the picture once it stands.
      await page.evaluate(() => Promise.all(document.getAnimations().map((a) => a.finished)));
      await page.screenshot({ path: join(shots, `chromium-tray-${file}.png`) });
    }
    const cjk = await fontsUsed(page, '[data-testid="tray-date"]');
    assert.ok(cjk.includes('Noto Sans CJK SC'), `Chinese text used ${cjk}`);
    assert.deepEqual(escaped, []);
    assert.deepEqual(failed, []);
  } finally {
    await context.close();
  }
});

app.server.close();
gallery.server.close();
await writeJUnit(join(results, 'e2e-browser-look.xml'), 'e2e-browser-look', cases);
const failures = cases.filter((c) => c.failure).length;
console.log(`${cases.length - failures} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
