// A page that crashes, in the real host, as a user meets it. A user signed in against a fresh
// kavro_service at the build's address opens the tasks page with a todo list from the service,
// and types a todo while the service is down. The main window's web process is then killed, as
// a crash or the memory killer ends it: the page comes back by itself with the user's data, and
// the host logs the end with its reason. Killed again within a minute, the main window shows the
// host's native view instead of a frozen page, and its "重新加载" button (reached from the
// keyboard) brings the page back.
// WebKitWebDriver ends its session when a page of the session crashes, so the flow starts the
// host itself (with its remote inspector on a local port) and drives it from one session after
// another. Runs after the desktop suite; screenshots go to RESULTS_DIR/screens.
// Usage (inside the desktop run): node e2e/desktop/page_crash_flow.mjs RESULTS_DIR
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, readdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { freePort, junitSteps, startSession } from './harness.mjs';

const browserSuite = join(process.cwd(), 'e2e/browser');
const { buildApiBase, emailSignInRecord, guidesSeenEntry, startService, tempDir } = await import(pathToFileURL(join(browserSuite, 'support.mjs')).href);
const { AUTH_KEY } = await import(pathToFileURL(join(browserSuite, 'main_frame_page.mjs')).href);

const binary = process.env.KAVRO_HOST_BINARY;
const results = process.argv[2] ?? '/tmp';
const shots = join(results, 'screens');
mkdirSync(shots, { recursive: true });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const EMAIL = 'desktop-crash@kavro.test';
const APP_ID = 'com.qorvantil.virodozid.desktop';
const LIST = { id: 'crash-list', name: '崩溃之后的清单' };
const TODO = '服务停止时记下的待办';

const shot = (name) => execFileSync('import', ['-window', 'root', join(shots, `desktop-${name}.png`)]);

/** Resident memory of a process, in KiB. */
function residentKiB(pid) {
  return Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))?.[1] ?? 0);
}

/** The web processes (pid) the process `host` started. */
function webProcessesOf(host) {
  const found = [];
  for (const pid of readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const line = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const close = line.lastIndexOf(')');
      const [state, ppid] = line.slice(close + 2).split(' ');
      if (line.slice(line.indexOf('(') + 1, close) === 'WebKitWebProces' && Number(ppid) === host && state !== 'Z') found.push(Number(pid));
    } catch {
      // gone meanwhile
    }
  }
  return found;
}

/** The X window of the host's main window: of its windows on the screen, the largest. */
function mainWindowId() {
  const xdotool = (...args) => execFileSync('xdotool', args, { encoding: 'utf8' }).trim();
  const area = (id) => {
    const geometry = Object.fromEntries(xdotool('getwindowgeometry', '--shell', id).split('\n').map((line) => line.split('=')));
    return Number(geometry.WIDTH) * Number(geometry.HEIGHT);
  };
  const ids = xdotool('search', '--onlyvisible', '--pid', String(host.pid), '--name', '^卡沃zu$').split('\n');
  return ids.sort((a, b) => area(b) - area(a))[0];
}

/** The host's own log lines about windows, oldest first. */
function hostWindowLines() {
  const dir = join(process.env.XDG_STATE_HOME, APP_ID, 'logs');
  if (!existsSync(dir)) return [];
  return readdirSync(dir)
    .filter((f) => f.endsWith('.jsonl'))
    .flatMap((f) => readFileSync(join(dir, f), 'utf8').split('\n').filter(Boolean))
    .map((line) => JSON.parse(line))
    .filter((entry) => entry.tag === '窗口')
    .sort((a, b) => a.at - b.at)
    .map((entry) => `${entry.level} ${entry.message}`);
}

/** The store record on disk whose data holds the list (the account's own file). */
function accountStore() {
  const dir = join(process.env.XDG_DATA_HOME, APP_ID);
  for (const file of readdirSync(dir).filter((f) => /^sync-data-.*\.json$/.test(f))) {
    const record = JSON.parse(readFileSync(join(dir, file), 'utf8'));
    if (record.data?.task_lists?.some((l) => l.id === LIST.id)) return record;
  }
  return null;
}

async function until(what, read, ms = 20_000) {
  const deadline = Date.now() + ms;
  let last;
  while (Date.now() < deadline) {
    last = await read();
    if (last) return last;
    await sleep(200);
  }
  throw new Error(`timed out waiting for ${what} (last: ${JSON.stringify(last)})`);
}

const steps = junitSteps('desktop-page-crash', join(results, 'e2e-desktop-page-crash.xml'));

const inspector = `127.0.0.1:${await freePort()}`;
const host = spawn(binary, ['--automation'], { env: { ...process.env, WEBKIT_INSPECTOR_SERVER: inspector }, stdio: 'inherit' });
let service = null;
let session = null;

// A session on the running host; the one before is gone with the page that crashed.
async function attach() {
  if (session) {
    await session.browser.deleteSession().catch(() => {});
    session.driver.kill('SIGTERM');
  }
  session = await until('a session on the running host', () => startSession(binary, { target: inspector }).catch(() => null), 30_000);
  return session.browser;
}

