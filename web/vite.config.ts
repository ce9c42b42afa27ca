/// <reference types="vitest/config" />
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import { fileURLToPath } from 'node:url';

const root = fileURLToPath(new URL('.', import.meta.url));

export default defineConfig({
  root,
  base: '/',
  plugins: [react()],
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    // The build is embedded in the host: no source maps, one script, one stylesheet.
    sourcemap: false,
    assetsInlineLimit: 0,
  },
  test: {
    root,
    environment: 'jsdom',
    include: ['**/*.test.{ts,tsx}'],
    exclude: ['node_modules/**', 'dist/**'],
    // Component tests drive antd with simulated typing; on a busy two-core machine a few take
    // seconds. The limit catches a hang, not a slow run.
    testTimeout: 30_000,
    projects: [
      // The whole suite in the zone of the test run (Asia/Shanghai).
      { extends: true, test: { name: 'web' } },
      // The day engines (todos, plans, goals, events, health, ledger) again in a zone with daylight-saving
      // changes: a due day or a day count must not move with the clock change. Not extended: an extended
      // project would add the whole suite's include to its own.
      {
        plugins: [react()],
        test: {
          name: 'web-new-york',
          root,
          environment: 'jsdom',
          include: ['{todos,plans,events,health,ledger,views}/**/*.test.{ts,tsx}'],
          env: { TZ: 'America/New_York' },
          testTimeout: 30_000,
        },
      },
    ],
  },
});
