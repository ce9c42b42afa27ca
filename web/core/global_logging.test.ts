import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { afterNextPaint } from './after_paint';
import { createFakeBridge } from './bridge_fake';
import { diagnosticStep, logTaskSnapshot, startDiagnostic } from './diagnostics';
import { installGlobalLogging } from './global_logging';
import { flushLogs, pageLogger, setPageLogger } from './log';
import { LOG_STORAGE_KEY, LogBuffer } from './log_buffer';
import { shareLogs } from './share_logs';

let buffer: LogBuffer;
const entries = () => buffer.queue.map((e) => ({ level: e.level, tag: e.tag, message: e.message }));

beforeEach(() => {
  const clock = { now: () => 1_700_000_000_000, setTimeout: () => 0, clearTimeout: () => undefined };
  buffer = new LogBuffer(createFakeBridge({ desktop: false }), clock, () => undefined, true);
  setPageLogger(buffer);
});
afterEach(() => {
  setPageLogger(null);
  vi.useRealTimers();
});

// The task after the next frame, when the start entry is due.
const nextPaint = () => new Promise<void>((resolve) => afterNextPaint(resolve));

describe('global hooks', () => {
  it('mirrors the console, records errors and navigation, once per page, and writes the start entry after the first frame', async () => {
    const quiet = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const uninstall = installGlobalLogging('1.20.2', { buildTime: 'b1', desktop: false });
    expect(installGlobalLogging('1.20.2')).toBeTypeOf('function'); // second call is a no-op
    console.warn('磁盘 token=abc');
    window.dispatchEvent(new ErrorEvent('error', { message: 'boom', filename: 'a.js', lineno: 3 }));
    window.history.pushState({}, '', '/app/tasks?x=1');
    expect(entries().map((e) => e.tag)).not.toContain('启动');
    await nextPaint();
    uninstall();
    console.warn('after');
    quiet.mockRestore();
    const got = entries();
    expect(got.slice(0, 3)).toEqual([
      { level: 'WARN', tag: 'console', message: '磁盘 token=[已隐藏]' },
      { level: 'ERROR', tag: '全局异常', message: '{"message":"boom","file":"a.js","line":3}' },
      { level: 'INFO', tag: '导航', message: '/app/tasks' },
    ]);
    expect(got).toHaveLength(4);
    expect(got[3]).toMatchObject({ level: 'INFO', tag: '启动' });
    expect(JSON.parse(got[3].message)).toMatchObject({ version: '1.20.2', buildTime: 'b1', surface: 'browser', timeZone: 'Asia/Shanghai' });
  });

  it('writes no start entry once uninstalled before the first frame', async () => {
    installGlobalLogging('1.20.2', { desktop: false })();
    await nextPaint();
    await nextPaint();
    expect(entries()).toEqual([]);
  });
});

describe('a failing log write', () => {
  it('goes to the real console once, even when the console was wrapped before the buffer existed', async () => {
    setPageLogger(null); // the buffer is made on first use, after the wrap
    const printed: unknown[][] = [];
    const realWarn = vi.spyOn(console, 'warn').mockImplementation((...args: unknown[]) => void printed.push(args));
    const setItem = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('QuotaExceededError');
    });
    const uninstall = installGlobalLogging('1.20.2', { desktop: false });
    try {
      console.info('first entry');
      const done = await Promise.race([
        flushLogs().then(() => 'flushed'),
        new Promise((resolve) => setTimeout(() => resolve('still writing'), 1000)),
      ]);
      expect(done).toBe('flushed');
      expect(setItem).toHaveBeenCalledTimes(1);
      expect(printed).toEqual([['日志写入失败', expect.stringContaining('QuotaExceededError')]]);
      expect(pageLogger()!.queue).toEqual([]);
    } finally {
      uninstall();
      setItem.mockRestore();
      realWarn.mockRestore();
    }
  });
});

