// The full-screen opening of fruit boxes: the box gathers light, trembles and opens, the fruits
// tumble out onto the floor and the result card follows. Drawn on a canvas whose frames stop
// when the sequence ends; with reduced motion the result shows at once.
import { type CSSProperties, useEffect, useMemo, useRef, useState } from 'react';
import { Button } from 'antd';
import { useLayer } from '../ui';
import {
  BOX_ANCHOR, boxTremble, clamp01, easeInOut, easeOut, flashOpacity, hash, type OverlayFruit, overlayTimeline, recipeLine,
  reopenCount, rewardLine, shownDrops, spawnFruit, stepOverlayFruits, type OverlayTimeline,
} from './box_overlay_model';
import type { FruitDrop } from './fruit_store';
import { fruitById, RARITY_META } from './fruits';
import { prefersReducedMotion } from './PhysicsJar';
import styles from './FruitBoxOpenOverlay.module.css';

export const CELEBRATION_PATH = '/lottie/celebrate.json';

export interface FruitBoxOpenOverlayProps {
  fruits: readonly FruitDrop[];
  batchSize: number;
  remainingCount: number;
  onDismiss(): void;
  onOpenMore(n: number): void;
  reducedMotion?: boolean;
}

const STARS = 26;
const GOLDEN_ANGLE = Math.PI * (3 - Math.sqrt(5));

export function FruitBoxOpenOverlay({ fruits, batchSize, remainingCount, onDismiss, onOpenMore, reducedMotion }: FruitBoxOpenOverlayProps) {
  const reduced = reducedMotion ?? prefersReducedMotion();
  const drops = useMemo(() => shownDrops(fruits), [fruits]);
  const timeline = useMemo(() => overlayTimeline(fruits), [fruits]);
  const [revealed, setRevealed] = useState(reduced);
  const canvas = useRef<HTMLCanvasElement>(null);
  const celebration = useRef<HTMLDivElement>(null);
  const { zIndex } = useLayer(true, { onEscape: onDismiss });

  useEffect(() => {
    if (reduced || drops.length === 0) return;
    const el = canvas.current;
    const ctx = el?.getContext('2d');
    if (!el || !ctx) return;
    const images = drops.map((d) => {
      const img = new Image();
      img.src = fruitById(d.fruitId)!.image;
      return img;
    });
    const bodies: (OverlayFruit | null)[] = drops.map(() => null);
    let frame = 0;
    let start = 0;
    let last = 0;
    let done = false;
    const draw = (now: number) => {
      if (start === 0) start = now;
      const t = now - start;
      const dt = last === 0 ? 0 : (now - last) / 1000;
      last = now;
      const ratio = window.devicePixelRatio || 1;
      const width = el.clientWidth;
      const height = el.clientHeight;
      if (el.width !== Math.round(width * ratio) || el.height !== Math.round(height * ratio)) {
        el.width = Math.round(width * ratio);
        el.height = Math.round(height * ratio);
      }
      ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
      const cx = width / 2;
      const cy = height * BOX_ANCHOR;
      timeline.spawns.forEach((at, i) => {
        if (t >= at && !bodies[i]) bodies[i] = spawnFruit(i, cx, cy);
      });
      const live = bodies.filter((b): b is OverlayFruit => b !== null);
      stepOverlayFruits(live, dt, width, height);
      paintScene(ctx, width, height, t, timeline, bodies, images);
      if (!done && t >= timeline.reveal) {
        done = true;
        setRevealed(true);
      }
      if (t < timeline.end) frame = requestAnimationFrame(draw);
    };
    frame = requestAnimationFrame(draw);
    return () => cancelAnimationFrame(frame);
  }, [drops, timeline, reduced]);

  // The celebration plays once, 300 ms after a rich batch is revealed.
  useEffect(() => {
    if (!revealed || !timeline.rich || !celebration.current) return;
    let animation: { destroy(): void } | null = null;
    let live = true;
    const timer = window.setTimeout(() => {
      // The player is loaded only for a celebration.
      void import('lottie-web').then(({ default: lottie }) => {
        if (!live || !celebration.current) return;
        const played = lottie.loadAnimation({ container: celebration.current, renderer: 'svg', loop: false, autoplay: true, path: CELEBRATION_PATH });
        animation = played;
        played.addEventListener('complete', () => played.destroy());
      }, () => undefined);
    }, 300);
    return () => {
      live = false;
      window.clearTimeout(timer);
      animation?.destroy();
    };
  }, [revealed, timeline.rich]);

  const more = reopenCount(batchSize, remainingCount);
  const rewards = rewardLine(drops);
  const recipes = recipeLine(drops);
  return (
    <div className={styles.overlay} role="dialog" aria-modal="true" aria-label="开启水果盲盒" style={{ zIndex }} data-layer-z={zIndex}
      data-rarity={timeline.rarity} data-revealed={revealed ? 'true' : 'false'}>
      <canvas ref={canvas} className={styles.canvas} aria-hidden="true" style={reduced ? { background: backdrop(timeline.glow) } : undefined} />
      {revealed && drops.length > 0 ? (
        <div className={styles.result} style={{ '--glow': timeline.glow } as CSSProperties}>
          <div className={styles.kicker}>恭喜获得</div>
          {drops.length === 1 ? (
            <SingleCard drop={drops[0]} />
          ) : (
            <>
              <div className={styles.count}>{`${drops.length} 个水果`}</div>
              <ul className={styles.grid}>
                {drops.map((d, i) => {
                  const f = fruitById(d.fruitId)!;
                  return (
                    <li key={d.id} style={{ animationDelay: `${i * 45}ms` }}>
                      <img src={f.image} alt="" />
                      <span className={styles.gridName}>{f.name}</span>
                      <span className={styles.grade} style={{ color: RARITY_META[f.rarity].color }}>{RARITY_META[f.rarity].grade}</span>
                    </li>
                  );
                })}
              </ul>
            </>
          )}
          {rewards && <div className={styles.line}>{rewards}</div>}
          {recipes && <div className={styles.line}>{recipes}</div>}
          <div className={styles.actions}>
            {more > 0 && <Button autoInsertSpace={false} size="large" onClick={() => onOpenMore(more)}>{`再开${more}个`}</Button>}
            <Button autoInsertSpace={false} size="large" type="primary" onClick={onDismiss}>开心收下</Button>
          </div>
        </div>
      ) : null}
      <div ref={celebration} className={styles.celebration} aria-hidden="true" />
    </div>
  );
}

