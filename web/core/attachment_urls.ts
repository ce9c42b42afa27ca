// Signed download URLs of attachments, per page and in memory: each is reused for 240 s,
// one request per picture is in flight at a time, and pictures picked in this session show
// from their local preview without any request.
import type { KavroApi } from './api_client';

export const URL_TTL_MS = 240_000;

type Token = string | null | undefined;

/** One entry per [base URL, token, attachment id]: another account or service never sees it. */
export function attachmentUrlKey(api: KavroApi, token: Token, id: string): string {
  return JSON.stringify([api.getBaseUrl(), token ?? null, id]);
}

const isObject = (v: unknown): v is Record<string, unknown> => Boolean(v) && typeof v === 'object' && !Array.isArray(v);

export class AttachmentUrlCache {
  private readonly urls = new Map<string, { url: string; expiresAt: number }>();
  private readonly inFlight = new Map<string, Promise<string | null>>();
  private readonly previews = new Map<string, string>();

  rememberLocalPreview(api: KavroApi, token: Token, id: string, objectUrl: string): void {
    this.previews.set(attachmentUrlKey(api, token, id), objectUrl);
  }

  invalidate(api: KavroApi, token: Token, id: string, url?: string | null): void {
    const key = attachmentUrlKey(api, token, id);
    const cached = this.urls.get(key);
    if (!cached) return;
    if (url === undefined || url === null || cached.url === url) this.urls.delete(key);
  }

  lookup(api: KavroApi, token: Token, id: string): Promise<string | null> {
    const key = attachmentUrlKey(api, token, id);
    const preview = this.previews.get(key);
    if (preview) return Promise.resolve(preview);
    const cached = this.urls.get(key);
    if (cached && cached.expiresAt > Date.now()) return Promise.resolve(cached.url);
    const running = this.inFlight.get(key);
    if (running) return running;
    const request = (async () => {
      try {
        const reply = await api.request(`api/attachment/download?id=${encodeURIComponent(id)}`, { token });
        const url = isObject(reply) && typeof reply.url === 'string' && reply.url ? reply.url : null;
        if (url) this.urls.set(key, { url, expiresAt: Date.now() + URL_TTL_MS });
        return url;
      } catch {
        // A missing or expired picture shows the placeholder, never an error.
        return null;
      } finally {
        this.inFlight.delete(key);
      }
    })();
    this.inFlight.set(key, request);
    return request;
  }

  clear(): void {
    this.urls.clear();
    this.inFlight.clear();
    this.previews.clear();
  }
}

/** The cache of this page. */
export const pageAttachmentUrls = new AttachmentUrlCache();

export function rememberLocalPreview(api: KavroApi, token: Token, id: string, objectUrl: string): void {
  pageAttachmentUrls.rememberLocalPreview(api, token, id, objectUrl);
}

export function invalidateAttachmentUrl(api: KavroApi, token: Token, id: string, url?: string | null): void {
  pageAttachmentUrls.invalidate(api, token, id, url);
}

export function attachmentUrl(api: KavroApi, token: Token, id: string): Promise<string | null> {
  return pageAttachmentUrls.lookup(api, token, id);
}
