// Page-wide log hooks: console mirror, global errors, flush on hide/leave, navigation and the
// start entry. Installed once per page at start-up; returns an uninstall function for tests.
import { afterNextPaint } from './after_paint';
import { pageBridge } from './bridge';
import type { LogLevel } from './ipc_commands';
import { flushLogs, log } from './log';

const CONSOLE_LEVELS: [keyof Console & ('debug' | 'log' | 'info' | 'warn' | 'error'), LogLevel][] = [
  ['debug', 'DEBUG'],
  ['log', 'INFO'],
  ['info', 'INFO'],
  ['warn', 'WARN'],
  ['error', 'ERROR'],
];

export interface GlobalLoggingOptions {
  win?: Window;
  buildTime?: string;
  desktop?: boolean;
}

const installedOn = new WeakSet<object>();

export function installGlobalLogging(version: string, options: GlobalLoggingOptions = {}): () => void {
  const win = options.win ?? window;
  if (installedOn.has(win)) return () => undefined;
  installedOn.add(win);
  const undo: (() => void)[] = [() => installedOn.delete(win)];

  const con = (win as Window & { console: Console }).console;
  for (const [method, level] of CONSOLE_LEVELS) {
    const original = con[method];
    con[method] = (...args: unknown[]) => {
      original.apply(con, args);
      log(level, 'console', ...args);
    };
    undo.push(() => {
      con[method] = original;
    });
  }

  const listen = <K extends keyof WindowEventMap>(target: Window | Document, name: K | string, fn: (e: Event) => void) => {
    target.addEventListener(name, fn);
    undo.push(() => target.removeEventListener(name, fn));
  };
  listen(win, 'error', (e) => {
    const event = e as ErrorEvent;
    log('ERROR', '全局异常', event.error ?? { message: event.message, file: event.filename, line: event.lineno });
  });
  listen(win, 'unhandledrejection', (e) => log('ERROR', '未处理异常', (e as PromiseRejectionEvent).reason));
  listen(win.document, 'visibilitychange', () => {
    if (win.document.visibilityState === 'hidden') void flushLogs();
  });
  listen(win, 'pagehide', () => void flushLogs());
  listen(win, 'beforeunload', () => void flushLogs());
  listen(win, 'hashchange', () => log('INFO', '导航', win.location.hash.split('?')[0]));
  listen(win, 'popstate', () => log('INFO', '导航', win.location.pathname));

  const history = win.history;
  for (const method of ['pushState', 'replaceState'] as const) {
    const original = history[method];
    history[method] = function (this: History, ...args: Parameters<History['pushState']>) {
      const result = original.apply(this, args);
      log('INFO', '导航', win.location.pathname);
      return result;
    };
    undo.push(() => {
      history[method] = original;
    });
  }

  // The time zone is the page's first use of Intl, which loads its data (about 8 ms in the
  // desktop host): the entry is written once the first frame is on screen.
  const writeStart = () =>
    log('INFO', '启动', {
      version,
      buildTime: options.buildTime ?? '',
      timeZone: Intl.DateTimeFormat().resolvedOptions().timeZone,
      platform: win.navigator.platform,
      language: win.navigator.language,
      surface: (options.desktop ?? pageBridge().desktop) ? 'desktop' : 'browser',
    });
  undo.push(afterNextPaint(writeStart, win));
  return () => undo.reverse().forEach((fn) => fn());
}
