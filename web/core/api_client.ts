// `KavroApi`: the only way to the service's HTTP JSON API. Inside the desktop host requests go
// through the relay (`api_request`), in a browser through fetch; every failure is an `ApiError`.
// One instance per owner (the state store, the update check); keeps only its base URL and handler.
import type { Bridge } from './bridge';
import type { ApiRequest, HttpMethod } from './ipc_commands';
import { diagnosticStep } from './diagnostics';
import { requireEffortAccount, type EffortAccount } from './effort_account';
import { log } from './log';
import { DATA_DOMAINS, type Domain, type SyncData } from './sync_data';
import {
  assertUploadAccepted, type AuxiliaryKind, uploadBody, validateAuxiliary, validateDownload,
} from './sync_wire';

export const APP_VERSION_NAME = '1.20.2';
export const APP_CHANNEL = 'official';
export const APP_PLATFORM = 'web';
export const CLIENT_CAPABILITIES = 'period-v1,attachments-v1';
export const DEFAULT_API_BASE: string =
  (import.meta.env?.VITE_KAVRO_API_BASE as string | undefined) ?? 'http://127.0.0.1:8787/';
export const REQUEST_TIMEOUT_MS = 20_000;

export function versionCodeFromName(name: string): string {
  const [major, minor, patch] = [0, 1, 2].map((i) => {
    const n = parseInt(name.split('.')[i] ?? '', 10);
    return Number.isFinite(n) ? n : 0;
  });
  return String(major * 10000 + minor * 100 + patch);
}

export const APP_VERSION_CODE = versionCodeFromName(APP_VERSION_NAME);

export function normalizeApiBase(text: string | null | undefined): string {
  const trimmed = (text ?? '').trim();
  if (!trimmed) return DEFAULT_API_BASE;
  return trimmed.endsWith('/') ? trimmed : `${trimmed}/`;
}

export class ApiError extends Error {
  constructor(message: string, readonly status: number) {
    super(message);
    this.name = 'ApiError';
  }
}

export interface RequestOptions {
  method?: HttpMethod;
  token?: string | null;
  body?: unknown;
  form?: Record<string, string>;
}

export type UploadHandler = (token: string, data: Partial<SyncData>) => Promise<unknown>;

const isObject = (v: unknown): v is Record<string, unknown> => Boolean(v) && typeof v === 'object' && !Array.isArray(v);

export const TIMEOUT_MESSAGE = '网络请求超时，请稍后重试';
export const UNREACHABLE_MESSAGE = '无法连接同步服务器，请检查网络或跨域配置';

// The relay's own failures before any answer carry the HTTP client's English
// cause; the user sees the texts of the browser route instead.
const RELAY_NO_ANSWER = /^(网络请求失败|网络客户端初始化失败): /;

/** The `ApiError` of a rejected `api_request`. */
export function relayFailure(reason: unknown): ApiError {
  if (isObject(reason) && 'message' in reason && 'status' in reason) {
    const status = Number(reason.status);
    const message = String(reason.message ?? '');
    if (RELAY_NO_ANSWER.test(message) && !(status > 0)) {
      log('WARN', '网络请求失败', message);
      return new ApiError(/timed out|timeout/i.test(message) ? TIMEOUT_MESSAGE : UNREACHABLE_MESSAGE, 0);
    }
    return new ApiError(message || '请求失败', Number.isFinite(status) ? status : 0);
  }
  const text = String(reason instanceof Error ? reason.message : (reason ?? '')) || '网络请求失败';
  const match = /\((\d{3})\)$/.exec(text);
  return new ApiError(text, match ? Number(match[1]) : 0);
}

/** The `data` of a relayed reply, or the `ApiError` of a refused envelope. */
export function relayReply(reply: unknown): unknown {
  if (!isObject(reply) || reply.success !== true) {
    const message = isObject(reply) && typeof reply.message === 'string' && reply.message ? reply.message : '';
    throw new ApiError(message || '请求失败或响应格式错误', 0);
  }
  return reply.data;
}

