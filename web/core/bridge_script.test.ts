// The host's injected bridge script (src/shell/gtk/bridge.js) run against a stand-in window: what
// reaches the host for `invoke` and `invokeText`, on both of its transports.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import type { KavroIpc } from './bridge';

const SCRIPT = readFileSync(join(import.meta.dirname, '../../src/shell/gtk/bridge.js'), 'utf8')
  .replace('__KAVRO_LABEL__', '"main"')
  .replace('__KAVRO_SECRET__', '"s3cret"');

/** The page's bridge; `sent` holds [command, argument text] as the host receives them. */
function injected(native: boolean) {
  const sent: [string, string][] = [];
  const win: Record<string, unknown> = {
    webkit: {
      messageHandlers: {
        ipc: {
          postMessage(message: string) {
            const [secret, command, ...rest] = message.split('\n');
            expect(secret).toBe('s3cret');
            sent.push([command, rest.join('\n')]);
            return Promise.resolve('{"ok":true}');
          },
        },
      },
    },
    fetch: () => Promise.reject(new Error('no uploads here')),
  };
  if (native) {
    win.__kavro_bulk__ = (secret: string, command: string, text: string, done: (error: null, reply: string) => void) => {
      expect(secret).toBe('s3cret');
      sent.push([command, text]);
      done(null, '{"ok":true}');
      return true;
    };
  }
  new Function('window', 'TextDecoder', SCRIPT)(win, TextDecoder);
  return { ipc: win.__KAVRO_IPC__ as Required<KavroIpc>, sent };
}

describe.each([['the web extension', true], ['script messages', false]])('bridge script over %s', (_name, native) => {
  it('hands the page\'s argument text over unchanged, as invoke sends the same arguments', async () => {
    const { ipc, sent } = injected(native);
    const args = { input: { userId: 'u', state: { data: { todos: [{ id: 1, name: '卡 "\n' }] } }, expectedRevision: 2 } };
    await expect(ipc.invoke('storage_save_state', args)).resolves.toBe(true);
    await expect(ipc.invokeText('storage_save_state', JSON.stringify(args))).resolves.toBe(true);
    expect(sent).toEqual([['storage_save_state', JSON.stringify(args)], ['storage_save_state', JSON.stringify(args)]]);
  });

  it('refuses text that is not an object before anything is sent', async () => {
    const { ipc, sent } = injected(native);
    for (const text of ['@upload-1', '[1]', '', ' {}', 7 as unknown as string]) {
      await expect(ipc.invokeText('storage_save_state', text)).rejects.toBe('arguments must be the JSON text of an object');
    }
    await expect(ipc.invokeText(3 as unknown as string, '{}')).rejects.toBe('command must be a string');
    expect(sent).toEqual([]);
  });
});
