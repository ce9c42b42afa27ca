// `AppStateActions`: what screens call to change data. Every saving action has one shape:
// nothing without a token; rows built from the raw state and stamped; the state changed at
// once (tracked); exactly the changed rows uploaded; a message; on failure every row queued in
// the outbox and the user told whether that worked. The change is never rolled back.
import { allowsDecimalCompletion, withPlanCompletionCounts } from './action_helpers';
import { createTodoActions } from './app_actions_todos';
import {
  buildSavedEvent, buildSavedRecord, deletedEventRows, type FormFields, formText, quickRecordRow, reorderedEventRows,
} from '../../events';
import { cardSlotUpdates, eventRelationUpdates, newTaskListRows, taskListDeletion, taskListFormType, TodoDialogController } from '../../todos';
import type { AppState, ModalState, NavPage, StatsTab } from '../../core/app_state';
import { accountOf, ensureSelectionState } from '../../core/app_state';
import { type AppStore, type SyncMode } from '../../core/app_store';
import { type EffortActionDeps, runEffortAction, type SkinType } from '../../rewards';
import { type DisplayPreferences, saveDisplayPreferences } from '../../core/display_modes';
import { eventProperties } from '../../core/model_properties';
import { uuid } from '../../core/model_ids';
import { isActiveTaskList, isDeletedEntityStatus, listSort } from '../../core/model_status';
import { type CollectionKey, isCollectionKey, rowsOf, type SyncData, type SyncRow } from '../../core/sync_data';
import { dateKey } from '../../core/time';
import { diffEntities, offerUndo as pageOfferUndo, undoPatch } from '../../core/undo';
import { saveTodoListViewMode, saveUiPrefs, type TodoViewMode } from '../../core/ui_prefs';
import { SAVED_LOCALLY } from '../../core/upload_failure';
import { createTrashActions } from './trash_actions';
import { type FocusPlan, updateFocusTargetPreference } from '../../focus';
import { type NewSleepRecord, roundWeight, type SleepRecord, sleepRecordWrite, systemTimeZone, waterAmountError, weightAmountError } from '../../health';
import type { SelectedFocusTarget } from '../../focus';
import { navigateViewDate } from '../../views';

export type Patch = Partial<Record<CollectionKey, SyncRow[]>>;
type UploadMethod = 'uploadSync' | 'uploadGoalData' | 'uploadWaterData' | 'uploadWeightData' | 'uploadSleepData' | 'uploadTodoData';

export const SORT_SAVED_LOCALLY = '排序已保存本地，稍后同步';
export const MIN_SESSION_SECONDS = 60;

/** The effort record of a completed focus session: the fruit rewards fill it in; alone, the store adds none. */
export interface EffortSettlement {
  settleCompletedEffort(data: SyncData, session: SyncRow, now: number): SyncRow | null;
}

export const noEffortSettlement: EffortSettlement = { settleCompletedEffort: () => null };

export interface ActionsOptions {
  now?: () => number;
  offerUndo?: typeof pageOfferUndo;
  effort?: EffortSettlement;
  /** The todo series-edit and repeat-date questions, one of each at a time; hosted by the store. */
  todoDialogs?: TodoDialogController;
}

const sameId = (a: unknown, b: unknown) => a !== null && a !== undefined && b !== null && b !== undefined && String(a) === String(b);
const nonEmpty = (patch: Patch) => Object.values(patch).some((rows) => Array.isArray(rows) && rows.length > 0);

/** The data set with each patch row replacing the row of its id, or added at the front. */
export function withRows(data: SyncData, patch: Patch): SyncData {
  let out = data;
  for (const [key, rows] of Object.entries(patch) as [CollectionKey, SyncRow[]][]) {
    if (!isCollectionKey(key) || !Array.isArray(rows) || rows.length === 0) continue;
    const next = rowsOf(out, key).slice();
    const position = new Map<string, number>();
    const wanted = new Set(rows.map((r) => String(r.id)));
    next.forEach((row, i) => {
      const id = String(row.id);
      if (wanted.has(id) && !position.has(id)) position.set(id, i);
    });
    const added: SyncRow[] = [];
    const addedAt = new Map<string, number>();
    for (const row of rows) {
      const id = String(row.id);
      if (position.has(id)) next[position.get(id)!] = row;
      else if (addedAt.has(id)) added[addedAt.get(id)!] = row;
      else {
        addedAt.set(id, added.length);
        added.push(row);
      }
    }
    // As one replace-or-add-at-front per row: the last new row ends first.
    out = { ...out, [key]: [...added.reverse(), ...next] };
  }
  return out;
}

