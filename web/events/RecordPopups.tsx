// The read-only popups on a record: an event record, a focus session and a plan record.
import { useRef, useState, type ReactNode } from 'react';
import { Pencil, Tag as TagIcon, X } from 'lucide-react';
import { EventIcon, PLAN_ICON_KEY, TodoActionIcon } from '../ui';
import { focusMoodEmoji } from '../core/model_status';
import { timestamp } from '../core/time';
import { clockText, focusSessionMinutes, readSessionNotes, sessionEndMs, type FocusSession } from './focus_sessions';
import { PopupLayer } from './PopupLayer';
import { RecordPictures } from './RecordPictures';
import {
  eventTags, planRecordAmount, popupAccent, popupDate, popupMinutes, recordPropertyRows, recordTimeTexts, THEME_PRIMARY,
} from './record_popup_texts';
import styles from './RecordPopups.module.css';

type Row = Record<string, unknown>;

function Header({ accent, icon, title, tags, children }: { accent: string; icon: ReactNode; title: string; tags: string[]; children: ReactNode }) {
  return (
    <header className={styles.header} style={{ ['--popup-accent' as string]: accent }}>
      <span className={styles.icon}>{icon}</span>
      <div className={styles.titles}>
        <h3 className={styles.title}>{title}</h3>
        {tags.length > 0 ? (
          <ul className={styles.tags}>
            {tags.map((tag) => (
              <li key={tag} className={styles.tag}>
                <TagIcon size={12} strokeWidth={2} aria-hidden="true" />
                {tag}
              </li>
            ))}
          </ul>
        ) : null}
      </div>
      <div className={styles.headerActions}>{children}</div>
    </header>
  );
}

function InfoRows({ title, rows }: { title: string; rows: [string, ReactNode][] }) {
  if (rows.length === 0) return null;
  return (
    <section className={styles.block} aria-label={title}>
      <h4 className={styles.blockTitle}>{title}</h4>
      <dl className={styles.rows}>
        {rows.map(([label, value]) => (
          <div key={label} className={styles.row}>
            <dt>{label}</dt>
            <dd>{value}</dd>
          </div>
        ))}
      </dl>
    </section>
  );
}

export interface RecordDetailPopupProps {
  record: Row;
  event: Row | null | undefined;
  linkedSummary?: string | null;
  elevated?: boolean;
  onClose: () => void;
  onEdit?: () => void;
}

export function RecordDetailPopup({ record, event, linkedSummary, elevated = false, onClose, onEdit }: RecordDetailPopupProps) {
  const close = useRef<HTMLButtonElement>(null);
  const time = recordTimeTexts(record);
  const properties = recordPropertyRows(record, event);
  return (
    <PopupLayer label="事件记录详情" elevated={elevated} onClose={onClose} initialFocus={close}>
      <Header
        accent={event?.color ? popupAccent(event.color) : THEME_PRIMARY}
        icon={<EventIcon icon={typeof event?.icon === 'string' ? event.icon : null} />}
        title={String(event?.name ?? '') || '未知事件'}
        tags={eventTags(event)}
      >
        {onEdit ? (
          <button type="button" className="icon-button" aria-label="编辑记录" title="编辑记录" onClick={onEdit}>
            <Pencil size={16} strokeWidth={2} />
          </button>
        ) : null}
        <button ref={close} type="button" className="icon-button" aria-label="关闭" onClick={onClose}>
          <X size={18} strokeWidth={2} />
        </button>
      </Header>
      <section className={styles.time} aria-label="记录时间">
        <p className={styles.date}>{time.date}</p>
        <p className={styles.range}>
          {time.range}
          {time.duration ? <span className={styles.duration}>{time.duration}</span> : null}
        </p>
        {linkedSummary ? <p className={styles.linked}>关联专注 {linkedSummary}</p> : null}
      </section>
      {properties.length > 0 ? (
        <InfoRows
          title="记录属性"
          rows={properties.map((p) => [
            p.name,
            p.type === 'IMAGE' ? <RecordPictures label={p.name} ownerKind="EVENT_RECORD" ownerId={String(record.id)} references={p.images} /> : p.text,
          ])}
        />
      ) : null}
    </PopupLayer>
  );
}

export interface FocusRecordDetailPopupProps {
  session: FocusSession;
  name?: string | null;
  icon?: string | null;
  color?: string | null;
  relatedLabel?: string | null;
  elevated?: boolean;
  onClose: () => void;
  onEdit?: () => void;
  onDelete?: () => void;
}

