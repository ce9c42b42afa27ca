// The about tab: the program and its version, the log export, and (four quick clicks on the
// title) the way into the developer panel.
import { Button } from 'antd';
import { type ReactNode, useEffect, useRef, useState } from 'react';
import { APP_VERSION_NAME } from '../../core/api_client';
import { pageBridge } from '../../core/bridge';
import { log } from '../../core/log';
import { shareLogs } from '../../core/share_logs';
import { SettingsPageHeader } from '../../ui';
import { developerClickCounter } from './developer_trigger';
import styles from './AboutPanel.module.css';
import shared from './Settings.module.css';

export interface AboutPanelProps {
  apiBase: string;
  onOpenDebug(): void;
  onMessage(text: string): void;
  /** The update check of the desktop host, when the program has one. */
  updateSection?: ReactNode;
}

function useHostVersion(): string | null {
  const bridge = pageBridge();
  const [version, setVersion] = useState<string | null>(null);
  useEffect(() => {
    if (!bridge.desktop) return undefined;
    let live = true;
    bridge
      .invoke('desktop_app_info', {})
      .then((info) => live && setVersion(info.version))
      .catch((error: unknown) => log('WARN', '读取版本失败', error));
    return () => {
      live = false;
    };
  }, [bridge]);
  return version;
}

export function AboutPanel({ onOpenDebug, updateSection }: AboutPanelProps) {
  const desktop = pageBridge().desktop;
  const hostVersion = useHostVersion();
  const counter = useRef(developerClickCounter());
  const [exporting, setExporting] = useState(false);
  const [status, setStatus] = useState('');

  const share = async () => {
    setExporting(true);
    setStatus('');
    try {
      setStatus(await shareLogs());
    } catch (error) {
      setStatus(`导出日志失败：${error instanceof Error ? error.message : String(error)}`);
    } finally {
      setExporting(false);
    }
  };

  return (
    <div className={styles.about} data-about-panel="">
      <SettingsPageHeader title="关于我们" />
      <div className={styles.identity}>
        <img className={styles.icon} src="/app-icon.png" alt="" width={72} height={72} />
        <button type="button" className={styles.name} onClick={() => counter.current.click(Date.now()) && onOpenDebug()}>
          卡沃zu
        </button>
        <p className={styles.version}>{desktop ? `当前版本 ${hostVersion ?? '读取中…'}` : `Web 版本 ${APP_VERSION_NAME}`}</p>
        <p className={styles.description}>一个用于管理事项、事件记录、待办和专注时间的桌面工具。</p>
      </div>
      {desktop ? updateSection : null}
      <div className={shared.card}>
        <div className={shared.row}>
          <div className={shared.rowText}>
            <span className={shared.rowTitle}>运行日志</span>
            <p className={shared.hint}>保留最近 7 天，便于排查问题</p>
          </div>
          <Button onClick={() => void share()} disabled={exporting}>
            {exporting ? '正在导出…' : '分享日志'}
          </Button>
        </div>
      </div>
      {status ? <p className={`${shared.status} ${styles.status}`} role="status">{status}</p> : null}
    </div>
  );
}
