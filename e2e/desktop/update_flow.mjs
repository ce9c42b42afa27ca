// A desktop update as a user meets it. The program is installed the way a user unpacks the
// tarball, in a folder of their own under home, and started against a fresh kavro_service at
// the build's address, which offers a newer signed package. The prompt appears; a package with
// one byte changed and then a package signed by another key are refused with their messages and
// leave the install as it was; the good package downloads with progress, replaces the files, and
// the program restarts as the new version, which the bridge and the about panel report.
// The two releases are the test programs of e2e/CMakeLists.txt: the host linked with its own
// version and a key pair made for the build tree. An update ends the host's process image, and
// with it WebKitWebDriver's session, so the flow starts the host itself (with its remote
// inspector on a local port) and drives it from one session after another.
// Usage (inside the desktop run): node e2e/desktop/update_flow.mjs RESULTS_DIR
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, mkdirSync, readFileSync, readdirSync, readlinkSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join, relative } from 'node:path';
import { pathToFileURL } from 'node:url';
import { freePort, junitSteps, startSession } from './harness.mjs';

const browserSuite = join(process.cwd(), 'e2e/browser');
const { buildApiBase, emailSignInRecord, guidesSeenEntry, serviceCall, startService, tempDir } = await import(pathToFileURL(join(browserSuite, 'support.mjs')).href);
const { AUTH_KEY } = await import(pathToFileURL(join(browserSuite, 'main_frame_page.mjs')).href);

const results = process.argv[2] ?? '/tmp';
const shots = join(results, 'screens');
mkdirSync(shots, { recursive: true });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const shot = (name) => execFileSync('import', ['-window', 'root', join(shots, `desktop-update-${name}.png`)]);

const build = join(dirname(process.env.KAVRO_HOST_BINARY), '..');
const programs = join(build, 'e2e');
const OLD = join(programs, 'kavro_time_update_old');
const NEW = join(programs, 'kavro_time_update_new');
const SECRET_KEY = join(programs, 'update/test.key');
const WEBEXT = join(programs, 'kavro-webext/libkavro_webext.so');
const APP_ID = 'com.qorvantil.virodozid.desktop';
const BAD_SIGNATURE = '安装包签名校验失败，已拒绝安装';
const WRONG_KEY = '安装包不是用本程序的发布密钥签名的，已拒绝安装';

const versionOf = (program) => execFileSync(program, ['--version'], { encoding: 'utf8' }).trim().split(' ')[1];

/** Every file below `dir` with the digest of its bytes, and every name beside them. */
function tree(dir) {
  const out = {};
  for (const entry of readdirSync(dir, { recursive: true, withFileTypes: true })) {
    const path = join(entry.parentPath ?? entry.path, entry.name);
    out[relative(dir, path)] = entry.isFile() ? createHash('sha256').update(readFileSync(path)).digest('hex') : 'folder';
  }
  return out;
}

async function until(what, read, ms = 20_000) {
  const deadline = Date.now() + ms;
  let last;
  while (Date.now() < deadline) {
    last = await read().catch((error) => ({ error: String(error) }));
    if (last && !last.error) return last;
    await sleep(200);
  }
  throw new Error(`timed out waiting for ${what} (last: ${JSON.stringify(last)})`);
}

const steps = junitSteps('desktop-update', join(results, 'e2e-desktop-update.xml'));

let service = null;
let host = null;
let session = null;
const inspector = `127.0.0.1:${await freePort()}`;

// A session on the running host; the one before is gone with the process image it drove.
async function attach() {
  if (session) {
    await session.browser.deleteSession().catch(() => {});
    session.driver.kill('SIGTERM');
    session = null;
  }
  session = await until('a session on the running host', () => startSession(null, { target: inspector }).catch(() => null), 60_000);
  return session.browser;
}

async function useMain(browser) {
  await until('the main window', async () => {
    for (const handle of await browser.getWindowHandles()) {
      await browser.switchToWindow(handle);
      if ((await browser.execute(() => window.__KAVRO_IPC__?.label ?? null)) === 'main') return true;
    }
    return false;
  }, 30_000);
}

const invoke = (browser, command, args = {}) =>
  browser.executeAsync((c, a, done) => window.__KAVRO_IPC__.invoke(c, a).then((ok) => done({ ok }), (err) => done({ err })), command, args);
const promptText = (browser) => browser.execute(() => document.querySelector('[data-update-prompt]')?.innerText ?? '');
const click = async (browser, name) => {
  const button = await browser.$(`//button[normalize-space(.)="${name}"]`);
  await button.waitForClickable({ timeout: 10_000 });
  await button.click();
};
// The page loaded again, so that its prompt asks the service anew.
async function reloadForPrompt(browser, version) {
  await browser.execute(() => window.location.reload());
  await until(`the prompt offering ${version}`, async () => (await promptText(browser)).includes(`v${version}`));
}

