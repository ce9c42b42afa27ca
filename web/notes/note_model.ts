// Note groups, notes and note images: the queries the screens read and the pure patch
// builders that turn a user action into rows for `saveEntities`. Nothing here writes.
import { cardSlotUpdates } from '../core/card_slots';
import { charCount, cutChars } from '../core/chars';
import { uuid as makeUuid } from '../core/model_ids';
import { parseAppColor } from '../core/model_properties';
import { type EntityPatch, stampAfter } from '../core/patch_stamp';
import type { SyncData, SyncRow } from '../core/sync_data';
import { timestampMillis } from '../core/time';
import { decodeBody, encodeBody, isBlankBody, type NoteLine, plainText } from './note_body';

export const MAX_NOTE_IMAGES = 9;
export const MAX_NOTE_TAGS = 5;
export const NOTE_GROUP_NAME_MAX = 10;
export const NOTE_TITLE_MAX = 50;
export const UNGROUPED_NOTE_GROUP_ID = '__ungrouped__';
export const DEFAULT_TAG_COLOR = 4281562867;

export type NoteSortMode = 'created_desc' | 'created_asc' | 'updated_desc' | 'updated_asc';

export const SORT_LABELS: readonly { mode: NoteSortMode; label: string }[] = [
  { mode: 'created_desc', label: '按创建时间倒序' },
  { mode: 'created_asc', label: '按创建时间正序' },
  { mode: 'updated_desc', label: '按修改时间倒序' },
  { mode: 'updated_asc', label: '按修改时间正序' },
];

export interface NoteGroup extends SyncRow {
  id: string;
  task_list_id: string | null;
  name: string;
  sort_mode: NoteSortMode;
  column_count: number;
  status: string;
  created_at: number;
  updated_at: number;
}

export interface Note extends SyncRow {
  id: string;
  group_id: string;
  title: string;
  content: string;
  tag_ids: string[];
  status: string;
  created_at: number;
  updated_at: number;
}

export interface NoteImage extends SyncRow {
  id: string;
  note_id: string;
  remote_key: string | null;
  mime_type: string;
  width: number;
  height: number;
  sort_index: number;
  status: string;
  created_at: number;
  updated_at: number;
}

export interface NoteTag {
  id: string;
  name: string;
  color: number;
  order: number;
}

export interface UploadedImage {
  id: string;
  width?: number;
  height?: number;
  mimeType?: string;
}

export interface NoteDraft {
  id: string;
  groupId: string | null;
  title: string;
  lines: NoteLine[];
  tagIds: string[];
  images: UploadedImage[];
  createdAt: number;
}

type Row = Record<string, unknown>;
const PERMANENTLY_DELETED = 'permanently_deleted';
const rows = (data: SyncData, key: string): SyncRow[] => (Array.isArray(data[key]) ? (data[key] as SyncRow[]) : []);
const isActive = (row: Row) => row.status === 'active';
const sameId = (a: unknown, b: unknown) => String(a ?? '') === String(b ?? '');
const num = (v: unknown) => (typeof v === 'number' && Number.isFinite(v) ? v : Number(v) || 0);

function tagColor(value: unknown): number {
  const c = parseAppColor(value);
  if (!c) return DEFAULT_TAG_COLOR;
  const argb = ((c.a << 24) | (c.r << 16) | (c.g << 8) | c.b) >>> 0;
  return argb === 0 ? DEFAULT_TAG_COLOR : argb;
}

export function activeTags(data: SyncData): NoteTag[] {
  return rows(data, 'tags')
    .filter((t) => t.status === undefined || t.status === null || t.status === 'active')
    .map((t) => ({ id: String(t.id), name: String(t.name ?? ''), color: tagColor(t.color), order: num(t.sort_order) }))
    .sort((a, b) => a.order - b.order);
}

function slotOrder(data: SyncData, type: string, entityId: unknown): number {
  const slot = rows(data, 'task_items').find((s) => s.type === type && sameId(s.entity_id, entityId) && isActive(s));
  return slot ? num(slot.sort_order) : 0;
}

export function groupsForList(data: SyncData, listId: string): NoteGroup[] {
  return (rows(data, 'note_groups') as NoteGroup[])
    .filter((g) => isActive(g) && sameId(g.task_list_id, listId))
    .map((g) => ({ g, order: slotOrder(data, 'NOTE_GROUP', g.id) }))
    .sort((a, b) => a.order - b.order || timestampMillis(a.g.created_at) - timestampMillis(b.g.created_at))
    .map((x) => x.g);
}

