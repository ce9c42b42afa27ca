// Helpers of the browser-route suite: a fresh kavro_service, a static server for the harness
// build, Chromium profiles, and the JUnit report. Everything listens on 127.0.0.1 only.
import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtemp, readFile, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import react from '@vitejs/plugin-react';
import { chromium } from 'playwright-core';
import { build } from 'vite';

export const CHROMIUM_FLAGS = [
  '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync',
];

export function tempDir(prefix) {
  return mkdtemp(join(tmpdir(), prefix));
}

// Services started by this process and still running, by port: a suite that failed half-way
// leaves its service up, and the next suite on the same port must not fail for that.
const running = new Map();

/** Stops every service this process started that is still running. */
export async function stopServices() {
  await Promise.all([...running.values()].map((service) => service.stop()));
}

/** Starts the service and resolves once it printed its ready line. */
export async function startService(binary, { dataDir, corsOrigin, port = 0, webDir = null, updatesDir = null }) {
  if (port) await running.get(port)?.stop();
  const args = ['--port', String(port), '--data-dir', dataDir, '--test-hooks', '--cors-origin', corsOrigin];
  if (webDir) args.push('--web-dir', webDir);
  if (updatesDir) args.push('--updates-dir', updatesDir);
  const proc = spawn(binary, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  let stderr = '';
  proc.stderr.on('data', (chunk) => (stderr += chunk));
  return new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error(`kavro_service did not start: ${stderr}`)), 15_000);
    proc.on('exit', (code) => reject(new Error(`kavro_service exited (${code}): ${stderr}`)));
    proc.stdout.on('data', (chunk) => {
      out += chunk;
      const line = /KAVRO_SERVICE_READY (\{.*\})/.exec(out);
      if (!line) return;
      clearTimeout(timer);
      const ready = JSON.parse(line[1]);
      const base = `http://127.0.0.1:${ready.port}/`;
      const service = {
        proc,
        base,
        /** What the service printed on its console (stderr) so far. */
        console: () => stderr,
        async stop(signal = 'SIGTERM') {
          if (proc.exitCode !== null || proc.signalCode !== null) return;
          const exited = new Promise((r) => proc.once('exit', r));
          proc.kill(signal);
          await exited;
        },
      };
      running.set(ready.port, service);
      proc.once('exit', () => running.get(ready.port) === service && running.delete(ready.port));
      resolve(service);
    });
  });
}

/** JSON call to the service from the test itself (test hooks, sign-in code). */
export async function serviceCall(base, path, body) {
  const response = await fetch(new URL(path, base), {
    method: body === undefined ? 'GET' : 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const envelope = await response.json();
  if (!response.ok || envelope.success !== true) throw new Error(`${path}: ${response.status} ${envelope.message}`);
  return envelope.data;
}

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml', '.png': 'image/png', '.webp': 'image/webp' };

export function serveStatic(root) {
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    try {
      const body = await readFile(join(root, path === '/' ? 'index.html' : path));
      res.writeHead(200, { 'Content-Type': TYPES[extname(path)] ?? 'text/html' });
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({ server, origin: `http://127.0.0.1:${server.address().port}` }));
  });
}

/** A browser profile of its own (fresh user data folder). */
export async function openProfile() {
  const dir = await tempDir('kavro-e2e-profile-');
  const context = await chromium.launchPersistentContext(dir, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: CHROMIUM_FLAGS,
  });
  const page = context.pages()[0] ?? (await context.newPage());
  return { context, page };
}

/** Runs named steps in order, recording each as a JUnit case; a failure does not stop the next. */
export function stepRunner(cases) {
  return async function step(name, body) {
    const started = performance.now();
    try {
      await body();
      cases.push({ name, seconds: (performance.now() - started) / 1000 });
      console.log(`ok   ${name}`);
    } catch (error) {
      cases.push({ name, seconds: (performance.now() - started) / 1000, failure: error?.stack ?? String(error) });
      console.log(`FAIL ${name}\n${error?.stack ?? error}`);
    }
  };
}

