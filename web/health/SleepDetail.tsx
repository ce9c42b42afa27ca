// The sleep card's detail pane: the last night, seven-day averages, and the calendar, schedule and
// duration tabs, with the record, nap and rules dialogs.
import { Button, Modal } from 'antd';
import { Moon, Sun, Trash2, Pencil } from 'lucide-react';
import { useState } from 'react';
import type { EntityPatch } from '../core/patch_stamp';
import { PaneFrame } from '../events';
import { SliderTabSwitch, askConfirm } from '../ui';
import { NapDialog } from './NapDialog';
import { SleepRecordDialog } from './SleepRecordDialog';
import type { NewSleepRecord } from './sleep_actions';
import {
  deviceClock, durationColumns, napBands, napOnDate, scheduleBands, scheduleInsight, shiftMonth, shortDate, sleepMonthCells,
} from './sleep_detail';
import {
  buildCycles, DEFAULT_SLEEP_CARD_TITLE, manualRecordButtonText, manualRecordDisabledReason, periodStats, SLEEP_STAT_PERIODS,
  type SleepGoal, type SleepNap, type SleepRecord, type SleepRecordType,
} from './sleep_model';
import { deletedNap, isPendingNap, NAP_DELETE_CONFIRM, NAP_DELETED, napMinutes, napPeriodStats, PENDING_NAP_TEXT } from './sleep_naps';
import {
  formatCardDate, formatDurationChinese, formatMinute, formatRecordClock, formatWindow, localDateTime, napDuration, systemTimeZone,
} from './sleep_time';
import { Figure } from './WaterDetail';
import styles from './Health.module.css';
import sleep from './SleepDetail.module.css';

export interface SleepDetailProps {
  goal: SleepGoal;
  records: readonly SleepRecord[];
  naps: readonly SleepNap[];
  onClose(): void;
  onEdit(): void;
  onDelete(): void;
  onAddRecord(input: NewSleepRecord): void;
  onDeleteRecord(record: SleepRecord): void;
  saveEntities(patch: EntityPatch, message?: string): unknown;
  now?: () => number;
  zone?: string;
  confirm?: (text: string) => Promise<boolean>;
}

type Tab = 'calendar' | 'schedule' | 'duration';
const TABS: { value: Tab; label: string }[] = [
  { value: 'calendar', label: '睡眠日历' },
  { value: 'schedule', label: '作息时间' },
  { value: 'duration', label: '睡眠时长' },
];
const WEEK_SUNDAY_FIRST = ['日', '一', '二', '三', '四', '五', '六'];
const PERIOD_OPTIONS = SLEEP_STAT_PERIODS.map((d) => ({ value: String(d), label: `${d}天` }));

export const SLEEP_RULES = [
  '日历中的日期代表一晚睡眠的开始日期。同一晚的睡觉和起床记录，会归在同一个睡眠周期里。',
  '例如睡觉时段为 20:00–次日 04:00：如果在 9 月 4 日凌晨 02:00 睡觉，请选择 9 月 3 日记录，时间会显示为“次日 02:00”。',
  '起床通常发生在次日，也归入前一晚的睡眠周期。每个睡眠周期只能记录一次睡觉和一次起床，也不能记录未来时间。',
];

