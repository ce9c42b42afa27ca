// The update section of the about page (desktop host only): a silent check when it opens
// (and after a change of the service address), a manual one, and the download with its
// progress. The settings dialog's about page places it below the version line.
import { Icon } from '../../ui';
import { Button, Progress } from 'antd';
import { useCallback, useEffect, useRef, useState } from 'react';
import {
  byteProgressText, checkDesktopUpdate, clearPendingUpdate, type DesktopUpdateProgress, type DesktopUpdateResult,
  downloadDesktopUpdate, LATEST_MESSAGE,
} from './update_client';
import styles from './DesktopUpdate.module.css';

export type UpdateSectionState = 'idle' | 'checking' | 'available' | 'latest' | 'downloading' | 'downloaded' | 'error';

export interface DesktopUpdateSectionProps {
  apiBase: string;
  onMessage?: (text: string) => void;
  check?: typeof checkDesktopUpdate;
  download?: typeof downloadDesktopUpdate;
}

/** The status line under "软件更新". */
export function updateStatusText(
  state: UpdateSectionState,
  offered: DesktopUpdateResult | null,
  progress: DesktopUpdateProgress | null,
): string {
  if (state === 'downloading') {
    return progress?.phase === 'installing' ? '正在安装并重启…' : `正在下载 ${progress?.percent ?? 0}%`;
  }
  if (offered && state !== 'downloaded') return `发现新版本 ${offered.version_name ?? ''}`;
  switch (state) {
    case 'checking': return '正在检查更新…';
    case 'latest': return '当前已是最新版本';
    case 'downloaded': return '安装包已准备好';
    case 'error': return '暂时无法检查更新';
    default: return '检查是否有可用的新版本';
  }
}

export function DesktopUpdateSection({ apiBase, onMessage, check = checkDesktopUpdate, download = downloadDesktopUpdate }: DesktopUpdateSectionProps) {
  const [state, setState] = useState<UpdateSectionState>('idle');
  const [offered, setOffered] = useState<DesktopUpdateResult | null>(null);
  const [progress, setProgress] = useState<DesktopUpdateProgress | null>(null);
  const [error, setError] = useState('');
  const live = useRef(true);
  useEffect(() => {
    live.current = true;
    return () => {
      live.current = false;
    };
  }, []);

  const runCheck = useCallback(
    async (manual: boolean) => {
      setState('checking');
      setError('');
      setProgress(null);
      try {
        const result = await check(apiBase);
        if (!live.current) return;
        if (result.has_update) {
          setOffered(result);
          setState('available');
        } else {
          setOffered(null);
          void clearPendingUpdate();
          setState('latest');
          if (manual) onMessage?.(LATEST_MESSAGE);
        }
      } catch (reason) {
        if (!live.current) return;
        setError((reason instanceof Error && reason.message) || '检查更新失败');
        setState('error');
      }
    },
    [apiBase, check, onMessage],
  );

  useEffect(() => {
    void runCheck(false);
  }, [runCheck]);

  const upgrade = async () => {
    if (!offered) return;
    setState('downloading');
    setError('');
    setProgress({ downloaded: 0, total: null, percent: 0, phase: 'downloading' });
    try {
      await download(offered, (p) => live.current && setProgress(p));
      if (live.current) setState('downloaded');
    } catch (reason) {
      if (!live.current) return;
      setError((reason instanceof Error && reason.message) || '下载安装包失败');
      setState('error');
    }
  };

  const busy = state === 'checking' || state === 'downloading';
  const installed = state === 'downloaded';
  const offer = offered && !installed ? offered : null;
  return (
    <section className={styles.section} aria-label="软件更新">
      <div className={styles.row}>
        <div className={styles.rowText}>
          <div className={styles.rowTitle}>
            软件更新
            {offered?.is_force_update ? <span className={styles.badge}>重要更新</span> : null}
          </div>
          <div className={styles.status} role="status">{updateStatusText(state, offered, progress)}</div>
        </div>
        {offer ? (
          <>
            <Button type="primary" disabled={busy} onClick={() => void upgrade()}>
              {state === 'downloading' ? '升级中…' : '立即升级'}
            </Button>
            <Button icon={<Icon icon="mdi:refresh" aria-hidden="true" />} title="检查更新" aria-label="检查更新" disabled={busy} onClick={() => void runCheck(true)} />
          </>
        ) : (
          <Button disabled={busy} onClick={() => void runCheck(true)}>
            {state === 'checking' ? '检查中…' : '检查更新'}
          </Button>
        )}
      </div>
      {offered?.message ? <div className={styles.notes}>{offered.message}</div> : null}
      {state === 'downloading' ? (
        <div className={styles.progress}>
          <Progress percent={progress?.percent ?? 0} showInfo={false} />
          <span className={styles.byteLine}>{`${progress?.percent ?? 0}% · ${byteProgressText(progress)}`}</span>
        </div>
      ) : null}
      {installed ? <div className={styles.done}>更新已安装，应用即将重新启动。</div> : null}
      {error ? <div className={styles.error} role="alert">{error}</div> : null}
    </section>
  );
}
