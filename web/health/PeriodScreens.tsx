// The menstrual-cycle card with its ring, the phase calendar, and the detail pane with the day
// summary, cycle history and analysis.
import { useState, type ReactNode } from 'react';
import { PaneFrame } from '../events';
import { Sheet, SliderTabSwitch } from '../ui';
import {
  countdownDays, countdownHint, DEFAULT_PERIOD_CARD_NAME, dayState, OPTION_GROUP_LABELS, options, type OptionGroup, type PeriodRecord,
  type PeriodSettings, ringCenter, shift, SYMPTOM_GROUPS,
} from './period_model';
import {
  analysisMatrix, cycleRowDots, cycleRowTitle, cyclesNewestFirst, historyMeans, periodMonth, ringDots,
} from './period_screens';
import { shiftMonth } from './sleep_detail';
import styles from './Period.module.css';

const md = (date: string) => `${Number(date.slice(5, 7))}月${Number(date.slice(8))}日`;

export function PeriodRing({ cycleLength, periodLength, children }: { cycleLength: number; periodLength: number; children?: ReactNode }) {
  const dots = ringDots(cycleLength, periodLength);
  return (
    <span className={styles.ring}>
      <svg viewBox="-54 -54 108 108" width={108} height={108} aria-hidden>
        {dots.map((d, k) => <circle key={k} cx={d.x} cy={d.y} r={d.r} data-phase={d.phase} />)}
      </svg>
      <span className={styles.ringCenter}>{children}</span>
    </span>
  );
}

export interface PeriodCardProps {
  settings: PeriodSettings;
  records: readonly PeriodRecord[];
  today: string;
  selected: boolean;
  onSelect(): void;
  onSettings(): void;
  onContextMenu(x: number, y: number): void;
}

export function PeriodCard({ settings, records, today, selected, onSelect, onSettings, onContextMenu }: PeriodCardProps) {
  const st = dayState(settings, records, today, today, false);
  const has = st.start !== null;
  const center = ringCenter(st);
  return (
    <section
      role="button"
      tabIndex={0}
      aria-label={settings.name || DEFAULT_PERIOD_CARD_NAME}
      className={styles.card}
      data-card-kind="period"
      data-selected={selected ? 'true' : undefined}
      onClick={onSelect}
      onKeyDown={(e) => e.key === 'Enter' && e.target === e.currentTarget && onSelect()}
      onContextMenu={(e) => {
        e.preventDefault();
        onContextMenu(e.clientX, e.clientY);
      }}
    >
      <header className={styles.cardHead}>
        <strong>{settings.name || DEFAULT_PERIOD_CARD_NAME}</strong>
        {has ? (
          <span className={styles.countdown}>
            {countdownHint(st)}
            <b>{countdownDays(st)}</b>天
          </span>
        ) : null}
      </header>
      <p className={styles.muted}>预测日期：{has ? md(shift(st.start as string, st.cycleLength)) : 'x月xx日'}</p>
      <button
        type="button"
        className={styles.ringButton}
        aria-label={has ? '查看详情' : '点击设置'}
        onClick={(e) => {
          e.stopPropagation();
          if (has) onSelect();
          else onSettings();
        }}
      >
        <PeriodRing cycleLength={has ? st.cycleLength : 28} periodLength={has ? st.periodLength : 5}>
          {has ? (
            <>
              <small>{center.label}</small>
              <span>
                {center.prefix}
                {center.number !== null ? <b className={styles.numbers}>{center.number}</b> : null}
                {center.number !== null ? '天' : ''}
              </span>
            </>
          ) : (
            <>
              <span aria-hidden>✎</span>
              <small>点击设置</small>
            </>
          )}
        </PeriodRing>
      </button>
      <footer className={styles.legend}>
        <span><i data-phase="period" />经期</span>
        <span><i data-phase="fertile" />排卵期</span>
        <span><i data-phase="ovulation" />排卵日</span>
      </footer>
    </section>
  );
}

export interface PeriodCalendarProps {
  settings: PeriodSettings;
  records: readonly PeriodRecord[];
  month: string;
  today: string;
  selected?: string | null;
  onMonth?(month: string): void;
  onSelect(date: string): void;
  mini?: boolean;
}

const HEADS = ['一', '二', '三', '四', '五', '六', '日'];

