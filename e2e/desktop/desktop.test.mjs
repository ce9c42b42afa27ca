// Desktop end-to-end tests: the real host, its windows and the bridge,
// driven through WebKitWebDriver.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync, readdirSync, realpathSync, statSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { runTests, startSession } from './harness.mjs';

const binary = process.env.KAVRO_HOST_BINARY;
const report = process.env.KAVRO_E2E_REPORT;
if (!binary || !report) throw new Error('KAVRO_HOST_BINARY and KAVRO_E2E_REPORT must be set');

const { browser, driver } = await startSession(binary);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Switches the driver to the window whose bridge carries `label`.
async function use(label) {
  const deadline = Date.now() + 20000;
  while (Date.now() < deadline) {
    for (const handle of await browser.getWindowHandles()) {
      await browser.switchToWindow(handle);
      const found = await browser.execute(() => (window.__KAVRO_IPC__ ? window.__KAVRO_IPC__.label : null));
      if (found === label) return;
    }
    await sleep(200);
  }
  throw new Error(`no window labelled ${label}`);
}

// invoke() in the current window: {ok: value} or {err: failure value}.
function invoke(command, args) {
  return browser.executeAsync(
    (command, args, done) => {
      window.__KAVRO_IPC__.invoke(command, args).then(
        (value) => done({ ok: value === undefined ? null : value }),
        (err) => done({ err }),
      );
    },
    command,
    args ?? {},
  );
}

// Starts recording an event in the current window under window.__seen[event].
function record(event) {
  return browser.executeAsync((event, done) => {
    window.__seen = window.__seen || {};
    window.__seen[event] = [];
    window.__KAVRO_IPC__.listen(event, (payload) => window.__seen[event].push(payload)).then(() => done(true));
  }, event);
}
const seen = (event) => browser.execute((event) => (window.__seen && window.__seen[event]) || [], event);

async function eventually(read, check, ms = 5000) {
  const deadline = Date.now() + ms;
  let last;
  while (Date.now() < deadline) {
    last = await read();
    if (check(last)) return last;
    await sleep(100);
  }
  return last;
}

