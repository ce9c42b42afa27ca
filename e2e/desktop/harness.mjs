// A small test runner for the desktop suite: starts WebKitWebDriver on a
// free local port, opens one session on the host, runs the tests in order
// and writes a JUnit report.
import { spawn } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import net from 'node:net';
import { remote } from 'webdriverio';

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

export async function startSession(binary) {
  const port = await freePort();
  const driver = spawn('/usr/bin/WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
    stdio: ['ignore', 'inherit', 'inherit'],
  });
  await waitForPort(port, 15000);
  const browser = await remote({
    hostname: '127.0.0.1',
    port,
    logLevel: 'error',
    connectionRetryCount: 0,
    capabilities: {
      'wdio:enforceWebDriverClassic': true,
      'webkitgtk:browserOptions': { binary, args: ['--automation'] },
    },
  });
  return { browser, driver };
}

function xml(text) {
  return String(text).replace(/[<>&"]/g, (c) => ({ '<': '&lt;', '>': '&gt;', '&': '&amp;', '"': '&quot;' })[c]);
}

export async function runTests(suite, tests, report) {
  const results = [];
  for (const { name, fn } of tests) {
    const started = Date.now();
    try {
      await fn();
      results.push({ name, ms: Date.now() - started });
      console.log(`ok   ${name}`);
    } catch (error) {
      results.push({ name, ms: Date.now() - started, error });
      console.log(`FAIL ${name}\n     ${error && error.stack ? error.stack : error}`);
    }
  }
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
}
