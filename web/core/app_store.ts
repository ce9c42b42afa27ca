// `AppStore`: the main window's state store without React. Holds `AppState`, owns the API
// client, the sync coordinator and the pending-changes tracker, and runs the account's
// lifecycle: initial load, snapshot saves, sync runs and the background loop. The React
// provider in `state/` only subscribes to it. One per main window; tests build their own.
import { type AuthRecord, AUTH_STORAGE_KEY, readAuthRecord, userStorageId, writeAuthRecord } from './account';
import {
  type AppState, accountOf, createInitialAppState, createInitialWeChatQrLoginState, ensureSelectionState,
  repairSelectionForMode, resetAccountState,
} from './app_state';
import { ApiError, KavroApi } from './api_client';
import type { Bridge } from './bridge';
import { startDiagnostic, diagnosticStep } from './diagnostics';
import { type DisplayPreferences, loadDisplayPreferences, readDisplayModesText, visibleInMode } from './display_modes';
import { isActiveTaskList, listSort } from './model_status';
import type { OutboxEntry } from './ipc_commands';
import { LocalStore, SYNC_PENDING_EVENT } from './local_store';
import { log } from './log';
import { uuid } from './model_ids';
import { changedSegments, PendingChanges } from './pending_changes';
import { diagnosticId } from './redaction';
import { AccountChangedError, SyncCoordinator } from './sync_coordinator';
import {
  type CollectionKey, hasIncompleteCrossDayTodos, LOCAL_SNAPSHOT_SCHEMA_VERSION, mergeSyncData, normalizeSyncData,
  rowsOf, SYNC_ARRAY_KEYS, type SyncData, type SyncRow,
} from './sync_data';
import { loadTodoListViewMode } from './ui_prefs';
import { queueAfterUploadFailure, type UploadFailureReport } from './upload_failure';
import { type ConfirmAsk, SignInFlow } from './sign_in';

export const MESSAGE_DURATION_MS = 3_200;
export const RETRY_DELAY_MS = 30_000;
export const MAX_RETRY_DELAY_MS = 300_000;
export const PENDING_SYNC_DELAY_MS = 800;
export const OFFLINE_MESSAGE = '当前处于离线状态，变更已保存在本地，联网后自动重试';
export const SIGN_IN_EXPIRED = '登录已过期，请重新登录';
export const SYNC_DONE = '数据已同步';
export const SYNC_STAMP_WITHHELD = '部分跨天待办缺少结束日期，请先在移动端同步一次，桌面端会自动恢复连续展示';
export const SYNC_FAILED = '同步失败';
export const LOAD_FAILED = '读取本地数据失败';
export const SAVE_FAILED = '本地数据保存失败';
export const MISSING_ACCOUNT_ID = '登录响应缺少账号标识，请重新登录';
/** Said by actions while the account's local data could not be read: nothing can be kept. */
export const NOT_READY = '本地数据未能读取，更改未保存';
export const SYNC_CURSORS_PREFIX = 'ziruvivuvu:sync-cursors:';
export const REMOVED_ROWS_REFUSED = '状态更新删除了数据行，已拒绝';

/** Events after which a page may run no further task. */
export const PAGE_LEAVE_EVENTS = ['visibilitychange', 'pagehide', 'beforeunload'] as const;

export type SyncMode = 'incremental' | 'full';
export type StateUpdate = AppState | ((current: AppState) => AppState);

/** Fruit collections and the craft catalogue: the fruit rewards fill it in; alone, the store syncs no fruit. */
export interface FruitSync {
  sync(api: KavroApi, token: string, account: string, mode: SyncMode, isCurrent: () => boolean): Promise<void>;
  refreshCatalogue(api: KavroApi, token: string): Promise<void>;
  bindAccount(account: string): void;
}

export const noFruitSync: FruitSync = {
  sync: async () => undefined,
  refreshCatalogue: async () => undefined,
  bindAccount: () => undefined,
};

/** Questions asked over the store's data (the todo series-edit and repeat-date dialogs). */
export interface HostedDialogs {
  closeAll(): void;
}

export interface AppStoreOptions {
  bridge: Bridge;
  api?: KavroApi;
  localStore?: LocalStore;
  path?: string;
  /** Window events: "kavro-sync-pending", "online", "focus", display-mode changes. */
  events?: EventTarget | null;
  online?: () => boolean;
  now?: () => number;
  fruit?: FruitSync;
  /** Asks the user a yes-or-no question (the new-address confirmation of the sign-in). */
  confirm?: ConfirmAsk;
  /** Whether the page is hidden now (default: the document's visibility). */
  hidden?: () => boolean;
}

