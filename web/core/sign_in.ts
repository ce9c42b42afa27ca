// The sign-in steps: requesting an e-mail code with its cool-down, the e-mail login and the QR
// login with its polling. The store owns one `SignInFlow`; signing in itself (`applyAuth`) and
// out (`logout`) stay in the store, which holds the account's lifecycle.
import type { AuthRecord } from './account';
import { ApiError, type KavroApi, normalizeApiBase } from './api_client';
import { type AppState, createInitialWeChatQrLoginState, type WeChatQrLoginState } from './app_state';
import { log } from './log';

export const CODE_COOLDOWN_SECONDS = 60;
export const QR_FIRST_POLL_MS = 1_800;
export const QR_POLL_MS = 2_000;
export const QR_RETRY_POLL_MS = 3_000;

export const EMAIL_REQUIRED = '请先填写邮箱地址';
export const EMAIL_AND_CODE_REQUIRED = '请填写邮箱和验证码';
export const NEW_EMAIL_CONFIRM = '确认使用新邮箱登录？继续后会发送验证码。';
export const CODE_SENT = '验证码已发送';
export const SEND_CODE_FAILED = '发送验证码失败';
export const LOGIN_FAILED = '登录失败';
export const LOGIN_DONE = '登录成功';
export const QR_LOAD_FAILED = '二维码加载失败，请点击重试';
export const QR_REPLY_INCOMPLETE = '扫码登录响应数据不完整';
export const QR_LOGIN_FAILED = '微信扫码登录失败';
export const QR_POLL_FAILED = '查询扫码状态失败，请稍后重试';

/** What the flow needs of the store. */
export interface SignInHost {
  readonly state: AppState;
  readonly api: KavroApi;
  updateAppState(update: (current: AppState) => AppState, track?: boolean): void;
  setMessage(text: string): void;
  setLoading(flag: boolean): void;
  applyAuth(record: AuthRecord | null, base: string): void;
}

export type ConfirmAsk = (text: string) => boolean | Promise<boolean>;

const isObject = (v: unknown): v is Record<string, unknown> => Boolean(v) && typeof v === 'object' && !Array.isArray(v);
const messageOf = (error: unknown) => (error instanceof Error ? error.message : typeof error === 'string' ? error : '');
const numberOr = (value: unknown, fallback: number) => (typeof value === 'number' && Number.isFinite(value) ? value : fallback);

// Without a dialog of the window's own nothing is confirmed; the browser's script dialog is never used.
const defaultConfirm: ConfirmAsk = () => false;

/** A sign-in reply as a record; `null` when the token or the user is missing. */
export function authRecordOf(reply: unknown): AuthRecord | null {
  if (!isObject(reply)) return null;
  const { token, user } = reply;
  if (typeof token !== 'string' || token === '' || !isObject(user)) return null;
  return { token, user };
}

/** The QR picture is shown only from an https or inline image address. */
export function safeQrImageUrl(url: string | null | undefined): string | null {
  if (typeof url !== 'string') return null;
  const text = url.trim();
  return /^https:\/\//i.test(text) || /^data:image\//i.test(text) ? text : null;
}

export class SignInFlow {
  private cooldownTimer: ReturnType<typeof setInterval> | null = null;
  private pollTimer: ReturnType<typeof setTimeout> | null = null;
  /** The QR session being polled; a poll or reply of any other is ignored. */
  private qrSession: string | null = null;
  /** Bumped on every open, close and sign-out, so a late session reply is dropped. */
  private qrGeneration = 0;

  constructor(
    private readonly host: SignInHost,
    private readonly confirm: ConfirmAsk = defaultConfirm,
  ) {}

  private setQr(update: (current: WeChatQrLoginState) => WeChatQrLoginState): void {
    this.host.updateAppState((s) => ({ ...s, weChatQrLogin: update(s.weChatQrLogin) }), false);
  }

