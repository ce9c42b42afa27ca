// The focus page's side panel: the overview figures and the record list while idle.
import { focusMoodEmoji } from '../../core/model_status';
import { dateKey } from '../../core/time';
import { EventIcon } from '../../ui';
import { focusSessionDetails, isCountedFocusSession, sessionEndMs, sessionStartMs } from '../focus_sessions';
import { overviewDuration, recordDayHeading } from '../focus_faces';
import styles from './focus.module.css';

type Session = Record<string, unknown>;

export function FocusOverview({ sessions, now = Date.now() }: { sessions: readonly Session[]; eventColor?: string; now?: number }) {
  const counted = sessions.filter(isCountedFocusSession);
  const today = dateKey(now);
  const todays = counted.filter((s) => sessionStartMs(s) !== null && dateKey(sessionStartMs(s)) === today);
  const minutes = (list: Session[]) => list.reduce((n, s) => n + Math.round(Number(s.duration) / 60), 0);
  const cards: [string, string, string][] = [
    ['今日专注次数', String(todays.length), '次'],
    ['累计专注次数', String(counted.length), '次'],
    ['今日专注', ...(Object.values(overviewDuration(minutes(todays))) as [string, string])],
    ['累计专注', ...(Object.values(overviewDuration(minutes(counted))) as [string, string])],
  ];
  return (
    <section className={styles.overview} aria-label="专注概览">
      <h3 className={styles.sectionTitle}>专注概览</h3>
      <div className={styles.overviewGrid}>
        {cards.map(([label, value, unit]) => (
          <div key={label} className={styles.overviewCard}>
            <span className={styles.overviewLabel}>{label}</span>
            <span className={styles.overviewValue}>
              {value}
              <small>{unit}</small>
            </span>
          </div>
        ))}
      </div>
    </section>
  );
}

export interface RecordTarget {
  name: string | null;
  icon: string | null;
}

const two = (n: number) => String(n).padStart(2, '0');
const hm = (ms: number | null) => (ms === null ? '--:--' : `${two(new Date(ms).getHours())}:${two(new Date(ms).getMinutes())}`);
const FALLBACK_NAME: Record<string, string> = { todo: '待办', plan: '计划' };

export interface FocusRecordListProps {
  sessions: readonly Session[];
  onOpen(session: Session): void;
  onContextMenu(session: Session, x: number, y: number): void;
  resolveTarget(session: Session): RecordTarget | null;
  now?: number;
}

export function FocusRecordList({ sessions, onOpen, onContextMenu, resolveTarget, now = Date.now() }: FocusRecordListProps) {
  const counted = sessions
    .filter(isCountedFocusSession)
    .sort((a, b) => (sessionStartMs(b) ?? 0) - (sessionStartMs(a) ?? 0));
  const groups = new Map<string, Session[]>();
  for (const s of counted) {
    const key = dateKey(sessionStartMs(s) ?? 0);
    groups.set(key, [...(groups.get(key) ?? []), s]);
  }
  return (
    <section className={styles.records} aria-label="专注记录">
      <h3 className={styles.sectionTitle}>专注记录</h3>
      {counted.length === 0 ? <p className={styles.empty}>暂无专注记录，开始一次专注吧</p> : null}
      {[...groups.entries()].map(([key, list]) => {
        const minutes = list.reduce((n, s) => n + Math.round(Number(s.duration) / 60), 0);
        return (
          <div key={key} className={styles.recordGroup}>
            <div className={styles.recordHead}>
              <span>{recordDayHeading(new Date(sessionStartMs(list[0]) ?? 0), new Date(now))}</span>
              <span>{`${list.length} 次 · ${minutes}m`}</span>
            </div>
            {list.map((s) => {
              const target = resolveTarget(s);
              const type = String(s.entity_type ?? '');
              const name = target?.name || String(s.focus_item_name ?? '') || FALLBACK_NAME[type] || '专注事项';
              const mode = focusSessionDetails(s).mode;
              return (
                <button
                  key={String(s.id)}
                  type="button"
                  className={styles.recordRow}
                  onClick={() => onOpen(s)}
                  onContextMenu={(e) => {
                    e.preventDefault();
                    onContextMenu(s, e.clientX, e.clientY);
                  }}
                >
                  <EventIcon icon={target?.icon} fallback="🍅" className={styles.recordIcon} />
                  <span className={styles.recordMain}>
                    <span className={styles.recordName}>{name}</span>
                    <span className={styles.recordMeta}>
                      {mode === 'pomodoro' ? '番茄钟' : mode === 'timer' ? '正计时' : '计时模式未记录'} · {hm(sessionStartMs(s))} – {hm(sessionEndMs(s))}
                    </span>
                  </span>
                  <span className={styles.recordMood}>{focusMoodEmoji(s.mood)}</span>
                  <span className={styles.recordMinutes}>{`${Math.round(Number(s.duration) / 60)}m`}</span>
                </button>
              );
            })}
          </div>
        );
      })}
    </section>
  );
}