export function allGroups(data: SyncData): NoteGroup[] {
  const liveLists = new Set(rows(data, 'task_lists').filter(isActive).map((l) => String(l.id)));
  return (rows(data, 'note_groups') as NoteGroup[]).filter((g) => isActive(g) && liveLists.has(String(g.task_list_id ?? '')));
}

export function notesInGroup(data: SyncData, groupId: string | null | undefined): Note[] {
  const id = groupId || UNGROUPED_NOTE_GROUP_ID;
  return (rows(data, 'notes') as Note[]).filter((n) => isActive(n) && String(n.group_id || UNGROUPED_NOTE_GROUP_ID) === id);
}

export function sortNotes<T extends Row>(notes: readonly T[], mode: NoteSortMode | string): T[] {
  const field = mode.startsWith('updated') ? 'updated_at' : 'created_at';
  const dir = mode.endsWith('_asc') ? 1 : -1;
  return [...notes].sort((a, b) => {
    const d = timestampMillis(a[field]) - timestampMillis(b[field]);
    if (d) return d * dir;
    const ia = String(a.id ?? '');
    const ib = String(b.id ?? '');
    return (ia < ib ? -1 : ia > ib ? 1 : 0) * dir;
  });
}

export function imagesOf(data: SyncData, noteId: string): NoteImage[] {
  return (rows(data, 'note_images') as NoteImage[])
    .filter((i) => isActive(i) && sameId(i.note_id, noteId))
    .sort((a, b) => num(a.sort_index) - num(b.sort_index));
}

const two = (n: number) => String(n).padStart(2, '0');

export function formatNoteTime(ms: number, now: number = Date.now()): string {
  const d = new Date(ms);
  const clock = `${two(d.getMonth() + 1)}/${two(d.getDate())} ${two(d.getHours())}:${two(d.getMinutes())}`;
  return d.getFullYear() === new Date(now).getFullYear() ? clock : `${d.getFullYear()}/${clock}`;
}

export function noteSummary(note: Row): { title: string; summary: string; lines: NoteLine[] } {
  const lines = decodeBody(typeof note.content === 'string' ? note.content : '');
  return { title: String(note.title ?? ''), summary: plainText(lines).trim().replace(/\s+/g, ' '), lines };
}

export function validateGroupName(name: string): string | null {
  const trimmed = name.trim();
  if (!trimmed) return '请输入笔记组名称';
  if (charCount(trimmed) > NOTE_GROUP_NAME_MAX) return `笔记组名称最多${NOTE_GROUP_NAME_MAX}个字`;
  return null;
}

export function saveNoteError(draft: Pick<NoteDraft, 'title' | 'lines'>, groupValid: boolean): string | null {
  if (isBlankBody(draft.lines) && !draft.title.trim()) return '请输入笔记后再保存~';
  if (!groupValid) return '请选择笔记组';
  return null;
}

/** Whether a chosen group id may take a note: ungrouped, or one of `allGroups`. */
export function isValidNoteGroup(data: SyncData, groupId: string | null | undefined): boolean {
  if (!groupId || groupId === UNGROUPED_NOTE_GROUP_ID) return true;
  return allGroups(data).some((g) => g.id === groupId);
}

export function createGroupPatch(data: SyncData, listId: string, name: string, now: number = Date.now(), uuid = makeUuid): EntityPatch {
  const group: NoteGroup = {
    id: uuid(), task_list_id: listId, name: name.trim(), sort_mode: 'created_desc', column_count: 1,
    status: 'active', created_at: now, updated_at: now,
  };
  return { note_groups: [group], task_items: cardSlotUpdates(rows(data, 'task_items'), 'NOTE_GROUP', group, now) };
}

export function updateGroupPatch(data: SyncData, group: NoteGroup, now: number = Date.now()): EntityPatch {
  const stored = rows(data, 'note_groups').find((g) => sameId(g.id, group.id));
  const next = { ...group, updated_at: stampAfter(stored ?? group, now) };
  return { note_groups: [next], task_items: cardSlotUpdates(rows(data, 'task_items'), 'NOTE_GROUP', next, now) };
}

