// The rules tab (rules text, leave button, violators), the leave sheet and the owner's rules editor.
import { Button, Input, InputNumber, Radio, Select, Switch } from 'antd';
import dayjs from 'dayjs';
import { useEffect, useEffectEvent, useState } from 'react';
import { Sheet, TimeField } from '../ui';
import { durationText } from './room_helpers';
import { roomMethods } from './room_rpc';
import type { FocusGroupPublicity, FocusGroupRules } from './room_types';
import {
  clampLeaveTimes, leaveRemaining, publicityTitle, type RulesDraft, rulesDraft, rulesPayload, rulesText, WEEKDAY_CHARS,
} from './room_screens_model';
import { failText, PersonPicture, type RoomSession, SheetActions } from './room_parts';
import styles from './Rooms.module.css';

export interface RulesViewProps {
  session: RoomSession;
  groupId: string;
  isOwner: boolean;
  /** Changes after the rules were saved elsewhere, to load them again. */
  version: number;
  onEditRules: () => void;
}

export function RulesView({ session, groupId, isOwner, version, onEditRules }: RulesViewProps) {
  const [rules, setRules] = useState<FocusGroupRules | null>(null);
  const [rulesFailure, setRulesFailure] = useState<string | null>(null);
  const [publicity, setPublicity] = useState<FocusGroupPublicity | null | undefined>(undefined);
  const [leaveOpen, setLeaveOpen] = useState(false);
  const [reload, setReload] = useState(0);
  const { api, token } = session;

  useEffect(() => {
    let live = true;
    roomMethods.getRules(api, token, groupId).then(
      (r) => {
        if (!live) return;
        setRules(r);
        setRulesFailure(null);
      },
      (error) => live && setRulesFailure(failText(error, '暂无室规')),
    );
    roomMethods.getPublicityUserList(api, token, groupId).then(
      (p) => live && setPublicity(p ?? null),
      () => live && setPublicity(null),
    );
    return () => {
      live = false;
    };
  }, [api, token, groupId, version, reload]);

  if (!rules) return <div className={styles.center}>{rulesFailure ?? '加载中…'}</div>;
  const remaining = leaveRemaining(rules);
  return (
    <div className={styles.detail}>
      <section className={styles.panel}>
        <h3 className={styles.panelTitle}>
          室规:
          {isOwner ? (
            <Button type="link" size="small" onClick={onEditRules}>
              室规设置
            </Button>
          ) : null}
        </h3>
        <p className={styles.rulesText}>{rulesText(rules)}</p>
        {rules.enabled && rules.leaveTimes > 0 ? (
          <Button style={{ marginTop: 8 }} onClick={() => setLeaveOpen(true)}>
            请假(剩余{remaining}次)
          </Button>
        ) : null}
      </section>
      {rules.enabled ? (
        <section className={styles.panel} aria-label="违规者公示">
          <h3 className={styles.panelTitle}>{publicityTitle(publicity)}</h3>
          {publicity === undefined ? (
            <div className={styles.muted}>加载中…</div>
          ) : publicity === null ? (
            <div className={styles.muted}>暂时无法获取公示</div>
          ) : publicity.status === 'pending' || !publicity.members?.length ? (
            <div className={styles.muted}>
              {publicity.status === 'pending' ? '暂未到首次检查时间' : '暂无违规者'}
              {publicity.pendingCount > 0 ? `（${publicity.pendingCount} 人待同步）` : ''}
            </div>
          ) : (
            publicity.members.map((m) => (
              <div key={m.id} className={styles.rankRow}>
                <PersonPicture name={m.name} avatar={m.avatar} size={28} />
                <span className={styles.grow}>{m.name}</span>
                <span className={styles.muted}>{durationText(m.durationSeconds)}</span>
              </div>
            ))
          )}
        </section>
      ) : null}
      {leaveOpen ? (
        <LeaveDialog
          session={session}
          groupId={groupId}
          onClose={() => setLeaveOpen(false)}
          onDone={() => {
            setLeaveOpen(false);
            setReload((n) => n + 1);
          }}
        />
      ) : null}
    </div>
  );
}

