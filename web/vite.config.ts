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
    projects: [
      // The whole suite in the zone of the test run (Asia/Shanghai).
      { extends: true, test: { name: 'web' } },
      // The day engines (todos, plans, goals, events) again in a zone with daylight-saving
      // changes: a due day or a day count must not move with the clock change. Not extended: an extended
      // project would add the whole suite's include to its own.
      {
        plugins: [react()],
        test: {
          name: 'web-new-york',
          root,
          environment: 'jsdom',
          include: ['{todos,plans,events,views}/**/*.test.{ts,tsx}'],
          env: { TZ: 'America/New_York' },
        },
      },
    ],
  },
});