const retire = (row: SyncRow, now: number): SyncRow => ({ ...row, status: PERMANENTLY_DELETED, updated_at: stampAfter(row, now) });
const notRetired = (row: Row) => row.status !== PERMANENTLY_DELETED;

export function deleteGroupPatch(data: SyncData, group: NoteGroup, now: number = Date.now()): EntityPatch {
  const stored = rows(data, 'note_groups').find((g) => sameId(g.id, group.id)) ?? group;
  const notes = rows(data, 'notes').filter((n) => sameId(n.group_id, group.id) && notRetired(n));
  const noteIds = new Set(notes.map((n) => String(n.id)));
  const images = rows(data, 'note_images').filter((i) => noteIds.has(String(i.note_id)) && notRetired(i));
  const slots = rows(data, 'task_items').filter((s) => s.type === 'NOTE_GROUP' && sameId(s.entity_id, group.id) && notRetired(s));
  return {
    note_groups: notRetired(stored) ? [retire(stored, now)] : [],
    notes: notes.map((n) => retire(n, now)),
    note_images: images.map((i) => retire(i, now)),
    task_items: slots.map((s) => retire(s, now)),
  };
}

export function setExpandedPatch(data: SyncData, groupId: string, expanded: boolean, now: number = Date.now()): EntityPatch {
  const slot = rows(data, 'task_items').find((s) => s.type === 'NOTE_GROUP' && sameId(s.entity_id, groupId) && isActive(s));
  if (!slot) return {};
  return { task_items: [{ ...slot, is_expanded: expanded, updated_at: stampAfter(slot, now) }] };
}

/** Title as stored: line breaks become spaces, trimmed, at most 50 characters. */
export function cleanNoteTitle(title: string): string {
  return cutChars(title.replace(/[\r\n]/g, ' ').trim(), NOTE_TITLE_MAX);
}

export function saveNotePatch(data: SyncData, draft: NoteDraft, now: number = Date.now()): EntityPatch {
  const stored = rows(data, 'notes').find((n) => sameId(n.id, draft.id));
  const note: Note = {
    id: draft.id,
    group_id: draft.groupId || UNGROUPED_NOTE_GROUP_ID,
    title: cleanNoteTitle(draft.title),
    content: encodeBody(draft.lines),
    tag_ids: [...new Set(draft.tagIds)].slice(0, MAX_NOTE_TAGS),
    status: 'active',
    created_at: stored ? num(stored.created_at) : draft.createdAt,
    updated_at: stored ? stampAfter(stored, now) : now,
  };
  const own = rows(data, 'note_images').filter((i) => sameId(i.note_id, draft.id) && isActive(i));
  const known = new Set(rows(data, 'note_images').map((i) => String(i.id)));
  const imageIds = draft.lines.filter((l) => l.kind === 'img' && l.imageId).map((l) => l.imageId as string);
  const images: SyncRow[] = [];
  const seen = new Set<string>();
  imageIds.forEach((id, index) => {
    if (seen.has(id)) return;
    seen.add(id);
    const current = own.find((i) => String(i.id) === id);
    if (current) {
      if (num(current.sort_index) !== index) images.push({ ...current, sort_index: index, updated_at: stampAfter(current, now) });
      return;
    }
    if (known.has(id)) return;
    const upload = draft.images.find((u) => u.id === id);
    images.push({
      id, note_id: draft.id, remote_key: null, mime_type: upload?.mimeType || 'image/jpeg',
      width: upload?.width ?? 0, height: upload?.height ?? 0, sort_index: index, status: 'active', created_at: now, updated_at: now,
    });
  });
  const inBody = new Set(imageIds);
  for (const image of own) if (!inBody.has(String(image.id))) images.push(retire(image, now));
  return { notes: [note], note_images: images };
}

export function deleteNotePatch(data: SyncData, note: Note, now: number = Date.now()): EntityPatch {
  const stored = rows(data, 'notes').find((n) => sameId(n.id, note.id)) ?? note;
  const images = rows(data, 'note_images').filter((i) => sameId(i.note_id, note.id) && isActive(i));
  return { notes: [retire(stored, now)], note_images: images.map((i) => retire(i, now)) };
}

export function moveNotePatch(note: Note, groupId: string | null, now: number = Date.now()): EntityPatch {
  return { notes: [{ ...note, group_id: groupId || UNGROUPED_NOTE_GROUP_ID, updated_at: stampAfter(note, now) }] };
}