export function LeaveDialog({ session, groupId, onClose, onDone }: { session: RoomSession; groupId: string; onClose: () => void; onDone: () => void }) {
  const [rules, setRules] = useState<FocusGroupRules | null>(null);
  const [chosen, setChosen] = useState<string[]>([]);
  const [busy, setBusy] = useState(false);
  const { api, token, showMessage } = session;
  // Loaded once per opening: a new callback from the parent does not load again.
  const loadFailed = useEffectEvent((error: unknown) => {
    showMessage(failText(error, '请假失败'));
    onClose();
  });
  useEffect(() => {
    let live = true;
    roomMethods.getRules(api, token, groupId).then(
      (r) => live && setRules(r),
      (error) => live && loadFailed(error),
    );
    return () => {
      live = false;
    };
  }, [api, token, groupId]);
  const remaining = rules ? leaveRemaining(rules) : 0;
  const toggle = (date: string) => {
    if (chosen.includes(date)) setChosen(chosen.filter((d) => d !== date));
    else if (chosen.length >= remaining) showMessage('剩余请假次数为0，无法继续请假');
    else setChosen([...chosen, date]);
  };
  const submit = async () => {
    setBusy(true);
    try {
      await roomMethods.requestLeave(api, token, groupId, chosen);
      showMessage('请假成功');
      onDone();
    } catch (error) {
      showMessage(failText(error, '请假失败'));
    } finally {
      setBusy(false);
    }
  };
  return (
    <Sheet title="请假" onClose={onClose}>
      <div className={styles.sheetBody}>
        {!rules ? (
          <div className={styles.muted}>正在获取请假日期…</div>
        ) : (
          <div className={styles.dates}>
            {(rules.leaveCalendar?.dates ?? []).map(({ date, status }) => {
              const d = dayjs(date);
              return (
                <button
                  key={date}
                  type="button"
                  className={styles.dateButton}
                  aria-pressed={chosen.includes(date)}
                  disabled={status !== 'available'}
                  onClick={() => toggle(date)}
                >
                  {d.month() + 1}/{d.date()}
                  {status === 'leave' ? <small>已请假</small> : status !== 'available' ? <small>不可选</small> : null}
                </button>
              );
            })}
          </div>
        )}
        <SheetActions>
          <Button onClick={onClose}>取消</Button>
          <Button type="primary" disabled={!chosen.length} loading={busy} onClick={() => void submit()}>
            确认请假
          </Button>
        </SheetActions>
      </div>
    </Sheet>
  );
}

