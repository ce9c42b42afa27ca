// Desktop route of the settings dialog, the password lock and the interface guides: the real host
// against a fresh kavro_service at the build's own address. A new user meets the first guide, opens
// the settings by Ctrl+, and from the rail, sends feedback with two pictures and the recent logs
// (checked in the service's object store), opens a todo, an event record and a countdown by
// Ctrl+K, restores a todo of a deleted list and the list with it from 最近删除, opens the storage
// viewer from the developer panel (the store file and the web storage listed, the token masked),
// changes the theme colour, a background and the rail order (kept over a reload), sets up a
// display mode and switches to it, sets a password that locks when the main window is closed,
// meets the lock in the tray panel (five wrong passwords and the 30 s lock-out, passed with the
// page's clock moved on), unlocks there, changes and removes the password.
// Screens of the X display: every tab, a guide and the lock screen, light and dark.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdirSync, readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';

const browserSuite = join(process.cwd(), 'e2e/browser');
const { buildApiBase, emailSignInRecord, guidesSeenEntry, startService } = await import(pathToFileURL(join(browserSuite, 'support.mjs')).href);
const { AUTH_KEY } = await import(pathToFileURL(join(browserSuite, 'main_frame_page.mjs')).href);
const { SETTINGS_TABS } = await import(pathToFileURL(join(browserSuite, 'settings_page.mjs')).href);

const PASSWORD = 'host-lock-1';
const NEW_PASSWORD = 'host-lock-2';
const LIST = { id: 'e2e-host-settings-list', name: '出差' };
const HOUR = 3_600_000;

/** A todo, an event with a record and a countdown on the list; a trip list deleted yesterday with its two todos. */
async function uploadFinds(base, token) {
  const midnight = new Date().setHours(0, 0, 0, 0);
  const t = Date.now();
  const gone = midnight - 4 * HOUR;
  const row = (id, fields) => ({ id, created_at: midnight - 18 * HOUR, updated_at: t, ...fields });
  const bodies = {
    task: { task_lists: [row('e2e-host-trip', { name: '旅行', type: 'TODO', status: 'deleted', sort_order: 2, updated_at: gone })], task_items: [] },
    todo: {
      todos: [
        row('e2e-host-milk', { name: '买牛奶', task_list_id: LIST.id, status: 'active', sort_order: 1 }),
        row('e2e-host-flight', { name: '订机票', task_list_id: 'e2e-host-trip', status: 'deleted', sort_order: 1, updated_at: gone }),
        row('e2e-host-hotel', { name: '订酒店', task_list_id: 'e2e-host-trip', status: 'deleted', sort_order: 2, updated_at: gone }),
      ],
      todo_groups: [],
      todo_execution_records: [],
    },
    event: {
      event_items: [row('e2e-host-run', { name: '晨跑', task_list_id: LIST.id, status: 'normal', icon: 'emoji:🏃' })],
      event_records: [row('e2e-host-run-1', { event_id: 'e2e-host-run', start_timestamp: midnight - 17 * HOUR, property_values: '{"距离":"5公里"}', status: 'active' })],
    },
    countdown: { countdowns: [row('e2e-host-exam', { title: '期末考试', task_list_id: LIST.id, target_at: t + 720 * HOUR, status: 'active' })] },
  };
  for (const [domain, body] of Object.entries(bodies)) {
    const reply = await fetch(new URL(`api/${domain}/sync-upload`, base), {
      method: 'POST',
      headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
      body: JSON.stringify(body),
    });
    assert.equal(reply.status, 200, domain);
  }
}

