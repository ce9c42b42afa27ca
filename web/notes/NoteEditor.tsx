// The note editor: a side drawer for a new note, an edit or a copy, with the group, title,
// tags, the rich text and up to nine pictures. Nothing typed is lost on close: a changed draft
// asks first, whatever closes it.
import { useMemo, useRef, useState } from 'react';
import { Button, Input, Select } from 'antd';
import { Bold, CheckSquare, ImagePlus, List, ListOrdered, Tag as TagIcon } from 'lucide-react';
import type { PreparedImage } from '../core/attachments';
import { uuid } from '../core/model_ids';
import { Sheet } from '../ui';
import { argbToCss } from './note_color';
import { decodeBody, emptyParagraph, encodeBody, type NoteLine, type NoteLineKind, withImageLines } from './note_body';
import {
  activeTags, allGroups, cleanNoteTitle, imagesOf, isValidNoteGroup, MAX_NOTE_IMAGES, MAX_NOTE_TAGS, NOTE_TITLE_MAX, type Note, saveNoteError,
  saveNotePatch, UNGROUPED_NOTE_GROUP_ID,
} from './note_model';
import { RichEditor, type RichEditorHandle } from './RichEditor';
import { BodyImageFigure, ConfirmSheet, ToolButton, useUnloadGuard } from './EditorParts';
import { attachmentSteps, freeImageSlots, pickBodyImages, saveBodyImages } from './body_images';
import { copyAttachment, useNotesStore } from './notes_store';
import styles from './NoteEditor.module.css';

export type NoteEditorRequest = { mode: 'new'; groupId?: string | null } | { mode: 'edit'; noteId: string } | { mode: 'copy'; noteId: string };

interface Draft {
  id: string;
  groupId: string | null;
  title: string;
  lines: NoteLine[];
  tagIds: string[];
  createdAt: number;
}

const snapshotOf = (d: Draft) => JSON.stringify([d.groupId, cleanNoteTitle(d.title), encodeBody(d.lines), d.tagIds]);

function initialDraft(data: Parameters<typeof imagesOf>[0], request: NoteEditorRequest, now: number): Draft {
  if (request.mode === 'new') {
    const group = request.groupId && request.groupId !== UNGROUPED_NOTE_GROUP_ID ? request.groupId : null;
    return { id: uuid(), groupId: group, title: '', lines: [emptyParagraph()], tagIds: [], createdAt: now };
  }
  const notes = Array.isArray(data.notes) ? (data.notes as Note[]) : [];
  const note = notes.find((n) => String(n.id) === request.noteId);
  const group = note && note.group_id !== UNGROUPED_NOTE_GROUP_ID ? String(note.group_id || '') || null : null;
  // Pictures come along with a copy: they are copied under ids of their own when it is saved.
  const lines = withImageLines(decodeBody(note?.content ?? ''), imagesOf(data, request.noteId).map((i) => String(i.id)));
  return {
    id: request.mode === 'edit' ? request.noteId : uuid(),
    groupId: group,
    title: String(note?.title ?? ''),
    lines,
    tagIds: Array.isArray(note?.tag_ids) ? note.tag_ids.map(String) : [],
    createdAt: request.mode === 'edit' ? Number(note?.created_at) || now : now,
  };
}

export interface NoteEditorProps {
  request: NoteEditorRequest;
  onClose(): void;
  now?: () => number;
}

