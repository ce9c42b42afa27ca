// Test double of the host's store commands: one record per user kept as JSON text, written
// only when the expected revision matches (the host's compare-and-set). Fresh per test.
import type { IpcHandlers, LocalStoreFile } from './ipc_commands';

export interface HostStoreFake {
  files: Map<string, string>;
  handlers: IpcHandlers;
  saves: number;
  refused: number;
  /** Runs before each save is checked: lets a test play another window writing first. */
  beforeSave: ((userId: string) => void) | null;
  read(userId: string): LocalStoreFile;
  write(userId: string, record: Partial<LocalStoreFile>): void;
}

export function newStoreRecord(): LocalStoreFile {
  return { version: 2, data: null, outbox: [], updatedAt: 0, revision: 0, cursors: {}, auxiliary: {} };
}

export function createHostStoreFake(): HostStoreFake {
  const fake: HostStoreFake = {
    files: new Map(),
    saves: 0,
    refused: 0,
    beforeSave: null,
    read(userId) {
      const text = fake.files.get(userId);
      return text ? (JSON.parse(text) as LocalStoreFile) : newStoreRecord();
    },
    write(userId, record) {
      fake.files.set(userId, JSON.stringify({ ...newStoreRecord(), ...record }));
    },
    handlers: {
      storage_load_state: ({ input }) => fake.read(input.userId),
      storage_save_state: ({ input }) => {
        fake.beforeSave?.(input.userId);
        if (fake.read(input.userId).revision !== input.expectedRevision) {
          fake.refused += 1;
          return false;
        }
        fake.saves += 1;
        fake.files.set(input.userId, JSON.stringify({ ...input.state, updatedAt: Date.now() }));
        return true;
      },
    },
  };
  return fake;
}