  private useBase(): string {
    const base = normalizeApiBase(this.host.state.apiBase);
    this.host.api.setBaseUrl(base);
    return base;
  }

  // ---- e-mail code ----

  async sendCode(forceSend = false): Promise<void> {
    const state = this.host.state;
    const email = (state.loginEmail || state.pendingEmail).trim();
    if (!email) {
      this.host.setMessage(EMAIL_REQUIRED);
      return;
    }
    const base = this.useBase();
    this.host.setLoading(true);
    try {
      const reply = await this.host.api.sendEmailCode(email, forceSend);
      this.host.updateAppState((s) => ({ ...s, pendingEmail: email, loginEmail: email, apiBase: base }), false);
      if (!forceSend && isObject(reply) && reply.is_new_email === true) {
        if (!(await this.confirm(NEW_EMAIL_CONFIRM))) return;
        await this.host.api.sendEmailCode(email, true);
      }
      this.startCodeCooldown();
      this.host.setMessage(CODE_SENT);
    } catch (error) {
      this.host.setMessage(messageOf(error) || SEND_CODE_FAILED);
    } finally {
      this.host.setLoading(false);
    }
  }

  startCodeCooldown(): void {
    this.stopCodeCooldown();
    this.setCooldown(CODE_COOLDOWN_SECONDS);
    this.cooldownTimer = setInterval(() => {
      const next = Math.max(0, this.host.state.ui.codeCooldown - 1);
      this.setCooldown(next);
      if (next === 0) this.stopCodeCooldown();
    }, 1_000);
  }

  private stopCodeCooldown(): void {
    if (this.cooldownTimer !== null) clearInterval(this.cooldownTimer);
    this.cooldownTimer = null;
  }

  private setCooldown(seconds: number): void {
    this.host.updateAppState((s) => (s.ui.codeCooldown === seconds ? s : { ...s, ui: { ...s.ui, codeCooldown: seconds } }), false);
  }

  // ---- e-mail login ----

  async login(): Promise<void> {
    const state = this.host.state;
    const email = state.loginEmail.trim();
    const code = state.loginCode.trim();
    if (!email || !code) {
      this.host.setMessage(EMAIL_AND_CODE_REQUIRED);
      return;
    }
    const base = this.useBase();
    this.host.setLoading(true);
    try {
      const reply = await this.host.api.emailLogin(email, code);
      const token = isObject(reply) && typeof reply.token === 'string' ? reply.token : '';
      if (!token) throw new Error(LOGIN_FAILED);
      // A user without an account id is refused by `applyAuth` before anything is stored.
      const user = isObject(reply) && isObject(reply.user) ? reply.user : {};
      const record: AuthRecord = { token, user };
      this.forgetQrSession();
      this.host.applyAuth(record, base);
    } catch (error) {
      this.host.setMessage(messageOf(error) || LOGIN_FAILED);
    } finally {
      this.host.setLoading(false);
    }
  }

  // ---- QR login ----

  /** Stops the poll and forgets the session: a reply still on its way is then ignored. */
  forgetQrSession(): void {
    if (this.pollTimer !== null) clearTimeout(this.pollTimer);
    this.pollTimer = null;
    this.qrSession = null;
    this.qrGeneration += 1;
  }

  async openWeChatQrLogin(): Promise<void> {
    const base = this.useBase();
    this.forgetQrSession();
    const generation = this.qrGeneration;
    this.host.updateAppState(
      (s) => ({ ...s, apiBase: base, weChatQrLogin: { ...createInitialWeChatQrLoginState(), open: true, loading: true } }),
      false,
    );
    try {
      const reply = await this.host.api.createWeChatQrSession();
      if (generation !== this.qrGeneration) return;
      const sessionId = isObject(reply) && reply.session_id !== undefined && reply.session_id !== null ? String(reply.session_id) : '';
      if (!sessionId) throw new Error(QR_LOAD_FAILED);
      const r = reply as Record<string, unknown>;
      this.qrSession = sessionId;
      this.setQr(() => ({
        open: true,
        loading: false,
        sessionId,
        imageUrl: typeof r.qr_image_url === 'string' && r.qr_image_url ? r.qr_image_url : null,
        expiresIn: numberOr(r.expires_in, 0),
        scanned: false,
        error: '',
      }));
      this.schedulePoll(sessionId, base, generation, QR_FIRST_POLL_MS);
    } catch (error) {
      if (generation !== this.qrGeneration) return;
      this.qrSession = null;
      this.setQr((q) => ({ ...q, loading: false, error: messageOf(error) || QR_LOAD_FAILED }));
    }
  }

