// Stand-in for the host in the benchmarks: the page's share of the IPC cost is kept (the record
// is serialised once on the way out and parsed once on the way in) and the record is written to
// a real file with fsync and an atomic rename. The host's own parsing is not measured here.
import { closeSync, existsSync, fsyncSync, openSync, readFileSync, renameSync, writeSync } from 'node:fs';
import { join } from 'node:path';
import { desktopBridge, type Bridge } from '../../web/core/bridge';

const NEW_RECORD = '{"version":2,"data":null,"outbox":[],"updatedAt":0,"revision":0,"cursors":{},"auxiliary":{}}';

export interface StandInOptions {
  relay?: (input: Record<string, unknown>) => Promise<unknown>;
  /** Keep the record text in memory: measures the page's share without the file I/O. */
  memory?: boolean;
}

export function fileStoreBridge(dir: string, options: StandInOptions = {}): Bridge {
  const { relay, memory = false } = options;
  const texts = new Map<string, string>();
  const path = (userId: string) => join(dir, `sync-data-${encodeURIComponent(userId)}.json`);
  const revisions = new Map<string, number>();
  // Each command receives the page's arguments and returns the reply as JSON text.
  const commands: Record<string, (args: Record<string, any>) => Promise<string> | string> = {
    storage_load_state: ({ input }) => {
      if (memory) return texts.get(input.userId) ?? NEW_RECORD;
      return existsSync(path(input.userId)) ? readFileSync(path(input.userId), 'utf8') : NEW_RECORD;
    },
    storage_save_state: ({ input }) => {
      // The page's serialisation of the record: written as it is.
      const text = JSON.stringify(input.state);
      if ((revisions.get(input.userId) ?? 0) !== input.expectedRevision) return 'false';
      revisions.set(input.userId, input.state.revision);
      if (memory) {
        texts.set(input.userId, text);
        return 'true';
      }
      const tmp = `${path(input.userId)}.tmp`;
      const fd = openSync(tmp, 'w', 0o600);
      writeSync(fd, text);
      fsyncSync(fd);
      closeSync(fd);
      renameSync(tmp, path(input.userId));
      return 'true';
    },
    api_request: async ({ input }) => JSON.stringify(await relay!(input)),
  };
  return desktopBridge({
    label: 'main',
    async invoke(command, args = {}) {
      // The page serialises the arguments (done by the command) and parses the reply.
      return JSON.parse(await commands[command](args as Record<string, any>));
    },
    listen: async () => () => undefined,
    emit: () => undefined,
  });
}
