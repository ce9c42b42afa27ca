// The one typed map of the host's IPC commands: name -> named arguments and result.
// The bridge wrapper, its browser fallback and the test fake all take their types from here.
// Pure types: no runtime state.

export type LogLevel = 'DEBUG' | 'INFO' | 'WARN' | 'ERROR';

export interface LogEntry {
  at: number;
  level: LogLevel;
  tag: string;
  message: string;
}

export interface OutboxEntry {
  id: string;
  entity: string;
  entityId: string;
  op: 'upsert' | 'delete';
  payload?: Record<string, unknown>;
  createdAt: number;
}

/** The per-user store record; `data` is a `SyncData` or null. */
export interface LocalStoreFile {
  version: number;
  data: Record<string, unknown> | null;
  outbox: OutboxEntry[];
  updatedAt?: number;
  revision: number;
  cursors: Record<string, number>;
  auxiliary?: Record<string, unknown[]>;
}

export interface StorageRequest {
  userId: string;
}

export interface StorageStateRequest {
  userId: string;
  state: LocalStoreFile;
  expectedRevision: number;
}

export interface StorageSaveRequest {
  userId: string;
  data: unknown;
}

export interface StorageOutboxRequest {
  userId: string;
  item: unknown;
}

export type HttpMethod = 'GET' | 'POST' | 'PUT' | 'DELETE';

export interface ApiRequest {
  baseUrl: string;
  path: string;
  method?: HttpMethod | null;
  token?: string | null;
  body?: unknown;
  form?: Record<string, string> | null;
  capabilities?: string | null;
}

/** Rejection value of `api_request` (every other command rejects with a string). */
export interface ApiRequestError {
  message: string;
  status: number;
}

export interface AttachmentPutRequest {
  url: string;
  headers: Record<string, string>;
  body: number[];
}

export interface FocusClockReading {
  elapsedMillis: number;
  clockId: string;
}

export interface StorageEntry {
  source: string;
  key: string;
  size: number;
}

export interface DesktopAppInfo {
  version: string;
  platform: string;
  arch: string;
}

type NoArgs = Record<string, never>;

export interface UpdaterOffer {
  rid: number;
  currentVersion: string;
  version: string;
  date: string | null;
  body: string | null;
  rawJson: Record<string, unknown>;
}

export interface IpcCommands {
  storage_load_state: { args: { input: StorageRequest }; result: LocalStoreFile };
  storage_save_state: { args: { input: StorageStateRequest }; result: boolean };
  storage_load_snapshot: { args: { input: StorageRequest }; result: unknown };
  storage_save_snapshot: { args: { input: StorageSaveRequest }; result: null };
  storage_queue_mutation: { args: { input: StorageOutboxRequest }; result: null };
  storage_load_outbox: { args: { input: StorageRequest }; result: unknown[] };
  storage_clear_outbox: { args: { input: StorageRequest }; result: null };
  api_request: { args: { input: ApiRequest }; result: unknown };
  attachment_put: { args: { input: AttachmentPutRequest }; result: number };
  logs_append: { args: { entries: LogEntry[] }; result: null };
  logs_recent_bytes: { args: NoArgs; result: number[] };
  logs_export: { args: NoArgs; result: string };
  tray_set_title: { args: { title?: string | null }; result: null };
  tray_open_main: { args: { page?: string | null }; result: null };
  tray_hide_panel: { args: NoArgs; result: null };
  tray_quit: { args: NoArgs; result: null };
  focus_float_toggle: { args: NoArgs; result: boolean };
  focus_clock_read: { args: NoArgs; result: FocusClockReading };
  debug_storage_open: { args: NoArgs; result: null };
  debug_storage_list: { args: NoArgs; result: StorageEntry[] };
  debug_storage_read: { args: { source: string; key: string }; result: string };
  desktop_app_info: { args: NoArgs; result: DesktopAppInfo };
  'plugin:webview|set_webview_zoom': { args: { value: number }; result: null };
  /** The shell's updater: the configured feed's offer (null: nothing newer), kept under `rid`. */
  'plugin:updater|check': { args: { headers: Record<string, string>; timeout: number }; result: UpdaterOffer | null };
  /** Progress arrives as "kavro://updater-progress" events of the calling window. */
  'plugin:updater|download_and_install': { args: { rid: number }; result: null };
  'plugin:resources|close': { args: { rid: number }; result: null };
  'plugin:process|restart': { args: NoArgs; result: null };
  'plugin:window|is_visible': { args: { label?: string }; result: boolean };
}

export type IpcCommand = keyof IpcCommands;
export type IpcArgs<K extends IpcCommand> = IpcCommands[K]['args'];
export type IpcResult<K extends IpcCommand> = IpcCommands[K]['result'];

/** A handler per command, as a test fake or a host stand-in implements it. */
export type IpcHandlers = {
  [K in IpcCommand]?: (args: IpcArgs<K>) => IpcResult<K> | Promise<IpcResult<K>>;
};
