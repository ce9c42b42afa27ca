// The desktop update client: the service says whether an update exists, and only then
// the host's updater reads its signed feed; the update it offers is kept for the one
// download-and-install. In a browser there is nothing to install.
import { APP_CHANNEL, APP_VERSION_NAME, KavroApi } from '../../core/api_client';
import { type Bridge, pageBridge } from '../../core/bridge';
import type { DesktopAppInfo } from '../../core/ipc_commands';

export interface DesktopUpdateResult {
  has_update: boolean;
  version_name?: string;
  title?: string;
  message?: string;
  is_force_update?: boolean;
  client?: 'desktop';
}

export interface DesktopUpdateProgress {
  downloaded: number;
  total: number | null;
  percent: number | null;
  phase: 'downloading' | 'installing';
}

/** What the host's updater offers: its version, notes and the feed's own record. */
export interface KeptUpdate {
  rid: number;
  version: string;
  body: string | null;
  rawJson: Record<string, unknown>;
}

export const WEB_UPDATE_MESSAGE = 'Web 版本随网页发布更新，刷新页面即可使用最新版';
export const WEB_DOWNLOAD_MESSAGE = 'Web 版本不使用桌面安装包更新，请刷新页面获取最新版';
export const LATEST_MESSAGE = '当前已是最新版本';
export const STALE_UPDATE_MESSAGE = '更新信息已失效，请重新检查更新';
export const UPDATE_TIMEOUT_MS = 30_000;
export const UPDATER_PROGRESS_EVENT = 'kavro://updater-progress';

/** The update of the last successful check, shared by the prompt and the about page. */
export let pendingUpdate: KeptUpdate | null = null;

const isObject = (v: unknown): v is Record<string, unknown> => Boolean(v) && typeof v === 'object' && !Array.isArray(v);

export async function getDesktopAppInfo(bridge: Bridge = pageBridge()): Promise<DesktopAppInfo> {
  if (!bridge.desktop) return { version: APP_VERSION_NAME, platform: 'web', arch: 'browser' };
  return bridge.invoke('desktop_app_info', {});
}

/** Closes and forgets the kept update. */
export async function clearPendingUpdate(bridge: Bridge = pageBridge()): Promise<void> {
  const kept = pendingUpdate;
  pendingUpdate = null;
  if (kept && bridge.desktop) await bridge.invoke('plugin:resources|close', { rid: kept.rid }).catch(() => undefined);
}

const messageText = (error: unknown) =>
  error instanceof Error ? error.message : typeof error === 'string' ? error : isObject(error) && typeof error.message === 'string' ? error.message : '';

/** The user's message for an updater failure. */
export function desktopUpdateErrorMessage(error: unknown): string {
  const text = messageText(error);
  const lower = text.toLowerCase();
  if (['valid release json', 'failed to parse', 'json'].some((k) => lower.includes(k))) return '更新服务返回的数据格式异常，请稍后重试';
  if (['timed out', 'timeout', 'time out'].some((k) => lower.includes(k))) return '连接更新服务器超时，请检查网络后重试';
  if (['network', 'connect', 'dns', 'fetch', 'request'].some((k) => lower.includes(k))) return '无法连接更新服务器，请检查网络后重试';
  return text || '检查更新失败，请稍后重试';
}

function keptUpdateOf(reply: unknown): KeptUpdate | null {
  if (!isObject(reply) || typeof reply.rid !== 'number' || typeof reply.version !== 'string') return null;
  return {
    rid: reply.rid,
    version: reply.version,
    body: typeof reply.body === 'string' ? reply.body : null,
    rawJson: isObject(reply.rawJson) ? reply.rawJson : {},
  };
}

/** The result a kept update gives, as both front ends show it. */
export function updateResultOf(update: KeptUpdate): DesktopUpdateResult {
  const raw = update.rawJson;
  const title = typeof raw.title === 'string' && raw.title ? raw.title : `卡沃zu ${update.version}`;
  const message = update.body || (typeof raw.notes === 'string' ? raw.notes : '');
  return {
    has_update: true,
    version_name: update.version,
    title,
    message,
    is_force_update: raw.is_force_update === true,
    client: 'desktop',
  };
}

