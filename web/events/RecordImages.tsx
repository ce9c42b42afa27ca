// The thumbnails of a record's stored image value.
import type { ComponentType } from 'react';
import styles from './RecordImages.module.css';
import { recordImageReference, recordImageSources, type RecordImageReference } from './event_model';

export interface AttachmentImageProps {
  reference: RecordImageReference;
  alt: string;
}

/**
 * The attachment image and its preview come with the attachments issue: until then a web
 * address shows as it is, an attachment id as an empty frame, and a click opens nothing.
 */
export const attachmentImageSeam: {
  Image: ComponentType<AttachmentImageProps>;
  openPreview(reference: RecordImageReference): void;
} = {
  Image: ({ reference, alt }) =>
    'src' in reference ? <img src={reference.src} alt={alt} loading="lazy" /> : <span role="img" aria-label={alt} data-attachment-id={reference.id} />,
  openPreview: () => undefined,
};

export interface RecordImagesProps {
  ownerId: string;
  value: unknown;
  kind?: string;
  label?: string;
  compact?: boolean;
  preview?: boolean;
}

export function RecordImages({ ownerId, value, kind = 'EVENT_RECORD', label = '图片', compact = false, preview = false }: RecordImagesProps) {
  const sources = recordImageSources(value);
  if (sources.length === 0) return null;
  const shown = compact ? sources.slice(0, 3) : sources;
  const { Image } = attachmentImageSeam;
  return (
    <span className={styles.images} data-compact={compact ? 'true' : undefined}>
      {shown.map((source, index) => {
        const reference = recordImageReference(kind, ownerId, source);
        const image = <Image reference={reference} alt={`${label} ${index + 1}`} />;
        return preview ? (
          <button key={`${index}:${source}`} type="button" className={styles.image} onClick={() => attachmentImageSeam.openPreview(reference)}>
            {image}
          </button>
        ) : (
          <span key={`${index}:${source}`} className={styles.image}>
            {image}
          </span>
        );
      })}
      {compact && sources.length > 3 ? <span className={styles.more}>+{sources.length - 3}</span> : null}
    </span>
  );
}
