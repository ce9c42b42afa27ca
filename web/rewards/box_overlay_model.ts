// The opening sequence of fruit boxes as numbers: the timeline set by the rarest fruit, the small
// circle simulation the fruits fall in, the vault's accents and the result's summary lines.
import type { FruitDrop } from './fruit_store';
import { type Fruit, fruitById, type FruitRarity, RARITY_ORDER, REWARD_META, type FruitRewardType } from './fruits';

export const RARITY_GLOW: Record<FruitRarity, string> = { COMMON: '#67D98A', RARE: '#5DB7FF', EPIC: '#C47CFF', LEGENDARY: '#FFD369' };
export const PACE: Record<FruitRarity, number> = { COMMON: 1, RARE: 1.08, EPIC: 1.22, LEGENDARY: 1.36 };
export const BOX_ANCHOR = 0.27;
export const GRAVITY = 1680;
export const RESTITUTION = 0.34;
export const FRICTION = 0.28;
export const FLOOR_PADDING = 28;
export const MAX_SPEED = 1600;
export const FRUIT_RADIUS = 36;

export const RARITY_COPY: Record<FruitRarity, { text: string; percent: string }> = {
  COMMON: { text: '常见水果，专注时经常遇见', percent: '62.5%' },
  RARE: { text: '需要一些运气，值得期待', percent: '25%' },
  EPIC: { text: '珍贵的专注奖励，收集不易', percent: '10%' },
  LEGENDARY: { text: '传说中的水果，专注大师才能获得', percent: '2.5%' },
};

export function accentForMinutes(minutes: number): string {
  if (minutes >= 60) return '#FFB74D';
  if (minutes >= 45) return '#26A69A';
  if (minutes >= 30) return '#43B77A';
  return '#9CCC65';
}

export interface OverlayTimeline {
  rarity: FruitRarity;
  glow: string;
  pace: number;
  rich: boolean;
  entranceEnd: number;
  gatherStart: number;
  gatherEnd: number;
  lidOpen: number;
  lidEnd: number;
  bloomEnd: number;
  flashEnd: number;
  spawns: number[];
  boxFadeStart: number;
  boxFadeEnd: number;
  reveal: number;
  end: number;
}

/** The drops the overlay shows: those whose fruit the catalogue knows. */
export const shownDrops = (drops: readonly FruitDrop[]) => drops.filter((d) => fruitById(d.fruitId) !== null);

export function highestRarity(fruits: readonly Pick<Fruit, 'rarity'>[]): FruitRarity {
  let best = 0;
  for (const f of fruits) best = Math.max(best, RARITY_ORDER.indexOf(f.rarity));
  return RARITY_ORDER[best];
}

/** Milliseconds from the overlay's start. */
export function overlayTimeline(drops: readonly FruitDrop[]): OverlayTimeline {
  const fruits = shownDrops(drops).map((d) => fruitById(d.fruitId)!);
  const rarity = highestRarity(fruits);
  const pace = PACE[rarity];
  const gatherEnd = 720 + Math.round(1080 * pace);
  const lidOpen = gatherEnd + 260;
  const spawns = fruits.map((_, i) => lidOpen + 140 + 220 * i);
  const lastSpawn = spawns.length ? spawns[spawns.length - 1] : lidOpen;
  const reveal = lastSpawn + 1500;
  return {
    rarity,
    glow: RARITY_GLOW[rarity],
    pace,
    rich: fruits.some((f) => f.rarity === 'EPIC' || f.rarity === 'LEGENDARY'),
    entranceEnd: 720,
    gatherStart: 720,
    gatherEnd,
    lidOpen,
    lidEnd: lidOpen + 520,
    bloomEnd: lidOpen + 760,
    flashEnd: lidOpen + 680,
    spawns,
    boxFadeStart: reveal - 560,
    boxFadeEnd: reveal - 140,
    reveal,
    end: reveal + 800,
  };
}

/** How many more boxes "再开" opens: none when no box waits. */
export const reopenCount = (batchSize: number, remaining: number) => Math.max(0, Math.min(Math.max(1, batchSize), remaining));

export const easeOut = (x: number) => 1 - (1 - x) ** 3;
export const easeInOut = (x: number) => (x < 0.5 ? 4 * x ** 3 : 1 - (-2 * x + 2) ** 3 / 2);
export const clamp01 = (x: number) => Math.min(1, Math.max(0, x));

/** The box's tremble in the last 42 % of the gather: angle in degrees and a vertical nudge in px. */
export function boxTremble(t: number, timeline: OverlayTimeline): { angle: number; dy: number } {
  const gather = clamp01((t - timeline.gatherStart) / (timeline.gatherEnd - timeline.gatherStart));
  if (t < timeline.gatherStart || gather <= 0.58 || gather >= 1) return { angle: 0, dy: 0 };
  const g = Math.sin(((gather - 0.58) / 0.42) * Math.PI);
  return { angle: Math.sin(0.048 * t) * g * g * 1.05, dy: Math.sin(0.037 * t) * g * 1.4 };
}

