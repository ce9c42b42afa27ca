// The account button of the top bar: avatar and name, with the sign-out in its menu.
import { TopBarDropdown } from '../../ui';
import { useState } from 'react';
import { AccountButton } from './TopBarButtons';

export interface UserAvatarMenuProps {
  user: Record<string, unknown> | null | undefined;
  userInitial: string;
  apiBase: string;
  onLogout(): void;
}

export function UserAvatarMenu({ user, userInitial, apiBase, onLogout }: UserAvatarMenuProps) {
  const [broken, setBroken] = useState<string | null>(null);
  return (
    <TopBarDropdown
      trigger={['click']}
      placement="bottomRight"
      menu={{ items: [{ key: 'logout', label: '退出登录' }], onClick: ({ key }) => key === 'logout' && onLogout() }}
    >
      <AccountButton user={user} userInitial={userInitial} apiBase={apiBase} broken={broken} onBroken={setBroken} />
    </TopBarDropdown>
  );
}
