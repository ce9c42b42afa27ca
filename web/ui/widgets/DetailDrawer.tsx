// A detail pane in a drawer over a backdrop, for windows too narrow to show it beside its list.
// It is a layer: whatever opens from inside it (sheets, menus, popups) lies above it, and Escape
// closes only the top-most layer.
import { useRef, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { LayerZ, useLayer } from '../layers';
import styles from './DetailDrawer.module.css';

export function DetailDrawer({ onClose, label, children }: { onClose(): void; label: string; children: ReactNode }) {
  const closeRef = useRef(onClose);
  closeRef.current = onClose;
  const { zIndex } = useLayer(true, { onEscape: () => closeRef.current() });
  return createPortal(
    <div
      className={styles.backdrop}
      data-testid="detail-backdrop"
      data-layer-z={zIndex}
      style={{ zIndex }}
      onMouseDown={(e) => e.target === e.currentTarget && onClose()}
    >
      <aside className={styles.drawer} role="dialog" aria-label={label}>
        <LayerZ z={zIndex}>{children}</LayerZ>
      </aside>
    </div>,
    document.body,
  );
}