/** The white flash after the lid opens: up to 0.48 in the first 16 %, then fading linearly. */
export function flashOpacity(t: number, timeline: OverlayTimeline): number {
  const x = (t - timeline.lidOpen) / 680;
  if (x < 0 || x >= 1) return 0;
  return x < 0.16 ? (x / 0.16) * 0.48 : 0.48 * (1 - (x - 0.16) / 0.84);
}

/** Fractional part of sin(127.1 x) × 43758.5453. */
export function hash(x: number): number {
  const v = Math.sin(127.1 * x) * 43758.5453;
  return v - Math.floor(v);
}

export interface OverlayFruit {
  x: number;
  y: number;
  vx: number;
  vy: number;
  angle: number;
  spin: number;
  r: number;
}

/** A fruit leaving the box's centre. */
export function spawnFruit(index: number, cx: number, cy: number, r = FRUIT_RADIUS): OverlayFruit {
  const h = hash(index + 1) - 0.5;
  return { x: cx + 16 * h, y: cy, vx: 196 * h, vy: -(150 + 120 * hash(index + 5)), angle: 0.2 * h, spin: 1.05 * h, r };
}

/** Advances the fruits by dt seconds (at most 0.033) in 6 sub-steps inside a box of width × height. */
export function stepOverlayFruits(fruits: OverlayFruit[], dt: number, width: number, height: number): void {
  const sub = Math.min(0.033, Math.max(0, dt)) / 6;
  const floor = height - FLOOR_PADDING;
  for (let k = 0; k < 6; k += 1) {
    for (const f of fruits) {
      f.vy += GRAVITY * sub;
      f.vx *= 1 - 0.2 * sub;
      f.spin = Math.max(-6, Math.min(6, f.spin * (1 - 0.8 * sub)));
      const speed = Math.hypot(f.vx, f.vy);
      if (speed > MAX_SPEED) {
        f.vx *= MAX_SPEED / speed;
        f.vy *= MAX_SPEED / speed;
      }
      f.x += f.vx * sub;
      f.y += f.vy * sub;
      f.angle += f.spin * sub;
      if (f.x - f.r < 0) {
        f.x = f.r;
        f.vx = Math.abs(f.vx) * RESTITUTION;
      } else if (f.x + f.r > width) {
        f.x = width - f.r;
        f.vx = -Math.abs(f.vx) * RESTITUTION;
      }
      if (f.y + f.r > floor) {
        f.y = floor - f.r;
        f.vy = f.vy > 80 ? -f.vy * RESTITUTION : 0;
        f.vx *= 0.84;
        // Touching the floor it rolls: the spin follows the sideways speed.
        f.spin += (f.vx / f.r - f.spin) * FRICTION;
      }
    }
    for (let i = 0; i < fruits.length; i += 1) {
      for (let j = i + 1; j < fruits.length; j += 1) collide(fruits[i], fruits[j]);
    }
  }
}

function collide(a: OverlayFruit, b: OverlayFruit): void {
  const dx = b.x - a.x;
  const dy = b.y - a.y;
  const d = Math.hypot(dx, dy) || 1e-6;
  const overlap = a.r + b.r - d;
  if (overlap <= 0.5) return;
  const nx = dx / d;
  const ny = dy / d;
  const push = (overlap * 0.7) / 2;
  a.x -= nx * push;
  a.y -= ny * push;
  b.x += nx * push;
  b.y += ny * push;
  const vn = (b.vx - a.vx) * nx + (b.vy - a.vy) * ny;
  if (vn >= 0) return;
  const e = -vn > 50 ? RESTITUTION : 0;
  const j = (-(1 + e) * vn) / 2;
  a.vx -= j * nx;
  a.vy -= j * ny;
  b.vx += j * nx;
  b.vy += j * ny;
  const tx = -ny;
  const ty = nx;
  const vt = (b.vx - a.vx) * tx + (b.vy - a.vy) * ty;
  const jt = Math.max(-FRICTION * j, Math.min(FRICTION * j, -vt / 2));
  a.vx -= jt * tx;
  a.vy -= jt * ty;
  b.vx += jt * tx;
  b.vy += jt * ty;
}

/** "额外获得 …" of the extra rewards, or null. */
export function rewardLine(drops: readonly FruitDrop[]): string | null {
  const counts = new Map<FruitRewardType, number>();
  for (const d of shownDrops(drops)) if (d.rewardType) counts.set(d.rewardType, (counts.get(d.rewardType) ?? 0) + 1);
  if (counts.size === 0) return null;
  return `额外获得 ${[...counts].map(([type, n]) => `${REWARD_META[type].icon}${REWARD_META[type].name} ×${n}`).join('、')}`;
}

/** "🍦 掉落配方卡 「…」，可在罐罐「合成」里使用", or null. */
export function recipeLine(drops: readonly FruitDrop[]): string | null {
  const names = drops.filter((d) => d.recipe).map((d) => `「${d.recipe!.name}」`);
  return names.length ? `🍦 掉落配方卡 ${names.join('、')}，可在罐罐「合成」里使用` : null;
}
