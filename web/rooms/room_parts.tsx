// Pieces every room screen uses: the signed-in session the screens call the service with, the
// failure text, room and person pictures, and the "提示" sheet.
import { Button } from 'antd';
import { useState, type ReactNode } from 'react';
import { Sheet } from '../ui';
import { assetUrl, DEFAULT_GROUP_AVATAR } from './room_helpers';
import { GroupError, type RoomApi } from './room_rpc';
import styles from './Rooms.module.css';

/** What the room screens need of the signed-in window. */
export interface RoomSession {
  api: RoomApi;
  token: string;
  /** The application's message bar. */
  showMessage: (text: string) => void;
  /** Wall clock (ms); tests fix it. */
  now?: () => number;
}

export const sessionNow = (session: RoomSession) => (session.now ?? Date.now)();

/** The text to show for a failed call: the service's (already reworded) message, else `fallback`. */
export function failText(error: unknown, fallback: string): string {
  return error instanceof GroupError && error.message ? error.message : fallback;
}

export function RoomPicture({ value, size, fallback = DEFAULT_GROUP_AVATAR }: { value: unknown; size: number; fallback?: string }) {
  const [broken, setBroken] = useState(false);
  const url = broken ? fallback : value ? assetUrl(value) : fallback;
  return (
    <img
      className={styles.picture}
      src={url}
      alt=""
      width={size}
      height={size}
      style={{ width: size, height: size }}
      onError={() => setBroken(true)}
    />
  );
}

/** A member's picture: their own when it is a web or data URL, else the first letter of the name. */
export function PersonPicture({ name, avatar, size = 32 }: { name: string; avatar?: string; size?: number }) {
  const [broken, setBroken] = useState(false);
  const url = typeof avatar === 'string' && /^(https?:|data:image\/)/i.test(avatar.trim()) && !broken ? avatar.trim() : null;
  return (
    <span className={styles.person} style={{ width: size, height: size, fontSize: Math.round(size * 0.42) }} aria-hidden>
      {url ? <img src={url} alt="" onError={() => setBroken(true)} /> : Array.from(name || '?')[0]}
    </span>
  );
}

export function SheetActions({ children }: { children: ReactNode }) {
  return <div className={styles.sheetActions}>{children}</div>;
}

/** The "提示" sheet of the join and create limits. */
export function NoticeSheet({ text, onClose }: { text: string; onClose: () => void }) {
  return (
    <Sheet title="提示" onClose={onClose}>
      <div className={styles.sheetBody}>
        <p>{text}</p>
        <SheetActions>
          <Button type="primary" onClick={onClose}>
            知道了
          </Button>
        </SheetActions>
      </div>
    </Sheet>
  );
}
