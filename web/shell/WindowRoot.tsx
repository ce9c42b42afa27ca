import type { WindowKind } from '../core/window_kind';
import { FocusTimerProvider } from '../focus';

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
  // The main window holds the focus timer its pages share; the companion windows run their own hook.
  return kind === 'main' ? <FocusTimerProvider>{root}</FocusTimerProvider> : root;
}
