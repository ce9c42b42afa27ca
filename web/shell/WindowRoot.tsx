import type { WindowKind } from '../core/window_kind';

const TITLES: Record<WindowKind, string> = {
  main: '主窗口',
  tray: '托盘面板',
  'focus-float': '专注悬浮窗',
  'debug-storage': '存储调试',
};

export function WindowRoot({ kind }: { kind: WindowKind }) {
  return (
    <main className="window-root" data-window-kind={kind}>
      <h1>卡沃zu</h1>
      <p>{TITLES[kind]}</p>
    </main>
  );
}
