// Feedback pictures and logs go to object storage under temporary credentials: the request is
// signed here (HMAC-SHA1, the storage service's "sha1" signature) and the bytes are sent by the
// host's upload relay. Credentials and signatures stay in memory; nothing of them is logged.
import type { KavroApi } from '../../core/api_client';
import { uuid } from '../../core/model_ids';
import type { PreparedImage } from '../../core/attachments';

export const BROWSER_UPLOAD_UNAVAILABLE = '浏览器版暂不支持上传文件';
export const CREDENTIAL_FAILED = '获取上传凭证失败';

/** The bucket endpoint of a build that names one; otherwise the service names it with the credentials. */
export const CONFIGURED_BUCKET_HOST: string = (import.meta.env?.VITE_KAVRO_COS_HOST as string | undefined) ?? '';

export interface TemporaryCredentials {
  tmpSecretId: string;
  tmpSecretKey: string;
  sessionToken: string;
}

interface CachedCredentials {
  credentials: TemporaryCredentials;
  expiredTime: number;
  host: string;
}

/** One per window; dropped after a failed upload. */
let cached: CachedCredentials | null = null;

export function dropCachedCredentials(): void {
  cached = null;
}

const nowSeconds = (now: number) => Math.floor(now / 1000);

/** Reused while more than 60 s are left; otherwise fetched anew. */
export async function credentials(api: KavroApi, token: string, now = Date.now()): Promise<CachedCredentials> {
  const seconds = nowSeconds(now);
  if (cached && cached.expiredTime - seconds > 60) return cached;
  const reply = (await api.request('api/cos/get-credential', { token })) as Record<string, unknown> | null;
  const c = reply?.credentials as Record<string, unknown> | undefined;
  if (!c || typeof c.tmpSecretId !== 'string' || !c.tmpSecretId) throw new Error(CREDENTIAL_FAILED);
  const expired = Number(reply?.expiredTime);
  const host = typeof reply?.bucket_host === 'string' && reply.bucket_host ? reply.bucket_host : CONFIGURED_BUCKET_HOST;
  cached = {
    credentials: { tmpSecretId: c.tmpSecretId, tmpSecretKey: String(c.tmpSecretKey ?? ''), sessionToken: String(c.sessionToken ?? '') },
    expiredTime: Number.isFinite(expired) && expired > 0 ? expired : seconds + 600,
    host,
  };
  return cached;
}

const hex = (buffer: ArrayBuffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');
const utf8 = (text: string) => new TextEncoder().encode(text);

async function hmacSha1Hex(key: string, text: string): Promise<string> {
  const k = await crypto.subtle.importKey('raw', utf8(key), { name: 'HMAC', hash: 'SHA-1' }, false, ['sign']);
  return hex(await crypto.subtle.sign('HMAC', k, utf8(text)));
}

const sha1Hex = async (text: string) => hex(await crypto.subtle.digest('SHA-1', utf8(text)));

/** The Authorization header: valid from 60 s before now to 540 s after. */
export async function authorization(
  c: TemporaryCredentials, method: string, path: string, host: string, now = Date.now(),
): Promise<string> {
  const start = nowSeconds(now) - 60;
  const keyTime = `${start};${start + 600}`;
  const signKey = await hmacSha1Hex(c.tmpSecretKey, keyTime);
  const httpString = `${method.toLowerCase()}\n${path}\n\nhost=${encodeURIComponent(host)}\n`;
  const toSign = `sha1\n${keyTime}\n${await sha1Hex(httpString)}\n`;
  const signature = await hmacSha1Hex(signKey, toSign);
  return `q-sign-algorithm=sha1&q-ak=${c.tmpSecretId}&q-sign-time=${keyTime}&q-key-time=${keyTime}&q-header-list=host&q-url-param-list=&q-signature=${signature}`;
}

const failureText = (reason: unknown) => (reason instanceof Error ? reason.message : String(reason ?? ''));

/** Stores the bytes under the key and answers the object's public URL; desktop host only. */
export async function uploadToCos(api: KavroApi, token: string, key: string, bytes: Uint8Array): Promise<string> {
  if (!api.bridge.desktop) throw new Error(BROWSER_UPLOAD_UNAVAILABLE);
  const { credentials: c, host } = await credentials(api, token);
  if (!host) throw new Error(CREDENTIAL_FAILED);
  const path = `/${key.replace(/^\/+/, '')}`;
  let status: number;
  try {
    status = await api.bridge.invoke('attachment_put', {
      input: {
        url: `https://${host}${path}`,
        headers: { Authorization: await authorization(c, 'put', path, host), 'x-cos-security-token': c.sessionToken },
        body: Array.from(bytes),
      },
    });
  } catch (reason) {
    dropCachedCredentials();
    throw new Error(failureText(reason) || '上传失败(0)');
  }
  if (!(status >= 200 && status <= 299)) {
    dropCachedCredentials();
    throw new Error(`上传失败(${status})`);
  }
  return `https://${host}${path}`;
}

export interface PickedImage {
  id: string;
  preview: string;
  bytes: Uint8Array;
}

/** One after another, in order; the first failure stops the rest. */
export async function uploadImages(api: KavroApi, token: string, images: readonly Pick<PickedImage, 'bytes'>[]): Promise<string[]> {
  const urls: string[] = [];
  for (const image of images) urls.push(await uploadToCos(api, token, `feedback/${uuid()}.jpg`, image.bytes));
  return urls;
}

/** The last days' log files, or null: a feedback is never held up by its logs. */
export async function uploadRecentLogs(api: KavroApi, token: string): Promise<string | null> {
  if (!api.bridge.desktop) return null;
  try {
    const bytes = await api.bridge.invoke('logs_recent_bytes', {});
    if (!Array.isArray(bytes) || bytes.length === 0) return null;
    return await uploadToCos(api, token, `feedback/logs/${uuid()}.txt`, Uint8Array.from(bytes));
  } catch {
    return null;
  }
}

/** A picked picture as the feedback form keeps it. */
export const pickedImage = (image: PreparedImage): PickedImage => ({ id: uuid(), preview: image.previewUrl, bytes: image.bytes });
