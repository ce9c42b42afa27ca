// A fruit picture in a fruit skin: the fruit drawing with the skin's overlay masked to its shape.
import type { CSSProperties } from 'react';
import { fruitById } from './fruits';
import { fruitSkinImage } from './jar_model';
import styles from './FruitPicture.module.css';

export function FruitPicture({ fruitId, skin = 'default', size = 32 }: { fruitId: string; skin?: string; size?: number }) {
  const { image, overlay } = fruitSkinImage(fruitId, skin);
  const style = { width: size, height: size, '--fruit-mask': `url(${image})` } as CSSProperties;
  return (
    <span className={styles.fruit} style={style} data-skin={skin}>
      <img src={image} alt={fruitById(fruitId)?.name ?? fruitId} draggable={false} />
      {overlay && <img className={styles.overlay} src={overlay} alt="" aria-hidden draggable={false} />}
    </span>
  );
}
