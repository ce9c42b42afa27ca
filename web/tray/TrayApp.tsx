// The tray panel's root view: the header with the date and the sync pill, the "更多" menu, the
// three tabs and the window-wide shortcuts. It reads only what the main window publishes.
import { MoreHorizontal, RefreshCw } from 'lucide-react';
import { useCallback, useEffect, useState } from 'react';
import { pageBridge, type Bridge } from '../core/bridge';
import {
  emitTrayAction, hideTrayPanel, listenDataUpdated, listenPanelShown, openMainWindow, quitApplication, readStoredText, TRAY_CALENDAR_KEY,
  TRAY_SYNC_STATUS_KEY, TRAY_TAB_KEY, TRAY_TASKS_KEY, writeStoredText,
} from '../focus';
import { readCalendar, readSyncStatus, readTasks } from './tray_read_models';
import { lunarDayLabel } from '../plans';
import { SegmentedControl } from '../ui';
import { parseDayKey, todayKey } from '../todos';
import { resizeTrayPanel } from './resize_panel';
import {
  monthDayText, readTab, syncLabel, syncPillState, TABS, trayKeyCommand, weekdayName, type TrayAction, type TrayTab,
} from './tray_model';
import { TrayCalendar } from './TrayCalendar';
import { TrayFocusCard } from './TrayFocusCard';
import { TrayFocusMini } from './TrayFocusMini';
import { TrayQuickAdd } from './TrayQuickAdd';
import { TrayTodayTodos } from './TrayTodayTodos';
import { useTrayFocus } from './useTrayFocus';
import styles from './Tray.module.css';

const CLOCK_MS = 60_000;
const MODEL_KEYS = new Set([TRAY_TASKS_KEY, TRAY_CALENDAR_KEY, TRAY_SYNC_STATUS_KEY]);

export async function runTrayAction(action: TrayAction, bridge: Bridge): Promise<void> {
  switch (action) {
    case 'sync':
      emitTrayAction('sync', bridge);
      return;
    case 'settings':
      await openMainWindow(null, bridge);
      emitTrayAction('settings', bridge);
      return;
    case 'main':
      await openMainWindow(null, bridge);
      return;
    case 'logout':
      await openMainWindow(null, bridge);
      emitTrayAction('logout', bridge);
      return;
    case 'quit':
      await quitApplication(bridge).catch(() => undefined);
  }
}

function lunarLabel(day: string): string {
  const f = parseDayKey(day);
  return f ? lunarDayLabel(f.year, f.month, f.day) : '';
}

export interface TrayAppProps {
  bridge?: Bridge;
  /** Sizes the window at mount; the desktop host's by default. */
  resize?: () => Promise<void>;
}

