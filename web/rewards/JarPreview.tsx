// The skin dialog's live jar: the current jar's fruits (or the sample fruits of an empty jar) in
// the chosen skins. Changing skins repaints the same pile: the bodies are not rebuilt.
import { useState } from 'react';
import { JAR_SKIN_PREVIEW_FRUITS, type JarItem } from './jar_model';
import { type JarPileCache, PhysicsJar } from './PhysicsJar';
import styles from './SkinDialog.module.css';

export function JarPreview({ items, jarSkin, fruitSkin }: { items: readonly JarItem[]; jarSkin: string; fruitSkin: string }) {
  const sample = items.length === 0;
  const [cache] = useState<JarPileCache>(() => new Map());
  return (
    <figure className={styles.preview} data-jar-skin={jarSkin} data-fruit-skin={fruitSkin}>
      <div className={styles.previewJar}>
        <PhysicsJar items={sample ? JAR_SKIN_PREVIEW_FRUITS : items} jarSkin={jarSkin} fruitSkin={fruitSkin} autoShake={false} tilt={0}
          cache={cache} cacheKey="preview" />
      </div>
      <figcaption>{sample ? '示例水果' : '实时预览 · 换肤不改变水果位置'}</figcaption>
    </figure>
  );
}
