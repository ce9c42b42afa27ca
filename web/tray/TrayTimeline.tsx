// The agenda of the calendar's selected day.
import type { TrayCalendarEntry } from './tray_read_models';
import { EventIcon } from '../ui';
import { agendaRows, agendaTitle } from './tray_model';
import styles from './Tray.module.css';

export function TrayTimeline({ entries, day, today, now }: { entries: readonly TrayCalendarEntry[]; day: string; today: string; now: number }) {
  const rows = agendaRows(entries, day, today, now);
  return (
    <section className={styles.agenda} aria-label="日程">
      <div className={styles.sectionHead}>
        <span className={styles.sectionTitle} data-testid="tray-agenda-title">{agendaTitle(day, today)}</span>
        <span className={styles.count}>{rows.length} 项</span>
      </div>
      {rows.length === 0 && (
        <div className={styles.empty}>{day === today ? '今天没有其他日程，专注于待办吧' : '这一天没有日程'}</div>
      )}
      {rows.map(({ entry, state, meta }) => (
        <div key={entry.id} className={styles.agendaRow} data-state={state ?? undefined} data-testid="tray-agenda-row">
          <span className={styles.agendaTime}>{entry.allDay ? '全天' : entry.timeLabel.slice(0, 5)}</span>
          <span className={styles.agendaIcon} style={{ color: entry.color }}>
            <EventIcon icon={entry.icon} />
          </span>
          <span className={styles.agendaMain}>
            <div className={styles.agendaName}>{entry.name}</div>
            <div className={styles.agendaMeta}>{meta}</div>
          </span>
          {state === 'now' && <span className={styles.badge}>进行中</span>}
          {state === 'next' && <span className={styles.badge}>接下来</span>}
        </div>
      ))}
    </section>
  );
}
