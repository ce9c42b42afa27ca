// The focus tab: the item to time, the mode while idle, the ring with the time, the buttons and
// today's focus so far.
import { ChevronDown, SkipForward, Square } from 'lucide-react';
import { useState } from 'react';
import type { TrayCalendarEntry } from './tray_read_models';
import { EventIcon, SegmentedControl } from '../ui';
import type { TrayFocus } from './useTrayFocus';
import { focusTodayLine, MODE_LABEL, primaryButton, secondaryButton, STATUS_TEXT } from './tray_model';
import styles from './Tray.module.css';

const RING_SIZE = 188;
const RING_STROKE = 8;
const RING_RADIUS = 90;
const RING_LENGTH = 2 * Math.PI * RING_RADIUS;

export function TrayFocusCard({ focus, entries, today }: { focus: TrayFocus; entries: readonly TrayCalendarEntry[]; today: string }) {
  const { snapshot, actions, items, selected, shown } = focus;
  const [picking, setPicking] = useState(false);
  const idle = snapshot.status === 'idle';
  const primary = primaryButton(snapshot.status);
  const secondary = secondaryButton(snapshot.status);
  const runPrimary = () => {
    if (!primary) return;
    if (primary.run === 'start') void focus.start();
    else void actions[primary.run]();
  };

  return (
    <section className={styles.focusCard} aria-label="专注">
      <div className={styles.picker}>
        <button
          type="button"
          className={styles.pickerButton}
          disabled={!idle}
          title={idle ? '选择专注事项' : '专注进行中不能切换事项'}
          aria-haspopup="listbox"
          aria-expanded={picking}
          onClick={() => setPicking(!picking)}
        >
          <EventIcon icon={shown?.icon} fallback="🍅" />
          <span className={styles.rowName}>{shown?.name || '专注'}</span>
          <ChevronDown size={14} />
        </button>
        {picking && idle && (
          <div className={styles.pickerList} role="listbox" aria-label="专注事项">
            {items.length === 0 && <div className={styles.empty}>主窗口暂无可专注的事件</div>}
            {items.map((item) => (
              <button
                key={item.id}
                type="button"
                role="option"
                aria-selected={item.id === selected?.id}
                className={styles.menuItem}
                onClick={() => {
                  focus.select(item);
                  setPicking(false);
                }}
              >
                <EventIcon icon={item.icon} fallback="🍅" /> {item.name}
              </button>
            ))}
          </div>
        )}
      </div>
      {idle && (
        <SegmentedControl
          ariaLabel="计时模式"
          value={snapshot.mode}
          options={[
            { value: 'pomodoro', label: MODE_LABEL.pomodoro },
            { value: 'timer', label: MODE_LABEL.timer },
          ]}
          onChange={(mode) => actions.setMode(mode)}
        />
      )}
      <div className={styles.ring}>
        <svg width={RING_SIZE} height={RING_SIZE} viewBox={`0 0 ${RING_SIZE} ${RING_SIZE}`} aria-hidden="true">
          <circle cx={94} cy={94} r={RING_RADIUS} fill="none" stroke="var(--color-surface-hover)" strokeWidth={RING_STROKE} />
          {!idle && (
            <circle
              data-testid="tray-ring-progress"
              cx={94}
              cy={94}
              r={RING_RADIUS}
              fill="none"
              stroke="var(--color-primary)"
              strokeWidth={RING_STROKE}
              strokeLinecap="round"
              strokeDasharray={RING_LENGTH}
              strokeDashoffset={RING_LENGTH * (1 - snapshot.progress)}
              transform="rotate(-90 94 94)"
            />
          )}
        </svg>
        <div className={styles.ringText}>
          <span className={styles.ringTime} data-testid="tray-focus-time">{snapshot.displayTime}</span>
          <span className={styles.ringStatus} data-testid="tray-focus-status">{STATUS_TEXT[snapshot.status]}</span>
        </div>
      </div>
      <div className={styles.buttons}>
        {primary && (
          <button type="button" className={styles.primary} onClick={runPrimary}>
            {primary.label}
          </button>
        )}
        {secondary && (
          <button
            type="button"
            className={styles.secondary}
            title={secondary.label}
            aria-label={secondary.label}
            onClick={() => void actions[secondary.run]()}
          >
            {secondary.run === 'skipRest' ? <SkipForward size={16} /> : <Square size={14} />}
          </button>
        )}
      </div>
      <div className={styles.todayLine}>{focusTodayLine(entries, today)}</div>
    </section>
  );
}
