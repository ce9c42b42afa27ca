// Pictures added to notes, reviews and ledger records: a picked file is scaled and re-encoded
// as JPEG (`prepareImage`), then registered with the service, reserved with its MD5, sent to
// object storage through the host's `attachment_put` and committed (`uploadAttachment`).
// Uploads therefore work only inside the desktop host.
import type { KavroApi } from './api_client';
import { invalidateAttachmentUrl } from './attachment_urls';
import { md5Hex } from './md5';
import { uuid } from './model_ids';

export const ATTACHMENT_MAX_BYTES = 20 * 1024 * 1024;
export const IMAGE_MAX_EDGE = 1600;
export const IMAGE_TARGET_BYTES = 1024 * 1024;
export const JPEG_QUALITIES = [0.86, 0.76, 0.66, 0.56] as const;
/** Picked files above this are refused before decoding: one huge picture must not exhaust the page's memory. */
export const PICKED_IMAGE_MAX_BYTES = 50 * 1024 * 1024;

export const IMAGE_UNPROCESSABLE = '无法处理图片';
export const ATTACHMENT_TOO_LARGE = '单份文件最大 20 MiB';
export const PICKED_IMAGE_TOO_LARGE = '图片文件超过 50 MB，请选择较小的图片';
export const ATTACHMENT_STATE_CHANGED = '附件状态已变化，请稍后重试';
export const BROWSER_UPLOAD_UNSUPPORTED = '浏览器版暂不支持上传图片，请在桌面端或手机上添加';

export function uploadStatusMessage(status: number): string {
  return `文件上传失败（${status}），请重试`;
}

export interface PreparedImage {
  bytes: Uint8Array;
  mimeType: 'image/jpeg';
  width: number;
  height: number;
  previewUrl: string;
}

export type AttachmentOwnerKind = 'NOTE' | 'REVIEW' | 'LEDGER';

export interface AttachmentUploadInput {
  id: string;
  ownerKind: AttachmentOwnerKind;
  ownerId: string;
  name: string;
  image: PreparedImage;
  createdAt: number;
}

export interface AttachmentApplyRequest {
  id: string;
  operation_id: string;
  owner_kind: AttachmentOwnerKind;
  owner_id: string;
  name: string;
  mime_type: string;
  size: number;
  created_at: number;
  action: 'register' | 'reserve' | 'commit';
  expected_version: number;
  checksum?: string;
  manual?: boolean;
  upload_operation?: string;
}

// ---- preparing a picked picture ----

type DrawingContext = Pick<CanvasRenderingContext2D, 'fillStyle' | 'fillRect' | 'drawImage'>;

export interface DecodedImage {
  readonly width: number;
  readonly height: number;
  close(): void;
}

export interface ImageCanvas {
  getContext(kind: '2d'): DrawingContext | null;
  toBlob(callback: (blob: Blob | null) => void, type: string, quality: number): void;
}

/** What `prepareImage` needs of the page: the browser's own by default, a stand-in in tests. */
export interface ImageEnvironment {
  decode(file: Blob): Promise<DecodedImage>;
  createCanvas(width: number, height: number): ImageCanvas;
  createObjectUrl(blob: Blob): string;
}

export const browserImageEnvironment: ImageEnvironment = {
  decode: (file) => createImageBitmap(file),
  createCanvas(width, height) {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    return canvas as unknown as ImageCanvas;
  },
  createObjectUrl: (blob) => URL.createObjectURL(blob),
};

/** Pixel size after scaling the longer edge down to at most `IMAGE_MAX_EDGE`. */
export function scaledImageSize(width: number, height: number): { width: number; height: number } {
  const factor = Math.min(1, IMAGE_MAX_EDGE / Math.max(width, height));
  return { width: Math.max(1, Math.round(width * factor)), height: Math.max(1, Math.round(height * factor)) };
}

function encode(canvas: ImageCanvas, quality: number): Promise<Blob | null> {
  return new Promise((resolve) => {
    try {
      canvas.toBlob(resolve, 'image/jpeg', quality);
    } catch {
      resolve(null);
    }
  });
}

async function blobBytes(blob: Blob): Promise<Uint8Array> {
  if (typeof blob.arrayBuffer === 'function') return new Uint8Array(await blob.arrayBuffer());
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(new Uint8Array(reader.result as ArrayBuffer));
    reader.onerror = () => reject(new Error(IMAGE_UNPROCESSABLE));
    reader.readAsArrayBuffer(blob);
  });
}

