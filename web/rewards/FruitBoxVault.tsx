// "星穹宝库": the unopened fruit boxes, newest first, opened one, five or ten at a time. The list
// follows every write of the fruit store.
import { type CSSProperties, useEffect, useEffectEvent, useState } from 'react';
import { Button } from 'antd';
import dayjs from 'dayjs';
import { useLayer } from '../ui';
import { accentForMinutes } from './box_overlay_model';
import { type FruitBox, type FruitBoxStore, fruitBoxStore } from './fruit_store';
import { formatRarityBonus } from './fruits';
import styles from './FruitBoxScreens.module.css';

export interface FruitBoxVaultProps {
  onClose(): void;
  onOpen(ids: string[], batchSize: number): void;
  onOpenPokedex(): void;
  store?: FruitBoxStore;
}

/** The store's unopened boxes, read again after each write; a store that cannot be read lists none. */
export function useUnopenedBoxes(store: FruitBoxStore = fruitBoxStore): FruitBox[] {
  const read = () => {
    try {
      return store.listUnopenedBoxes();
    } catch {
      return [];
    }
  };
  const [boxes, setBoxes] = useState(read);
  const readNow = useEffectEvent(read);
  useEffect(() => {
    setBoxes(readNow());
    return store.subscribe(() => setBoxes(readNow()));
  }, [store]);
  return boxes;
}

export function FruitBoxVault({ onClose, onOpen, onOpenPokedex, store = fruitBoxStore }: FruitBoxVaultProps) {
  const boxes = useUnopenedBoxes(store);
  const { zIndex } = useLayer(true, { onEscape: onClose });
  const batch = (n: number) => onOpen(boxes.slice(0, n).map((b) => b.id), n);
  return (
    <div className={styles.mask} style={{ zIndex }} data-layer-z={zIndex} onMouseDown={(e) => e.target === e.currentTarget && onClose()}>
      <section className={styles.vault} role="dialog" aria-modal="true" aria-label="星穹宝库">
        <header className={styles.vaultHead}>
          <div>
            <div className={styles.kicker}>待开启</div>
            <h2 className={styles.title}>星穹宝库</h2>
            <div className={styles.sub}>{boxes.length > 0 ? `${boxes.length} 个水果盲盒还没打开` : '先把盲盒存起来，之后可以一起开'}</div>
          </div>
          <div className={styles.headActions}>
            <Button autoInsertSpace={false} onClick={onOpenPokedex}>水果图鉴</Button>
            <Button autoInsertSpace={false} onClick={onClose}>关闭</Button>
          </div>
        </header>
        {boxes.length === 0 ? (
          <div className={styles.empty}>
            <strong>还没有未开启的盲盒</strong>
            <span>单次专注满 25 分钟，或第一次完成专注，就会得到一个水果盲盒。</span>
          </div>
        ) : (
          <ul className={styles.boxes}>
            {boxes.map((box) => (
              <li key={box.id} className={styles.boxRow} style={{ '--accent': accentForMinutes(box.focusMinutes) } as CSSProperties}>
                <span className={styles.boxMark} aria-hidden="true">✦</span>
                <div className={styles.boxText}>
                  <div className={styles.boxTitle}>
                    {`专注 ${box.focusMinutes} 分钟`}
                    {box.isFirstFocus && <span className={styles.badge}>首次</span>}
                  </div>
                  <div className={styles.boxMeta}>{`${formatRarityBonus(box.focusMinutes)} · ${dayjs(box.boxObtainedAt).format('MM-DD HH:mm')}`}</div>
                </div>
                <Button autoInsertSpace={false} type="primary" onClick={() => onOpen([box.id], 1)}>开启</Button>
              </li>
            ))}
          </ul>
        )}
        {boxes.length > 1 && (
          <footer className={styles.vaultFoot}>
            <Button autoInsertSpace={false} disabled={boxes.length < 5} onClick={() => batch(5)}>开启 5 个</Button>
            <Button autoInsertSpace={false} disabled={boxes.length < 10} onClick={() => batch(10)}>开启 10 个</Button>
          </footer>
        )}
      </section>
    </div>
  );
}
