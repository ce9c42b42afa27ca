// A small test runner for the desktop suite: starts WebKitWebDriver on a
// free local port, opens one session on the host, runs the tests in order
// and writes a JUnit report.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { mkdtemp, readFile } from 'node:fs/promises';
import net from 'node:net';
import { tmpdir } from 'node:os';
import { basename, dirname, join } from 'node:path';
import { Buffer } from 'node:buffer';
import react from '@vitejs/plugin-react';
import { build } from 'vite';
import { remote } from 'webdriverio';
import { buildApiBase, emailSignInRecord, guidesSeenEntry, startService, tempDir } from '../browser/support.mjs';
import { AUTH_KEY } from '../browser/main_frame_page.mjs';

export function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function waitForPort(port, ms) {
  const deadline = Date.now() + ms;
  while (Date.now() < deadline) {
    const ok = await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1', () => {
        socket.end();
        resolve(true);
      });
      socket.once('error', () => resolve(false));
    });
    if (ok) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`WebKitWebDriver did not listen on ${port}`);
}

/**
 * A WebDriver session on the host: one WebKitWebDriver starts `binary` for it, or, given
 * `target` ("127.0.0.1:<port>" of a host started with WEBKIT_INSPECTOR_SERVER), drives that
 * running host, which outlives the session.
 */
export async function startSession(binary, { target = null } = {}) {
  const port = await freePort();
  const args = [`--port=${port}`, '--host=127.0.0.1', ...(target ? [`--target=${target}`] : [])];
  const driver = spawn('/usr/bin/WebKitWebDriver', args, { stdio: ['ignore', 'inherit', 'inherit'] });
  await waitForPort(port, 15000);
  const browser = await remote({
    hostname: '127.0.0.1',
    port,
    logLevel: 'error',
    connectionRetryCount: 0,
    capabilities: {
      'wdio:enforceWebDriverClassic': true,
      ...(target ? {} : { 'webkitgtk:browserOptions': { binary, args: ['--automation'] } }),
    },
  });
  return { browser, driver };
}

