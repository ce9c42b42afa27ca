// Stand-in for the host in the benchmarks: the page's share of the IPC cost is kept (the record
// is serialised once on the way out and parsed once on the way in) and the record is written to
// a real file with fsync and an atomic rename. The host's own parsing is not measured here.
// Like the host's bridge it takes a store write's arguments as the text the page wrote.
import { closeSync, existsSync, fsyncSync, openSync, readFileSync, renameSync, writeSync } from 'node:fs';
import { join } from 'node:path';
import { desktopBridge, type Bridge } from '../../web/core/bridge';

// The page writes a store write's arguments in this order (store_text.ts): the stand-in takes the
// record's text out of them without parsing it, the host's share.
const SAVE_ARGS = /^\{"input":\{"userId":("(?:[^"\\]|\\.)*"),"state":/;
const SAVE_ARGS_END = /,"expectedRevision":(\d+)\}\}$/;

const NEW_RECORD = '{"version":2,"data":null,"outbox":[],"updatedAt":0,"revision":0,"cursors":{},"auxiliary":{}}';

export interface StandInOptions {
  relay?: (input: Record<string, unknown>) => Promise<unknown>;
  /** Keep the record text in memory: measures the page's share without the file I/O. */
  memory?: boolean;
  /** Take a store write's arguments as text (default), or only as values as older hosts did. */
  argsText?: boolean;
}

export function fileStoreBridge(dir: string, options: StandInOptions = {}): Bridge {
  const { relay, memory = false, argsText = true } = options;
  const texts = new Map<string, string>();
  const path = (userId: string) => join(dir, `sync-data-${encodeURIComponent(userId)}.json`);
  const revisions = new Map<string, number>();
  // Each command receives the page's arguments and returns the reply as JSON text.
  const commands: Record<string, (args: Record<string, any>) => Promise<string> | string> = {
    storage_load_state: ({ input }) => {
      if (memory) return texts.get(input.userId) ?? NEW_RECORD;
      return existsSync(path(input.userId)) ? readFileSync(path(input.userId), 'utf8') : NEW_RECORD;
    },
    // The page's serialisation of the record (a page without the text form): written as it is.
    storage_save_state: ({ input }) => save(input.userId, JSON.stringify(input.state), input.expectedRevision),
    api_request: async ({ input }) => JSON.stringify(await relay!(input)),
  };
  function save(userId: string, text: string, expectedRevision: number): string {
    if ((revisions.get(userId) ?? 0) !== expectedRevision) return 'false';
    revisions.set(userId, expectedRevision + 1);
    if (memory) {
      texts.set(userId, text);
      return 'true';
    }
    const tmp = `${path(userId)}.tmp`;
    const fd = openSync(tmp, 'w', 0o600);
    writeSync(fd, text);
    fsyncSync(fd);
    closeSync(fd);
    renameSync(tmp, path(userId));
    return 'true';
  }
  const invoke = async (command: string, args = {}) =>
    // The page serialises the arguments (done by the command) and parses the reply.
    JSON.parse(await commands[command](args as Record<string, any>));
  const invokeText = async (command: string, text: string) => {
    const head = command === 'storage_save_state' ? SAVE_ARGS.exec(text.slice(0, 4096)) : null;
    const tail = head ? SAVE_ARGS_END.exec(text.slice(-64)) : null;
    if (!head || !tail) return invoke(command, JSON.parse(text));
    const state = text.slice(head[0].length, text.length - tail[0].length);
    return JSON.parse(save(JSON.parse(head[1]), state, Number(tail[1])));
  };
  return desktopBridge({
    label: 'main',
    invoke,
    ...(argsText ? { invokeText } : {}),
    listen: async () => () => undefined,
    emit: () => undefined,
  });
}