const messageOf = (error: unknown) => (error instanceof Error ? error.message : typeof error === 'string' ? error : '');
const is401 = (error: unknown) => error instanceof ApiError && error.status === 401;
const stopsRun = (error: unknown) => error instanceof AccountChangedError || is401(error);

function defaultHidden(): boolean {
  return typeof document !== 'undefined' && document.visibilityState === 'hidden';
}

function defaultOnline(): boolean {
  return typeof navigator === 'undefined' || navigator.onLine !== false;
}

/** True when some row of `previous` has no row of the same id in `next`, in a collection that changed. */
export function removesRows(previous: SyncData, next: SyncData): boolean {
  for (const key of SYNC_ARRAY_KEYS) {
    const before = previous[key];
    const after = next[key];
    if (before === after || !Array.isArray(before) || before.length === 0) continue;
    if (!Array.isArray(after)) return true;
    const [gone, come] = changedSegments(before as SyncRow[], after as SyncRow[]);
    if (gone.length === 0) continue;
    const ids = new Set<string>();
    for (const row of come) ids.add(String(row.id));
    for (const row of gone) if (!ids.has(String(row.id))) return true;
  }
  return false;
}

/** Same JSON text, compared only where the arrays hold other row objects. */
export function sameJsonText(a: SyncData, b: SyncData): boolean {
  if (a === b) return true;
  const keys = Object.keys(a);
  const otherKeys = Object.keys(b);
  if (keys.length !== otherKeys.length || keys.some((k, i) => otherKeys[i] !== k)) return JSON.stringify(a) === JSON.stringify(b);
  for (const key of keys) {
    const x = a[key];
    const y = b[key];
    if (x === y) continue;
    if (Array.isArray(x) && Array.isArray(y)) {
      if (x.length !== y.length) return false;
      const [p, q] = changedSegments(x as SyncRow[], y as SyncRow[]);
      if (JSON.stringify(p) !== JSON.stringify(q)) return false;
    } else if (JSON.stringify(x) !== JSON.stringify(y)) {
      return false;
    }
  }
  return true;
}

/** One upsert entry per row, as the coordinator stages them. */
export function outboxEntries(partial: Partial<SyncData>, now: number): OutboxEntry[] {
  const entries: OutboxEntry[] = [];
  for (const key of SYNC_ARRAY_KEYS) {
    for (const row of (partial[key] as SyncRow[] | undefined) ?? []) {
      entries.push({ id: uuid(), entity: key, entityId: String(row.id), op: 'upsert', payload: row, createdAt: now });
    }
  }
  return entries;
}

/** Marks for start-up measurements: the loaded state, then the first frame painted after it. */
function noteLoaded(): void {
  if (typeof performance === 'undefined' || typeof performance.mark !== 'function') return;
  performance.mark('kavro:state-loaded');
  if (typeof requestAnimationFrame !== 'function') return;
  // The second frame callback runs once the frame holding the loaded state was painted.
  requestAnimationFrame(() => requestAnimationFrame(() => performance.mark('kavro:state-painted')));
}

interface BackgroundLoop {
  stop(): void;
  schedule(ms: number): void;
}

export class AppStore {
  state: AppState;
  readonly api: KavroApi;
  readonly localStore: LocalStore;
  readonly coordinator: SyncCoordinator;
  readonly pending: PendingChanges;
  readonly signIn: SignInFlow;
  retryDelay = RETRY_DELAY_MS;
  accountEpoch = 0;
  /** The initial load of the current account finished. */
  ready = false;
  /** The initial load failed: the account's data cannot be kept until it is signed in again. */
  loadError: string | null = null;

  private readonly bridge: Bridge;
  private readonly events: EventTarget | null;
  private readonly online: () => boolean;
  private readonly pageHidden: () => boolean;
  private readonly now: () => number;
  private readonly fruit: FruitSync;
  private readonly dialogs = new Set<HostedDialogs>();
  private readonly listeners = new Set<() => void>();
  private readonly shownRuns = new Map<string, number>();
  private signInEpoch: number | null = null;
  private initialLoadAccount: string | null = null;
  /** The last saved snapshot: the data set itself, or its JSON text when only that is known. */
  private lastSaved: { data?: SyncData; text?: string } = {};
  private messageTimer: ReturnType<typeof setTimeout> | null = null;
  private loop: BackgroundLoop | null = null;
  private saveQueued = false;
  private saveChain: Promise<void> = Promise.resolve();
  private initialLoad: Promise<void> = Promise.resolve();
  /** Settles when the current account's stored data is in the state, or could not be read. */
  private dataLoaded: Promise<void> = Promise.resolve();
  private writing: { data: SyncData; done: Promise<void> } | null = null;
  private started = false;
  private displayCache: { account: string; text: string; preferences: DisplayPreferences } | null = null;