function pageActions(browser) {
  const use = async (label) => {
    await until(`the window labelled ${label}`, async () => {
      for (const handle of await browser.getWindowHandles()) {
        await browser.switchToWindow(handle);
        if ((await browser.execute(() => window.__KAVRO_IPC__?.label ?? null)) === label) return true;
      }
      return false;
    }, 30_000);
  };
  const shows = (text) => browser.execute((t) => document.body.innerText.includes(t), text);
  const openList = async () => {
    try {
      await until('the list from the service', () => browser.execute((id) => Boolean(document.querySelector(`[data-list-id="${id}"]`)), LIST.id), 30_000);
    } catch (error) {
      const page = await browser.execute(() => [location.href, document.body.innerText.slice(0, 300)]).catch(() => null);
      throw new Error(`${error.message}; the page: ${JSON.stringify(page)}`);
    }
    await (await browser.$(`[data-list-id="${LIST.id}"]`)).click();
  };
  return { use, shows, openList };
}

// Main's web process is the one that grows when main's page takes 256 MiB more.
async function killMainPage(browser, use) {
  const pids = webProcessesOf(host.pid);
  assert.ok(pids.length >= 2, `the host runs its pages in ${pids.length} web processes`);
  const before = new Map(pids.map((pid) => [pid, residentKiB(pid)]));
  await use('main');
  await browser.execute(() => {
    window.__ballast = new Uint8Array(256 << 20).fill(7);
  });
  const grown = pids.filter((pid) => residentKiB(pid) - before.get(pid) > 200 << 10);
  assert.equal(grown.length, 1, `processes grown: ${grown}`);
  process.kill(grown[0], 'SIGKILL');
  return grown[0];
}

let firstEnd = 0;
try {
  await steps.step('page crash: the main page killed comes back by itself with what the user had', async () => {
    const { base, port } = await buildApiBase(join(dirname(binary), '..'));
    assert.ok(port, `the build talks to ${base}, not to a service on this machine`);
    service = await startService(join(dirname(binary), '../service/kavro_service'), {
      dataDir: await tempDir('kavro-e2e-crash-'), corsOrigin: 'http://127.0.0.1:9', port,
    });
    const record = await emailSignInRecord(base, EMAIL);
    const t = Date.now();
    const upload = await fetch(new URL('api/task/sync-upload', base), {
      method: 'POST',
      headers: { Authorization: `Bearer ${record.token}`, 'Content-Type': 'application/json' },
      body: JSON.stringify({ task_lists: [{ ...LIST, type: 'TODO', status: 'active', sort_order: 1, created_at: t, updated_at: t }], task_items: [] }),
    });
    assert.equal(upload.status, 200);

    let browser = await attach();
    let page = pageActions(browser);
    await page.use('main');
    // This device as a new user finds it, who has been through the interface guides: nothing the
    // suites before left in the page's storage, and no guide covers the tasks page.
    await browser.execute((pairs) => {
      localStorage.clear();
      pairs.forEach(([key, value]) => localStorage.setItem(key, value));
    }, [[AUTH_KEY, JSON.stringify(record)], guidesSeenEntry(record.user)]);
    await browser.execute(() => window.location.assign('/app/tasks'));
    await page.openList();
    const entry = await browser.$('input[aria-label="新建待办"]');
    await entry.waitForExist({ timeout: 15_000 });
    await service.stop('SIGKILL');
    await entry.click();
    await entry.setValue(TODO);
    await browser.keys('Enter');
    await until('the todo typed offline in the store file', () => accountStore()?.outbox.some((e) => e.payload?.name === TODO));

    const killed = await killMainPage(browser, page.use);
    firstEnd = Date.now();
    await until('the host noting the end', () => hostWindowLines().length > 0);
    browser = await attach();
    page = pageActions(browser);
    await page.use('main');
    assert.equal(await browser.execute(() => location.pathname), '/app/tasks');
    await page.openList();
    await until('the todo typed before the crash', () => page.shows(TODO));
    assert.ok(await page.shows(LIST.name));
    assert.ok(accountStore().outbox.some((e) => e.payload?.name === TODO), 'the outbox still holds the todo');
    assert.ok(!webProcessesOf(host.pid).includes(killed));
    assert.deepEqual(hostWindowLines(), ['WARN 窗口 main 的页面意外结束（页面进程崩溃），已重新加载']);
    shot('page-crash-back');
  });

  await steps.step('page crash: killed again within a minute, main shows the native view; 重新加载 brings the page back', async () => {
    assert.ok(firstEnd && Date.now() - firstEnd < 45_000, 'the first end was too long ago to count as the same minute');
    let browser = session.browser;
    let page = pageActions(browser);
    await killMainPage(browser, page.use);
    await until('the host noting the second end', () => hostWindowLines().length > 1);
    assert.equal(hostWindowLines()[1], 'ERROR 窗口 main 的页面一分钟内再次结束（页面进程崩溃），等待用户重新加载');
    await sleep(500); // drawn on the next frames
    shot('page-crash-error-view');
    // The button has the keyboard focus: Return on the window, as a user presses it.
    const id = mainWindowId();
    execFileSync('xdotool', ['windowfocus', '--sync', id]);
    execFileSync('xdotool', ['key', '--clearmodifiers', 'Return']);
    await until('the host noting the reload', () => webProcessesOf(host.pid).length >= 2, 10_000);
    browser = await attach();
    page = pageActions(browser);
    await page.use('main');
    await page.openList();
    await until('the todo after 重新加载', () => page.shows(TODO));
    assert.equal(hostWindowLines().length, 2, 'no end after the reload');
  });
} finally {
  await session?.browser.deleteSession().catch(() => {});
  session?.driver.kill('SIGTERM');
  host.kill('SIGTERM');
  await service?.stop().catch(() => {});
}
process.exit(steps.finish() ? 1 : 0);
