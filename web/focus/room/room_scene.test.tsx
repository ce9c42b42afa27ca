import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import * as THREE from 'three';
import { OrbitControls } from 'three/examples/jsm/controls/OrbitControls.js';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import FocusRoomTimer, { type FocusRoomTimerProps } from './FocusRoomTimer';
import { createFocusRoomScene, type RendererLike, type RoomSceneDeps } from './room_scene';

/** A renderer that draws nothing and counts its frames; WebGL is not there in tests. */
function fakeRenderer() {
  const canvas = document.createElement('canvas');
  const renderer: RendererLike & { frames: number; disposed: boolean; drawn: THREE.Scene | null } = {
    domElement: canvas,
    shadowMap: { enabled: false, type: 0 as never },
    outputColorSpace: '',
    toneMapping: 0 as never,
    toneMappingExposure: 1,
    frames: 0,
    disposed: false,
    drawn: null,
    setPixelRatio: () => undefined,
    setSize: () => undefined,
    setClearColor: () => undefined,
    render(scene) {
      this.frames += 1;
      this.drawn = scene;
    },
    dispose() {
      this.disposed = true;
    },
  };
  return renderer;
}

function frames() {
  const queue = new Map<number, (t: number) => void>();
  let next = 1;
  return {
    queue,
    request: (cb: (t: number) => void) => {
      queue.set(next, cb);
      return next++;
    },
    cancel: (id: number) => queue.delete(id),
    run(at: number) {
      const pending = [...queue.values()];
      queue.clear();
      for (const cb of pending) cb(at);
    },
  };
}

let visibility: DocumentVisibilityState = 'visible';
beforeEach(() => {
  visibility = 'visible';
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => visibility });
  vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue(null);
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

function deps(renderer = fakeRenderer(), f = frames(), onContextLost?: () => void): RoomSceneDeps {
  return { createRenderer: () => renderer, requestFrame: f.request, cancelFrame: f.cancel, reducedMotion: () => false, doc: document, onContextLost };
}

