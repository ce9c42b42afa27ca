// Browser route, end to end: two accounts meet in a focus room against a fresh kavro_service that
// serves the build's web app, each in a browser context of its own. "lin" creates a password room
// and sets its rules; "zhao" finds it by search and by invite code, joins with the password and
// starts focusing from the member tile, and appears live in lin's member list within one poll. A
// finished run shows in ranks and attendance; hiding the focus data hides it; zhao leaves, lin
// dissolves. Screens light and dark at the main window's minimum size.
// Usage: node e2e/browser/rooms_flow.mjs BUILD_DIR RESULTS_DIR
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { AUTH_KEY } from './main_frame_page.mjs';
import { RoomScreens } from './rooms_page.mjs';
import { buildApiBase, CHROMIUM_FLAGS, emailSignInRecord, finishSuite, guidesSeenEntry, startService, stepRunner, tempDir, until, serviceAs } from './support.mjs';

const [buildDir, results] = process.argv.slice(2);
const shots = process.env.KAVRO_SHOTS_DIR || join(results, 'screens');
await mkdir(shots, { recursive: true });
const cases = [];
const runStep = stepRunner(cases);
const binary = join(buildDir, 'service/kavro_service');
const webDir = join(buildDir, 'web-dist');
const ROOM = '晚自习';
const PASSWORD = 'pw2468';

