// The context menu of cards: placed at the pointer, kept 8 px inside the window,
// with submenus that open towards the side that has room.
import { useEffect, useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { useLayer } from '../layers';
import {
  Ban,
  CalendarPlus,
  Droplets,
  Eye,
  FolderInput,
  List,
  ListTodo,
  Moon,
  Pencil,
  Play,
  Plus,
  RotateCcw,
  Scale,
  Settings,
  Timer,
  Trash2,
  type LucideIcon,
} from 'lucide-react';
import styles from './CardContextMenu.module.css';
import menuStyles from './MenuSurface.module.css';

/** Label patterns and their icons, first match wins. */
export const MENU_ICONS: [RegExp, LucideIcon][] = [
  [/详情/, Eye],
  [/专注/, Play],
  [/放弃/, Ban],
  [/编辑/, Pencil],
  [/删除/, Trash2],
  [/移动/, FolderInput],
  [/设置/, Settings],
  [/恢复/, RotateCcw],
  [/记录/, Plus],
  [/清单/, List],
  [/喝水/, Droplets],
  [/体重/, Scale],
  [/睡觉|起床/, Moon],
  [/倒数/, Timer],
  [/待办/, ListTodo],
  [/计划|事件/, CalendarPlus],
  [/新建/, Plus],
];

export function menuIconFor(label: string): LucideIcon {
  return MENU_ICONS.find(([pattern]) => pattern.test(label))?.[1] ?? List;
}

export const MENU_EDGE = 8;
export const SUBMENU_ROOM = 420;

/** Keeps a menu of the given size at least 8 px inside the window. */
export function clampMenuPosition(x: number, y: number, width: number, height: number, viewWidth: number, viewHeight: number) {
  return {
    left: Math.max(MENU_EDGE, Math.min(x, viewWidth - width - MENU_EDGE)),
    top: Math.max(MENU_EDGE, Math.min(y, viewHeight - height - MENU_EDGE)),
  };
}

export function submenuSide(x: number, viewWidth: number): 'left' | 'right' {
  return x > viewWidth - SUBMENU_ROOM ? 'left' : 'right';
}

export interface CardMenuSubitem {
  label: string;
  icon?: ReactNode;
  onClick: () => void;
}

export interface CardMenuItem {
  label: string;
  danger?: boolean;
  /** Shown but not usable; `hint` says why. */
  disabled?: boolean;
  hint?: string;
  icon?: ReactNode;
  onClick?: () => void;
  submenu?: CardMenuSubitem[];
}

export interface CardContextMenuProps {
  x: number;
  y: number;
  items: CardMenuItem[];
  onClose: () => void;
}

function ItemIcon({ icon, label }: { icon?: ReactNode; label: string }) {
  if (icon) return <>{icon}</>;
  const Icon = menuIconFor(label);
  return <Icon size={14} strokeWidth={2} aria-hidden="true" />;
}

export function CardContextMenu({ x, y, items, onClose }: CardContextMenuProps) {
  const menu = useRef<HTMLDivElement>(null);
  const [position, setPosition] = useState({ left: x, top: y });
  const [openSub, setOpenSub] = useState<number | null>(null);
  const closeRef = useRef(onClose);
  closeRef.current = onClose;

  useLayoutEffect(() => {
    const el = menu.current;
    if (!el) return;
    const rect = el.getBoundingClientRect();
    setPosition(clampMenuPosition(x, y, rect.width, rect.height, window.innerWidth, window.innerHeight));
  }, [x, y, items.length]);

  // A layer of its own: above the sheet or drawer it was opened in, and first to take Escape.
  const { zIndex } = useLayer(true, { onEscape: () => closeRef.current() });
  useEffect(() => {
    const onPress = (event: MouseEvent) => {
      if (menu.current && event.target instanceof Node && menu.current.contains(event.target)) return;
      closeRef.current();
    };
    document.addEventListener('mousedown', onPress, true);
    return () => document.removeEventListener('mousedown', onPress, true);
  }, []);

  const side = submenuSide(x, window.innerWidth);
  const run = (action?: () => void) => {
    action?.();
    onClose();
  };

  return createPortal(
    <div
      ref={menu}
      role="menu"
      className={`${menuStyles.surface} ${styles.menu}`}
      style={{ left: position.left, top: position.top, zIndex }}
      data-layer-z={zIndex}
      onContextMenu={(event) => event.preventDefault()}
    >
      {items.map((item, index) => (
        <div
          key={`${item.label}-${index}`}
          className={styles.group}
          onMouseEnter={() => setOpenSub(item.submenu ? index : null)}
          onMouseLeave={() => setOpenSub((open) => (open === index ? null : open))}
        >
          <button
            type="button"
            role="menuitem"
            className={menuStyles.item}
            data-danger={item.danger ? 'true' : undefined}
            aria-haspopup={item.submenu ? 'menu' : undefined}
            aria-expanded={item.submenu ? openSub === index : undefined}
            disabled={item.disabled}
            title={item.disabled ? item.hint : undefined}
            onClick={() => (item.submenu ? setOpenSub(index) : run(item.onClick))}
          >
            <ItemIcon icon={item.icon} label={item.label} />
            <span className={styles.label}>{item.label}</span>
            {item.disabled && item.hint ? <span className={styles.hint}>{item.hint}</span> : null}
            {item.submenu ? <span className={styles.arrow}>▸</span> : null}
          </button>
          {item.submenu && openSub === index ? (
            <div role="menu" className={`${menuStyles.surface} ${styles.submenu}`} data-side={side}>
              {item.submenu.map((sub, subIndex) => (
                <button
                  key={`${sub.label}-${subIndex}`}
                  type="button"
                  role="menuitem"
                  className={menuStyles.item}
                  onClick={() => run(sub.onClick)}
                >
                  <ItemIcon icon={sub.icon} label={sub.label} />
                  <span className={styles.label}>{sub.label}</span>
                </button>
              ))}
            </div>
          ) : null}
        </div>
      ))}
    </div>,
    document.body,
  );
}
