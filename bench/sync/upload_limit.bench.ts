// One domain's pending rows larger than the service's 32 MiB body limit, flushed to a fresh
// kavro_service through the page's sync code: how many uploads it took, the largest body, how long
// each took against the relay's 20 s, and that the service then holds every row.
// KAVRO_BENCH_UPLOAD_MIB: the pending rows' size (default 40); KAVRO_SERVICE as in sync.bench.ts.
import type { ChildProcess } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { request as httpRequest } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, bench, describe } from 'vitest';
import { KavroApi } from '../../web/core/api_client';
import { LocalStore } from '../../web/core/local_store';
import { setPageLogger } from '../../web/core/log';
import { SyncCoordinator } from '../../web/core/sync_coordinator';
import { type BenchService, startBenchService } from './bench_service';
import { fileStoreBridge } from './file_store';

const UPLOAD_MIB = Number(process.env.KAVRO_BENCH_UPLOAD_MIB ?? 40);
let service: ChildProcess;
let base = '';
let token = '';
let call: BenchService['call'];

beforeAll(async () => {
  const started = await startBenchService('upload@kavro.test', process.env.KAVRO_BENCH_PORT ?? '0');
  ({ base, token, call } = started);
  service = started.process;
  setPageLogger(null);
}, 600_000);

afterAll(() => {
  service?.kill('SIGTERM');
});

/**
 * The host's relay stood in: like it (libcurl, one handle per request) each request goes on a new
 * connection. Node's fetch would reuse a kept-alive one that the service closed while the page was
 * busy staging, and fail writing into it. Each upload's body size, status and time is noted.
 */
const uploads: Array<{ path: string; bytes: number; status: number; ms: number }> = [];
function relay(input: Record<string, unknown>): Promise<unknown> {
  const body = input.body === undefined ? undefined : JSON.stringify(input.body);
  const url = new URL(String(input.path), String(input.baseUrl));
  const t0 = performance.now();
  return new Promise((resolve, reject) => {
    const req = httpRequest(url, {
      method: String(input.method ?? 'GET'),
      agent: false,
      headers: {
        Accept: 'application/json', 'Content-Type': 'application/json', Authorization: `Bearer ${String(input.token)}`,
        ...(body === undefined ? {} : { 'Content-Length': Buffer.byteLength(body) }),
      },
    }, (res) => {
      const chunks: Buffer[] = [];
      res.on('data', (c: Buffer) => chunks.push(c));
      res.on('end', () => {
        if (body !== undefined) uploads.push({ path: String(input.path), bytes: Buffer.byteLength(body), status: res.statusCode ?? 0, ms: performance.now() - t0 });
        try {
          resolve(JSON.parse(Buffer.concat(chunks).toString('utf8')));
        } catch (error) {
          reject(error);
        }
      });
    });
    req.on('error', (error) => {
      console.log(`  ${url.pathname}: ${body ? (Buffer.byteLength(body) / 1024 / 1024).toFixed(2) : 0} MiB -> ${String(error)} after ${((performance.now() - t0) / 1000).toFixed(1)} s`);
      reject(error);
    });
    req.end(body);
  });
}

describe('upload over the body limit', () => {
  bench(
    `flush of ${UPLOAD_MIB} MiB of pending todos`,
    async () => {
      const dir = mkdtempSync(join(tmpdir(), 'kavro-bench-upload-'));
      const bridge = fileStoreBridge(dir, { relay });
      const coordinator = new SyncCoordinator(new LocalStore(bridge), null);
      const t = Date.now();
      const todos: Record<string, unknown>[] = [];
      // Chinese text: three bytes of UTF-8 to one character of the page's strings.
      for (let i = 0, bytes = 0; bytes < UPLOAD_MIB * 1024 * 1024; i += 1) {
        todos.push({
          id: `10000000-0000-4000-8000-${String(i).padStart(12, '0')}`, name: `任务 ${i}`, task_list_id: 'bench-list',
          status: 'active', note: '备注'.repeat(300), sort_order: i, created_at: t, updated_at: t,
        });
        bytes += Buffer.byteLength(JSON.stringify(todos[i])) + 1;
      }
      await coordinator.stage('upload-user', { todos });
      const api = new KavroApi(base, bridge);
      const t0 = performance.now();
      let outcome = 'flushed';
      try {
        await coordinator.flush(api, token, 'upload-user', () => true);
      } catch (error) {
        outcome = `flush failed: ${error instanceof Error ? error.message : String(error)}`;
      }
      const flushMs = performance.now() - t0;
      const left = (await new LocalStore(bridge).loadOutbox('upload-user')).length;
      const down = await call('api/todo/sync-download', undefined, token);
      const held = Array.isArray(down.todos) ? down.todos.length : -1;
      console.log(`${todos.length} todos staged; ${outcome} in ${(flushMs / 1000).toFixed(1)} s; outbox left ${left}; service holds ${held}`);
      for (const u of uploads) console.log(`  ${u.path}: ${(u.bytes / 1024 / 1024).toFixed(2)} MiB -> ${u.status} in ${(u.ms / 1000).toFixed(1)} s`);
      uploads.length = 0;
    },
    { iterations: 1, time: 0, warmupIterations: 0 },
  );
});
