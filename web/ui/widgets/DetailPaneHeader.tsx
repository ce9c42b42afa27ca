// The header of detail panes: icon, title and subtitle, and a "more" menu that an
// interface guide can hold open.
import { useRef, useState, type ReactNode } from 'react';
import { useDismiss } from '../layers';
import { useGuideMenu } from './guide_menu';
import { TodoActionIcon } from './TodoIcons';
import styles from './DetailPaneHeader.module.css';
import menuStyles from './MenuSurface.module.css';

export interface DetailPaneMenuItem {
  key: string;
  label: ReactNode;
  danger?: boolean;
  icon?: ReactNode;
  onClick: () => void;
}

export interface DetailPaneHeaderProps {
  icon?: ReactNode;
  plainIcon?: boolean;
  title: ReactNode;
  subtitle?: ReactNode;
  menuItems?: DetailPaneMenuItem[];
  guideId?: string;
}

export function DetailPaneHeader({ icon, plainIcon = false, title, subtitle, menuItems = [], guideId }: DetailPaneHeaderProps) {
  const [open, setOpen] = useState(false);
  const button = useRef<HTMLButtonElement>(null);
  const area = useRef<HTMLDivElement>(null);
  const heldByGuide = useGuideMenu(button, () => setOpen(false));
  const shown = open || heldByGuide;

  // The open menu is a layer: it takes Escape before a sheet or drawer that holds the pane.
  useDismiss(open, area, () => setOpen(false));

  return (
    <header className={styles.header}>
      {icon ? (
        <span className={styles.icon} data-plain={plainIcon}>
          {icon}
        </span>
      ) : null}
      <div className={styles.titles}>
        <h3 className={styles.title}>{title}</h3>
        {subtitle ? <p className={styles.subtitle}>{subtitle}</p> : null}
      </div>
      {menuItems.length > 0 ? (
        <div className={styles.more} ref={area}>
          <button
            ref={button}
            type="button"
            className="icon-button"
            title="更多"
            aria-label="更多操作"
            aria-haspopup="menu"
            aria-expanded={shown}
            data-guide={guideId ? `${guideId}-menu` : undefined}
            onClick={() => setOpen((value) => !value)}
          >
            <TodoActionIcon name="more" size={18} />
          </button>
          {shown ? (
            <div role="menu" className={`${menuStyles.surface} ${styles.menu}`} data-guide={guideId ? `${guideId}-menu-content` : undefined}>
              {menuItems.map((item) => (
                <button
                  key={item.key}
                  type="button"
                  role="menuitem"
                  className={menuStyles.item}
                  data-danger={item.danger ? 'true' : undefined}
                  onClick={() => {
                    setOpen(false);
                    item.onClick();
                  }}
                >
                  {item.icon}
                  {item.label}
                </button>
              ))}
            </div>
          ) : null}
        </div>
      ) : null}
    </header>
  );
}
