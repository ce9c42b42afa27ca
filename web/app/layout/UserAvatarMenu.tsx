// The account button of the top bar: avatar and name, with the sign-out in its menu.
import { TopBarDropdown } from '../../ui';
import { useState } from 'react';
import { userAvatarUrl, userDisplayName } from './user_profile';
import styles from './TopBar.module.css';

export interface UserAvatarMenuProps {
  user: Record<string, unknown> | null | undefined;
  userInitial: string;
  apiBase: string;
  onLogout(): void;
}

export function UserAvatarMenu({ user, userInitial, apiBase, onLogout }: UserAvatarMenuProps) {
  const url = userAvatarUrl(user, apiBase);
  const [broken, setBroken] = useState<string | null>(null);
  const showImage = url !== null && broken !== url;
  return (
    <TopBarDropdown
      trigger={['click']}
      placement="bottomRight"
      menu={{ items: [{ key: 'logout', label: '退出登录' }], onClick: ({ key }) => key === 'logout' && onLogout() }}
    >
      <button type="button" className={styles.account} title="账号菜单" aria-label="账号菜单" data-no-window-drag="">
        <span className={styles.avatar} aria-hidden="true">
          {showImage ? <img src={url} alt="" onError={() => setBroken(url)} /> : userInitial}
        </span>
        <span className={styles.accountName}>{userDisplayName(user)}</span>
      </button>
    </TopBarDropdown>
  );
}
