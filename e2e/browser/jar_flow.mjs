// Browser route, end to end: fruit boxes and the jar against a fresh kavro_service that serves the
// build's web app. A new user with one event finishes focus runs on the focus page (the page runs
// on a clock started at a fixed local time, so the runs take no real time): the first box is
// opened from the completion dialog, six more are kept and opened from the vault on the jar
// page, five at once and then "再开1个". On 罐罐 the user pages the jar, shakes, tilts and drags
// a fruit, opens a fruit's detail, the catalogue book and its recipes, changes the jar skin in
// the skin dialog with its live preview, and opens the 3-D shelf the service serves. Screens
// light and dark at the main window's minimum size.
// Usage: node e2e/browser/jar_flow.mjs BUILD_DIR RESULTS_DIR
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { AUTH_KEY } from './main_frame_page.mjs';
import { JarScreens } from './jar_page.mjs';
import { buildApiBase, emailSignInRecord, finishSuite, guidesSeenEntry, openProfile, startService, stepRunner, tempDir, until, serviceAs } from './support.mjs';

const [buildDir, results] = process.argv.slice(2);
const shots = join(results, 'screens');
await mkdir(shots, { recursive: true });
const cases = [];
const runStep = stepRunner(cases);
const report = join(results, 'e2e-browser-jar.xml');
const binary = join(buildDir, 'service/kavro_service');
const webDir = join(buildDir, 'web-dist');
const CLOCK_START = new Date(2026, 5, 11, 9, 30);
const EVENT = { id: 'jar-ev-1', name: '读书', status: 'normal', icon: 'emoji:📗', sort_order: 1, created_at: CLOCK_START.getTime(), updated_at: CLOCK_START.getTime() };

