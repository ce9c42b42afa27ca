// Full-window view of one picture over the whole page. While it is open it takes Escape
// (closes) and Tab (kept on the close button) before anything else; on close the focus goes
// back where it was.
import { useEffect, useRef } from 'react';
import { createPortal } from 'react-dom';
import { X } from 'lucide-react';
import { useLayer } from '../layers';
import styles from './ImagePreview.module.css';

export const IMAGE_PREVIEW_LABEL = '图片预览';
export const CLOSE_IMAGE_PREVIEW = '关闭图片预览';

export interface ImagePreviewProps {
  url: string;
  onClose: () => void;
}

export function ImagePreview({ url, onClose }: ImagePreviewProps) {
  const closeButton = useRef<HTMLButtonElement>(null);
  const closeRef = useRef(onClose);
  closeRef.current = onClose;

  // Above every open layer; Escape closes it before anything below.
  const { zIndex } = useLayer(true, { onEscape: () => closeRef.current() });

  useEffect(() => {
    const previous = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    closeButton.current?.focus();
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Tab') return;
      event.preventDefault();
      event.stopImmediatePropagation();
    };
    window.addEventListener('keydown', onKey, true);
    return () => {
      window.removeEventListener('keydown', onKey, true);
      if (previous && previous.isConnected) previous.focus();
    };
  }, []);

  return createPortal(
    <div
      role="dialog"
      aria-modal="true"
      aria-label={IMAGE_PREVIEW_LABEL}
      className={styles.backdrop}
      data-layer-z={zIndex}
      style={{ zIndex }}
      onClick={() => closeRef.current()}
    >
      <button
        ref={closeButton}
        type="button"
        className={styles.close}
        aria-label={CLOSE_IMAGE_PREVIEW}
        onClick={(event) => {
          event.stopPropagation();
          closeRef.current();
        }}
      >
        <X size={22} strokeWidth={2} aria-hidden="true" />
      </button>
      <img className={styles.picture} src={url} alt="" draggable={false} onClick={(event) => event.stopPropagation()} />
    </div>,
    document.body,
  );
}
