// The thumbnails of a record's stored image value: web addresses as they are, attachment and
// legacy ids through the attachment image (download URL, placeholder), with the full-window
// preview on a click where asked.
import { useState } from 'react';
import { AttachmentImage, ImagePreview } from '../ui';
import styles from './RecordImages.module.css';
import { recordImageReference, recordImageSources } from './event_model';

export interface RecordImagesProps {
  ownerId: string;
  value: unknown;
  kind?: string;
  label?: string;
  compact?: boolean;
  preview?: boolean;
}

export function RecordImages({ ownerId, value, kind = 'EVENT_RECORD', label = '图片', compact = false, preview = false }: RecordImagesProps) {
  const [shown, setShown] = useState<string | null>(null);
  const sources = recordImageSources(value);
  if (sources.length === 0) return null;
  const visible = compact ? sources.slice(0, 3) : sources;
  return (
    <span className={styles.images} data-compact={compact ? 'true' : undefined}>
      {visible.map((source, index) => {
        const reference = recordImageReference(kind, ownerId, source);
        return (
          <span key={`${index}:${source}`} className={styles.image}>
            <AttachmentImage
              {...('src' in reference ? { src: reference.src } : { id: reference.id })}
              alt={`${label} ${index + 1}`}
              onClick={preview ? setShown : undefined}
            />
          </span>
        );
      })}
      {compact && sources.length > 3 ? <span className={styles.more}>+{sources.length - 3}</span> : null}
      {shown ? <ImagePreview url={shown} onClose={() => setShown(null)} /> : null}
    </span>
  );
}
