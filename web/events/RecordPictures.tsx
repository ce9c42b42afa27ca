// Read-only pictures of a record or a todo. Only addresses a page may load directly are drawn;
// stored attachment references go through the attachment images, which come later.
import { useState } from 'react';
import { displayableImageUrl } from './record_popup_texts';
import styles from './RecordPopups.module.css';

export interface AttachmentImageSeamProps {
  ownerKind: string;
  ownerId: string;
  reference: string;
}

/** Draws a stored attachment reference once the attachment flow is in the tree; nothing yet. */
export function AttachmentImageSeam(_props: AttachmentImageSeamProps) {
  return null;
}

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
        if (!url) return <AttachmentImageSeam key={`${index}-${reference}`} ownerKind={ownerKind} ownerId={ownerId} reference={reference} />;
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