  constructor(options: AppStoreOptions) {
    this.bridge = options.bridge;
    this.now = options.now ?? Date.now;
    this.online = options.online ?? defaultOnline;
    this.pageHidden = options.hidden ?? defaultHidden;
    this.events = options.events === undefined ? (typeof window === 'undefined' ? null : window) : options.events;
    this.fruit = options.fruit ?? noFruitSync;
    this.api = options.api ?? new KavroApi(null, this.bridge);
    this.localStore = options.localStore ?? new LocalStore(this.bridge);
    this.coordinator = new SyncCoordinator(this.localStore, this.bridge.desktop ? null : this.bridge.locks);
    this.pending = new PendingChanges(this.now);
    this.signIn = new SignInFlow(this, options.confirm);
    this.state = createInitialAppState({
      apiBase: this.api.getBaseUrl(),
      auth: readAuthRecord(this.bridge.storage),
      path: options.path,
      now: this.now(),
    });
  }

  // ---- subscription (React reads through this) ----

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  };

  getState = (): AppState => this.state;

  get account(): string {
    return accountOf(this.state);
  }

  bridgeStorage(): Storage | null {
    return this.bridge.storage;
  }

  dispatchPageEvent(name: string, detail: unknown): void {
    this.bridge.dispatchPageEvent(name, detail);
  }

  get token(): string | null {
    return this.state.auth?.token ?? null;
  }

  /** Starts the effects for the stored sign-in. Idempotent. */
  start(): void {
    if (this.started) return;
    this.started = true;
    this.events?.addEventListener('kavro-display-mode-change', this.onDisplayModeEvent);
    this.events?.addEventListener('storage', this.onDisplayModeEvent);
    for (const name of PAGE_LEAVE_EVENTS) this.events?.addEventListener(name, this.onPageLeave);
    this.react(resetAccountState(this.state, null), this.state);
  }

  dispose(): void {
    this.started = false;
    this.loop?.stop();
    this.loop = null;
    this.signIn.dispose();
    if (this.messageTimer !== null) clearTimeout(this.messageTimer);
    this.messageTimer = null;
    this.events?.removeEventListener('kavro-display-mode-change', this.onDisplayModeEvent);
    this.events?.removeEventListener('storage', this.onDisplayModeEvent);
    for (const name of PAGE_LEAVE_EVENTS) this.events?.removeEventListener(name, this.onPageLeave);
    this.api.uploadHandler = async () => {
      throw new AccountChangedError();
    };
  }

  displayPreferences(account: string = this.account): DisplayPreferences {
    const text = readDisplayModesText(this.bridge.storage);
    const cached = this.displayCache;
    if (cached && cached.account === account && cached.text === text) return cached.preferences;
    const preferences = loadDisplayPreferences(account, this.bridge.storage);
    this.displayCache = { account, text, preferences };
    return preferences;
  }

  // ---- the setter ----

  /** The only way the state changes. Tracked writes record pending changes; merges are untracked. */
  updateAppState(update: StateUpdate, track = true): void {
    const previous = this.state;
    let next = typeof update === 'function' ? update(previous) : update;
    if (next === previous) return;
    const previousToken = previous.auth?.token ?? null;
    const nextToken = next.auth?.token ?? null;
    const previousAccount = accountOf(previous);
    const nextAccount = accountOf(next);
    const sameAccount = previousToken === nextToken && previousAccount === nextAccount;
    // Deletion is a status here, never a removal: a data set with rows missing (a filtered view
    // fed back by mistake) would otherwise turn every hidden row into a deletion.
    if (sameAccount && (track || nextToken !== null) && next.data !== previous.data && removesRows(previous.data, next.data)) {
      log('ERROR', REMOVED_ROWS_REFUSED, { accountRef: diagnosticId(nextAccount), tracked: track });
      return;
    }
    next = repairSelectionForMode(next, this.displayPreferences(nextAccount));
    if (next.ui.selectedTaskListId !== previous.ui.selectedTaskListId || nextAccount !== previousAccount) {
      const mode = loadTodoListViewMode(nextAccount, next.ui.selectedTaskListId, this.bridge.storage);
      if (mode !== next.ui.todoViewMode) next = { ...next, ui: { ...next.ui, todoViewMode: mode } };
    }
    if (previousToken !== nextToken) this.pending.clear();
    else if (track && nextToken && next.data !== previous.data) this.pending.track(previous.data, next.data);
    else if (!track && next.data !== previous.data) next = { ...next, data: this.pending.overlay(next.data) };
    this.state = next;
    for (const listener of [...this.listeners]) listener();
    if (this.started) this.react(previous, next);
  }

  /** What the effects of the store do after a change. */
  private react(previous: AppState, next: AppState): void {
    const previousToken = previous.auth?.token ?? null;
    const nextToken = next.auth?.token ?? null;
    const previousAccount = accountOf(previous);
    const nextAccount = accountOf(next);
    if (previousToken !== nextToken) this.closeDialogs();
    if (previous.ui.syncing !== next.ui.syncing || Boolean(previousToken) !== Boolean(nextToken)) {
      log('INFO', '同步指示状态', { syncing: next.ui.syncing, signedIn: Boolean(nextToken) });
    }
    if (previousAccount !== nextAccount || previousToken !== nextToken) {
      this.installUploadHandler();
      this.restartLoop();
    }
    if (previousAccount !== nextAccount) this.fruit.bindAccount(nextAccount);
    this.startInitialLoad();
    if (this.ready && (next.data !== previous.data || previousToken !== nextToken || previousAccount !== nextAccount)) {
      this.scheduleSnapshotSave();
    }
  }

  // ---- small operations ----

  setMessage(text: string): void {
    this.updateAppState((s) => (s.ui.message === text ? s : { ...s, ui: { ...s.ui, message: text } }), false);
    if (this.messageTimer !== null) clearTimeout(this.messageTimer);
    this.messageTimer = null;
    if (!text) return;
    this.messageTimer = setTimeout(() => {
      this.messageTimer = null;
      this.updateAppState((s) => (s.ui.message === text ? { ...s, ui: { ...s.ui, message: '' } } : s), false);
    }, MESSAGE_DURATION_MS);
  }

  setLoading(flag: boolean): void {
    this.updateAppState((s) => (s.ui.loading === flag ? s : { ...s, ui: { ...s.ui, loading: flag } }), false);
  }

  setSyncIndicator(runId: string, epoch: number, shown: boolean): void {
    if (shown) this.shownRuns.set(runId, epoch);
    else this.shownRuns.delete(runId);
    const syncing = [...this.shownRuns.values()].some((e) => e === this.accountEpoch);
    this.updateAppState((s) => (s.ui.syncing === syncing ? s : { ...s, ui: { ...s.ui, syncing } }), false);
  }

  persistAuth(record: AuthRecord | null): void {
    try {
      writeAuthRecord(this.bridge.storage, record);
    } catch (error) {
      log('ERROR', '保存登录状态失败', error);
    }
  }

  /** Stages the row unless the state already holds a newer local edit of it (that one is tracked). */
  async queueLocalMutation(collection: CollectionKey, id: string, row: SyncRow, account: string = this.account): Promise<void> {
    if (!account) return;
    // The rows of an account signed out meanwhile still belong in its outbox.
    if (account === this.account) {
      const current = rowsOf(this.state.data, collection).find((r) => String(r.id) === String(id));
      if (current && current !== row && JSON.stringify(current) !== JSON.stringify(row)) return;
    }
    await this.localStore.queueMutation(account, {
      id: uuid(), entity: collection, entityId: String(id), op: 'upsert', payload: row, createdAt: this.now(),
    });
  }

  /** Queues every row of a failed upload and words the message. */
  queueRowsAfterFailure(
    rows: Partial<Record<CollectionKey, SyncRow[]>>,
    cause: unknown,
    prefix?: string,
  ): Promise<UploadFailureReport> {
    const account = this.account;
    return queueAfterUploadFailure(
      () =>
        Promise.all(
          (Object.entries(rows) as [CollectionKey, SyncRow[]][]).flatMap(([collection, list]) =>
            list.map((row) => this.queueLocalMutation(collection, String(row.id), row, account)),
          ),
        ),
      cause,
      prefix,
    );
  }

  // ---- sign-in and sign-out ----

  private forgetAccountMarkers(): void {
    this.initialLoadAccount = null;
    this.ready = false;
    this.loadError = null;
    this.lastSaved = {};
  }

  /** Signs in (a record) or out (`null`). The new token starts the initial load. */
  applyAuth(record: AuthRecord | null, base: string = this.state.apiBase): void {
    if (record && !userStorageId(record.user)) throw new Error(MISSING_ACCOUNT_ID);
    this.accountEpoch += 1;
    log('INFO', '登录状态', {
      phase: record ? '登录成功' : '退出登录',
      accountRef: diagnosticId(userStorageId(record?.user)),
      serverOrigin: this.serverOrigin(),
      accountEpoch: this.accountEpoch,
      online: this.online(),
    });
    this.signInEpoch = record ? this.accountEpoch : null;
    this.forgetAccountMarkers();
    this.persistAuth(record);
    this.updateAppState(
      (s) => ({ ...resetAccountState(s, record), apiBase: base, weChatQrLogin: createInitialWeChatQrLoginState() }),
      false,
    );
  }

  /** Signs out; the account's store file and outbox stay for its next sign-in. */
  logout(removeCursorKey = true): void {
    this.signIn.forgetQrSession();
    const account = this.account;
    if (account && removeCursorKey) {
      try {
        this.bridge.storage?.removeItem(SYNC_CURSORS_PREFIX + account);
      } catch {
        // An old key left behind is harmless.
      }
    }
    this.accountEpoch += 1;
    this.signInEpoch = null;
    this.persistAuth(null);
    this.forgetAccountMarkers();
    this.updateAppState((s) => resetAccountState(s, null), false);
  }

  // ---- the upload handler ----

  private installUploadHandler(): void {
    const token = this.token;
    const account = this.account;
    const epoch = this.accountEpoch;
    if (!token || !account) {
      this.api.uploadHandler = async () => {
        throw new AccountChangedError();
      };
      return;
    }
    const check = () => this.accountEpoch === epoch && this.token === token;
    this.api.uploadHandler = async (callerToken, partial) => {
      if (callerToken !== token || !check()) throw new AccountChangedError();
      const captured = this.pending.capture();
      const payload = this.uploadPayload(this.pending.payload(captured), partial);
      const data = this.state.data;
      if (this.ready && accountOf(this.state) === account) {
        // One write: the rows enter the outbox together with the snapshot the change is in.
        await this.writeSnapshot(account, data, outboxEntries(payload, this.now()));
      } else {
        await this.coordinator.stage(account, payload, this.now());
      }
      if (!check()) throw new AccountChangedError();
      this.pending.acknowledge(captured);
      const diagnostics = { accountRef: diagnosticId(account), accountEpoch: epoch };
      await this.coordinator.run(async () => {
        await this.coordinator.flush(this.api, token, account, check, diagnostics);
        const snapshot = await this.localStore.loadSnapshot(account);
        if (!check()) throw new AccountChangedError();
        if (snapshot) this.mergeEffort(snapshot);
      }, diagnostics);
      return {};
    };
  }

  /** Every pending change, plus the given rows with pending rows over them, each as the state holds it now. */
  private uploadPayload(pendingPayload: Partial<SyncData>, partial: Partial<SyncData>): Partial<SyncData> {
    const payload: Partial<SyncData> = { ...pendingPayload };
    for (const key of SYNC_ARRAY_KEYS) {
      const given = partial[key];
      if (!Array.isArray(given)) continue;
      const byId = new Map<string, SyncRow>();
      for (const row of given as SyncRow[]) byId.set(String(row.id), row);
      const pendingIds = new Set<string>();
      for (const row of (pendingPayload[key] as SyncRow[] | undefined) ?? []) {
        byId.set(String(row.id), row);
        pendingIds.add(String(row.id));
      }
      // A pending row is the state's version already; look up only the others.
      if ([...byId.keys()].some((id) => !pendingIds.has(id))) {
        for (const row of rowsOf(this.state.data, key)) {
          const id = String(row.id);
          if (byId.has(id) && !pendingIds.has(id)) byId.set(id, row);
        }
      }
      payload[key] = [...byId.values()];
    }
    return payload;
  }

  /** Lays the stored effort account and records over the state (untracked). */
  mergeEffort(snapshot: SyncData): void {
    const account = snapshot.effort_account;
    const records = rowsOf(snapshot, 'effort_records');
    this.updateAppState((s) => {
      const merged = mergeSyncData(s.data, { effort_records: records, ...(account ? { effort_account: account } : {}) });
      // Only the effort rows change; every other collection keeps its array (no needless re-render).
      const data: SyncData = { ...s.data, effort_records: merged.effort_records };
      if (merged.effort_account) data.effort_account = merged.effort_account;
      return { ...s, data };
    }, false);
  }

  // ---- initial load and snapshot saves ----

  private startInitialLoad(): void {
    const token = this.token;
    const account = this.account;
    if (!token || !account || this.initialLoadAccount === account) return;
    this.initialLoadAccount = account;
    const epoch = this.accountEpoch;
    const full = this.signInEpoch === epoch;
    let loaded: () => void = () => undefined;
    this.dataLoaded = new Promise<void>((resolve) => {
      loaded = resolve;
    });
    this.initialLoad = (async () => {
      let snapshot: SyncData | null;
      try {
        snapshot = await diagnosticStep('启动读取本地快照', { accountRef: diagnosticId(account) }, () =>
          this.localStore.loadSnapshot(account),
        );
      } catch (error) {
        if (this.accountEpoch === epoch) {
          this.loadError = messageOf(error) || LOAD_FAILED;
          this.setMessage(this.loadError);
        }
        loaded();
        return;
      }
      if (this.accountEpoch !== epoch) {
        // Cancelled: the next account or render starts its own load.
        if (this.initialLoadAccount === account) this.initialLoadAccount = null;
        loaded();
        return;
      }
      if (snapshot) {
        const data = normalizeSyncData(snapshot);
        this.lastSaved = { data };
        this.updateAppState((s) => ensureSelectionState({ ...s, data }), false);
      }
      this.ready = true;
      loaded();
      noteLoaded();
      if (full) this.signInEpoch = null;
      this.scheduleSnapshotSave();
      await this.runSync(full ? 'full' : 'incremental', false);
    })();
  }

  /**
   * Resolves once the signed-in account's stored data is in the state (or could not be read), so
   * that an action taken early (a quick add from the tray, a click during start-up) starts from
   * that data and never from the empty set. False when the account changed meanwhile.
   */
  async whenLoaded(): Promise<boolean> {
    const epoch = this.accountEpoch;
    while (this.token && this.account && !this.ready && !this.loadError) {
      const pending = this.dataLoaded;
      await pending;
      if (this.accountEpoch !== epoch) return false;
      // Settled without a newer load started: nothing more to wait for.
      if (pending === this.dataLoaded) break;
    }
    return this.accountEpoch === epoch;
  }

  /**
   * Runs a data action from the account's stored data: at once when it is in the state, else once
   * the load has put it there. `none` when the account changed meanwhile, and when the data could
   * not be read (the user is told that nothing is kept).
   */
  afterLoad<R>(run: () => Promise<R>, none: R): Promise<R> {
    const go = (): Promise<R> => {
      if (this.token && this.loadError) {
        this.setMessage(`${NOT_READY}：${this.loadError}`);
        return Promise.resolve(none);
      }
      return run();
    };
    if (!this.token || !this.account || this.ready || this.loadError) return go();
    return this.whenLoaded().then((same) => (same ? go() : none));
  }

  /** Resolves once the initial load, every queued network job and every snapshot save have ended. */
  async settled(): Promise<void> {
    for (;;) {
      const load = this.initialLoad;
      const save = this.saveChain;
      await load;
      await this.coordinator.run(async () => undefined);
      await save;
      if (load === this.initialLoad && save === this.saveChain && !this.saveQueued) return;
    }
  }

  private scheduleSnapshotSave(): void {
    if (this.saveQueued) return;
    this.saveQueued = true;
    // Coalesced: a burst of changes in one turn of the event loop makes one save.
    this.saveChain = this.saveChain.then(() => {
      this.saveQueued = false;
      return this.saveSnapshotNow();
    });
  }

  /**
   * The page is being hidden or closed: a browser page's writes wait for the next paint, which
   * may never come now. The state's last change joins them and all are stored at once.
   */
  private onPageLeave = (event: Event): void => {
    // The desktop host's writes never wait.
    if (this.bridge.desktop || (event.type === 'visibilitychange' && !this.pageHidden())) return;
    // Queues the write at once (its awaits come after), unless it is queued already or unchanged.
    void this.saveSnapshotNow();
    this.localStore.flushQueued();
  };

  /** Resolves when every scheduled snapshot save has ended. */
  snapshotSaved(): Promise<void> {
    return this.saveChain;
  }

  private unchangedSinceSave(data: SyncData): boolean {
    if (this.lastSaved.data) return sameJsonText(this.lastSaved.data, data);
    return this.lastSaved.text !== undefined && this.lastSaved.text === JSON.stringify(data);
  }

  private async saveSnapshotNow(): Promise<void> {
    const account = this.account;
    if (!this.ready || !account || !this.token) return;
    const data = this.state.data;
    if (this.writing?.data === data) {
      // An upload is writing this very data set with its rows: one write is enough.
      await this.writing.done.catch(() => undefined);
      return;
    }
    if (this.unchangedSinceSave(data)) return;
    const epoch = this.accountEpoch;
    try {
      // The pending changes go into the outbox in the same write as the snapshot.
      const captured = this.pending.capture();
      await this.writeSnapshot(account, data, outboxEntries(this.pending.payload(captured), this.now()));
      if (this.accountEpoch === epoch) this.pending.acknowledge(captured);
    } catch (error) {
      if (this.accountEpoch === epoch) this.setMessage(messageOf(error) || SAVE_FAILED);
    }
  }

  private async writeSnapshot(account: string, data: SyncData, entries: OutboxEntry[]): Promise<void> {
    const epoch = this.accountEpoch;
    const done = this.localStore.saveSnapshot(account, data, entries);
    const writing = { data, done };
    this.writing = writing;
    try {
      await done;
      if (this.accountEpoch === epoch) this.lastSaved = { data };
    } finally {
      if (this.writing === writing) this.writing = null;
    }
  }

  // ---- sync runs ----

  private serverOrigin(): string {
    try {
      return new URL(this.api.getBaseUrl()).origin;
    } catch {
      return '';
    }
  }

  syncNow(mode: SyncMode): Promise<void> {
    if (!this.token) return Promise.resolve();
    return this.runSync(mode, true);
  }

  loadData(): Promise<void> {
    return this.runSync('incremental', true);
  }

  async runSync(mode: SyncMode = 'incremental', showMessages = false): Promise<void> {
    const token = this.token;
    const account = this.account;
    if (!token || !account) return;
    const epoch = this.accountEpoch;
    const isCurrent = () => this.accountEpoch === epoch;
    const runId = uuid();
    const diagnostics = {
      runId,
      accountRef: diagnosticId(account),
      accountEpoch: epoch,
      mode,
      serverOrigin: this.serverOrigin(),
      online: this.online(),
      surface: this.bridge.desktop ? 'desktop' : 'browser',
    };
    const endStage = startDiagnostic('同步全流程', diagnostics);
    const shown = mode === 'full' || showMessages;
    if (shown) this.setSyncIndicator(runId, epoch, true);
    let outcome = '失败';
    try {
      await this.coordinator.run(async () => {
        if (!isCurrent()) throw new AccountChangedError();
        if (!this.online()) throw new ApiError(OFFLINE_MESSAGE, 0);
        const failed: string[] = [];
        let firstError: unknown = null;
        const note = (name: string, error: unknown) => {
          failed.push(name);
          if (firstError === null) firstError = error;
        };
        try {
          await this.coordinator.flush(this.api, token, account, isCurrent, diagnostics);
        } catch (error) {
          if (stopsRun(error)) throw error;
          note('上传队列', error);
        }
        const failures = await this.coordinator.download(this.api, token, account, mode === 'full', isCurrent, diagnostics);
        for (const failure of failures) note(failure.domain, failure.error);
        try {
          const assets = { ...(await this.api.getEffortAssets(token)), _received_at: this.now() };
          if (!isCurrent()) throw new AccountChangedError();
          await this.localStore.acknowledge(account, [], assets);
        } catch (error) {
          if (stopsRun(error)) throw error;
          note('努力值', error);
        }
        if (!isCurrent()) throw new AccountChangedError();
        const stored = normalizeSyncData(
          await diagnosticStep('读取同步后的快照', diagnostics, () => this.localStore.loadSnapshot(account)),
        );
        const incomplete = hasIncompleteCrossDayTodos(stored);
        if (incomplete) delete stored.local_snapshot_schema_version;
        else stored.local_snapshot_schema_version = LOCAL_SNAPSHOT_SCHEMA_VERSION;
        await diagnosticStep('保存完整快照', diagnostics, () => this.localStore.saveSnapshot(account, stored));
        if (!isCurrent()) throw new AccountChangedError();
        this.lastSaved = { text: JSON.stringify(stored) };
        this.updateAppState(
          (s) => (s.auth?.token === token && accountOf(s) === account ? ensureSelectionState({ ...s, data: mergeSyncData(s.data, stored) }) : s),
          false,
        );
        try {
          await this.fruit.sync(this.api, token, account, mode, isCurrent);
        } catch (error) {
          if (stopsRun(error)) throw error;
          note('水果图鉴', error);
        }
        this.fruit.refreshCatalogue(this.api, token).catch(() => undefined);
        if (!isCurrent()) throw new AccountChangedError();
        outcome = failed.length > 0 ? '部分失败' : '完成';
        log('INFO', '同步结果', { ...diagnostics, failedDomains: failed, scheduleSnapshotComplete: !incomplete });
        this.retryDelay = failed.length > 0 ? Math.min(this.retryDelay * 2, MAX_RETRY_DELAY_MS) : RETRY_DELAY_MS;
        if (!showMessages) return;
        if (failed.length > 0) {
          const cause = messageOf(firstError) || '请检查网络连接后重试';
          this.setMessage(`部分数据同步失败（${failed.join('/')}）：${cause}`);
        } else {
          this.setMessage(incomplete ? SYNC_STAMP_WITHHELD : SYNC_DONE);
        }
      }, diagnostics);
    } catch (error) {
      if (error instanceof AccountChangedError || !isCurrent()) {
        outcome = '账号变更取消';
      } else {
        outcome = '失败';
        log('ERROR', '同步结果', diagnostics, error);
        if (is401(error)) {
          this.expireSignIn();
          if (showMessages) this.setMessage(SIGN_IN_EXPIRED);
        } else {
          this.retryDelay = Math.min(this.retryDelay * 2, MAX_RETRY_DELAY_MS);
          if (showMessages) this.setMessage(messageOf(error) || SYNC_FAILED);
        }
      }
    } finally {
      endStage(outcome);
      log('INFO', '同步指示释放', { showLoading: shown, currentAccount: isCurrent(), retryDelayMs: this.retryDelay });
      if (shown) this.setSyncIndicator(runId, epoch, false);
    }
  }

  /** A 401 signs out like `logout`, keeping the old cursor key. */
  private expireSignIn(): void {
    this.logout(false);
  }

  // ---- the background loop ----

  private restartLoop(): void {
    this.loop?.stop();
    this.loop = null;
    const account = this.account;
    if (!this.token || !account) return;
    let timer: ReturnType<typeof setTimeout> | null = null;
    let running = false;
    let stopped = false;
    const schedule = (ms: number) => {
      if (stopped) return;
      if (timer !== null) clearTimeout(timer);
      timer = setTimeout(tick, ms);
    };
    const tick = async () => {
      timer = null;
      if (running || stopped) return;
      if (!this.online() || !this.ready) {
        schedule(RETRY_DELAY_MS);
        return;
      }
      running = true;
      try {
        await this.runSync('incremental', false);
      } finally {
        running = false;
        schedule(this.retryDelay);
      }
    };
    const onPending = (event: Event) => {
      if ((event as CustomEvent).detail === account && !running) schedule(PENDING_SYNC_DELAY_MS);
    };
    const onWake = () => {
      if (!running) schedule(PENDING_SYNC_DELAY_MS);
    };
    this.events?.addEventListener(SYNC_PENDING_EVENT, onPending);
    this.events?.addEventListener('online', onWake);
    this.events?.addEventListener('focus', onWake);
    schedule(RETRY_DELAY_MS);
    this.loop = {
      schedule,
      stop: () => {
        stopped = true;
        if (timer !== null) clearTimeout(timer);
        this.events?.removeEventListener(SYNC_PENDING_EVENT, onPending);
        this.events?.removeEventListener('online', onWake);
        this.events?.removeEventListener('focus', onWake);
      },
    };
  }

  // ---- display modes ----

  private onDisplayModeEvent = (): void => {
    const before = this.displayCache;
    const preferences = this.displayPreferences();
    if (before && before.preferences === preferences) return;
    this.onDisplayModeChange();
  };

  /** Hosts dialogs over the store: they close when the sign-in or the display mode changes. Returns the release. */
  hostDialogs(dialogs: HostedDialogs): () => void {
    this.dialogs.add(dialogs);
    return () => {
      this.dialogs.delete(dialogs);
    };
  }

  private closeDialogs(): void {
    for (const dialogs of this.dialogs) dialogs.closeAll();
  }

  /** The display preferences were saved: close dialogs and put the selection on what the mode shows. */
  onDisplayModeChange(): void {
    this.closeDialogs();
    this.updateAppState((s) => {
      const preferences = this.displayPreferences(accountOf(s));
      const lists = listSort(
        rowsOf(s.data, 'task_lists').filter(
          (l) => isActiveTaskList(l) && visibleInMode(preferences.lists[String(l.id)], preferences.mode),
        ),
      );
      const current = s.ui.selectedTaskListId;
      const keep = current !== null && lists.some((l) => String(l.id) === String(current));
      const selectedTaskListId = keep ? current : lists[0] ? String(lists[0].id) : null;
      return { ...s, ui: { ...s.ui, modal: { type: null }, message: '', selectedEventId: null, selectedTaskListId } };
    }, false);
  }
}

export { AUTH_STORAGE_KEY };