export async function prepareImage(file: Blob, env: ImageEnvironment = browserImageEnvironment): Promise<PreparedImage> {
  if (file.size > PICKED_IMAGE_MAX_BYTES) throw new Error(PICKED_IMAGE_TOO_LARGE);
  let bitmap: DecodedImage;
  try {
    bitmap = await env.decode(file);
  } catch {
    throw new Error(IMAGE_UNPROCESSABLE);
  }
  let canvas: ImageCanvas;
  let size: { width: number; height: number };
  try {
    if (!(bitmap.width > 0 && bitmap.height > 0)) throw new Error(IMAGE_UNPROCESSABLE);
    size = scaledImageSize(bitmap.width, bitmap.height);
    canvas = env.createCanvas(size.width, size.height);
    const context = canvas.getContext('2d');
    if (!context) throw new Error(IMAGE_UNPROCESSABLE);
    // JPEG has no transparency: transparent parts become white, not black.
    context.fillStyle = '#ffffff';
    context.fillRect(0, 0, size.width, size.height);
    context.drawImage(bitmap as unknown as CanvasImageSource, 0, 0, size.width, size.height);
  } finally {
    bitmap.close();
  }
  let chosen: Blob | null = null;
  for (const quality of JPEG_QUALITIES) {
    const blob = await encode(canvas, quality);
    // An encoder that cannot write JPEG may hand back PNG: never upload that under a JPEG name.
    if (!blob || blob.type !== 'image/jpeg') throw new Error(IMAGE_UNPROCESSABLE);
    chosen = blob;
    if (blob.size <= IMAGE_TARGET_BYTES) break;
  }
  if (!chosen) throw new Error(IMAGE_UNPROCESSABLE);
  if (chosen.size > ATTACHMENT_MAX_BYTES) throw new Error(ATTACHMENT_TOO_LARGE);
  return {
    bytes: await blobBytes(chosen),
    mimeType: 'image/jpeg',
    width: size.width,
    height: size.height,
    previewUrl: env.createObjectUrl(chosen),
  };
}

// ---- uploading ----

interface ApplyReply {
  item: { remote_key: unknown; blocked: boolean; version: number };
  conflict: boolean;
  upload: { url: string; headers: Record<string, string> } | null;
}

const isObject = (v: unknown): v is Record<string, unknown> => Boolean(v) && typeof v === 'object' && !Array.isArray(v);

function readApplyReply(reply: unknown): ApplyReply {
  const body = isObject(reply) ? reply : {};
  const item = isObject(body.item) ? body.item : {};
  const version = Number(item.version);
  let upload: ApplyReply['upload'] = null;
  if (isObject(body.upload) && typeof body.upload.url === 'string' && body.upload.url) {
    const headers: Record<string, string> = {};
    if (isObject(body.upload.headers)) {
      for (const [name, value] of Object.entries(body.upload.headers)) if (typeof value === 'string') headers[name] = value;
    }
    upload = { url: body.upload.url, headers };
  }
  return {
    item: { remote_key: item.remote_key, blocked: item.blocked === true, version: Number.isFinite(version) ? version : 0 },
    conflict: body.conflict === true,
    upload,
  };
}

function failureText(reason: unknown): string {
  if (reason instanceof Error) return reason.message;
  return typeof reason === 'string' ? reason : String(reason ?? '');
}

export async function uploadAttachment(api: KavroApi, token: string, input: AttachmentUploadInput): Promise<void> {
  const operationId = uuid().replace(/-/g, '');
  const { bytes } = input.image;
  const common = {
    id: input.id,
    operation_id: operationId,
    owner_kind: input.ownerKind,
    owner_id: input.ownerId,
    name: input.name,
    mime_type: input.image.mimeType,
    size: bytes.length,
    created_at: input.createdAt,
  };
  const apply = async (step: Omit<AttachmentApplyRequest, keyof typeof common>) =>
    readApplyReply(await api.request('api/attachment/apply', { method: 'POST', token, body: { ...common, ...step } }));

  const registered = await apply({ action: 'register', expected_version: 0 });
  if (registered.item.remote_key && !registered.item.blocked) return;

  const reserved = await apply({
    action: 'reserve', expected_version: registered.item.version, checksum: md5Hex(bytes), manual: false,
  });
  if (reserved.conflict || !reserved.upload) throw new Error(ATTACHMENT_STATE_CHANGED);
  if (!api.bridge.desktop) throw new Error(BROWSER_UPLOAD_UNSUPPORTED);

  let status: number;
  try {
    status = await api.bridge.invoke('attachment_put', {
      input: { url: reserved.upload.url, headers: reserved.upload.headers, body: Array.from(bytes) },
    });
  } catch (reason) {
    throw new Error(failureText(reason) || uploadStatusMessage(0));
  }
  if (!(status >= 200 && status <= 299)) throw new Error(uploadStatusMessage(status));

  const committed = await apply({ action: 'commit', expected_version: reserved.item.version, upload_operation: operationId });
  if (committed.conflict) throw new Error(ATTACHMENT_STATE_CHANGED);
  invalidateAttachmentUrl(api, token, input.id);
}
