// The top bar's buttons as drawn: colour scheme, display mode and account. The menus and
// actions around them belong to their callers, so the frame drawn before the store exists
// shows these same buttons.
import { BriefcaseBusiness, House, Layers, Moon, Sun } from 'lucide-react';
import type { ComponentPropsWithRef, MouseEvent } from 'react';
import { DISPLAY_MODE_LABELS, type DisplayMode } from '../../core/display_modes';
import type { ColorScheme } from '../../ui';
import { userAvatarUrl, userDisplayName } from './user_profile';
import styles from './TopBar.module.css';

export const MODE_ICONS = { standard: Layers, work: BriefcaseBusiness, life: House } as const;

type Click = (event: MouseEvent) => void;
/** What a menu around the button hands to it: its ref, handlers and class. */
type TriggerProps = Omit<ComponentPropsWithRef<'button'>, 'children' | 'type'>;

const withClass = (own: string, extra: string | undefined) => (extra ? `${own} ${extra}` : own);

export function ColorSchemeButton({ scheme, onClick }: { scheme: ColorScheme; onClick?: Click }) {
  const dark = scheme === 'dark';
  const title = dark ? '切换到浅色模式' : '切换到深色模式';
  return (
    <button
      type="button"
      className={styles.iconButton}
      title={title}
      aria-label={title}
      data-scheme={scheme}
      data-no-window-drag=""
      onClick={onClick}
    >
      {dark ? <Moon size={18} /> : <Sun size={18} />}
    </button>
  );
}

export function DisplayModeButton({ mode, className, ...trigger }: { mode: DisplayMode } & TriggerProps) {
  const Icon = MODE_ICONS[mode];
  return (
    <button
      {...trigger}
      type="button"
      className={withClass(styles.iconButton, className)}
      data-guide="display-mode"
      data-mode={mode}
      title={`显示模式：${DISPLAY_MODE_LABELS[mode]}`}
      aria-label={`显示模式：${DISPLAY_MODE_LABELS[mode]}`}
      data-no-window-drag=""
    >
      <Icon size={18} />
    </button>
  );
}

export interface AccountButtonProps extends TriggerProps {
  user: Record<string, unknown> | null | undefined;
  userInitial: string;
  apiBase: string;
  /** The avatar address that failed to load; the initial stands in for it. */
  broken?: string | null;
  onBroken?(url: string): void;
}

export function AccountButton({ user, userInitial, apiBase, broken = null, onBroken, className, ...trigger }: AccountButtonProps) {
  const url = userAvatarUrl(user, apiBase);
  const showImage = url !== null && broken !== url;
  return (
    <button
      {...trigger}
      type="button"
      className={withClass(styles.account, className)}
      title="账号菜单"
      aria-label="账号菜单"
      data-no-window-drag=""
    >
      <span className={styles.avatar} aria-hidden="true">
        {showImage ? <img src={url} alt="" onError={() => onBroken?.(url)} /> : userInitial}
      </span>
      <span className={styles.accountName}>{userDisplayName(user)}</span>
    </button>
  );
}
