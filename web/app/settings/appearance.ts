// The rules of the appearance tab: what choosing a background does, and how an own picture is
// made small enough to be stored.
import type { WindowBackground, WindowBackgroundType } from '../../ui';

export const PICK_IMAGE_TEXT = '请选择图片文件';
export const PICTURE_TOO_LARGE_TEXT = '背景图片过大，未能保存';
export const DIM_MAX = 0.6;
export const DIM_STEP = 0.02;

export type BackgroundAction = { kind: 'pick-file' } | { kind: 'save'; type: WindowBackgroundType; dim: number };

/** "custom" without a stored picture asks for one first; every other choice is saved with the current dim. */
export function backgroundAction(choice: WindowBackgroundType, current: Pick<WindowBackground, 'custom' | 'dim'>): BackgroundAction {
  if (choice === 'custom' && !current.custom) return { kind: 'pick-file' };
  return { kind: 'save', type: choice, dim: current.dim };
}

export const dimPercent = (dim: number) => `${Math.round(dim * 100)}%`;

/**
 * The sizes an own picture is tried at: the full one first, then smaller ones while local
 * storage refuses it (its quota is a few megabytes, shared with everything else).
 */
export const PICTURE_LADDER: readonly { width: number; quality: number }[] = [
  { width: 1920, quality: 0.82 },
  { width: 1440, quality: 0.72 },
  { width: 1024, quality: 0.62 },
];

export interface PictureSaving {
  encode(file: Blob, width: number, quality: number): Promise<string>;
  /** Stores the picture as the background; false when storage refused it. */
  save(dataUrl: string): boolean;
}

/** Prepares and stores an own picture, smaller each time storage refuses it. */
export async function saveCustomPicture(file: Pick<Blob, 'type'> & Blob, saving: PictureSaving): Promise<void> {
  if (!file.type.startsWith('image/')) throw new Error(PICK_IMAGE_TEXT);
  for (const step of PICTURE_LADDER) {
    if (saving.save(await saving.encode(file, step.width, step.quality))) return;
  }
  throw new Error(PICTURE_TOO_LARGE_TEXT);
}
