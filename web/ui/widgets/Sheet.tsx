// The modal sheet: a layer of its own, so that Escape closes only the top one.
import { useId, useRef, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { X } from 'lucide-react';
import { LayerZ, useLayer } from '../layers';
import styles from './Sheet.module.css';

export interface SheetProps {
  title: ReactNode;
  onClose: () => void;
  children?: ReactNode;
  wide?: boolean;
  drawer?: boolean;
}

export function Sheet({ title, onClose, children, wide = false, drawer = false }: SheetProps) {
  const titleId = useId();
  const closeRef = useRef(onClose);
  closeRef.current = onClose;
  const { zIndex } = useLayer(true, { onEscape: () => closeRef.current() });

  return createPortal(
    <div
      className={`modal-backdrop ${styles.backdrop}`}
      data-drawer={drawer}
      data-layer-z={zIndex}
      style={{ zIndex }}
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <section
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        className={`modal ${styles.sheet}`}
        data-wide={wide}
        data-drawer={drawer}
      >
        <header className={styles.header}>
          <h3 id={titleId} className={styles.title}>
            {title}
          </h3>
          <button type="button" className="icon-button" aria-label="关闭" onClick={onClose}>
            <X size={18} strokeWidth={2} />
          </button>
        </header>
        <div className={styles.body}>
          <LayerZ z={zIndex}>{children}</LayerZ>
        </div>
      </section>
    </div>,
    document.body,
  );
}
