// Desktop route of the sign-in, joined to the desktop suite's session: a new user signs in from
// the login view of the real main window against kavro_service on the build's API base, with
// the code the service printed; the window sizes follow the view; a second sign-in through the
// QR dialog (moved on by the test hook) uploads what the account left in its store file.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, statSync } from 'node:fs';
import { mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';

const browserSuite = join(process.cwd(), 'e2e/browser');
const { buildApiBase, codeFromConsole, serviceCall, startService, tempDir } = await import(pathToFileURL(join(browserSuite, 'support.mjs')).href);

const EMAIL = 'desktop-new-user@kavro.test';

export function loginTests({ browser, binary, use, invoke, eventually }) {
  const shots = join(dirname(process.env.KAVRO_E2E_REPORT), 'screens');
  let service = null;
  let userId = '';
  process.once('exit', () => service?.proc.kill('SIGKILL'));

  const button = (text) => browser.$(`//button[normalize-space()='${text}']`);
  const byLabel = (label) => browser.$(`[aria-label="${label}"]`);
  const innerSize = async () => (await invoke('plugin:window|inner_size')).ok;
  const sizeIs = async (width, height) => {
    const size = await eventually(innerSize, (s) => s && s.width === width && s.height === height, 5000);
    assert.deepEqual(size, { width, height });
  };
  const signedInFrame = () => byLabel('账号菜单').waitForExist({ timeout: 15000 });
  const signOut = async () => {
    await (await byLabel('账号菜单')).click();
    const out = await browser.$('//li[@role="menuitem"][normalize-space(.)="退出登录"]');
    await out.waitForDisplayed({ timeout: 5000 });
    await out.click();
  };
  /** Screenshot of the X screen (the driver's own picture can lag behind an animation). */
  const shot = async (name) => {
    await browser.executeAsync((done) => {
      Promise.all(document.getAnimations().map((a) => a.finished.catch(() => undefined))).then(() => done(true));
    });
    execFileSync('import', ['-window', 'root', join(shots, name)]);
  };

  return [
    {
      name: 'login: a new user sees the login view; the main window is 980 x 680',
      fn: async () => {
        const { base, port } = await buildApiBase(join(dirname(binary), '..'));
        assert.ok(port, `the build talks to ${base}, not to a service on this machine`);
        service = await startService(join(dirname(binary), '../service/kavro_service'), {
          dataDir: await tempDir('kavro-e2e-desktop-login-'), corsOrigin: 'http://127.0.0.1:9', port,
        });
        await use('main');
        await browser.execute(() => window.location.assign('/'));
        await button('邮箱').waitForExist({ timeout: 15000 });
        assert.equal(await browser.execute(() => window.location.pathname), '/login');
        await sizeIs(980, 680);
        mkdirSync(shots, { recursive: true });
        // The first slide, picked by its dot: the next one is then a full interval away.
        await (await byLabel('切换到把清单拆成可行动的一天')).click();
        assert.equal(await (await browser.$('svg[role="img"]')).getAttribute('aria-label'), '清单视图插画');
        await shot('desktop-login.png');
      },
    },
    {
      name: 'login: e-mail code from the service console signs in; the window goes back to 1280 x 820',
      fn: async () => {
        await use('main');
        await (await button('邮箱')).click();
        // Typed up to the "@", the rest inserted as a paste inserts it: after other suites ran in this X session the
        // driver's synthesized "@" can arrive as "2", and the address would then be invalid.
        const [name, domain] = EMAIL.split('@');
        const field = await browser.$('input[type="email"]');
        await field.setValue(name);
        await browser.execute((input, rest) => {
          input.focus();
          document.execCommand('insertText', false, rest);
        }, field, `@${domain}`);
        await eventually(() => field.getValue(), (v) => v === EMAIL, 5000);
        await (await button('获取验证码')).click();
        // A new address asks first, in the app's own dialog (never a script dialog of the page).
        const ask = await browser.$('//div[@role="dialog"][.//*[normalize-space()="确认使用新邮箱登录？继续后会发送验证码。"]]');
        await ask.waitForDisplayed({ timeout: 10000 });
        await (await ask.$(`.//button[normalize-space()='确定']`)).click();
        const code = await codeFromConsole(service, EMAIL);
        await (await browser.$('input[inputmode="numeric"]')).setValue(code);
        await (await button('登录')).click();
        await signedInFrame();
        assert.equal(await browser.execute(() => window.location.pathname), '/app/today');
        // The interface guide greets the new user; skipping it is kept for the account.
        const skip = await browser.$('//button[normalize-space(.)="跳过"]');
        await skip.waitForClickable({ timeout: 15000 });
        await skip.click();
        await skip.waitForExist({ reverse: true, timeout: 5000 });
        await sizeIs(1280, 820);
        const auth = await browser.execute(() => JSON.parse(localStorage.getItem('ziruvivuvu.desktop.auth')));
        assert.equal(auth.user.email, EMAIL);
        userId = String(auth.user.id);
      },
    },
    {
      name: 'login: sign-out returns to /login at 980 x 680; the QR sign-in uploads the store file\'s outbox',
      fn: async () => {
        await use('main');
        await signOut();
        await button('微信登录').waitForExist({ timeout: 10000 });
        await sizeIs(980, 680);
        assert.equal(await browser.execute(() => localStorage.getItem('ziruvivuvu.desktop.auth')), null);
        // A change the account could not send before it signed out, in its store file.
        const t = Date.now();
        const item = {
          id: 'desk-login-entry', entity: 'todos', entityId: 'desk-unsent', op: 'upsert', createdAt: t,
          payload: { id: 'desk-unsent', name: '桌面端未发送的待办', status: 'active', is_completed: false, created_at: t, updated_at: t },
        };
        assert.deepEqual(await invoke('storage_queue_mutation', { input: { userId, item } }), { ok: null });

        await (await button('微信登录')).click();
        await byLabel('刷新微信登录二维码').waitForExist({ timeout: 10000 });
        await browser.$('img[alt="微信登录二维码"]').waitForExist({ timeout: 10000 });
        const { session_id: sessionId } = await serviceCall(service.base, '__test/qr/latest');
        await serviceCall(service.base, '__test/qr/advance', { session_id: sessionId, status: 'scanned' });
        await browser.$("//*[normalize-space()='等待确认']").waitForExist({ timeout: 10000 });
        await shot('desktop-login-qr.png');
        await serviceCall(service.base, '__test/qr/advance', { session_id: sessionId, status: 'confirmed', email: EMAIL });
        await signedInFrame();
        const auth = await browser.execute(() => JSON.parse(localStorage.getItem('ziruvivuvu.desktop.auth')));
        assert.equal(String(auth.user.id), userId);
        const outbox = await eventually(
          async () => (await invoke('storage_load_outbox', { input: { userId } })).ok,
          (o) => Array.isArray(o) && o.length === 0,
          15000,
        );
        assert.deepEqual(outbox, []);
        const todos = await fetch(new URL('api/todo/sync-download', service.base), {
          headers: { Authorization: `Bearer ${auth.token}` },
        }).then((r) => r.json());
        assert.equal(todos.data.todos.find((r) => r.id === 'desk-unsent')?.name, '桌面端未发送的待办');
        // Only the global guide was skipped, so this sign-in is greeted by the today page's own guide.
        await browser.$('//*[normalize-space(.)="在今天直接添加事项"]').waitForDisplayed({ timeout: 15000 });
        const skip = await browser.$('//button[normalize-space(.)="跳过"]');
        await skip.click();
        await skip.waitForExist({ reverse: true, timeout: 5000 });
      },
    },
    {
      name: 'login: the web data folder holding the token is owner-only',
      fn: async () => {
        const webData = join(process.env.XDG_DATA_HOME ?? '', 'com.qorvantil.virodozid.desktop', 'webview');
        assert.ok(existsSync(webData), `no ${webData}`);
        assert.equal(statSync(webData).mode & 0o777, 0o700);
        // Leave the window as the next suites expect it: signed out.
        await use('main');
        await signOut();
        await button('微信登录').waitForExist({ timeout: 10000 });
        await service.stop();
        service = null;
      },
    },
  ];
}
