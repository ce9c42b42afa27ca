// Providers and layers of the main window and the tray panel that later work fills
// in. Each renders its children unchanged until then.
import type { ReactNode } from 'react';
import styles from './Frames.module.css';

type Children = { children?: ReactNode };

/** The password lock; `auxiliary` in the tray panel. Marks its scope so the wrapping shows. */
export function PasswordLockSeam({ children, auxiliary = false }: Children & { auxiliary?: boolean }) {
  return (
    <div data-lock-scope={auxiliary ? 'auxiliary' : 'main'} style={{ display: 'contents' }}>
      {children}
    </div>
  );
}

/** The interface guides around the routes. */
export function InterfaceGuideSeam({ children }: Children) {
  return <>{children}</>;
}

/** The update prompt of the desktop host; renders nothing yet. */
export function DesktopUpdatePromptSeam() {
  return null;
}

// ---- the signed-in frame's neighbours ----

/** What a button of a piece still to come says when it is used. */
export const notAvailableText = (feature: string) => `${feature}尚未开放`;

export interface LoginPageProps {
  email: string;
  code: string;
  loading: boolean;
  cooldown: number;
  message: string;
  weChatQrLogin: { open: boolean; loading: boolean; imageUrl: string | null; scanned: boolean; error: string };
  onEmailChange(email: string): void;
  onCodeChange(code: string): void;
  onSendCode(): void;
  onLogin(): void;
  onWeChatQrLogin(): void;
  onRefreshWeChatQrLogin(): void;
  onCloseWeChatQrLogin(): void;
}

/** The login view. Until it lands, the window says that signing in is not possible here yet. */
export function LoginPageSeam(_props: LoginPageProps) {
  return (
    <div className={styles.main} data-window-drag-region="" data-login-seam="">
      <main className={`${styles.panel} ${styles.notice}`} data-no-window-drag="" aria-label="登录">
        <p>{notAvailableText('登录界面')}</p>
      </main>
    </div>
  );
}

export interface SettingsModalSeamProps {
  open: boolean;
  onClose(): void;
  onLogout(): void;
}

/** The settings dialog; opening it only says that it is not there yet. */
export function SettingsModalSeam(_props: SettingsModalSeamProps) {
  return null;
}

/** The display-mode dialog of the settings; as above. */
export function DisplayModeDialogSeam(_props: { targetMode: 'work' | 'life' | null; onClose(): void }) {
  return null;
}

/** The global editor modals of events, records, lists and todos; render nothing yet. */
export function EditorModalsSeam() {
  return null;
}

/** The password lock as the display-mode menu sees it: never enabled until the lock lands. */
export function usePasswordLockSeam(): { enabled: boolean } {
  return { enabled: false };
}