const tests = [
  {
    name: "the program's folders are private, each one it made included",
    fn: async () => {
      const id = 'com.qorvantil.virodozid.desktop';
      const folders = [
        join(process.env.XDG_DATA_HOME, id),
        join(process.env.XDG_DATA_HOME, id, 'webview'),
        join(process.env.XDG_STATE_HOME, id),
        join(process.env.XDG_STATE_HOME, id, 'logs'),
      ];
      // The log folder comes with the first lines the pages log.
      const modes = await eventually(
        () => folders.map((folder) => (existsSync(folder) ? (statSync(folder).mode & 0o777).toString(8) : 'missing')),
        (found) => !found.includes('missing'),
        20000,
      );
      assert.deepEqual(Object.fromEntries(folders.map((f, i) => [f, modes[i]])), Object.fromEntries(folders.map((f) => [f, '700'])));
    },
  },
  {
    name: "invoke('desktop_app_info') from main",
    fn: async () => {
      await use('main');
      assert.deepEqual(await invoke('desktop_app_info'), {
        ok: { version: '1.20.2', platform: 'linux', arch: 'x86_64' },
      });
    },
  },
  {
    name: 'an unknown command and a missing required key give the exact texts',
    fn: async () => {
      await use('main');
      assert.deepEqual(await invoke('storage_load_stat'), { err: 'Command storage_load_stat not found' });
      assert.deepEqual(await invoke('debug_storage_read', { source: 'app' }), {
        err: 'invalid args `key` for command `debug_storage_read`: command debug_storage_read missing required key key',
      });
    },
  },
  {
    name: 'a shell command outside the allowlist is refused',
    fn: async () => {
      await use('main');
      assert.deepEqual(await invoke('plugin:window|set_always_on_top', { value: true }), {
        err: 'plugin:window|set_always_on_top not allowed for window main',
      });
      assert.deepEqual(await invoke('plugin:window|is_visible'), { ok: true });
    },
  },
  {
    name: 'an app-wide event sent from tray-panel reaches main and the sender',
    fn: async () => {
      await use('main');
      await record('e2e-ping');
      await use('tray-panel');
      await record('e2e-ping');
      const sent = await browser.executeAsync((done) => {
        window.__KAVRO_IPC__.emit('e2e-ping', { from: 'tray-panel', n: [1, 2] }).then(() => done('sent'), done);
      });
      assert.equal(sent, 'sent');
      const own = await eventually(() => seen('e2e-ping'), (s) => s.length > 0);
      assert.deepEqual(own, [{ from: 'tray-panel', n: [1, 2] }]);
      await use('main');
      const got = await eventually(() => seen('e2e-ping'), (s) => s.length > 0);
      assert.deepEqual(got, [{ from: 'tray-panel', n: [1, 2] }]);
    },
  },
  {
    name: 'a localStorage write in one window fires a storage event in the other',
    fn: async () => {
      await use('main');
      await browser.execute(() => {
        window.__storage = [];
        window.addEventListener('storage', (e) => window.__storage.push({ key: e.key, value: e.newValue }));
      });
      const value = `v-${Date.now()}`;
      await use('tray-panel');
      await browser.execute((value) => localStorage.setItem('e2e-storage-key', value), value);
      await use('main');
      const events = await eventually(
        () => browser.execute(() => window.__storage),
        (s) => s.some((e) => e.key === 'e2e-storage-key'),
      );
      assert.deepEqual(
        events.filter((e) => e.key === 'e2e-storage-key'),
        [{ key: 'e2e-storage-key', value }],
      );
      assert.equal(await browser.execute(() => localStorage.getItem('e2e-storage-key')), value);
    },
  },
  {
    name: 'a store record larger than the bulk threshold is saved and read back whole',
    fn: async () => {
      await use('main');
      const userId = `e2e-${Date.now()}`;
      const loaded = await invoke('storage_load_state', { input: { userId } });
      assert.ok(loaded.ok, JSON.stringify(loaded));
      const note = '卡沃 😀 "quoted" \\ '.repeat(40000); // about 1 MiB of text, beyond the 256 KiB bulk threshold
      const state = { ...loaded.ok, data: { notes: [{ id: 'n1', body: note, updated_at: 1 }] } };
      const saved = await invoke('storage_save_state', {
        input: { userId, state, expectedRevision: loaded.ok.revision },
      });
      assert.deepEqual(saved, { ok: true });
      const again = await invoke('storage_load_state', { input: { userId } });
      assert.equal(again.ok.revision, loaded.ok.revision + 1);
      assert.equal(again.ok.data.notes[0].body, note);
      const stale = await invoke('storage_save_state', { input: { userId, state, expectedRevision: loaded.ok.revision } });
      assert.deepEqual(stale, { ok: false });
    },
  },
  {
    name: 'a page loaded from another origin cannot call the bridge',
    fn: async () => {
      await use('main');
      const result = await browser.executeAsync((done) => {
        const frame = document.createElement('iframe');
        frame.sandbox = 'allow-scripts';
        frame.srcdoc = `<script>
          const out = { bridge: typeof window.__KAVRO_IPC__ };
          try { out.parent = typeof parent.__KAVRO_IPC__.invoke; } catch (e) { out.parent = 'blocked'; }
          const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.ipc;
          const forged = handler ? handler.postMessage('guess\\ndesktop_app_info\\n{}') : Promise.reject('no handler');
          forged.then((r) => { out.forged = 'answered:' + r; }, (e) => { out.forged = 'refused:' + (e && e.message || e); })
            .finally(() => parent.postMessage(out, '*'));
        <\/script>`;
        window.addEventListener('message', function onMessage(e) {
          if (e.source !== frame.contentWindow) return;
          window.removeEventListener('message', onMessage);
          frame.remove();
          done(e.data);
        });
        document.body.appendChild(frame);
      });
      assert.equal(result.bridge, 'undefined');
      assert.equal(result.parent, 'blocked');
      assert.match(result.forged, /^refused:/);
    },
  },
  {
    name: "the web extension is loaded from beside the program and its sender is out of the page's reach",
    fn: async () => {
      // Some web process of this host maps the copy next to the binary.
      const library = realpathSync(join(dirname(binary), 'kavro-webext', 'libkavro_webext.so'));
      const mapped = readdirSync('/proc')
        .filter((pid) => /^\d+$/.test(pid))
        .some((pid) => {
          try {
            return readFileSync(`/proc/${pid}/maps`, 'utf8').includes(library);
          } catch {
            return false;
          }
        });
      assert.ok(mapped, `no process maps ${library}`);
      await use('main');
      const result = await browser.executeAsync((done) => {
        const out = { top: '__kavro_bulk__' in window };
        // A same-origin subframe (a stylesheet of the app), its window touched
        // early so that its script environment exists when its document starts.
        const sheet = document.querySelector('link[rel=stylesheet]');
        const frame = document.createElement('iframe');
        frame.onload = () => {
          out.frame = '__kavro_bulk__' in frame.contentWindow;
          out.frameUrl = frame.contentWindow.location.href.startsWith('kavro://localhost/');
          frame.remove();
          done(out);
        };
        if (!sheet) return done({ error: 'the page has no stylesheet' });
        frame.src = sheet.href;
        document.body.appendChild(frame);
        void frame.contentWindow.document;
      });
      assert.deepEqual(result, { top: false, frame: false, frameUrl: true });
    },
  },
  {
    name: 'navigation away from kavro:// is refused',
    fn: async () => {
      await use('main');
      await browser.execute(() => {
        window.__marker = 'still-here';
        window.location.href = 'http://127.0.0.1:9/elsewhere';
      });
      await sleep(500);
      assert.equal(await browser.execute(() => window.__marker), 'still-here');
      assert.match(await browser.execute(() => location.href), /^kavro:\/\/localhost\//);
    },
  },
  {
    name: 'closing main hides it and the lock-request event arrives once',
    fn: async () => {
      await use('tray-panel');
      await record('kavro-password-lock-request');
      await use('main');
      await record('kavro-password-lock-request');
      assert.deepEqual(await invoke('plugin:window|close'), { ok: null });
      const inMain = await eventually(() => seen('kavro-password-lock-request'), (s) => s.length > 0);
      await sleep(300);
      assert.deepEqual(await seen('kavro-password-lock-request'), [null]);
      assert.deepEqual(inMain, [null]);
      assert.deepEqual(await invoke('plugin:window|is_visible'), { ok: false });
      await use('tray-panel');
      assert.deepEqual(await seen('kavro-password-lock-request'), [null]);
    },
  },
  {
    name: 'a second launch brings main back, hides the panel and exits',
    fn: async () => {
      await use('tray-panel');
      assert.deepEqual(await invoke('plugin:window|hide', { label: 'main' }), { ok: null });
      assert.deepEqual(await invoke('plugin:window|show'), { ok: null });
      const second = spawnSync(binary, [], { timeout: 20000, stdio: 'ignore' });
      assert.equal(second.status, 0);
      const visible = await eventually(
        () => invoke('plugin:window|is_visible', { label: 'main' }),
        (r) => r.ok === true,
      );
      assert.deepEqual(visible, { ok: true });
      assert.deepEqual(await invoke('plugin:window|is_visible'), { ok: false });
    },
  },
];

// Other modules' suites live beside this file as <name>.test.mjs and export
// functions named "...Tests" that take the helpers and return their tests;
// they run after these, in file-name order, in the same session.
// KAVRO_E2E_GROUP=<name> runs one file's tests alone ("desktop": this file's own),
// so run.sh can give each its own program and folders.
const here = dirname(fileURLToPath(import.meta.url));
const helpers = { browser, binary, use, invoke, record, seen, eventually, sleep };
const group = process.env.KAVRO_E2E_GROUP ?? null;
if (group && group !== 'desktop') tests.splice(0);
for (const file of readdirSync(here).filter((f) => f.endsWith('.test.mjs') && f !== 'desktop.test.mjs' && (!group || f === `${group}.test.mjs`)).sort()) {
  const suite = await import(pathToFileURL(`${here}/${file}`).href);
  for (const [name, make] of Object.entries(suite)) {
    if (name.endsWith('Tests') && typeof make === 'function') tests.push(...make(helpers));
  }
}

// KAVRO_E2E_ONLY (a regular expression) runs only the tests and the flows whose names match.
const only = process.env.KAVRO_E2E_ONLY ? new RegExp(process.env.KAVRO_E2E_ONLY) : null;
let failures = 1;
try {
  // Every key and button a step pressed is let go before the next step types.
  const letGo = () => browser.releaseActions().catch(() => {});
  failures = await runTests(group ? `desktop-${group}` : 'desktop', only ? tests.filter((t) => only.test(t.name)) : tests, report, letGo);
} finally {
  await browser.deleteSession().catch(() => {});
  driver.kill('SIGTERM');
  // A suite that failed half-way may have left its service on the build's port.
  const { stopServices } = await import(pathToFileURL(join(process.cwd(), 'e2e/browser/support.mjs')).href);
  await stopServices();
}

// Flows that restart the program run after, each in its own process and sessions;
// they write their own report beside this one.
for (const flow of ['focus_page_flow.mjs', 'page_crash_flow.mjs', 'update_flow.mjs'].filter((f) => !group && (!only || only.test(f)))) {
  const run = spawnSync(process.execPath, [join(here, flow), dirname(report)], { stdio: 'inherit' });
  if (run.status !== 0) failures += 1;
}
process.exit(failures ? 1 : 0);
