// Sync benchmarks (figures, no assertions):
//  1. a full download of N rows from kavro_service, merged and saved (goal < 2 s at 20,000), for
//     each size in KAVRO_BENCH_ROWS (a comma list, default 20000), with the cost per row;
//  2. one staged change with a 10 MB data set: add the entry, compare-and-set save to a file on
//     disk (goal <= 300 ms); the first change of a page also loads the record.
// KAVRO_SERVICE names the service binary (default build/service/kavro_service); KAVRO_BENCH_ARGS_TEXT=0
// makes the stand-in take store writes only as values, as hosts before the text form did.
import type { ChildProcess } from 'node:child_process';
import { mkdtempSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, bench, describe } from 'vitest';
import { KavroApi } from '../../web/core/api_client';
import { LocalStore } from '../../web/core/local_store';
import { setPageLogger } from '../../web/core/log';
import { SyncCoordinator } from '../../web/core/sync_coordinator';
import { DATA_DOMAINS } from '../../web/core/sync_data';
import { type BenchService, startBenchService } from './bench_service';
import { fileStoreBridge } from './file_store';

const SIZES = (process.env.KAVRO_BENCH_ROWS ?? '20000').split(',').map(Number).sort((a, b) => a - b);
const SEED_CHUNK = 2_000;
const ARGS_TEXT = process.env.KAVRO_BENCH_ARGS_TEXT !== '0';
/** The staging benches' data set, MiB of JSON (KAVRO_BENCH_STAGE_MIB, default 10). */
const STAGE_MIB = Number(process.env.KAVRO_BENCH_STAGE_MIB ?? 10);
let seeded = 0;
let service: ChildProcess;
let base = '';
let token = '';
let call: BenchService['call'];

const row = (i: number, t: number) => ({
  id: `00000000-0000-4000-8000-${String(i).padStart(12, '0')}`,
  name: `任务 ${i}`,
  task_list_id: 'bench-list',
  status: 'active',
  is_completed: i % 3 === 0,
  sort_order: i,
  created_at: t,
  updated_at: t,
});

beforeAll(async () => {
  const started = await startBenchService('bench@kavro.test');
  ({ base, token, call } = started);
  service = started.process;
  setPageLogger(null);
}, 600_000);

/** The service holds exactly `rows` todos (sizes run from small to large). */
async function seed(rows: number) {
  const t = Date.now();
  for (; seeded < rows; seeded += SEED_CHUNK) {
    const todos = Array.from({ length: Math.min(SEED_CHUNK, rows - seeded) }, (_, k) => row(seeded + k, t));
    await call('api/todo/sync-upload', { todos, todo_groups: [], todo_execution_records: [] }, token);
  }
  seeded = rows;
}

/** Prints the cost per row of each download bench once its size has run. */
const perRow: string[] = [];
function noteRows(name: string, rows: number, times: number[]) {
  const sorted = [...times].sort((a, b) => a - b);
  const median = sorted[sorted.length >> 1];
  perRow.push(`${name} | ${rows} rows | median ${median.toFixed(0)} ms (min ${sorted[0].toFixed(0)}, max ${sorted[sorted.length - 1].toFixed(0)}) | ${(median / rows * 1000).toFixed(1)} us/row`);
}

afterAll(() => {
  service?.kill('SIGTERM');
  console.log(perRow.join('\n'));
});

/** The relay stood in by fetch. */
async function relay(input: Record<string, unknown>) {
  const res = await fetch(new URL(String(input.path), String(input.baseUrl)), {
    method: String(input.method ?? 'GET'),
    headers: { Accept: 'application/json', Authorization: `Bearer ${String(input.token)}` },
  });
  return res.json();
}

type DownloadKind = 'file' | 'memory' | 'network';
const DOWNLOAD_NAMES: Record<DownloadKind, string> = {
  file: 'full download, merged and saved (file with fsync)',
  memory: 'full download, merged and saved (page share only, no file I/O)',
  network: 'network share: download and check every domain, no merge or save',
};

async function downloadOnce(kind: DownloadKind) {
  const dir = mkdtempSync(join(tmpdir(), 'kavro-bench-store-'));
  // The host's store commands are stood in by a file store.
  const bridge = fileStoreBridge(dir, { memory: kind === 'memory', relay, argsText: ARGS_TEXT });
  const api = new KavroApi(base, bridge);
  if (kind === 'network') {
    for (const domain of DATA_DOMAINS) await api.downloadDomain(token, domain, null);
    return;
  }
  const coordinator = new SyncCoordinator(new LocalStore(bridge), null);
  const failures = await coordinator.download(api, token, 'bench', true, () => true);
  if (failures.length > 0) throw new Error(`download failed: ${failures.map((f) => f.domain).join(',')}`);
}

describe('sync', () => {
  // Sizes in rising order, each with all three: the service only ever gains rows.
  for (const rows of SIZES) {
    for (const kind of ['file', 'memory', 'network'] as const) {
      const times: number[] = [];
      bench(
        `${DOWNLOAD_NAMES[kind]}: ${rows} rows`,
        async () => {
          const t0 = performance.now();
          await downloadOnce(kind);
          times.push(performance.now() - t0);
        },
        {
          iterations: 5, time: 0, warmupIterations: 1,
          setup: () => seed(rows),
          teardown: () => { if (times.length >= 5) noteRows(DOWNLOAD_NAMES[kind], rows, times.slice(-5)); },
        },
      );
    }
  }

  // `fresh`: every change made by a new page store, so the record is loaded first; otherwise the
  // store writes from the record its previous write left.
  for (const { memory, fresh } of [{ memory: false, fresh: false }, { memory: true, fresh: false }, { memory: false, fresh: true }]) {
    const dir = mkdtempSync(join(tmpdir(), 'kavro-bench-stage-'));
    const bridge = fileStoreBridge(dir, { memory, argsText: ARGS_TEXT });
    const store = new LocalStore(bridge);
    const coordinator = new SyncCoordinator(store, null);
    let n = 0;
    const what = fresh ? 'first change of a page: load' : 'later change: no load';
    bench(
      `stage one change with a ${STAGE_MIB} MiB data set (${what}, add entry, compare-and-set save${memory ? '; page share only, no file I/O' : ', file with fsync'})`,
      async () => {
        n += 1;
        const stager = fresh ? new SyncCoordinator(new LocalStore(bridge), null) : coordinator;
        await stager.stage('stage-user', { todos: [{ ...row(n, Date.now()), name: `改动 ${n}` }] });
      },
      {
        iterations: 20,
        time: 0,
        setup: async () => {
          const t = Date.now();
          // Rows until the data set's JSON text is 10 MiB of UTF-8.
          const todos: Record<string, unknown>[] = [];
          for (let i = 0, bytes = 0; bytes < STAGE_MIB * 1024 * 1024; i += 1) {
            todos.push({ ...row(i, t), note: 'x'.repeat(120) });
            bytes += Buffer.byteLength(JSON.stringify(todos[i])) + 1;
          }
          await store.saveSnapshot('stage-user', { todos });
          if (!memory) console.log(`store file: ${(statSync(join(dir, 'sync-data-stage-user.json')).size / 1e6).toFixed(1)} MB`);
        },
      },
    );
  }
});