export function RulesEditor({ session, groupId, onClose, onSaved }: { session: RoomSession; groupId: string; onClose: () => void; onSaved: () => void }) {
  const [draft, setDraft] = useState<RulesDraft | null>(null);
  const [busy, setBusy] = useState(false);
  const { api, token, showMessage } = session;
  // Loaded once per opening: a new callback from the parent does not load again.
  const loadFailed = useEffectEvent((error: unknown) => {
    showMessage(failText(error, '暂无室规'));
    onClose();
  });
  useEffect(() => {
    let live = true;
    roomMethods.getRules(api, token, groupId).then(
      (r) => live && setDraft(rulesDraft(r)),
      (error) => live && loadFailed(error),
    );
    return () => {
      live = false;
    };
  }, [api, token, groupId]);
  const set = <K extends keyof RulesDraft>(key: K, value: RulesDraft[K]) => setDraft((d) => (d ? { ...d, [key]: value } : d));
  const save = async () => {
    if (!draft) return;
    setBusy(true);
    try {
      await roomMethods.updateRules(api, token, groupId, rulesPayload(draft));
      showMessage('室规已保存');
      onSaved();
    } catch (error) {
      showMessage(failText(error, '保存失败'));
    } finally {
      setBusy(false);
    }
  };
  const weekly = draft?.checkType === 'week';
  return (
    <Sheet title="室规设置" onClose={onClose} wide>
      {!draft ? (
        <div className={styles.muted}>加载中…</div>
      ) : (
        <div className={styles.sheetBody}>
          <div className={styles.row}>
            <span className={`${styles.label} ${styles.grow}`}>开启室规</span>
            <Switch aria-label="开启室规" checked={draft.enabled} onChange={(on) => set('enabled', on)} />
          </div>
          {draft.enabled ? (
            <>
              <Radio.Group
                value={draft.checkType}
                onChange={(e) => {
                  const type = e.target.value as 'day' | 'week';
                  const minutes = type === 'week' ? draft.minimumWeekMinutes : draft.minimumDayMinutes;
                  setDraft({ ...draft, checkType: type, hours: minutes / 60 });
                }}
                options={[
                  { value: 'day', label: '检查当日专注时长' },
                  { value: 'week', label: '检查7天内专注时长' },
                ]}
              />
              <div className={styles.row}>
                {weekly ? (
                  <Select
                    aria-label="检查日"
                    style={{ width: 100 }}
                    value={draft.weekday}
                    onChange={(v) => set('weekday', v)}
                    options={WEEKDAY_CHARS.map((c, i) => ({ value: i + 1, label: `周${c}` }))}
                  />
                ) : null}
                <TimeField aria-label="检查时间" value={draft.time} onChange={(t) => set('time', t || draft.time)} />
              </div>
              <label className={styles.field}>
                <span className={styles.label}>专注时长不小于(小时)</span>
                <InputNumber
                  aria-label="专注时长不小于(小时)"
                  step={0.5}
                  min={weekly ? 1 : 0.5}
                  max={weekly ? 168 : 24}
                  value={draft.hours}
                  onChange={(h) => {
                    const minutes = typeof h === 'number' && h > 0 ? Math.round(h * 60) : 0;
                    setDraft({ ...draft, hours: h, ...(weekly ? { minimumWeekMinutes: minutes } : { minimumDayMinutes: minutes }) });
                  }}
                />
                <span className={styles.hint}>不包括手动输入的专注时段</span>
              </label>
              {!weekly ? (
                <>
                  <div className={styles.row}>
                    <span className={`${styles.label} ${styles.grow}`}>跳过周末</span>
                    <Switch aria-label="跳过周末" checked={draft.skipWeekend} onChange={(on) => set('skipWeekend', on)} />
                  </div>
                  <div className={styles.row}>
                    <span className={`${styles.label} ${styles.grow}`}>跳过节假日</span>
                    <Switch aria-label="跳过节假日" checked={draft.skipHoliday} onChange={(on) => set('skipHoliday', on)} />
                  </div>
                  {draft.skipHoliday ? (
                    <label className={styles.field}>
                      <span className={styles.label}>节假日日期</span>
                      <Input.TextArea
                        autoSize={{ minRows: 2, maxRows: 4 }}
                        placeholder="填写需要跳过的日期，用逗号或换行分隔。"
                        value={draft.holidayText}
                        onChange={(e) => set('holidayText', e.target.value)}
                      />
                      <span className={styles.hint}>仅跳过列出的日期，不自动查询法定节假日。</span>
                    </label>
                  ) : null}
                  <label className={styles.field}>
                    <span className={styles.label}>每周可请假次数</span>
                    <InputNumber aria-label="每周可请假次数" min={0} max={7} precision={0} value={draft.leaveTimes} onChange={(n) => set('leaveTimes', clampLeaveTimes(n))} />
                  </label>
                </>
              ) : null}
              <div className={styles.field}>
                <span className={styles.label}>处理方式</span>
                <Radio.Group
                  value={draft.handling}
                  onChange={(e) => set('handling', e.target.value)}
                  options={[
                    { value: 'public', label: '公示但不处理' },
                    { value: 'kick', label: '公示并移出自习室' },
                  ]}
                />
                {draft.handling === 'kick' ? <span className={styles.hint}>移除成员由室长确认</span> : null}
              </div>
            </>
          ) : null}
          <SheetActions>
            <Button onClick={onClose}>取消</Button>
            <Button type="primary" loading={busy} onClick={() => void save()}>
              保存
            </Button>
          </SheetActions>
        </div>
      )}
    </Sheet>
  );
}
