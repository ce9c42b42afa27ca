// Opens the storage viewer: the host's own window, or in a browser this page as a pop-up.
import { type Bridge, pageBridge } from '../../core/bridge';

export const STORAGE_WINDOW_BLOCKED = '数据窗口被浏览器拦截，请允许弹出窗口';

export async function openStorageDebugWindow(bridge: Bridge = pageBridge(), win: Window = window): Promise<void> {
  if (bridge.desktop) {
    await bridge.invoke('debug_storage_open', {});
    return;
  }
  const url = new URL(win.location.href);
  url.search = '?window=debug-storage';
  url.hash = '';
  const opened = win.open(url.href, 'kavro-storage-debug', 'popup,width=1100,height=760');
  if (!opened) throw new Error(STORAGE_WINDOW_BLOCKED);
  opened.focus();
}
