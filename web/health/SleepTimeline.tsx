import { Moon, Sun } from 'lucide-react';
import { useEffect, useState } from 'react';
import { DEFAULT_SLEEP_CARD_TITLE, type SleepGoal, type SleepNap, type SleepRecord } from './sleep_model';
import { systemTimeZone } from './sleep_time';
import { TIMELINE_AXIS_LABELS, timelineGeometry } from './sleep_timeline';
import styles from './SleepTimeline.module.css';

export const SLEEP_CARD_REFRESH_MS = 30_000;

export interface SleepTimelineProps {
  records: readonly SleepRecord[];
  naps: readonly SleepNap[];
  now: number;
  zone?: string;
}

/** 48 hours from yesterday 00:00: sleep bars, naps, record markers and the hour axis. */
export function SleepTimeline({ records, naps, now, zone = systemTimeZone() }: SleepTimelineProps) {
  const g = timelineGeometry(records, naps, now, zone);
  return (
    <div className={styles.timeline}>
      <div className={styles.dates}>
        <span style={{ left: '0%' }}>{g.dateLabels[0]}</span>
        <span style={{ left: '50%' }}>{g.dateLabels[1]}</span>
      </div>
      <div className={styles.markers}>
        {g.markers.map((m) => (
          <span key={m.key} className={styles.marker} data-kind={m.kind} style={{ left: `clamp(19px, ${m.position}%, calc(100% - 19px))` }}>
            {m.kind === 'sleep' ? <Moon size={12} aria-label="睡觉" /> : <Sun size={12} aria-label="起床" />}
            {m.label}
          </span>
        ))}
      </div>
      <div className={styles.track}>
        {g.sleepBars.map((b) => (
          <span key={b.key} className={styles.sleepBar} style={{ left: `${b.left}%`, width: `${b.width}%` }}>{b.label}</span>
        ))}
        {g.napBars.map((b) => (
          <span key={b.key} className={styles.napBar} title={b.label} style={{ left: `${b.left}%`, width: `${b.width}%` }} />
        ))}
      </div>
      <div className={styles.ticks} aria-hidden>
        {g.ticks.map((t) => <span key={t.position} data-tall={t.tall ? 'true' : 'false'} style={{ left: `${t.position}%` }} />)}
      </div>
      <div className={styles.axis}>
        {TIMELINE_AXIS_LABELS.map((l) => <span key={l.at} style={{ left: `${l.at}%` }} data-edge={l.at === 0 ? 'start' : l.at === 100 ? 'end' : 'mid'}>{l.text}</span>)}
      </div>
    </div>
  );
}

export interface SleepCardProps {
  goal: SleepGoal;
  records: readonly SleepRecord[];
  naps: readonly SleepNap[];
  now?: () => number;
}

/** The sleep card on a list: its title, the legend and the timeline, redrawn every 30 seconds. */
export function SleepCard({ goal, records, naps, now = Date.now }: SleepCardProps) {
  const [time, setTime] = useState(now);
  useEffect(() => {
    const timer = window.setInterval(() => setTime(now()), SLEEP_CARD_REFRESH_MS);
    return () => window.clearInterval(timer);
  }, [now]);
  return (
    <section className={styles.card} aria-label={goal.card_title || DEFAULT_SLEEP_CARD_TITLE}>
      <header className={styles.header}>
        <h3 className={styles.title}>{goal.card_title || DEFAULT_SLEEP_CARD_TITLE}</h3>
        <span className={styles.legend}>
          <i data-kind="sleep" />睡眠
          <i data-kind="nap" />午休
        </span>
      </header>
      <SleepTimeline records={records} naps={naps} now={time} />
    </section>
  );
}