export function PeriodCalendar({ settings, records, month, today, selected, onMonth, onSelect, mini = false }: PeriodCalendarProps) {
  const cells = periodMonth(settings, records, month, today);
  return (
    <div className={styles.calendar} data-mini={mini ? 'true' : undefined}>
      {!mini && onMonth ? (
        <div className={styles.monthBar}>
          <button type="button" aria-label="上个月" onClick={() => onMonth(shiftMonth(month, -1))}>‹</button>
          <span>{Number(month.slice(0, 4))}年{Number(month.slice(5, 7))}月</span>
          <button type="button" aria-label="下个月" onClick={() => onMonth(shiftMonth(month, 1))}>›</button>
        </div>
      ) : null}
      <div className={styles.grid}>
        {!mini ? HEADS.map((h) => <span key={h} className={styles.head}>{h}</span>) : null}
        {cells.map((c, i) =>
          c ? (
            <button
              key={c.date}
              type="button"
              className={styles.day}
              aria-label={c.label}
              aria-pressed={!mini && c.date === selected}
              data-phase={c.phase}
              data-band-start={c.bandStart ? 'true' : undefined}
              data-band-end={c.bandEnd ? 'true' : undefined}
              data-future={c.future ? 'true' : undefined}
              onClick={() => onSelect(c.date)}
            >
              <span>{!mini && c.today ? '今' : Number(c.date.slice(8))}</span>
              {!mini && c.recorded ? <i className={styles.dot} /> : null}
            </button>
          ) : (
            <span key={`b${i}`} />
          ),
        )}
      </div>
    </div>
  );
}

export function RecordSummary({ record }: { record: PeriodRecord | null }) {
  if (!record) return null;
  const line = [
    record.isStart ? '月经开始 ' : '',
    record.isEnd ? '月经结束 ' : '',
    record.bloodLoss >= 0 ? `出血量${record.bloodLoss + 1}级 ` : '',
    record.cramps >= 0 ? `痛经${record.cramps + 1}级` : '',
  ].join('');
  const chosen = (group: OptionGroup, ids: number[]) => options(group).filter((o) => ids.includes(o.id));
  const rows: [string, ReturnType<typeof chosen>][] = [
    ['爱爱', chosen('love', record.love >= 0 ? [record.love] : [])],
    ['心情', chosen('mood', record.mood >= 0 ? [record.mood] : [])],
    ['症状', [...chosen('head', record.head), ...chosen('stomach', record.stomach), ...chosen('body', record.body), ...chosen('other', record.other)]],
  ];
  return (
    <div className={styles.summary} aria-label="当天记录">
      {line.trim() ? <p>{line.trim()}</p> : null}
      {rows.filter(([, list]) => list.length).map(([label, list]) => (
        <div key={label} className={styles.summaryRow}>
          <span>{label}</span>
          {list.map((o) => (
            <span key={o.image} className={styles.option}><img src={o.image} alt="" width={20} height={20} />{o.name}</span>
          ))}
        </div>
      ))}
      {record.journal.trim() ? (
        <div className={styles.summaryRow}>
          <span>日志</span>
          <p>{record.journal}</p>
        </div>
      ) : null}
    </div>
  );
}

export function CycleRow({ cycle, today }: { cycle: ReturnType<typeof cyclesNewestFirst>[number]; today: string }) {
  return (
    <div className={styles.cycleRow}>
      <span>{cycleRowTitle(cycle, today)}</span>
      <div className={styles.cycleDots}>
        {cycleRowDots(cycle, today).map((d) => (
          <i key={d.day} data-phase={d.phase} data-future={d.future ? 'true' : undefined} data-today={d.today ? 'true' : undefined}>
            {d.numbered ? <small>{d.day}</small> : null}
          </i>
        ))}
      </div>
    </div>
  );
}

export function History({ settings, records, today }: { settings: PeriodSettings; records: readonly PeriodRecord[]; today: string }) {
  const [year, setYear] = useState(Number(today.slice(0, 4)));
  const all = cyclesNewestFirst(settings, records, today);
  const means = historyMeans(all);
  const shown = all.filter((c) => Number(c.start.slice(0, 4)) === year);
  return (
    <section className={styles.block} aria-label="周期历史">
      <header className={styles.blockHead}>
        <h4>周期历史</h4>
        <div className={styles.monthBar}>
          <button type="button" aria-label="上一年" onClick={() => setYear((y) => y - 1)}>‹</button>
          <span>{year}年</span>
          <button type="button" aria-label="下一年" onClick={() => setYear((y) => y + 1)}>›</button>
        </div>
      </header>
      <div className={styles.means}>
        <span>平均经期天数<b>{means.period !== null ? `${means.period} 天` : '暂无数据'}</b></span>
        <span>平均周期天数<b>{means.cycle !== null ? `${means.cycle} 天` : '暂无数据'}</b></span>
      </div>
      {shown.length ? shown.map((c) => <CycleRow key={c.start} cycle={c} today={today} />) : <p className={styles.muted}>当前周期：无</p>}
    </section>
  );
}

