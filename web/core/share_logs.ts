// Export of the logs: the host's bundle inside the desktop host, a text file shared or
// downloaded in a browser. Called from the settings page.
import type { Bridge } from './bridge';
import { pageBridge } from './bridge';
import { flushLogs, log } from './log';
import { formatLogs, readStoredLogs, recentLogs } from './log_buffer';

export interface ShareTarget {
  canShare?: (data: ShareData) => boolean;
  share?: (data: ShareData) => Promise<void>;
  download(name: string, blob: Blob): void;
}

function browserTarget(): ShareTarget {
  return {
    canShare: navigator.canShare?.bind(navigator),
    share: navigator.share?.bind(navigator),
    download(name, blob) {
      const url = URL.createObjectURL(blob);
      const link = document.createElement('a');
      link.href = url;
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(url), 60_000);
    },
  };
}

export async function shareLogs(bridge: Bridge = pageBridge(), target?: ShareTarget, now = Date.now()): Promise<string> {
  log('INFO', '日志', '导出运行日志');
  await flushLogs();
  if (bridge.desktop) return bridge.invoke('logs_export', {});
  const name = `virodozid-logs-${now}.txt`;
  const text = formatLogs(recentLogs(readStoredLogs(bridge.storage), now));
  const blob = new Blob([text], { type: 'text/plain' });
  const sink = target ?? browserTarget();
  const file = typeof File === 'undefined' ? null : new File([blob], name, { type: 'text/plain' });
  if (file && sink.share && sink.canShare?.({ files: [file] })) {
    try {
      await sink.share({ files: [file], title: '运行日志' });
      return '日志已分享';
    } catch (error) {
      if ((error as { name?: string } | null)?.name === 'AbortError') return '已取消分享';
      // Other share failures fall back to the download.
    }
  }
  sink.download(name, blob);
  return '日志已导出，可将文件分享出去';
}
