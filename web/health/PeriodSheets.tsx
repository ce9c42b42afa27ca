// The cycle card's sheets: the day record, the setup of a new card and the settings.
import { Button, Input, Modal, Select, Switch } from 'antd';
import { useEffect, useRef, useState } from 'react';
import { DateField, Sheet, SliderTabSwitch, TimeField } from '../ui';
import {
  CRAMPS_ICON, DEFAULT_PERIOD_CARD_NAME, FLOW_ICON, LEVEL_COUNT, MAX_PERIOD_REMINDERS, options, type NewPeriodCard,
  type PeriodRecord, type PeriodSettings, dayState, emptyRecord, reminderText, SYMPTOM_GROUPS, visibility,
} from './period_model';
import { PeriodCalendar } from './PeriodScreens';
import styles from './Period.module.css';

export const JOURNAL_SAVE_DELAY_MS = 400;

export interface PeriodRecordSheetProps {
  settings: PeriodSettings;
  records: readonly PeriodRecord[];
  date: string;
  today: string;
  /** Saves the day; resolves with the rule's message when it is refused. */
  save(record: PeriodRecord): Promise<string | null>;
  onClose(): void;
}

function Levels({ title, icon, value, onChange }: { title: string; icon: string; value: number; onChange(v: number): void }) {
  return (
    <div className={styles.levels}>
      <img src={icon} alt="" width={20} height={20} />
      <span>{title}</span>
      {Array.from({ length: LEVEL_COUNT }, (_, i) => (
        <button key={i} type="button" aria-label={`${title}${i + 1}级`} aria-pressed={value === i} onClick={() => onChange(value === i ? -1 : i)}>
          {i + 1}
        </button>
      ))}
    </div>
  );
}