export function browserHeaders(token: string | null | undefined): Record<string, string> {
  const headers: Record<string, string> = {
    Accept: 'application/json',
    'X-App-Version-Name': APP_VERSION_NAME,
    'X-App-Version-Code': APP_VERSION_CODE,
    'X-App-Channel': APP_CHANNEL,
    'X-App-Platform': APP_PLATFORM,
    'X-App-Capabilities': CLIENT_CAPABILITIES,
  };
  if (token) headers.Authorization = `Bearer ${token}`;
  return headers;
}

export class KavroApi {
  private baseUrl: string;
  uploadHandler: UploadHandler | null = null;

  constructor(baseUrl: string | null | undefined, readonly bridge: Bridge) {
    this.baseUrl = normalizeApiBase(baseUrl);
  }

  setBaseUrl(text: string): void {
    this.baseUrl = normalizeApiBase(text);
  }

  getBaseUrl(): string {
    return this.baseUrl;
  }

  async request(path: string, options: RequestOptions = {}): Promise<unknown> {
    const method = options.method ?? 'GET';
    const base = new URL(this.baseUrl); // an invalid base fails here, before anything is sent
    const fields = { method, route: path.split('?')[0], serverOrigin: base.origin };
    return diagnosticStep('网络请求', fields, () =>
      this.bridge.desktop ? this.viaRelay(path, method, options) : this.viaFetch(path, method, options),
    );
  }

  private async viaRelay(path: string, method: HttpMethod, options: RequestOptions): Promise<unknown> {
    const input: ApiRequest = {
      baseUrl: this.baseUrl,
      path,
      method,
      token: options.token ?? null,
      body: options.body,
      form: options.form ?? null,
      capabilities: CLIENT_CAPABILITIES,
    };
    let reply: unknown;
    try {
      reply = await this.bridge.invoke('api_request', { input });
    } catch (reason) {
      throw relayFailure(reason);
    }
    return relayReply(reply);
  }

  private async viaFetch(path: string, method: HttpMethod, options: RequestOptions): Promise<unknown> {
    const headers = browserHeaders(options.token);
    let body: string | undefined;
    if (options.form) {
      headers['Content-Type'] = 'application/x-www-form-urlencoded';
      body = new URLSearchParams(options.form).toString();
    } else if (options.body !== undefined) {
      headers['Content-Type'] = 'application/json';
      body = JSON.stringify(options.body);
    }
    const url = new URL(path.replace(/^\/+/, ''), this.baseUrl).toString();
    const controller = new AbortController();
    let timedOut = false;
    const timer = setTimeout(() => {
      timedOut = true;
      controller.abort();
    }, REQUEST_TIMEOUT_MS);
    try {
      const response = await this.bridge.fetch(url, { method, headers, body, signal: controller.signal });
      let payload: unknown = null;
      try {
        payload = await response.json();
      } catch {
        payload = null;
      }
      if (!response.ok || !isObject(payload) || payload.success !== true) {
        const message = isObject(payload) && typeof payload.message === 'string' && payload.message ? payload.message : '';
        throw new ApiError(message || `请求失败 (${response.status})`, response.status);
      }
      return payload.data;
    } catch (error) {
      if (error instanceof ApiError) throw error;
      throw new ApiError(timedOut ? TIMEOUT_MESSAGE : UNREACHABLE_MESSAGE, 0);
    } finally {
      clearTimeout(timer);
    }
  }

  sendEmailCode(email: string, forceSend = false) {
    return this.request('api/auth/send-email-code', { method: 'POST', body: { email, force_send: forceSend } });
  }

  emailLogin(email: string, code: string) {
    return this.request('api/auth/email-login', { method: 'POST', body: { email, code } });
  }

  createWeChatQrSession() {
    return this.request('api/auth/wechat-qr/sessions', { method: 'POST' });
  }

  getWeChatQrSession(sessionId: string) {
    return this.request('api/auth/wechat-qr/status', { method: 'POST', body: { session_id: sessionId } });
  }

  async getEffortAssets(token: string): Promise<EffortAccount> {
    return requireEffortAccount(await this.request('api/effort-assets/summary', { token }));
  }

