// What a note offers wherever it is shown (a group card, the records page): its menu, the
// delete question, the picture preview and the note editor, drawn above the page.
import { type ReactNode, useState } from 'react';
import { CardContextMenu, ImagePreview } from '../ui';
import { plainText, decodeBody } from './note_body';
import { allGroups, deleteNotePatch, moveNotePatch, type Note, UNGROUPED_NOTE_GROUP_ID } from './note_model';
import type { NoteItem } from './note_items';
import { NoteEditor, type NoteEditorRequest } from './NoteEditor';
import { ConfirmSheet } from './EditorParts';
import { useNotesStore } from './notes_store';
import type { NoteHandlers } from './NoteCards';

/** Title and text of a note for the clipboard; empty parts left out. */
export function noteClipboardText(note: Note): string {
  return [String(note.title ?? '').trim(), plainText(decodeBody(note.content)).trim()].filter(Boolean).join('\n');
}

export interface NoteMenus {
  handlers: NoteHandlers;
  openEditor(request: NoteEditorRequest): void;
  overlays: ReactNode;
}

export function useNoteMenus(clipboard: Pick<Clipboard, 'writeText'> | undefined = globalThis.navigator?.clipboard): NoteMenus {
  const store = useNotesStore();
  const [menu, setMenu] = useState<{ item: NoteItem; x: number; y: number } | null>(null);
  const [deleting, setDeleting] = useState<Note | null>(null);
  const [editor, setEditor] = useState<{ key: number; request: NoteEditorRequest } | null>(null);
  const [preview, setPreview] = useState<string | null>(null);
  const openEditor = (request: NoteEditorRequest) => setEditor({ key: Date.now(), request });

  const copyText = async (note: Note) => {
    try {
      if (!clipboard) throw new Error('no clipboard');
      await clipboard.writeText(noteClipboardText(note));
      store.message('笔记内容复制成功!');
    } catch {
      store.message('复制失败，请手动选中文字复制');
    }
  };

  const menuItems = (item: NoteItem) => {
    const note = item.note;
    const own = String(note.group_id || UNGROUPED_NOTE_GROUP_ID);
    const targets = [
      ...(own === UNGROUPED_NOTE_GROUP_ID ? [] : [{ id: null as string | null, name: '未分组' }]),
      ...allGroups(store.data).filter((g) => g.id !== own).map((g) => ({ id: g.id as string | null, name: g.name })),
    ];
    return [
      { label: '复制文字', onClick: () => void copyText(note) },
      { label: '复制为新笔记', onClick: () => openEditor({ mode: 'copy', noteId: String(note.id) }) },
      ...(targets.length
        ? [{ label: '移动至', submenu: targets.map((t) => ({ label: t.name, onClick: () => void store.saveEntities(moveNotePatch(note, t.id), '已移动') })) }]
        : []),
      { label: '删除笔记', danger: true, onClick: () => setDeleting(note) },
    ];
  };

  const overlays = (
    <>
      {menu ? <CardContextMenu x={menu.x} y={menu.y} items={menuItems(menu.item)} onClose={() => setMenu(null)} /> : null}
      {deleting ? (
        <ConfirmSheet
          title="删除笔记"
          text="删除笔记后无法恢复"
          onClose={() => setDeleting(null)}
          actions={[
            { label: '取消', onClick: () => setDeleting(null) },
            { label: '删除', danger: true, onClick: () => {
              void store.saveEntities(deleteNotePatch(store.data, deleting), '已删除笔记');
              setDeleting(null);
            } },
          ]}
        />
      ) : null}
      {editor ? <NoteEditor key={editor.key} request={editor.request} onClose={() => setEditor(null)} /> : null}
      {preview ? <ImagePreview url={preview} onClose={() => setPreview(null)} /> : null}
    </>
  );

  return {
    handlers: {
      onOpen: (item) => openEditor({ mode: 'edit', noteId: String(item.note.id) }),
      onMenu: (item, x, y) => setMenu({ item, x, y }),
      onPreview: setPreview,
    },
    openEditor,
    overlays,
  };
}