async function main() {
  const { base, port } = await buildApiBase(buildDir);
  if (!existsSync(binary) || !existsSync(join(webDir, 'index.html'))) {
    cases.push({ name: 'jar', seconds: 0, skipped: `kavro_service or the web build missing in ${buildDir}` });
    return;
  }
  if (port === null) {
    cases.push({ name: 'jar', seconds: 0, skipped: `the build talks to ${base}, not to a service on this machine` });
    return;
  }
  const service = await startService(binary, { dataDir: await tempDir('kavro-e2e-jar-'), corsOrigin: base.slice(0, -1), port, webDir });
  const { context, page } = await openProfile();
  const outside = [];
  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (url.startsWith(base)) return route.continue();
    outside.push(url);
    return route.abort();
  });
  await page.clock.install({ time: CLOCK_START });
  await page.setViewportSize({ width: 1080, height: 720 });
  page.setDefaultTimeout(15_000);
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  const ui = new JarScreens(page);
  const shoot = async (name) => {
    await ui.settled();
    await page.screenshot({ path: join(shots, `chromium-jar-${name}.png`) });
  };
  let failures = 0;
  const step = (name, body) =>
    runStep(name, async () => {
      try {
        await body();
      } catch (error) {
        failures += 1;
        await page.screenshot({ path: join(shots, `chromium-jar-failed-${failures}.png`) }).catch(() => undefined);
        throw error;
      }
    });
  const record = await emailSignInRecord(base, 'jar@kavro.test');
  await serviceAs(base, record.token, 'api/event/sync-upload', { event_items: [EVENT] });
  try {
    await step('a first run of 25 minutes earns a box, opened from the completion dialog', async () => {
      await page.goto(new URL(`app/focus?eventId=${EVENT.id}`, base).href);
      // A user who has been through the interface guides: none covers the timer.
      await page.evaluate((pairs) => pairs.forEach(([key, value]) => localStorage.setItem(key, value)), [[AUTH_KEY, JSON.stringify(record)], guidesSeenEntry(record.user)]);
      // Again, not a reload: signed out, the page may already have gone to the login view.
      await page.goto(new URL(`app/focus?eventId=${EVENT.id}`, base).href);
      await page.getByRole('button', { name: new RegExp(EVENT.name) }).first().waitFor();
      const dialog = await ui.finishRun(25);
      await dialog.getByText('收获水果').waitFor();
      await shoot('complete-dialog');
      await ui.button('现在开启', dialog).click();
      const overlay = ui.overlay();
      await overlay.waitFor();
      // Part way: the box is drawn on the canvas, no result yet.
      await page.clock.runFor(1_500);
      assert.equal(await overlay.getAttribute('data-revealed'), 'false');
      await page.screenshot({ path: join(shots, 'chromium-jar-opening.png') });
      await page.clock.runFor(6_000);
      await overlay.getByText('恭喜获得').waitFor();
      await shoot('opened-one');
      assert.equal(await overlay.getByRole('button', { name: /再开/ }).count(), 0);
      await ui.button('开心收下', overlay).click();
      await overlay.waitFor({ state: 'detached' });
    });

    await step('six more runs are kept for later', async () => {
      for (let i = 0; i < 6; i += 1) {
        const dialog = await ui.finishRun(25 + i * 10);
        await ui.button('先存着', dialog).click();
        await dialog.waitFor({ state: 'detached' });
      }
    });

    await step('罐罐 from the rail: the jar with the opened fruit and six boxes waiting', async () => {
      await page.getByRole('link', { name: '罐罐' }).or(page.getByRole('button', { name: '罐罐' })).first().click();
      await page.waitForFunction(() => location.pathname === '/app/jar');
      await ui.jar().waitFor();
      await ui.button(' 未开盲盒（6）').or(page.getByRole('button', { name: /未开盲盒（6）/ })).first().waitFor();
      assert.equal(await ui.fruits().count(), 1);
      await page.getByText('这罐装着 1 颗果实').waitFor();
      assert.equal(await page.getByRole('button', { name: '下个月' }).isDisabled(), true);
    });

    await step('the vault opens five at once, then 再开1个', async () => {
      await page.getByRole('button', { name: /未开盲盒/ }).click();
      const vault = ui.dialog('星穹宝库');
      await vault.getByText('6 个水果盲盒还没打开').waitFor();
      assert.equal(await ui.button('开启 10 个', vault).isDisabled(), true);
      await shoot('vault');
      await ui.button('开启 5 个', vault).click();
      await vault.waitFor({ state: 'detached' });
      let overlay = await ui.playOpening();
      await overlay.getByText('5 个水果').waitFor();
      await shoot('opened-five');
      await ui.button('再开1个', overlay).click();
      overlay = await ui.playOpening();
      await overlay.getByText('恭喜获得').waitFor();
      assert.equal(await overlay.getByRole('button', { name: /再开/ }).count(), 0);
      await ui.button('开心收下', overlay).click();
      await overlay.waitFor({ state: 'detached' });
      await page.getByText('这罐装着 7 颗果实').waitFor();
      assert.equal(await page.getByRole('button', { name: /未开盲盒（/ }).count(), 0);
      // The collected fruits reach the service with the next sync.
      await until('seven fruits on the service', async () => (await serviceAs(base, record.token, 'api/fruit/download')).fruit_collection_records.length === 7 || null, 40_000);
    });

    await step('the jar settles; shake, tilt and a drag move the fruits', async () => {
      await ui.letJarRest();
      await shoot('jar');
      const rest = await ui.fruitCentres();
      assert.equal(rest.length, 7);
      await ui.button(' 摇一摇').or(page.getByRole('button', { name: /摇一摇/ })).first().click();
      await page.clock.runFor(300);
      const shaken = await ui.fruitCentres();
      assert.ok(shaken.some((f, i) => Math.hypot(f.x - rest[i].x, f.y - rest[i].y) > 3), 'the shake moved the fruits');
      await ui.letJarRest();
      const before = await ui.fruitCentres();
      const meanX = (list) => list.reduce((n, f) => n + f.x, 0) / list.length;
      const slider = page.getByRole('slider', { name: '倾斜' });
      await slider.focus();
      // The page clock stands still between calls: each press lets a key-repeat interval pass, as a held key
      // would, so work the page put off to a timer (a commit waiting on pictures) gets its turn.
      for (let i = 0; i < 30; i += 1) {
        await page.keyboard.press('ArrowRight');
        await page.clock.runFor(33);
      }
      await page.getByText('30°').waitFor();
      await ui.letJarRest(6_000);
      assert.ok(meanX(await ui.fruitCentres()) > meanX(before), 'tilted right, the pile moved right');
      await shoot('jar-tilted');
      await ui.button('恢复直立').click();
      await page.getByText('0°').waitFor();
      await ui.letJarRest();
      // Drag the top fruit up and let go: it falls back.
      const settled = await ui.fruitCentres();
      const top = settled.reduce((a, b) => (b.y < a.y ? b : a));
      await page.mouse.move(top.x, top.y);
      await page.mouse.down();
      for (let i = 1; i <= 8; i += 1) {
        await page.mouse.move(top.x, top.y - i * 15);
        await page.clock.runFor(50);
      }
      const held = (await ui.fruitCentres()).find((f) => f.key === top.key);
      assert.ok(held.y < top.y - 30, `the dragged fruit rose (from ${top.y} to ${held.y})`);
      await page.mouse.up();
      await ui.letJarRest();
      assert.equal(await ui.dialog('一颗果实，一段专注').count(), 0, 'a drag is not a tap');
    });

    await step('a tap on a fruit shows the run that earned it', async () => {
      const fruit = (await ui.fruitCentres())[0];
      await page.mouse.click(fruit.x, fruit.y);
      const detail = ui.dialog('一颗果实，一段专注');
      await detail.waitFor();
      await detail.getByText(EVENT.name).waitFor();
      await detail.getByText('收获时间').waitFor();
      await shoot('fruit-detail');
      await page.keyboard.press('Escape');
      await detail.waitFor({ state: 'detached' });
    });

    await step('the catalogue book: fruits and the recipe of a dropped card', async () => {
      await page.getByRole('button', { name: /掉落图鉴/ }).click();
      const book = ui.dialog('掉落图鉴');
      await book.getByText(/再坚持/).waitFor();
      await shoot('pokedex');
      await book.getByRole('tab', { name: '配方图鉴' }).click();
      await book.getByText('已获得配方').waitFor();
      // A new user's third box at the latest holds a recipe card.
      const obtained = book.locator('[data-recipe][data-grey="false"]');
      assert.ok((await obtained.count()) >= 1, 'a recipe card was dropped');
      await obtained.first().hover();
      await page.getByRole('tooltip').getByText(/×/).waitFor();
      await shoot('recipe-book');
      await page.keyboard.press('Escape');
      await book.waitFor({ state: 'detached' });
    });

    await step('the skin dialog previews the jar in another skin and applies it', async () => {
      await page.getByRole('button', { name: /换肤/ }).first().click();
      const dialog = ui.dialog('换一身新装');
      await dialog.getByText('实时预览 · 换肤不改变水果位置').waitFor();
      const preview = dialog.getByRole('group', { name: '水果物理罐，拖动水果可以让它们滚动和碰撞' });
      assert.equal(await preview.locator('[data-key]').count(), 7);
      await dialog.getByRole('option', { name: /清新薄荷绿/ }).click();
      assert.equal(await preview.getAttribute('data-jar-skin'), 'GREEN');
      await page.clock.runFor(2_000);
      await shoot('skin-dialog');
      await ui.button('应用皮肤', dialog).click();
      await dialog.waitFor({ state: 'detached' });
      await until('the green jar on the page', async () => (await ui.jar().getAttribute('data-jar-skin')) === 'GREEN' || null);
      const account = await serviceAs(base, record.token, 'api/effort-assets/summary');
      assert.equal(account.selected_jar_skin, 'GREEN');
    });

    await step('the 3-D shelf loads the service page with the fruits', async () => {
      await page.getByRole('button', { name: /3D 果架/ }).click();
      const frame = page.frameLocator('iframe[title="3D zu果架"]');
      await frame.getByText('共 7 颗果实', { exact: false }).waitFor({ timeout: 30_000 });
      assert.equal(new URL(await page.locator('iframe').getAttribute('src')).hash.startsWith('#token='), true);
      await shoot('shelf');
      await ui.button('关闭 3D 果架').click();
    });

    await step('the jar and the vault in the dark scheme', async () => {
      await page.getByRole('button', { name: '切换到深色模式' }).click();
      await ui.letJarRest(3_000);
      await shoot('jar-dark');
      await page.getByRole('button', { name: /未开盲盒/ }).click();
      await ui.dialog('星穹宝库').getByText('还没有未开启的盲盒').waitFor();
      await shoot('vault-dark');
      await page.keyboard.press('Escape');
      await page.getByRole('button', { name: /掉落图鉴/ }).click();
      await ui.dialog('掉落图鉴').waitFor();
      await shoot('pokedex-dark');
      await page.keyboard.press('Escape');
    });

    await step('nothing was requested off the machine', async () => {
      assert.deepEqual(outside, []);
    });
  } finally {
    await context.close();
    await service.stop();
  }
}

await finishSuite(main, { cases, report, suite: 'e2e-browser-jar' });
