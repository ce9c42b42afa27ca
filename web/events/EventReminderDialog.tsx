// "提醒设置": the push reminder schedule of one event, read from the service when the dialog opens
// and written back when it saves. A failed read says so, and a save after it asks first, so the
// user's stored schedule is never replaced by the defaults unseen.
import { useCallback, useEffect, useMemo, useState, type ReactNode } from 'react';
import { Button, InputNumber, Select } from 'antd';
import { Trash2 } from 'lucide-react';
import { useOptionalAppState } from '../core/state/AppStateProvider';
import { Sheet, SliderTabSwitch, TimeField, askConfirm } from '../ui';
import {
  EventReminderConfig, REMINDER_HINT, UNITS, WEEK, addReminderTime, apiReminderService, canAddReminderTime, canSaveReminder, clampInterval,
  describeEventReminder, removeReminderTime, reminderToSave, setReminderMode, setReminderTime, toggleReminderDay, type EventReminderService,
  type ReminderUnit,
} from './event_reminder';
import styles from './EventReminderDialog.module.css';

export interface EventReminderDialogProps {
  eventId: string;
  title: string;
  onClose(): void;
  /** The reminder calls; the signed-in store's API when absent. */
  service?: EventReminderService;
}

const messageOf = (error: unknown) => (error instanceof Error && error.message ? error.message : typeof error === 'string' && error ? error : '');

/** The signed-in store's reminder calls, with its messages. */
function useStoreReminderService(): EventReminderService | null {
  const app = useOptionalAppState<{ setMessage?: (text: string) => void }>();
  const api = app?.api ?? null;
  const token = app?.state.auth?.token ?? null;
  const setMessage = app?.actions?.setMessage;
  return useMemo(() => (api ? apiReminderService(api, token, (text) => setMessage?.(text)) : null), [api, token, setMessage]);
}

function Field({ label, children }: { label: string; children: ReactNode }) {
  return (
    <section className={styles.field}>
      <h4 className={styles.label}>{label}</h4>
      {children}
    </section>
  );
}

const two = (n: number) => String(n).padStart(2, '0');

function TimeRow({ value, removable, onChange, onRemove }: { value: { hour: number; minute: number }; removable: boolean; onChange(h: number, m: number): void; onRemove(): void }) {
  return (
    <div className={styles.timeRow}>
      <TimeField
        aria-label="提醒时间"
        value={`${two(value.hour)}:${two(value.minute)}`}
        onChange={(text) => {
          const [h, m] = text.split(':').map(Number);
          if (text) onChange(h, m);
        }}
      />
      {removable ? (
        <button type="button" className="icon-button" aria-label="删除时间" title="删除时间" onClick={onRemove}>
          <Trash2 size={15} strokeWidth={2} />
        </button>
      ) : null}
    </div>
  );
}

type Read = { state: 'loading' } | { state: 'ready'; active: boolean } | { state: 'failed'; message: string };

