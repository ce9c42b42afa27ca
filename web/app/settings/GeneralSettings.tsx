// The general tab: how the pomodoro clock counts (kept by the service for every device), the
// font size of this device, a sync run on demand, and the WeChat reminders.
import { Button } from 'antd';
import { useEffect, useState } from 'react';
import { FONT_LEVELS, type FontLevel, fontLevel, setFontLevel } from '../../core/font_level';
import { log } from '../../core/log';
import { isPomodoroCountUp, onSyncedSettingsChange, POMODORO_COUNT_UP_KEY, refreshSyncedSettings, saveSyncedSetting } from '../../core/synced_settings';
import { SegmentedControl, SettingsPageHeader } from '../../ui';
import { useRawAppState } from '../state/main_state';
import { WechatReminder } from './WechatReminder';
import shared from './Settings.module.css';

type SyncRun = 'incremental' | 'full';

export function GeneralSettings() {
  const { state, api, actions } = useRawAppState();
  const token = state.auth?.token ?? '';
  const [countUp, setCountUp] = useState(() => isPomodoroCountUp());
  const [level, setLevel] = useState<string>(() => fontLevel());
  const [running, setRunning] = useState<SyncRun | null>(null);

  useEffect(() => {
    const off = onSyncedSettingsChange(() => setCountUp(isPomodoroCountUp()));
    if (token) void refreshSyncedSettings(api, token).catch((error: unknown) => log('WARN', '同步设置读取失败', error));
    return off;
  }, [api, token]);

  const chooseCountUp = async (value: boolean) => {
    setCountUp(value);
    if (!token) return;
    try {
      await saveSyncedSetting(api, token, POMODORO_COUNT_UP_KEY, value ? 'true' : 'false');
    } catch {
      actions.setMessage('设置已保存在本机，稍后重试同步');
    }
  };

  const sync = async (mode: SyncRun) => {
    if (running) return;
    setRunning(mode);
    try {
      await actions.syncNow(mode);
    } finally {
      setRunning(null);
    }
  };

  return (
    <div className={shared.panel} data-general-settings="">
      <SettingsPageHeader title="通用设置" />
      <section className={shared.group}>
        <h4 className={shared.groupTitle}>专注</h4>
        <div className={shared.card}>
          <div className={shared.row}>
            <div className={shared.rowText}>
              <span className={shared.rowTitle}>番茄钟显示模式</span>
              <p className={shared.hint}>倒计时显示剩余时间，正计时显示已专注时间；提醒与结算仍按设定时长</p>
            </div>
            <SegmentedControl
              ariaLabel="番茄钟显示模式"
              value={countUp ? 'up' : 'down'}
              options={[
                { value: 'down', label: '倒计时' },
                { value: 'up', label: '正计时' },
              ]}
              onChange={(v) => void chooseCountUp(v === 'up')}
            />
          </div>
        </div>
      </section>
      <section className={shared.group}>
        <h4 className={shared.groupTitle}>外观</h4>
        <div className={shared.card}>
          <div className={shared.row}>
            <div className={shared.rowText}>
              <span className={shared.rowTitle}>字体大小</span>
              <p className={shared.hint}>调整整个窗口的文字与界面大小</p>
            </div>
            <SegmentedControl
              ariaLabel="字体大小"
              value={level}
              options={FONT_LEVELS.map((f) => ({ value: f.level as string, label: f.label }))}
              onChange={(v) => {
                setLevel(v);
                void setFontLevel(v as FontLevel);
              }}
            />
          </div>
        </div>
      </section>
      <section className={shared.group}>
        <h4 className={shared.groupTitle}>数据同步</h4>
        <div className={shared.card}>
          <div className={shared.row}>
            <div className={shared.rowText}>
              <span className={shared.rowTitle}>立即同步</span>
              <p className={shared.hint}>快速同步只拉取变化的数据；全量同步会重新下载全部数据，用于修复不一致</p>
            </div>
            <div className={shared.actions}>
              <Button disabled={running !== null} onClick={() => void sync('incremental')}>
                {running === 'incremental' ? '同步中…' : '快速同步'}
              </Button>
              <Button disabled={running !== null} onClick={() => void sync('full')}>
                {running === 'full' ? '同步中…' : '全量同步'}
              </Button>
            </div>
          </div>
        </div>
      </section>
      {token ? <WechatReminder /> : null}
    </div>
  );
}
