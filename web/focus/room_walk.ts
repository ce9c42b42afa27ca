// The focus room's rules that need no rendering: the activity spots, the walking path around the
// furniture, which picks are accepted, and the frame loop's pacing. Pure.

export type FocusActivity = 'desk' | 'sofa';
export type RestActivity = 'plant' | 'window';
export type RoomActivity = FocusActivity | RestActivity;
export type RoomGender = 'male' | 'female';

export interface FloorPoint {
  x: number;
  z: number;
}

export const FOCUS_ACTIVITIES: readonly { id: FocusActivity; label: string }[] = [
  { id: 'desk', label: '书桌学习' },
  { id: 'sofa', label: '沙发阅读' },
];
export const REST_ACTIVITIES: readonly { id: RestActivity; label: string }[] = [
  { id: 'plant', label: '照顾花草' },
  { id: 'window', label: '窗边喝茶' },
];

const PLANT_POT: FloorPoint = { x: -3.74, z: 2.07 };
const WINDOW_CENTRE: FloorPoint = { x: -1.55, z: -2.79 };
const facingTowards = (from: FloorPoint, to: FloorPoint) => Math.atan2(to.x - from.x, to.z - from.z);

export const ACTIVITY_SPOTS: Record<RoomActivity, FloorPoint & { facing: number }> = {
  desk: { x: -1.3, z: -1.18, facing: 0 },
  sofa: { x: 1.76, z: -0.02, facing: Math.PI },
  plant: { x: -3.15, z: 1.5, facing: facingTowards({ x: -3.15, z: 1.5 }, PLANT_POT) },
  window: { x: 0.22, z: -2.08, facing: facingTowards({ x: 0.22, z: -2.08 }, WINDOW_CENTRE) },
};

export const WALK_HUB: FloorPoint = { x: 0.22, z: 0.65 };
export const WALK_SPEED = 1.5;
export const SNAP_DISTANCE = 0.07;
export const PICK_SLOP_PX = 7;
export const FRAME_INTERVAL_MS = 1000 / 30;
/**
 * The longest step a frame takes: slow frames still move the character at its speed in time
 * (a software renderer under load draws 5 frames a second); only a stall longer than this
 * (a frozen page) is cut short.
 */
export const MAX_STEP_S = 0.5;

export function isRoomActivity(value: unknown): value is RoomActivity {
  return value === 'desk' || value === 'sofa' || value === 'plant' || value === 'window';
}

/** From where the character stands (leaving `from`) through the hub to the spot of `to`. */
export function planWalkPath(position: FloorPoint, from: RoomActivity | null, to: RoomActivity): FloorPoint[] {
  const points: FloorPoint[] = [];
  if (from === 'desk') points.push({ x: -0.65, z: -0.85 }, { x: 0.22, z: -0.85 });
  else if (from === 'sofa') points.push({ x: 0.22, z: 0.65 });
  else if (from === 'window') points.push({ x: 0.22, z: -0.85 });
  else if (from === 'plant') points.push({ x: position.x, z: 0.65 });
  points.push(WALK_HUB);
  if (to === 'desk') points.push({ x: 0.22, z: -0.85 }, { x: -0.65, z: -0.85 });
  else if (to === 'window') points.push({ x: 0.22, z: -0.85 });
  else if (to === 'plant') points.push({ x: -3.15, z: 0.65 });
  const spot = ACTIVITY_SPOTS[to];
  points.push({ x: spot.x, z: spot.z });
  const out: FloorPoint[] = [];
  let last = position;
  for (const p of points) {
    if (Math.hypot(p.x - last.x, p.z - last.z) < 0.01) continue;
    out.push(p);
    last = p;
  }
  return out;
}

/** One step of `dt` seconds along the path: the new position and the points still ahead. */
export function walkStep(position: FloorPoint, path: readonly FloorPoint[], dt: number): { position: FloorPoint; path: FloorPoint[] } {
  let rest = path.slice();
  let at = position;
  let budget = WALK_SPEED * dt;
  while (rest.length > 0) {
    const next = rest[0];
    const d = Math.hypot(next.x - at.x, next.z - at.z);
    if (d < SNAP_DISTANCE || d <= budget) {
      budget -= d;
      at = next;
      rest = rest.slice(1);
      if (budget <= 0) break;
      continue;
    }
    at = { x: at.x + ((next.x - at.x) / d) * budget, z: at.z + ((next.z - at.z) / d) * budget };
    break;
  }
  return { position: at, path: rest };
}

/** The page takes a picked spot only when it is offered now. */
export function acceptsPick(activity: RoomActivity, resting: boolean): boolean {
  const offered: readonly { id: string }[] = resting ? REST_ACTIVITIES : FOCUS_ACTIVITIES;
  return offered.some((a) => a.id === activity);
}

/** A press and release closer than this count as a click, not a drag of the view. */
export function isPickClick(down: { x: number; y: number }, up: { x: number; y: number }): boolean {
  return Math.hypot(up.x - down.x, up.y - down.y) <= PICK_SLOP_PX;
}

/** The frame pacing: null skips the frame, else the time since the last drawn frame in seconds (capped). */
export function frameStep(now: number, lastDrawn: number | null): number | null {
  if (lastDrawn === null) return 0;
  const elapsed = now - lastDrawn;
  if (elapsed < FRAME_INTERVAL_MS) return null;
  return Math.min(MAX_STEP_S, elapsed / 1000);
}
