// Read-only pictures of a record or a todo. Only addresses a page may load directly are drawn;
// stored attachment references go through the attachment image, which looks up their download URL.
import { useState } from 'react';
import { AttachmentImage } from '../ui';
import { recordImageReference } from './event_model';
import { displayableImageUrl } from './record_popup_texts';
import styles from './RecordPopups.module.css';

export interface RecordPicturesProps {
  label: string;
  ownerKind: string;
  ownerId: string;
  references: readonly string[];
}

export function RecordPictures({ label, ownerKind, ownerId, references }: RecordPicturesProps) {
  const [preview, setPreview] = useState<string | null>(null);
  return (
    <div className={styles.pictures} role="group" aria-label={label}>
      {references.map((reference, index) => {
        const url = displayableImageUrl(reference);
        if (!url) {
          const { id } = recordImageReference(ownerKind, ownerId, reference) as { id?: string };
          return (
            <span key={`${index}-${reference}`} className={styles.thumb}>
              <AttachmentImage id={id ?? null} alt={`图片 ${index + 1}`} onClick={setPreview} />
            </span>
          );
        }
        return (
          <button key={`${index}-${reference}`} type="button" className={styles.thumb} aria-label={`查看图片 ${index + 1}`} onClick={() => setPreview(url)}>
            <img src={url} alt="" loading="lazy" />
          </button>
        );
      })}
      {preview ? (
        <button type="button" className={styles.preview} aria-label="关闭预览" onClick={() => setPreview(null)}>
          <img src={preview} alt="" />
        </button>
      ) : null}
    </div>
  );
}
