import { AppStateProvider } from '../core/state/AppStateProvider';
import type { WindowKind } from '../core/window_kind';

const TITLES: Record<WindowKind, string> = {
  main: '主窗口',
  tray: '托盘面板',
  'focus-float': '专注悬浮窗',
  'debug-storage': '存储调试',
};

export function WindowRoot({ kind }: { kind: WindowKind }) {
  const root = (
    <main className="window-root" data-window-kind={kind}>
      <h1>卡沃zu</h1>
      <p>{TITLES[kind]}</p>
    </main>
  );
  // Only the main window holds the state store; the other windows read what it publishes.
  return kind === 'main' ? <AppStateProvider>{root}</AppStateProvider> : root;
}
