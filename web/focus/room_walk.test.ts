import { describe, expect, it } from 'vitest';
import { acceptsPick, ACTIVITY_SPOTS, frameStep, isPickClick, planWalkPath, walkStep, WALK_HUB, type RoomActivity } from './room_walk';

const spot = (a: RoomActivity) => ({ x: ACTIVITY_SPOTS[a].x, z: ACTIVITY_SPOTS[a].z });

describe('planWalkPath', () => {
  it.each<[RoomActivity, RoomActivity, { x: number; z: number }[]]>([
    ['desk', 'plant', [{ x: -0.65, z: -0.85 }, { x: 0.22, z: -0.85 }, WALK_HUB, { x: -3.15, z: 0.65 }, spot('plant')]],
    ['sofa', 'desk', [WALK_HUB, { x: 0.22, z: -0.85 }, { x: -0.65, z: -0.85 }, spot('desk')]],
    ['plant', 'window', [{ x: -3.15, z: 0.65 }, WALK_HUB, { x: 0.22, z: -0.85 }, spot('window')]],
    ['window', 'sofa', [{ x: 0.22, z: -0.85 }, WALK_HUB, spot('sofa')]],
  ])('from the %s to the %s runs through the hub', (from, to, path) => {
    expect(planWalkPath(spot(from), from, to)).toEqual(path);
  });

  it('drops points closer than 0.01 to the one before', () => {
    expect(planWalkPath({ x: 0.225, z: 0.65 }, null, 'sofa')).toEqual([spot('sofa')]);
  });

  it('walks at 1.5 units a second and snaps onto a near point', () => {
    const step = walkStep({ x: 0, z: 0 }, [{ x: 3, z: 0 }], 1);
    expect(step.position.x).toBeCloseTo(1.5);
    expect(step.path).toHaveLength(1);
    expect(walkStep({ x: 0, z: 0 }, [{ x: 0.06, z: 0 }, { x: 1, z: 0 }], 0.001).path).toEqual([{ x: 1, z: 0 }]);
  });
});

describe('picking and the frame loop', () => {
  it.each<[RoomActivity, boolean, boolean]>([
    ['sofa', true, false], ['sofa', false, true], ['plant', true, true], ['window', false, false], ['desk', false, true],
  ])('a pick of the %s while resting=%s is accepted: %s', (activity, resting, ok) => expect(acceptsPick(activity, resting)).toBe(ok));

  it('a release within 7 px is a click, further a drag', () => {
    expect(isPickClick({ x: 10, y: 10 }, { x: 17, y: 10 })).toBe(true);
    expect(isPickClick({ x: 10, y: 10 }, { x: 16, y: 16 })).toBe(false);
  });

  it('draws at most 30 frames a second; a slow frame steps by its whole time, a stall by 0.5 s', () => {
    expect(frameStep(1000, null)).toBe(0);
    expect(frameStep(1016, 1000)).toBeNull();
    expect(frameStep(1034, 1000)).toBeCloseTo(0.034);
    expect(frameStep(1200, 1000)).toBeCloseTo(0.2);
    expect(frameStep(9000, 1000)).toBe(0.5);
  });
});