async function main() {
  const { base, port } = await buildApiBase(buildDir);
  if (!existsSync(binary) || !existsSync(join(webDir, 'index.html'))) {
    cases.push({ name: 'rooms', seconds: 0, skipped: `kavro_service or the web build missing in ${buildDir}` });
    return;
  }
  if (port === null) {
    cases.push({ name: 'rooms', seconds: 0, skipped: `the build talks to ${base}, not to a service on this machine` });
    return;
  }
  const service = await startService(binary, { dataDir: await tempDir('kavro-e2e-rooms-'), corsOrigin: base.slice(0, -1), port, webDir });
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: CHROMIUM_FLAGS });
  const outside = [];
  const now = Date.now();
  const EVENT = { id: 'room-ev-1', name: '刷题', status: 'normal', icon: 'emoji:📘', sort_order: 1, created_at: now, updated_at: now };

  async function signedIn(email, clock) {
    const context = await browser.newContext({ viewport: { width: 1080, height: 720 } });
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: base.slice(0, -1) });
    await context.route('**/*', (route) => {
      const url = route.request().url();
      if (url.startsWith(base)) return route.continue();
      outside.push(url);
      return route.abort();
    });
    const page = await context.newPage();
    page.setDefaultTimeout(15_000);
    page.on('pageerror', (error) => console.log(`page error (${email}): ${error.message}`));
    if (clock) await page.clock.install();
    const record = await emailSignInRecord(base, email);
    await page.goto(new URL('app/today', base).href);
    await page.evaluate((pairs) => pairs.forEach(([k, v]) => localStorage.setItem(k, v)), [[AUTH_KEY, JSON.stringify(record)], guidesSeenEntry(record.user)]);
    // Again, not a reload: signed out, the page may already have gone to the login view.
    await page.goto(new URL('app/today', base).href);
    return { context, page, record, ui: new RoomScreens(page) };
  }

  let failures = 0;
  let lin;
  let zhao;
  const shoot = async (who, name) => {
    await who.ui.settled();
    await who.page.screenshot({ path: join(shots, `chromium-rooms-${name}.png`) });
  };
  const step = (name, body) =>
    runStep(name, async () => {
      try {
        await body();
      } catch (error) {
        failures += 1;
        for (const who of [lin, zhao].filter(Boolean)) {
          await who.page.screenshot({ path: join(shots, `chromium-rooms-failed-${failures}-${who.record.user.email ?? 'user'}.png`) }).catch(() => undefined);
        }
        throw error;
      }
    });

  try {
    lin = await signedIn('lin@kavro.test', false);
    zhao = await signedIn('zhao@kavro.test', true);
    await serviceAs(base, zhao.record.token, 'api/event/sync-upload', { event_items: [EVENT] });
    let inviteCode = '';

    await step('lin reaches 自习室 from the rail: no room yet', async () => {
      await lin.ui.open();
      await lin.page.getByText('还未加入任何自习室').waitFor();
      await shoot(lin, 'empty');
    });

    await step('lin creates a password room from the directory', async () => {
      await lin.ui.openDirectory();
      await lin.page.getByText('未找到相关自习室').waitFor();
      await lin.ui.button('创建').click();
      const editor = lin.ui.dialog('创建自习室');
      await editor.waitFor();
      await editor.getByPlaceholder('输入自习室名称').fill(ROOM);
      await editor.getByPlaceholder('输入自习室介绍，自习室规则或你创建这个自习室的初衷').fill('每晚一起刷题');
      await lin.ui.button('头像3', editor).click();
      await lin.ui.button('学习', editor).click();
      await editor.getByRole('switch', { name: '设置密码' }).click();
      await editor.getByLabel('自习室密码').fill(PASSWORD);
      await shoot(lin, 'editor');
      await lin.ui.button('保存', editor).click();
      await editor.waitFor({ state: 'detached' });
      await lin.ui.message('自习室已创建').waitFor();
      await lin.page.getByRole('tab', { name: ROOM }).waitFor();
      await lin.ui.detail(ROOM).getByText('每晚一起刷题').waitFor();
    });

    await step('lin sets daily rules of one hour with leaves, shown as the rules text', async () => {
      await lin.ui.menu('室规设置');
      const editor = lin.ui.dialog('室规设置');
      await editor.getByRole('switch', { name: '开启室规' }).waitFor();
      const hours = editor.getByLabel('专注时长不小于(小时)');
      await hours.fill('1');
      const leaves = editor.getByLabel('每周可请假次数');
      await leaves.fill('2');
      await shoot(lin, 'rules-editor');
      await lin.ui.button('保存', editor).click();
      await editor.waitFor({ state: 'detached' });
      await lin.ui.message('室规已保存').waitFor();
      await lin.ui.tab('室规');
      await lin.page.getByText(/每天 \d\d:\d\d检查当日专注时长，不小于1小时0分钟/).waitFor();
      await lin.ui.button('请假(剩余2次)').waitFor();
      await shoot(lin, 'rules');
      await lin.ui.tab('全部成员');
      inviteCode = (await serviceAs(base, lin.record.token, 'api/focus-groups/rpc', { method: 'listJoined', args: [] })).result.groups[0].inviteCode;
      assert.match(inviteCode, /\S+/);
    });

    await step('zhao finds the room by invite code and by search, and joins with the password', async () => {
      await zhao.ui.open();
      await zhao.ui.openDirectory();
      await zhao.ui.button('邀请码').click();
      const sheet = zhao.ui.dialog('输入邀请码');
      await sheet.getByLabel('邀请码').fill(inviteCode);
      await sheet.getByLabel('邀请码').press('Enter');
      const found = zhao.ui.dialog('找到的自习室');
      await found.getByText(ROOM, { exact: true }).waitFor();
      await zhao.page.keyboard.press('Escape');
      await found.waitFor({ state: 'detached' });
      await zhao.page.getByPlaceholder('搜索自习室名称').fill('晚自');
      const card = zhao.ui.card(ROOM);
      await card.waitFor();
      assert.equal(await card.getByAltText('需要密码').count(), 1);
      await shoot(zhao, 'directory');
      await zhao.ui.button('加入', card).click();
      const password = zhao.ui.dialog('输入密码');
      await password.getByText(`加入「${ROOM}」需要密码`).waitFor();
      await password.getByLabel('密码').fill('wrong1');
      await zhao.ui.button('加入', password).click();
      await zhao.ui.message('自习室密码错误').waitFor();
      assert.equal(await password.isVisible(), true, 'a wrong password keeps the sheet open');
      await password.getByLabel('密码').fill(PASSWORD);
      await zhao.ui.button('加入', password).click();
      await zhao.ui.message('已加入自习室').waitFor();
      await zhao.page.getByRole('tab', { name: ROOM }).waitFor();
      await zhao.ui.tile('zhao').waitFor();
    });

    await step('zhao starts focusing from the tile and shows as focusing in lin\'s list within one poll', async () => {
      await zhao.ui.button('开始专注', zhao.ui.tile('zhao')).click();
      await zhao.page.waitForFunction(() => location.pathname === '/app/focus');
      await zhao.page.goto(new URL(`app/focus?eventId=${EVENT.id}`, base).href);
      await zhao.page.getByRole('button', { name: new RegExp(EVENT.name) }).first().waitFor();
      await zhao.ui.button('开始专注').click();
      await zhao.ui.button('暂停').waitFor();
      const started = Date.now();
      await lin.ui.tile('zhao').getByText('正在专注').waitFor({ timeout: 20_000 });
      console.log(`     zhao focusing in lin's list after ${((Date.now() - started) / 1000).toFixed(1)} s`);
      await lin.page.getByText('正在专注: 1人').waitFor();
      await shoot(lin, 'members-live');
    });

    await step('a finished run of 25 minutes shows in ranks and attendance', async () => {
      await zhao.page.clock.fastForward(25 * 60_000);
      await zhao.page.clock.runFor(1_000);
      await zhao.ui.button('停止').click();
      const done = zhao.page.getByRole('dialog', { name: '专注完成' });
      await done.getByRole('button', { name: /^(先存着|完成)$/ }).click();
      await done.waitFor({ state: 'detached' });
      // The recorded session reaches the service with the next upload; the tab reads it when opened.
      const roomId = (await serviceAs(base, lin.record.token, 'api/focus-groups/rpc', { method: 'listJoined', args: [] })).result.groups[0].id;
      const day = new Intl.DateTimeFormat('sv-SE', { timeZone: 'Asia/Shanghai' }).format(new Date());
      await until('the run on the service', async () => {
        const { result } = await serviceAs(base, lin.record.token, 'api/focus-groups/rpc', { method: 'getRanks', args: [roomId, { start: day, end: day }] });
        return result.some((e) => e.name === 'zhao' && e.durationSeconds > 0);
      }, 20_000);
      await lin.ui.tab('专注排行');
      const ranks = lin.page.getByRole('list', { name: '专注排行' });
      await ranks.getByRole('listitem').filter({ hasText: 'zhao' }).filter({ hasText: '25分钟' }).waitFor();
      await lin.page.getByText('我的排名：第 2 名 · 0分钟').waitFor();
      await shoot(lin, 'ranks');
      await lin.ui.tab('出勤记录');
      const table = lin.page.getByRole('table', { name: '出勤记录' });
      await table.getByRole('row').filter({ hasText: 'zhao' }).getByText('0.4h').waitFor();
      await shoot(lin, 'attendance');
      await lin.ui.button('时刻表').or(lin.page.getByText('时刻表', { exact: true })).first().click();
      await lin.page.locator('[class*="track"] span[title="25分钟"]').first().waitFor();
      await shoot(lin, 'attendance-day');
    });

    await step('zhao hides the focus data: gone from lin\'s ranks and the member dialog says so', async () => {
      await zhao.ui.open();
      await zhao.ui.menu('隐藏我的专注数据');
      await zhao.ui.button('自习室设置').click();
      await zhao.page.getByRole('menuitem', { name: '将你的专注情况显示在此处' }).waitFor();
      await zhao.page.keyboard.press('Escape');
      await lin.ui.tab('全部成员');
      await lin.ui.tab('专注排行');
      const ranks = lin.page.getByRole('list', { name: '专注排行' });
      await ranks.getByRole('listitem').filter({ hasText: 'lin' }).waitFor();
      assert.equal(await ranks.getByRole('listitem').filter({ hasText: 'zhao' }).count(), 0);
      await lin.ui.tab('全部成员');
      await lin.ui.tile('zhao').click();
      const dialog = lin.ui.dialog('zhao');
      await dialog.getByText('该成员隐藏了专注数据').waitFor();
      assert.equal(await lin.ui.button('移出自习室', dialog).count(), 1, 'the owner may remove another member');
      await shoot(lin, 'member-dialog');
      await lin.page.keyboard.press('Escape');
      await dialog.waitFor({ state: 'detached' });
    });

    await step('the room in the dark scheme', async () => {
      await lin.page.getByRole('button', { name: '切换到深色模式' }).click();
      await lin.ui.tab('室规');
      await lin.page.getByText(/检查当日专注时长/).waitFor();
      await shoot(lin, 'rules-dark');
      await lin.ui.tab('全部成员');
      await lin.ui.tile('zhao').waitFor();
      await shoot(lin, 'members-dark');
      await lin.ui.button('加入自习室').first().click();
      await lin.ui.card(ROOM).waitFor();
      await shoot(lin, 'directory-dark');
      await lin.ui.button('我的自习室').click();
    });

    await step('zhao leaves and lin dissolves the room', async () => {
      await zhao.ui.menu('退出自习室');
      const confirm = zhao.ui.dialog('确定退出自习室吗？');
      await zhao.ui.button('退出', confirm).click();
      await zhao.page.getByText('还未加入任何自习室').waitFor();
      await lin.page.getByText('全部人数: 1人').waitFor({ timeout: 20_000 });
      await lin.ui.menu('解散自习室');
      const dissolve = lin.ui.dialog('确定解散本自习室吗？');
      await dissolve.getByText('解散后，自习室将从服务目录和成员列表移除，原始专注记录保留，确定解散吗？').waitFor();
      await lin.ui.button('解散', dissolve).click();
      await lin.page.getByText('还未加入任何自习室').waitFor();
      await shoot(lin, 'empty-dark');
      const left = await serviceAs(base, lin.record.token, 'api/focus-groups/rpc', { method: 'listPublic', args: [{ category: -1, query: '' }] });
      assert.deepEqual(left.result, []);
    });

    await step('nothing was requested off the machine', async () => {
      assert.deepEqual(outside, []);
    });
  } finally {
    await browser.close();
    await service.stop();
  }
}

await finishSuite(main, { cases, report: join(results, 'e2e-browser-rooms.xml'), suite: 'e2e-browser-rooms', setUp: 'rooms' });
