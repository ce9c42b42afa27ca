// The frame every card detail opens in: a header (the shared detail header with its "更多" menu,
// or icon, titles, actions and a close button), the scrolling body, and the pane's popups last.
import { createContext, useLayoutEffect, useRef, useState, type CSSProperties, type ReactNode } from 'react';
import { X } from 'lucide-react';
import { DetailPaneHeader, type DetailPaneMenuItem } from '../ui';
import styles from './PaneFrame.module.css';

/** The pane's scrolling body, for lists inside it that draw only the rows in view. */
export const PaneScrollContext = createContext<HTMLElement | null>(null);

export interface PaneFrameProps {
  icon: ReactNode;
  title: ReactNode;
  subtitle?: ReactNode;
  accent?: string;
  className?: string;
  headerActions?: ReactNode;
  menuItems?: DetailPaneMenuItem[];
  guideId?: string;
  onClose?: () => void;
  overlay?: ReactNode;
  /** The body scrolls back to its top whenever this changes (another tab, another card). */
  scrollKey?: unknown;
  children?: ReactNode;
}

export function PaneFrame({ icon, title, subtitle, accent, className, headerActions, menuItems, guideId, onClose, overlay, scrollKey, children }: PaneFrameProps) {
  const style = accent ? ({ '--accent': accent } as CSSProperties) : undefined;
  const body = useRef<HTMLDivElement>(null);
  const [scroller, setScroller] = useState<HTMLElement | null>(null);
  useLayoutEffect(() => {
    body.current?.scrollTo?.({ top: 0 });
  }, [scrollKey]);
  useLayoutEffect(() => setScroller(body.current), []);
  return (
    <div className={[styles.frame, className].filter(Boolean).join(' ')} style={style} data-pane-frame="">
      {menuItems ? (
        <DetailPaneHeader icon={icon} title={title} subtitle={subtitle} menuItems={menuItems} guideId={guideId} />
      ) : (
        <header className={styles.header}>
          <span className={styles.icon}>{icon}</span>
          <div className={styles.titles}>
            <h3 className={styles.title}>{title}</h3>
            {subtitle ? <p className={styles.subtitle}>{subtitle}</p> : null}
          </div>
          {headerActions ? <div className={styles.actions}>{headerActions}</div> : null}
          {onClose ? (
            <button type="button" className="icon-button" title="关闭" aria-label="关闭" onClick={onClose}>
              <X size={18} strokeWidth={2} />
            </button>
          ) : null}
        </header>
      )}
      <div className={styles.body} ref={body}>
        <PaneScrollContext.Provider value={scroller}>{children}</PaneScrollContext.Provider>
      </div>
      {overlay}
    </div>
  );
}

export function SectionTitle({ children }: { children?: ReactNode }) {
  return <h4 className={styles.sectionTitle}>{children}</h4>;
}
