// A fruit picture in a fruit skin: the fruit drawing with the skin's overlay masked to its shape.
import type { CSSProperties } from 'react';
import { fruitById, fruitImage } from './fruits';
import styles from './FruitPicture.module.css';

export function fruitSkinOverlay(skin: string): string | null {
  return skin && skin !== 'default' ? `/fruit-skins/${skin}.svg` : null;
}

export function FruitPicture({ fruitId, skin = 'default', size = 32 }: { fruitId: string; skin?: string; size?: number }) {
  const src = fruitImage(fruitId);
  const overlay = fruitSkinOverlay(skin);
  const style = { width: size, height: size, '--fruit-mask': `url(${src})` } as CSSProperties;
  return (
    <span className={styles.fruit} style={style} data-skin={skin}>
      <img src={src} alt={fruitById(fruitId)?.name ?? fruitId} draggable={false} />
      {overlay && <img className={styles.overlay} src={overlay} alt="" aria-hidden draggable={false} />}
    </span>
  );
}