export function PeriodRecordSheet({ settings, records, date: initial, today, save, onClose }: PeriodRecordSheetProps) {
  const [date, setDate] = useState(initial);
  const [tab, setTab] = useState<'common' | 'symptoms'>('common');
  const [error, setError] = useState<string | null>(null);
  const [askEnd, setAskEnd] = useState(false);
  const stored = records.find((r) => r.date === date) ?? emptyRecord(settings.id, date);
  const [journal, setJournal] = useState(stored.journal);
  const pending = useRef<{ date: string; text: string } | null>(null);
  const timer = useRef<number | null>(null);
  const latest = useRef({ records, save });
  latest.current = { records, save };

  const apply = async (change: Partial<PeriodRecord>, on = date) => {
    const base = latest.current.records.find((r) => r.date === on) ?? emptyRecord(settings.id, on);
    const problem = await latest.current.save({ ...base, ...change });
    setError(problem);
  };
  const flushJournal = () => {
    if (timer.current !== null) window.clearTimeout(timer.current);
    timer.current = null;
    const p = pending.current;
    pending.current = null;
    if (p) void apply({ journal: p.text }, p.date);
  };
  const flushRef = useRef(flushJournal);
  flushRef.current = flushJournal;
  // A journal typed just before the sheet closes is still saved.
  useEffect(() => () => flushRef.current(), []);
  useEffect(() => setJournal(stored.journal), [date, stored.journal]);

  const merged = stored;
  const st = dayState(settings, [...records.filter((r) => r.date !== date), merged], date, today);
  const vis = visibility(st);
  const chooseDay = (d: string) => {
    flushJournal();
    setDate(d);
  };
  const choice = (group: 'love' | 'mood', label: string) => (
    <div className={styles.choiceRow}>
      <span>{label}</span>
      {options(group).map((o) => (
        <button key={o.id} type="button" aria-pressed={stored[group] === o.id} onClick={() => void apply({ [group]: stored[group] === o.id ? -1 : o.id })}>
          <img src={o.image} alt="" width={24} height={24} />
          {o.name}
        </button>
      ))}
    </div>
  );
  return (
    <Sheet
      title={settings.name || DEFAULT_PERIOD_CARD_NAME}
      wide
      onClose={() => {
        flushJournal();
        onClose();
      }}
    >
      <div className={styles.recordSheet}>
        <PeriodCalendar settings={settings} records={records} month={date.slice(0, 7)} today={today} selected={date} onMonth={(m) => chooseDay(`${m}-01`)} onSelect={chooseDay} />
        <div className={styles.recordBody}>
          <SliderTabSwitch ariaLabel="记录类型" value={tab} onChange={setTab} options={[{ value: 'common', label: '常用功能' }, { value: 'symptoms', label: '症状' }]} />
          {date > today ? (
            <p className={styles.muted}>未来日期不能记录哦！</p>
          ) : tab === 'common' ? (
            <>
              {vis.showStart ? (
                <div className={styles.flagCard}>
                  <div className={styles.blockHead}>
                    <strong>月经开始</strong>
                    <span className={styles.yesNo}>
                      <button type="button" aria-pressed={vis.startSelected || stored.isStart} onClick={() => void apply({ isStart: true })}>是</button>
                      <button type="button" aria-pressed={!(vis.startSelected || stored.isStart)} onClick={() => void apply({ isStart: false })}>否</button>
                    </span>
                  </div>
                  <Levels title="出血量" icon={FLOW_ICON} value={stored.bloodLoss} onChange={(v) => void apply({ bloodLoss: v })} />
                  <Levels title="痛经" icon={CRAMPS_ICON} value={stored.cramps} onChange={(v) => void apply({ cramps: v })} />
                </div>
              ) : null}
              {vis.showEnd ? (
                <div className={styles.flagCard}>
                  <div className={styles.blockHead}>
                    <strong>月经结束</strong>
                    <span className={styles.yesNo}>
                      <button type="button" aria-pressed={stored.isEnd} onClick={() => setAskEnd(true)}>是</button>
                      <button type="button" aria-pressed={!stored.isEnd} onClick={() => void apply({ isEnd: false })}>否</button>
                    </span>
                  </div>
                  {!vis.showStart ? (
                    <>
                      <Levels title="出血量" icon={FLOW_ICON} value={stored.bloodLoss} onChange={(v) => void apply({ bloodLoss: v })} />
                      <Levels title="痛经" icon={CRAMPS_ICON} value={stored.cramps} onChange={(v) => void apply({ cramps: v })} />
                    </>
                  ) : null}
                </div>
              ) : null}
              {choice('love', '爱爱')}
              {choice('mood', '心情')}
              <label className={styles.journal}>
                <span>日志</span>
                <Input.TextArea
                  aria-label="日志"
                  placeholder="最多输入200个字"
                  autoSize={{ minRows: 2, maxRows: 5 }}
                  value={journal}
                  onChange={(e) => {
                    const text = e.target.value;
                    setJournal(text);
                    pending.current = { date, text };
                    if (timer.current !== null) window.clearTimeout(timer.current);
                    timer.current = window.setTimeout(flushJournal, JOURNAL_SAVE_DELAY_MS);
                  }}
                />
              </label>
            </>
          ) : (
            SYMPTOM_GROUPS.map((g) => (
              <div key={g.key} className={styles.choiceRow}>
                <span>{g.label}</span>
                {options(g.key).map((o) => {
                  const on = stored[g.key].includes(o.id);
                  return (
                    <button key={o.id} type="button" aria-pressed={on} onClick={() => void apply({ [g.key]: on ? stored[g.key].filter((x) => x !== o.id) : [...stored[g.key], o.id] })}>
                      <img src={o.image} alt="" width={24} height={24} />
                      {o.name}
                    </button>
                  );
                })}
              </div>
            ))
          )}
          {error ? <p className={styles.error} role="alert">{error}</p> : null}
        </div>
      </div>
      <Modal
        open={askEnd}
        title="确认经期结束了吗？"
        okText="确认"
        cancelText="记错了"
        onCancel={() => setAskEnd(false)}
        onOk={() => {
          setAskEnd(false);
          void apply({ isEnd: true });
        }}
      >
        如果不是今天，请在结束那天选择“是”。如果到今天还没结束，等到未来结束那天再选择“是”。
      </Modal>
    </Sheet>
  );
}

const range = (from: number, to: number) => Array.from({ length: to - from + 1 }, (_, i) => from + i);

export function PeriodSetup({ today, create, onClose }: { today: string; create(draft: NewPeriodCard): Promise<string | null>; onClose(): void }) {
  const [name, setName] = useState(DEFAULT_PERIOD_CARD_NAME);
  const [lastStart, setLastStart] = useState<string | null>(null);
  const [periodDays, setPeriodDays] = useState(5);
  const [cycleDays, setCycleDays] = useState(28);
  const [error, setError] = useState<string | null>(null);
  const done = async () => {
    if (!name.trim()) return setError('请输入卡片名称');
    const problem = await create({ name: name.trim(), cycleDays, periodDays, lastStart });
    if (problem) setError(problem);
    else onClose();
  };
  return (
    <Sheet title="新建生理期卡片" onClose={onClose}>
      <div className={styles.form}>
        <label>
          <span>卡片名称</span>
          <Input aria-label="卡片名称" placeholder="请输入卡片名称" value={name} maxLength={10} onChange={(e) => { setName(e.target.value); setError(null); }} />
        </label>
        <label>
          <span>上次经期的开始时间？</span>
          <span className={styles.inline}>
            <DateField aria-label="上次经期的开始时间" value={lastStart ?? ''} max={today} onChange={(d) => setLastStart(d || null)} />
            <Button autoInsertSpace={false} onClick={() => setLastStart(null)}>我忘记了</Button>
          </span>
        </label>
        <label>
          <span>您的经期大概持续几天？</span>
          <Select aria-label="经期天数" value={periodDays} onChange={setPeriodDays} options={range(1, 10).map((n) => ({ value: n, label: `${n}天` }))} />
        </label>
        <label>
          <span>您的生理周期大概平均多长？</span>
          <Select aria-label="周期天数" value={cycleDays} onChange={setCycleDays} options={range(20, 40).map((n) => ({ value: n, label: `${n}天` }))} />
        </label>
        {error ? <p className={styles.error} role="alert">{error}</p> : null}
        <div className={styles.actions}>
          <Button autoInsertSpace={false} onClick={onClose}>取消</Button>
          <Button autoInsertSpace={false} type="primary" onClick={() => void done()}>完成</Button>
        </div>
      </div>
    </Sheet>
  );
}