  async redeemSkin(token: string, skinType: string, skinId: string, eventUuid: string): Promise<EffortAccount> {
    const reply = await this.request('api/effort-assets/redeem', {
      method: 'POST',
      token,
      form: { event_uuid: eventUuid, skin_type: skinType, skin_id: skinId },
    });
    return requireEffortAccount(isObject(reply) ? reply.account : undefined);
  }

  async equipSkin(token: string, skinType: string, skinId: string): Promise<EffortAccount> {
    return requireEffortAccount(
      await this.request('api/effort-assets/equip', { method: 'POST', token, form: { skin_type: skinType, skin_id: skinId } }),
    );
  }

  checkDesktopUpdate(info: { version: string; platform: string; arch: string }) {
    const query = new URLSearchParams({
      client: 'desktop',
      current_version_name: info.version,
      platform: info.platform,
      arch: info.arch,
      channel: APP_CHANNEL,
    });
    return this.request(`api/app-update/check?${query.toString()}`);
  }

  async downloadDomain(token: string, domain: Domain, cursor?: number | null): Promise<Partial<SyncData>> {
    if (!(DATA_DOMAINS as readonly string[]).includes(domain)) throw new Error(`未知同步域：${domain}`);
    let path = domain === 'rewards' ? 'api/rewards/download' : `api/${domain}/sync-download`;
    if (typeof cursor === 'number' && Number.isFinite(cursor) && cursor > 0) {
      path += `?last_sync_time=${encodeURIComponent(String(cursor))}`;
    }
    return validateDownload(domain, await this.request(path, { token }));
  }

  async downloadAuxiliary(token: string, kind: AuxiliaryKind): Promise<unknown[]> {
    const reply = await this.request(kind === 'reminders' ? 'api/push/reminders' : `api/${kind}`, { token });
    return validateAuxiliary(kind, kind === 'reminders' && isObject(reply) ? reply.items : reply);
  }

  async uploadDomainDirect(token: string, domain: Domain, data: Partial<SyncData>): Promise<unknown> {
    const path = domain === 'rewards' ? 'api/rewards/upload' : `api/${domain}/sync-upload`;
    const reply = await this.request(path, { method: 'POST', token, body: uploadBody(domain, data) });
    assertUploadAccepted(reply, domain !== 'rewards');
    return reply;
  }

  async uploadFruitData(token: string, records: unknown[], cards: unknown[] = []): Promise<unknown> {
    const body: Record<string, unknown> = { fruit_collection_records: records };
    if (cards.length > 0) body.fruit_recipe_cards = cards;
    const reply = await this.request('api/fruit/upload', { method: 'POST', token, body });
    assertUploadAccepted(reply, false);
    return reply;
  }

  downloadFruitData(token: string, cursor?: number | null) {
    const query = cursor === undefined || cursor === null ? '' : `?last_sync_time=${encodeURIComponent(String(cursor))}`;
    return this.request(`api/fruit/download${query}`, { token });
  }

  async uploadData(token: string, data: Partial<SyncData>): Promise<Record<string, never>> {
    if (this.uploadHandler) {
      await this.uploadHandler(token, data);
      return {};
    }
    for (const domain of DATA_DOMAINS) {
      const body = uploadBody(domain, data);
      if (Object.values(body).some((rows) => rows.length > 0)) await this.uploadDomainDirect(token, domain, data);
    }
    return {};
  }

  uploadSync(token: string, data: Partial<SyncData>) {
    return this.uploadData(token, data);
  }
  uploadTodoData(token: string, data: Partial<SyncData>) {
    return this.uploadData(token, data);
  }
  uploadGoalData(token: string, data: Partial<SyncData>) {
    return this.uploadData(token, data);
  }
  uploadWaterData(token: string, data: Partial<SyncData>) {
    return this.uploadData(token, data);
  }
  uploadWeightData(token: string, data: Partial<SyncData>) {
    return this.uploadData(token, data);
  }
  uploadSleepData(token: string, data: Partial<SyncData>) {
    return this.uploadData(token, data);
  }
  uploadCountdowns(token: string, rows: unknown[]) {
    return this.uploadData(token, { countdowns: rows });
  }
  updateTodo(token: string, todo: Record<string, unknown>) {
    return this.uploadData(token, { todos: [todo] });
  }
}