function SingleCard({ drop }: { drop: FruitDrop }) {
  const f = fruitById(drop.fruitId)!;
  const meta = RARITY_META[f.rarity];
  return (
    <div className={styles.card} style={{ borderColor: meta.color }}>
      <span className={styles.cardGrade} style={{ background: meta.color }}>{meta.grade}</span>
      <img src={f.image} alt="" className={styles.cardImage} />
      <div className={styles.cardName}>{f.name}</div>
      <div className={styles.cardLabel} style={{ color: meta.color }}>{meta.label}</div>
    </div>
  );
}

const backdrop = (glow: string) => `radial-gradient(circle at 50% 27%, ${glow}55, transparent 45%), linear-gradient(#141028, #05040d)`;

function paintScene(
  ctx: CanvasRenderingContext2D, width: number, height: number, t: number, tl: OverlayTimeline,
  bodies: readonly (OverlayFruit | null)[], images: readonly HTMLImageElement[],
) {
  const cx = width / 2;
  const cy = height * BOX_ANCHOR;
  const entrance = easeOut(clamp01(t / tl.entranceEnd));
  const gather = easeInOut(clamp01((t - tl.gatherStart) / (tl.gatherEnd - tl.gatherStart)));
  const bloom = clamp01((t - tl.lidOpen) / 760);
  const revealedTint = t >= tl.reveal;

  // Background: dark gradient, vignette, twinkling stars on a golden-angle spiral.
  const bg = ctx.createLinearGradient(0, 0, 0, height);
  bg.addColorStop(0, '#161130');
  bg.addColorStop(1, '#05040d');
  ctx.fillStyle = bg;
  ctx.fillRect(0, 0, width, height);
  const reach = Math.hypot(width, height) / 2;
  for (let i = 0; i < STARS; i += 1) {
    const a = i * GOLDEN_ANGLE;
    const d = Math.sqrt((i + 0.5) / STARS) * reach;
    const twinkle = 0.25 + 0.35 * (0.5 + 0.5 * Math.sin(t / 600 + i * 1.7));
    ctx.globalAlpha = twinkle * entrance;
    ctx.fillStyle = revealedTint ? tl.glow : '#ffffff';
    ctx.beginPath();
    ctx.arc(cx + Math.cos(a) * d, height / 2 + Math.sin(a) * d, 1.2 + hash(i) * 1.3, 0, Math.PI * 2);
    ctx.fill();
  }
  ctx.globalAlpha = 1;
  const vignette = ctx.createRadialGradient(cx, height / 2, reach * 0.4, cx, height / 2, reach);
  vignette.addColorStop(0, 'rgba(0,0,0,0)');
  vignette.addColorStop(1, 'rgba(0,0,0,0.55)');
  ctx.fillStyle = vignette;
  ctx.fillRect(0, 0, width, height);

  // Glow at the box, growing with the gather and the bloom.
  const glowRadius = 80 + 140 * gather + 220 * easeOut(bloom);
  const glow = ctx.createRadialGradient(cx, cy, 0, cx, cy, glowRadius);
  glow.addColorStop(0, `${tl.glow}cc`);
  glow.addColorStop(1, `${tl.glow}00`);
  ctx.globalAlpha = entrance * (0.35 + 0.65 * Math.max(gather, 1 - bloom * 0.6));
  ctx.fillStyle = glow;
  ctx.fillRect(cx - glowRadius, cy - glowRadius, glowRadius * 2, glowRadius * 2);
  ctx.globalAlpha = 1;

  // Rings: two while gathering, one (rich: two) blooming out.
  ctx.strokeStyle = tl.glow;
  ctx.lineWidth = 2;
  if (t >= tl.gatherStart && t < tl.gatherEnd) {
    for (let k = 0; k < 2; k += 1) {
      const phase = ((t - tl.gatherStart) / 700 + k / 2) % 1;
      ctx.globalAlpha = (1 - phase) * 0.6;
      ctx.beginPath();
      ctx.arc(cx, cy, 150 * (1 - phase) + 40, 0, Math.PI * 2);
      ctx.stroke();
    }
  }
  if (bloom > 0 && bloom < 1) {
    for (let k = 0; k < (tl.rich ? 2 : 1); k += 1) {
      const phase = clamp01(bloom * 1.2 - k * 0.2);
      ctx.globalAlpha = (1 - phase) * 0.8;
      ctx.beginPath();
      ctx.arc(cx, cy, 40 + 320 * easeOut(phase), 0, Math.PI * 2);
      ctx.stroke();
    }
  }
  ctx.globalAlpha = 1;

  // Rays during the bloom.
  if (t >= tl.lidOpen && t < tl.bloomEnd + 400) {
    const rays = tl.rich ? 12 : 8;
    const fade = 1 - clamp01((t - tl.bloomEnd) / 400);
    ctx.save();
    ctx.translate(cx, cy);
    ctx.rotate(t / 2400);
    ctx.fillStyle = tl.glow;
    for (let k = 0; k < rays; k += 1) {
      ctx.rotate((Math.PI * 2) / rays);
      ctx.globalAlpha = 0.16 * fade * Math.min(1, bloom * 3);
      ctx.beginPath();
      ctx.moveTo(0, 0);
      ctx.lineTo(-14, -Math.max(width, height));
      ctx.lineTo(14, -Math.max(width, height));
      ctx.fill();
    }
    ctx.restore();
  }

  // Motes: drawn in while gathering, scattered after the opening.
  const motes = tl.rich ? 42 : 30;
  ctx.fillStyle = tl.glow;
  for (let k = 0; k < motes; k += 1) {
    const base = 60 + 220 * hash(k + 11);
    const r = t < tl.lidOpen ? base * (1 - 0.7 * gather) : base * 0.3 + 600 * easeOut(clamp01((t - tl.lidOpen) / 1400));
    const a = hash(k + 3) * Math.PI * 2 + t / (900 + 600 * hash(k + 7));
    ctx.globalAlpha = entrance * (t < tl.lidOpen ? 0.3 + 0.6 * gather : 1 - clamp01((t - tl.lidOpen) / 1400));
    ctx.beginPath();
    ctx.arc(cx + Math.cos(a) * r, cy + Math.sin(a) * r, 1.5 + 2 * hash(k + 19), 0, Math.PI * 2);
    ctx.fill();
  }
  ctx.globalAlpha = 1;

  // The box: enters, trembles, opens its lid, fades before the reveal.
  const fade = 1 - clamp01((t - tl.boxFadeStart) / 420);
  if (fade > 0) {
    const { angle, dy } = boxTremble(t, tl);
    const lid = easeOut(clamp01((t - tl.lidOpen) / 520));
    ctx.save();
    ctx.globalAlpha = fade * entrance;
    ctx.translate(cx, cy + (1 - entrance) * 80 + dy);
    ctx.rotate((angle * Math.PI) / 180);
    paintBox(ctx, tl.glow, lid);
    ctx.restore();
  }

  // Fruits: fade in and grow with an overshoot over 420 ms after their spawn.
  bodies.forEach((b, i) => {
    if (!b) return;
    const p = clamp01((t - tl.spawns[i]) / 420);
    const grow = p < 1 ? 0.4 + 0.6 * (1 + 2.2 * (p - 1) ** 3 + 1.2 * (p - 1) ** 2) : 1;
    ctx.save();
    ctx.globalAlpha = Math.min(1, 2.4 * p);
    ctx.translate(b.x, b.y);
    ctx.rotate(b.angle);
    const size = b.r * 2 * grow;
    if (images[i].complete && images[i].naturalWidth > 0) ctx.drawImage(images[i], -size / 2, -size / 2, size, size);
    ctx.restore();
  });

  const flash = flashOpacity(t, tl);
  if (flash > 0) {
    ctx.fillStyle = `rgba(255,255,255,${flash})`;
    ctx.fillRect(0, 0, width, height);
  }
}

