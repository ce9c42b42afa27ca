// The page's logger: `log` and `flushLogs` write through one `LogBuffer` per page.
// Start-up may install its own buffer; tests install theirs and reset it afterwards.
import { pageBridge } from './bridge';
import type { LogLevel } from './ipc_commands';
import { LogBuffer } from './log_buffer';

let buffer: LogBuffer | null = null;

/** Set to "1" in the page's storage to keep the DEBUG entries (each sync step) in the log files. */
export const DEBUG_LOG_KEY = 'kavro.debug-log';

export function pageLogger(): LogBuffer | null {
  if (typeof window === 'undefined') return null;
  if (!buffer) {
    const bridge = pageBridge();
    let keepDebug = false;
    try {
      keepDebug = bridge.storage?.getItem(DEBUG_LOG_KEY) === '1';
    } catch {
      // No storage: the summary entries only.
    }
    buffer = new LogBuffer(bridge, undefined, undefined, keepDebug);
  }
  return buffer;
}

/** Installs a buffer (tests, start-up); `null` makes the next call build one from the page bridge. */
export function setPageLogger(next: LogBuffer | null): void {
  buffer?.dispose();
  buffer = next;
}

/** Makes a redacted entry now; never fails; does nothing outside a page. */
export function log(level: LogLevel, tag: string, ...values: unknown[]): void {
  try {
    pageLogger()?.log(level, tag, ...values);
  } catch {
    // Logging must never break the caller.
  }
}

export function flushLogs(): Promise<void> {
  return pageLogger()?.flush() ?? Promise.resolve();
}
