// The 3-D fruit shelf: the service's own page in a full-screen frame. The sign-in token travels
// only in the URL fragment, which is never sent to any server.
import { useLayer } from '../ui';
import styles from './FruitBoxScreens.module.css';

export const SHELF_PAGE = 'h5/fruit-shelf-3d.html';

export function shelfUrl(apiBase: string, token: string | null): string {
  const url = new URL(SHELF_PAGE, apiBase.endsWith('/') ? apiBase : `${apiBase}/`).href;
  return token ? `${url}#token=${encodeURIComponent(token)}` : url;
}

export function FruitShelf3D({ onClose, apiBase, token }: { onClose(): void; apiBase: string; token: string | null }) {
  const { zIndex } = useLayer(true, { onEscape: onClose });
  return (
    <div className={styles.shelf} style={{ zIndex }} data-layer-z={zIndex}>
      <iframe title="3D zu果架" src={shelfUrl(apiBase, token)} className={styles.shelfFrame} />
      <button type="button" className={styles.shelfClose} onClick={onClose}>关闭 3D 果架</button>
    </div>
  );
}
