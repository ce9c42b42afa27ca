// A note as its cards and tiles show it: the note, its pictures in body order, and its tags.
import type { SyncData } from '../core/sync_data';
import { decodeBody } from './note_body';
import { activeTags, imagesOf, type Note, type NoteTag } from './note_model';

export interface NoteItem {
  note: Note;
  imageIds: string[];
  tags: NoteTag[];
}

/** The pictures of the body that are live records first, then the remaining live records, each once. */
export function noteImageIds(data: SyncData, note: Note): string[] {
  const records = imagesOf(data, String(note.id)).map((i) => String(i.id));
  const live = new Set(records);
  const ids: string[] = [];
  for (const line of decodeBody(typeof note.content === 'string' ? note.content : '')) {
    if (line.kind === 'img' && line.imageId && live.has(line.imageId) && !ids.includes(line.imageId)) ids.push(line.imageId);
  }
  for (const id of records) if (!ids.includes(id)) ids.push(id);
  return ids;
}

export function noteItems(data: SyncData, notes: readonly Note[]): NoteItem[] {
  const tags = new Map(activeTags(data).map((t) => [t.id, t]));
  return notes.map((note) => ({
    note,
    imageIds: noteImageIds(data, note),
    tags: (Array.isArray(note.tag_ids) ? note.tag_ids : []).map((id) => tags.get(String(id))).filter((t): t is NoteTag => Boolean(t)),
  }));
}
