// Runs the sync benchmarks by hand: npx vitest bench --run --config bench/sync/vitest.bench.config.ts
import { defineConfig } from 'vitest/config';
import { fileURLToPath } from 'node:url';

export default defineConfig({
  root: fileURLToPath(new URL('.', import.meta.url)),
  test: {
    environment: 'node',
    include: [],
    benchmark: { include: ['*.bench.ts'] },
    testTimeout: 600_000,
    hookTimeout: 600_000,
  },
});