export async function checkDesktopUpdate(apiBase: string, bridge: Bridge = pageBridge()): Promise<DesktopUpdateResult> {
  if (!bridge.desktop) return { has_update: false, message: WEB_UPDATE_MESSAGE };
  const info = await getDesktopAppInfo(bridge);
  await clearPendingUpdate(bridge);
  const service = (await new KavroApi(apiBase, bridge).checkDesktopUpdate(info)) as DesktopUpdateResult | null;
  if (!isObject(service) || service.has_update !== true) {
    const message = isObject(service) && typeof service.message === 'string' && service.message ? service.message : undefined;
    return message ? { has_update: false, message } : { has_update: false };
  }
  let reply: unknown;
  try {
    reply = await bridge.invoke('plugin:updater|check', {
      headers: { 'X-App-Channel': APP_CHANNEL, 'X-App-Platform': info.platform, 'X-App-Version-Name': info.version },
      timeout: UPDATE_TIMEOUT_MS,
    });
  } catch (error) {
    throw new Error(desktopUpdateErrorMessage(error));
  }
  const kept = keptUpdateOf(reply);
  if (!kept) return { has_update: false, message: LATEST_MESSAGE };
  pendingUpdate = kept;
  return updateResultOf(kept);
}

/** Folds one progress event of the host's updater into the progress record. */
export function nextProgress(progress: DesktopUpdateProgress, event: unknown): DesktopUpdateProgress {
  if (!isObject(event)) return progress;
  const data = isObject(event.data) ? event.data : {};
  if (event.event === 'Started') {
    const length = typeof data.contentLength === 'number' && data.contentLength > 0 ? data.contentLength : null;
    return { downloaded: 0, total: length, percent: 0, phase: 'downloading' };
  }
  if (event.event === 'Progress') {
    const downloaded = progress.downloaded + (typeof data.chunkLength === 'number' ? data.chunkLength : 0);
    const percent = progress.total ? Math.min(100, Math.round((downloaded / progress.total) * 100)) : null;
    return { ...progress, downloaded, percent };
  }
  if (event.event === 'Finished') return { ...progress, percent: 100, phase: 'installing' };
  return progress;
}

/** Downloads and installs the kept update, then restarts the program. */
export async function downloadDesktopUpdate(
  result: DesktopUpdateResult,
  onProgress: (progress: DesktopUpdateProgress) => void,
  bridge: Bridge = pageBridge(),
): Promise<'relaunching'> {
  if (!bridge.desktop) throw new Error(WEB_DOWNLOAD_MESSAGE);
  const kept = pendingUpdate;
  if (!kept || kept.version !== result.version_name) throw new Error(STALE_UPDATE_MESSAGE);
  let progress: DesktopUpdateProgress = { downloaded: 0, total: null, percent: 0, phase: 'downloading' };
  const stop = await bridge.listen(UPDATER_PROGRESS_EVENT, (event) => {
    progress = nextProgress(progress, event);
    onProgress(progress);
  });
  try {
    await bridge.invoke('plugin:updater|download_and_install', { rid: kept.rid });
  } catch (error) {
    throw new Error(messageText(error) || '下载安装包失败');
  } finally {
    stop();
  }
  await bridge.invoke('plugin:process|restart', {});
  return 'relaunching';
}

/** "准备下载", or the downloaded size with the total when it is known. */
export function byteProgressText(progress: DesktopUpdateProgress | null): string {
  if (!progress) return '准备下载';
  const size = (bytes: number) =>
    bytes < 1_048_576 ? `${(bytes / 1024).toFixed(1)} KB` : `${(bytes / 1_048_576).toFixed(1)} MB`;
  return progress.total === null ? size(progress.downloaded) : `${size(progress.downloaded)} / ${size(progress.total)}`;
}
