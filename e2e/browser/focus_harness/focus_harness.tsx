// Test entry for the two-window focus timer suites: the smallest view that runs the timer hook the
// way the main window (provider) or the tray panel (its own hook) does, with plain buttons. The
// tray panel and floating window screens come later; this is not one of them. The browser route
// loads it as a page; the desktop route runs its bundle inside the host's own windows, so it
// mounts into an element of its own. Each status it shows is noted with the wall time in
// `window.__focusShown`, so a test can tell how soon a window followed another.
import { useEffect } from 'react';
import { createRoot } from 'react-dom/client';
import { FocusTimerProvider, useSharedFocusTimer, useTrayTimer, type FocusTimerActions } from '../../../web/focus';

type Controls = Pick<FocusTimerActions, 'start' | 'pause' | 'resume' | 'stop' | 'reset'>;

type Noted = { status: string; at: number }[];

function TimerPanel({ role, status, time, actions }: { role: string; status: string; time: string; actions: Controls }) {
  useEffect(() => {
    const w = window as unknown as { __focusShown?: Noted };
    (w.__focusShown ??= []).push({ status, at: Date.now() });
  }, [status]);
  return (
    <section data-role={role}>
      <output data-testid="status">{status}</output>
      <output data-testid="time">{time}</output>
      <button onClick={() => void actions.start()}>开始</button>
      <button onClick={() => void actions.pause()}>暂停</button>
      <button onClick={() => void actions.resume()}>继续</button>
      <button onClick={() => void actions.stop()}>停止</button>
      <button onClick={() => actions.reset()}>重置</button>
    </section>
  );
}

function MainWindowTimer() {
  const timer = useSharedFocusTimer();
  return <TimerPanel role="main" status={timer.state.status} time={timer.displayTime} actions={timer.actions} />;
}

function TrayPanelTimer() {
  const { snapshot, actions } = useTrayTimer(25, 5, 'tray');
  return <TimerPanel role="tray" status={snapshot.status} time={snapshot.displayTime} actions={actions} />;
}

const role = new URLSearchParams(location.search).get('window');
let mount = document.getElementById('focus-harness');
if (!mount) {
  mount = document.createElement('div');
  mount.id = 'focus-harness';
  document.body.appendChild(mount);
}
createRoot(mount).render(
  role === 'tray' ? (
    <TrayPanelTimer />
  ) : (
    <FocusTimerProvider>
      <MainWindowTimer />
    </FocusTimerProvider>
  ),
);
