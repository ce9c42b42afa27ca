// A detail pane in a drawer over a backdrop, for windows too narrow to show it beside its list.
// It sits on the sheet stack at the sheets' level, so whatever opens from inside it (sheets,
// menus, popups) lies above it, and Escape closes only the top-most layer.
import { useEffect, useRef, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { isTopSheet, sheetStack } from './Sheet';
import styles from './DetailDrawer.module.css';

export function DetailDrawer({ onClose, label, children }: { onClose(): void; label: string; children: ReactNode }) {
  const token = useRef(Symbol('drawer')).current;
  const closeRef = useRef(onClose);
  closeRef.current = onClose;
  useEffect(() => {
    sheetStack.push(token);
    const key = (e: KeyboardEvent) => {
      if (e.key === 'Escape' && isTopSheet(token)) closeRef.current();
    };
    document.addEventListener('keydown', key);
    return () => {
      document.removeEventListener('keydown', key);
      const at = sheetStack.indexOf(token);
      if (at >= 0) sheetStack.splice(at, 1);
    };
  }, [token]);
  return createPortal(
    <div className={styles.backdrop} data-testid="detail-backdrop" onMouseDown={(e) => e.target === e.currentTarget && onClose()}>
      <aside className={styles.drawer} role="dialog" aria-label={label}>
        {children}
      </aside>
    </div>,
    document.body,
  );
}