describe('diagnostic stages', () => {
  it('logs start, a warning while waiting, and the end once', () => {
    vi.useFakeTimers();
    const end = startDiagnostic('下载数据域', { domain: 'task' }, 15_000);
    vi.advanceTimersByTime(31_000);
    end();
    end('失败');
    const phases = entries().map((e) => [e.level, JSON.parse(e.message).phase]);
    expect(phases).toEqual([['DEBUG', '开始'], ['WARN', '仍在等待'], ['WARN', '仍在等待'], ['DEBUG', '完成']]);
  });

  it('a failed step logs the status and passes the failure on', async () => {
    const failure = Object.assign(new Error('登录已过期'), { status: 401 });
    await expect(diagnosticStep('网络请求', { route: 'api/x' }, async () => Promise.reject(failure))).rejects.toBe(failure);
    const error = entries().find((e) => e.level === 'ERROR')!;
    expect(error.message).toContain('"status":401');
    expect(JSON.parse(entries().at(-1)!.message).phase).toBe('失败');
  });

  it('task snapshots count by status and page the list details by 10', () => {
    const lists = Array.from({ length: 12 }, (_, i) => ({ id: `l${i}`, name: `清单${i}`, status: i === 0 ? 'deleted' : undefined }));
    logTaskSnapshot('合并前本地', { task_lists: lists, task_items: [{ id: 'i', task_list_id: 'l1' }] });
    const [summary, page1, page2] = entries();
    expect(JSON.parse(summary.message)).toMatchObject({ visibleListCount: 11, lists: { active: 11, deleted: 1 }, items: { active: 1 } });
    expect(JSON.parse(page1.message).records).toHaveLength(10);
    expect(JSON.parse(page2.message)).toMatchObject({ offset: 10 });
    expect(page1.message).not.toContain('清单');
  });
});

function readBlob(blob: Blob): Promise<string> {
  return new Promise((resolve) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.readAsText(blob);
  });
}

describe('shareLogs', () => {
  it('inside the host returns the export message', async () => {
    const bridge = createFakeBridge({ handlers: { logs_export: () => '日志已导出到 下载/kavro-logs.zip', logs_append: () => null } });
    setPageLogger(new LogBuffer(bridge, undefined, () => undefined));
    expect(await shareLogs(bridge)).toBe('日志已导出到 下载/kavro-logs.zip');
  });

  it.each<[string, Partial<{ canShare: () => boolean; share: () => Promise<void> }>, string, number]>([
    ['shared', { canShare: () => true, share: async () => undefined }, '日志已分享', 0],
    ['cancelled', { canShare: () => true, share: async () => Promise.reject(Object.assign(new Error('x'), { name: 'AbortError' })) }, '已取消分享', 0],
    ['share failed: download', { canShare: () => true, share: async () => Promise.reject(new Error('x')) }, '日志已导出，可将文件分享出去', 1],
    ['no sharing: download', {}, '日志已导出，可将文件分享出去', 1],
  ])('in a browser: %s', async (_name, target, message, downloads) => {
    const bridge = createFakeBridge({ desktop: false });
    setPageLogger(new LogBuffer(bridge, undefined, () => undefined));
    // Read the blobs after the call: a timer can lose the race against FileReader on a busy machine.
    const downloaded: Promise<[string, string]>[] = [];
    const result = await shareLogs(bridge, { ...target, download: (name, blob) => void downloaded.push(readBlob(blob).then((t) => [name, t])) }, 1_700_000_000_000);
    const files = await Promise.all(downloaded);
    expect(result).toBe(message);
    expect(files).toHaveLength(downloads);
    if (downloads) {
      expect(files[0][0]).toBe('virodozid-logs-1700000000000.txt');
      expect(files[0][1]).toMatch(/^\d{4}-\d\d-\d\dT[\d:.]+Z \[INFO\] \[日志\] 导出运行日志\n$/);
    }
    expect(JSON.parse(bridge.storage!.getItem(LOG_STORAGE_KEY)!)).toHaveLength(1);
  });
});
