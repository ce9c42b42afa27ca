// What the note and review screens take from the state store: the data as the display mode
// shows it, the signed-in account, the generic save and the message line. The window's full
// action set has these among many more; this is the part the notes depend on.
import { useMemo } from 'react';
import type { KavroApi } from '../core/api_client';
import { attachmentUrl } from '../core/attachment_urls';
import { BROWSER_UPLOAD_UNSUPPORTED, IMAGE_UNPROCESSABLE, type PreparedImage } from '../core/attachments';
import type { EntityPatch } from '../core/patch_stamp';
import { useAppState } from '../core/state/AppStateProvider';
import type { SyncData } from '../core/sync_data';

export interface NotesActions {
  saveEntities(patch: EntityPatch, message?: string): Promise<boolean>;
  setMessage(text: string): void;
}

export interface NotesStore {
  data: SyncData;
  api: KavroApi;
  token: string | null;
  saveEntities: NotesActions['saveEntities'];
  message(text: string): void;
}

export function useNotesStore(): NotesStore {
  const { state, api, actions } = useAppState<NotesActions>();
  const token = state.auth?.token ?? null;
  return useMemo(
    () => ({ data: state.data, api, token, saveEntities: actions.saveEntities, message: actions.setMessage }),
    [state.data, api, token, actions],
  );
}

/**
 * The stored picture of another note or review as a prepared image, so that a copy can own it
 * under an id of its own: the bytes are read back from the download URL (they are our JPEG).
 */
export async function copyAttachment(
  api: KavroApi,
  token: string | null,
  id: string,
  size: { width: number; height: number },
  fetchUrl: typeof fetch = (...args) => fetch(...args),
): Promise<PreparedImage> {
  if (!api.bridge.desktop) throw new Error(BROWSER_UPLOAD_UNSUPPORTED);
  const url = await attachmentUrl(api, token, id);
  if (!url) throw new Error(IMAGE_UNPROCESSABLE);
  const reply = await fetchUrl(url);
  if (!reply.ok) throw new Error(IMAGE_UNPROCESSABLE);
  const blob = await reply.blob();
  const bytes = new Uint8Array(await blob.arrayBuffer());
  const jpeg = new Blob([bytes], { type: 'image/jpeg' });
  return { bytes, mimeType: 'image/jpeg', width: size.width, height: size.height, previewUrl: URL.createObjectURL(jpeg) };
}
