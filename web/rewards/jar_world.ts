// The jar's rigid-body world on matter-js: the rounded inner outline as static wall segments,
// one sleeping-capable body per fruit dropped in at a fixed cadence, gravity that follows the
// tilt, the gentle sway and the shake, and a spring for dragging. Stepped at a fixed 120 Hz.
// The sway wakes the pile only while it visibly moves: once no fruit has gone further than
// SWAY_VISIBLE_UNITS over a whole sway period, the pile may sleep until the user touches it.
import Matter from 'matter-js';
import { JAR_GEOMETRY, type JarItem, jarItemSize, seed } from './jar_model';

const { Bodies, Body, Composite, Constraint, Engine, Query, Sleeping } = Matter;

export const STEP_MS = 1000 / 120;
export const MAX_CATCH_UP_MS = 50;
export const FIRST_DROP_MS = 200;
export const DROP_EVERY_MS = 35;
export const SHAKE_MS = 900;
const WALL_THICKNESS = 16;
const DRAG_INSET = 20;
const WAKE_GRAVITY_CHANGE = 0.03;
/** One period of the sway's sideways gravity, sin(0.0025 t). */
export const SWAY_PERIOD_MS = (2 * Math.PI) / 0.0025;
/** About a pixel and a half at the page's jar size: less is a shimmer, not a sway. */
export const SWAY_VISIBLE_UNITS = 2;

export interface JarPoint {
  x: number;
  y: number;
}

export interface BodyState {
  key: string;
  x: number;
  y: number;
  angle: number;
  vx: number;
  vy: number;
  av: number;
}

export interface JarWorld {
  step(ms: number, tilt: number, autoShake: boolean): void;
  shake(): void;
  grab(point: JarPoint): JarItem | null;
  move(point: JarPoint): void;
  release(): void;
  snapshot(): BodyState[];
  dispose(): void;
  /** Nothing moves, nothing is queued, no spring holds a fruit and no shake runs. */
  resting(): boolean;
  /** The sway has stopped waking the pile: it went a whole period without visible motion. */
  readonly swayCalm: boolean;
  readonly bodies: ReadonlyMap<string, Matter.Body>;
  readonly engine: Matter.Engine;
  readonly time: number;
}

/** The inner outline: four quarter arcs of 13 points, clockwise on screen, 52 points in all. */
export function jarOutline(): JarPoint[] {
  const { left, right, top, bottom, radius: r } = JAR_GEOMETRY;
  const corners: [number, number, number][] = [
    [left + r, top + r, Math.PI],
    [right - r, top + r, 1.5 * Math.PI],
    [right - r, bottom - r, 0],
    [left + r, bottom - r, 0.5 * Math.PI],
  ];
  const points: JarPoint[] = [];
  for (const [cx, cy, from] of corners) {
    for (let i = 0; i <= 12; i += 1) {
      const a = from + (i * Math.PI) / 24;
      points.push({ x: cx + r * Math.cos(a), y: cy + r * Math.sin(a) });
    }
  }
  return points;
}

function wallSegments(): Matter.Body[] {
  const points = jarOutline();
  return points.map((p, i) => {
    const q = points[(i + 1) % points.length];
    const dx = q.x - p.x;
    const dy = q.y - p.y;
    const length = Math.hypot(dx, dy);
    // Clockwise on screen, the outward normal of (dx, dy) is (dy, -dx).
    const nx = dy / length;
    const ny = -dx / length;
    const half = WALL_THICKNESS / 2;
    return Bodies.rectangle((p.x + q.x) / 2 + nx * half, (p.y + q.y) / 2 + ny * half, length + 3, WALL_THICKNESS, {
      isStatic: true,
      angle: Math.atan2(dy, dx),
      friction: 0.45,
      restitution: 0.16,
    });
  });
}

