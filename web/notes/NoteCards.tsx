// Note group cards on a normal list and the note blocks inside them, plus the note tile of the
// records page. Text of notes is always set as text.
import type { KeyboardEvent, MouseEvent, ReactNode } from 'react';
import { ChevronRight, MoreHorizontal, Plus } from 'lucide-react';
import { AttachmentImage } from '../ui';
import { argbToCss } from './note_color';
import { formatNoteTime, noteSummary, type NoteGroup } from './note_model';
import type { NoteItem } from './note_items';
import { VirtualRows } from './VirtualRows';
import styles from './NoteCards.module.css';

export interface NoteHandlers {
  onOpen(item: NoteItem): void;
  onMenu(item: NoteItem, x: number, y: number): void;
  onPreview(url: string): void;
}

function Tags({ item }: { item: NoteItem }) {
  if (!item.tags.length) return null;
  return (
    <span className={styles.tags}>
      {item.tags.map((t) => (
        <span key={t.id} style={{ color: argbToCss(t.color) }}>#{t.name}</span>
      ))}
    </span>
  );
}

/** Only the main button opens: a secondary press is the menu's. */
export const primary = (open: () => void) => (e: MouseEvent) => {
  if (e.button === 0) open();
};

const openKeys = (open: () => void) => (e: KeyboardEvent) => {
  if (e.target !== e.currentTarget || e.key !== 'Enter') return;
  e.preventDefault();
  open();
};
const menuAt = (fn: (x: number, y: number) => void) => (e: MouseEvent) => {
  e.preventDefault();
  e.stopPropagation();
  fn(e.clientX, e.clientY);
};

/** A "…" button that opens a menu just below itself, without the click reaching the card. */
export function MoreButton({ label, onMenu }: { label: string; onMenu(x: number, y: number): void }) {
  return (
    <button
      type="button"
      className="icon-button"
      aria-label={label}
      title={label}
      onClick={(e) => {
        e.stopPropagation();
        const r = e.currentTarget.getBoundingClientRect();
        onMenu(r.left, r.bottom + 4);
      }}
    >
      <MoreHorizontal size={16} />
    </button>
  );
}

export function NotePreview({ item, compact, handlers, now }: { item: NoteItem; compact?: boolean; handlers: NoteHandlers; now?: number }) {
  const { title, summary } = noteSummary(item.note);
  const text = summary || (item.imageIds.length ? '图片笔记' : '');
  const more = item.imageIds.length - 2;
  return (
    <div
      role="button"
      tabIndex={0}
      className={styles.preview}
      data-compact={compact ? 'true' : undefined}
      data-note-id={item.note.id}
      onClick={primary(() => handlers.onOpen(item))}
      onKeyDown={openKeys(() => handlers.onOpen(item))}
      onContextMenu={menuAt((x, y) => handlers.onMenu(item, x, y))}
    >
      <div className={styles.previewText}>
        {title ? <strong className={styles.previewTitle}>{title}</strong> : null}
        {text ? <span className={styles.summary}>{text}</span> : null}
        <span className={styles.meta}>
          <Tags item={item} />
          <span>{formatNoteTime(Number(item.note.created_at), now)}</span>
        </span>
      </div>
      {item.imageIds.length ? (
        <span className={styles.thumbs}>
          {item.imageIds.slice(0, 2).map((id, i) => (
            <span key={id} className={styles.thumb}>
              <AttachmentImage id={id} alt={`查看第 ${i + 1} 张笔记图片`} onClick={handlers.onPreview} />
              {i === 1 && more > 0 ? <span className={styles.more}>+{more}</span> : null}
            </span>
          ))}
        </span>
      ) : null}
    </div>
  );
}

export interface NoteGroupCardProps {
  group: NoteGroup;
  items: NoteItem[];
  expanded: boolean;
  onToggle(): void;
  onAdd(): void;
  onMenu(x: number, y: number): void;
  handlers: NoteHandlers;
  now?: number;
}

export function NoteGroupCard({ group, items, expanded, onToggle, onAdd, onMenu, handlers, now }: NoteGroupCardProps) {
  const twoColumns = group.column_count === 2;
  const stop = (fn: () => void) => (e: MouseEvent) => {
    e.stopPropagation();
    fn();
  };
  const rows: { key: string; node: ReactNode }[] = [];
  const perRow = twoColumns ? 2 : 1;
  for (let i = 0; i < items.length; i += perRow) {
    const chunk = items.slice(i, i + perRow);
    rows.push({
      key: chunk.map((c) => c.note.id).join('+'),
      node: (
        <div className={styles.noteRow} data-columns={perRow}>
          {chunk.map((item) => <NotePreview key={item.note.id} item={item} compact={twoColumns} handlers={handlers} now={now} />)}
        </div>
      ),
    });
  }
  return (
    <section
      className={styles.groupCard}
      data-card-kind="note-group"
      data-group-id={group.id}
      aria-label={group.name}
      onContextMenu={(e) => {
        if (e.target === e.currentTarget) menuAt(onMenu)(e);
      }}
    >
      <header className={styles.groupHeader} onClick={onToggle} onContextMenu={menuAt(onMenu)}>
        <button type="button" className={styles.toggle} aria-expanded={expanded} onClick={stop(onToggle)}>
          <ChevronRight size={16} className={styles.arrow} data-open={expanded ? 'true' : undefined} aria-hidden="true" />
          <span className={styles.groupName}>{group.name}</span>
          <span className={styles.groupCount}>{items.length} 篇笔记</span>
        </button>
        <button type="button" className="icon-button" aria-label="添加笔记" title="添加笔记" onClick={stop(onAdd)}>
          <Plus size={16} />
        </button>
        <MoreButton label="笔记组更多" onMenu={onMenu} />
      </header>
      {expanded ? (
        items.length ? (
          <VirtualRows rows={rows} estimate={twoColumns ? 120 : 84} gap={8} className={styles.groupNotes} label={`${group.name}的笔记`} />
        ) : (
          <p className={styles.emptyGroup}>暂无笔记</p>
        )
      ) : null}
    </section>
  );
}

export function NoteTile({ item, groupName, handlers, now }: { item: NoteItem; groupName: string; handlers: NoteHandlers; now?: number }) {
  const { title, summary } = noteSummary(item.note);
  return (
    <article
      className={styles.tile}
      data-note-id={item.note.id}
      tabIndex={0}
      onClick={primary(() => handlers.onOpen(item))}
      onKeyDown={openKeys(() => handlers.onOpen(item))}
      onContextMenu={menuAt((x, y) => handlers.onMenu(item, x, y))}
    >
      <header className={styles.tileHeader}>
        <span className={styles.tileGroup}>{groupName || '未分组'}</span>
        <MoreButton label="笔记更多操作" onMenu={(x, y) => handlers.onMenu(item, x, y)} />
      </header>
      {title ? <h3 className={styles.tileTitle}>{title}</h3> : null}
      {summary ? <p className={styles.tileText}>{summary}</p> : null}
      {item.imageIds.length ? (
        <div className={styles.tileImages}>
          {item.imageIds.slice(0, 4).map((id, i) => (
            <AttachmentImage key={id} id={id} alt={`查看第 ${i + 1} 张笔记图片`} className={styles.tileImage} onClick={handlers.onPreview} />
          ))}
        </div>
      ) : null}
      <footer className={styles.tileFooter}>
        <Tags item={item} />
        <span>{formatNoteTime(Number(item.note.created_at), now)}</span>
      </footer>
    </article>
  );
}