export function FocusRecordDetailPopup({
  session, name, icon, color, relatedLabel, elevated = false, onClose, onEdit, onDelete,
}: FocusRecordDetailPopupProps) {
  const close = useRef<HTMLButtonElement>(null);
  const menuButton = useRef<HTMLButtonElement>(null);
  const [menuOpen, setMenuOpen] = useState(false);
  const start = timestamp(session.start_time);
  const end = sessionEndMs({ ...session, start_time: start });
  const mood = focusMoodEmoji(session.mood);
  const notes = readSessionNotes(session.notes).text.trim();
  const reflection = String(session.reflection ?? '').trim();
  const summary: [string, ReactNode][] = [];
  if (mood) summary.push(['心情', mood]);
  if (notes) summary.push(['备注', notes]);
  if (reflection) summary.push(['复盘', reflection]);
  if (relatedLabel) summary.push(['关联', relatedLabel]);
  const hasMenu = Boolean(onEdit || onDelete);
  const tags = ['专注记录', ...(session.is_manual_entry === true ? ['手动补录'] : [])];
  const closeMenu = () => {
    if (!menuOpen) return false;
    setMenuOpen(false);
    menuButton.current?.focus();
    return true;
  };
  return (
    <PopupLayer label="专注记录详情" elevated={elevated} onClose={onClose} initialFocus={close} onEscape={closeMenu}>
      <Header
        accent={color ? popupAccent(color) : THEME_PRIMARY}
        icon={<EventIcon icon={icon ?? null} fallback="⏱️" />}
        title={name || String(session.focus_item_name ?? '') || '专注记录'}
        tags={tags}
      >
        {hasMenu ? (
          <div className={styles.menuAnchor}>
            <button
              ref={menuButton}
              type="button"
              className="icon-button"
              aria-label="更多操作"
              aria-haspopup="menu"
              aria-expanded={menuOpen}
              onClick={() => setMenuOpen((v) => !v)}
            >
              <TodoActionIcon name="more" size={18} />
            </button>
            {menuOpen ? (
              <div role="menu" className={styles.menu}>
                {onEdit ? (
                  <button type="button" role="menuitem" tabIndex={-1} onClick={() => { setMenuOpen(false); onEdit(); }}>
                    编辑
                  </button>
                ) : null}
                {onDelete ? (
                  <button type="button" role="menuitem" tabIndex={-1} data-danger="true" onClick={() => { setMenuOpen(false); onDelete(); }}>
                    删除
                  </button>
                ) : null}
              </div>
            ) : null}
          </div>
        ) : null}
        <button ref={close} type="button" className="icon-button" aria-label="关闭" onClick={onClose}>
          <X size={18} strokeWidth={2} />
        </button>
      </Header>
      <section className={styles.time} aria-label="专注时间">
        <p className={styles.date}>{popupDate(start)}</p>
        <p className={styles.range}>
          {clockText(start)} — {clockText(end)}
          {/* The session's own minutes, as its summary in every list gives them. */}
          <span className={styles.duration}>{popupMinutes(focusSessionMinutes(session))}</span>
        </p>
      </section>
      <InfoRows title="专注小结" rows={summary} />
    </PopupLayer>
  );
}

export interface PlanRecordDetailPopupProps {
  record: Row;
  plan: Row | null | undefined;
  linkedSummary?: string | null;
  elevated?: boolean;
  onClose: () => void;
}

export function PlanRecordDetailPopup({ record, plan, linkedSummary, elevated = false, onClose }: PlanRecordDetailPopupProps) {
  const close = useRef<HTMLButtonElement>(null);
  const unit = String(plan?.unit ?? '').trim();
  const amount = `${planRecordAmount(record.completed_amount)}${unit ? ` ${unit}` : ''}`;
  const day = String(record.date ?? '').slice(0, 10);
  const [y, m, d] = day.split('-').map(Number);
  const note = String(record.note ?? '').trim();
  const rows: [string, ReactNode][] = [['完成量', amount]];
  if (note) rows.push(['备注', note]);
  if (linkedSummary) rows.push(['关联专注', linkedSummary]);
  return (
    <PopupLayer label="计划记录详情" elevated={elevated} onClose={onClose} initialFocus={close}>
      <Header accent={THEME_PRIMARY} icon={<EventIcon icon={PLAN_ICON_KEY} />} title={String(plan?.name ?? '') || '计划记录'} tags={['计划记录']}>
        <button ref={close} type="button" className="icon-button" aria-label="关闭" onClick={onClose}>
          <X size={18} strokeWidth={2} />
        </button>
      </Header>
      <section className={styles.time} aria-label="记录时间">
        <p className={styles.date}>{y && m && d ? `${y}年${m}月${d}日` : ''}</p>
        <p className={styles.range}>完成 {amount}</p>
      </section>
      <InfoRows title="记录信息" rows={rows} />
    </PopupLayer>
  );
}
