// The glass jar with its fruits as rigid bodies. Frames are requested only while something moves
// (a drop, a drag, a shake, a sway the eye can see) and the document is visible; a resting jar
// costs nothing.
// The pile is kept in the cache on teardown, so a page shown again restores it.
import { type CSSProperties, type Ref, useEffect, useImperativeHandle, useMemo, useRef } from 'react';
import { JAR_GEOMETRY, JAR_GLASS, type JarItem, jarItemSize, fruitSkinImage } from './jar_model';
import { type BodyState, createJarWorld, type JarWorld } from './jar_world';
import styles from './PhysicsJar.module.css';

export const JAR_LABEL = '水果物理罐，拖动水果可以让它们滚动和碰撞';
export const JAR_VIEW_HEIGHT = 520;
const REDUCED_MOTION_STEPS = 900;
const DRAG_PX = 5;

export interface PhysicsJarHandle {
  shake(): void;
}

export type JarPileCache = Map<string, BodyState[]>;

export interface PhysicsJarProps {
  items: readonly JarItem[];
  jarSkin: string;
  fruitSkin: string;
  autoShake: boolean;
  tilt: number;
  cache?: JarPileCache;
  cacheKey?: string;
  onSelect?(item: JarItem): void;
  ref?: Ref<PhysicsJarHandle>;
  /** Frames: the window's by default (a test drives its own). */
  frames?: { request(cb: (t: number) => void): number; cancel(id: number): void };
  reducedMotion?: boolean;
}

const windowFrames = {
  request: (cb: (t: number) => void) => requestAnimationFrame(cb),
  cancel: (id: number) => cancelAnimationFrame(id),
};

export function prefersReducedMotion(): boolean {
  return typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches;
}