describe('createFocusRoomScene', () => {
  it('frees every geometry, material and texture and removes its canvas on dispose', () => {
    const container = document.createElement('div');
    const renderer = fakeRenderer();
    const scene = createFocusRoomScene(container, () => undefined, deps(renderer));
    expect(scene.resourceCount()).toBeGreaterThan(50);
    expect(container.querySelector('canvas')).toBe(renderer.domElement);
    scene.dispose();
    expect(scene.resourceCount()).toBe(0);
    expect(renderer.disposed).toBe(true);
    expect(container.querySelector('canvas')).toBeNull();
  });

  /** Spies on three's own dispose methods; the objects each was called on. */
  function disposals() {
    const spies = [THREE.BufferGeometry, THREE.Material, THREE.Texture, OrbitControls].map((k) => vi.spyOn(k.prototype, 'dispose'));
    return () => ({ objects: new Set(spies.flatMap((s) => s.mock.contexts)), calls: spies.reduce((n, s) => n + s.mock.calls.length, 0) });
  }

  /** Every geometry, material and texture the drawn scene holds. */
  function drawnResources(scene: THREE.Scene) {
    const found = new Set<object>();
    scene.traverse((o) => {
      const mesh = o as THREE.Mesh;
      if (mesh.geometry) found.add(mesh.geometry);
      for (const m of [mesh.material ?? []].flat()) {
        found.add(m);
        for (const v of Object.values(m)) if (v instanceof THREE.Texture) found.add(v);
      }
    });
    return found;
  }

  it('disposes every geometry, material and texture it drew, its controls and its renderer, once', () => {
    const disposed = disposals();
    const renderer = fakeRenderer();
    const f = frames();
    const scene = createFocusRoomScene(document.createElement('div'), () => undefined, deps(renderer, f));
    f.run(0);
    const drawn = drawnResources(renderer.drawn!);
    expect(drawn.size).toBeGreaterThan(50);
    expect([...drawn].some((r) => r instanceof THREE.Texture)).toBe(true);
    expect(disposed().calls).toBe(0);
    scene.dispose();
    const freed = disposed();
    expect([...drawn].filter((r) => !freed.objects.has(r))).toEqual([]);
    expect([...freed.objects].filter((r) => r instanceof OrbitControls)).toHaveLength(1);
    expect(freed.calls).toBe(freed.objects.size);
    expect(renderer.disposed).toBe(true);
    scene.dispose();
    expect(disposed().calls).toBe(freed.calls);
  });

  it('running, draws at most one frame per 1/30 s, nothing while the document is hidden, and again once visible', () => {
    const renderer = fakeRenderer();
    const f = frames();
    const scene = createFocusRoomScene(document.createElement('div'), () => undefined, deps(renderer, f));
    scene.setRunning(true);
    f.run(1000);
    f.run(1016);
    f.run(1034);
    expect(renderer.frames).toBe(2);
    visibility = 'hidden';
    document.dispatchEvent(new Event('visibilitychange'));
    expect(f.queue.size).toBe(0);
    visibility = 'visible';
    document.dispatchEvent(new Event('visibilitychange'));
    f.run(2000);
    expect(renderer.frames).toBe(3);
    scene.setRenderingActive(false);
    expect(f.queue.size).toBe(0);
    scene.dispose();
  });

  /** Runs frames every `every` ms from `from` until none is asked for or `until`; the time of the last. */
  const runFrames = (f: ReturnType<typeof frames>, from: number, every: number, until: number) => {
    let at = from;
    while (f.queue.size > 0 && at <= until) {
      f.run(at);
      at += every;
    }
    return { last: at - every, idle: f.queue.size === 0 };
  };

  it('idle, draws one frame and asks for no more; a change asks for one frame; running or reduced motion decides', () => {
    const renderer = fakeRenderer();
    const f = frames();
    let reduced = false;
    const scene = createFocusRoomScene(document.createElement('div'), () => undefined, { ...deps(renderer, f), reducedMotion: () => reduced });
    f.run(1000);
    expect(renderer.frames).toBe(1);
    expect(f.queue.size).toBe(0);
    scene.setGender('female');
    f.run(1100);
    expect([renderer.frames, f.queue.size]).toEqual([2, 0]);
    // Running with reduced motion nothing moves at the desk: still one frame.
    reduced = true;
    scene.setRunning(true);
    f.run(1200);
    expect([renderer.frames, f.queue.size]).toEqual([3, 0]);
    reduced = false;
    scene.setRunning(true);
    expect(runFrames(f, 1300, 34, 2300).idle).toBe(false);
    scene.setRunning(false);
    f.run(2400);
    expect(f.queue.size).toBe(0);
    scene.dispose();
  });

  it.each([
    ['30', 34],
    ['5', 200],
  ])('at %s frames a second the walk from the desk to the sofa takes its time (about 3.2 s), then the frames stop', (_fps, every) => {
    const f = frames();
    const scene = createFocusRoomScene(document.createElement('div'), () => undefined, deps(fakeRenderer(), f));
    f.run(0);
    scene.go('sofa');
    const walk = runFrames(f, 1000, every, 20_000);
    expect(walk.idle).toBe(true);
    expect(walk.last - 1000).toBeGreaterThan(3000);
    expect(walk.last - 1000).toBeLessThan(3600);
    scene.dispose();
  });

  it('day and night ease over a few seconds and then stop drawing', () => {
    const f = frames();
    const scene = createFocusRoomScene(document.createElement('div'), () => undefined, deps(fakeRenderer(), f));
    f.run(0);
    scene.setDay(true);
    const easing = runFrames(f, 1000, 34, 10_000);
    expect(easing.idle).toBe(true);
    expect(easing.last - 1000).toBeGreaterThan(1000);
    expect(easing.last - 1000).toBeLessThan(3000);
    scene.dispose();
  });

  it('a lost WebGL context stops the drawing and reports it', () => {
    const renderer = fakeRenderer();
    const f = frames();
    const lost = vi.fn();
    const scene = createFocusRoomScene(document.createElement('div'), () => undefined, deps(renderer, f, lost));
    renderer.domElement.dispatchEvent(new Event('webglcontextlost', { cancelable: true }));
    expect(lost).toHaveBeenCalledTimes(1);
    expect(f.queue.size).toBe(0);
    scene.dispose();
  });
});

