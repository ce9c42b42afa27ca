// Pictures of a note or review body at save time, one after another: just-picked ones are
// uploaded, pictures of another record (a copy, pasted lines) are copied under a new id so the
// body owns every picture it shows, and a picture that fails leaves the body with a message.
import { type AttachmentOwnerKind, type PreparedImage, prepareImage, uploadAttachment } from '../core/attachments';
import { rememberLocalPreview } from '../core/attachment_urls';
import type { KavroApi } from '../core/api_client';
import { uuid as makeUuid } from '../core/model_ids';
import { MAX_NOTE_IMAGES, type UploadedImage } from './note_model';
import type { NoteLine } from './note_body';

export interface BodyImageSteps {
  /** Uploads one prepared picture under an id. */
  upload(id: string, image: PreparedImage): Promise<void>;
  /** The bytes of a picture the body does not own yet. */
  copy(id: string): Promise<PreparedImage>;
  uuid?: () => string;
}

export interface BodyImagesResult {
  lines: NoteLine[];
  uploaded: UploadedImage[];
  /** The first failure's text, for the message line. */
  failure: string | null;
}

const failureText = (prefix: string, fallback: string, reason: unknown) => {
  const message = reason instanceof Error ? reason.message : typeof reason === 'string' ? reason : '';
  return message ? `${prefix}${message}` : fallback;
};

/**
 * `own` are the ids the record already owns; `pending` the pictures picked in this editor.
 * Lines of failed pictures are removed; copied pictures get their new id in the lines.
 */
export async function saveBodyImages(
  lines: readonly NoteLine[],
  own: ReadonlySet<string>,
  pending: ReadonlyMap<string, PreparedImage>,
  steps: BodyImageSteps,
  texts: { prefix: string; fallback: string } = { prefix: '图片上传失败：', fallback: '图片上传失败' },
): Promise<BodyImagesResult> {
  const out: NoteLine[] = [];
  const uploaded: UploadedImage[] = [];
  let failure: string | null = null;
  for (const line of lines) {
    const id = line.kind === 'img' ? line.imageId : undefined;
    if (!id || own.has(id)) {
      out.push(line);
      continue;
    }
    try {
      let image = pending.get(id);
      let target = id;
      if (!image) {
        image = await steps.copy(id);
        target = (steps.uuid ?? makeUuid)();
      }
      await steps.upload(target, image);
      uploaded.push({ id: target, width: image.width, height: image.height, mimeType: image.mimeType });
      out.push(target === id ? line : { ...line, imageId: target });
    } catch (reason) {
      failure ??= failureText(texts.prefix, texts.fallback, reason);
    }
  }
  return { lines: out, uploaded, failure };
}

export function attachmentSteps(api: KavroApi, token: string | null, ownerKind: AttachmentOwnerKind, ownerId: string, createdAt: number, copy: BodyImageSteps['copy']): BodyImageSteps {
  return {
    upload: async (id, image) => {
      if (!token) throw new Error('未登录');
      await uploadAttachment(api, token, { id, ownerKind, ownerId, name: `${id}.jpg`, image, createdAt });
    },
    copy,
  };
}

/** Free picture slots in a body. */
export const freeImageSlots = (lines: readonly NoteLine[]) => Math.max(0, MAX_NOTE_IMAGES - lines.filter((l) => l.kind === 'img').length);

/**
 * Picked files as pending pictures, as many as there are free slots: each prepared, given an
 * id, shown from its local preview at once. Returns the new ids; a file that cannot be read is
 * reported through `unreadable` and skipped.
 */
export async function pickBodyImages(
  files: readonly File[],
  free: number,
  api: KavroApi,
  token: string | null,
  pending: Map<string, PreparedImage>,
  unreadable: () => void,
  prepare: (file: File) => Promise<PreparedImage> = prepareImage,
): Promise<string[]> {
  const ids: string[] = [];
  for (const file of files.slice(0, free)) {
    try {
      const image = await prepare(file);
      const id = makeUuid();
      rememberLocalPreview(api, token, id, image.previewUrl);
      pending.set(id, image);
      ids.push(id);
    } catch {
      unreadable();
    }
  }
  return ids;
}
