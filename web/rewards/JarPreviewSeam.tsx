// Stands in for the live jar preview of the skin dialog until the jar itself is built: the chosen
// jar picture with a few sample fruits in the chosen fruit skin, and the sample caption.
import { FruitPicture } from './FruitPicture';
import { JAR_SKINS } from './effort';
import styles from './SkinDialog.module.css';

const SAMPLE = ['APPLE', 'ORANGE', 'BANANA', 'STRAWBERRY', 'PEAR', 'TOMATO', 'GRAPE', 'PEACH', 'WATERMELON'];

export function JarPreviewSeam({ jarSkin, fruitSkin }: { jarSkin: string; fruitSkin: string }) {
  const jar = JAR_SKINS.find((j) => j.id === jarSkin) ?? JAR_SKINS[0];
  return (
    <figure className={styles.preview} data-jar-skin={jar.id} data-fruit-skin={fruitSkin}>
      <div className={styles.previewJar}>
        <img src={jar.image} alt={jar.name} draggable={false} />
        <div className={styles.previewFruits}>
          {SAMPLE.map((f) => <FruitPicture key={f} fruitId={f} skin={fruitSkin} size={40} />)}
        </div>
      </div>
      <figcaption>示例水果</figcaption>
    </figure>
  );
}