const props = (over: Partial<FocusRoomTimerProps> = {}): FocusRoomTimerProps => ({
  activity: 'desk', running: true, resting: false, isDay: false, gender: 'male', displayTime: '24:59', caption: '第 1 轮',
  timeEditable: false, editingDuration: false, draftMinutes: 25,
  onActivityChange: vi.fn(), onDayChange: vi.fn(), onGenderChange: vi.fn(), onClickTime: vi.fn(), onDraftMinutes: vi.fn(),
  onCommitDuration: vi.fn(), onCancelDuration: vi.fn(), ...over,
});

describe('FocusRoomTimer', () => {
  it('shows the fallback when the scene cannot be built, and "重新加载" builds it again', () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    let fail = true;
    const renderer = fakeRenderer();
    const sceneDeps = () => ({ ...deps(renderer), createRenderer: () => (fail ? (() => { throw new Error('no WebGL'); })() : renderer) });
    render(<FocusRoomTimer {...props({ sceneDeps })} />);
    expect(screen.getByText('房间暂时无法显示，计时不受影响')).toBeTruthy();
    expect(error).toHaveBeenCalledWith('Focus room failed to initialize', expect.any(Error));
    expect(screen.getByText('24:59')).toBeTruthy();
    fail = false;
    fireEvent.click(screen.getByRole('button', { name: '重新加载' }));
    expect(screen.queryByText('房间暂时无法显示，计时不受影响')).toBeNull();
  });

  it('unmounting frees the scene: three objects, renderer and canvas', () => {
    const geometry = vi.spyOn(THREE.BufferGeometry.prototype, 'dispose');
    const renderer = fakeRenderer();
    const view = render(<FocusRoomTimer {...props({ sceneDeps: () => deps(renderer) })} />);
    expect(view.container.querySelector('canvas')).toBe(renderer.domElement);
    view.unmount();
    expect(renderer.disposed).toBe(true);
    expect(geometry.mock.calls.length).toBeGreaterThan(10);
    expect(renderer.domElement.isConnected).toBe(false);
  });

  it('shows the fallback on a lost context', () => {
    const renderer = fakeRenderer();
    render(<FocusRoomTimer {...props({ sceneDeps: (lost) => deps(renderer, frames(), lost) })} />);
    act(() => {
      renderer.domElement.dispatchEvent(new Event('webglcontextlost', { cancelable: true }));
    });
    expect(screen.getByText('房间暂时无法显示，计时不受影响')).toBeTruthy();
  });

  it('offers the spots of the current state and reports the choices', () => {
    const p = props({ sceneDeps: () => deps() });
    const view = render(<FocusRoomTimer {...p} />);
    expect(screen.getByRole('button', { name: '书桌学习' }).getAttribute('aria-pressed')).toBe('true');
    fireEvent.click(screen.getByRole('button', { name: '沙发阅读' }));
    expect(p.onActivityChange).toHaveBeenCalledWith('sofa');
    fireEvent.click(screen.getByRole('button', { name: '切换到白天' }));
    expect(p.onDayChange).toHaveBeenCalledWith(true);
    fireEvent.click(screen.getByRole('button', { name: '切换到女版角色' }));
    expect(p.onGenderChange).toHaveBeenCalledWith('female');
    view.rerender(<FocusRoomTimer {...p} resting activity="plant" />);
    expect(screen.queryByRole('button', { name: '沙发阅读' })).toBeNull();
    expect(screen.getByRole('button', { name: '窗边喝茶' })).toBeTruthy();
  });
});