function fruitBody(item: JarItem, x: number, y: number): Matter.Body {
  const [w, h] = jarItemSize(item);
  const body = Bodies.circle(x, y, h * 0.44, {
    friction: 0.38,
    frictionStatic: 0.65,
    frictionAir: 0.012,
    restitution: 0.24,
    density: 0.002,
    sleepThreshold: 90,
  });
  Body.scale(body, w / h, 1);
  return body;
}

export function createJarWorld(items: readonly JarItem[], snapshot: readonly BodyState[] | null = null): JarWorld {
  const engine = Engine.create({
    enableSleeping: true,
    positionIterations: 10,
    velocityIterations: 8,
    constraintIterations: 4,
    gravity: { x: 0, y: 1, scale: 0.0012 },
  });
  const walls = wallSegments();
  Composite.add(engine.world, walls);
  const bodies = new Map<string, Matter.Body>();
  const itemOf = new Map<Matter.Body, JarItem>();
  const saved = new Map((snapshot ?? []).map((s) => [s.key, s]));
  const queue: JarItem[] = [];
  for (const item of items) {
    const state = saved.get(item.key);
    if (!state) {
      queue.push(item);
      continue;
    }
    const body = fruitBody(item, state.x, state.y);
    Body.setAngle(body, state.angle);
    Body.setVelocity(body, { x: state.vx, y: state.vy });
    Body.setAngularVelocity(body, state.av);
    bodies.set(item.key, body);
    itemOf.set(body, item);
    Composite.add(engine.world, body);
  }
  let time = 0;
  let accumulator = 0;
  let nextDrop = FIRST_DROP_MS;
  let shakeEnd = -1;
  let wokenAtX = Number.NaN;
  let spring: Matter.Constraint | null = null;
  let disposed = false;
  // The sway's watch: where each fruit was when the period began and how far any has gone since.
  let swayCalm = false;
  let watchFrom = Number.NaN;
  let watchStart = new Map<Matter.Body, JarPoint>();
  let watchMoved = 0;
  let lastTilt = Number.NaN;
  let lastSway = false;
  const disturb = () => {
    swayCalm = false;
    watchFrom = Number.NaN;
  };
  const watchSway = () => {
    if (Number.isNaN(watchFrom)) {
      watchFrom = time;
      watchStart = new Map([...bodies.values()].map((b) => [b, { x: b.position.x, y: b.position.y }]));
      watchMoved = 0;
      return;
    }
    for (const [b, p] of watchStart) watchMoved = Math.max(watchMoved, Math.hypot(b.position.x - p.x, b.position.y - p.y));
    if (watchMoved >= SWAY_VISIBLE_UNITS) watchFrom = Number.NaN;
    else if (time - watchFrom >= SWAY_PERIOD_MS) swayCalm = true;
  };

  const wakeAll = () => {
    for (const body of bodies.values()) Sleeping.set(body, false);
  };

  const drop = (item: JarItem) => {
    const s = seed(item.key);
    const body = fruitBody(item, 110 + 128 * s, JAR_GEOMETRY.top + JAR_GEOMETRY.radius + 15);
    Body.setAngle(body, (s - 0.5) * 0.8);
    Body.setVelocity(body, { x: (s - 0.5) * 1.6, y: 0 });
    disturb();
    bodies.set(item.key, body);
    itemOf.set(body, item);
    Composite.add(engine.world, body);
  };

  const clamp = (p: JarPoint): JarPoint => {
    const { left, right, top, bottom, radius } = JAR_GEOMETRY;
    const x = Math.min(right - DRAG_INSET, Math.max(left + DRAG_INSET, p.x));
    const y = Math.min(bottom - DRAG_INSET, Math.max(top + DRAG_INSET, p.y));
    // The walls are rounded: in a corner the anchor stays the inset inside the arc too, or the
    // spring would pull the fruit through the glass.
    const cx = Math.min(right - radius, Math.max(left + radius, x));
    const cy = Math.min(bottom - radius, Math.max(top + radius, y));
    const dx = x - cx;
    const dy = y - cy;
    const reach = radius - DRAG_INSET;
    const d = Math.hypot(dx, dy);
    return d <= reach ? { x, y } : { x: cx + (dx / d) * reach, y: cy + (dy / d) * reach };
  };

  const release = () => {
    if (!spring) return;
    Composite.remove(engine.world, spring);
    spring = null;
  };

  return {
    bodies,
    engine,
    get time() {
      return time;
    },
    get swayCalm() {
      return swayCalm;
    },
    step(ms, tilt, autoShake) {
      if (disposed) return;
      accumulator += Math.min(MAX_CATCH_UP_MS, Math.max(0, Number.isFinite(ms) ? ms : 0));
      const radians = (tilt * Math.PI) / 180;
      if (radians !== lastTilt || (autoShake && !lastSway)) disturb();
      lastTilt = radians;
      lastSway = autoShake;
      while (accumulator >= STEP_MS) {
        accumulator -= STEP_MS;
        time += STEP_MS;
        if (queue.length > 0 && time >= nextDrop) {
          drop(queue.shift()!);
          nextDrop += DROP_EVERY_MS;
        }
        const gx = Math.sin(radians) + (autoShake ? 0.16 * Math.sin(0.0025 * time) : 0) + (time < shakeEnd ? 1.6 * Math.sin(0.032 * time) : 0);
        const gy = Math.cos(radians) + (autoShake ? 0.035 * Math.cos(0.0015 * time) : 0);
        engine.gravity.x = gx;
        engine.gravity.y = gy;
        if (!(Math.abs(gx - wokenAtX) <= WAKE_GRAVITY_CHANGE)) {
          wokenAtX = gx;
          if (!swayCalm || time < shakeEnd) wakeAll();
        }
        Engine.update(engine, STEP_MS);
        if (autoShake && !swayCalm && queue.length === 0 && spring === null && time >= shakeEnd) watchSway();
      }
    },
    shake() {
      if (disposed) return;
      shakeEnd = time + SHAKE_MS;
      disturb();
      wakeAll();
      const t = String(time);
      for (const [key, body] of bodies) {
        Body.setVelocity(body, { x: (seed(key + t) - 0.5) * 6, y: -3 - 4 * seed(key) });
        Body.setAngularVelocity(body, (seed(key) - 0.5) * 0.15);
      }
    },
    grab(point) {
      release();
      const hits = Query.point([...bodies.values()], point);
      if (hits.length === 0) return null;
      // The last added lies on top.
      const body = hits[hits.length - 1];
      disturb();
      Sleeping.set(body, false);
      const anchor = clamp(point);
      const offset = { x: point.x - body.position.x, y: point.y - body.position.y };
      // The engine turns the offset with the fruit from here on.
      spring = Constraint.create({
        pointA: anchor,
        bodyB: body,
        pointB: offset,
        stiffness: 0.12,
        damping: 0.15,
        length: 0,
      });
      Composite.add(engine.world, spring);
      return itemOf.get(body) ?? null;
    },
    move(point) {
      if (!spring) return;
      const p = clamp(point);
      spring.pointA.x = p.x;
      spring.pointA.y = p.y;
      if (spring.bodyB) Sleeping.set(spring.bodyB, false);
    },
    release,
    snapshot() {
      return [...bodies].map(([key, b]) => ({
        key, x: b.position.x, y: b.position.y, angle: b.angle, vx: b.velocity.x, vy: b.velocity.y, av: b.angularVelocity,
      }));
    },
    resting() {
      if (queue.length > 0 || spring !== null || time < shakeEnd) return false;
      for (const body of bodies.values()) if (!body.isSleeping) return false;
      return true;
    },
    dispose() {
      if (disposed) return;
      disposed = true;
      release();
      Composite.clear(engine.world, false, true);
      Engine.clear(engine);
      bodies.clear();
      itemOf.clear();
      queue.length = 0;
    },
  };
}