export function settingsTests({ browser, binary, use, invoke, eventually }) {
  const buildDir = join(dirname(binary), '..');
  const serviceBinary = join(buildDir, 'service/kavro_service');
  // Made by run.sh: the host trusts its certificate, so feedback uploads reach the object store.
  const serviceDir = process.env.KAVRO_E2E_SERVICE_DIR;
  const shots = join(dirname(process.env.KAVRO_E2E_REPORT), 'screens');
  let service = null;
  process.once('exit', () => service?.proc.kill('SIGKILL'));

  const screen = (name) => {
    mkdirSync(shots, { recursive: true });
    execFileSync('import', ['-window', 'root', join(shots, `host-settings-${name}.png`)]);
  };
  const until = async (what, read, ms = 15000) => {
    const value = await eventually(read, Boolean, ms);
    assert.ok(value, `waited for ${what}`);
    return value;
  };
  const exists = (selector) => browser.execute((s) => Boolean(document.querySelector(s)), selector);
  const byXpath = async (xpath, ms = 10000) => {
    const element = await browser.$(xpath);
    await element.waitForClickable({ timeout: ms });
    return element;
  };
  const button = (name, ms) => byXpath(`//button[normalize-space(.)="${name}" or @aria-label="${name}"]`, ms);
  const click = async (name) => (await button(name)).click();
  const labelled = (label) => byXpath(`//*[@aria-label="${label}" or @id=//label[normalize-space(.)="${label}"]/@for]`);
  const type = async (label, text) => {
    const field = await labelled(label);
    await field.click();
    await field.clearValue();
    await field.setValue(text);
  };
  const menu = async (item) => {
    await (await browser.$('[data-guide="display-mode"]')).click();
    const entry = await browser.$(`//li[@role="menuitem"][normalize-space(.)="${item}"]`);
    await entry.waitForDisplayed({ timeout: 10000 });
    await entry.click();
  };
  const settingsOpen = () => exists('[data-settings-modal]');
  const panel = () => browser.execute(() => document.querySelector('[role="tabpanel"]')?.getAttribute('data-panel') ?? null);
  const tab = async (label) => {
    await (await byXpath(`//*[@role="tab"][normalize-space(.)="${label}"]`)).click();
    await until(label, () => browser.execute((l) => document.querySelector('[role="tab"][aria-selected="true"]')?.textContent === l, label));
  };
  const still = () => browser.executeAsync((done) => Promise.all(document.getAnimations().map((a) => a.finished.catch(() => null))).then(() => done(true)));
  const locked = () => browser.execute(() => document.body.dataset.passwordLocked === 'true');
  const lockError = () => browser.execute(() => document.querySelector('[data-password-lock-screen] [role="alert"]')?.textContent ?? '');
  const unlock = async (password) => {
    await type('解锁密码', password);
    await click('解锁');
  };
  const look = () =>
    browser.execute(() => ({
      primary: document.body.style.getPropertyValue('--color-primary'),
      background: document.body.dataset.windowBg,
      rail: [...document.querySelectorAll('[data-nav-id]')].map((e) => e.getAttribute('data-nav-id')).slice(0, 3),
    }));

  return [
    {
      name: 'settings (host): a new user\'s guide, then the settings by Ctrl+, and from the rail, a screen of every tab',
      fn: async () => {
        const { base, port } = await buildApiBase(buildDir);
        assert.ok(port, `the build talks to ${base}, not to a service on this machine`);
        assert.ok(existsSync(serviceBinary), 'kavro_service is not built');
        assert.ok(serviceDir, 'run.sh prepares the service folder and its certificate');
        service = await startService(serviceBinary, { dataDir: serviceDir, corsOrigin: 'http://127.0.0.1:9', port });
        const record = await emailSignInRecord(base, 'desktop-settings@kavro.test');
        const t = Date.now();
        const upload = await fetch(new URL('api/task/sync-upload', base), {
          method: 'POST',
          headers: { Authorization: `Bearer ${record.token}`, 'Content-Type': 'application/json' },
          body: JSON.stringify({ task_lists: [{ ...LIST, type: 'NORMAL', status: 'active', sort_order: 1, created_at: t, updated_at: t }], task_items: [] }),
        });
        assert.equal(upload.status, 200);
        await use('main');
        await invoke('plugin:window|show');
        await browser.execute((key, value) => localStorage.setItem(key, value), AUTH_KEY, JSON.stringify(record));
        await browser.refresh();
        await until('the frame', () => exists('.app-root:not([inert]) [data-app-shell]'));
        // The main window at its smallest size for the screens.
        await invoke('plugin:window|set_size', { value: { width: 1080, height: 720 } });

        await until('the guide of a new user', () => exists('.interface-guide-overlay [data-interface-guide="global"]'), 20000);
        // The card is drawn once the tour has placed it beside its target.
        await until('the guide card on screen', () =>
          browser.execute(() => {
            const card = document.querySelector('.interface-guide-overlay.ant-tour, .interface-guide-overlay .ant-tour');
            const box = card?.getBoundingClientRect();
            return Boolean(box && box.width > 0 && box.left >= 0 && box.top >= 0 && getComputedStyle(card).opacity === '1');
          }),
        );
        await still();
        screen('guide-light');
        await click('跳过');
        await until('the guide closed', async () => !(await exists('.interface-guide-overlay [data-interface-guide]')));
        // From here on the user has been through every guide, so none covers the steps below.
        await browser.execute((pair) => localStorage.setItem(...pair), guidesSeenEntry(record.user));
        await browser.refresh();
        await until('the frame', () => exists('.app-root:not([inert]) [data-app-shell]'));

        await browser.keys(['Control', ',']);
        await until('the settings', settingsOpen);
        assert.equal(await panel(), 'account');
        for (const [id, label] of SETTINGS_TABS) {
          await tab(label);
          assert.equal(await panel(), id);
          await still();
          screen(`tab-${id}-light`);
        }
        await browser.keys(['Escape']);
        await until('the settings closed', async () => !(await settingsOpen()));
        // The top bar's search and message centre in the host.
        await browser.keys(['Control', 'k']);
        await until('the search panel with its index built', () => exists('[aria-label="搜索结果"][aria-busy="false"]'));
        screen('search-light');
        await browser.keys(['Escape']);
        await click('消息');
        await until('the message centre', () => browser.execute(() => document.querySelector('[data-message-view="list"]')?.textContent.includes('暂无消息')));
        await still();
        screen('messages-light');
        await browser.keys(['Escape']);
        await until('the centre closed', async () => !(await exists('[data-message-view]')));

        // Feedback with two pictures and the recent logs, as the service stores them.
        const objects = join(serviceDir, 'objects');
        const before = new Set(existsSync(objects) ? readdirSync(objects) : []);
        await click('消息');
        await click('意见反馈');
        await type('反馈内容', '同步后列表偶尔不刷新');
        // The two pictures as the system's file chooser hands them over. After the driver's own
        // file upload, the password lock set up below no longer locked the closed window.
        const picture = readFileSync(join(buildDir, 'web-dist/app-icon.png')).toString('base64');
        await browser.execute((data) => {
          const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
          const chosen = new DataTransfer();
          for (const name of ['a.png', 'b.png']) chosen.items.add(new File([bytes], name, { type: 'image/png' }));
          const input = document.querySelector('[data-image-input]');
          input.files = chosen.files;
          input.dispatchEvent(new Event('change', { bubbles: true }));
        }, picture);
        await until('two pictures prepared', () => browser.execute(() => document.querySelectorAll('[aria-label="移除图片"]').length === 2));
        await click('提交');
        await until('the feedback under 我的反馈', () =>
          browser.execute(() => document.querySelector('[data-message-view="feedbacks"]')?.textContent.includes('同步后列表偶尔不刷新')), 30000);
        await browser.keys(['Escape']);
        await until('the centre closed', async () => !(await exists('[data-message-view]')));
        const call = async (path) => (await (await fetch(new URL(path, base), { headers: { Authorization: `Bearer ${record.token}` } })).json()).data;
        const [sent] = await call('api/feedback/my-list');
        assert.equal(sent.content, '同步后列表偶尔不刷新');
        const { feedback } = await call(`api/feedback/${sent.id}/messages`);
        // The service keeps an object under a name derived from its path.
        const stored = (url) => createHash('sha256').update(`feedback-object:${new URL(url).pathname}`).digest('hex').slice(0, 32);
        assert.equal(feedback.images.length, 2);
        for (const url of feedback.images) assert.deepEqual([...readFileSync(join(objects, stored(url))).subarray(0, 3)], [0xff, 0xd8, 0xff]);
        const rest = readdirSync(objects).filter((name) => !before.has(name) && !feedback.images.map(stored).includes(name));
        assert.equal(rest.length, 1, 'one more object: the logs');
        assert.ok(readFileSync(join(objects, rest[0]), 'utf8').includes('--- current.jsonl ---'), 'the logs are the recent log dump');

        // A todo, an event record and a countdown found by Ctrl+K, each opened on its page.
        await uploadFinds(base, record.token);
        await click('同步数据');
        for (const [query, key, path] of [
          ['买牛奶', 'todo-e2e-host-milk', '/app/tasks'],
          ['5公里', 'event-record-e2e-host-run-1', '/app/view'],
          ['期末', 'countdown-e2e-host-exam', '/app/tasks'],
        ]) {
          await browser.keys(['Control', 'k']);
          await type('全局搜索', query);
          // The rows of this query, from the index over the synced data.
          const first = await until(`the results for ${query}`, () =>
            browser.execute((q) => {
              const panel = document.querySelector('[aria-label="搜索结果"][aria-busy="false"]');
              if (!panel?.querySelector('header')?.textContent.startsWith(`搜索“${q}”`)) return null;
              return panel.querySelector('[data-key]')?.getAttribute('data-key') ?? null;
            }, query));
          assert.equal(first, key, query);
          await browser.keys(['Enter']);
          await until(`${path} drawn`, () => browser.execute((p) => location.pathname === p && Boolean(document.querySelector(`[data-page="${p.split('/')[2]}"] > *`)), path));
        }
        await until('the countdown on its list', () => browser.execute(() => document.body.innerText.includes('期末考试')));

        // A todo of the trip list deleted with it comes back from 最近删除 and brings the list along.
        await browser.keys(['Control', ',']);
        await until('the settings', settingsOpen);
        await tab('最近删除');
        await until('the list with its two todos', () => browser.execute(() => document.querySelector('[data-item="list-e2e-host-trip"]')?.textContent.includes('2个待办')));
        await (await byXpath('//*[@data-item="todo-e2e-host-flight"]//button[@aria-label="恢复订机票"]')).click();
        await (await byXpath('//div[contains(@class,"ant-modal")][.//*[normalize-space(.)="恢复待办"]]//button[normalize-space(.)="确定"]')).click();
        await until('the list and the todo gone from the trash', () =>
          browser.execute(() => !document.querySelector('[data-item="list-e2e-host-trip"], [data-item="todo-e2e-host-flight"]')));
        await browser.keys(['Escape']);
        await until('the settings closed', async () => !(await settingsOpen()));
        const status = (rows, id) => rows.find((row) => row.id === id)?.status;
        const restored = await until('the list and the todo restored on the service', async () => {
          const lists = (await call('api/task/sync-download')).task_lists;
          const todos = (await call('api/todo/sync-download')).todos;
          return status(lists, 'e2e-host-trip') === 'active' && status(todos, 'e2e-host-flight') === 'active' ? todos : null;
        });
        assert.equal(status(restored, 'e2e-host-hotel'), 'deleted');
        await click('设置');
        await until('the settings again', settingsOpen);
        // On the tab last shown.
        assert.equal(await panel(), 'trash');
        await tab('关于我们');

        // The storage viewer as a user reaches it: four quick clicks on the name open the developer panel.
        for (let i = 0; i < 4; i += 1) await (await browser.$('[data-about-panel] button')).click();
        await until('the developer panel', () => exists('[data-debug-panel]'));
        await click('存储数据');
        await use('debug-storage');
        const sources = () =>
          browser.execute(() =>
            Object.fromEntries([...document.querySelectorAll('section[aria-label]')].map((s) => [
              s.getAttribute('aria-label'), [...s.querySelectorAll('button')].map((b) => b.firstChild?.textContent ?? ''),
            ])));
        const listed = await until('the store file and the web storage listed', async () => {
          const all = await sources();
          const store = Object.entries(all).some(([source, keys]) => source !== 'localStorage' && keys.some((k) => /^sync-data-.+\.json$/.test(k)));
          return store && all.localStorage?.includes(AUTH_KEY) ? all : null;
        });
        assert.ok(listed.localStorage.length >= 2, JSON.stringify(listed));
        await (await byXpath(`//section[@aria-label="localStorage"]//button[span[1][normalize-space(.)="${AUTH_KEY}"]]`)).click();
        const shownText = await until('the sign-in record', () =>
          browser.execute((key) => {
            const main = document.querySelector('main');
            return main?.querySelector('strong')?.textContent === key && !main.textContent.includes('正在读取') ? main.textContent : null;
          }, AUTH_KEY));
        assert.ok(shownText.includes('*'.repeat(record.token.length)), shownText);
        assert.ok(!shownText.includes(record.token), 'the token is masked');
        // Closed from main: a window closing under a pending script leaves the driver no answer.
        await use('main');
        assert.deepEqual(await invoke('plugin:window|close', { label: 'debug-storage' }), { ok: null });
        // The viewer had the focus: the main window takes it back for the steps that follow.
        await invoke('plugin:window|show');
        await click('返回');
        assert.equal(await panel(), 'about');
      },
    },
    {
      name: 'settings (host): theme colour, background and rail order are kept over a reload; a display mode is set up and used',
      fn: async () => {
        await use('main');
        await tab('主题皮肤');
        await (await browser.$('[data-theme-color="TEAL"]')).click();
        await (await browser.$('[data-background="snowy-mountains"]')).click();
        await tab('侧边栏导航');
        const grip = await browser.$('button[aria-label="拖动排序专注"]');
        const steps = [...Array(12).keys()].map((i) => ({ type: 'pointerMove', origin: 'pointer', x: 0, y: -18, duration: 30 + i }));
        await browser.performActions([
          {
            type: 'pointer',
            id: 'mouse',
            parameters: { pointerType: 'mouse' },
            actions: [{ type: 'pointerMove', origin: grip, x: 0, y: 0 }, { type: 'pointerDown', button: 0 }, ...steps, { type: 'pointerUp', button: 0 }],
          },
        ]);
        await browser.releaseActions();
        await until('the new order said', () => browser.execute(() => document.querySelector('[data-rail-announcement]')?.textContent === '导航顺序已更新'));
        await browser.keys(['Escape']);
        assert.deepEqual(await look(), { primary: '#009688', background: 'snowy-mountains', rail: ['focus', 'today', 'tasks'] });
        await browser.refresh();
        await until('the frame after the reload', () => exists('.app-root:not([inert]) [data-app-shell]'));
        assert.deepEqual(await look(), { primary: '#009688', background: 'snowy-mountains', rail: ['focus', 'today', 'tasks'] });

        await menu('工作模式');
        const box = await byXpath(`//input[@aria-label="${LIST.name}在工作模式显示"]/..`);
        await box.click();
        await click('保存并切换');
        await until('the work mode', () => browser.execute(() => document.querySelector('[data-guide="display-mode"]')?.getAttribute('title') === '显示模式：工作模式'));
        await browser.keys(['Control', '3']);
        await until('the list shown in work mode', () => exists(`[data-list-id="${LIST.id}"]`));
        await menu('标准模式');
        await until('the standard mode', () => browser.execute(() => document.querySelector('[data-guide="display-mode"]')?.getAttribute('title') === '显示模式：标准模式'));
      },
    },
    {
      name: 'settings (host): "离开窗口立即锁定" locks the closed main window; the tray panel locks too, waits out five wrong passwords and unlocks',
      fn: async () => {
        await use('main');
        await menu('开启密码锁');
        await until('the lock settings', () => exists('[data-lock-settings-mode="main"]'));
        // Clicks land where the dialog ends up once its opening zoom is over.
        await still();
        await type('设置密码（至少 6 位）', PASSWORD);
        await type('确认密码', PASSWORD);
        await (await byXpath('//label[.//span[normalize-space(.)="离开窗口立即锁定"]]')).click();
        await until('the box ticked', () => exists('[data-lock-settings-mode] .ant-checkbox-wrapper-checked'));
        await click('开启密码锁');
        await until('the lock settings closed', async () => !(await exists('[data-lock-settings-mode]')), 30000);

        // Closing the main window hides it and asks the page to lock.
        assert.deepEqual(await invoke('plugin:window|close'), { ok: null });
        await until('the main window locked', locked);
        assert.deepEqual(await invoke('plugin:window|is_visible'), { ok: false });

        await invoke('plugin:window|show', { label: 'tray-panel' });
        await use('tray-panel');
        await until('the lock screen of the tray panel', () => exists('[data-password-lock-screen]'));
        await still();
        screen('lock-tray');
        const failures = (n) => browser.execute((count) => JSON.parse(localStorage.getItem('ziruvivuvu_password_lock_attempts') || '{}').failures === count, n);
        for (let i = 1; i <= 4; i += 1) {
          await unlock(`wrong-pass-${i}`);
          await until(`wrong password ${i} counted`, () => failures(i), 30000);
          // The count is stored before the screen says it.
          await until(`wrong password ${i} said`, async () => (await lockError()) === '密码不正确，请重试');
        }
        await unlock('wrong-pass-5');
        await until('the lock-out', async () => (await lockError()) === '输入错误次数过多，请 30 秒后重试', 30000);
        // The page's clock moves on 30 s instead of the test waiting for them.
        await browser.execute(() => {
          const real = Date.now.bind(Date);
          Date.now = () => real() + 30_500;
        });
        await until('the lock-out over', async () => !(await lockError()).startsWith('输入错误次数过多'), 5000);
        await unlock(PASSWORD);
        await until('the tray panel unlocked', async () => !(await exists('[data-password-lock-screen]')), 30000);
        await invoke('tray_hide_panel');

        await use('main');
        await until('the main window unlocked', async () => !(await locked()));
        await invoke('plugin:window|show');
        await invoke('plugin:window|set_focus');
        assert.equal(await locked(), false);
      },
    },
    {
      name: 'settings (host): the lock screen light and dark; the password is changed, then removed',
      fn: async () => {
        try {
          await use('main');
          await menu('立即锁定');
          await until('the lock screen', locked);
          await still();
          screen('lock-light');
          await unlock(NEW_PASSWORD);
          await until('the wrong password said', async () => (await lockError()) === '密码不正确，请重试', 30000);
          await unlock(PASSWORD);
          await until('unlocked', async () => !(await locked()), 30000);

          await menu('密码锁设置');
          await click('修改密码');
          await type('当前密码', PASSWORD);
          await type('新密码（至少 6 位）', NEW_PASSWORD);
          await type('确认新密码', NEW_PASSWORD);
          await click('确认修改');
          await until('the lock settings closed', async () => !(await exists('[data-lock-settings-mode]')), 30000);

          await click('切换到深色模式');
          await menu('立即锁定');
          await until('the lock screen', locked);
          await still();
          screen('lock-dark');
          await unlock(NEW_PASSWORD);
          await until('unlocked', async () => !(await locked()), 30000);
          await browser.keys(['Control', ',']);
          await tab('主题皮肤');
          await still();
          screen('tab-appearance-dark');
          await browser.keys(['Escape']);

          await menu('密码锁设置');
          await click('关闭密码锁');
          await type('当前密码', NEW_PASSWORD);
          await click('确认关闭');
          await until('the lock settings closed', async () => !(await exists('[data-lock-settings-mode]')), 30000);
          await (await browser.$('[data-guide="display-mode"]')).click();
          await until('the menu offers the lock again', () =>
            browser.execute(() => [...document.querySelectorAll('li[role="menuitem"]')].some((li) => li.textContent === '开启密码锁')),
          );
          await browser.keys(['Escape']);
        } finally {
          // The suites after this one start signed out, with the default look and no lock.
          await use('main');
          await browser.execute((key) => {
            for (const k of [key, 'ziruvivuvu_ui_prefs', 'ziruvivuvu_display_modes', 'ziruvivuvu_password_lock', 'ziruvivuvu_password_lock_state', 'ziruvivuvu_password_lock_attempts']) {
              localStorage.removeItem(k);
            }
          }, AUTH_KEY);
          await browser.refresh();
          await service?.stop();
          service = null;
        }
      },
    },
  ];
}
