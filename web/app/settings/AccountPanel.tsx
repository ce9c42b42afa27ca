// The account tab: who is signed in, and the sign-out.
import { Button } from 'antd';
import { useState } from 'react';
import { userAvatarUrl } from '../layout/user_profile';
import styles from './AccountPanel.module.css';

export interface AccountPanelProps {
  user: Record<string, unknown> | null | undefined;
  userInitial: string;
  apiBase: string;
  onLogout(): void;
}

const text = (value: unknown) => (typeof value === 'string' ? value.trim() : '');

export function AccountPanel({ user, userInitial, apiBase, onLogout }: AccountPanelProps) {
  const url = userAvatarUrl(user, apiBase);
  const [broken, setBroken] = useState<string | null>(null);
  const email = text(user?.email);
  return (
    <div className={styles.account} data-account-panel="">
      <span className={styles.avatar} aria-hidden="true">
        {url !== null && broken !== url ? <img src={url} alt="" onError={() => setBroken(url)} /> : userInitial}
      </span>
      <h3 className={styles.name}>{text(user?.nickname) || email || '卡沃zu用户'}</h3>
      <p className={styles.email}>{email || '正在使用卡沃zu桌面版'}</p>
      <Button danger onClick={onLogout} className={styles.logout}>退出登录</Button>
    </div>
  );
}
