// The page's logger: `log` and `flushLogs` write through one `LogBuffer` per page.
// Start-up may install its own buffer; tests install theirs and reset it afterwards.
import { pageBridge } from './bridge';
import type { LogLevel } from './ipc_commands';
import { LogBuffer } from './log_buffer';

let buffer: LogBuffer | null = null;

export function pageLogger(): LogBuffer | null {
  if (typeof window === 'undefined') return null;
  if (!buffer) buffer = new LogBuffer(pageBridge());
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