export function SleepDetail({
  goal, records, naps, onClose, onEdit, onDelete, onAddRecord, onDeleteRecord, saveEntities, now = Date.now, zone = systemTimeZone(),
  confirm = (t) => askConfirm(t, { okText: '删除', danger: true }),
}: SleepDetailProps) {
  const time = now();
  const today = localDateTime(time, zone).date;
  const title = goal.card_title || DEFAULT_SLEEP_CARD_TITLE;
  const [tab, setTab] = useState<Tab>('calendar');
  const [mode, setMode] = useState<'date' | 'list'>('date');
  const [month, setMonth] = useState(today.slice(0, 7));
  const [selected, setSelected] = useState(today);
  const [schedulePeriod, setSchedulePeriod] = useState('7');
  const [durationPeriod, setDurationPeriod] = useState('7');
  const [recording, setRecording] = useState<SleepRecordType | null>(null);
  const [napEditing, setNapEditing] = useState<SleepNap | 'new' | null>(null);
  const [rules, setRules] = useState(false);

  const cycles = buildCycles(records);
  const newestComplete = cycles.find((c) => c.durationMinutes !== null) ?? null;
  const week = periodStats(cycles, goal, 7, zone, today);
  const weekNaps = napPeriodStats(naps, today, 7);
  const dayRecords = records.filter((r) => r.cycle_date === selected).sort((a, b) => a.record_time - b.record_time);
  const dayNaps = naps.filter((n) => napOnDate(n, selected)).sort((a, b) => a.start_time - b.start_time);

  const removeCard = async () => {
    if (await confirm(`确定删除「${title}」吗？睡眠记录也会一并移入回收站。`)) onDelete();
  };
  const removeRecord = async (r: SleepRecord) => {
    if (await confirm(`确定删除这条${r.record_type === 'SLEEP' ? '睡觉' : '起床'}打卡吗？`)) onDeleteRecord(r);
  };
  const recordButton = (type: SleepRecordType) => {
    const reason = manualRecordDisabledReason(goal, type, selected, dayRecords.some((r) => r.record_type === type), zone, time);
    return (
      <button type="button" className={sleep.action} disabled={reason !== null} title={reason ?? undefined} onClick={() => setRecording(type)}>
        {type === 'SLEEP' ? <Moon size={14} /> : <Sun size={14} />}
        {manualRecordButtonText(type, selected, today)}
      </button>
    );
  };

  const overlay = (
    <>
      {recording ? (
        <SleepRecordDialog goal={goal} type={recording} cycleDate={selected} addSleepRecord={onAddRecord} onClose={() => setRecording(null)} now={now} zone={zone} />
      ) : null}
      {napEditing ? (
        <NapDialog goalId={goal.id} nap={napEditing === 'new' ? null : napEditing} selectedDate={selected} saveEntities={saveEntities} onClose={() => setNapEditing(null)} now={now} />
      ) : null}
      <Modal open={rules} title="睡眠记录规则" onCancel={() => setRules(false)} footer={<Button type="primary" autoInsertSpace={false} onClick={() => setRules(false)}>知道了</Button>} width={420}>
        {SLEEP_RULES.map((p) => <p key={p}>{p}</p>)}
      </Modal>
    </>
  );

  const calendarTab = (
    <section className={styles.block} aria-label="睡眠日历">
      <header className={styles.blockHead}>
        <h4>
          睡眠日历
          <button type="button" className={sleep.help} aria-label="睡眠记录规则" title="睡眠记录规则" onClick={() => setRules(true)}>?</button>
        </h4>
        <SliderTabSwitch size="small" ariaLabel="日历模式" value={mode} onChange={setMode} options={[{ value: 'date', label: '日期' }, { value: 'list', label: '列表' }]} />
      </header>
      {mode === 'date' ? (
        <>
          <div className={styles.monthNav}>
            <button type="button" className={styles.navButton} aria-label="上个月" onClick={() => setMonth((m) => shiftMonth(m, -1))}>‹</button>
            <span>{Number(month.slice(0, 4))}年{Number(month.slice(5, 7))}月</span>
            <button type="button" className={styles.navButton} aria-label="下个月" onClick={() => setMonth((m) => shiftMonth(m, 1))}>›</button>
          </div>
          <div className={styles.calendar}>
            {WEEK_SUNDAY_FIRST.map((w) => <span key={w} className={styles.weekHead}>{w}</span>)}
            {sleepMonthCells(month).map((date, i) => {
              if (!date) return <span key={`b${i}`} data-blank="" />;
              const own = records.filter((r) => r.cycle_date === date);
              const hasNap = naps.some((n) => napOnDate(n, date));
              return (
                <button key={date} type="button" className={styles.dayCell} aria-pressed={date === selected} aria-label={formatCardDate(date)} data-today={date === today ? 'true' : undefined} onClick={() => setSelected(date)}>
                  <span>{date === today ? '今' : Number(date.slice(8))}</span>
                  <span className={sleep.marks}>
                    {own.some((r) => r.record_type === 'SLEEP') ? <Moon size={10} aria-label="睡觉" /> : null}
                    {own.some((r) => r.record_type === 'WAKE') ? <Sun size={10} aria-label="起床" /> : null}
                    {hasNap ? <i className={sleep.napDot} aria-label="有午休" /> : null}
                  </span>
                </button>
              );
            })}
          </div>
          <div className={styles.dayPanel} aria-label="当天睡眠记录">
            <strong>{formatCardDate(selected)} 睡眠记录</strong>
            {dayRecords.length ? (
              <ul className={sleep.entries}>
                {dayRecords.map((r) => (
                  <li key={r.id}>
                    {r.record_type === 'SLEEP' ? <Moon size={14} /> : <Sun size={14} />}
                    <span>{r.record_type === 'SLEEP' ? '睡觉打卡' : '起床打卡'}</span>
                    <small>{r.source === 'MANUAL' ? '手动补记' : '快捷打卡'}</small>
                    <strong>{formatRecordClock(r)}</strong>
                    <button type="button" className={styles.navButton} aria-label="删除记录" title="删除记录" onClick={() => void removeRecord(r)}><Trash2 size={14} /></button>
                  </li>
                ))}
              </ul>
            ) : (
              <p className={styles.muted}>该日暂无打卡记录</p>
            )}
            {dayNaps.length ? (
              <ul className={sleep.entries}>
                {dayNaps.map((n) => {
                  const minutes = napMinutes(n);
                  const state = isPendingNap(n, time) ? PENDING_NAP_TEXT : minutes === null ? '午休中' : napDuration(minutes);
                  return (
                    <li key={n.id}>
                      <i className={sleep.napDot} />
                      <span>午休</span>
                      <small>{state}</small>
                      <strong>{deviceClock(n.start_time)}{n.end_time ? `–${deviceClock(n.end_time)}` : ''}</strong>
                      <span className={sleep.rowActions}>
                        <button type="button" className={styles.navButton} aria-label="编辑午休" title="编辑午休" onClick={() => setNapEditing(n)}><Pencil size={14} /></button>
                        <button
                          type="button"
                          className={styles.navButton}
                          aria-label="删除午休"
                          title="删除午休"
                          onClick={() => void confirm(NAP_DELETE_CONFIRM).then((yes) => yes && saveEntities({ sleep_naps: [deletedNap(n, now())] }, NAP_DELETED))}
                        >
                          <Trash2 size={14} />
                        </button>
                      </span>
                    </li>
                  );
                })}
              </ul>
            ) : null}
            <div className={sleep.actions}>
              {recordButton('SLEEP')}
              {recordButton('WAKE')}
              <button type="button" className={sleep.action} disabled={selected > today} title={selected > today ? '不能记录未来的时间哦' : undefined} onClick={() => setNapEditing('new')}>
                补记午睡
              </button>
            </div>
          </div>
        </>
      ) : cycles.length ? (
        <ul className={sleep.cycleList}>
          {cycles.slice(0, 30).map((c) => (
            <li key={c.cycleDate}>
              <button
                type="button"
                onClick={() => {
                  setSelected(c.cycleDate);
                  setMonth(c.cycleDate.slice(0, 7));
                  setMode('date');
                }}
              >
                <strong>{shortDate(c.cycleDate)}</strong>
                <span>{c.sleep ? formatRecordClock(c.sleep) : '--:--'} — {c.wake ? formatRecordClock(c.wake) : '--:--'}</span>
                <small>{c.durationMinutes !== null ? '完整睡眠周期' : '记录不完整'}</small>
                <span>{c.durationMinutes !== null ? formatDurationChinese(c.durationMinutes) : '--'}</span>
              </button>
            </li>
          ))}
        </ul>
      ) : (
        <p className={styles.muted}>完成一次睡觉和起床打卡后，这里会形成睡眠周期。</p>
      )}
    </section>
  );

  const sDays = Number(schedulePeriod);
  const sStats = periodStats(cycles, goal, sDays, zone, today);
  const bands = scheduleBands(cycles, sDays, today, zone);
  const napRows = napBands(naps, sDays, today);
  const rate = (r: number | null) => (r === null ? '--' : `${Math.round(r * 100)}%`);
  const scheduleTab = (
    <section className={styles.block} aria-label="作息时间">
      <header className={styles.blockHead}>
        <h4>作息时间</h4>
        <SliderTabSwitch size="small" ariaLabel="统计周期" value={schedulePeriod} onChange={setSchedulePeriod} options={PERIOD_OPTIONS} />
      </header>
      <div className={styles.figures}>
        <Figure value={sStats.averageSleepMinute !== null ? formatMinute(sStats.averageSleepMinute) : '--:--'} label="平均入睡" />
        <Figure value={sStats.averageWakeMinute !== null ? formatMinute(sStats.averageWakeMinute) : '--:--'} label="平均起床" />
        <Figure value={sStats.regularityScore !== null ? `${sStats.regularityScore}分` : '--'} label="规律度" />
      </div>
      <h4>每日作息区间</h4>
      <p className={styles.muted}>展示最近 10 个有记录的睡眠周期，横轴为 18:00 至次日 12:00</p>
      {bands.length ? (
        <div className={sleep.bands}>
          {bands.map((b) => (
            <div key={b.date} className={sleep.bandRow}>
              <span>{shortDate(b.date)}</span>
              <span className={sleep.bandTrack}>{b.band ? <i className={sleep.nightBand} style={{ left: `${b.band.left}%`, width: `${b.band.width}%` }} /> : null}</span>
            </div>
          ))}
          <div className={sleep.axis}>18:00 ··· 0:00 ··· 6:00 ··· 12:00</div>
        </div>
      ) : (
        <p className={styles.muted}>至少完成一次打卡后即可查看作息区间。</p>
      )}
      <h4>每日午睡区间</h4>
      {napRows.length ? (
        <div className={sleep.bands}>
          {napRows.map((row) => (
            <div key={row.date} className={sleep.bandRow}>
              <span>{shortDate(row.date)}</span>
              <span className={sleep.bandTrack}>
                {row.bands.map((b, i) => <i key={i} className={sleep.napBand} style={{ left: `${b.left}%`, width: `${b.width}%` }} />)}
              </span>
            </div>
          ))}
          <div className={sleep.axis}>11:00 ··· 15:00 ··· 19:00</div>
        </div>
      ) : (
        <p className={styles.muted}>这段时间没有午睡记录。</p>
      )}
      {([['睡觉时段命中率', sStats.sleepWindowHitRate, formatWindow(goal.sleep_start_minute, goal.sleep_end_minute)], ['起床时段命中率', sStats.wakeWindowHitRate, formatWindow(goal.wake_start_minute, goal.wake_end_minute)]] as const).map(([label, r, window]) => (
        <div key={label} className={sleep.hitRow}>
          <span>{label}</span>
          <div className={styles.progress}><span style={{ width: `${r === null ? 0 : Math.round(r * 100)}%` }} /></div>
          <small>{rate(r)} · {window}</small>
        </div>
      ))}
      <p className={sleep.insight}>{scheduleInsight(sStats)}</p>
    </section>
  );

  const dDays = Number(durationPeriod);
  const dStats = periodStats(cycles, goal, dDays, zone, today);
  const dNaps = napPeriodStats(naps, today, dDays);
  const { columns } = durationColumns(cycles, naps, dDays, today);
  const durationTab = (
    <section className={styles.block} aria-label="睡眠时长">
      <header className={styles.blockHead}>
        <h4>睡眠时长</h4>
        <SliderTabSwitch size="small" ariaLabel="统计周期" value={durationPeriod} onChange={setDurationPeriod} options={PERIOD_OPTIONS} />
      </header>
      <div className={styles.figures}>
        <Figure value={dStats.averageDurationMinutes !== null ? formatDurationChinese(dStats.averageDurationMinutes) : '--'} label="平均时长" />
        <Figure value={`${dStats.completeCount} 次`} label="完整周期" />
        <Figure value={dStats.regularityScore !== null ? `${dStats.regularityScore}分` : '--'} label="规律度" />
      </div>
      <div className={sleep.columns} role="img" aria-label="睡眠时长">
        {columns.map((c) => (
          <div key={c.date} className={sleep.column} title={c.nightMinutes !== null ? formatDurationChinese(c.nightMinutes) : `${c.date} 无记录`}>
            <span className={sleep.columnBars}>
              {c.nightHeight !== null ? <i className={sleep.nightBar} style={{ height: `${c.nightHeight}%` }} /> : null}
              {c.napHeight !== null ? <i className={sleep.napBar} style={{ height: `${c.napHeight}%` }} title={`午睡 ${napDuration(c.napMinutes)}`} /> : null}
            </span>
            <small>{dDays <= 30 || Number(c.date.slice(8)) % 5 === 0 ? Number(c.date.slice(8)) : ''}</small>
          </div>
        ))}
      </div>
      <div className={sleep.legend}>
        <span><i className={sleep.nightBar} />夜间睡眠</span>
        <span><i className={sleep.napBar} />午睡</span>
        <span>参考 7–9 小时</span>
      </div>
      <div className={styles.figures}>
        <Figure value={`${dNaps.napDays} 天`} label="午睡天数" />
        <Figure value={dNaps.averageMinutes !== null ? napDuration(dNaps.averageMinutes) : '--'} label="平均午睡" />
        <Figure value={dNaps.totalMinutes > 0 ? napDuration(dNaps.totalMinutes) : '--'} label="累计午睡" />
      </div>
    </section>
  );

  return (
    <PaneFrame
      icon="🌙"
      title={title}
      subtitle={`睡觉 ${formatWindow(goal.sleep_start_minute, goal.sleep_end_minute)} · 起床 ${formatWindow(goal.wake_start_minute, goal.wake_end_minute)}`}
      guideId="sleep-detail"
      menuItems={[
        { key: 'edit', label: '设置', onClick: onEdit },
        { key: 'delete', label: '删除', danger: true, onClick: () => void removeCard() },
      ]}
      onClose={onClose}
      overlay={overlay}
      scrollKey={tab}
    >
      <div className={styles.paneBody}>
        <section className={styles.block} aria-label="最近一次睡眠">
          <span className={styles.muted}>最近一次睡眠</span>
          <strong className={styles.bigNumber}>{newestComplete ? formatDurationChinese(newestComplete.durationMinutes as number) : '暂无完整记录'}</strong>
          <div className={styles.figures}>
            <Figure value={newestComplete?.sleep ? formatRecordClock(newestComplete.sleep) : '--:--'} label="入睡" />
            <Figure value={newestComplete?.wake ? formatRecordClock(newestComplete.wake) : '--:--'} label="起床" />
            <Figure value={week.averageDurationMinutes !== null ? formatDurationChinese(week.averageDurationMinutes) : '--'} label="近7天平均" />
            <Figure value={weekNaps.averageMinutes !== null ? napDuration(weekNaps.averageMinutes) : '--'} label="近7天午睡" />
          </div>
        </section>
        <SliderTabSwitch variant="underline" widthMode="fill" ariaLabel="睡眠详情" value={tab} onChange={setTab} options={TABS} />
        {tab === 'calendar' ? calendarTab : tab === 'schedule' ? scheduleTab : durationTab}
      </div>
    </PaneFrame>
  );
}