export function NoteEditor({ request, onClose, now = Date.now }: NoteEditorProps) {
  const store = useNotesStore();
  const { data } = store;
  const [initial] = useState(() => initialDraft(data, request, now()));
  const [draft, setDraft] = useState<Draft>(initial);
  const [pending] = useState(() => new Map<string, PreparedImage>());
  const [showTags, setShowTags] = useState(false);
  const [asking, setAsking] = useState(false);
  const [saving, setSaving] = useState(false);
  const [caretState, setCaretState] = useState<{ bold: boolean; kind: NoteLineKind }>({ bold: false, kind: 'p' });
  const editor = useRef<RichEditorHandle>(null);
  const files = useRef<HTMLInputElement>(null);
  const savingRef = useRef(false);

  const groups = useMemo(() => {
    const lists = new Map((Array.isArray(data.task_lists) ? data.task_lists : []).map((l) => [String(l.id), String(l.name ?? '')]));
    return allGroups(data).map((g) => ({ value: g.id, label: `${g.name} · ${lists.get(String(g.task_list_id)) ?? ''}` }));
  }, [data]);
  const tags = useMemo(() => activeTags(data), [data]);
  const ownImages = useMemo(() => new Set(request.mode === 'edit' ? imagesOf(data, request.noteId).map((i) => String(i.id)) : []), [data, request]);
  const imageCount = draft.lines.filter((l) => l.kind === 'img').length;
  const changed = request.mode === 'copy' || snapshotOf(draft) !== snapshotOf(initial);
  useUnloadGuard(changed);

  const update = (patch: Partial<Draft>) => setDraft((d) => ({ ...d, ...patch }));
  const latest = useRef(draft);
  latest.current = draft;
  const readCaret = () => {
    const h = editor.current;
    if (h) setCaretState({ bold: h.isBold(), kind: latest.current.lines[h.currentLine()]?.kind ?? 'p' });
  };

  const close = () => (changed ? setAsking(true) : onClose());

  const addImages = async (picked: File[]) => {
    const free = freeImageSlots(draft.lines);
    if (free === 0) {
      store.message(`最多添加${MAX_NOTE_IMAGES}张图片`);
      return;
    }
    const ids = await pickBodyImages(picked, free, store.api, store.token, pending, () => store.message('图片读取失败'));
    if (ids.length) editor.current?.insertImages(ids);
  };

  const save = async () => {
    if (savingRef.current) return;
    const error = saveNoteError(draft, isValidNoteGroup(data, draft.groupId));
    if (error) {
      store.message(error);
      return;
    }
    savingRef.current = true;
    setSaving(true);
    try {
      const at = now();
      const images = await saveBodyImages(
        draft.lines,
        ownImages,
        pending,
        attachmentSteps(store.api, store.token, 'NOTE', draft.id, at, (id) => {
          const source = (Array.isArray(data.note_images) ? data.note_images : []).find((i) => String(i.id) === id);
          return copyAttachment(store.api, store.token, id, { width: Number(source?.width) || 0, height: Number(source?.height) || 0 });
        }),
      );
      if (images.failure) store.message(images.failure);
      const patch = saveNotePatch(data, { ...draft, lines: images.lines, images: images.uploaded }, at);
      await store.saveEntities(patch, request.mode === 'edit' ? '已保存' : '添加成功');
      // A picture that did not make it is worth more than the success line.
      if (images.failure) store.message(images.failure);
      onClose();
    } finally {
      savingRef.current = false;
      setSaving(false);
    }
  };

  const toggleTag = (id: string) => {
    if (draft.tagIds.includes(id)) update({ tagIds: draft.tagIds.filter((t) => t !== id) });
    else if (draft.tagIds.length >= MAX_NOTE_TAGS) store.message('最多选择5个标签');
    else update({ tagIds: [...draft.tagIds, id] });
  };

  const kindButton = (kind: NoteLineKind, label: string, icon: React.ReactNode) => (
    <ToolButton label={label} active={caretState.kind === kind} onPress={() => {
      if (kind === 'check') editor.current?.toggleCheck();
      else editor.current?.setLineKind(kind);
      readCaret();
    }}>
      {icon}
    </ToolButton>
  );

  return (
    <Sheet title={request.mode === 'edit' ? '编辑笔记' : '新增笔记'} onClose={close} drawer>
      <div className={styles.editor} data-note-editor={request.mode}>
        <label className={styles.field}>
          <span>笔记组</span>
          <Select
            aria-label="笔记组"
            value={draft.groupId ?? UNGROUPED_NOTE_GROUP_ID}
            options={[{ value: UNGROUPED_NOTE_GROUP_ID, label: '未分组' }, ...groups]}
            onChange={(value: string) => update({ groupId: value === UNGROUPED_NOTE_GROUP_ID ? null : value })}
            getPopupContainer={(node: HTMLElement) => node.parentElement ?? document.body}
          />
        </label>
        <Input
          className={styles.title}
          aria-label="标题"
          placeholder="标题（选填）"
          maxLength={NOTE_TITLE_MAX}
          value={draft.title}
          variant="borderless"
          onChange={(e) => update({ title: e.target.value.replace(/[\r\n]/g, ' ') })}
        />
        <div className={styles.toolbar} role="toolbar" aria-label="笔记工具栏">
          <ToolButton label="选择标签" active={showTags} onPress={() => setShowTags((v) => !v)}>
            <TagIcon size={16} />
          </ToolButton>
          <ToolButton label="加粗" active={caretState.bold} onPress={() => {
            editor.current?.inline('bold');
            readCaret();
          }}>
            <Bold size={16} />
          </ToolButton>
          {kindButton('ul', '无序列表', <List size={16} />)}
          {kindButton('ol', '有序列表', <ListOrdered size={16} />)}
          {kindButton('check', '勾选列表', <CheckSquare size={16} />)}
          <ToolButton label="添加图片" onPress={() => files.current?.click()}>
            <ImagePlus size={16} />
          </ToolButton>
          <span className={styles.count} aria-label="图片数量">{imageCount}/{MAX_NOTE_IMAGES} 张</span>
          <input
            ref={files}
            type="file"
            accept="image/*"
            multiple
            hidden
            data-testid="note-image-input"
            onChange={(e) => {
              const picked = Array.from(e.target.files ?? []);
              e.target.value = '';
              void addImages(picked);
            }}
          />
        </div>
        {showTags ? (
          <div className={styles.tagPicker} role="group" aria-label="标签">
            {tags.length ? (
              tags.map((t) => (
                <button key={t.id} type="button" aria-pressed={draft.tagIds.includes(t.id)} style={{ color: argbToCss(t.color) }} onClick={() => toggleTag(t.id)}>
                  #{t.name}
                </button>
              ))
            ) : (
              <span className={styles.hint}>还没有分类标签，可在手机端标签管理中添加</span>
            )}
          </div>
        ) : null}
        <RichEditor
          ref={editor}
          className={styles.body}
          label="笔记内容"
          lines={draft.lines}
          onChange={(lines) => update({ lines })}
          placeholder="写下这一刻的想法…"
          autoFocus
          onSelectionChange={readCaret}
          renderImage={(id, width, controls) => <BodyImageFigure id={id} width={width} controls={controls} alt="笔记图片" />}
        />
        {draft.tagIds.length ? (
          <div className={styles.chosenTags}>
            {draft.tagIds.map((id) => {
              const tag = tags.find((t) => t.id === id);
              return tag ? <span key={id} style={{ color: argbToCss(tag.color) }}>#{tag.name}</span> : null;
            })}
          </div>
        ) : null}
        <footer className={styles.footer}>
          <Button autoInsertSpace={false} onClick={close}>取消</Button>
          <Button autoInsertSpace={false} type="primary" loading={saving} disabled={saving} onClick={() => void save()}>
            {saving ? '保存中…' : '保存'}
          </Button>
        </footer>
      </div>
      {asking ? (
        <ConfirmSheet
          title="检测到内容发生变动"
          onClose={() => setAsking(false)}
          actions={[
            { label: '取消', onClick: () => setAsking(false) },
            { label: '直接退出', onClick: onClose },
            { label: '保存并退出', primary: true, onClick: () => {
              setAsking(false);
              void save();
            } },
          ]}
        />
      ) : null}
    </Sheet>
  );
}