export function EventReminderDialog({ eventId, title, onClose, service: given }: EventReminderDialogProps) {
  const fromStore = useStoreReminderService();
  const service = given ?? fromStore;
  const [read, setRead] = useState<Read>({ state: 'loading' });
  const [config, setConfig] = useState(() => EventReminderConfig.DEFAULT);
  const [loaded, setLoaded] = useState(() => JSON.stringify(EventReminderConfig.DEFAULT));
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');

  const load = useCallback(async () => {
    setRead({ state: 'loading' });
    try {
      if (!service) throw new Error('请先登录');
      const stored = await service.load(eventId);
      const next = stored?.config ?? EventReminderConfig.DEFAULT;
      setConfig(next);
      setLoaded(JSON.stringify(next));
      setRead({ state: 'ready', active: Boolean(stored?.active) });
    } catch (e) {
      setRead({ state: 'failed', message: messageOf(e) || '请求失败' });
    }
  }, [service, eventId]);

  useEffect(() => {
    void load();
  }, [load]);

  const dirty = JSON.stringify(config) !== loaded;
  const edit = (next: EventReminderConfig) => {
    setConfig(next);
    setError('');
  };
  const send = async (value: EventReminderConfig, done: string) => {
    if (!service) return;
    setBusy(true);
    setError('');
    try {
      await service.save(eventId, title, value);
      service.notify(done);
      onClose();
    } catch (e) {
      setError(messageOf(e) || '保存失败，请重试');
      setBusy(false);
    }
  };
  const save = async () => {
    if (
      read.state === 'failed' &&
      !(await askConfirm('没能读取服务器上已有的提醒设置。保存会用当前内容替换它，确定保存吗？', { title: '覆盖提醒', okText: '保存' }))
    ) {
      return;
    }
    await send(reminderToSave(config), '提醒已保存');
  };
  const requestClose = async () => {
    if (dirty && !busy && !(await askConfirm('提醒设置还没有保存，确定放弃修改吗？', { title: '放弃修改', okText: '放弃', danger: true }))) return;
    onClose();
  };

  const ready = read.state !== 'loading';
  const weekly = config.cycleType === 'WEEKLY';
  const days = weekly ? WEEK.map((label, i) => ({ day: i + 1, label })) : Array.from({ length: 31 }, (_, i) => ({ day: i + 1, label: String(i + 1) }));
  const chosen = weekly ? config.weekDays : config.monthDays;

  return (
    <Sheet title="提醒设置" onClose={() => void requestClose()}>
      {!ready ? (
        <p className={styles.loading}>加载中…</p>
      ) : (
        <div className={styles.form}>
          {read.state === 'failed' ? (
            <div className={styles.readError} role="alert">
              <span>读取已有提醒失败：{read.message}</span>
              <Button autoInsertSpace={false} size="small" onClick={() => void load()}>
                重试
              </Button>
            </div>
          ) : null}
          <Field label="提醒方式">
            <SliderTabSwitch
              ariaLabel="提醒方式"
              widthMode="fill"
              options={[
                { value: 'FIXED', label: '定时提醒' },
                { value: 'INTERVAL', label: '间隔提醒' },
              ]}
              value={config.mode}
              onChange={(mode) => edit(setReminderMode(config, mode))}
            />
          </Field>
          {config.mode === 'FIXED' ? (
            <Field label="重复">
              <SliderTabSwitch
                size="small"
                ariaLabel="重复"
                options={[
                  { value: 'WEEKLY', label: '每周' },
                  { value: 'MONTHLY', label: '每月' },
                ]}
                value={config.cycleType}
                onChange={(cycleType) => edit({ ...config, cycleType })}
              />
              <div className={styles.days} data-cycle={config.cycleType} role="group" aria-label={weekly ? '星期' : '日期'}>
                {days.map((d) => (
                  <button key={d.day} type="button" className={styles.day} aria-pressed={chosen.includes(d.day)} onClick={() => edit(toggleReminderDay(config, d.day))}>
                    {d.label}
                  </button>
                ))}
              </div>
            </Field>
          ) : (
            <Field label="间隔">
              <div className={styles.interval}>
                <span>距上次记录每</span>
                <InputNumber
                  aria-label="间隔数值"
                  min={1}
                  max={1000}
                  value={config.intervalValue}
                  onChange={(v) => edit({ ...config, intervalValue: clampInterval(v) })}
                />
                <Select
                  aria-label="间隔单位"
                  value={config.intervalUnit}
                  options={UNITS.map((u) => ({ value: u.value, label: u.label }))}
                  onChange={(intervalUnit: ReminderUnit) => edit({ ...config, intervalUnit })}
                  style={{ width: 92 }}
                />
                <span>后提醒</span>
              </div>
            </Field>
          )}
          <Field label="提醒时间">
            <div className={styles.times}>
              {config.times.map((t, i) => (
                <TimeRow
                  key={i}
                  value={t}
                  removable={config.times.length > 1}
                  onChange={(h, m) => edit(setReminderTime(config, i, h, m))}
                  onRemove={() => edit(removeReminderTime(config, i))}
                />
              ))}
              {canAddReminderTime(config) ? (
                <Button autoInsertSpace={false} size="small" onClick={() => edit(addReminderTime(config))}>
                  添加时间
                </Button>
              ) : null}
            </div>
          </Field>
          <p className={styles.hint}>
            {describeEventReminder(config)}
            {REMINDER_HINT}
          </p>
          {error ? (
            <p className={styles.error} role="alert">
              {error}
            </p>
          ) : null}
          <footer className={styles.footer}>
            <Button autoInsertSpace={false} onClick={onClose}>取消</Button>
            {read.state === 'ready' && read.active ? (
              <Button autoInsertSpace={false} danger disabled={busy} onClick={() => void send(EventReminderConfig.DISABLED, '已关闭提醒')}>
                关闭提醒
              </Button>
            ) : null}
            <Button autoInsertSpace={false} type="primary" disabled={busy || !canSaveReminder(config)} loading={busy} onClick={() => void save()}>
              保存
            </Button>
          </footer>
        </div>
      )}
    </Sheet>
  );
}
