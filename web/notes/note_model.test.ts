import { describe, expect, it } from 'vitest';
import { createEmptySyncData, type SyncData } from '../core/sync_data';
import { EMPTY_STYLE, type NoteLine } from './note_body';
import {
  activeTags, allGroups, createGroupPatch, formatNoteTime, noteSummary, notesInGroup, deleteGroupPatch, deleteNotePatch, groupsForList, moveNotePatch, type Note, type NoteDraft,
  type NoteGroup, saveNoteError, saveNotePatch, setExpandedPatch, sortNotes, updateGroupPatch, validateGroupName,
} from './note_model';

const NOW = 1_750_000_000_000;
const p = (text: string): NoteLine => ({ kind: 'p', spans: text ? [{ text, bold: false }] : [], style: { ...EMPTY_STYLE } });
const img = (id: string): NoteLine => ({ kind: 'img', spans: [], style: { ...EMPTY_STYLE }, imageId: id });

const group = (id: string, extra: Partial<NoteGroup> = {}): NoteGroup => ({
  id, task_list_id: 'L', name: id, sort_mode: 'created_desc', column_count: 1, status: 'active', created_at: 1, updated_at: 10, ...extra,
});
const note = (id: string, groupId: string, extra: Partial<Note> = {}): Note => ({
  id, group_id: groupId, title: id, content: '[]', tag_ids: [], status: 'active', created_at: 1, updated_at: 10, ...extra,
});
const image = (id: string, noteId: string, sortIndex: number, extra = {}) => ({
  id, note_id: noteId, remote_key: 'k', mime_type: 'image/png', width: 10, height: 10, sort_index: sortIndex, status: 'active', created_at: 1, updated_at: 10, ...extra,
});
const data = (parts: Partial<SyncData>): SyncData => ({ ...createEmptySyncData(), ...parts });
const draft = (extra: Partial<NoteDraft> = {}): NoteDraft => ({
  id: 'n1', groupId: 'g1', title: '标题', lines: [p('正文')], tagIds: [], images: [], createdAt: NOW - 5, ...extra,
});

describe('validation', () => {
  it.each([
    ['  ', '请输入笔记组名称'],
    ['一二三四五六七八九十', null],
    ['一二三四五六七八九十十', '笔记组名称最多10个字'],
    ['😀😀😀😀😀😀😀😀😀😀', null],
  ])('validateGroupName(%j)', (name, message) => {
    expect(validateGroupName(name)).toBe(message);
  });

  it.each([
    ['blank title and an image-only body', { title: '  ', lines: [img('a'), p(' ')] }, true, '请输入笔记后再保存~'],
    ['blank body wins over a bad group', { title: '', lines: [p('')] }, false, '请输入笔记后再保存~'],
    ['a title alone is enough', { title: 'x', lines: [p('')] }, true, null],
    ['an invalid group', { title: 'x', lines: [p('')] }, false, '请选择笔记组'],
  ])('saveNoteError: %s', (_n, d, valid, message) => {
    expect(saveNoteError(d, valid)).toBe(message);
  });
});

