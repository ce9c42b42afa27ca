// The update prompt of the main window: a check 1,200 ms after start (and after a change of
// the service address); an offered update shows in a dialog that downloads and installs it.
import { Button, Modal, Progress } from 'antd';
import { useEffect, useRef, useState } from 'react';
import { pageBridge } from '../../core/bridge';
import { useRawAppState } from '../state/main_state';
import {
  checkDesktopUpdate, type DesktopUpdateProgress, type DesktopUpdateResult, downloadDesktopUpdate,
} from './update_client';
import styles from './DesktopUpdate.module.css';

export const PROMPT_DELAY_MS = 1_200;
const INSTALLED_TEXT = '更新已安装，应用即将重新启动。';

export interface NativeDesktopUpdatePromptProps {
  apiBase: string;
  /** The check, the download (the client's own unless a test passes its stand-ins). */
  check?: typeof checkDesktopUpdate;
  download?: typeof downloadDesktopUpdate;
}

export function NativeDesktopUpdatePrompt({ apiBase, check = checkDesktopUpdate, download = downloadDesktopUpdate }: NativeDesktopUpdatePromptProps) {
  const [update, setUpdate] = useState<DesktopUpdateResult | null>(null);
  const [dismissed, setDismissed] = useState(false);
  const [progress, setProgress] = useState<DesktopUpdateProgress | null>(null);
  const [running, setRunning] = useState(false);
  const [installed, setInstalled] = useState(false);
  const [error, setError] = useState('');
  const dismissedRef = useRef(false);

  useEffect(() => {
    let live = true;
    const timer = setTimeout(() => {
      check(apiBase)
        .then((result) => {
          if (live && result.has_update && !dismissedRef.current) setUpdate(result);
        })
        .catch(() => undefined); // silent: the about page shows check failures
    }, PROMPT_DELAY_MS);
    return () => {
      live = false;
      clearTimeout(timer);
    };
  }, [apiBase, check]);

  if (!update || dismissed) return null;
  const mandatory = update.is_force_update === true;
  const later = () => {
    dismissedRef.current = true;
    setDismissed(true);
  };
  const upgrade = async () => {
    setRunning(true);
    setError('');
    setProgress({ downloaded: 0, total: null, percent: 0, phase: 'downloading' });
    try {
      await download(update, setProgress);
      setInstalled(true);
    } catch (reason) {
      setError((reason instanceof Error && reason.message) || '下载安装包失败');
    } finally {
      setRunning(false);
    }
  };
  const installing = progress?.phase === 'installing';
  // A mandatory update cannot be put off, unless its download failed: then the user may go on.
  const showLater = !mandatory || installed || (error !== '' && !running);
  return (
    <Modal
      open
      centered
      closable={false}
      mask={{ closable: false }}
      keyboard={false}
      width={560}
      zIndex={1200}
      footer={null}
      rootClassName={styles.promptRoot}
      aria-label={update.title}
    >
      <div className={styles.prompt} data-update-prompt>
        <img className={styles.icon} src="/app-icon.png" alt="" width={64} height={64} />
        <div className={styles.eyebrow}>{mandatory ? '重要更新' : '发现新版本'}</div>
        <h2 className={styles.title}>{update.title}</h2>
        <div className={styles.version}>v{update.version_name}</div>
        {update.message ? <div className={styles.notes}>{update.message}</div> : null}
        {running ? (
          <div className={styles.progress}>
            <Progress percent={progress?.percent ?? 0} showInfo={false} />
            <span>正在下载 {progress?.percent ?? 0}%</span>
          </div>
        ) : null}
        {installed ? <div className={styles.done}>{INSTALLED_TEXT}</div> : null}
        {error ? <div className={styles.error} role="alert">{error}</div> : null}
        <div className={styles.actions}>
          {showLater ? (
            <Button disabled={running} onClick={later}>
              {installed ? '我知道了' : error && mandatory ? '稍后重试' : '稍后更新'}
            </Button>
          ) : null}
          {installed ? null : (
            <Button type="primary" disabled={running} onClick={() => void upgrade()}>
              {running ? (installing ? '正在安装并重启…' : '正在下载…') : '立即升级'}
            </Button>
          )}
        </div>
      </div>
    </Modal>
  );
}

/** The prompt inside the desktop host; nothing in a browser. */
export function DesktopUpdatePrompt() {
  const { apiBase } = useRawAppState().state;
  if (!pageBridge().desktop) return null;
  return <NativeDesktopUpdatePrompt apiBase={apiBase} />;
}
