// The page's log queue: entries are redacted when made, kept in memory (at most 1,000) and
// handed over in batches of 100 to the host (`logs_append`) or, in a browser, to local storage.
// One buffer per page (see log.ts); all calls come from the page's event loop.
import type { Bridge } from './bridge';
import type { LogEntry, LogLevel } from './ipc_commands';
import { safeLogMessage } from './redaction';

export const LOG_STORAGE_KEY = 'virodozid.logs.v1';
export const LOG_RETENTION_MS = 604_800_000;
export const LOG_QUEUE_LIMIT = 1000;
export const LOG_BATCH_SIZE = 100;
export const LOG_FLUSH_DELAY_MS = 500;
export const LOG_STORED_LIMIT = 500;

/** Entries of the last 7 days, of those the newest 500. */
export function recentLogs(entries: LogEntry[], now: number): LogEntry[] {
  return entries.filter((entry) => entry.at >= now - LOG_RETENTION_MS).slice(-LOG_STORED_LIMIT);
}

/** One line per entry: ISO time, level, tag, message; every line ends with a line feed. */
export function formatLogs(entries: LogEntry[]): string {
  return entries
    .map((e) => `${new Date(e.at).toISOString()} [${e.level}] [${e.tag}] ${e.message}\n`)
    .join('');
}

export function readStoredLogs(storage: Storage | null): LogEntry[] {
  try {
    const parsed: unknown = JSON.parse(storage?.getItem(LOG_STORAGE_KEY) ?? '[]');
    return Array.isArray(parsed) ? (parsed as LogEntry[]) : [];
  } catch {
    return [];
  }
}

export interface LogClock {
  now(): number;
  setTimeout(fn: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

export const systemClock: LogClock = {
  now: () => Date.now(),
  setTimeout: (fn, ms) => setTimeout(fn, ms),
  clearTimeout: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
};

export class LogBuffer {
  readonly queue: LogEntry[] = [];
  private timer: unknown = null;
  private running: Promise<void> | null = null;
  // Set while a failed write is reported: whatever that report logs (a wrapped
  // console, in whatever order start-up ran) must not become a new entry.
  private reporting = false;

  constructor(
    private readonly bridge: Bridge,
    private readonly clock: LogClock = systemClock,
    // Captured before the console is wrapped, so a failed write never feeds the log again.
    private readonly reportFailure: (...values: unknown[]) => void = console.warn.bind(console),
    /** Step-by-step entries are kept only when asked for: at INFO a run leaves its summary. */
    private readonly keepDebug = false,
  ) {}

  log(level: LogLevel, tag: string, ...values: unknown[]): void {
    if (this.reporting || (level === 'DEBUG' && !this.keepDebug)) return;
    this.queue.push({ at: this.clock.now(), level, tag, message: safeLogMessage(values) });
    if (this.queue.length > LOG_QUEUE_LIMIT) this.queue.splice(0, this.queue.length - LOG_QUEUE_LIMIT);
    if (this.timer === null) {
      this.timer = this.clock.setTimeout(() => {
        this.timer = null;
        void this.flush();
      }, LOG_FLUSH_DELAY_MS);
    }
  }

  async flush(): Promise<void> {
    while (this.running) await this.running;
    if (this.queue.length === 0) return;
    this.running = this.drain();
    try {
      await this.running;
    } finally {
      this.running = null;
    }
  }

  /** Stops the pending timer (page teardown and tests). */
  dispose(): void {
    if (this.timer !== null) this.clock.clearTimeout(this.timer);
    this.timer = null;
  }

  private async drain(): Promise<void> {
    while (this.queue.length > 0) {
      const batch = this.queue.splice(0, LOG_BATCH_SIZE);
      try {
        await this.write(batch);
      } catch (cause) {
        this.reporting = true;
        try {
          this.reportFailure('日志写入失败', safeLogMessage([cause]));
        } catch {
          // The console itself failed; nothing else to tell.
        } finally {
          this.reporting = false;
        }
      }
    }
  }

  private async write(batch: LogEntry[]): Promise<void> {
    if (this.bridge.desktop) {
      await this.bridge.invoke('logs_append', { entries: batch });
      return;
    }
    const storage = this.bridge.storage;
    if (!storage) return;
    const next = recentLogs([...readStoredLogs(storage), ...batch], this.clock.now());
    storage.setItem(LOG_STORAGE_KEY, JSON.stringify(next));
  }
}
