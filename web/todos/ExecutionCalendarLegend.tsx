// The key under an execution calendar.
import styles from './ExecutionCalendarLegend.module.css';

export interface ExecutionCalendarLegendProps {
  showPeriods?: boolean;
  periodLabel?: string;
  achievedLabel?: string;
  showAbandoned?: boolean;
}

export function ExecutionCalendarLegend({
  showPeriods = true,
  periodLabel = '目标周期',
  achievedLabel = '已达成',
  showAbandoned = false,
}: ExecutionCalendarLegendProps) {
  const items: Array<[string, string]> = [];
  if (showPeriods) items.push(['period', periodLabel]);
  items.push(['achieved', achievedLabel], ['overdue', '逾期']);
  if (showAbandoned) items.push(['abandoned', '放弃']);
  items.push(['record', '有记录']);
  return (
    <ul className={styles.legend}>
      {items.map(([kind, label]) => (
        <li key={kind} className={styles.item}>
          <i className={styles.swatch} data-kind={kind} aria-hidden="true" />
          {label}
        </li>
      ))}
    </ul>
  );
}
