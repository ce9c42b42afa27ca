// Rows of the life-record domains (notes, sleep, ledger, cycle) as their own patch builders
// write them, for the round trip through the service.
import type { SyncData, SyncRow } from '../../../web/core/sync_data';
import { createPatch as createCyclePatch, emptyRecord, saveRecordPatch as saveCycleDayPatch, toSettings } from '../../../web/health/period_model';
import { sleepGoalFormDefaults, sleepGoalFromForm } from '../../../web/health/sleep_goal_form';
import { occurrenceKey } from '../../../web/health/sleep_model';
import { newNap } from '../../../web/health/sleep_naps';
import { createBookPatch, saveRecordPatch as saveLedgerRecordPatch } from '../../../web/ledger/ledger_patches';
import { EMPTY_STYLE } from '../../../web/notes/note_body';
import { createGroupPatch, saveNotePatch } from '../../../web/notes/note_model';

type Patch = Partial<Record<string, SyncRow[]>>;

function merge(into: Patch, patch: Patch): Patch {
  for (const [key, rows] of Object.entries(patch)) into[key] = [...(into[key] ?? []), ...(rows ?? [])];
  return into;
}

export function lifeRecordRows(listId: string, now: number): Partial<SyncData> {
  const empty = { task_items: [] } as unknown as SyncData;
  const rows: Patch = {};

  const group = createGroupPatch(empty, listId, '读书笔记 📚', now);
  merge(rows, group);
  const groupId = String(group.note_groups![0].id);
  merge(rows, saveNotePatch(empty, {
    id: 'note-1', groupId, title: '第一章\n摘录 🌱', tagIds: ['t1', 't1'], createdAt: now,
    lines: [
      { kind: 'p', style: { ...EMPTY_STYLE, heading: 1, color: 4281562867 }, spans: [{ text: '<b>不是标记</b>', bold: true, style: { i: true, u: false, s: false } }] },
      { kind: 'check', checked: true, style: { ...EMPTY_STYLE }, spans: [{ text: '读完', bold: false }] },
      { kind: 'img', spans: [], style: { ...EMPTY_STYLE }, imageId: 'img-1', imageWidth: 0.5 },
    ],
    images: [{ id: 'img-1', width: 800, height: 600, mimeType: 'image/png' }],
  }, now));

  const goal = sleepGoalFromForm(sleepGoalFormDefaults(null), null, listId, now);
  rows.sleep_goals = [goal as SyncRow];
  rows.sleep_records = [{
    id: 'sleep-record-1', sleep_goal_id: goal.id, occurrence_key: occurrenceKey(goal.id, '2025-09-02', 'SLEEP'), cycle_date: '2025-09-02',
    record_type: 'SLEEP', record_time: now - 3_600_000, timezone_id: 'Asia/Shanghai', source: 'MANUAL', status: 'active', created_at: now, updated_at: now,
  }];
  rows.sleep_naps = [newNap(goal.id, now - 7_200_000, now - 5_400_000, now) as SyncRow];

  const book = createBookPatch(empty, { taskListId: listId, name: '日常', currencyId: 0, budgetPeriod: 'month', budgetMinor: 29 }, now);
  merge(rows, book);
  const bookId = String(book.ledger_books![0].id);
  merge(rows, saveLedgerRecordPatch(empty, {
    id: 'ledger-record-1', book_id: bookId, type: 'expense', amount_minor: 29, occurred_at: now, category_id: 0, category_name: '餐饮',
    category_icon_id: 0, notes: '午饭 <script>', status: 'active', created_at: now, updated_at: now,
  }, [], [{ id: 'ledger-photo-1', mime_type: 'image/jpeg', width: 10, height: 10 }], now));

  const card = createCyclePatch(empty, listId, { name: '记录', cycleDays: 28, periodDays: 5, lastStart: '2025-03-01' }, now);
  merge(rows, card);
  const settings = toSettings(card.period_settings![0]);
  const cycleData = { ...empty, period_records: card.period_records } as unknown as SyncData;
  merge(rows, saveCycleDayPatch(cycleData, settings, { ...emptyRecord(settings.id, '2025-03-02'), mood: 2, head: [3, 0], journal: '有点累' }, now));
  return rows as Partial<SyncData>;
}