export function TrayApp({ bridge = pageBridge(), resize = resizeTrayPanel }: TrayAppProps) {
  const [tab, setTabState] = useState<TrayTab>(() => readTab(readStoredText(TRAY_TAB_KEY, bridge)));
  const [tasks, setTasks] = useState(() => readTasks(bridge));
  const [calendar, setCalendar] = useState(() => readCalendar(bridge));
  const [sync, setSync] = useState(() => readSyncStatus(bridge));
  const [now, setNow] = useState(() => Date.now());
  const [menuOpen, setMenuOpen] = useState(false);
  const [shownCount, setShownCount] = useState(0);
  const focus = useTrayFocus(bridge);
  const today = todayKey(now);

  const readNow = useCallback(() => {
    setTasks(readTasks(bridge));
    setCalendar(readCalendar(bridge));
    setSync(readSyncStatus(bridge));
    setNow(Date.now());
  }, [bridge]);

  useEffect(() => {
    void resize();
    // The panel stays hidden most of the time while the main window publishes after every sync:
    // hidden, it only notes that its models changed and reads them once it shows again.
    let stale = false;
    const hidden = () => document.visibilityState === 'hidden';
    const reread = () => {
      stale = hidden();
      if (!stale) readNow();
    };
    const onVisibility = () => {
      if (stale && !hidden()) reread();
    };
    const clock = setInterval(() => {
      if (!hidden()) setNow(Date.now());
    }, CLOCK_MS);
    const offs = [
      listenDataUpdated(reread, bridge),
      listenPanelShown(() => {
        stale = false;
        readNow();
        setMenuOpen(false);
        setShownCount((n) => n + 1);
      }, bridge),
    ];
    // A write of another window may reach this one's storage after the event that announced it.
    const onStorage = (event: StorageEvent) => {
      if (event.key === null || MODEL_KEYS.has(event.key)) reread();
    };
    window.addEventListener('storage', onStorage);
    document.addEventListener('visibilitychange', onVisibility);
    return () => {
      clearInterval(clock);
      window.removeEventListener('storage', onStorage);
      document.removeEventListener('visibilitychange', onVisibility);
      offs.forEach((off) => off());
    };
  }, [bridge, readNow, resize]);

  const setTab = useCallback(
    (next: TrayTab) => {
      setTabState(next);
      writeStoredText(TRAY_TAB_KEY, next, bridge);
      setMenuOpen(false);
    },
    [bridge],
  );

  const act = useCallback(
    (action: TrayAction) => {
      setMenuOpen(false);
      void runTrayAction(action, bridge);
    },
    [bridge],
  );

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const command = trayKeyCommand(event);
      if (!command) return;
      if (command.kind === 'escape') {
        if (menuOpen) setMenuOpen(false);
        else void hideTrayPanel(bridge);
        return;
      }
      event.preventDefault();
      if (command.kind === 'tab') setTab(command.tab);
      else act(command.action);
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [menuOpen, bridge, setTab, act]);

  const pill = syncPillState(sync);

  return (
    <div className={styles.app} data-window-kind="tray" aria-label="托盘面板">
      <header className={styles.header}>
        <div className={styles.dateBlock}>
          <div className={styles.date} data-testid="tray-date">{monthDayText(today)}</div>
          <div className={styles.subDate} data-testid="tray-subdate">
            周{weekdayName(today)} · {lunarLabel(today)}
          </div>
        </div>
        <button
          type="button"
          className={styles.pill}
          data-state={pill}
          title="立即同步"
          disabled={pill !== 'ok'}
          onClick={() => act('sync')}
        >
          {pill === 'busy' ? <RefreshCw size={12} /> : <span className={styles.dot} />}
          {syncLabel(sync, now)}
        </button>
        <button
          type="button"
          className={styles.iconButton}
          title="更多"
          aria-label="更多"
          aria-haspopup="menu"
          aria-expanded={menuOpen}
          onClick={() => setMenuOpen(!menuOpen)}
        >
          <MoreHorizontal size={18} />
        </button>
      </header>
      {menuOpen && (
        <>
          <button type="button" className={styles.backdrop} aria-label="关闭菜单" onClick={() => setMenuOpen(false)} />
          <div className={styles.menu} role="menu" aria-label="更多">
            <button type="button" role="menuitem" className={styles.menuItem} onClick={() => act('main')}>
              打开主窗口
            </button>
            <button type="button" role="menuitem" className={styles.menuItem} onClick={() => act('settings')}>
              设置
            </button>
            <div className={styles.separator} role="separator" />
            <button type="button" role="menuitem" className={styles.menuItem} onClick={() => act('logout')}>
              退出登录
            </button>
            <button type="button" role="menuitem" className={styles.menuItem} data-tone="danger" onClick={() => act('quit')}>
              退出卡沃zu
            </button>
          </div>
        </>
      )}
      <div className={styles.tabs}>
        <SegmentedControl
          ariaLabel="托盘标签"
          value={tab}
          options={TABS.map((t) => ({ value: t.id, label: t.label }))}
          onChange={setTab}
        />
      </div>
      {tab !== 'focus' && <TrayFocusMini focus={focus} onOpen={() => setTab('focus')} />}
      <div className={styles.body}>
        {tab === 'today' && (
          <>
            <TrayTodayTodos todos={tasks.todos} today={today} bridge={bridge} />
            <TrayQuickAdd tasks={tasks} today={today} bridge={bridge} />
          </>
        )}
        {tab === 'focus' && <TrayFocusCard focus={focus} entries={calendar.entries} today={today} />}
        {tab === 'calendar' && <TrayCalendar entries={calendar.entries} today={today} now={now} resetSignal={shownCount} />}
      </div>
    </div>
  );
}