const escapeXml = (s) => String(s).replace(/[<>&"']/g, (c) => ({ '<': '&lt;', '>': '&gt;', '&': '&amp;', '"': '&quot;', "'": '&apos;' })[c]);

export async function writeJUnit(file, suite, cases) {
  const failures = cases.filter((c) => c.failure).length;
  const skipped = cases.filter((c) => c.skipped).length;
  const time = cases.reduce((t, c) => t + c.seconds, 0);
  const body = cases
    .map((c) => {
      const inner = c.failure
        ? `<failure message="${escapeXml(c.failure.split('\n')[0])}">${escapeXml(c.failure)}</failure>`
        : c.skipped
          ? `<skipped message="${escapeXml(c.skipped)}"/>`
          : '';
      return `  <testcase classname="${suite}" name="${escapeXml(c.name)}" time="${c.seconds.toFixed(3)}">${inner}</testcase>`;
    })
    .join('\n');
  await writeFile(
    file,
    `<?xml version="1.0" encoding="UTF-8"?>\n<testsuites>\n<testsuite name="${suite}" tests="${cases.length}" failures="${failures}" skipped="${skipped}" time="${time.toFixed(3)}">\n${body}\n</testsuite>\n</testsuites>\n`,
  );
}

/** The build's service address (KAVRO_API_BASE) and its port, when it points at this machine. */
export async function buildApiBase(buildDir) {
  const cache = await readFile(join(buildDir, 'CMakeCache.txt'), 'utf8');
  const base = /^KAVRO_API_BASE:STRING=(.*)$/m.exec(cache)?.[1] ?? '';
  const local = /^http:\/\/127\.0\.0\.1:(\d+)\/$/.exec(base);
  return { base, port: local ? Number(local[1]) : null };
}

/** A call to the service as the signed-in user of `token` (GET without a body). */
export async function serviceAs(base, token, path, body) {
  const response = await fetch(new URL(path, base), {
    method: body === undefined ? 'GET' : 'POST',
    headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const envelope = await response.json();
  if (!response.ok || envelope.success !== true) throw new Error(`${path}: ${response.status} ${envelope.message}`);
  return envelope.data;
}

/** Has the service send `email` a sign-in code and reads it back through the test hook. */
export async function emailCode(base, email) {
  await serviceCall(base, 'api/auth/send-email-code', { email, force_send: true });
  return (await serviceCall(base, `__test/email-code?email=${encodeURIComponent(email)}`)).code;
}

/**
 * Signs in by e-mail code through the service's test hook and returns the `AuthRecord` the
 * store keeps after a sign-in ({token, user}); the sign-in screen itself is another view's.
 */
export async function emailSignInRecord(base, email) {
  const code = await emailCode(base, email);
  const { token, user } = await serviceCall(base, 'api/auth/email-login', { email, code });
  return { token, user };
}

/** The interface guides of the main window (web/app/guides/interface_guides.ts). */
export const INTERFACE_GUIDE_IDS = [
  'global', 'today', 'tasks', 'todo-view', 'goal', 'focus', 'stats', 'view', 'jar',
  'event-detail', 'plan-detail', 'water-detail', 'weight-detail', 'sleep-detail',
];

/**
 * The local-storage entry [key, value] of a user who has been through every interface guide: suites
 * that are not about the guides store it beside the sign-in, so no guide covers what they drive.
 */
export function guidesSeenEntry(user) {
  const key = `ziruvivuvu_interface_guides_v1:${encodeURIComponent(String(user.id))}`;
  return [key, JSON.stringify(Object.fromEntries(INTERFACE_GUIDE_IDS.map((id) => [id, 'completed'])))];
}

/**
 * Builds the test page in `root` (a folder with its index.html) into a fresh folder and
 * returns that folder; `build` adds to vite's build options.
 */
export async function buildTestPage(root, { publicDir, build: options = {} } = {}) {
  const outDir = await tempDir('kavro-e2e-page-');
  await build({
    root,
    configFile: false,
    logLevel: 'warn',
    ...(publicDir ? { publicDir } : {}),
    plugins: [react()],
    build: { outDir, emptyOutDir: true, ...options },
  });
  return outDir;
}

/**
 * Runs a suite's `main`, records a failure of its set-up as a case of its own, writes the
 * JUnit report and ends the process with the suite's outcome.
 */
export async function finishSuite(main, { cases, report, suite, setUp }) {
  try {
    await main();
  } catch (error) {
    cases.push({ name: `${setUp} set-up`, seconds: 0, failure: error?.stack ?? String(error) });
    console.log(`FAIL ${setUp} set-up\n${error?.stack ?? error}`);
  }
  await writeJUnit(report, suite, cases);
  const failures = cases.filter((c) => c.failure).length;
  console.log(`${cases.length - failures} passed, ${failures} failed`);
  process.exit(failures ? 1 : 0);
}

/** The last e-mail code the service printed on its console for `email`, once it is there. */
export async function codeFromConsole(service, email, timeoutMs = 10_000) {
  const end = Date.now() + timeoutMs;
  const pattern = new RegExp(`e-mail code for ${email.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}: (\\d{6})`, 'g');
  for (;;) {
    const found = [...service.console().matchAll(pattern)].at(-1);
    if (found) return found[1];
    if (Date.now() > end) throw new Error(`the service printed no code for ${email}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

/** Polls `probe` until it gives a truthy value, which it returns; fails after `timeoutMs`. */
export async function until(what, probe, timeoutMs = 10_000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

/** A free loopback port (closed again before it is returned). */
export function freeLoopbackPort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Families Chromium really used for the text inside the elements matching `selector`.
export async function fontsUsed(page, selector) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('DOM.enable');
  await cdp.send('CSS.enable');
  const { root: doc } = await cdp.send('DOM.getDocument', { depth: -1 });
  const { nodeIds } = await cdp.send('DOM.querySelectorAll', { nodeId: doc.nodeId, selector });
  const used = new Set();
  for (const nodeId of nodeIds) {
    const { fonts } = await cdp.send('CSS.getPlatformFontsForNode', { nodeId });
    for (const f of fonts) used.add(f.familyName);
  }
  await cdp.detach();
  return [...used].sort();
}

// The @font-face rules declared for `family`, how many of them are loaded, and whether the
// document reports the family ready to draw `text` at `weight` (true too when nothing is declared).
export const bundledFace = (page, family, weight, text) =>
  page.evaluate(async ([name, w, sample]) => {
    await document.fonts.ready;
    const faces = [...document.fonts].filter((f) => f.family.replaceAll('"', '') === name);
    return { faces: faces.length, loaded: faces.filter((f) => f.status === 'loaded').length, ready: document.fonts.check(`${w} 16px "${name}"`, sample) };
  }, [family, weight, text]);

/** Every opening and closing motion of the page has ended. */
export async function motionsSettled(page) {
  // The library's motions start a frame after their classes are set: wait for both to end.
  await page.waitForFunction(
    () =>
      !document.querySelector('[class*="-appear"], [class*="-enter"], [class*="-leave"]') &&
      document.getAnimations().every((a) => a.playState !== 'running'),
  );
}

/**
 * The dialog named `name`, once it has finished zooming in: a click while it still grows lands
 * where its control is not yet, and on a loaded machine that motion lasts long enough to be hit.
 */
export async function openedDialog(page, name) {
  const dialog = page.getByRole('dialog', { name, exact: true });
  await dialog.waitFor();
  await motionsSettled(page);
  return dialog;
}