export function PeriodSettingsSheet({ settings, save, onClose }: { settings: PeriodSettings; save(next: PeriodSettings): Promise<string | null>; onClose(): void }) {
  const [draft, setDraft] = useState(settings);
  const [offset, setOffset] = useState(2);
  const [time, setTime] = useState<string | null>('09:00');
  const [error, setError] = useState<string | null>(null);
  const set = (change: Partial<PeriodSettings>) => {
    setDraft((d) => ({ ...d, ...change }));
    setError(null);
  };
  const add = () => {
    const m = time ? /^(\d{2}):(\d{2})$/.exec(time) : null;
    if (!m) return setError('请选择提醒时间');
    const minutes = -offset * 1440 + Number(m[1]) * 60 + Number(m[2]);
    if (draft.reminderMinutes.includes(minutes)) return setError('已存在相同时间');
    if (draft.reminderMinutes.length >= MAX_PERIOD_REMINDERS) return setError('提醒数量已达上限，最多选择3个提醒');
    set({ reminderMinutes: [...draft.reminderMinutes, minutes] });
  };
  const confirm = async () => {
    const problem = await save({ ...draft, name: draft.name.trim() });
    if (problem) setError(problem);
    else onClose();
  };
  return (
    <Sheet title="生理期记录设置" onClose={onClose}>
      <div className={styles.form}>
        <label>
          <span>卡片名称</span>
          <Input aria-label="卡片名称" placeholder="请输入生理期卡片名称" value={draft.name} onChange={(e) => set({ name: e.target.value })} />
        </label>
        <label>
          <span>经期周期长度</span>
          <Select aria-label="经期周期长度" value={draft.cycleDays} onChange={(v) => set({ cycleDays: v })} options={[{ value: 0, label: '无' }, ...range(20, 40).map((n) => ({ value: n, label: `${n}天` }))]} />
        </label>
        <label>
          <span>经期持续天数</span>
          <Select aria-label="经期持续天数" value={draft.periodDays} onChange={(v) => set({ periodDays: v })} options={[{ value: 0, label: '无' }, ...range(1, 10).map((n) => ({ value: n, label: `${n}天` }))]} />
        </label>
        <div className={styles.switchLine}>
          <span>
            智能预测
            <small>根据经期设置和已有记录预测下次经期</small>
          </span>
          <Switch aria-label="智能预测" checked={draft.intelligent} onChange={(v) => set({ intelligent: v })} />
        </div>
        <div>
          <span>提醒</span>
          {draft.reminderMinutes.length ? (
            <ul className={styles.reminders}>
              {draft.reminderMinutes.map((m) => (
                <li key={m}>
                  {reminderText(m)}
                  <button type="button" className={styles.textButton} onClick={() => set({ reminderMinutes: draft.reminderMinutes.filter((x) => x !== m) })}>删除提醒</button>
                </li>
              ))}
            </ul>
          ) : (
            <p className={styles.muted}>无</p>
          )}
          <span className={styles.inline}>
            <Select aria-label="提醒日" value={offset} onChange={setOffset} style={{ width: 140 }} options={range(0, 20).map((n) => ({ value: n, label: n === 0 ? '预测经期当天' : `前${n}天` }))} />
            <TimeField aria-label="提醒时间" value={time ?? ''} onChange={(t) => setTime(t || null)} />
            <Button autoInsertSpace={false} onClick={add}>添加</Button>
          </span>
        </div>
        {error ? <p className={styles.error} role="alert">{error}</p> : null}
        <div className={styles.actions}>
          <Button autoInsertSpace={false} onClick={onClose}>取消</Button>
          <Button autoInsertSpace={false} type="primary" onClick={() => void confirm()}>保存</Button>
        </div>
      </div>
    </Sheet>
  );
}