  refreshWeChatQrLogin(): Promise<void> {
    return this.openWeChatQrLogin();
  }

  closeWeChatQrLogin(): void {
    this.forgetQrSession();
    this.setQr(() => createInitialWeChatQrLoginState());
  }

  private current(sessionId: string, generation: number): boolean {
    return this.qrSession === sessionId && this.qrGeneration === generation;
  }

  private schedulePoll(sessionId: string, base: string, generation: number, ms: number): void {
    if (this.pollTimer !== null) clearTimeout(this.pollTimer);
    this.pollTimer = setTimeout(() => {
      this.pollTimer = null;
      void this.poll(sessionId, base, generation);
    }, ms);
  }

  private async poll(sessionId: string, base: string, generation: number): Promise<void> {
    if (!this.current(sessionId, generation)) return;
    let reply: unknown;
    try {
      reply = await this.host.api.getWeChatQrSession(sessionId);
    } catch (error) {
      if (!this.current(sessionId, generation)) return;
      // The service forgot the session (it restarted, or dropped it when it ran out): it has expired.
      if (error instanceof ApiError && error.status === 404) {
        void this.openWeChatQrLogin();
        return;
      }
      this.setQr((q) => ({ ...q, loading: false, error: messageOf(error) || QR_POLL_FAILED }));
      this.schedulePoll(sessionId, base, generation, QR_RETRY_POLL_MS);
      return;
    }
    if (!this.current(sessionId, generation)) return;
    const r = isObject(reply) ? reply : {};
    const status = typeof r.status === 'string' ? r.status : '';
    if (status === 'confirmed') {
      const record = authRecordOf(r);
      this.forgetQrSession();
      if (!record) {
        this.setQr((q) => ({ ...q, loading: false, error: QR_REPLY_INCOMPLETE }));
        return;
      }
      try {
        this.host.applyAuth(record, base);
      } catch (error) {
        // A reply without a usable account id: nothing was stored; the dialog says why.
        log('WARN', '扫码登录被拒绝', { reason: messageOf(error) });
        this.setQr((q) => ({ ...q, loading: false, error: messageOf(error) || QR_LOGIN_FAILED }));
        return;
      }
      this.host.setMessage(LOGIN_DONE);
      return;
    }
    if (status === 'expired') {
      void this.openWeChatQrLogin();
      return;
    }
    if (status === 'failed') {
      if (this.pollTimer !== null) clearTimeout(this.pollTimer);
      this.pollTimer = null;
      this.setQr((q) => ({
        ...q,
        loading: false,
        expiresIn: numberOr(r.expires_in, 0),
        scanned: false,
        error: typeof r.message === 'string' && r.message ? r.message : QR_LOGIN_FAILED,
      }));
      return;
    }
    if (numberOr(r.expires_in, 1) <= 0) {
      void this.openWeChatQrLogin();
      return;
    }
    this.setQr((q) => ({
      ...q,
      loading: false,
      expiresIn: numberOr(r.expires_in, q.expiresIn),
      scanned: status === 'scanned',
      error: '',
    }));
    this.schedulePoll(sessionId, base, generation, QR_POLL_MS);
  }

  /** Stops every timer (the store is going away). */
  dispose(): void {
    this.stopCodeCooldown();
    this.forgetQrSession();
  }
}