function xml(text) {
  return String(text).replace(/[<>&"]/g, (c) => ({ '<': '&lt;', '>': '&gt;', '&': '&amp;', '"': '&quot;' })[c]);
}

/**
 * Named steps written to a JUnit report: each passes or fails on its own and none stops the
 * next. `finish()` writes the report and answers the number of failures.
 */
export function junitSteps(suite, report) {
  const results = [];
  return {
    async step(name, fn) {
      const started = Date.now();
      try {
        await fn();
        results.push({ name, ms: Date.now() - started });
        console.log(`ok   ${name}`);
      } catch (error) {
        results.push({ name, ms: Date.now() - started, error });
        console.log(`FAIL ${name}\n     ${error && error.stack ? error.stack : error}`);
        // What the screen showed when it failed, beside the report.
        const shot = join(dirname(report), 'screens', `failed-${suite}-${results.length}.png`);
        try {
          mkdirSync(dirname(shot), { recursive: true });
          execFileSync('import', ['-window', 'root', shot]);
          console.log(`     screen at the failure: ${shot}`);
        } catch {
          // no X screen to take
        }
      }
    },
    finish() {
      const failures = results.filter((r) => r.error).length;
      const cases = results
        .map((r) => {
          const head = `  <testcase classname="${suite}" name="${xml(r.name)}" time="${(r.ms / 1000).toFixed(3)}"`;
          if (!r.error) return `${head}/>`;
          return `${head}>\n    <failure message="${xml(r.error.message ?? r.error)}">${xml(r.error.stack ?? r.error)}</failure>\n  </testcase>`;
        })
        .join('\n');
      writeFileSync(
        report,
        `<?xml version="1.0" encoding="UTF-8"?>\n<testsuites>\n<testsuite name="${suite}" tests="${results.length}" failures="${failures}">\n${cases}\n</testsuite>\n</testsuites>\n`,
      );
      console.log(`${results.length - failures} passed, ${failures} failed`);
      return failures;
    },
  };
}

export async function runTests(suite, tests, report, afterEach = async () => {}) {
  const steps = junitSteps(suite, report);
  for (const { name, fn } of tests) {
    await steps.step(name, fn);
    await afterEach();
  }
  return steps.finish();
}

/**
 * A browser-suite harness built as one script (and its stylesheet) to run inside a host window,
 * where it can only be injected: `name` is the global the bundle defines.
 */
export async function harnessBundle(entry, name) {
  const outDir = await mkdtemp(join(tmpdir(), 'kavro-e2e-harness-'));
  const fileName = `${basename(entry).replace(/\.[jt]sx?$/, '')}.js`;
  await build({
    configFile: false,
    logLevel: 'warn',
    plugins: [react()],
    define: { 'process.env.NODE_ENV': '"production"' },
    build: { outDir, emptyOutDir: true, lib: { entry, formats: ['iife'], name, fileName: () => fileName } },
  });
  const css = readdirSync(outDir).filter((f) => f.endsWith('.css'));
  return {
    script: await readFile(join(outDir, fileName), 'utf8'),
    style: (await Promise.all(css.map((f) => readFile(join(outDir, f), 'utf8')))).join('\n'),
  };
}

/**
 * Calls `window[global][method](...args)` in the current window after `before()` (e.g. a
 * switch to the right window); a rejection comes back as an Error carrying its message.
 */
export function pageCaller(browser, global, before = async () => {}) {
  return async (method, ...args) => {
    await before();
    const reply = await browser.executeAsync(
      (g, m, a, done) => Promise.resolve().then(() => window[g][m](...a)).then((v) => done({ ok: v ?? null }), (e) => done({ err: String(e?.message ?? e) })),
      global,
      method,
      args,
    );
    if ('err' in reply) throw new Error(reply.err);
    return reply.ok;
  };
}

/** The host's store file of `userId` on disk, named as docs/store-file.md says. */
export function readStoreFile(userId) {
  const storeDir = join(process.env.XDG_DATA_HOME ?? '', 'com.qorvantil.virodozid.desktop');
  const key = /^[A-Za-z0-9_-]*$/.test(userId) ? userId : `encoded~${Buffer.from(userId, 'utf8').toString('hex')}`;
  const path = join(storeDir, `sync-data-${key}.json`);
  if (!existsSync(path)) {
    throw new Error(`no store file ${path}; present: ${existsSync(storeDir) ? readdirSync(storeDir).join(', ') : 'none'}`);
  }
  return JSON.parse(readFileSync(path, 'utf8'));
}

/** Main's smallest size, the one the suites drive it at. */
export const MAIN_SMALLEST = { width: 1080, height: 720 };

/**
 * The suites' start: a fresh kavro_service at the build's own address (in `dataDir`, else a new
 * folder) holding the account of `email`, which `seed(base, record)` fills, and main signed in
 * as that user past the interface guides, at `size` (null: as it is), showing `path` (null: the
 * page it shows, reloaded). Answers the service (killed if the process ends first), the API base
 * and the sign-in record.
 */
export async function signInOnFreshService({ browser, binary, use, invoke }, { email, seed, path = '/app/tasks', size = MAIN_SMALLEST, dataDir = null }) {
  const buildDir = join(dirname(binary), '..');
  const serviceBinary = join(buildDir, 'service/kavro_service');
  const { base, port } = await buildApiBase(buildDir);
  assert.ok(port, `the build talks to ${base}, not to a service on this machine`);
  assert.ok(existsSync(serviceBinary), 'kavro_service is not built');
  const service = await startService(serviceBinary, { dataDir: dataDir ?? (await tempDir('kavro-e2e-desktop-')), corsOrigin: 'http://127.0.0.1:9', port });
  const kill = () => service.proc.kill('SIGKILL');
  process.once('exit', kill);
  service.proc.once('exit', () => process.off('exit', kill));
  const record = await emailSignInRecord(base, email);
  if (seed) await seed(base, record);
  await use('main');
  await invoke('plugin:window|show');
  if (size) await invoke('plugin:window|set_size', { value: size });
  // A page asked for while the program's first page still loads may come in only after the
  // driver has answered, and then unloads the page the next steps talk to.
  await pageLoaded(browser);
  await browser.execute((pairs) => pairs.forEach(([key, value]) => localStorage.setItem(key, value)), [[AUTH_KEY, JSON.stringify(record)], guidesSeenEntry(record.user)]);
  if (path) await browser.url(`kavro://localhost${path}`);
  else await browser.refresh();
  await pageLoaded(browser, path);
  // Sized again once the page is in: the login view's own resize, still under way when the
  // program started or the previous test signed out, can land after a size set before.
  if (size) await invoke('plugin:window|set_size', { value: size });
  return { service, base, record };
}

/** Waits until the current window's page has loaded, at `path` when one is given. */
async function pageLoaded(browser, path = null) {
  const deadline = Date.now() + 20_000;
  let at = null;
  while (Date.now() < deadline) {
    // A page unloading under the call answers with an error: asked again.
    at = await browser.execute(() => (document.readyState === 'complete' ? location.pathname : null)).catch(() => null);
    if (at !== null && (path === null || at === path)) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`the page did not load${path ? ` ${path}` : ''}; at ${at}`);
}

/** Leaves main signed out (the suites after start so), its stored `keys` gone too, and stops `service`. */
export async function signOut({ browser, use }, service, keys = []) {
  await use('main');
  await browser.execute((names) => names.forEach((name) => localStorage.removeItem(name)), [AUTH_KEY, ...keys]);
  await browser.refresh();
  await service?.stop();
}
