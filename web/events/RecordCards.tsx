// The two record cards that the event pane and the schedule views share: the timeline card and
// the list card.
import type { CSSProperties, MouseEvent, ReactNode } from 'react';
import { Timer } from 'lucide-react';
import { EventIcon } from '../ui';
import styles from './RecordCards.module.css';

export interface CardAttribute {
  label: string;
  value: ReactNode;
  strong?: boolean;
  roomy?: boolean;
}

export interface TimelineRecordCardProps {
  title: string;
  typeLabel: string;
  timeLabel?: string;
  durationLabel?: string;
  mood?: string;
  attributes?: CardAttribute[];
  extraLines?: string[];
  accent?: string;
  raised?: boolean;
  axis?: boolean;
  durationIcon?: boolean;
  onClick?: () => void;
  onContextMenu?: (event: MouseEvent) => void;
}

const accentStyle = (accent?: string) => (accent ? ({ '--accent': accent } as CSSProperties) : undefined);

export function TimelineRecordCard({
  title, typeLabel, timeLabel, durationLabel, mood, attributes = [], extraLines = [], accent, raised = false, axis = false, durationIcon = false,
  onClick, onContextMenu,
}: TimelineRecordCardProps) {
  const meta = Boolean(timeLabel || durationLabel || mood);
  return (
    <button
      type="button"
      className={styles.timelineCard}
      data-raised={raised ? 'true' : undefined}
      data-axis={axis ? 'true' : undefined}
      style={accentStyle(accent)}
      onClick={onClick}
      onContextMenu={onContextMenu}
    >
      <span className={styles.firstLine}>
        <span className={styles.cardTitle}>{title}</span>
        <span className={styles.chip}>{typeLabel}</span>
      </span>
      {meta ? (
        <span className={styles.meta}>
          {timeLabel ? <span>{timeLabel}</span> : null}
          {durationLabel ? (
            <span className={styles.duration}>
              {durationIcon ? <Timer size={12} strokeWidth={2} aria-hidden="true" /> : null}
              {durationLabel}
            </span>
          ) : null}
          {mood ? <span>{mood}</span> : null}
        </span>
      ) : null}
      {attributes.map((a, i) => (
        <span key={`${a.label}-${i}`} className={styles.attribute}>
          <span className={styles.attributeLabel}>{a.label}:</span>
          <span className={styles.attributeValue}>{a.value}</span>
        </span>
      ))}
      {extraLines.map((line, i) => (
        <span key={i} className={styles.extraLine}>
          {line}
        </span>
      ))}
    </button>
  );
}

export interface ListRecordCardProps {
  icon: string;
  title: string;
  typeLabel: string;
  attributes?: CardAttribute[];
  timeText?: string;
  description?: string;
  accent?: string;
  onClick?: () => void;
  onContextMenu?: (event: MouseEvent) => void;
}

export function ListRecordCard({ icon, title, typeLabel, attributes = [], timeText, description, accent, onClick, onContextMenu }: ListRecordCardProps) {
  return (
    <button type="button" className={styles.listCard} style={accentStyle(accent)} onClick={onClick} onContextMenu={onContextMenu}>
      <span className={styles.firstLine}>
        <EventIcon icon={icon} className={styles.listIcon} />
        <span className={styles.cardTitle}>{title}</span>
        <span className={styles.chip}>{typeLabel}</span>
      </span>
      {timeText ? <span className={styles.meta}>{timeText}</span> : null}
      {description ? <span className={styles.extraLine}>{description}</span> : null}
      {attributes.map((a, i) => (
        <span key={`${a.label}-${i}`} className={styles.attribute} data-roomy={a.roomy ? 'true' : undefined}>
          <span className={styles.attributeLabel}>{a.label}:</span>
          <span className={styles.attributeValue} data-strong={a.strong ? 'true' : undefined}>
            {a.value}
          </span>
        </span>
      ))}
    </button>
  );
}