function AnalysisBlock({ title, group, settings, records, today }: { title: string; group: 'mood' | 'symptoms'; settings: PeriodSettings; records: readonly PeriodRecord[]; today: string }) {
  const all = cyclesNewestFirst(settings, records, today);
  const [at, setAt] = useState(0);
  const c = all[Math.min(at, all.length - 1)];
  const rowsOf = () => {
    if (group === 'mood') return options('mood').map((o) => ({ key: `mood-${o.id}`, name: o.name, pick: (r: PeriodRecord) => (r.mood === o.id ? [0] : []) }));
    return SYMPTOM_GROUPS.flatMap((g) => options(g.key).map((o) => ({ key: `${g.key}-${o.id}`, name: o.name, pick: (r: PeriodRecord) => (r[g.key].includes(o.id) ? [0] : []) })));
  };
  const rows = c ? rowsOf().map((row) => ({ ...row, matrix: analysisMatrix(c, records, today, row.pick) })) : [];
  const occurring = rows.filter((r) => r.matrix.marks.size > 0);
  const shown = group === 'mood' ? rows : occurring;
  return (
    <section className={styles.block} aria-label={title}>
      <header className={styles.blockHead}>
        <h4>{title}</h4>
        {c ? (
          <div className={styles.monthBar}>
            <button type="button" aria-label="上个周期" disabled={at >= all.length - 1} onClick={() => setAt((i) => i + 1)}>‹</button>
            <span>{md(c.start)} ~ {c.complete ? md(shift(c.nextStart as string, -1)) : '今日'}</span>
            <button type="button" aria-label="下个周期" disabled={at === 0} onClick={() => setAt((i) => i - 1)}>›</button>
          </div>
        ) : null}
      </header>
      {group === 'mood' && !occurring.length ? <p className={styles.muted}>暂无数据</p> : null}
      {group === 'symptoms' && !occurring.length ? <p className={styles.muted}>无症状</p> : null}
      {shown.length && (group === 'symptoms' || occurring.length) ? (
        <div className={styles.matrix}>
          {shown.map((row) => (
            <div key={row.key} className={styles.matrixRow}>
              <span>{row.name}</span>
              <div style={{ gridTemplateColumns: `repeat(${row.matrix.days}, 1fr)` }}>
                {Array.from({ length: row.matrix.days }, (_, k) => <i key={k} data-on={row.matrix.marks.get(0)?.has(k) ? 'true' : undefined} />)}
              </div>
            </div>
          ))}
        </div>
      ) : null}
    </section>
  );
}

export function Analysis(props: { settings: PeriodSettings; records: readonly PeriodRecord[]; today: string }) {
  return (
    <>
      <h4 className={styles.sectionTitle}>数据分析</h4>
      <AnalysisBlock title="心情" group="mood" {...props} />
      <AnalysisBlock title="症状" group="symptoms" {...props} />
    </>
  );
}

export const DEFINITION_SECTIONS: [string, string[]][] = [
  ['经期', [
    '月经周期的第一天始于月经出血的第一天（也称为月经来潮）。月经在月经周期中扮演着重要角色，每个月都会脱落子宫内膜，为新的排卵周期腾出空间。',
    '经期的持续天数约为3~8天，只有在卵子未受精的状况下才会发生。平均而言，整个月经周期大约持续28~35天，根据个人、年龄和月份的不同，周期的范围可能更大。',
  ]],
  ['排卵日', ['排卵日就是女性体内卵子排出的那一天。', '女性的月经稳定的情况下，排卵日一般在下次月经来潮的前14天左右。']],
  ['排卵期', [
    '在排卵日的前5天以及排卵日的后4天，再加上排卵日当天总计10天的时间被称为排卵期（即易孕期）。',
    '一般来说，女性的排卵期有10天，但情绪、饮食、生活习惯、环境等多种因素都会影响排卵，因此排卵期有几天是因人而异的。',
  ]],
];

export function Definition({ onClose }: { onClose(): void }) {
  return (
    <Sheet title="经期与排卵周期示意" onClose={onClose}>
      <div className={styles.definition}>
        <PeriodRing cycleLength={28} periodLength={5}>
          <small>28 天</small>
        </PeriodRing>
        {DEFINITION_SECTIONS.map(([title, paragraphs]) => (
          <section key={title}>
            <h4>{title}</h4>
            {paragraphs.map((p) => <p key={p}>{p}</p>)}
          </section>
        ))}
      </div>
    </Sheet>
  );
}

