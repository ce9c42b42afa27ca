// The physics jar alone with 50 fruits; `?sway=1` turns the gentle sway on, `?empty=1` shows
// no jar (the baseline). Each frame's work is timed and kept in window.__jarFrames.
import { createRoot } from 'react-dom/client';
import { JAR_SKIN_PREVIEW_FRUITS, PhysicsJar } from '../../../web/rewards';

declare global {
  interface Window {
    __jarFrames: number[];
    __jarPending: number;
  }
}

const query = new URLSearchParams(location.search);
const items = Array.from({ length: 50 }, (_, i) => ({ ...JAR_SKIN_PREVIEW_FRUITS[i % 25], key: `bench-${i}:0` }));
window.__jarFrames = [];
window.__jarPending = 0;
const frames = {
  request(cb: (t: number) => void) {
    window.__jarPending += 1;
    return requestAnimationFrame((t) => {
      window.__jarPending -= 1;
      const start = performance.now();
      cb(t);
      window.__jarFrames.push(performance.now() - start);
    });
  },
  cancel(id: number) {
    window.__jarPending -= 1;
    cancelAnimationFrame(id);
  },
};

createRoot(document.getElementById('root')!).render(
  query.get('empty') ? <div>baseline</div> : (
    <PhysicsJar items={items} jarSkin="GRAY" fruitSkin="default" autoShake={query.get('sway') === '1'} tilt={0} frames={frames} reducedMotion={false} />
  ),
);
