// The physics jar in Chromium (Debian's, headless): frame work while 50 fruits drop and settle,
// and the page's CPU use once they rest, with the sway off and on, against an empty page
// measured in the same run.
// Usage: node bench/jar/jar_bench.mjs [SECONDS_IDLE]
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { buildTestPage, openProfile, serveStatic } from '../../e2e/browser/support.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const idleSeconds = Number(process.argv[2] ?? 10);
const outDir = await buildTestPage(join(here, 'page'), { publicDir: join(here, '../../web/public') });
const { server, origin } = await serveStatic(outDir);
const { context, page } = await openProfile();
const cdp = await context.newCDPSession(page);
await cdp.send('Performance.enable');

const taskSeconds = async () => {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
};

/** Share of one core the page's main thread used over `seconds` of wall time. */
async function cpuShare(seconds) {
  const before = await taskSeconds();
  const start = Date.now();
  await page.waitForTimeout(seconds * 1000);
  return (await taskSeconds() - before) / ((Date.now() - start) / 1000);
}

const stats = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { n: sorted.length, median: at(0.5), p95: at(0.95), max: sorted[sorted.length - 1] };
};
const pct = (x) => `${(x * 100).toFixed(2)} %`;

try {
  await page.goto(`${origin}/index.html?empty=1`);
  await page.waitForTimeout(1000);
  const baseline = await cpuShare(idleSeconds);

  await page.goto(`${origin}/index.html`);
  await page.waitForFunction(() => window.__jarFrames.length > 0);
  // Until the loop asks for no more frames: the pile rests.
  await page.waitForFunction(() => window.__jarPending === 0, null, { timeout: 60_000, polling: 200 });
  const settling = await page.evaluate(() => window.__jarFrames.slice());
  const s = stats(settling);
  console.log(`settling 50 fruits: ${s.n} frames, work per frame median ${s.median.toFixed(2)} ms, p95 ${s.p95.toFixed(2)} ms, max ${s.max.toFixed(2)} ms`);
  const resting = await cpuShare(idleSeconds);
  const after = await page.evaluate(() => window.__jarFrames.length);
  console.log(`empty page idle: ${pct(baseline)} of a core`);
  console.log(`jar at rest: ${pct(resting)} of a core (${after - s.n} frames in ${idleSeconds} s), ratio to the empty page ${(resting / Math.max(baseline, 1e-6)).toFixed(2)}; goal under 1 %`);

  // The sway: an animation while the pile visibly follows it, then rest like the still jar.
  await page.goto(`${origin}/index.html?sway=1`);
  const swayStart = Date.now();
  await page.waitForFunction(() => window.__jarFrames.length > 0);
  await page.waitForFunction(() => window.__jarPending === 0, null, { timeout: 120_000, polling: 200 });
  const swayFrames = await page.evaluate(() => window.__jarFrames.slice());
  const w = stats(swayFrames);
  console.log(`sway on, drop to rest: ${((Date.now() - swayStart) / 1000).toFixed(1)} s, ${w.n} frames, work per frame median ${w.median.toFixed(2)} ms, p95 ${w.p95.toFixed(2)} ms`);
  const calm = await cpuShare(idleSeconds);
  const later = await page.evaluate(() => window.__jarFrames.length);
  console.log(`jar with the sway on, once calm: ${pct(calm)} of a core (${later - w.n} frames in ${idleSeconds} s), ratio to the empty page ${(calm / Math.max(baseline, 1e-6)).toFixed(2)}; goal under 1 %`);
} finally {
  await context.close();
  server.close();
}
