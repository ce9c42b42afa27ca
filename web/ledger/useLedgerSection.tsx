// The books of a normal list as cards of the tasks page, with the selected book's pane, the
// card menu's operations, the archive sheet, the delete question and the settings dialog.
import { type MouseEvent, type ReactNode, useMemo, useState } from 'react';
import { type CardMenuItem, Sheet } from '../ui';
import { ConfirmSheet } from '../notes';
import { dateKey } from '../core/time';
import { bookBundle, booksForList, deleteBookPatch, type LedgerBook, updateBookPatch } from './ledger_patches';
import { useLedgerStore } from './ledger_store';
import { LedgerCard } from './LedgerCard';
import { LedgerDetailPane } from './LedgerDetailPane';
import { LedgerSettings } from './LedgerSettings';
import styles from './Ledger.module.css';

type ListRow = Record<string, unknown> & { id: string; name?: unknown };

export interface LedgerSectionInput {
  list: ListRow | null;
  selectedId: string | null;
  onSelect(bookId: string): void;
  onClearSelection(): void;
  onContextMenu(bookId: string, event: MouseEvent): void;
  now?: number;
}

export interface LedgerSection {
  cards: ReactNode;
  pane: ReactNode;
  overlays: ReactNode;
  menuItems(bookId: string, lists: readonly ListRow[]): CardMenuItem[];
  exists(bookId: string): boolean;
  create(): void;
}

export function useLedgerSection({ list, selectedId, onSelect, onClearSelection, onContextMenu, now }: LedgerSectionInput): LedgerSection {
  const store = useLedgerStore();
  const { data } = store;
  const listId = list?.id ?? null;
  const [settings, setSettings] = useState<{ book: LedgerBook | null } | null>(null);
  const [deleting, setDeleting] = useState<LedgerBook | null>(null);
  const [archiveOpen, setArchiveOpen] = useState(false);
  const today = dateKey(now ?? Date.now());

  const active = useMemo(() => (listId ? booksForList(data, listId, false) : []), [data, listId]);
  const archived = useMemo(() => (listId ? booksForList(data, listId, true) : []), [data, listId]);
  const find = (bookId: string) => active.find((b) => b.id === bookId) ?? archived.find((b) => b.id === bookId) ?? null;

  const save = (book: LedgerBook, message?: string) => void store.save(updateBookPatch(store.data, book), message);
  const toggleArchive = (book: LedgerBook) => {
    const archiving = book.archived !== true;
    save({ ...book, archived: archiving }, archiving ? '已归档' : '已恢复');
    if (archiving && selectedId === book.id) onClearSelection();
  };
  const toggleHidden = (book: LedgerBook) => save({ ...book, amount_hidden: book.amount_hidden !== true });

  const card = (book: LedgerBook) => (
    <LedgerCard
      key={book.id}
      book={book}
      records={bookBundle(data, book).records}
      today={today}
      selected={selectedId === book.id}
      onOpen={() => onSelect(book.id)}
      onToggleHidden={() => toggleHidden(book)}
      onContextMenu={(event) => onContextMenu(book.id, event)}
    />
  );

  const cards = (
    <>
      {active.map(card)}
      {archived.length ? (
        <button type="button" className={styles.archivedEntry} onClick={() => setArchiveOpen(true)}>
          已归档的记账卡片（{archived.length}）
        </button>
      ) : null}
    </>
  );

  const selected = selectedId ? find(selectedId) : null;
  const pane = selected ? (
    <LedgerDetailPane
      key={selected.id}
      bundle={bookBundle(data, selected)}
      now={now}
      onClose={onClearSelection}
      onSettings={() => setSettings({ book: selected })}
      onToggleArchive={() => toggleArchive(selected)}
      onToggleHidden={() => toggleHidden(selected)}
      onDelete={() => setDeleting(selected)}
    />
  ) : null;

  const menuItems = (bookId: string, lists: readonly ListRow[]): CardMenuItem[] => {
    const book = find(bookId);
    if (!book) return [];
    const others = lists.filter((l) => l.id !== book.task_list_id);
    return [
      { label: '设置', onClick: () => setSettings({ book }) },
      ...(book.archived !== true && others.length
        ? [{ label: '移动到', submenu: others.map((l) => ({ label: String(l.name ?? ''), onClick: () => save({ ...book, task_list_id: l.id }, '已移动') })) }]
        : []),
      { label: book.archived === true ? '恢复' : '归档', onClick: () => toggleArchive(book) },
      { label: book.amount_hidden === true ? '显示金额' : '隐藏金额', onClick: () => toggleHidden(book) },
      { label: '删除', danger: true, onClick: () => setDeleting(book) },
    ];
  };

  const overlays = (
    <>
      {archiveOpen ? (
        <Sheet title="归档" onClose={() => setArchiveOpen(false)}>
          {archived.length ? <div className={styles.archiveGrid}>{archived.map(card)}</div> : <p className={styles.empty}>暂无记账卡片</p>}
        </Sheet>
      ) : null}
      {settings && listId ? (
        <LedgerSettings
          key={settings.book?.id ?? 'new'}
          book={settings.book ? find(settings.book.id) ?? settings.book : null}
          listId={listId}
          onClose={() => setSettings(null)}
          onCreated={onSelect}
        />
      ) : null}
      {deleting ? (
        <ConfirmSheet
          title="删除记账卡片"
          text={`删除「${deleting.name}」后，账本内的全部收支记录和图片都会删除且无法恢复，确认要删除吗?`}
          onClose={() => setDeleting(null)}
          actions={[
            { label: '取消', onClick: () => setDeleting(null) },
            { label: '删除', danger: true, onClick: () => {
              void store.save(deleteBookPatch(store.data, deleting), '记账卡片已删除');
              if (selectedId === deleting.id) onClearSelection();
              setDeleting(null);
            } },
          ]}
        />
      ) : null}
    </>
  );

  return {
    cards,
    pane,
    overlays,
    menuItems,
    exists: (bookId) => find(bookId) !== null,
    create: () => setSettings({ book: null }),
  };
}
