// The modal sheet. Open sheets form a stack: Escape closes only the top one.
import { useEffect, useId, useRef, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { X } from 'lucide-react';
import styles from './Sheet.module.css';

/** The open sheets, oldest first. */
export const sheetStack: symbol[] = [];

export function isTopSheet(token: symbol): boolean {
  return sheetStack[sheetStack.length - 1] === token;
}

export interface SheetProps {
  title: ReactNode;
  onClose: () => void;
  children?: ReactNode;
  wide?: boolean;
  drawer?: boolean;
}

export function Sheet({ title, onClose, children, wide = false, drawer = false }: SheetProps) {
  const token = useRef(Symbol('sheet')).current;
  const titleId = useId();
  const closeRef = useRef(onClose);
  closeRef.current = onClose;

  useEffect(() => {
    sheetStack.push(token);
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || !isTopSheet(token)) return;
      event.preventDefault();
      closeRef.current();
    };
    document.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('keydown', onKey);
      const at = sheetStack.indexOf(token);
      if (at >= 0) sheetStack.splice(at, 1);
    };
  }, [token]);

  return createPortal(
    <div
      className={`modal-backdrop ${styles.backdrop}`}
      data-drawer={drawer}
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
        <div className={styles.body}>{children}</div>
      </section>
    </div>,
    document.body,
  );
}