export function PhysicsJar(props: PhysicsJarProps) {
  const { items, jarSkin, fruitSkin, tilt, cache, cacheKey = '', onSelect, ref, frames = windowFrames } = props;
  const reduced = props.reducedMotion ?? prefersReducedMotion();
  const sway = props.autoShake && !reduced;
  const root = useRef<HTMLDivElement>(null);
  const layer = useRef<HTMLDivElement>(null);
  const nodes = useRef(new Map<string, HTMLElement>());
  const world = useRef<JarWorld | null>(null);
  const live = useRef({ tilt, sway, onSelect });
  live.current = { tilt, sway, onSelect };
  const kick = useRef<() => void>(() => undefined);
  // Rebuilt only when the fruits themselves change, not for a new array of the same fruits.
  const signature = items.map((i) => `${i.key}=${i.fruit.id}`).join('|');
  const stableItems = useMemo(() => items, [signature]); // eslint-disable-line react-hooks/exhaustive-deps

  useEffect(() => {
    const w = createJarWorld(stableItems, cache?.get(cacheKey) ?? null);
    world.current = w;
    if (reduced) for (let i = 0; i < REDUCED_MOTION_STEPS; i += 1) w.step(1000 / 120, 0, false);
    const written = new Set<string>();
    const paint = () => {
      for (const [key, body] of w.bodies) {
        const node = nodes.current.get(key);
        if (!node) continue;
        if (body.isSleeping && written.has(key)) continue;
        if (!written.has(key)) node.style.visibility = 'visible';
        written.add(key);
        node.style.transform = `translate(${body.position.x}px, ${body.position.y}px) rotate(${body.angle}rad)`;
      }
      for (const [key] of nodes.current) if (!w.bodies.has(key)) written.delete(key);
    };
    let frame: number | null = null;
    let last = 0;
    const tick = (t: number) => {
      frame = null;
      const dt = last === 0 ? 1000 / 60 : t - last;
      last = t;
      w.step(dt, live.current.tilt, live.current.sway);
      paint();
      // Under the sway gravity never settles; the world says when the pile has stopped following it.
      const following = !live.current.sway && Math.abs(w.engine.gravity.x - Math.sin((live.current.tilt * Math.PI) / 180)) > 0.001;
      if (!w.resting() || following) {
        frame = frames.request(tick);
      } else {
        last = 0;
      }
    };
    const start = () => {
      if (frame !== null || document.visibilityState === 'hidden') return;
      last = 0;
      frame = frames.request(tick);
    };
    const stop = () => {
      if (frame !== null) frames.cancel(frame);
      frame = null;
      last = 0;
    };
    const onVisibility = () => (document.visibilityState === 'hidden' ? stop() : start());
    kick.current = start;
    paint();
    start();
    document.addEventListener('visibilitychange', onVisibility);
    return () => {
      document.removeEventListener('visibilitychange', onVisibility);
      stop();
      kick.current = () => undefined;
      cache?.set(cacheKey, w.snapshot());
      w.dispose();
      world.current = null;
    };
    // `frames` and `reduced` are fixed for the jar's life.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [stableItems, cache, cacheKey]);

  // A new tilt or sway setting moves gravity: the loop wakes to follow it.
  useEffect(() => kick.current(), [tilt, sway]);

  useImperativeHandle(ref, () => ({
    shake: () => {
      world.current?.shake();
      kick.current();
    },
  }), []);

  // The layer is laid out in jar units and scaled to the element's width.
  useEffect(() => {
    const el = root.current;
    if (!el) return;
    const fit = () => layer.current?.style.setProperty('--jar-scale', String(el.clientWidth / JAR_GEOMETRY.width));
    fit();
    if (typeof ResizeObserver !== 'function') return;
    const observer = new ResizeObserver(fit);
    observer.observe(el);
    return () => observer.disconnect();
  }, []);

  const drag = useRef<{ id: number; x: number; y: number; moved: boolean; item: JarItem | null } | null>(null);
  const toJar = (e: { clientX: number; clientY: number }) => {
    const rect = root.current!.getBoundingClientRect();
    const scale = rect.width / JAR_GEOMETRY.width || 1;
    return { x: (e.clientX - rect.left) / scale, y: (e.clientY - rect.top) / scale };
  };
  const end = (select: boolean) => {
    const d = drag.current;
    drag.current = null;
    world.current?.release();
    kick.current();
    if (select && d && !d.moved && d.item) live.current.onSelect?.(d.item);
  };

  const glass = JAR_GLASS[jarSkin] ?? JAR_GLASS.GRAY;
  return (
    <div
      ref={root}
      className={styles.jar}
      role="group"
      aria-label={JAR_LABEL}
      data-jar-skin={jarSkin}
      data-fruit-skin={fruitSkin}
      data-fruit-count={items.length}
      onPointerDown={(e) => {
        if (e.button !== 0 || !world.current) return;
        const item = world.current.grab(toJar(e));
        if (!item) return;
        e.currentTarget.setPointerCapture?.(e.pointerId);
        drag.current = { id: e.pointerId, x: e.clientX, y: e.clientY, moved: false, item };
        kick.current();
      }}
      onPointerMove={(e) => {
        const d = drag.current;
        if (!d || d.id !== e.pointerId) return;
        if (Math.hypot(e.clientX - d.x, e.clientY - d.y) > DRAG_PX) d.moved = true;
        world.current?.move(toJar(e));
        kick.current();
      }}
      onPointerUp={(e) => drag.current?.id === e.pointerId && end(true)}
      onPointerCancel={() => end(false)}
      onLostPointerCapture={() => drag.current && end(false)}
    >
      <div ref={layer} className={styles.layer}>
        <JarGlass glass={glass} part="back" />
        {items.map((item) => {
          const [w, h] = jarItemSize(item);
          const picture = item.craft ? { image: item.fruit.image, overlay: null } : fruitSkinImage(item.fruit.id, fruitSkin);
          const style = { width: w, height: h, marginLeft: -w / 2, marginTop: -h / 2, '--fruit-mask': `url(${picture.image})` } as CSSProperties;
          return (
            <span
              key={item.key}
              ref={(node) => {
                if (node) nodes.current.set(item.key, node);
                else nodes.current.delete(item.key);
              }}
              className={styles.fruit}
              style={style}
              data-key={item.key}
              data-fruit={item.fruit.id}
            >
              <img src={picture.image} alt={item.fruit.name} draggable={false} />
              {picture.overlay && <img className={styles.overlay} src={picture.overlay} alt="" aria-hidden draggable={false} />}
            </span>
          );
        })}
        <JarGlass glass={glass} part="front" />
      </div>
    </div>
  );
}

/** Our jar drawing in jar units; its inner outline is the physics outline. */
function JarGlass({ glass, part }: { glass: { rim: string; glass: string; shine: string }; part: 'back' | 'front' }) {
  const { left, right, top, bottom, radius: r } = JAR_GEOMETRY;
  // The glass wall lies outside the inner outline, so it never covers a fruit resting on it.
  const rounded = (o: number) => {
    const [l, t, rt, b, rr] = [left - o, top - o, right + o, bottom + o, r + o];
    return `M${l + rr} ${t} H${rt - rr} A${rr} ${rr} 0 0 1 ${rt} ${t + rr} V${b - rr} A${rr} ${rr} 0 0 1 ${rt - rr} ${b} H${l + rr} A${rr} ${rr} 0 0 1 ${l} ${b - rr} V${t + rr} A${rr} ${rr} 0 0 1 ${l + rr} ${t} Z`;
  };
  const outline = rounded(0);
  const mid = (left + right) / 2;
  return (
    <svg className={styles.glass} viewBox={`0 0 ${JAR_GEOMETRY.width} ${JAR_VIEW_HEIGHT}`} aria-hidden="true">
      {part === 'back' ? (
        <path d={outline} fill={glass.glass} opacity="0.28" />
      ) : (
        <>
          <path d={rounded(5)} fill="none" stroke={glass.rim} strokeWidth="10" opacity="0.85" />
          <path d={`M${left + 22} ${top + r} Q${left + 16} ${(top + bottom) / 2} ${left + 24} ${bottom - r}`} fill="none" stroke={glass.shine} strokeWidth="9" strokeLinecap="round" opacity="0.55" />
          <rect x={mid - 92} y={top - 38} width="184" height="30" rx="10" fill={glass.rim} />
          <rect x={mid - 104} y={top - 66} width="208" height="32" rx="12" fill={glass.rim} opacity="0.9" />
          <rect x={mid - 84} y={top - 58} width="90" height="8" rx="4" fill={glass.shine} opacity="0.5" />
        </>
      )}
    </svg>
  );
}
