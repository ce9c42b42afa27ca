// The note groups of a normal list as cards of the tasks page, with their menus, the group
// name sheet, the delete question and the note editor.
import { type ReactNode, useMemo, useState } from 'react';
import { Button, Input } from 'antd';
import { CardContextMenu, type CardMenuItem, Sheet } from '../ui';
import {
  createGroupPatch, deleteGroupPatch, groupsForList, NOTE_GROUP_NAME_MAX, type NoteGroup, type NoteSortMode, notesInGroup, setExpandedPatch,
  SORT_LABELS, sortNotes, updateGroupPatch, validateGroupName,
} from './note_model';
import { noteItems } from './note_items';
import { NoteGroupCard } from './NoteCards';
import { ConfirmSheet } from './EditorParts';
import type { NoteEditorRequest } from './NoteEditor';
import { useNoteMenus } from './useNoteMenus';
import { useNotesStore } from './notes_store';
import styles from './NoteEditor.module.css';

type ListRow = Record<string, unknown> & { id: string; name?: unknown };

export interface NoteSectionInput {
  /** The normal list shown, or none. */
  list: ListRow | null;
  /** The lists a group may move to. */
  moveTargets: readonly ListRow[];
  now?: number;
}

export interface NoteSection {
  cards: ReactNode;
  overlays: ReactNode;
  create(): void;
  openEditor(request: NoteEditorRequest): void;
}

function GroupNameSheet({ group, onSave, onClose }: { group: NoteGroup | null; onSave(name: string): void; onClose(): void }) {
  const [name, setName] = useState(group?.name ?? '');
  const [error, setError] = useState<string | null>(null);
  const confirm = () => {
    const problem = validateGroupName(name);
    if (problem) setError(problem);
    else onSave(name.trim());
  };
  return (
    <Sheet title={group ? '编辑分组名称' : '新建笔记组'} onClose={onClose}>
      <Input
        autoFocus
        aria-label="笔记组名称"
        placeholder="请输入笔记组名称"
        maxLength={NOTE_GROUP_NAME_MAX}
        value={name}
        status={error ? 'error' : undefined}
        onChange={(e) => {
          setName(e.target.value);
          setError(null);
        }}
        onPressEnter={confirm}
      />
      <p className={styles.confirmText} role={error ? 'alert' : undefined} style={{ minHeight: 22, margin: '6px 0 12px', color: 'var(--color-error)' }}>
        {error ?? ''}
      </p>
      <div className={styles.confirmActions}>
        <Button autoInsertSpace={false} onClick={onClose}>取消</Button>
        <Button autoInsertSpace={false} type="primary" onClick={confirm}>确定</Button>
      </div>
    </Sheet>
  );
}

const check = (on: boolean, label: string) => (on ? `✓ ${label}` : label);

export function useNoteSection({ list, moveTargets, now }: NoteSectionInput): NoteSection {
  const store = useNotesStore();
  const { data } = store;
  const notes = useNoteMenus();
  const [groupMenu, setGroupMenu] = useState<{ group: NoteGroup; x: number; y: number } | null>(null);
  const [naming, setNaming] = useState<{ group: NoteGroup | null } | null>(null);
  const [deleting, setDeleting] = useState<NoteGroup | null>(null);
  const listId = list?.id ?? null;

  const groups = useMemo(() => (listId ? groupsForList(data, listId) : []), [data, listId]);
  const expandedOf = (group: NoteGroup) => {
    const slots = Array.isArray(data.task_items) ? data.task_items : [];
    const slot = slots.find((s) => s.type === 'NOTE_GROUP' && String(s.entity_id) === group.id && s.status === 'active');
    return slot ? slot.is_expanded !== false : true;
  };

  const saveGroup = (group: NoteGroup, message?: string) => void store.saveEntities(updateGroupPatch(data, group), message);
  const groupItems = (group: NoteGroup): CardMenuItem[] => {
    const others = moveTargets.filter((l) => l.id !== group.task_list_id);
    return [
      { label: '编辑分组名称', onClick: () => setNaming({ group }) },
      { label: '排序', submenu: SORT_LABELS.map((s) => ({ label: check(group.sort_mode === s.mode, s.label), onClick: () => saveGroup({ ...group, sort_mode: s.mode as NoteSortMode }) })) },
      {
        label: '显示样式',
        submenu: [1, 2].map((n) => ({ label: check((group.column_count === 2 ? 2 : 1) === n, n === 1 ? '单列' : '双列'), onClick: () => saveGroup({ ...group, column_count: n }) })),
      },
      ...(others.length
        ? [{ label: '移动至其他清单', submenu: others.map((l) => ({ label: String(l.name ?? ''), onClick: () => saveGroup({ ...group, task_list_id: l.id }, '已移动') })) }]
        : []),
      { label: '删除笔记组', danger: true, onClick: () => setDeleting(group) },
    ];
  };

  const cards = groups.map((group) => (
    <NoteGroupCard
      key={group.id}
      group={group}
      items={noteItems(data, sortNotes(notesInGroup(data, group.id), group.sort_mode))}
      expanded={expandedOf(group)}
      onToggle={() => void store.saveEntities(setExpandedPatch(data, group.id, !expandedOf(group)))}
      onAdd={() => notes.openEditor({ mode: 'new', groupId: group.id })}
      onMenu={(x, y) => setGroupMenu({ group, x, y })}
      handlers={notes.handlers}
      now={now}
    />
  ));

  const overlays = (
    <>
      {notes.overlays}
      {groupMenu ? <CardContextMenu x={groupMenu.x} y={groupMenu.y} items={groupItems(groupMenu.group)} onClose={() => setGroupMenu(null)} /> : null}
      {naming ? (
        <GroupNameSheet
          group={naming.group}
          onClose={() => setNaming(null)}
          onSave={(name) => {
            if (naming.group) saveGroup({ ...naming.group, name }, '已保存');
            else if (listId) void store.saveEntities(createGroupPatch(data, listId, name), '笔记组已创建');
            setNaming(null);
          }}
        />
      ) : null}
      {deleting ? (
        <ConfirmSheet
          title="删除笔记组"
          text={`删除「${deleting.name}」后，组内的 ${notesInGroup(data, deleting.id).length} 篇笔记也会删除且无法恢复，确认要删除吗?`}
          onClose={() => setDeleting(null)}
          actions={[
            { label: '取消', onClick: () => setDeleting(null) },
            { label: '删除', danger: true, onClick: () => {
              void store.saveEntities(deleteGroupPatch(data, deleting), '笔记组已删除');
              setDeleting(null);
            } },
          ]}
        />
      ) : null}
    </>
  );

  return { cards, overlays, create: () => setNaming({ group: null }), openEditor: notes.openEditor };
}
