// The period switch and pager that the event and focus tabs of the statistics page share.
import { ChevronLeft, ChevronRight } from 'lucide-react';
import { dateKey } from '../../core/time';
import { SliderTabSwitch } from '../../ui';
import { canShiftForward, eventStatsRangeLabel, PERIOD_OPTIONS, shiftEventStatsDate, type StatsDimension } from './event_stats_model';
import styles from './Stats.module.css';

export interface StatsPeriodFilterProps {
  dimension: StatsDimension;
  date: Date;
  onDimensionChange(dimension: StatsDimension): void;
  onDateChange(date: string): void;
  now?: number;
}

export function StatsPeriodFilter({ dimension, date, onDimensionChange, onDateChange, now = Date.now() }: StatsPeriodFilterProps) {
  const forward = canShiftForward(dimension, date, now);
  return (
    <div className={styles.periodFilter} data-guide="stats-period">
      <SliderTabSwitch size="small" ariaLabel="统计周期" options={[...PERIOD_OPTIONS]} value={dimension} onChange={onDimensionChange} />
      <div className={styles.pager}>
        <button type="button" className="icon-button" aria-label="上一周期" title="上一周期" onClick={() => onDateChange(dateKey(shiftEventStatsDate(dimension, date, -1)))}>
          <ChevronLeft size={16} strokeWidth={2} />
        </button>
        <strong className={styles.pagerLabel} data-period-label="">
          {eventStatsRangeLabel(dimension, date)}
        </strong>
        <button
          type="button"
          className="icon-button"
          aria-label="下一周期"
          title="下一周期"
          disabled={!forward}
          onClick={() => onDateChange(dateKey(shiftEventStatsDate(dimension, date, 1)))}
        >
          <ChevronRight size={16} strokeWidth={2} />
        </button>
      </div>
    </div>
  );
}
