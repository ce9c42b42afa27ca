import Matter from 'matter-js';
import { describe, expect, it } from 'vitest';
import { JAR_GEOMETRY, JAR_SKIN_PREVIEW_FRUITS, type JarItem } from './jar_model';
import { createJarWorld, DROP_EVERY_MS, FIRST_DROP_MS, jarOutline, STEP_MS, SWAY_PERIOD_MS, SWAY_VISIBLE_UNITS } from './jar_world';

const items = (n: number): JarItem[] =>
  Array.from({ length: n }, (_, i) => ({ ...JAR_SKIN_PREVIEW_FRUITS[i % 25], key: `r${i}:0` }));

/** Runs the world for `ms` of simulated time in frames of 16 ms. */
const run = (world: ReturnType<typeof createJarWorld>, ms: number, tilt = 0, sway = false) => {
  for (let t = 0; t < ms; t += 16) world.step(16, tilt, sway);
};

const inside = (x: number, y: number) =>
  x > JAR_GEOMETRY.left - 2 && x < JAR_GEOMETRY.right + 2 && y > JAR_GEOMETRY.top - 40 && y < JAR_GEOMETRY.bottom + 2;

describe('jar world', () => {
  it('samples the inner outline as 52 points on the rounded rectangle', () => {
    const points = jarOutline();
    expect(points).toHaveLength(52);
    const { left, right, top, bottom, radius } = JAR_GEOMETRY;
    expect(points[0].x).toBeCloseTo(left);
    expect(points[0].y).toBeCloseTo(top + radius);
    expect(points[12].x).toBeCloseTo(left + radius);
    expect(points[12].y).toBeCloseTo(top);
    expect(points[26].x).toBeCloseTo(right);
    expect(points[39].y).toBeCloseTo(bottom);
  });

  it('drops queued fruits at 200 ms, then one every 35 ms of simulated time', () => {
    const world = createJarWorld(items(5));
    const countAt = (ms: number) => {
      while (world.time + STEP_MS <= ms + 1e-9) world.step(STEP_MS, 0, false);
      return world.bodies.size;
    };
    expect(countAt(FIRST_DROP_MS - STEP_MS)).toBe(0);
    expect(countAt(FIRST_DROP_MS + STEP_MS)).toBe(1);
    expect(countAt(FIRST_DROP_MS + DROP_EVERY_MS + STEP_MS)).toBe(2);
    expect(countAt(FIRST_DROP_MS + 4 * DROP_EVERY_MS + STEP_MS)).toBe(5);
    world.dispose();
  });

  it('takes at most 50 ms of elapsed time per call', () => {
    const world = createJarWorld([]);
    world.step(10_000, 0, false);
    expect(world.time).toBeLessThanOrEqual(50);
    expect(world.time).toBeGreaterThan(40);
    world.dispose();
  });

  it('is deterministic: the same fruits give the same snapshot after the same steps, shake included', () => {
    const a = createJarWorld(items(30));
    const b = createJarWorld(items(30));
    for (const w of [a, b]) {
      run(w, 2500, 12, true);
      w.shake();
      run(w, 1200, 12, true);
    }
    expect(a.snapshot()).toEqual(b.snapshot());
    a.dispose();
    b.dispose();
  });

  it('keeps fifty fruits inside the jar through a shake and lets them come to rest', () => {
    const world = createJarWorld(items(50));
    run(world, 6000);
    world.shake();
    expect(world.resting()).toBe(false);
    run(world, 10_000);
    expect(world.bodies.size).toBe(50);
    for (const s of world.snapshot()) expect(inside(s.x, s.y), `${s.key} at ${s.x},${s.y}`).toBe(true);
    expect(world.resting()).toBe(true);
    world.dispose();
  });

  it('under the sway keeps the pile awake while it visibly moves, lets it sleep once it stops, and wakes it on a touch', () => {
    const world = createJarWorld(items(8));
    run(world, 1500, 0, true);
    expect(world.resting()).toBe(false);
    let ms = 1500;
    while (!world.resting() && ms < 60_000) {
      run(world, 512, 0, true);
      ms += 512;
    }
    expect(world.swayCalm).toBe(true);
    expect(world.resting()).toBe(true);
    // Asleep under the swinging gravity: another period leaves every fruit where it lay.
    const still = world.snapshot();
    run(world, SWAY_PERIOD_MS, 0, true);
    expect(world.snapshot().map(({ key, x, y }) => ({ key, x, y }))).toEqual(still.map(({ key, x, y }) => ({ key, x, y })));
    const touches: [string, () => void, number][] = [
      ['a shake', () => world.shake(), 0],
      ['a tilt', () => undefined, 10],
      ['a grab', () => world.grab(world.snapshot()[0]), 10],
    ];
    for (const [what, touch, tilt] of touches) {
      touch();
      run(world, 200, tilt, true);
      expect(world.swayCalm, what).toBe(false);
      expect(world.resting(), what).toBe(false);
      world.release();
      while (!world.resting() && ms < 240_000) {
        run(world, 512, tilt, true);
        ms += 512;
      }
      expect(world.resting(), `at rest again after ${what}`).toBe(true);
    }
    world.dispose();
  });

  it('still sways at first: a fresh pile keeps moving past the visible limit where a still one has come to rest', () => {
    const [swaying, still] = [createJarWorld(items(12)), createJarWorld(items(12))];
    run(swaying, 6000, 0, true);
    run(still, 6000, 0, false);
    expect(still.resting()).toBe(true);
    expect(swaying.resting()).toBe(false);
    const before = swaying.snapshot();
    run(swaying, SWAY_PERIOD_MS, 0, true);
    const moved = swaying.snapshot().map((s, i) => Math.hypot(s.x - before[i].x, s.y - before[i].y));
    expect(Math.max(...moved)).toBeGreaterThan(SWAY_VISIBLE_UNITS);
    swaying.dispose();
    still.dispose();
  });

  it('tilted by 30° piles the fruits towards the right wall; upright brings them back', () => {
    const world = createJarWorld(items(20));
    const meanX = () => world.snapshot().reduce((n, s) => n + s.x, 0) / world.bodies.size;
    run(world, 5000);
    const upright = meanX();
    run(world, 5000, 30);
    const tilted = meanX();
    expect(tilted - upright).toBeGreaterThan(10);
    run(world, 6000, 0);
    expect(world.engine.gravity.x).toBeCloseTo(0);
    expect(world.engine.gravity.y).toBeCloseTo(1);
    world.dispose();
  });

  it('restores a saved pile in place instead of dropping it again', () => {
    const first = createJarWorld(items(10));
    run(first, 5000);
    const saved = first.snapshot();
    first.dispose();
    const again = createJarWorld(items(10), saved);
    expect(again.bodies.size).toBe(10);
    for (const s of saved) {
      const body = again.bodies.get(s.key)!;
      expect(body.position.x).toBeCloseTo(s.x);
      expect(body.position.y).toBeCloseTo(s.y);
    }
    // A fruit new since the snapshot is queued and dropped.
    const grown = createJarWorld(items(11), saved);
    expect(grown.bodies.size).toBe(10);
    run(grown, 400);
    expect(grown.bodies.size).toBe(11);
    again.dispose();
    grown.dispose();
  });

  it('drags the topmost fruit under the point with a spring kept inside the walls', () => {
    const world = createJarWorld(items(8));
    run(world, 5000);
    const top = world.snapshot().reduce((a, b) => (b.y < a.y ? b : a));
    expect(world.grab({ x: 5, y: 5 })).toBeNull();
    const held = world.grab({ x: top.x, y: top.y });
    expect(held?.key).toBeDefined();
    world.move({ x: 1000, y: -1000 });
    run(world, 3000);
    const body = world.bodies.get(held!.key)!;
    // Held in the top right corner, still inside the rounded glass.
    expect(body.position.x).toBeGreaterThan(JAR_GEOMETRY.right - 90);
    expect(body.position.y).toBeLessThan(JAR_GEOMETRY.top + 90);
    expect(inside(body.position.x, body.position.y)).toBe(true);
    expect(world.resting()).toBe(false);
    world.release();
    run(world, 8000);
    expect(world.resting()).toBe(true);
    world.dispose();
  });

  it('disposal removes every body and constraint and stops stepping', () => {
    const world = createJarWorld(items(6));
    run(world, 1000);
    world.grab(world.snapshot()[0]);
    world.dispose();
    expect(Matter.Composite.allBodies(world.engine.world)).toHaveLength(0);
    expect(Matter.Composite.allConstraints(world.engine.world)).toHaveLength(0);
    expect(world.bodies.size).toBe(0);
    const t = world.time;
    world.step(16, 0, false);
    expect(world.time).toBe(t);
  });
});