try {
  const work = await tempDir('kavro-e2e-update-');
  const offered = join(work, 'offered');
  const install = join(process.env.HOME, 'apps', 'kavro_time');
  const cache = join(process.env.XDG_CACHE_HOME ?? join(process.env.HOME, '.cache'), APP_ID, 'updates');
  let oldVersion = '';
  let newVersion = '';
  let signed = '';
  let installed = {};
  let staged = {};
  let record = null;

  // Refused: the prompt shows the message, the program runs on from the same files, and
  // nothing of the package is left in the install's folder or the download folder.
  async function refused(browser, message) {
    await click(browser, '立即升级');
    await until(`the message "${message}"`, () =>
      browser.execute(() => document.querySelector('[data-update-prompt] [role="alert"]')?.textContent ?? ''),
    ).then((text) => assert.equal(text, message));
    assert.deepEqual(tree(install), installed);
    assert.deepEqual(readdirSync(dirname(install)), ['kavro_time']);
    assert.deepEqual(existsSync(cache) ? readdirSync(cache) : [], []);
    assert.equal(readlinkSync(`/proc/${host.pid}/exe`), join(install, 'kavro_time'));
    assert.deepEqual((await invoke(browser, 'desktop_app_info')).ok.version, oldVersion);
  }

  // The package as it is offered: the tarball, its signature and its notes.
  function offer(tarball, signature) {
    rmSync(offered, { recursive: true, force: true });
    mkdirSync(offered);
    const name = signed.split('/').pop();
    writeFileSync(join(offered, name), tarball);
    writeFileSync(join(offered, `${name}.minisig`), signature);
    copyFileSync(`${signed}.json`, join(offered, `${name}.json`));
  }

  await steps.step('update: the program installed under home meets the prompt for a newer signed package', async () => {
    assert.ok(existsSync(OLD) && existsSync(NEW) && existsSync(SECRET_KEY), `the update test programs are not built in ${programs} (minisign missing?)`);
    oldVersion = versionOf(OLD);
    newVersion = versionOf(NEW);
    assert.notEqual(oldVersion, newVersion);
    // The user's own install, laid out as the tarball unpacks.
    mkdirSync(join(install, 'kavro-webext'), { recursive: true });
    copyFileSync(OLD, join(install, 'kavro_time'));
    execFileSync('chmod', ['755', join(install, 'kavro_time')]);
    copyFileSync(WEBEXT, join(install, 'kavro-webext/libkavro_webext.so'));
    installed = tree(install);
    // The new release's folder, packed and signed by the release script.
    const stage = join(work, 'stage');
    mkdirSync(join(stage, 'kavro-webext'), { recursive: true });
    execFileSync('strip', ['--strip-debug', '-o', join(stage, 'kavro_time'), NEW]);
    copyFileSync(WEBEXT, join(stage, 'kavro-webext/libkavro_webext.so'));
    const notes = join(work, 'notes.json');
    writeFileSync(notes, JSON.stringify({ title: '卡沃zu 新版', notes: '更新测试的发布说明', is_force_update: false }));
    signed = execFileSync('bash', ['scripts/make_update_package.sh', stage, newVersion, SECRET_KEY, join(work, 'signed'), notes], { encoding: 'utf8' }).trim();
    staged = tree(stage);

    // First on offer: the package with one byte changed after signing.
    const tampered = readFileSync(signed);
    tampered[tampered.length >> 1] ^= 0x01;
    offer(tampered, readFileSync(`${signed}.minisig`));

    const { base, port } = await buildApiBase(build);
    assert.ok(port, `the build talks to ${base}, not to a service on this machine`);
    service = await startService(join(build, 'service/kavro_service'), {
      dataDir: await tempDir('kavro-e2e-update-service-'), corsOrigin: 'http://127.0.0.1:9', port, updatesDir: offered,
    });
    record = await emailSignInRecord(base, 'desktop-update@kavro.test');

    host = spawn(join(install, 'kavro_time'), ['--automation'], { env: { ...process.env, WEBKIT_INSPECTOR_SERVER: inspector }, stdio: 'inherit' });
    const browser = await attach();
    await useMain(browser);
    assert.deepEqual((await invoke(browser, 'desktop_app_info')).ok.version, oldVersion);
    await invoke(browser, 'plugin:window|show');
    await browser.execute((pairs) => pairs.forEach(([key, value]) => localStorage.setItem(key, value)),
      [[AUTH_KEY, JSON.stringify(record)], guidesSeenEntry(record.user)]);
    await reloadForPrompt(browser, newVersion);
    const text = await promptText(browser);
    assert.ok(text.includes('卡沃zu 新版') && text.includes('更新测试的发布说明'), text);
  });

  await steps.step('update: a package with one byte changed is refused and nothing changes', async () => {
    await refused(session.browser, BAD_SIGNATURE);
    shot('refused');
  });

  await steps.step('update: a package signed by another key is refused and nothing changes', async () => {
    const other = join(work, 'other');
    mkdirSync(other);
    execFileSync('minisign', ['-G', '-W', '-p', join(other, 'key.pub'), '-s', join(other, 'key.sec')], { stdio: 'ignore' });
    const copy = join(other, 'package.tar.gz');
    copyFileSync(signed, copy);
    execFileSync('minisign', ['-S', '-s', join(other, 'key.sec'), '-m', copy], { stdio: 'ignore' });
    offer(readFileSync(signed), readFileSync(`${copy}.minisig`));
    const browser = session.browser;
    await reloadForPrompt(browser, newVersion);
    await refused(browser, WRONG_KEY);
  });

  await steps.step('update: the signed package downloads with progress, replaces the files and the program restarts as the new version', async () => {
    offer(readFileSync(signed), readFileSync(`${signed}.minisig`));
    const size = readFileSync(signed).length;
    let browser = session.browser;
    await reloadForPrompt(browser, newVersion);
    await sleep(300); // the dialog's opening animation
    shot('prompt');
    // The service stops the download half-way until the screen is taken.
    await serviceCall(service.base, '__test/update-downloads/hold', { after_bytes: size >> 1 });
    await click(browser, '立即升级');
    await until('the download held half-way', async () => (await serviceCall(service.base, '__test/update-downloads')).waiting);
    const half = Math.round(((size >> 1) * 100) / size);
    await until(`${half}% on the page`, async () => (await promptText(browser)).includes(`正在下载 ${half}%`));
    await browser.executeAsync((done) => Promise.all(document.getAnimations().map((a) => a.finished.catch(() => null))).then(() => done(true)));
    shot('progress');
    await serviceCall(service.base, '__test/update-downloads/release', {});

    // The same process, now running the new release from the replaced files.
    const exe = join(install, 'kavro_time');
    await until('the program running from the new files', async () =>
      existsSync(exe) && statSync(`/proc/${host.pid}/exe`).ino === statSync(exe).ino && readFileSync(exe).equals(readFileSync(join(work, 'stage/kavro_time'))), 60_000);
    browser = await attach();
    await useMain(browser);
    assert.deepEqual((await invoke(browser, 'desktop_app_info')).ok, { version: newVersion, platform: 'linux', arch: 'x86_64' });
    assert.equal(host.exitCode, null);
    assert.equal(readlinkSync(`/proc/${host.pid}/exe`), join(install, 'kavro_time'));
    assert.deepEqual(tree(install), staged);
    assert.deepEqual(readdirSync(dirname(install)), ['kavro_time']);
    assert.deepEqual(existsSync(cache) ? readdirSync(cache) : [], []);

    // The about panel of the settings says so too.
    await until('the frame', () => browser.execute(() => Boolean(document.querySelector('.app-root:not([inert]) [data-app-shell]'))), 30_000);
    await browser.keys(['Control', ',']);
    await until('the settings', () => browser.execute(() => Boolean(document.querySelector('[data-settings-modal]'))));
    const tab = await browser.$('//*[@role="tab"][normalize-space(.)="关于我们"]');
    await tab.waitForClickable({ timeout: 10_000 });
    await tab.click();
    // Its own check finds nothing newer on the service.
    const about = await until('the about panel with the version and its check', async () => {
      const t = await browser.execute(() => document.querySelector('[data-about-panel]')?.innerText ?? '');
      return /当前版本 \d/.test(t) && t.includes('当前已是最新版本') ? t : null;
    });
    assert.match(about, new RegExp(`当前版本 ${newVersion.replaceAll('.', '\\.')}`));
    shot('about');
  });
} finally {
  await serviceCall(service?.base ?? 'http://127.0.0.1:9/', '__test/update-downloads/release', {}).catch(() => {});
  await session?.browser.deleteSession().catch(() => {});
  session?.driver.kill('SIGTERM');
  host?.kill('SIGTERM');
  await service?.stop().catch(() => {});
}
process.exit(steps.finish() ? 1 : 0);