function mergePatches(patches: readonly Patch[]): Patch {
  const out: Patch = {};
  for (const patch of patches) {
    for (const [key, rows] of Object.entries(patch) as [CollectionKey, SyncRow[]][]) {
      if (rows && rows.length > 0) out[key] = [...(out[key] ?? []), ...rows];
    }
  }
  return out;
}

interface Commit {
  uploads: readonly { method: UploadMethod; rows: Patch }[];
  ui?: (state: AppState) => AppState;
  busy?: boolean;
  success?: string | null;
  failurePrefix?: string;
}

type DataAction = (...args: never[]) => Promise<void>;

/** Each action of the group starts from the account's stored data, never from the empty set of a store still loading it. */
function actionsAfterLoad<T extends Record<string, DataAction>>(store: AppStore, group: T): T {
  const out: Record<string, DataAction> = {};
  for (const [name, run] of Object.entries(group)) out[name] = (...args) => store.afterLoad(() => run(...args), undefined);
  return out as T;
}

export function createAppStateActions(store: AppStore, options: ActionsOptions = {}) {
  const now = options.now ?? Date.now;
  const offerUndo = options.offerUndo ?? pageOfferUndo;
  const effort = options.effort ?? noEffortSettlement;
  const todoDialogs = options.todoDialogs ?? new TodoDialogController();
  store.hostDialogs(todoDialogs);
  const afterLoad = <T extends Record<string, DataAction>>(group: T) => actionsAfterLoad(store, group);
  const raw = () => store.state;
  const data = () => store.state.data;
  const setUi = (patch: Partial<AppState['ui']>) => store.updateAppState((s) => ({ ...s, ui: { ...s.ui, ...patch } }), false);

  /** The common shape. Resolves true when the upload succeeded. */
  async function commit(change: Commit): Promise<boolean> {
    const token = store.token;
    if (!token) return false;
    const all = mergePatches(change.uploads.map((u) => u.rows));
    store.updateAppState((s) => {
      const next = { ...s, data: withRows(s.data, all) };
      return change.ui ? change.ui(next) : next;
    });
    if (change.busy) store.setLoading(true);
    try {
      for (const upload of change.uploads) {
        if (nonEmpty(upload.rows)) await store.api[upload.method](token, upload.rows);
      }
      if (change.success) store.setMessage(change.success);
      return true;
    } catch (error) {
      const report = await store.queueRowsAfterFailure(all, error, change.failurePrefix);
      store.setMessage(report.message);
      return false;
    } finally {
      if (change.busy) store.setLoading(false);
    }
  }

  const sync = (rows: Patch) => [{ method: 'uploadSync' as const, rows }];
  const goal = (rows: Patch) => [{ method: 'uploadGoalData' as const, rows }];
  const stamp = (row: SyncRow, extra: Record<string, unknown> = {}): SyncRow => ({ ...row, ...extra, updated_at: now() });
  const created = (fields: Record<string, unknown>): SyncRow => {
    const at = now();
    return { id: uuid(), ...fields, created_at: at, updated_at: at };
  };
  const find = (key: CollectionKey, id: unknown) => rowsOf(data(), key).find((r) => sameId(r.id, id));
  const live = (row: SyncRow) => !isDeletedEntityStatus(row.status);
  const slotsFor = (row: SyncRow, type: string) => cardSlotUpdates(rowsOf(data(), 'task_items'), type, row, now());

  /** Runs an action and offers to undo what it changed. */
  async function withUndo(defaultText: string, run: () => Promise<unknown>): Promise<void> {
    const before = data();
    await run();
    const changes = diffEntities(before, data());
    if (changes.length === 0) return;
    const text = raw().ui.message || defaultText;
    offerUndo(text, async () => {
      const patch = undoPatch(changes, data(), now());
      await actions.saveEntities(patch);
      store.setMessage('');
    });
  }

  // ---- sign-in and session ----

  const session = {
    setLoginEmail(email: string) {
      store.updateAppState((s) => ({ ...s, loginEmail: email, pendingEmail: email }), false);
    },
    setLoginCode(code: string) {
      store.updateAppState((s) => ({ ...s, loginCode: code }), false);
    },
    sendCode: (forceSend = false) => store.signIn.sendCode(forceSend),
    login: () => store.signIn.login(),
    openWeChatQrLogin: () => store.signIn.openWeChatQrLogin(),
    refreshWeChatQrLogin: () => store.signIn.refreshWeChatQrLogin(),
    closeWeChatQrLogin: () => store.signIn.closeWeChatQrLogin(),
    logout() {
      store.logout();
    },
    loadData: () => store.loadData(),
    syncNow: (mode: SyncMode) => store.syncNow(mode),
    setMessage: (text: string) => store.setMessage(text),
  };

  // ---- navigation and view state ----

  const firstActiveList = (s: AppState) => listSort(rowsOf(s.data, 'task_lists').filter(isActiveTaskList))[0];

  const navigation = {
    setNav(page: NavPage) {
      store.updateAppState((s) => {
        let ui = { ...s.ui, nav: page };
        if (page === 'tasks') {
          const current = rowsOf(s.data, 'task_lists').find((l) => sameId(l.id, s.ui.selectedTaskListId));
          const list = current && isActiveTaskList(current) ? current : firstActiveList(s);
          ui = { ...ui, selectedTaskListId: list ? String(list.id) : null, selectedEventId: null, todoFilterId: 'all' };
        } else if (page === 'stats') {
          ui = { ...ui, selectedEventId: null, statsTab: 'events', eventStatsDimension: 'month', eventStatsDate: dateKey(now()) };
        }
        return ensureSelectionState({ ...s, ui });
      }, false);
    },
    setStatsTab: (tab: StatsTab) => setUi({ statsTab: tab }),
    selectList(id: string | null) {
      store.updateAppState(
        (s) => ensureSelectionState({ ...s, ui: { ...s.ui, selectedTaskListId: id, selectedEventId: null, todoFilterId: 'all' } }),
        false,
      );
    },
    setEventStatsDimension: (dimension: string) => setUi({ eventStatsDimension: dimension, eventStatsDate: dateKey(now()) }),
    setEventStatsDate: (key: string) => setUi({ eventStatsDate: key }),
    setTodoViewMode(mode: TodoViewMode) {
      const s = raw();
      if (s.ui.selectedTaskListId !== null) saveTodoListViewMode(accountOf(s), String(s.ui.selectedTaskListId), mode, store.bridgeStorage());
      setUi({ todoViewMode: mode });
    },
    setTodoFilterId: (id: string) => setUi({ todoFilterId: id }),
    setViewMode(mode: string) {
      saveUiPrefs({ viewMode: mode }, store.bridgeStorage());
      setUi({ viewMode: mode });
    },
    setViewDate: (key: string) => setUi({ viewDate: key }),
    navigateViewDate(step: number) {
      const s = raw();
      setUi({ viewDate: navigateViewDate(s.ui.viewDate, s.ui.viewMode, step) });
    },
    goToToday: () => setUi({ viewDate: dateKey(now()) }),
    openTaskListModal: (taskListId: string | null = null, taskListType: string | null = null) =>
      setUi({ modal: { type: 'task-list', taskListId, taskListType } }),
    openEventModal(eventId: string | null = null) {
      const event = eventId === null ? undefined : find('focus_items', eventId);
      store.updateAppState(
        (s) => ({ ...s, ui: { ...s.ui, modal: { type: 'event', eventId } }, draftProperties: event ? eventProperties(event) : [] }),
        false,
      );
    },
    openTodoModal: (quadrant: string | null = null) => setUi({ modal: { type: 'todo', quadrant } }),
    openRecordModal(eventId?: string | null, recordDate: string | null = null, recordId: string | null = null) {
      const modal: ModalState = { type: 'record', eventId: eventId ?? raw().ui.selectedEventId, recordDate, recordId };
      setUi({ modal });
    },
    closeModal() {
      store.updateAppState((s) => ({ ...s, ui: { ...s.ui, modal: { type: null } }, draftProperties: [] }), false);
    },
  };

  // ---- task lists ----

  const selectNewList = (id: string) => (s: AppState): AppState => ({
    ...s,
    ui: { ...s.ui, selectedTaskListId: id, selectedEventId: null, todoViewMode: 'list', todoFilterId: 'all', modal: { type: null } },
  });

  function saveVisibility(listId: string, flags: { work: boolean; life: boolean }) {
    const account = store.account;
    const current: DisplayPreferences = store.displayPreferences(account);
    saveDisplayPreferences(account, { ...current, lists: { ...current.lists, [listId]: flags } }, store.bridgeStorage(), (name, detail) =>
      store.dispatchPageEvent(name, detail),
    );
  }

  const taskLists = {
    async saveTaskList(form: FormFields) {
      if (!store.token) return;
      const name = formText(form, 'name').trim();
      if (!name) return store.setMessage('请填写清单名称');
      const type = taskListFormType(formText(form, 'type'));
      const icon = formText(form, 'icon');
      const flags = { work: formText(form, 'display_work') === 'on', life: formText(form, 'display_life') === 'on' };
      const id = formText(form, 'task_list_id').trim();
      if (id) {
        const list = find('task_lists', id);
        if (!list) return store.setMessage('清单不存在');
        saveVisibility(String(list.id), flags);
        await commit({
          uploads: sync({ task_lists: [stamp(list, { name, icon: icon || '' })] }),
          ui: (s) => ({ ...s, ui: { ...s.ui, modal: { type: null } } }),
          busy: true,
          success: '清单已更新',
        });
        return;
      }
      if (type === 'GOAL') {
        await taskLists.createGoalTaskList({ name, icon, visibility: flags });
        return;
      }
      const { list, slots } = newTaskListRows(data(), { name, type, icon: icon || '' }, now());
      saveVisibility(String(list.id), flags);
      await commit({
        uploads: sync({ task_lists: [list], ...(slots.length ? { task_items: slots } : {}) }),
        ui: selectNewList(String(list.id)),
        busy: true,
        success: type === 'TODO' ? '待办清单已创建' : '普通清单已创建',
      });
    },

    async reorderTaskLists(ids: readonly string[]) {
      const at = now();
      const rows = ids
        .map((id, index): SyncRow | null => {
          const list = find('task_lists', id);
          return list ? { ...list, sort_order: index, updated_at: at } : null;
        })
        .filter((r): r is SyncRow => r !== null);
      if (!store.token) {
        // Signed out: the order changes on screen; with no account there is no outbox to queue into.
        store.updateAppState((s) => ({ ...s, data: withRows(s.data, { task_lists: rows }) }));
        return;
      }
      await commit({ uploads: sync({ task_lists: rows }), failurePrefix: SORT_SAVED_LOCALLY });
    },

    async deleteTaskList(list: SyncRow) {
      if (!store.token) return;
      const { rows: patch, goalRows: goalPatch, message } = taskListDeletion(data(), list, now());
      await commit({
        uploads: [{ method: 'uploadSync', rows: patch }, { method: 'uploadGoalData', rows: goalPatch }],
        ui: (s) => {
          const selected = sameId(s.ui.selectedTaskListId, list.id) ? null : s.ui.selectedTaskListId;
          return ensureSelectionState({ ...s, ui: { ...s.ui, selectedTaskListId: selected, selectedEventId: null } });
        },
        busy: true,
        success: message,
      });
    },

    async createGoalTaskList(input: { name: string; icon?: string; visibility?: { work: boolean; life: boolean } | null }) {
      if (!store.token) return;
      const name = String(input.name ?? '').trim();
      if (!name) return store.setMessage('请填写清单名称');
      const at = now();
      const base = { status: 'active', created_at: at, updated_at: at };
      const list: SyncRow = { id: uuid(), name, type: 'GOAL', icon: input.icon || '', sort_order: rowsOf(data(), 'task_lists').length, ...base };
      const mode = store.displayPreferences().mode;
      const flags = input.visibility ?? { work: mode === 'work', life: mode === 'life' };
      saveVisibility(String(list.id), flags);
      const goalRow: SyncRow = {
        id: uuid(), task_list_id: list.id, title: name, start_date: at, end_date: 0, enable_real_time_countdown: false,
        background_type: 'DEFAULT', custom_background_path: '', encouragement: '', ...base,
      };
      const group: SyncRow = { id: uuid(), task_list_id: list.id, name: '默认计划组', sort_order: 0, ...base };
      const slot = (type: string, entity: SyncRow, order: number): SyncRow => ({
        id: uuid(), task_list_id: list.id, type, entity_id: entity.id, sort_order: order, ...base,
      });
      await commit({
        uploads: [
          { method: 'uploadSync', rows: { task_lists: [list], task_items: [slot('GOAL', goalRow, 0), slot('GOAL_PLAN_GROUP', group, 1)] } },
          { method: 'uploadGoalData', rows: { goals: [goalRow], plan_groups: [group] } },
        ],
        ui: selectNewList(String(list.id)),
        busy: true,
        success: '目标清单已创建',
      });
    },
  };

  // ---- events ----

  const events = {
    async saveEvent(form: FormFields, properties: readonly Record<string, unknown>[] = []) {
      if (!store.token) return;
      const s = raw();
      const { event, slots, isNew } = buildSavedEvent(form, properties, {
        events: rowsOf(s.data, 'focus_items'), taskItems: rowsOf(s.data, 'task_items'), selectedTaskListId: s.ui.selectedTaskListId, now: now(),
      });
      await commit({
        uploads: sync({ focus_items: [event], task_items: slots }),
        ui: (next) => ({
          ...next,
          ui: { ...next.ui, selectedTaskListId: event.task_list_id ?? next.ui.selectedTaskListId, selectedEventId: event.id, modal: { type: null } },
          draftProperties: [],
        }),
        busy: true,
        success: isNew ? '事件已创建' : '事件已更新',
      });
    },
    async updateFocusItem(event: SyncRow) {
      if (!store.token) return;
      const at = now();
      const row = { ...event, updated_at: at };
      await commit({ uploads: sync({ focus_items: [row], task_items: eventRelationUpdates(rowsOf(data(), 'task_items'), row, at) }), success: '事件已更新' });
    },
    async deleteFocusItem(event: SyncRow) {
      if (!store.token) return;
      const rows = deletedEventRows(rowsOf(data(), 'task_items'), event, now());
      await commit({ uploads: sync({ focus_items: [rows.event], task_items: rows.slots }), success: '事件已删除' });
    },
    async reorderEvents(input: { taskListId: string; eventIds: readonly string[] }) {
      if (!store.token) return;
      const rows = reorderedEventRows(data(), input.taskListId, input.eventIds, now());
      if (rows.events.length === 0) return;
      await commit({ uploads: sync({ focus_items: rows.events, task_items: rows.slots }), failurePrefix: SORT_SAVED_LOCALLY });
    },
  };

  // ---- event records ----

  const records = {
    async saveRecord(form: FormFields) {
      if (!store.token) return;
      const built = buildSavedRecord(data(), form, now());
      if (!built.ok) {
        if (built.message) store.setMessage(built.message);
        return;
      }
      const { record, changedEvent, isNew } = built;
      await commit({
        uploads: sync({ event_records: [record], ...(changedEvent ? { focus_items: [changedEvent] } : {}) }),
        ui: (s) => ({ ...s, ui: { ...s.ui, modal: { type: null } } }),
        busy: true,
        success: isNew ? '事件记录已保存' : '事件记录已更新',
      });
    },
    async deleteEventRecord(record: SyncRow) {
      await commit({ uploads: sync({ event_records: [stamp(record, { status: 'deleted' })] }), busy: true, success: '事件记录已删除' });
    },
    async quickRecord(eventId: string) {
      if (!store.token) return;
      const event = find('focus_items', eventId);
      if (!event) return;
      if (event.is_quick_record !== true) return navigation.openRecordModal(eventId);
      const record = quickRecordRow(event, now());
      await commit({ uploads: sync({ event_records: [record] }), busy: true, success: '快速记录成功' });
    },
  };

  // ---- focus sessions ----

  const focus = {
    async saveFocusSession(session: SyncRow, completed = false) {
      const token = store.token;
      const duration = Number(session.duration);
      if (!token || !Number.isFinite(duration) || duration < MIN_SESSION_SECONDS) return;
      const stored = find('focus_sessions', session.id);
      const at = now();
      const row: SyncRow = {
        ...(stored ?? {}),
        ...session,
        focus_mode: session.focus_mode ?? (completed ? 'relaxed' : stored?.focus_mode),
        created_at: stored?.created_at ?? session.created_at ?? at,
        updated_at: at,
      };
      const effortRow = completed ? effort.settleCompletedEffort(data(), row, at) : null;
      const delta = Number(effortRow?.delta ?? 0);
      await commit({
        uploads: sync({ focus_sessions: [row], ...(effortRow ? { effort_records: [effortRow] } : {}) }),
        busy: true,
        success: delta ? `专注记录已保存，努力值 +${delta}` : stored ? '专注记录已更新' : '专注记录已保存',
      });
    },
    /** The target's timer plan in its `extra_info`: a tracked change, staged by the snapshot save and uploaded by the next sync. */
    async saveFocusPreference(target: SelectedFocusTarget, plan: FocusPlan) {
      if (!store.token) return;
      store.updateAppState((s) => {
        const next = updateFocusTargetPreference(s.data, target, plan, now());
        return next === s.data ? s : { ...s, data: next };
      });
    },
    async deleteFocusSession(session: SyncRow) {
      await commit({ uploads: sync({ focus_sessions: [stamp(session, { status: 'deleted' })] }), busy: true, success: '专注记录已删除' });
    },
  };

  // ---- goals and plans ----

  const plans = {
    saveGoal: (row: SyncRow) => commit({ uploads: goal({ goals: [stamp(row)] }), success: '目标已保存' }).then(() => undefined),
    async createPlanGroup(listId: string, name: string) {
      const trimmed = String(name ?? '').trim();
      if (!store.token || !trimmed) return;
      const next = (rows: SyncRow[]) => rows.filter((r) => sameId(r.task_list_id, listId) && live(r)).reduce((m, r) => Math.max(m, Number(r.sort_order) || 0), -1) + 1;
      const group = created({ task_list_id: listId, name: trimmed, sort_order: next(rowsOf(data(), 'plan_groups')), status: 'active' });
      const slot = created({
        task_list_id: listId, type: 'GOAL_PLAN_GROUP', entity_id: group.id, sort_order: next(rowsOf(data(), 'task_items')), status: 'active',
      });
      await commit({
        uploads: [{ method: 'uploadGoalData', rows: { plan_groups: [group] } }, { method: 'uploadSync', rows: { task_items: [slot] } }],
        success: '计划组已创建',
      });
    },
    async renamePlanGroup(group: SyncRow, name: string) {
      const trimmed = String(name ?? '').trim();
      if (!trimmed) return;
      await commit({ uploads: goal({ plan_groups: [stamp(group, { name: trimmed })] }) });
    },
    async deletePlanGroup(group: SyncRow) {
      const at = now();
      const del = (row: SyncRow) => ({ ...row, status: 'deleted', updated_at: at });
      const groupPlans = rowsOf(data(), 'plans').filter((p) => sameId(p.plan_group_id, group.id) && live(p)).map(del);
      const slots = rowsOf(data(), 'task_items')
        .filter((i) => i.type === 'GOAL_PLAN_GROUP' && sameId(i.entity_id, group.id) && live(i))
        .map(del);
      await commit({
        uploads: [{ method: 'uploadGoalData', rows: { plan_groups: [del(group)], plans: groupPlans } }, { method: 'uploadSync', rows: { task_items: slots } }],
        success: '计划组已删除',
      });
    },
    savePlan: (plan: SyncRow) => commit({ uploads: goal({ plans: [stamp(plan)] }), success: '计划已保存' }).then(() => undefined),
    deletePlan: (plan: SyncRow) =>
      commit({ uploads: goal({ plans: [stamp(plan, { status: 'deleted' })] }), success: '计划已删除' }).then(() => undefined),
    setPlanCompleted: (plan: SyncRow, done: boolean) =>
      commit({ uploads: goal({ plans: [stamp(plan, { status: done ? 'completed' : 'active' })] }), success: done ? '计划已完成' : '计划已恢复' }).then(
        () => undefined,
      ),
    checkInPlan: (plan: SyncRow, amount: number, focusSessionId?: string | null) =>
      withUndo('打卡成功', async () => {
        if (!store.token || typeof amount !== 'number' || !Number.isFinite(amount) || amount <= 0) return;
        const current = find('plans', plan.id) ?? plan;
        const total = Number(current.total_completed_count) || 0;
        const record = created({
          plan_id: current.id,
          date: dateKey(now()),
          completed_amount: amount,
          total_amount_at_time: total + amount,
          target_amount: Number(current.target_amount) || 0,
          record_type: current.record_type || 'CHECK_IN',
          note: '',
          focus_session_id: focusSessionId ?? null,
          event_record_id: null,
          status: 'active',
        });
        // The day's count is what today's records hold: a stored count from an earlier day does not carry over.
        const todayKey = dateKey(now());
        const todaySoFar = rowsOf(data(), 'plan_completion_records')
          .filter((r) => sameId(r.plan_id, current.id) && live(r) && String(r.date ?? '').slice(0, 10) === todayKey)
          .reduce((sum, r) => sum + (Number(r.completed_amount) || 0), 0);
        const nextPlan = stamp(current, {
          today_completed_count: todaySoFar + amount,
          total_completed_count: total + amount,
        });
        await commit({ uploads: goal({ plans: [nextPlan], plan_completion_records: [record] }), success: '记录成功' });
      }),
    updatePlanCompletionRecord: (record: SyncRow, amount: number, time: number, focusSessionId?: string | null) =>
      withUndo('已更新完成量', async () => {
        if (!store.token) return;
        const plan = find('plans', record.plan_id);
        const decimal = plan ? allowsDecimalCompletion(plan) : false;
        const value = decimal ? Math.round(Number(amount) * 10) / 10 : Math.round(Number(amount));
        if (!Number.isFinite(value) || value <= 0) return;
        const at = now();
        const edited: SyncRow = {
          ...record,
          completed_amount: value,
          date: dateKey(time),
          focus_session_id: focusSessionId ?? record.focus_session_id ?? null,
          updated_at: at,
        };
        const others = rowsOf(data(), 'plan_completion_records').map((r) => (sameId(r.id, record.id) ? edited : r));
        const nextPlan = plan ? withPlanCompletionCounts(plan, others, at) : null;
        const finalRecord = { ...edited, total_amount_at_time: nextPlan ? nextPlan.total_completed_count : value };
        await commit({
          uploads: goal({ ...(nextPlan ? { plans: [nextPlan] } : {}), plan_completion_records: [finalRecord] }),
          success: '记录已更新',
        });
      }),
    async deletePlanCompletionRecord(record: SyncRow) {
      const at = now();
      const deleted = { ...record, status: 'deleted', updated_at: at };
      const plan = find('plans', record.plan_id);
      const others = rowsOf(data(), 'plan_completion_records').map((r) => (sameId(r.id, record.id) ? deleted : r));
      await commit({
        uploads: goal({ ...(plan ? { plans: [withPlanCompletionCounts(plan, others, at)] } : {}), plan_completion_records: [deleted] }),
        success: '记录已删除',
      });
    },
  };

  // ---- countdowns and health cards ----

  /** Writes a card and keeps its slot in step; a deletion also marks its live child rows. */
  function saveCard(
    key: CollectionKey,
    row: SyncRow,
    slotType: string,
    success: string,
    children: readonly [CollectionKey, string][] = [],
  ) {
    const card = row.id === undefined || row.id === null || row.id === '' ? created({ status: 'active', ...row, id: uuid() }) : stamp(row);
    const patch: Patch = { [key]: [card] };
    if (card.status === 'deleted') {
      for (const [child, field] of children) {
        const rows = rowsOf(data(), child).filter((r) => sameId(r[field], card.id) && live(r));
        if (rows.length > 0) patch[child] = rows.map((r) => stamp(r, { status: 'deleted' }));
      }
    }
    const slots = slotsFor(card, slotType);
    if (slots.length > 0) patch.task_items = slots;
    return commit({ uploads: sync(patch), success }).then(() => undefined);
  }

  const deleted = (row: SyncRow) => ({ ...row, status: 'deleted' });
  const addRecord = (method: UploadMethod, key: CollectionKey, fields: Record<string, unknown>, success: string) =>
    commit({ uploads: [{ method, rows: { [key]: [created({ ...fields, record_time: now(), status: 'active' })] } }], success }).then(() => undefined);

  const cards = {
    saveCountdown: (row: SyncRow) => saveCard('countdowns', row, 'COUNTDOWN', '倒数日已保存'),
    deleteCountdown: (row: SyncRow) => saveCard('countdowns', deleted(row), 'COUNTDOWN', '倒数日已删除'),
    saveWaterGoal: (row: SyncRow) => saveCard('water_goals', row, 'WATER_REMINDER', '喝水目标已保存'),
    deleteWaterGoal: (row: SyncRow) =>
      saveCard('water_goals', deleted(row), 'WATER_REMINDER', '喝水卡片已删除', [['water_records', 'water_goal_id']]),
    // A bad amount never reaches the records: the pane and the card show what was refused.
    addWaterRecord: (goalId: string, amount: number) => {
      const ml = Math.round(Number(amount));
      const problem = waterAmountError(ml);
      if (problem) return Promise.resolve(store.setMessage(problem));
      return addRecord('uploadWaterData', 'water_records', { water_goal_id: goalId, amount: ml }, `已记录 ${ml}ml`);
    },
    saveWeightGoal: (row: SyncRow) => saveCard('weight_goals', row, 'WEIGHT_RECORD', '体重目标已保存'),
    deleteWeightGoal: (row: SyncRow) =>
      saveCard('weight_goals', deleted(row), 'WEIGHT_RECORD', '体重卡片已删除', [['weight_records', 'weight_goal_id']]),
    addWeightRecord: (goalId: string, value: number) => {
      const kg = roundWeight(Number(value));
      const problem = weightAmountError(kg);
      if (problem) return Promise.resolve(store.setMessage(problem));
      return addRecord('uploadWeightData', 'weight_records', { weight_goal_id: goalId, weight: kg, photo_file_name: null }, `已记录 ${kg}kg`);
    },
    saveSleepGoal: (row: SyncRow) =>
      saveCard('sleep_goals', { ...row, card_title: String(row.card_title ?? '').trim() }, 'SLEEP_CHECK_IN', '起床睡觉卡片已保存'),
    deleteSleepGoal: (row: SyncRow) =>
      saveCard('sleep_goals', deleted(row), 'SLEEP_CHECK_IN', '起床睡觉卡片已删除', [
        ['sleep_records', 'sleep_goal_id'],
        ['sleep_naps', 'sleep_goal_id'],
      ]),
    addSleepRecord: (input: NewSleepRecord) => {
      const write = sleepRecordWrite(rowsOf(data(), 'sleep_records') as unknown as SleepRecord[], input, now(), { zone: systemTimeZone() });
      if ('refused' in write) return Promise.resolve(store.setMessage(write.refused));
      return commit({ uploads: [{ method: 'uploadSleepData', rows: { sleep_records: [write.row as unknown as SyncRow] } }], success: write.success }).then(() => undefined);
    },
    deleteSleepRecord: (record: SyncRow) =>
      commit({ uploads: [{ method: 'uploadSleepData', rows: { sleep_records: [stamp(record, { status: 'deleted' })] } }], success: '打卡记录已删除' }).then(
        () => undefined,
      ),
  };

  // ---- effort account ----

  /** What the shared effort runner needs of this store; the account is read now and checked after every await. */
  function effortDeps(): EffortActionDeps {
    const token = store.token;
    const account = store.account;
    const epoch = store.accountEpoch;
    return {
      token,
      userId: account,
      isCurrent: () => store.accountEpoch === epoch && store.token === token && store.account === account,
      api: store.api,
      runLocked: (job) => store.coordinator.run(job),
      store: store.localStore,
      // The upload handler stages whatever is still pending and flushes the outbox.
      flushOutbox: async () => {
        if (token) await store.api.uploadSync(token, {});
      },
      mergeIntoState: (partial) => store.mergeEffort(partial as SyncData),
      storage: store.bridgeStorage(),
      now,
    };
  }

  const effortActions = {
    refreshEffortAssets: () => runEffortAction(effortDeps(), { kind: 'refresh' }),
    redeemSkin: (skinType: SkinType, skinId: string) => runEffortAction(effortDeps(), { kind: 'redeem', type: skinType, id: skinId }),
    equipSkin: (skinType: SkinType, skinId: string) => runEffortAction(effortDeps(), { kind: 'equip', type: skinType, id: skinId }),
  };

  // ---- generic save ----

  async function saveEntities(patch: Record<string, unknown>, message?: string): Promise<boolean> {
    if (!store.token) return false;
    const rows: Patch = {};
    for (const [key, list] of Object.entries(patch ?? {})) {
      if (isCollectionKey(key) && Array.isArray(list) && list.length > 0) rows[key] = list as SyncRow[];
    }
    if (!nonEmpty(rows)) return true;
    return commit({ uploads: sync(rows), success: message ?? null });
  }

  const todos = createTodoActions(store, {
    now,
    dialogs: todoDialogs,
    offerUndo(before, text) {
      const changes = diffEntities(before, data());
      if (changes.length === 0) return;
      offerUndo(text, async () => {
        await actions.saveEntities(undoPatch(changes, data(), now()));
        store.setMessage('');
      });
    },
    // The list a todo was added to comes into view; its own view mode and filter stay when it already is.
    selectList: (id) => {
      if (!sameId(raw().ui.selectedTaskListId, id)) navigation.selectList(id);
    },
    // A completed todo linked to an event in "FORM" mode: the record editor of the editor layer.
    openRecordEditor: (eventId) => navigation.openRecordModal(eventId),
  });

  const actions = {
    ...session,
    ...navigation,
    ...afterLoad({
      ...taskLists,
      ...events,
      // Only a new record offers undo.
      saveRecord: (form: FormFields): Promise<void> =>
        formText(form, 'record_id').trim() ? records.saveRecord(form) : withUndo('记录成功', () => records.saveRecord(form)),
      deleteEventRecord: records.deleteEventRecord,
      quickRecord: (eventId: string) => withUndo('记录成功', () => records.quickRecord(eventId)),
      ...focus,
      ...plans,
      ...cards,
      // Trash and archive: restore, delete for good, empty, clean up.
      ...createTrashActions(store, { now }),
    }),
    ...todos,
    ...effortActions,
    saveEntities: (patch: Record<string, unknown>, message?: string) => store.afterLoad(() => saveEntities(patch, message), false),
  };
  return actions;
}

export type AppStateActions = ReturnType<typeof createAppStateActions>;

export { SAVED_LOCALLY };
