// Runs the today model's measurement by hand: npx vitest run --config bench/today/vitest.config.ts
import { defineConfig } from 'vitest/config';
import { fileURLToPath } from 'node:url';

export default defineConfig({
  root: fileURLToPath(new URL('.', import.meta.url)),
  test: { environment: 'node', include: ['*.measure.ts'], testTimeout: 600_000 },
});
