// Browser route of the sign-in, as a new user: the page the service serves, the e-mail code
// read from the service's console, the main frame, sign-out, and a second sign-in through the
// QR dialog, confirmed on the service's confirm page in another tab, that uploads what the
// account left unsent.
// Usage: node e2e/browser/login_flow.mjs BUILD_DIR RESULTS_DIR
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import {
  buildApiBase, codeFromConsole, finishSuite, openProfile, serviceCall, startService, stepRunner, tempDir,
} from './support.mjs';

const [buildDir, results] = process.argv.slice(2);
const binary = join(buildDir, 'service/kavro_service');
const webDir = join(buildDir, 'web-dist');
const shots = join(results, 'screens');
const cases = [];
const step = stepRunner(cases);
const EMAIL = 'new-user@kavro.test';

/** Screenshot once every running animation (slide entry, toast) has finished. */
async function shot(page, name) {
  await page.evaluate(() => Promise.all(document.getAnimations().map((a) => a.finished.catch(() => undefined))));
  await page.screenshot({ path: join(shots, name) });
}

async function main() {
  if (!existsSync(binary) || !existsSync(join(webDir, 'index.html'))) {
    cases.push({ name: 'login flow', seconds: 0, skipped: `kavro_service or the web build missing in ${buildDir}` });
    return;
  }
  await mkdir(shots, { recursive: true });
  // The build's page, served by a service at the address it was built for.
  const { base, port } = await buildApiBase(buildDir);
  if (!port) {
    cases.push({ name: 'login flow', seconds: 0, skipped: `the build's service address is not on this machine (${base})` });
    return;
  }
  const service = await startService(binary, {
    dataDir: await tempDir('kavro-e2e-login-service-'), corsOrigin: 'http://127.0.0.1:9', port, webDir,
  });
  const { context, page } = await openProfile();
  const dialogs = [];
  // Every error the page's console shows, as a user with the developer tools open would see it.
  const consoleErrors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') consoleErrors.push(`${message.text()} (${message.location().url})`);
  });
  page.on('dialog', (dialog) => {
    dialogs.push(dialog.message());
    void dialog.accept();
  });
  let userId = '';
  const token = () => page.evaluate(() => JSON.parse(localStorage.getItem('ziruvivuvu.desktop.auth') ?? 'null')?.token ?? null);
  try {
    await step('a new user is sent to /login; screenshots wide and narrow', async () => {
      await page.setViewportSize({ width: 1280, height: 820 });
      await page.goto(service.base);
      await page.waitForURL(/\/login$/);
      await page.getByRole('heading', { name: '登录账号' }).waitFor();
      await page.getByRole('img', { name: '清单视图插画' }).waitFor();
      await shot(page, 'login-wide.png');
      await page.setViewportSize({ width: 860, height: 640 });
      await page.getByRole('group', { name: '功能轮播' }).waitFor({ state: 'detached' });
      await shot(page, 'login-narrow.png');
      await page.setViewportSize({ width: 1280, height: 820 });
      await page.getByRole('group', { name: '功能轮播' }).waitFor();
    });

    await step('e-mail sign-in with the code the service printed lands in the main frame', async () => {
      await page.getByRole('button', { name: '邮箱', exact: true }).click();
      const dialog = page.getByRole('dialog', { name: '邮箱登录' });
      await dialog.getByPlaceholder('请输入邮箱地址').fill(EMAIL);
      await dialog.getByRole('button', { name: '获取验证码' }).click();
      // A new address asks first, in the app's own dialog above the sign-in one.
      const ask = page.getByRole('dialog', { name: '确认使用新邮箱登录？继续后会发送验证码。' });
      await ask.getByRole('button', { name: '确定' }).click();
      await dialog.getByRole('button', { name: /^\d+s$/ }).waitFor();
      assert.deepEqual(dialogs, [], 'no script dialog of the browser');
      await shot(page, 'login-email-dialog.png');
      const code = await codeFromConsole(service, EMAIL);
      await dialog.getByPlaceholder('请输入验证码').fill(code);
      await dialog.getByRole('button', { name: '登录', exact: true }).click();
      await page.waitForURL(/\/app\/today$/);
      await page.getByRole('heading', { name: '今天' }).waitFor();
      // The interface guide greets the new user; skipping it is kept for the account.
      await page.getByRole('button', { name: '跳过' }).click();
      await page.getByRole('button', { name: '跳过' }).waitFor({ state: 'detached' });
      const auth = await page.evaluate(() => JSON.parse(localStorage.getItem('ziruvivuvu.desktop.auth')));
      assert.match(auth.token, /^[0-9a-f]{64}$/);
      assert.equal(auth.user.email, EMAIL);
      userId = String(auth.user.id);
    });

    await step('sign-out returns to /login and keeps the account\'s local record', async () => {
      await page.getByRole('button', { name: '账号菜单' }).click();
      await page.getByRole('menuitem', { name: '退出登录' }).click();
      await page.waitForURL(/\/login$/);
      assert.equal(await token(), null);
      const record = await page.evaluate((id) => localStorage.getItem(`kavro-clock:sync-state:${id}`), userId);
      assert.ok(record, 'the account\'s local record is gone');
    });

    await step('the QR sign-in, confirmed on the page its code points to, signs the same account in and uploads its unsent outbox', async () => {
      // A change the account could not send before it signed out.
      const now = Date.now();
      await page.evaluate(([id, t]) => {
        const key = `kavro-clock:sync-state:${id}`;
        const record = JSON.parse(localStorage.getItem(key));
        record.outbox = [...(record.outbox ?? []), {
          id: 'e2e-entry', entity: 'todos', entityId: 'todo-unsent', op: 'upsert', createdAt: t,
          payload: { id: 'todo-unsent', name: '离线时写下的待办', status: 'active', is_completed: false, created_at: t, updated_at: t },
        }];
        localStorage.setItem(key, JSON.stringify(record));
      }, [userId, now]);
      const created = page.waitForResponse((r) => r.url().endsWith('/api/auth/wechat-qr/sessions'));
      await page.getByRole('button', { name: '微信登录' }).click();
      const sessionId = (await (await created).json()).data.session_id;
      const qr = page.getByRole('dialog', { name: '微信二维码登录' });
      const picture = qr.getByRole('img', { name: '微信登录二维码' });
      await picture.waitFor();
      assert.match(await picture.getAttribute('src'), /^data:image\//);
      await shot(page, 'login-qr-dialog.png');
      // The service names the page on its console, as it does the codes.
      const pageUrl = `${service.base}qr-login/${sessionId}`;
      assert.ok(service.console().includes(`confirm at ${pageUrl}`), 'the service did not print the confirm page');
      const phone = await context.newPage();
      try {
        for (const scheme of ['light', 'dark']) {
          await phone.emulateMedia({ colorScheme: scheme });
          await phone.setViewportSize({ width: 390, height: 760 });
          await phone.goto(pageUrl);
          await phone.getByRole('heading', { name: '确认登录卡沃zu' }).waitFor();
          await phone.screenshot({ path: join(shots, `qr-confirm-page-${scheme}.png`) });
        }
        await qr.getByText('等待确认').waitFor();
        await qr.getByText('已扫码，请在微信中确认登录').waitFor();
        await shot(page, 'login-qr-scanned.png');
        await phone.getByLabel('邮箱').fill(EMAIL);
        await phone.getByRole('button', { name: '获取验证码' }).click();
        await phone.getByText('验证码已发送，请查看运行 kavro_service 的终端').waitFor();
        const code = await codeFromConsole(service, EMAIL);
        await phone.getByLabel('验证码').fill(code === '000000' ? '111111' : '000000');
        await phone.getByRole('button', { name: '确认登录' }).click();
        await phone.getByText('验证码错误').waitFor();
        await phone.getByLabel('验证码').fill(code);
        await phone.getByRole('button', { name: '确认登录' }).click();
        await phone.getByText('已确认登录，请回到电脑上继续使用。').waitFor();
        await phone.screenshot({ path: join(shots, 'qr-confirm-page-done.png') });
      } finally {
        await phone.close();
      }
      await page.waitForURL(/\/app\/today$/, { timeout: 10_000 });
      const auth = await page.evaluate(() => JSON.parse(localStorage.getItem('ziruvivuvu.desktop.auth')));
      assert.equal(String(auth.user.id), userId);
      // The first sync after the sign-in sends the outbox.
      const end = Date.now() + 10_000;
      let outbox;
      for (;;) {
        outbox = await page.evaluate((id) => JSON.parse(localStorage.getItem(`kavro-clock:sync-state:${id}`)).outbox, userId);
        if (outbox.length === 0 || Date.now() > end) break;
        await new Promise((r) => setTimeout(r, 100));
      }
      assert.deepEqual(outbox, []);
      const reply = await fetch(new URL('api/todo/sync-download', service.base), { headers: { Authorization: `Bearer ${auth.token}` } });
      const todos = (await reply.json()).data.todos;
      assert.equal(todos.find((t) => t.id === 'todo-unsent')?.name, '离线时写下的待办');
    });

    await step('the page logged no error on the way (a missing icon, a failed load)', async () => {
      assert.deepEqual(consoleErrors, []);
    });
  } finally {
    await context.close();
    await service.stop();
  }
}

await finishSuite(main, { cases, report: join(results, 'e2e-browser-login.xml'), suite: 'e2e-browser-login', setUp: 'login flow' });
