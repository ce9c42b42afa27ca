// The feedback form's pictures: picked files are prepared (scaled, JPEG) one by one up to the
// limit; thumbnails with a remove button, and an add button while there is room.
import { ImagePlus, X } from 'lucide-react';
import { useCallback, useRef, useState } from 'react';
import { prepareImage, type PreparedImage } from '../../core/attachments';
import { type PickedImage, pickedImage } from './object_upload';
import styles from './MessageCenter.module.css';

export interface ImagePicker {
  images: PickedImage[];
  add(files: readonly Blob[]): Promise<void>;
  remove(id: string): void;
  clear(): void;
  error: string;
}

export function useImagePicker(limit: number, prepare: (file: Blob) => Promise<PreparedImage> = prepareImage): ImagePicker {
  const [images, setImages] = useState<PickedImage[]>([]);
  const [error, setError] = useState('');
  const count = useRef(0);
  count.current = images.length;
  const add = useCallback(
    async (files: readonly Blob[]) => {
      const free = Math.max(0, limit - count.current);
      setError('');
      for (const file of files.slice(0, free)) {
        try {
          const image = pickedImage(await prepare(file));
          setImages((list) => (list.length < limit ? [...list, image] : list));
        } catch (reason) {
          setError(reason instanceof Error ? reason.message : '无法处理图片');
        }
      }
    },
    [limit, prepare],
  );
  const remove = useCallback((id: string) => setImages((list) => list.filter((i) => i.id !== id)), []);
  const clear = useCallback(() => setImages([]), []);
  return { images, add, remove, clear, error };
}

export function ImagePickerRow({ picker, limit }: { picker: ImagePicker; limit: number }) {
  const input = useRef<HTMLInputElement>(null);
  return (
    <div className={styles.pickerRow}>
      {picker.images.map((image) => (
        <div key={image.id} className={styles.thumb}>
          <img src={image.preview} alt="" />
          <button type="button" aria-label="移除图片" onClick={() => picker.remove(image.id)}>
            <X size={12} />
          </button>
        </div>
      ))}
      {picker.images.length < limit ? (
        <button type="button" className={styles.addImage} aria-label="添加图片" onClick={() => input.current?.click()}>
          <ImagePlus size={20} />
        </button>
      ) : null}
      <input
        ref={input}
        type="file"
        accept="image/*"
        multiple
        hidden
        data-image-input=""
        onChange={(event) => {
          const files = [...(event.target.files ?? [])];
          event.target.value = '';
          void picker.add(files);
        }}
      />
      {picker.error ? <p className={styles.error}>{picker.error}</p> : null}
    </div>
  );
}
