// Attachments in the real host, joined to the desktop suite's session: a picture is prepared
// with WebKit's own JPEG encoder, uploaded through the service's apply steps and the host's
// `attachment_put` into the service's HTTPS object store, and shown again from its signed
// download URL. No product screen holds pictures yet: a test harness script is injected into
// the main window (e2e/browser/harness/attachments.tsx).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { harnessBundle, pageCaller } from './harness.mjs';

const browserSuite = join(process.cwd(), 'e2e/browser');
const { emailCode, startService } = await import(pathToFileURL(join(browserSuite, 'support.mjs')).href);

const EMAIL = 'desktop-attachments@kavro.test';

export function attachmentTests({ browser, binary, use, invoke, eventually }) {
  const serviceBinary = join(dirname(binary), '../service/kavro_service');
  const shots = join(dirname(process.env.KAVRO_E2E_REPORT ?? '/tmp/x'), 'screens');
  const shot = (name) => {
    mkdirSync(shots, { recursive: true });
    execFileSync('import', ['-window', 'root', join(shots, name)]);
  };
  const call = pageCaller(browser, 'kavroAttachmentE2E');

  return [
    {
      name: 'attachments: a picture prepared in WebKit goes through the host to the HTTPS object store and shows again from its download URL',
      fn: async () => {
        // The service's data folder was made by run.sh: its certificate is KAVRO_EXTRA_CA_FILE.
        const dataDir = process.env.KAVRO_E2E_SERVICE_DIR;
        assert.ok(dataDir && process.env.KAVRO_EXTRA_CA_FILE === join(dataDir, 'cert.pem'), 'run.sh prepares the service folder and its certificate');
        const service = await startService(serviceBinary, { dataDir, corsOrigin: 'http://127.0.0.1:9' });
        try {
          const { script, style } = await harnessBundle(join(browserSuite, 'harness/attachments.tsx'), 'kavroAttachmentHarness');
          await use('main');
          await invoke('plugin:window|show');
          await browser.execute((s, css) => {
            const el = document.createElement('style');
            el.textContent = css;
            document.head.appendChild(el);
            (0, eval)(s);
          }, script, style);
          await call('signIn', service.base, EMAIL, await emailCode(service.base, EMAIL));

          const id = `e2e-${Date.now()}`;
          const result = await call('upload', id);
          assert.equal(result.error, undefined, `upload failed: ${result.error}`);
          assert.deepEqual([result.prepared.width, result.prepared.height], [1600, 1200]);
          assert.deepEqual(result.prepared.head, [0xff, 0xd8, 0xff], 'the bytes are a JPEG');
          assert.ok(result.prepared.size > 0 && result.prepared.size <= 1024 * 1024, `size ${result.prepared.size}`);
          assert.match(result.url, /^https:\/\/127\.0\.0\.1:\d+\/objects\/[0-9a-f]{32}\?expires=\d+&signature=/);

          // What the object store keeps is exactly what the page prepared.
          const key = new URL(result.url).pathname.split('/').pop();
          const stored = readFileSync(join(dataDir, 'objects', key));
          assert.equal(createHash('md5').update(stored).digest('hex'), result.prepared.md5);

          await browser.execute((i) => window.kavroAttachmentE2E.show([i]), id);
          const shown = await eventually(
            () => browser.execute(() => {
              const img = document.querySelector('#kavro-attachment-shown img');
              return img ? { src: img.getAttribute('src'), complete: img.complete, width: img.naturalWidth, height: img.naturalHeight } : null;
            }),
            (s) => s && s.complete && s.width > 0,
            15000,
          );
          assert.deepEqual(shown, { src: result.url, complete: true, width: 1600, height: 1200 });
          shot('attachment-desktop.png');

          // A click opens the preview over the page; Escape closes it and the focus returns.
          await (await browser.$(`[aria-label="图片 ${id}"]`)).click();
          const open = await eventually(
            () => browser.execute(() => ({
              dialog: Boolean(document.querySelector('[role="dialog"][aria-label="图片预览"]')),
              focus: document.activeElement?.getAttribute('aria-label') ?? null,
              width: document.querySelector('[role="dialog"] img')?.naturalWidth ?? 0,
            })),
            (s) => s.dialog && s.width > 0,
          );
          assert.deepEqual(open, { dialog: true, focus: '关闭图片预览', width: 1600 });
          shot('attachment-preview-desktop.png');
          await browser.keys(['Escape']);
          const closed = await eventually(
            () => browser.execute(() => ({
              dialog: Boolean(document.querySelector('[role="dialog"][aria-label="图片预览"]')),
              focus: document.activeElement?.getAttribute('aria-label') ?? null,
            })),
            (s) => !s.dialog,
          );
          assert.deepEqual(closed, { dialog: false, focus: `图片 ${id}` });
        } finally {
          await browser.execute(() => document.getElementById('kavro-attachment-shown')?.remove()).catch(() => undefined);
          await service.stop();
        }
      },
    },
  ];
}
