// The sync benchmarks with a CPU profile per worker, written to $PROF_DIR (open it in a browser's
// profiler, or sum self times per function): where a download's time goes as the data set grows.
//   PROF_DIR=/tmp/prof KAVRO_BENCH_ROWS=100000 npx vitest bench --run --config bench/sync/vitest.prof.config.ts -t "page share"
import { defineConfig, mergeConfig } from 'vitest/config';
import bench from './vitest.bench.config';

export default mergeConfig(
  bench,
  defineConfig({
    test: {
      pool: 'forks',
      execArgv: ['--cpu-prof', `--cpu-prof-dir=${process.env.PROF_DIR ?? 'cpu-profiles'}`],
    },
  }),
);