/** Our box: a ribboned chest whose lid swings up as `lid` goes from 0 to 1. */
function paintBox(ctx: CanvasRenderingContext2D, glow: string, lid: number) {
  const w = 120;
  const h = 84;
  const body = ctx.createLinearGradient(0, 0, 0, h);
  body.addColorStop(0, '#6d4bd1');
  body.addColorStop(1, '#3b2784');
  ctx.fillStyle = body;
  roundRect(ctx, -w / 2, -h / 2 + 14, w, h, 14);
  ctx.fill();
  ctx.fillStyle = glow;
  ctx.fillRect(-9, -h / 2 + 14, 18, h);
  ctx.save();
  ctx.translate(-w / 2 - 4, -h / 2 + 14);
  ctx.rotate(-lid * 1.15);
  ctx.fillStyle = '#8a66f0';
  roundRect(ctx, 0, -26, w + 8, 28, 10);
  ctx.fill();
  ctx.fillStyle = glow;
  ctx.fillRect(w / 2 - 5, -26, 18, 28);
  ctx.restore();
}

function roundRect(ctx: CanvasRenderingContext2D, x: number, y: number, w: number, h: number, r: number) {
  ctx.beginPath();
  ctx.moveTo(x + r, y);
  ctx.arcTo(x + w, y, x + w, y + h, r);
  ctx.arcTo(x + w, y + h, x, y + h, r);
  ctx.arcTo(x, y + h, x, y, r);
  ctx.arcTo(x, y, x + w, y, r);
  ctx.closePath();
}