describe('queries', () => {
  it('sortNotes orders by the mode, ties by id in the same direction', () => {
    const notes = [note('b', 'g', { created_at: 5, updated_at: 9 }), note('a', 'g', { created_at: 5, updated_at: 7 }), note('c', 'g', { created_at: 3, updated_at: 8 })];
    expect(sortNotes(notes, 'created_desc').map((n) => n.id)).toEqual(['b', 'a', 'c']);
    expect(sortNotes(notes, 'created_asc').map((n) => n.id)).toEqual(['c', 'a', 'b']);
    expect(sortNotes(notes, 'updated_desc').map((n) => n.id)).toEqual(['b', 'c', 'a']);
    expect(sortNotes(notes, 'updated_asc').map((n) => n.id)).toEqual(['a', 'c', 'b']);
  });

  it('groupsForList follows the active slot order, then creation', () => {
    const d = data({
      note_groups: [group('g1', { created_at: 3 }), group('g2', { created_at: 2 }), group('g3', { created_at: 1 }), group('gx', { status: 'permanently_deleted' })],
      task_items: [
        { id: 's1', type: 'NOTE_GROUP', entity_id: 'g1', sort_order: 0, status: 'active' },
        { id: 's2', type: 'NOTE_GROUP', entity_id: 'g2', sort_order: 1, status: 'active' },
        { id: 's3', type: 'NOTE_GROUP', entity_id: 'g3', sort_order: 0, status: 'deleted' },
      ],
    });
    expect(groupsForList(d, 'L').map((g) => g.id)).toEqual(['g3', 'g1', 'g2']);
  });

  it('formats note times by year and sums a body up on one line', () => {
    const now = new Date(2025, 5, 1).getTime();
    expect(formatNoteTime(new Date(2025, 0, 2, 8, 5).getTime(), now)).toBe('01/02 08:05');
    expect(formatNoteTime(new Date(2024, 11, 31, 23, 59).getTime(), now)).toBe('2024/12/31 23:59');
    const content = '[{"k":"p","s":[{"t":"  第一行 "}]},{"k":"img","i":"a"},{"k":"ul","s":[{"t":"二\\t 三"}]}]';
    expect(noteSummary(note('n', 'g', { title: '题', content }))).toMatchObject({ title: '题', summary: '第一行 二 三' });
  });

  it('notes and groups that count: active, ungrouped by default, groups on live lists', () => {
    const d = data({
      task_lists: [{ id: 'L', status: 'active' }, { id: 'X', status: 'deleted' }],
      note_groups: [group('g1'), group('g2', { task_list_id: 'X' })],
      notes: [note('a', '__ungrouped__'), note('b', ''), note('c', 'g1'), note('d', 'g1', { status: 'permanently_deleted' })],
    });
    expect(allGroups(d).map((g) => g.id)).toEqual(['g1']);
    expect(notesInGroup(d, null).map((n) => n.id)).toEqual(['a', 'b']);
    expect(notesInGroup(d, 'g1').map((n) => n.id)).toEqual(['c']);
  });

  it('activeTags reads colours as ARGB with the default for none or 0', () => {
    const d = data({ tags: [
      { id: 't2', name: 'b', color: '#ff0000', sort_order: 2 }, { id: 't1', name: 'a', color: 0, sort_order: 1, status: 'active' },
      { id: 't3', name: 'c', status: 'deleted' },
    ] });
    expect(activeTags(d)).toEqual([
      { id: 't1', name: 'a', color: 4281562867, order: 1 }, { id: 't2', name: 'b', color: 0xffff0000, order: 2 },
    ]);
  });
});

describe('group patches', () => {
  it('createGroupPatch makes the group and its card slot after the list\'s active slots', () => {
    const d = data({ task_items: [{ id: 'x', task_list_id: 'L', type: 'EVENT_ITEM', entity_id: 'e', sort_order: 4, status: 'active' }] });
    const patch = createGroupPatch(d, 'L', '  读书  ', NOW, () => 'G');
    expect(patch.note_groups).toEqual([{ id: 'G', task_list_id: 'L', name: '读书', sort_mode: 'created_desc', column_count: 1, status: 'active', created_at: NOW, updated_at: NOW }]);
    expect(patch.task_items).toEqual([{
      id: 'note_group-G', task_list_id: 'L', type: 'NOTE_GROUP', entity_id: 'G', sort_order: 5, is_visible: true, is_expanded: true,
      extra_params: '{}', status: 'active', created_at: NOW, updated_at: NOW,
    }]);
  });

  it('updateGroupPatch moves the card with the group and stamps past a clock behind', () => {
    const stored = group('g1', { updated_at: NOW + 100 });
    const d = data({ note_groups: [stored], task_items: [{ id: 'note_group-g1', task_list_id: 'L', type: 'NOTE_GROUP', entity_id: 'g1', status: 'active', updated_at: 5 }] });
    const patch = updateGroupPatch(d, { ...stored, task_list_id: 'M' }, NOW);
    expect(patch.note_groups?.[0].updated_at).toBe(NOW + 101);
    expect(patch.task_items).toMatchObject([{ id: 'note_group-g1', task_list_id: 'M' }]);
  });

  it('deleteGroupPatch takes its notes, their images and its slots, skipping rows already gone', () => {
    const d = data({
      note_groups: [group('g1')],
      notes: [note('n1', 'g1'), note('n2', 'g1'), note('n3', 'g1'), note('n4', 'g1', { status: 'permanently_deleted' }), note('other', 'g2')],
      note_images: [image('i1', 'n1', 0), image('i2', 'n2', 0), image('i3', 'other', 0)],
      task_items: [{ id: 'note_group-g1', type: 'NOTE_GROUP', entity_id: 'g1', status: 'active', updated_at: NOW + 7 }],
    });
    const patch = deleteGroupPatch(d, group('g1'), NOW);
    expect(patch.note_groups?.map((r) => r.id)).toEqual(['g1']);
    expect(patch.notes?.map((r) => r.id)).toEqual(['n1', 'n2', 'n3']);
    expect(patch.note_images?.map((r) => r.id)).toEqual(['i1', 'i2']);
    expect(patch.task_items?.map((r) => [r.id, r.updated_at])).toEqual([['note_group-g1', NOW + 8]]);
    const all = [...patch.note_groups!, ...patch.notes!, ...patch.note_images!, ...patch.task_items!];
    expect(all.every((r) => r.status === 'permanently_deleted' && (r.updated_at as number) >= NOW)).toBe(true);
  });

  it('setExpandedPatch writes the active slot only', () => {
    const d = data({ task_items: [{ id: 's', type: 'NOTE_GROUP', entity_id: 'g1', status: 'active', is_expanded: true, updated_at: 3 }] });
    expect(setExpandedPatch(d, 'g1', false, NOW)).toEqual({ task_items: [{ id: 's', type: 'NOTE_GROUP', entity_id: 'g1', status: 'active', is_expanded: false, updated_at: NOW }] });
    expect(setExpandedPatch(d, 'g2', false, NOW)).toEqual({});
  });
});

