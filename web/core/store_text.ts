// The argument text of a store write, exactly as `JSON.stringify` writes the arguments, built from
// pieces: each large collection of the data set is written once and its text kept while the array
// lives. A full download commits every domain in its own write of the whole record, so without the
// pieces one download wrote every collection about fifteen times; now it writes each changed one
// once. Sound because data sets are never changed in place (sync_data.ts): a changed collection is
// a new array. The outbox and everything small are written afresh every time.
import type { LocalStoreFile } from './ipc_commands';
import { isCollectionKey } from './sync_data';

/** Collections shorter than this are cheaper to write again than to keep. */
export const KEPT_COLLECTION_ROWS = 256;

const collectionTexts = new WeakMap<readonly unknown[], string>();

type Plain = Record<string, unknown>;

/** A plain object or array that `JSON.stringify` writes member by member (no `toJSON` of its own). */
function writtenMemberwise(value: unknown): value is Plain {
  return typeof value === 'object' && value !== null && typeof (value as { toJSON?: unknown }).toJSON !== 'function';
}

function collectionText(rows: readonly unknown[]): string | undefined {
  if (rows.length < KEPT_COLLECTION_ROWS) return JSON.stringify(rows);
  let text = collectionTexts.get(rows);
  if (text === undefined) {
    text = JSON.stringify(rows);
    collectionTexts.set(rows, text);
  }
  return text;
}

/** `JSON.stringify(object)`, with `member` writing each value (undefined: the member is left out). */
function objectText(object: Plain, member: (key: string, value: unknown) => string | undefined): string {
  // `+` rather than join: engines keep long concatenations as ropes instead of copying them.
  let text = '{';
  let first = true;
  for (const key of Object.keys(object)) {
    const value = member(key, object[key]);
    if (value === undefined) continue;
    text += (first ? '' : ',') + JSON.stringify(key) + ':' + value;
    first = false;
  }
  return text + '}';
}

function dataText(data: unknown): string | undefined {
  if (!writtenMemberwise(data) || Array.isArray(data)) return JSON.stringify(data);
  return objectText(data, (key, value) =>
    isCollectionKey(key) && Array.isArray(value) && writtenMemberwise(value) ? collectionText(value) : JSON.stringify(value),
  );
}

/** `JSON.stringify(record)`. */
export function storeRecordText(record: LocalStoreFile): string {
  if (!writtenMemberwise(record)) return JSON.stringify(record);
  return objectText(record, (key, value) => (key === 'data' ? dataText(value) : JSON.stringify(value)));
}

/** `JSON.stringify` of the arguments of `storage_save_state`. */
export function saveStateArgsText(userId: string, state: LocalStoreFile, expectedRevision: number): string {
  const input = objectText({ userId, state, expectedRevision }, (key, value) =>
    key === 'state' ? storeRecordText(value as LocalStoreFile) : JSON.stringify(value),
  );
  return `{"input":${input}}`;
}
