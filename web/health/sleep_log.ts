// Sleep diagnostics: one console line per event under "[起床睡觉]". Ids leave only as hashed
// references and card titles never leave, so a shared log reveals nothing of the user's nights.
import { diagnosticId, HIDDEN } from '../core/redaction';

const lastLogged = new Map<string, string>();

/** Forgets what `once` remembered (tests, sign-out). */
export function resetSleepLog(): void {
  lastLogged.clear();
}

export function logSleep(tag: string, payload?: unknown, options: { once?: boolean } = {}): void {
  const json = payload === undefined ? '' : JSON.stringify(payload);
  if (options.once) {
    if (lastLogged.get(tag) === json) return;
    lastLogged.set(tag, json);
  }
  console.info('[起床睡觉]', tag, payload ?? '');
}

const ref = (v: unknown) => (v === null || v === undefined || v === '' ? null : diagnosticId(v));

export function summarizeSleepGoals(goals: readonly Record<string, unknown>[]) {
  return {
    count: goals.length,
    goals: goals.map((g) => ({
      id: ref(g.id), taskListId: ref(g.task_list_id), status: g.status ?? null, title: g.card_title ? HIDDEN : null,
    })),
  };
}

export function summarizeSleepSlots(items: readonly Record<string, unknown>[]) {
  const slots = items.filter((s) => String(s.type ?? '').toUpperCase() === 'SLEEP_CHECK_IN');
  return {
    count: slots.length,
    slots: slots.map((s) => ({
      id: ref(s.id), taskListId: ref(s.task_list_id), entityId: ref(s.entity_id), status: s.status ?? null,
      visible: s.is_visible === undefined ? null : s.is_visible !== false,
    })),
  };
}