export interface PeriodDetailPaneProps {
  settings: PeriodSettings;
  records: readonly PeriodRecord[];
  today: string;
  menu: { settings(): void; move: { label: string; onClick(): void }[]; remove(): void };
  onRecord(date: string): void;
  onClose(): void;
}

export function PeriodDetailPane({ settings, records, today, menu, onRecord, onClose }: PeriodDetailPaneProps) {
  const [view, setView] = useState<'month' | 'year'>('month');
  const [month, setMonth] = useState(today.slice(0, 7));
  const [year, setYear] = useState(Number(today.slice(0, 4)));
  const [selected, setSelected] = useState(today);
  const [explaining, setExplaining] = useState(false);
  const [moving, setMoving] = useState(false);
  const record = records.find((r) => r.date === selected) ?? null;
  const name = settings.name || DEFAULT_PERIOD_CARD_NAME;
  return (
    <PaneFrame
      icon={<span className={styles.paneIcon} />}
      title={name}
      subtitle="经期 · 排卵期 · 排卵日"
      guideId="period-detail"
      menuItems={[
        { key: 'settings', label: '设置', onClick: menu.settings },
        { key: 'move', label: '移动至', onClick: () => setMoving(true) },
        { key: 'delete', label: '删除', danger: true, onClick: menu.remove },
        { key: 'close', label: '关闭', onClick: onClose },
      ]}
      onClose={onClose}
      overlay={
        <>
          {/* Below the scrolling body, not over it: no control of the pane ever lies under the button. */}
          <div className={styles.fabBar}>
            <button type="button" className={styles.fab} aria-label="记录" title="记录" onClick={() => onRecord(selected > today ? today : selected)}>
              记录
            </button>
          </div>
          {explaining ? <Definition onClose={() => setExplaining(false)} /> : null}
          {moving ? (
            <Sheet title="移动至" onClose={() => setMoving(false)}>
              {menu.move.length ? (
                <div className={styles.moveList}>
                  {menu.move.map((m) => (
                    <button key={m.label} type="button" onClick={() => { setMoving(false); m.onClick(); }}>{m.label}</button>
                  ))}
                </div>
              ) : (
                <p className={styles.muted}>没有其他普通清单</p>
              )}
            </Sheet>
          ) : null}
        </>
      }
    >
      <div className={styles.paneBody}>
        <section className={styles.block} aria-label="经期日历">
          <header className={styles.blockHead}>
            <h4>经期日历</h4>
            <SliderTabSwitch size="small" ariaLabel="日历视图" value={view} onChange={setView} options={[{ value: 'month', label: '按月' }, { value: 'year', label: '按年' }]} />
          </header>
          {view === 'month' ? (
            <PeriodCalendar settings={settings} records={records} month={month} today={today} selected={selected} onMonth={setMonth} onSelect={setSelected} />
          ) : (
            <>
              <div className={styles.monthBar}>
                <button type="button" aria-label="上一年" onClick={() => setYear((y) => y - 1)}>‹</button>
                <span>{year}年</span>
                <button type="button" aria-label="下一年" onClick={() => setYear((y) => y + 1)}>›</button>
              </div>
              <div className={styles.yearGrid}>
                {Array.from({ length: 12 }, (_, i) => `${year}-${String(i + 1).padStart(2, '0')}`).map((m) => (
                  <div key={m}>
                    <small>{Number(m.slice(5))}月</small>
                    <PeriodCalendar
                      mini
                      settings={settings}
                      records={records}
                      month={m}
                      today={today}
                      onSelect={(date) => {
                        setSelected(date);
                        setMonth(m);
                        setView('month');
                      }}
                    />
                  </div>
                ))}
              </div>
            </>
          )}
          <button type="button" className={styles.legendButton} onClick={() => setExplaining(true)}>
            <span><i data-phase="period" />经期</span>
            <span><i data-phase="predicted" />预测经期</span>
            <span><i data-phase="fertile" />排卵期</span>
            <span><i data-phase="ovulation" />排卵日</span>
          </button>
          {view === 'month' && selected <= today ? (
            <>
              <div className={styles.blockHead}>
                <strong>{md(selected)}</strong>
                <button type="button" className={styles.textButton} onClick={() => onRecord(selected)}>{record ? '修改记录' : '记录'}</button>
              </div>
              <RecordSummary record={record} />
            </>
          ) : null}
        </section>
        <History settings={settings} records={records} today={today} />
        <Analysis settings={settings} records={records} today={today} />
      </div>
    </PaneFrame>
  );
}

export { OPTION_GROUP_LABELS };
