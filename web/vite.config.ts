/// <reference types="vitest/config" />
import { build, createServer, defineConfig, type Plugin } from 'vite';
import react from '@vitejs/plugin-react';
import { fileURLToPath } from 'node:url';

const root = fileURLToPath(new URL('.', import.meta.url));
const configFile = fileURLToPath(import.meta.url);

/**
 * The signed-in frame, drawn at build time into the page: its templates (rendered by the
 * server renderer from the frame's components) and the inline script that puts them in place
 * from the stored preferences before the first paint (app/frame_prelude.ts).
 */
function prerenderedFrame(): Plugin {
  const templates = async () => {
    const server = await createServer({
      configFile,
      logLevel: 'error',
      appType: 'custom',
      server: { middlewareMode: true, hmr: false, ws: false },
    });
    try {
      const module = await server.ssrLoadModule('/app/layout/frame_prerender.tsx');
      return (module.frameShellTemplates as (css: string) => string)('');
    } finally {
      await server.close();
    }
  };
  const prelude = async () => {
    const out = await build({
      configFile: false,
      root,
      logLevel: 'error',
      build: {
        write: false,
        minify: true,
        lib: { entry: `${root}app/frame_prelude.ts`, formats: ['iife'], name: 'kavroFramePrelude' },
        // Only what the script uses: the stylesheet and components beside it in the same folders stay out.
        rolldownOptions: { treeshake: { moduleSideEffects: false } },
      },
    });
    const outputs = (Array.isArray(out) ? out : [out]) as { output: { type: string; code?: string }[] }[];
    const chunk = outputs.flatMap((o) => o.output).find((o) => o.type === 'chunk');
    if (!chunk?.code) throw new Error('the frame prelude did not build');
    return chunk.code.replaceAll('</script', '<\\/script');
  };
  return {
    name: 'kavro-prerendered-frame',
    apply: 'build',
    transformIndexHtml: {
      order: 'post',
      async handler(html, ctx) {
        const [parts, script] = await Promise.all([templates(), prelude()]);
        const app = '<div id="app"></div>';
        if (!html.includes(app)) throw new Error('index.html has no app element');
        // The frame is drawn before any chunk loads: each of its classes must be in the page's first style sheet.
        const sheets = [...(ctx.chunk?.viteMetadata?.importedCss ?? [])].map((name) => {
          const asset = ctx.bundle?.[name];
          return asset?.type === 'asset' ? String(asset.source) : '';
        });
        const css = sheets.join("\n");
        const classes = new Set([...parts.matchAll(/class="([^"]*)"/g)].flatMap((m) => m[1].split(/\s+/)));
        const missing = [...classes].filter((name) => name && name !== 'app-root' && !name.startsWith('lucide') && !css.includes(`.${name}`));
        if (missing.length > 0) throw new Error(`the drawn frame's classes are not in the first style sheet: ${missing.join(' ')}`);
        return html.replace(app, () => `${app}${parts}<script>${script}</script>`);
      },
    },
  };
}

export default defineConfig({
  root,
  base: '/',
  plugins: [react(), prerenderedFrame()],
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
      // changes: a due day or a day count must not move with the clock change. Their engine tests only:
      // the component tests draw what the engines compute, and ran this zone at twice the engines' cost.
      // Not extended: an extended project would add the whole suite's include to its own.
      {
        plugins: [react()],
        test: {
          name: 'web-new-york',
          root,
          environment: 'jsdom',
          include: ['{todos,plans,events,health,ledger,views}/**/*.test.ts'],
          env: { TZ: 'America/New_York' },
          testTimeout: 30_000,
        },
      },
    ],
  },
});