describe('saveNotePatch', () => {
  it('cleans the title, keeps five distinct tags and writes new images with their upload', () => {
    const patch = saveNotePatch(data({}), draft({
      title: ` 第一行\r\n第二行${'长'.repeat(60)}`,
      tagIds: ['a', 'b', 'a', 'c', 'd', 'e', 'f'],
      lines: [p('x'), img('i1'), img('i2')],
      images: [{ id: 'i2', width: 640, height: 480, mimeType: 'image/png' }],
      groupId: null,
    }), NOW);
    const [n] = patch.notes!;
    expect(n.title).toBe(`第一行  第二行${'长'.repeat(42)}`);
    expect([...(n.title as string)].length).toBe(50);
    expect(n.tag_ids).toEqual(['a', 'b', 'c', 'd', 'e']);
    expect(n.group_id).toBe('__ungrouped__');
    expect(n).toMatchObject({ created_at: NOW - 5, updated_at: NOW, status: 'active' });
    expect(patch.note_images).toEqual([
      { id: 'i1', note_id: 'n1', remote_key: null, mime_type: 'image/jpeg', width: 0, height: 0, sort_index: 0, status: 'active', created_at: NOW, updated_at: NOW },
      { id: 'i2', note_id: 'n1', remote_key: null, mime_type: 'image/png', width: 640, height: 480, sort_index: 1, status: 'active', created_at: NOW, updated_at: NOW },
    ]);
  });

  it('a removed image line retires its row; a reorder rewrites only the rows whose index changed', () => {
    const stored = note('n1', 'g1', { created_at: 77, updated_at: NOW + 50 });
    const d = data({ notes: [stored], note_images: [image('a', 'n1', 0), image('b', 'n1', 1), image('c', 'n1', 2), image('d', 'n1', 3)] });
    const patch = saveNotePatch(d, draft({ lines: [img('b'), img('a'), p('t'), img('c')] }), NOW);
    expect(patch.notes?.[0]).toMatchObject({ created_at: 77, updated_at: NOW + 51 });
    expect(patch.note_images?.map((r) => [r.id, r.sort_index, r.status])).toEqual([
      ['b', 0, 'active'], ['a', 1, 'active'], ['d', 3, 'permanently_deleted'],
    ]);
  });

  it('deleteNotePatch and moveNotePatch stamp forward', () => {
    const n = note('n1', 'g1', { updated_at: NOW + 9 });
    const d = data({ notes: [n], note_images: [image('a', 'n1', 0), image('z', 'n1', 1, { status: 'permanently_deleted' })] });
    const del = deleteNotePatch(d, n, NOW);
    expect(del.notes).toMatchObject([{ id: 'n1', status: 'permanently_deleted', updated_at: NOW + 10 }]);
    expect(del.note_images?.map((r) => r.id)).toEqual(['a']);
    expect(moveNotePatch(n, null, NOW).notes).toMatchObject([{ group_id: '__ungrouped__', updated_at: NOW + 10 }]);
    expect(moveNotePatch(n, 'g2', NOW + 100).notes).toMatchObject([{ group_id: 'g2', updated_at: NOW + 100 }]);
  });
});
