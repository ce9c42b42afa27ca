// Timed diagnostic stages and the task-list snapshot entries used around sync steps.
// They log through the page logger; ids are always logged as hashed references.
import { log } from './log';
import { diagnosticId } from './redaction';
import { uuid } from './model_ids';

export type DiagnosticFields = Record<string, unknown>;

/** Logs the start and the end (first call only) at DEBUG, and a warning every `interval` while running. */
export function startDiagnostic(
  stage: string,
  fields: DiagnosticFields = {},
  interval = 15_000,
): (outcome?: string) => void {
  const traceId = uuid();
  const started = Date.now();
  log('DEBUG', '诊断阶段', { ...fields, traceId, stage, phase: '开始' });
  const timer = setInterval(() => {
    log('WARN', '诊断阶段', { ...fields, traceId, stage, phase: '仍在等待', elapsedMs: Date.now() - started });
  }, interval);
  let ended = false;
  return (outcome = '完成') => {
    if (ended) return;
    ended = true;
    clearInterval(timer);
    log('DEBUG', '诊断阶段', { ...fields, traceId, stage, phase: outcome, elapsedMs: Date.now() - started });
  };
}

export async function diagnosticStep<T>(stage: string, fields: DiagnosticFields, task: () => Promise<T>): Promise<T> {
  const end = startDiagnostic(stage, fields);
  try {
    const result = await task();
    end();
    return result;
  } catch (error) {
    const status = (error as { status?: unknown } | null)?.status;
    log('ERROR', '诊断阶段', { ...fields, stage, ...(status === undefined ? {} : { status }) }, error);
    end('失败');
    throw error;
  }
}

type Row = Record<string, unknown>;

function statusCounts(rows: Row[]): Record<string, number> {
  const counts: Record<string, number> = {};
  for (const row of rows) {
    const status = String(row.status ?? 'active').toLowerCase();
    counts[status] = (counts[status] ?? 0) + 1;
  }
  return counts;
}

/** One summary entry of the task lists and items, then details of at most 10 lists per entry. */
export function logTaskSnapshot(stage: string, data: Row | null | undefined, fields: DiagnosticFields = {}): void {
  const lists = (Array.isArray(data?.task_lists) ? data.task_lists : []) as Row[];
  const items = (Array.isArray(data?.task_items) ? data.task_items : []) as Row[];
  log('INFO', '清单诊断', {
    ...fields,
    stage,
    hasSnapshot: Boolean(data),
    schema: data?.local_snapshot_schema_version ?? null,
    visibleListCount: lists.filter((l) => String(l.status ?? 'active').toLowerCase() === 'active').length,
    lists: statusCounts(lists),
    items: statusCounts(items),
  });
  const records = lists.map((list) => ({
    entityRef: diagnosticId(list.id),
    type: list.type ?? null,
    sortOrder: list.sort_order ?? null,
    status: list.status ?? null,
    updatedAt: list.updated_at ?? null,
    items: statusCounts(items.filter((item) => String(item.task_list_id) === String(list.id))),
  }));
  for (let offset = 0; offset < records.length; offset += 10) {
    log('DEBUG', '清单明细', { ...fields, stage, offset, records: records.slice(offset, offset + 10) });
  }
}
